#include "cameras/LocalPlatform.h"

#include "platform/Files.h"
#include "platform/Profile.h"

#include <utility>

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

int CLocalPlatform::GetChannelCount(int card) const
{
    const auto it = m_mapChannelCounts.find(card);
    return it == m_mapChannelCounts.end() ? 0 : it->second;
}

void CLocalPlatform::SetChannelCount(int card, int count)
{
    m_mapChannelCounts[card] = count;
}

int CLocalPlatform::GetChannelCamera(int channel, int picture, tagCameraInfo& out) const
{
    const auto it = m_mapChannelCameras.find(static_cast<int>((static_cast<unsigned>(channel) << 16) | (picture & 0xFFFF)));
    if (it == m_mapChannelCameras.end())
        return 0;
    out = it->second;
    return 1;
}

void CLocalPlatform::SetChannelCamera(int channel, int picture, const tagCameraInfo& camera)
{
    m_mapChannelCameras[static_cast<int>((static_cast<unsigned>(channel) << 16) | (picture & 0xFFFF))] = camera;
}

const std::vector<tagPictureRegion>& CLocalPlatform::GetRegions(int input) const
{
    static const std::vector<tagPictureRegion> none;
    const auto it = m_mapRegions.find(input);
    return it == m_mapRegions.end() ? none : it->second;
}

void CLocalPlatform::SetRegions(int input, std::vector<tagPictureRegion> regions)
{
    m_mapRegions[input] = std::move(regions);
}
