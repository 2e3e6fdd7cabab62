#include "frame/display/FrameMultiScrControlContext.h"

#include "app/DeviceList.h"
#include "display/ScrConfigPanel.h"
#include "frame/MainFrame.h"
#include "frame/display/FrameScrConfigPanelContext.h"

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
