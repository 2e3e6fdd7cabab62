/*
 * Works out the interface language from the name in g_strLanguageFile each time it is asked, and
 * looks up texts by id in string tables. Two tables are chosen independently: SetResourceModule
 * serves LoadResourceString, and SetLanguageResourceHandle serves LoadLanguageString, both through
 * the fallbacks of Lookup. SelectLanguageFile changes what GetLanguageIndex answers at once but
 * switches neither table, so a full change of language needs those calls as well.
 */
#include "app/Language.h"

#include "app/TessalyApp.h"

QString g_strLanguageFile;
tagLogFont g_lfInterface;
std::optional<QFont> g_fontInterface;

namespace {

// Names as they are tested: a file name holding several (say "EnglishSpanish") counts as the
// first of this list, as it always did.
struct LanguageMark {
    const char* mark;
    int index;
};
constexpr LanguageMark kIndexMarks[] = {{"Spanish", 3}, {"English", 2}, {"ChineseT", 1}, {"Korean", 4}, {"Russian", 5}};

struct NameMark {
    const char* mark;
    const char* name;
};
// "ChineseT.ini" also contains "Chinese", so the longer mark must stay ahead or Traditional would
// be named Simplified.
constexpr NameMark kNameMarks[] = {
    {"Spanish", "Spanish"}, {"English", "English"}, {"ChineseT", "Traditional Chinese"},
    {"Chinese", "Simplified Chinese"}, {"Korean", "Korean"}, {"Russian", "Russian"},
};

constexpr int kEnglish = 2;

const char* const kLanguageFiles[kLanguageCount] = {"Chinese.ini", "ChineseT.ini", "English.ini",
                                                    "Spanish.ini", "Korean.ini",   "Russian.ini"};
const char* const kTableFiles[kLanguageCount] = {nullptr,       "ChineseTrad.txt", "English.txt",
                                                 "Spanish.txt", "Korean.txt",      "Russian.txt"};

std::shared_ptr<const CStringTable> g_resourceModule;
std::shared_ptr<const CStringTable> g_stringModule;

qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// Only the file name tells the language: a program folder named "English" must not.
QStringView LanguageFileName()
{
    // Without a separator the -1 becomes 0 and the whole string is the name. The view points into
    // g_strLanguageFile and must not outlive a change to it.
    return QStringView(g_strLanguageFile).mid(LastSeparator(g_strLanguageFile) + 1);
}

// A text the language's table lacks shows in English, then in the program's own language, so a
// table that falls behind the program never leaves a label empty.
const QString* Lookup(const std::shared_ptr<const CStringTable>& module, uint id)
{
    // With no table chosen the English step is skipped too, and the program's own text is used
    // directly.
    if (module) {
        if (const QString* text = module->Find(id))
            return text;
        if (CBCGPTessalyApp::Exists()) {
            const auto& english = theApp.m_hLangModule[kEnglish];
            if (english && english != module) {
                if (const QString* text = english->Find(id))
                    return text;
            }
        }
    }
    return CStringTable::Program()->Find(id);
}

}  // namespace

int GetLanguageIndex()
{
    const QStringView name = LanguageFileName();
    for (const LanguageMark& m : kIndexMarks) {
        if (name.contains(QLatin1String(m.mark)))
            return m.index;
    }
    return 0;
}

QString LanguageText(const char* chinese, const char* english)
{
    return QString::fromUtf8(GetLanguageIndex() > 1 ? english : chinese);
}

QString LanguageText(const char* simplified, const char* traditional, const char* english)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language > 1 ? english : language == 1 ? traditional : simplified);
}

QString GetLanguageText(const QString&)
{
    return QString();
}

void SelectLanguageFile(int index)
{
    if (index < 0 || index >= kLanguageCount)
        return;
    // Only the name is replaced: "D:\App\Languages\English.ini" with index 3 becomes
    // "D:\App\Languages\Spanish.ini". A bare file name has no folder to keep and gets the
    // program's; g_strAppDir is joined without a separator, so it must end in one.
    const qsizetype separator = LastSeparator(g_strLanguageFile);
    const QString folder = separator >= 0 ? g_strLanguageFile.left(separator + 1)
                                          : (CBCGPTessalyApp::Exists() ? theApp.g_strAppDir : QString())
                                                + QStringLiteral("Languages\\");
    g_strLanguageFile = folder + QLatin1String(kLanguageFiles[index]);
}

void SetLanguageIndex(int index)
{
    SelectLanguageFile(index);
}

QString GetLanguageName()
{
    const QStringView name = LanguageFileName();
    for (const NameMark& m : kNameMarks) {
        if (name.contains(QLatin1String(m.mark)))
            return QString::fromLatin1(m.name);
    }
    return QStringLiteral("UNK");
}

QString LanguageTableFileName(int index)
{
    if (index < 1 || index >= kLanguageCount)
        return QString();
    return QString::fromLatin1(kTableFiles[index]);
}

void SetResourceModule(std::shared_ptr<const CStringTable> module)
{
    if (module)
        g_resourceModule = std::move(module);
}

std::shared_ptr<const CStringTable> GetResourceModule()
{
    return g_resourceModule;
}

QString LoadResourceString(uint id)
{
    const QString* text = Lookup(g_resourceModule, id);
    return text ? *text : QString();
}

void SetLanguageResourceHandle(int language)
{
    // Unlike SetResourceModule, a missing table replaces the current one with null, and
    // LoadLanguageString then reads the program's own texts without trying English.
    g_stringModule = language >= 0 && language < kLanguageCount && CBCGPTessalyApp::Exists()
                         ? theApp.m_hLangModule[language]
                         : nullptr;
}

bool LoadLanguageString(QString& text, uint id)
{
    const QString* found = Lookup(g_stringModule, id);
    if (!found)
        return false;
    qsizetype count = std::min<qsizetype>(found->size(), kLanguageStringChars - 1);
    // A cut must not split a surrogate pair: if the last of the 1023 kept units is a high
    // surrogate, 1022 are kept. A text that fits is never shortened.
    if (count < found->size() && count > 0 && found->at(count - 1).isHighSurrogate())
        --count;
    text = found->left(count);
    return true;
}

QFont tagLogFont::ToFont() const
{
    QFont font;
    // Only what a language has chosen is set, so the default font supplies the rest; setPixelSize
    // also needs a height above 0.
    if (!lfFaceName.isEmpty())
        font.setFamily(lfFaceName);
    if (lfHeight > 0)
        font.setPixelSize(lfHeight);
    return font;
}
