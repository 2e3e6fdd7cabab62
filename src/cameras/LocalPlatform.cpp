#include "cameras/LocalPlatform.h"

#include "platform/Files.h"
#include "platform/Profile.h"

CLocalPlatform* CLocalPlatform::GetInstance()
{
    static CLocalPlatform platform;
    return &platform;
}

int CLocalPlatform::LoadCameraList(const QString& path)
{
    m_strCameraListFile = path;
    ++m_nCameraListLoads;
    bool ok = false;
    platform::ReadFileBytes(path, &ok);
    return ok ? 1 : 0;
}

void CLocalPlatform::LoadServiceSettings(const QString& iniPath)
{
    m_strServiceIP = platform::GetPrivateProfileString(QStringLiteral("setting"), QStringLiteral("ip"), QString(), iniPath);
    m_nServicePort = platform::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("port"), 12345, iniPath);
}
