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

bool IsPasswordKey(const QString& section, const QString& key)
{
    return section.compare(kTopPlant, Qt::CaseInsensitive) == 0 && key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// A file that holds a password and that others may read is made the owner's alone.
void TightenTopPlantIfOpen(const QString& path, bool holdsPassword)
{
    const int tightened = holdsPassword ? platform::TightenToOwnerOnly(path) : 0;
    const QByteArray native = platform::NativePath(path).toUtf8();
    if (tightened > 0)
        WriteLog(GetLogDir(), 0, "%s 保存了平台密码且他人可读，已改为只有所有者可读写", native.constData());
    else if (tightened < 0)
        WriteLog(GetLogDir(), 0, "%s 保存了平台密码且他人可读，无法改为只有所有者可读写", native.constData());
}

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
        TightenTopPlantIfOpen(path, isPassword);
    return platform::WritePrivateProfileString(section, key, value, path);
}
