/*
 * Collects version information from two profile files and from the processor into a tree of plain
 * items that a view can show. Build makes an optional about entry and then one processor entry,
 * with the software version, control card, input cards and output cards below it. Cards whose
 * version cannot be read are left out, while the input and output groups are added even when
 * empty.
 */
#include "settings/VersionTree.h"

#include "app/Language.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <string>

namespace {

constexpr uint kProcessorVersions = 1057;
constexpr uint kControlCard = 1058;
constexpr uint kSoftwareVersion = 1059;
constexpr uint kInputCards = 1200;
constexpr uint kInputCard = 1201;
constexpr uint kOutputCards = 1202;
constexpr uint kOutputCard = 1206;
constexpr int kAboutChars = 1020;
constexpr int kTypeChars = 1024;
constexpr int kVersionBuffer = 1024;

// These values go to the processor library as the card kind, so they must not be renumbered. The
// control card is asked for under two kinds, 0 and 3.
enum Kind { kControl = 0, kInput = 1, kOutput = 2, kControl2 = 3 };

QString RemoveLineBreaks(QString text)
{
    return text.remove(QStringLiteral("\r\n"));
}

// The card's version text, CR LF pairs removed; false when the processor gave none.
bool ReadVersion(long lHandle, int kind, int slot, QString* text)
{
    // The buffer starts filled with zeros, and c_str() below takes the text up to the first of
    // them, not the full 1024 characters.
    std::string buffer(kVersionBuffer, '\0');
    if (!HT_GetHarewareVersion(lHandle, kind, slot, buffer.data()))
        return false;
    *text = RemoveLineBreaks(platform::FromAnsi(buffer.c_str()));
    return true;
}

tagVersionItem Item(const QString& text, int image = 0)
{
    tagVersionItem item;
    item.strText = text;
    item.nImage = image;
    return item;
}

// "输入卡 3" with its version below it, expanded; false when the card's version cannot be read.
bool CardItem(long lHandle, int kind, int slot, uint label, tagVersionItem* item)
{
    QString version;
    // The item is filled in after this test, so a failed read leaves the caller's item as it was.
    if (!ReadVersion(lHandle, kind, slot, &version))
        return false;
    *item = Item(QStringLiteral("%1 %2").arg(LoadResourceString(label)).arg(slot));
    item->children.push_back(Item(version));
    item->bExpanded = true;
    return true;
}

}  // namespace

QString CVersionTree::LanguageFile(const QString& appDir, int nLanguageIndex)
{
    // The language files GetLanguageIndex tells apart, by index.
    static const char* const kFiles[] = {"Chinese.ini", "ChineseT.ini", "English.ini",
                                         "Spanish.ini", "Korean.ini",   "Russian.ini"};
    // An index outside 0 to 5 falls back to the first file, so both -1 and 6 give Chinese.ini.
    const int index = nLanguageIndex >= 0 && nLanguageIndex < 6 ? nLanguageIndex : 0;
    // No separator is put in between, so appDir has to end with one.
    return appDir + QStringLiteral("Languages\\") + QLatin1String(kFiles[index]);
}

QString CVersionTree::HardwareTypeText(const QString& text)
{
    QString shown = text;
    // Line breaks become two spaces, which keeps the text on one line: "quorlinA\r\nvelmoraB" is
    // shown as "controller A  mode:B".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    shown.replace(QStringLiteral("quorlin"), QStringLiteral("controller "));
    shown.replace(QStringLiteral("velmora"), QStringLiteral("mode:"));
    return shown;
}

std::vector<tagVersionItem> CVersionTree::Build(const tagVersionSources& sources, long lDeviceHandle)
{
    std::vector<tagVersionItem> roots;
    const QString about = platform::GetPrivateProfileString(QStringLiteral("Setting"), QStringLiteral("AboutSoft"),
                                                            QString(), sources.strLanguageFile, kAboutChars);
    // An about text of one or two characters counts as missing, and the processor is then the
    // first root. Code that looks for the processor should take the last root, not the second.
    if (about.size() > 2)
        roots.push_back(Item(about));

    // A name of a single character is treated like an empty one and gives way to the resource
    // text.
    tagVersionItem processor =
        Item(sources.strProcessorName.size() > 1 ? sources.strProcessorName : LoadResourceString(kProcessorVersions));
    processor.bExpanded = true;
    const QString software = platform::GetPrivateProfileString(QStringLiteral("Version"), QStringLiteral("Version"),
                                                               QString(), sources.strVersionFile);
    if (!software.isEmpty())
        processor.children.push_back(
            Item(QStringLiteral("%1: %2 ").arg(LoadResourceString(kSoftwareVersion), software)));

    std::string type(kTypeChars, '\0');
    // The type query decides over the whole control card branch: when it fails, the card's
    // versions are not asked for either.
    if (HT_GetHarewareType(lDeviceHandle, type.data(), kTypeChars)) {
        tagVersionItem control = Item(LoadResourceString(kControlCard));
        control.bExpanded = true;
        control.children.push_back(Item(HardwareTypeText(platform::FromAnsi(type.c_str()))));
        // Each kind is read on its own, so the card may show two version lines, one or none.
        for (const int kind : {kControl, kControl2}) {
            QString version;
            if (ReadVersion(lDeviceHandle, kind, 0, &version))
                control.children.push_back(Item(version));
        }
        // The item is moved into the tree, so its children have to be added before this point.
        processor.children.push_back(std::move(control));
    }

    // The second argument is the image index: 1 for the input group and 2 for the output group,
    // while other items keep the default 0.
    tagVersionItem inputs = Item(LoadResourceString(kInputCards), 1);
    inputs.bExpanded = true;
    for (const int slot : sources.inputSlots) {
        tagVersionItem card;
        if (CardItem(lDeviceHandle, kInput, slot, kInputCard, &card))
            inputs.children.push_back(std::move(card));
    }
    processor.children.push_back(std::move(inputs));

    tagVersionItem outputs = Item(LoadResourceString(kOutputCards), 2);
    outputs.bExpanded = true;
    tagOUTPUTSOURCE_LIST* list = nullptr;
    // The library hands out the list through the pointer, so both the result and the pointer are
    // tested before use.
    if (HT_QueryAllOutputSlotCardList(lDeviceHandle, &list) && list) {
        for (int n = 0; n < list->nCount; ++n) {
            tagVersionItem card;
            if (CardItem(lDeviceHandle, kOutput, list->pItems[n].nSlotId, kOutputCard, &card))
                outputs.children.push_back(std::move(card));
        }
        // The list goes back to the library once the loop has finished with it. The tree items
        // hold their own texts and do not refer to it.
        HT_DestroyOutputSlotCardList(&list);
    }
    processor.children.push_back(std::move(outputs));
    roots.push_back(std::move(processor));
    return roots;
}
