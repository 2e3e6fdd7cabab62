// The frame's alarm threads and its alarm and remote-control service. Both are asked to stop and
// waited for a while; one that does not end in time is logged and joined at exit.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/AlarmPolling.h"
#include "scenes/AlarmServer.h"
#include "scenes/SceneStore.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr unsigned kServerStopMs = 300;
constexpr auto kAlarmThreadsStop = std::chrono::milliseconds(1000);
// What a stop that keeps the link waits, at most, for the threads that end at once.
constexpr auto kAlarmThreadsLeave = std::chrono::milliseconds(50);

// The polling thread's way to the frame: the scene call goes through the wall view, which hands
// its own work to the user-interface thread; the list and the bar only get queued calls, so the
// thread never waits for them.
class CFrameAlarmContext : public IAlarmPollingContext {
public:
    explicit CFrameAlarmContext(CMainFrame* frame) : m_frame(frame) {}

    void StopScenePolling() override
    {
        PostToThreadOf(m_frame, [frame = m_frame] { frame->KillAllScenePolling(); });
    }

    int CallSceneOnDevice(int group, int sceneId) override
    {
        SceneCallOutcome outcome = SceneCallOutcome::NotSent;
        return CallScene(group, sceneId, outcome);
    }
    SceneCallOutcome CallSceneWithOutcome(int group, int sceneId) override
    {
        SceneCallOutcome outcome = SceneCallOutcome::NotSent;
        CallScene(group, sceneId, outcome);
        return outcome;
    }

    void ShowAlarmScene(int sceneId) override
    {
        PostToThreadOf(
            m_frame,
            [frame = m_frame, sceneId] {
                CExampleView* view = frame->GetWallView();
                if (view)
                    view->update();
                frame->SelectSceneInBar(sceneId);
                frame->m_wndSceneCaptionBar.SetActiveButton(sceneId);
                if (view)
                    view->update();
            });
    }

private:
    int CallScene(int group, int sceneId, SceneCallOutcome& outcome)
    {
        const CSceneCallerScope caller(SceneCaller::AlarmBox, sceneId);
        CExampleView* view = nullptr;
        // A hand-over given up (a stop came) or no wall: nothing was sent (NotSent).
        if (!m_frame->RunOnUi([&] { view = m_frame->GetWallView(); }) || !view)
            return 0;
        return view->CallSceneOnDevice(m_frame, group, sceneId, &outcome);
    }

    CMainFrame* m_frame;
};

// The service's way to the frame: the store, the polling, the scenes bar and the processor
// handle are read and changed on the user-interface thread; the wall view's operations hand
// their own wall steps over to it; the repaint is only queued.
class CFrameAlarmServiceContext : public IAlarmServiceContext {
public:
    explicit CFrameAlarmServiceContext(CMainFrame* frame) : m_frame(frame) {}

    int IsGroupSceneSupported() override
    {
        int supported = 0;
        m_frame->RunOnUi([&] { supported = CSceneStore::GetInstance()->IsGroupSceneSupported(); });
        return supported;
    }

    int HasGroupScene(int group, int sceneId) override
    {
        int has = 0;
        m_frame->RunOnUi([&] { has = CSceneStore::GetInstance()->HasGroupScene(1, group, sceneId); });
        return has;
    }

    void KillAllScenePolling() override
    {
        m_frame->RunOnUi([frame = m_frame] { frame->KillAllScenePolling(); });
    }

    int CallSceneOnDevice(int group, int sceneId) override
    {
        const CSceneCallerScope caller(SceneCaller::Peer, sceneId);
        CExampleView* view = WallView();
        return view ? view->CallSceneOnDevice(m_frame, group, sceneId) : 0;
    }
    SceneCallOutcome CallSceneWithOutcome(int group, int sceneId) override
    {
        const CSceneCallerScope caller(SceneCaller::Peer, sceneId);
        // A hand-over given up (a stop came) or no wall: nothing was sent.
        SceneCallOutcome outcome = SceneCallOutcome::NotSent;
        if (CExampleView* view = WallView())
            view->CallSceneOnDevice(m_frame, group, sceneId, &outcome);
        return outcome;
    }

    void SelectSceneInBar(int sceneId) override
    {
        // Queued: a service stopped with its call in flight marks the bar all the same.
        PostToThreadOf(m_frame, [frame = m_frame, sceneId] { frame->SelectSceneInBar(sceneId); });
    }

    int OpenAlarmLinkedWindows(int channel) override
    {
        CExampleView* view = WallView();
        return view ? view->OpenAlarmLinkedWindows(channel, m_frame) : 0;
    }

    int SendRawDataCallback(const char* pData, int nLength, char* pAnswer, int* pnAnswerLength) override
    {
        long handle = 0;
        if (!m_frame->RunOnUi([&] { handle = g_lDeviceHandle; }))
            return 0;
        return HT_SendRawDataCallback(handle, pData, nLength, pAnswer, pnAnswerLength);
    }

    void Repaint() override
    {
        PostToThreadOf(
            m_frame,
            [frame = m_frame] {
                if (CExampleView* view = frame->GetWallView())
                    view->update();
            });
    }

private:
    CExampleView* WallView()
    {
        CExampleView* view = nullptr;
        m_frame->RunOnUi([&] { view = m_frame->GetWallView(); });
        return view;
    }

    CMainFrame* m_frame;
};

// A stop that keeps the link waits for a scene call already sent: its reply, then the read-backs'
// replies, one a group it reaches (every enabled group of a splicing processor without group
// scenes).
unsigned KeptLinkStopMs()
{
    const contrl::Timeouts timeouts = contrl::GetTimeouts();
    const int calls = 1 + CWallPanels::kPanelCount;
    return static_cast<unsigned>(calls * (timeouts.nSendMs + timeouts.nReceiveMs)) + kServerStopMs;
}

tagAlarmServiceSettings ServiceSettings(const CMainFrame& frame)
{
    tagAlarmServiceSettings settings;
    settings.nPort = frame.m_CommSettings.nLocalUdpPort;
    settings.nProtocol = g_nAlarmLinkProtocol;
    settings.strBindAddress = frame.m_CommSettings.strAlarmBindAddress;
    settings.strAllowedPeers = frame.m_CommSettings.strAlarmAllowedPeers;
    settings.strClientIP = frame.m_AlarmUdp.strClientIP;
    settings.nRemotePort = frame.m_AlarmUdp.nRemotePort;
    settings.nLocalPort = frame.m_AlarmUdp.nLocalPort;
    settings.strLogFile = frame.m_strControllerDir + QStringLiteral("alarmlog.txt");
    settings.nLanguage = GetLanguageIndex();
    return settings;
}

}  // namespace

int CMainFrame::StopAlarmServer(bool bKeepsLink)
{
    // The thread's end closes the listening socket and every client. When the link goes a scene
    // call of a client ends with the stop, its device call included; when it stays the call
    // finishes, its reply to the peer after it, and the stop waits for it.
    if (!bKeepsLink)
        m_alarmServiceLinkGoes.request_stop();
    // The port goes at once, whatever the wait: a service started next listens on it meanwhile.
    if (m_pAlarmServer)
        m_pAlarmServer->StopListening();
    StopThreadWhileWaiting(&m_hAlarmServiceThread, bKeepsLink ? KeptLinkStopMs() : kServerStopMs,
                           ProcessorWaitName().c_str());
    return 1;
}

int CMainFrame::StartAlarmServer()
{
    StopAlarmServer(true);
    if (m_alarmServiceLinkGoes.stop_requested())
        m_alarmServiceLinkGoes = std::stop_source();
    // Should the one before still hold the port, this one listens once it has ended.
    auto server = std::make_shared<CAlarmServer>(ServiceSettings(*this), std::make_shared<CFrameAlarmServiceContext>(this),
                                                 m_pAlarmServer);
    m_pAlarmServer = server;
    m_hAlarmServiceThread = CWorkerThread::Start(
        "alarm service", [server, linkGoes = m_alarmServiceLinkGoes.get_token()](std::stop_token stop) {
            const CStopEndsWaits ends(linkGoes, stop);
            server->AlarmServerThreadProc(stop);
        });
    m_alarmWatch.Started(AlarmWatcher::Service);
    return 1;
}

int CMainFrame::ParseAlarmCommand(const QByteArray& text, int* scene, int* channel, int* group, int* kind)
{
    CFrameAlarmServiceContext context(this);
    CAlarmService service(ServiceSettings(*this), context);
    return service.ParseAlarmCommand(std::string_view(text.constData(), static_cast<size_t>(text.size())), scene,
                                     channel, group, kind);
}

int CMainFrame::StartAlarmThread()
{
    CAlarmDeviceManager* manager = CAlarmDeviceManager::GetInstance();
    if (manager->GetSettings().Count < 1)
        return 0;
    AskAlarmThreadsToStop();
    WaitForStoppedAlarmThreads();
    if (m_alarmThreadsLinkGoes.stop_requested())
        m_alarmThreadsLinkGoes = std::stop_source();
    g_hAlarmThreads[0] = CWorkerThread::Start(
        "alarm polling", [this, manager, linkGoes = m_alarmThreadsLinkGoes.get_token()](std::stop_token stop) {
            // Letting the link go ends the scene call in flight, its read-back included, and its
            // hand-overs; the thread's own stop ends the boxes' poll and lets a call sent finish.
            const CStopEndsWaits ends(linkGoes, stop);
            CFrameAlarmContext context(this);
            alarmpolling::Run(stop, *manager, context);
        });
    if (!g_hAlarmThreads[0])
        return 0;
    m_alarmWatch.Started(AlarmWatcher::Boxes);
    return 1;
}

void CMainFrame::AskAlarmThreadsToStop()
{
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (thread)
            thread->RequestStop();
    }
    // A thread between its polls ends at once and leaves its slot now; one with a scene call in
    // flight keeps it until that call has ended (WaitForStoppedAlarmThreads).
    const auto deadline = std::chrono::steady_clock::now() + kAlarmThreadsLeave;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (!thread)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (thread->WaitFinished(static_cast<unsigned>(std::max<long long>(left.count(), 0))))
            StopThread(&thread, 0);
    }
}

void CMainFrame::WaitForStoppedAlarmThreads()
{
    // One wait for all of them together, as they were all asked at once; only painting runs
    // meanwhile.
    const std::string device = ProcessorWaitName();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(KeptLinkStopMs());
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (!thread)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        StopThreadWhileWaiting(&thread, static_cast<unsigned>(std::max<long long>(left.count(), 0)), device.c_str());
    }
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
    // Their device calls end with the link's stop, so the wait is short.
    m_alarmThreadsLinkGoes.request_stop();
    const std::string device = ProcessorWaitName();
    const auto deadline = std::chrono::steady_clock::now() + kAlarmThreadsStop;
    for (ThreadHandle& thread : g_hAlarmThreads) {
        if (!thread)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        StopThreadWhileWaiting(&thread, static_cast<unsigned>(std::max<long long>(left.count(), 0)), device.c_str());
    }
    return 1;
}
