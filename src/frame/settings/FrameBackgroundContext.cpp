/*
 * Lets the background-picture dialog read and update the main frame without knowing it. Most
 * answers come straight from the frame or the application at each call, so nothing is cached here.
 */
#include "frame/settings/FrameBackgroundContext.h"

#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"

const tagPanelConfig* CFrameBackgroundContext::PanelConfigs() const
{
    return m_frame.m_PanelConfig;
}

QString CFrameBackgroundContext::BkmapFile() const
{
    return m_frame.m_strControllerDir + QStringLiteral("Config\\Bkmap.ini");
}

bool CFrameBackgroundContext::PlatformMode() const
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

// An index missing from the device map counts as not networked; find is used so that the lookup
// adds no entry.
bool CFrameBackgroundContext::NetworkController() const
{
    std::map<int, tagControllerInfo> devices;
    CDeviceList::GetInstance().GetDeviceMap(devices);
    const auto it = devices.find(CDeviceList::GetInstance().GetCurrentIndex());
    return it != devices.end() && it->second.nNetMode != 0;
}

// Walls outside 0 to 3 are dropped silently.
void CFrameBackgroundContext::StoreWallBackground(int nWall, const tagWallBackground& record)
{
    if (nWall >= 0 && nWall < 4)
        m_frame.m_WallBackground[nWall] = record;
}

void CFrameBackgroundContext::MarkOffline()
{
    WriteLog(GetLogDir(), 0, "底图传输失败, 处理器连接中断");
    // Only the state and the caption: the watcher stays paused until the dialog closes.
    m_frame.SetOnline(0);
}
