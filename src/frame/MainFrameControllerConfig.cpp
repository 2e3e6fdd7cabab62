// The main frame's load of a controller's configuration, and the scene files it points the scene
// store at.
#include "frame/MainFrame.h"

#include "app/AudioDeviceStore.h"
#include "app/Globals.h"
#include "app/MixMatrixStore.h"
#include "app/PreviewCardTable.h"
#include "app/TessalyApp.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/walls/MitsubishiWallControl.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "scenes/SceneStore.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

QString CMainFrame::ControllerDir(int N)
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\%1\\").arg(N);
}

void CMainFrame::SetActiveView(QWidget* view)
{
    m_pActiveView = view;
}

QWidget* CMainFrame::GetActiveView() const
{
    return m_pActiveView.data();
}

void CMainFrame::LoadControllerConfig(int N)
{
    m_strControllerDir = ControllerDir(N);
    LoadScreenColors(N);
    LoadCameraSceneLoopList();
    LoadSettings(N);
    LoadOutputChannelsAndNames(N);
    LoadAlarmAndProjectorFiles(N);
    // The scenes are read once, here: nothing after this writes a scene file or moves the folder.
    LoadSceneStore(N);
    LoadScreenCtrlParams(N);
    DeviceExSetDevPath(N);
    // The input tables came with the output channels and names above; nothing since changes them.
    theApp.LoadWindowNames(N);
    CAudioVideoSyncMap::GetInstance()->Load(N, theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\ChannelMatrixMap.xml"));
    CMixMatrixStore::GetInstance().LoadLogPhyMap(m_strControllerDir + QStringLiteral("Config\\MixMatrixMap.map"));
    LoadSignalModes(N);
    CMatrixManager::GetInstance().SetControllerPaths(theApp.g_strAppDir, N);
    CMatrixManager::GetInstance().Reload();
    // The layout names belong to the controller too: names kept from the one before would be
    // saved into this one's file.
    CMatrixManager::GetInstance().LoadLayoutNames();
    CSDIMatrixScenes::GetInstance().Load(m_strControllerDir + QStringLiteral("Config\\SDIMatrixScene.xml"));
    // The audio names are this controller's too: kept from the one before, they would be saved
    // into this one's file.
    CAudioDeviceStore::GetInstance().Load(m_strControllerDir + QStringLiteral("Config\\AudioMatrix.xml"));
    CPreviewCardTable::GetInstance().SetDefaults();
    // The processor reports each panel's state after the next connect; until then every panel
    // is shown. A group the connected processor gave its state stays as given.
    tagPanelConfig asHeld[4];
    std::copy(std::begin(m_PanelConfig), std::end(m_PanelConfig), std::begin(asHeld));
    for (tagPanelConfig& cfg : m_PanelConfig)
        cfg.bEnabled = 1;
    m_groupsAsRead.Keep(N, asHeld, m_PanelConfig);
    CMitsubishiWallControl::GetInstance()->Load(m_strControllerDir + QStringLiteral("Config\\MITSUIBISHI.txt"));
    // The monitor tree lists this controller's matrices.
    m_wndNavigationBar.RefreshMatrixPanels();
    // The SDI matrix line has a view and ribbon commands of its own.
    FollowProcessorType();
}

int CMainFrame::LoadSceneStore(int N)
{
    CSceneStore* store = CSceneStore::GetInstance();
    store->SetLayoutsFolder(ControllerDir(N) + QStringLiteral("Layouts\\"));
    store->LoadAll();
    return 1;
}

int CMainFrame::CallPollScene(int sceneId, int group)
{
    auto* view = dynamic_cast<CExampleView*>(GetActiveView());
    if (!view)
        return 0;
    const CSceneCallerScope caller(SceneCaller::Polling, sceneId);
    switch (g_nProcessorType) {
    case 2:
    case 4:
    case 5:
        // The view takes the scene through the door of the background takes: after the
        // operator's work on the group.
        return view->CallSceneAndRebuild(sceneId, 0, CExampleView::kRebuildWhenFree, ScreenGroup::Numbered(group),
                                         nullptr);
    case 1:
    case 3:
        return view->LoadSceneFile(m_strControllerDir + QStringLiteral("Layouts\\%1.Layouts.scd").arg(sceneId), 1, 0);
    default:
        return 0;
    }
}
