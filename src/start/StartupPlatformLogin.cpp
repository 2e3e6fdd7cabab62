// The platform login block read at start-up, and the platforms it names set up from their own
// files.
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/PlatformLogin.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QFileInfo>

namespace {

const QString kStartupLoginSection = QStringLiteral("TOPPLANT");
// Texts are kept in fields of 128 characters.
constexpr int kTextChars = 128;
// Bounds the numbered keys read below: 1 to 15, so an entry numbered 16 is ignored.
constexpr int kStreamPlatforms = 15;
// Refresh times below this many seconds are taken as the default.
constexpr int kMinRefreshTime = 20;
constexpr int kDefaultRefreshTime = 30;

}  // namespace

// Fills g_PlatformLogin and g_nPlatformRefreshTime from one ini file, with a default for each
// value. It has to run before the login and the frame: InitInstance later starts the frame's
// platform timer only when nEnable is exactly 1.
void CBCGPTessalyApp::LoadPlatformLogin()
{
    const QString path = TopPlantIniPath();
    CMingSoftPlatform::GetInstance()->m_strConfigFile = path;

    const auto text = [&path](const QString& section, const QString& key, const QString& fallback) {
        return platform::GetPrivateProfileString(section, key, fallback, path, kTextChars);
    };
    const auto number = [&path](const QString& section, const QString& key, int fallback) {
        return platform::GetPrivateProfileInt(section, key, fallback, path);
    };
    // The section name must stay spelt as it is here; under another spelling the existing settings
    // would not be found and both reads would give 0.
    const QString third = QStringLiteral("3PartyPlantformEnable");
    tagPlatformLogin& login = g_PlatformLogin;
    SetFixedText(login.szIP, text(kStartupLoginSection, QStringLiteral("IP"), QStringLiteral("127.0.0.1")));
    login.nPort = number(kStartupLoginSection, QStringLiteral("Port"), 20);
    login.nEnable = number(kStartupLoginSection, QStringLiteral("Enable"), 0);
    login.nRedaduzuControlIID = number(kStartupLoginSection, QStringLiteral("RedaduzuControlIID"), 1);
    login.n3PartyPlatformEnable = number(third, QStringLiteral("Enable"), 0);
    login.n3PartyPlatformKind = number(third, QStringLiteral("selected"), 0);
    SetFixedText(login.szUserName, text(kStartupLoginSection, QStringLiteral("UserName"), QString()));
    // Held in a local as well, because whether it is empty decides a later call.
    const QString password = text(kStartupLoginSection, QStringLiteral("Password"), QString());
    SetFixedText(login.szPassword, password);
    SetFixedText(login.szLocalMac, text(kStartupLoginSection, QStringLiteral("LOCAL_MAC"), QString()));
    login.nMingSoftEnable = number(QStringLiteral("MingSoft"), QStringLiteral("Enable"), 0);
    // A negative time is no more usable than a short one.
    g_nPlatformRefreshTime = number(kStartupLoginSection, QStringLiteral("RefreshTime"), kDefaultRefreshTime);
    // For example 19 and -5 both become 30, while 20 is kept.
    if (g_nPlatformRefreshTime < kMinRefreshTime)
        g_nPlatformRefreshTime = kDefaultRefreshTime;

    const QString streams = QStringLiteral("StreamMeidaPlantform");
    // Each number i joins three keys of the section: for 3 they are "3", "T3" and "E3".
    for (int i = 1; i <= kStreamPlatforms; ++i) {
        tagPlatformStream entry;
        entry.nIndex = i;
        const QString name = text(streams, QString::number(i), QString());
        SetFixedText(entry.szName, name);
        SetFixedText(entry.szT, text(streams, QStringLiteral("T%1").arg(i), QString()));
        SetFixedText(entry.szE, text(streams, QStringLiteral("E%1").arg(i), QString()));
        // A name of two characters or fewer counts as an unused slot. nIndex keeps the key's
        // number, so with only 1 and 3 named the list gains two entries, numbered 1 and 3.
        if (name.size() > 2)
            login.arrStreamPlatforms.push_back(entry);
    }

    // Only the fact that a password was read is passed on, not its text.
    TightenTopPlantIfOpen(path, !password.isEmpty());
    if (!QFileInfo::exists(platform::NativePath(path)))
        platform::RequireOwnerOnly(path);

    // The local camera list serves when neither platform is switched on, which is also the result
    // of the defaults. nMingSoftEnable has no say in this.
    if (login.nEnable == 0 && login.n3PartyPlatformEnable == 0) {
        CLocalPlatform* local = CLocalPlatform::GetInstance();
        local->LoadCameraList(g_strAppDir + QStringLiteral("Controllers\\camera_scene\\local_camera_list.xml"));
        local->LoadServiceSettings(g_strAppDir + QStringLiteral("Controllers\\camera_scene\\localplatform.ini"));
    }
}
