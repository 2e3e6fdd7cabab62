// Scene polling: each screen group steps through the scenes of its polling record on its own
// timer; the frame chooses the next scene, shows it in the scene bar and calls it on the group.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"

namespace {

constexpr int kGroups = 4;
constexpr uint kFirstPollDelayMs = 2000;
constexpr unsigned kSceneCallStopMs = 3000;

bool DirectMode()
{
    return theApp.g_PlatformLogin.nEnable == 0;
}

}  // namespace

int CMainFrame::g_nCurSceneId = 0;

void CMainFrame::PollSceneStep(int g)
{
    if (g < 0 || g >= kGroups)
        return;
    CSceneStore* store = CSceneStore::GetInstance();
    tagScenePoll poll;
    store->GetPollSettings(&poll, g);
    std::vector<tagScenePollItem>& items = poll.vecItems;
    if (items.size() < 2)
        return;
    int chosen = items.front().sceneId;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].flag != 1)
            continue;
        chosen = items[i].sceneId;
        if (i + 1 < items.size()) {
            items[i + 1].flag = 1;
            items[i].flag = 0;
        } else {
            // After the last scene the first is next; the last keeps its flag until then.
            items.front().flag = 1;
        }
        break;
    }
    poll.nLastSceneId = chosen;
    store->SetPollState(g, poll);
    g_nCurSceneId = chosen;

    const int type = g_nProcessorType;
    if (type == 2 || type == 3 || type == 4 || type == 5) {
        if (g == g_nPanel && GetMainFrame() == this) {
            if (CScenesBar* scenes = GetScenesBar())
                scenes->SelectScene(chosen, 0);
            m_wndSceneCaptionBar.SetActiveButton(chosen);
        }
    } else if (type == 0) {
        if (g == g_nPanel) {
            if (CScenesBar* scenes = GetScenesBar())
                scenes->SelectScene(chosen, 0);
        }
    } else if (CSDIMatrixScenes::GetInstance().HasScene(chosen)) {
        StartSceneCallWorker(chosen);
        return;
    }
    CallPollScene(chosen, g);
    if (CScenesBar* scenes = GetScenesBar())
        scenes->CallMatrixScene(chosen);
}

void CMainFrame::StartSceneCallWorker(int sceneId)
{
    // One call at a time: a step that comes while the last call still runs is left out.
    if (m_hSceneCallThread && !m_hSceneCallThread->IsFinished()) {
        WriteLog(GetLogDir(), 0, "场景轮询: 场景%d未调用, 上一个场景调用仍在进行", sceneId);
        return;
    }
    StopThread(&m_hSceneCallThread, kSceneCallStopMs);
    m_hSceneCallThread = CWorkerThread::Start("scene call", [this, sceneId](std::stop_token stop) {
        // A disconnect or the close ends its call in flight and its hand-over.
        const CStopEndsWaits ends(stop);
        // The worker only talks to the processor; the routes, the view, the caption bar and the
        // timer change on the user-interface thread.
        if (!CallSdiMatrixScene(sceneId))
            return;
        RunOnUi([this, sceneId] {
            if (QWidget* view = GetActiveView())
                view->update();
            m_wndSceneCaptionBar.SetActiveButton(sceneId);
            if (g_bScenePolling) {
                tagScenePoll poll;
                CSceneStore::GetInstance()->GetPollSettings(&poll, 0);
                SetTimer(kScenePollTimer, static_cast<uint>(poll.interval) * 1000u);
            }
        });
    });
}

void CMainFrame::StartScenePolling(int bArm)
{
    if (!DirectMode())
        return;
    if (m_bOnline)
        StartConnectThread();
    for (int g = 0; g < kGroups; ++g) {
        tagScenePoll poll;
        CSceneStore::GetInstance()->GetPollSettings(&poll, g);
        if (poll.enabled)
            SetTimer(kScenePollTimer + g, bArm ? static_cast<uint>(poll.interval) * 1000u : kFirstPollDelayMs);
    }
}

void CMainFrame::StopScenePolling()
{
    if (!DirectMode())
        return;
    // The watcher is asked to stop and waited for; it is never terminated.
    StopConnectThread();
    for (int g = 0; g < kGroups; ++g) {
        tagScenePoll poll;
        CSceneStore::GetInstance()->GetPollSettings(&poll, g);
        if (poll.enabled)
            KillTimer(kScenePollTimer + g);
    }
}

int CMainFrame::KillAllScenePolling()
{
    for (int g = 0; g < kGroups; ++g) {
        CSceneStore::GetInstance()->StopPolling(g);
        KillTimer(kScenePollTimer + g);
    }
    return kGroups;
}

int CMainFrame::SelectSceneInBar(int sceneId)
{
    CScenesBar* scenes = GetScenesBar();
    if (!scenes)
        return 0;
    return scenes->SelectScene(sceneId, 1);
}
