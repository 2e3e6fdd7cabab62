/*
 * Serves the splicing dialog from the main frame, its wall view and the scene list. Panel edits go
 * straight into the frame's records, and view calls are skipped when there is no view.
 */
#include "frame/settings/FrameSplicingContext.h"

#include "app/DeviceList.h"
#include "frame/MainFrame.h"
#include "scenes/ScenesBar.h"
#include "wall/view/ExampleView.h"

tagPanelConfig* CFrameSplicingContext::PanelConfigs()
{
    return m_frame.m_PanelConfig;
}

QString CFrameSplicingContext::SettingFile() const
{
    return m_frame.m_strSettingFile;
}

int CFrameSplicingContext::ControllerIndex() const
{
    return CDeviceList::GetInstance().GetCurrentIndex();
}

// Only sets a flag, and nothing here clears it, so several requests in one dialog lead to a single
// answer from ResetRequested.
void CFrameSplicingContext::ResetAllWindows()
{
    m_bResetRequested = true;
}

void CFrameSplicingContext::BuildGroupGeometry(int panel)
{
    if (CExampleView* view = m_frame.GetWallView())
        view->BuildGroupGeometry(panel, 1);
}

void CFrameSplicingContext::CenterGroupInView(int panel)
{
    if (CExampleView* view = m_frame.GetWallView())
        view->CenterGroupInView(panel);
}

void CFrameSplicingContext::ReloadScenes(int)
{
    // The list always shows the scenes of the group the wall chosen shows.
    m_frame.FollowShownGroup();
}
