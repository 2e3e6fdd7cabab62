// The window caption: the product line of the connected processor in the operator's language
// and whether the link is up. Setting it also makes that language the one in use and stores it.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "platform/Profile.h"

namespace {

struct CaptionLanguage {
    const char* pszName;       // the stored [SoftWare] Language
    const char* pszOnline;
    const char* pszOffline;
};

const CaptionLanguage kLanguages[6] = {
    {"Chinese", "[已连接]", "[未连接]"},        {"ChineseT", "[已連接]", "[未連接]"},
    {"English", "[Connected]", "[Disconnected]"}, {"Spanish", "[Connected]", "[Disconnected]"},
    {"Korean", "[Connected]", "[Disconnected]"},  {"Russian", "[Connected]", "[Disconnected]"},
};

// The key of the product name in the language file's [Setting]; null: the name is empty.
const char* CaptionKey(int processorType)
{
    switch (processorType) {
    case 0: return "CaptionName";
    case 2: return "SimpleCaptionName";
    case 3: return "MatrixCaptionName";
    case 4: return "QuorlinCaptionName";
    case 5: return "MixMatrixCaptionName";
    case 6: return "SDIMatrixCaptionName";
    default: return nullptr;
    }
}

constexpr int kCaptionNameChars = 260;

}  // namespace

void CMainFrame::SetCaptionByLanguage(int nLanguage)
{
    if (nLanguage >= 0 && nLanguage <= 5)
        SetCaptionForLanguage(nLanguage);
}

void CMainFrame::SetCaptionForLanguage(int nLanguage)
{
    if (nLanguage < 0 || nLanguage > 5)
        return;
    const CaptionLanguage& language = kLanguages[nLanguage];
    SelectLanguageFile(nLanguage);

    QString name;
    if (const char* key = CaptionKey(g_nProcessorType))
        name = platform::GetPrivateProfileString(QStringLiteral("Setting"), QString::fromLatin1(key), QString(),
                                                 g_strLanguageFile, kCaptionNameChars + 1);

    platform::WritePrivateProfileString(QStringLiteral("SoftWare"), QStringLiteral("Language"),
                                        QString::fromLatin1(language.pszName), m_strSettingFile);

    setWindowTitle(name + QString::fromUtf8(m_bOnline ? language.pszOnline : language.pszOffline));
}
