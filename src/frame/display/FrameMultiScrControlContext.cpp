/*
 * Feeds the multi-screen control from the main frame and the device list. Values are fetched anew
 * at each call, so a change of controller shows in the next answer. Nothing is cached here.
 */
#include "frame/display/FrameMultiScrControlContext.h"

#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "display/ScrConfigPanel.h"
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

bool CFrameMultiScrControlContext::SaveScreenNames()
{
    const QString path = m_frame.m_strSettingFile;
    // Opened before the flags are written, so that its Commit decides which notice goes out for
    // the same path.
    platform::ProfileBatch batch(path);
    m_frame.SaveShowNameFlags();
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "Window names shown: %s could not be written", path.toUtf8().constData());
        NotifyStoreEditPutBack(path);
        return false;
    }
    NotifyStoreLoadedOrSaved(path);
    return true;
}

int CFrameMultiScrControlContext::RunConfigPanel(int group, QWidget* parent)
{
    // Declared before the panel and so destroyed after it; exec returns once the panel closes, and
    // the context lives until then.
    CFrameScrConfigPanelContext context(m_frame);
    CScrConfigPanel panel(context, parent);
    panel.SetGroup(group);
    return panel.exec();
}
