// Fuzz target: the menu templates and toolbar records the owner-drawn menus are built from.
//
// Input: the bytes of a resource, read both as a menu template and as a toolbar record.

#include "controls/MenuResources.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "owner menu templates: %s\n", what);
        std::abort();
    }
}

void CheckTemplate(const QByteArray& bytes)
{
    QList<tagMenuTemplateItem> items;
    if (!ReadMenuTemplate(bytes, &items))
        return;
    Check(!items.isEmpty(), "a template without items was read");
    // Levels open and end as the flags say, and the outermost one ends with the last item.
    int open = 1;
    for (const tagMenuTemplateItem& item : items) {
        Check(open > 0, "an item after the template ended");
        Check(item.level == open - 1, "an item at the wrong level");
        Check(!item.text.contains(QChar(0)), "a text holds its terminator");
        if (item.flags & kMenuTemplatePopup) {
            Check(item.levelsEnded == 0 && item.id == 0, "a popup ended a level or kept an id");
            ++open;
        } else {
            open -= item.levelsEnded;
        }
    }
    Check(open == 0, "the template ended with levels open");
    // What is written reads back equal, and is the part of the input that was read.
    const auto offset = static_cast<quint16>(static_cast<unsigned char>(bytes[2]) |
                                             (static_cast<unsigned char>(bytes[3]) << 8));
    const QByteArray written = WriteMenuTemplate(items, offset);
    Check(written.size() <= bytes.size(), "more was read than the input holds");
    const qsizetype start = 4 + offset;
    Check(written.mid(start) == bytes.mid(start, written.size() - start), "the items do not write back as read");
    QList<tagMenuTemplateItem> again;
    Check(ReadMenuTemplate(written, &again) && again.size() == items.size(), "the written template reads otherwise");
}

void CheckToolbar(const QByteArray& bytes)
{
    tagToolbarRecord record;
    if (!ReadToolbarRecord(bytes, &record))
        return;
    const qsizetype length = 8 + 2 * record.ids.size();
    Check(length <= bytes.size(), "button ids read past the record");
    Check(WriteToolbarRecord(record) == bytes.left(length), "the record does not write back as read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Shares the input's buffer, so a read past its end shows under the sanitizers.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckTemplate(bytes);
    CheckToolbar(bytes);
    return 0;
}
