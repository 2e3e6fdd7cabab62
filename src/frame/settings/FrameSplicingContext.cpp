#include "frame/settings/FrameSplicingContext.h"

#include "app/AlarmInfo.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "settings/ControlSettingOutput.h"
#include "settings/WallOutputValues.h"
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

void CFrameSplicingContext::ReloadScenes(int group)
{
    if (CScenesBar* scenes = m_frame.GetScenesBar())
        scenes->ReloadScenes(group);
}
