/*
 * Serves the screen configuration panel from the frame's per-group tables: settings go out as a
 * copy, screen links as a reference, so edits to the links land in the frame.
 */
#include "frame/display/FrameScrConfigPanelContext.h"

#include "app/DeviceList.h"
#include "frame/MainFrame.h"

int CFrameScrConfigPanelContext::Controller() const
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

tagPanelConfig CFrameScrConfigPanelContext::PanelConfig(int group) const
{
    return m_frame.m_PanelConfig[group & 3];
}

std::vector<tagScreenColorEntry>& CFrameScrConfigPanelContext::ScreenLinks(int group)
{
    return m_frame.m_vecScreenColors[group & 3];
}

QString CFrameScrConfigPanelContext::ScreenColorFile() const
{
    return m_frame.m_strControllerDir + QStringLiteral("Config\\ScreenColor.ini");
}
