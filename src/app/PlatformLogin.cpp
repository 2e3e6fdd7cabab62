#include "app/PlatformLogin.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kTopPlant = QStringLiteral("TOPPLANT");
// Texts are kept in fields of 128 characters.
constexpr int kTextChars = 128;
constexpr int kStreamPlatforms = 15;
// Refresh times below this many seconds are taken as the default.
constexpr int kMinRefreshTime = 20;
constexpr int kDefaultRefreshTime = 30;

bool IsPasswordKey(const QString& section, const QString& key)
{
    return section.compare(kTopPlant, Qt::CaseInsensitive) == 0 && key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

// A file that holds a password and that others may read is made the owner's alone.
void TightenIfOpen(const QString& path, bool holdsPassword)
{
    const int tightened = holdsPassword ? platform::TightenToOwnerOnly(path) : 0;
    const QByteArray native = platform::NativePath(path).toUtf8();
    if (tightened > 0)
        WriteLog(GetLogDir(), 0, "%s 保存了平台密码且他人可读，已改为只有所有者可读写", native.constData());
    else if (tightened < 0)
        WriteLog(GetLogDir(), 0, "%s 保存了平台密码且他人可读，无法改为只有所有者可读写", native.constData());
}

}  // namespace

QString TopPlantIniPath()
{
    return theApp.g_strAppDir + QStringLiteral("Config\\TopPlant.ini");
}

bool WriteTopPlantString(const QString& section, const QString& key, const QString& value)
{
    return WriteTopPlantString(TopPlantIniPath(), section, key, value);
}

bool WriteTopPlantString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    const bool isPassword = IsPasswordKey(section, key) && !value.isEmpty();
    // A new file is created owner-only; an existing one keeps its mode unless a password goes in.
    if (!QFileInfo::exists(platform::NativePath(path)))
        platform::RequireOwnerOnly(path);
    else
        TightenIfOpen(path, isPassword);
    return platform::WritePrivateProfileString(section, key, value, path);
}

void CBCGPTessalyApp::LoadPlatformLogin()
{
    const QString path = TopPlantIniPath();

    const auto text = [&path](const QString& section, const QString& key, const QString& fallback) {
        return platform::GetPrivateProfileString(section, key, fallback, path, kTextChars);
    };
    const auto number = [&path](const QString& section, const QString& key, int fallback) {
        return platform::GetPrivateProfileInt(section, key, fallback, path);
    };
    const QString third = QStringLiteral("3PartyPlantformEnable");
    tagPlatformLogin& login = g_PlatformLogin;
    SetFixedText(login.szIP, text(kTopPlant, QStringLiteral("IP"), QStringLiteral("127.0.0.1")));
    login.nPort = number(kTopPlant, QStringLiteral("Port"), 20);
    login.nEnable = number(kTopPlant, QStringLiteral("Enable"), 0);
    login.nRedaduzuControlIID = number(kTopPlant, QStringLiteral("RedaduzuControlIID"), 1);
    login.n3PartyPlatformEnable = number(third, QStringLiteral("Enable"), 0);
    login.n3PartyPlatformKind = number(third, QStringLiteral("selected"), 0);
    SetFixedText(login.szUserName, text(kTopPlant, QStringLiteral("UserName"), QString()));
    const QString password = text(kTopPlant, QStringLiteral("Password"), QString());
    SetFixedText(login.szPassword, password);
    SetFixedText(login.szLocalMac, text(kTopPlant, QStringLiteral("LOCAL_MAC"), QString()));
    login.nMingSoftEnable = number(QStringLiteral("MingSoft"), QStringLiteral("Enable"), 0);
    // A negative time is no more usable than a short one.
    g_nPlatformRefreshTime = number(kTopPlant, QStringLiteral("RefreshTime"), kDefaultRefreshTime);
    if (g_nPlatformRefreshTime < kMinRefreshTime)
        g_nPlatformRefreshTime = kDefaultRefreshTime;

    const QString streams = QStringLiteral("StreamMeidaPlantform");
    for (int i = 1; i <= kStreamPlatforms; ++i) {
        tagPlatformStream entry;
        entry.nIndex = i;
        const QString name = text(streams, QString::number(i), QString());
        SetFixedText(entry.szName, name);
        SetFixedText(entry.szT, text(streams, QStringLiteral("T%1").arg(i), QString()));
        SetFixedText(entry.szE, text(streams, QStringLiteral("E%1").arg(i), QString()));
        if (name.size() > 2)
            login.arrStreamPlatforms.push_back(entry);
    }

    TightenIfOpen(path, !password.isEmpty());
    if (!QFileInfo::exists(platform::NativePath(path)))
        platform::RequireOwnerOnly(path);
}
