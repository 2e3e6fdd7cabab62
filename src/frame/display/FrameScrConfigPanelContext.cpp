#include "frame/display/FrameScrConfigPanelContext.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "frame/MainFrame.h"
#include "matrix/ScrMatrixLink.h"
#include "platform/Profile.h"
#include "ui/SpinButtonCtrl.h"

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
