// The frame's alarm threads and its alarm and remote-control service. Both are asked to stop and
// waited for a while; one that does not end in time is logged and joined at exit.
#include "frame/MainFrame.h"

#include "scenes/AlarmDeviceManager.h"
#include "scenes/AlarmPolling.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr unsigned kServerStopMs = 300;
constexpr auto kAlarmThreadsStop = std::chrono::milliseconds(1000);

// The polling thread's way to the frame: the scene call goes through the wall view, which hands
// its own work to the user-interface thread; the list and the bar only get queued calls, so the
// thread never waits for them.
class CFrameAlarmContext : public IAlarmPollingContext {
public:
    explicit CFrameAlarmContext(CMainFrame* frame) : m_frame(frame) {}

    void StopScenePolling() override
    {
        QMetaObject::invokeMethod(m_frame, [frame = m_frame] { frame->KillAllScenePolling(); }, Qt::QueuedConnection);
    }

    int CallSceneOnDevice(int group, int sceneId) override
    {
        CExampleView* view = nullptr;
        if (!m_frame->RunOnUi([&] { view = m_frame->GetWallView(); }) || !view)
            return 0;
        return view->CallSceneOnDevice(m_frame, group, sceneId);
    }

    void ShowAlarmScene(int sceneId) override
    {
        QMetaObject::invokeMethod(
            m_frame,
            [frame = m_frame, sceneId] {
                CExampleView* view = frame->GetWallView();
                if (view)
                    view->update();
                frame->SelectSceneInBar(sceneId);
                frame->m_wndSceneCaptionBar.SetActiveButton(sceneId);
                if (view)
                    view->update();
            },
            Qt::QueuedConnection);
    }

private:
    CMainFrame* m_frame;
};

}  // namespace

int CMainFrame::StopAlarmServer()
{
    StopThread(&m_hAlarmServiceThread, kServerStopMs);
    return 1;
}

int CMainFrame::StartAlarmThread()
{
    CAlarmDeviceManager* manager = CAlarmDeviceManager::GetInstance();
    if (manager->GetSettings().Count < 1)
        return 0;
    StopAlarmThreads();
    g_hAlarmThreads[0] = CWorkerThread::Start("alarm polling", [this, manager](std::stop_token stop) {
        CFrameAlarmContext context(this);
        alarmpolling::Run(stop, *manager, context);
    });
    return g_hAlarmThreads[0] ? 1 : 0;
}

int CMainFrame::StopAlarmThreads()
{
    bool bAny = false;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (thread) {
            thread->RequestStop();
            bAny = true;
        }
    }
    if (!bAny)
        return 0;
    // One wait for all of them together, as they were all asked at once.
    const auto deadline = std::chrono::steady_clock::now() + kAlarmThreadsStop;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (!thread)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        StopThread(&thread, static_cast<unsigned>(std::max<long long>(left.count(), 0)));
    }
    return 1;
}
