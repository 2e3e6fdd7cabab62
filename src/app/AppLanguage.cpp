// The application object's languages: the language setting, the other languages' string tables,
// the language's table and font, and the texts of Languages\Interface.ini.

#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/PasswordHash.h"
#include "app/TessalyApp.h"
#include "app/Translations.h"
#include "platform/Profile.h"
#include "ui/BarFonts.h"

namespace {

constexpr int kLanguageNameChars = 260;

struct FontChoice {
    const char16_t* face;
    int height;
};
// By language index.
constexpr FontChoice kFonts[kLanguageCount] = {
    {u"宋体", 16}, {u"宋体", 16}, {u"Times New Roman", 18}, {u"Times New Roman", 18}, {u"宋体", 16}, {u"Times New Roman", 16},
};
// The menus of the one language that sets them take this height.
constexpr int kMenuFontHeight = 16;
constexpr int kRussian = 5;

QString InterfaceIniPath()
{
    return theApp.g_strAppDir + QStringLiteral("Languages\\Interface.ini");
}

}  // namespace

void CBCGPTessalyApp::LoadLanguageSetting()
{
    const QString path = g_strAppDir + QStringLiteral("Controllers\\Config\\setting.ini");
    const QString section = QStringLiteral("SoftWare");
    m_bVelmoraMode = platform::GetPrivateProfileInt(section, QStringLiteral("VelmoraMode"), 0, path);
    const QString name = platform::GetPrivateProfileString(section, QStringLiteral("Language"), QStringLiteral("Chinese"),
                                                           path, kLanguageNameChars)
                             .trimmed();
    g_strLanguageFile = g_strAppDir + QStringLiteral("Languages\\") + name + QStringLiteral(".ini");
}

void CBCGPTessalyApp::LoadLanguageModules()
{
    // Only data, and only from the program folder: nothing of the current directory is read.
    for (const int index : {5, 1, 2, 3, 4}) {
        auto table = std::make_shared<CStringTable>();
        const QString path = g_strAppDir + QStringLiteral("Languages\\strings\\") + LanguageTableFileName(index);
        m_hLangModule[index] = table->Load(path) ? std::move(table) : nullptr;
    }
}

void CBCGPTessalyApp::ApplyLanguage(int index, int /*flag*/)
{
    g_lfInterface = tagLogFont();
    if (index >= 0 && index < kLanguageCount) {
        m_hLangModuleInUse = m_hLangModule[index];
        g_lfInterface.lfFaceName = QString::fromUtf16(kFonts[index].face);
        g_lfInterface.lfHeight = kFonts[index].height;
    }
    // A language without a table leaves the texts in the language shown so far.
    SetResourceModule(m_hLangModuleInUse);
    if (index >= 0 && index < kLanguageCount)
        InstallInterfaceTranslators(index);

    g_fontInterface.reset();
    SetBarsRegularFont(g_lfInterface.ToFont());
    if (index == kRussian) {
        g_fontInterface = g_lfInterface.ToFont();
        g_lfInterface.lfHeight = kMenuFontHeight;
        SetMenuFont(g_lfInterface.ToFont());
        SetBarsRegularFont(g_lfInterface.ToFont());
    }
}

void CBCGPTessalyApp::LoadInterfaceTexts()
{
    const QString path = InterfaceIniPath();
    const char* const versionKeys[kVersionLanguages] = {"Chinese", "ChineseT", "English", "Spanish"};
    struct VersionSection {
        const char* name;
        char16_t (*texts)[kVersionTextChars];
    };
    const VersionSection sections[] = {
        {"SoftVersonOwner", m_szVersionOwner},
        {"SoftVersonVer", m_szVersionText},
        {"SoftVersonDescription", m_szVersionDescription},
    };
    for (const VersionSection& section : sections) {
        for (int language = 0; language < kVersionLanguages; ++language) {
            SetFixedText(section.texts[language],
                         platform::GetPrivateProfileString(QLatin1String(section.name), QLatin1String(versionKeys[language]),
                                                           QString(), path, kVersionTextChars));
        }
    }

    // Every text the frame can store comes back, not only the wall names of the first four keys.
    for (int n = 1; n <= kInterfaceTextControllers; ++n) {
        for (int i = 0; i < kInterfaceTextCount; ++i) {
            SetFixedText(m_szInterfaceTexts[n - 1][i],
                         platform::GetPrivateProfileString(QString::number(n), QStringLiteral("2_2_%1").arg(i + 1),
                                                           QString(), path, kInterfaceTextChars));
        }
    }

    SetFixedText(m_szAdvPassword, platform::GetPrivateProfileString(QStringLiteral("ADVPASSWORD"), QStringLiteral("KEYWORD"),
                                                                    QString(), path, static_cast<int>(std::size(m_szAdvPassword))));
}

bool CBCGPTessalyApp::CheckAdvPassword(const QString& typed)
{
    const QString stored = FixedText(m_szAdvPassword);
    if (stored.isEmpty())
        return false;
    const QByteArray storedBytes = stored.toUtf8();
    if (IsPasswordHash(storedBytes.constData()))
        return VerifyPasswordHash(storedBytes.constData(), typed);
    if (typed.size() != stored.size())
        return false;
    // Every character is compared, so the time taken tells nothing of where a guess went wrong.
    char16_t difference = 0;
    for (qsizetype i = 0; i < stored.size(); ++i)
        difference |= static_cast<char16_t>(typed.at(i).unicode() ^ stored.at(i).unicode());
    if (difference != 0)
        return false;
    // A password kept as typed is replaced by its hash at its first correct entry, so the file
    // no longer gives it away. When the file cannot be written the plain one stays in use.
    char hash[kPasswordHashChars];
    if (HashPassword(typed, hash)) {
        const QString hashText = QString::fromLatin1(hash);
        if (platform::WritePrivateProfileString(QStringLiteral("ADVPASSWORD"), QStringLiteral("KEYWORD"), hashText,
                                                InterfaceIniPath()))
            SetFixedText(m_szAdvPassword, hashText);
        else
            WriteLog(GetLogDir(), 0, "%s", "高级密码无法以散列形式保存");
    }
    return true;
}
