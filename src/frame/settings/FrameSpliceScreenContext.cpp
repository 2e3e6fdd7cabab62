/*
 * Passes the resolution dialogs' reads and requests on to the main frame and its wall view.
 * PanelConfigs returns the frame's own array, so edits through it take effect at once. The
 * geometry and centring calls do nothing when there is no view.
 */
#include "frame/settings/FrameSpliceScreenContext.h"

#include "app/DeviceList.h"
#include "frame/MainFrame.h"
#include "wall/view/ExampleView.h"

tagPanelConfig* CFrameSpliceScreenContext::PanelConfigs()
{
    return m_frame.m_PanelConfig;
}

QString CFrameSpliceScreenContext::SettingFile() const
{
    return m_frame.m_strSettingFile;
}

int CFrameSpliceScreenContext::ControllerIndex() const
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

void CFrameSpliceScreenContext::SyncWindowPositions()
{
    m_frame.SyncWindowPositions();
}

void CFrameSpliceScreenContext::BuildGroupGeometry(int panel)
{
    if (CExampleView* view = m_frame.GetWallView())
        view->BuildGroupGeometry(panel, 1);
}

void CFrameSpliceScreenContext::CenterGroupInView(int panel)
{
    if (CExampleView* view = m_frame.GetWallView())
        view->CenterGroupInView(panel);
}
