#include "frame/display/FrameMultiScrControlContext.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/MainFrame.h"
#include "frame/display/FrameScrConfigPanelContext.h"
#include "platform/Profile.h"

QStringList CFrameMultiScrControlContext::ComPortNames() const
{
    QStringList names;
    for (const tagComPortEntry& port : m_frame.m_vecComPorts)
        names << port.strName;
    return names;
}

int CFrameMultiScrControlContext::Controller() const
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

tagLoopOutAddress CFrameMultiScrControlContext::ControllerAddress() const
{
    CDeviceList& list = CDeviceList::GetInstance();
    const tagControllerInfo& device = list.GetDevice(list.GetCurrentIndex());
    return {device.strIP, device.nPort};
}

void CFrameMultiScrControlContext::SaveScreenNames()
{
    m_frame.SaveShowNameFlags();
}

int CFrameMultiScrControlContext::RunConfigPanel(int group, QWidget* parent)
{
    CFrameScrConfigPanelContext context(m_frame);
    CScrConfigPanel panel(context, parent);
    panel.SetGroup(group);
    return panel.exec();
}
