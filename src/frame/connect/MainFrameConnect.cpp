// Connecting the main frame to the current controller: the connect request, the link itself and
// the sequence that reads the device state after it, with the frame's connecting state.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/PlatformSources.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "app/TessalyApp.h"
#include "cameras/IPCardRound.h"
#include "devices/contrl/Contrl.h"
#include "devices/presence/QueryConnectionState.h"
#include "link/KorvathsQuery.h"
#include "link/ProcessorType.h"
#include "matrix/SelControlPanel.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "ui/RibbonProgressBar.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <QThread>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

constexpr uint kMixMatrixTimer = 2032;
// Armed after a connect; the frame's timer table refreshes the encoder bar when it fires.
constexpr uint kEncoderListTimer = 2031;

constexpr uint kConnectTimeoutString = 1008;  // "处理器连接超时"
// Connect with a current controller that is not on the controller list.
QString UnlistedControllerText(int controller)
{
    return LanguageText("控制器 %1 不在控制器列表中, 未连接: 请在控制器框中选择列表中的控制器, 或在多设备设置中添加它",
                        "控制器 %1 不在控制器清單中, 未連線: 請在控制器方塊中選擇清單中的控制器, 或在多設備設置中新增它",
                        "Controller %1 is not in the controller list, so nothing was connected: choose a listed "
                        "controller in the Controller box, or add it in Multiple devices")
        .arg(controller);
}

const char* const kNoActiveProcessor = QT_TRANSLATE_NOOP("CMainFrame", "当前没有活动的处理器");

// The current controller's record; an empty one when the list does not hold it.
tagControllerInfo CurrentController()
{
    const CDeviceList& list = CDeviceList::GetInstance();
    std::map<int, tagControllerInfo> devices;
    list.GetDeviceMap(devices);
    const auto it = devices.find(list.GetCurrentIndex());
    return it == devices.end() ? tagControllerInfo{} : it->second;
}

}  // namespace

void ConnectProgressCallback(int nPos, int nRange, void* pUser)
{
    if (auto* frame = static_cast<CMainFrame*>(pUser))
        frame->ShowConnectProgress(nPos, nRange);
}

void CMainFrame::InitConnectMessages()
{
    m_messageMap.Add(WM_RECONNECT_MESSAGE, [this](const tagFrameMessage&) { return OnReconnectMessage(); });
    // The presence channel: another client's request to let go, then the notice of it.
    m_messageMap.Add(WM_REMOTE_MESSAGE, [this](const tagFrameMessage& msg) {
        const auto* message = std::any_cast<tagPresenceMessage>(&msg.data);
        return message ? OnRemoteMessage(*message) : LRESULT(0);
    });
    m_messageMap.Add(WM_FORCED_OFF_MESSAGE, [this](const tagFrameMessage& msg) {
        const auto* message = std::any_cast<tagPresenceMessage>(&msg.data);
        return message ? OnForcedOffMessage(*message) : LRESULT(0);
    });
    m_messageMap.AddRange(WM_TIMER, kMixMatrixTimer, kMixMatrixTimer, [this](const tagFrameMessage&) {
        OnMixMatrixTimer();
        return LRESULT(0);
    });
    // Armed by SetOnline: the caption follows the link.
    m_messageMap.AddRange(WM_TIMER, kCaptionTimer, kCaptionTimer, [this](const tagFrameMessage&) {
        KillTimer(kCaptionTimer);
        SetCaptionByLanguage(GetLanguageIndex());
        return LRESULT(0);
    });
}

// ---- The connecting state ------------------------------------------------------------------------

void CMainFrame::WhenConnectIdle(std::function<void()> action)
{
    if (!m_bConnecting) {
        action();
        return;
    }
    m_vecAfterConnect.push_back(std::move(action));
}

void CMainFrame::EndConnectSequence()
{
    m_bConnecting = false;
    // The progress pane empties with the connect that filled it, however it ended. What the
    // connect's workers posted of their progress came before the end that brought us here.
    ShowConnectProgress(0);
    // Other clients ask the presence channel who holds the processor: every connect's end says,
    // a failed one too.
    ReportPresenceState();
    emit connectFinished(m_bOnline);
    std::vector<std::function<void()>> actions;
    actions.swap(m_vecAfterConnect);
    for (size_t i = 0; i < actions.size(); ++i) {
        if (m_bConnecting) {
            // An action started another connect: the rest wait for that one.
            m_vecAfterConnect.insert(m_vecAfterConnect.begin(), actions.begin() + static_cast<std::ptrdiff_t>(i),
                                     actions.end());
            return;
        }
        actions[i]();
    }
}

std::string CMainFrame::ProcessorWaitName() const
{
    const tagControllerInfo record = CurrentController();
    const QString name = record.nNetMode ? QStringLiteral("%1:%2").arg(record.strIP).arg(record.nPort)
                                         : QStringLiteral("COM%1").arg(record.nCom);
    return name.toStdString();
}

bool CMainFrame::RunOnUi(const std::function<void()>& fn)
{
    // A worker whose own stop ends its waits (CStopEndsWaits) gives up on it too: the thread that
    // stops it waits for it, and runs nothing meanwhile that this hand-over could wait for.
    const std::stop_token own = CurrentWorkerStop();
    if (!own.stop_possible())
        return RunOnThreadOf(this, m_stopWorkers.get_token(), fn);
    std::stop_source either;
    const auto forward = [&either] { either.request_stop(); };
    const std::stop_callback byFrame(m_stopWorkers.get_token(), forward);
    const std::stop_callback byWorker(own, forward);
    return RunOnThreadOf(this, either.get_token(), fn);
}

void CMainFrame::ShowConnectProgress(int nPos, int nRange)
{
    if (QThread::currentThread() != thread()) {
        PostToThreadOf(this, [this, nPos, nRange] { ShowConnectProgress(nPos, nRange); });
        return;
    }
    if (!m_pProgressBar)
        return;
    if (nRange != 0)
        m_pProgressBar->SetRange(0, nRange);
    m_pProgressBar->SetPos(nPos, true);
}

CMainFrame::ConnectStart CMainFrame::TakeConnectStart() const
{
    ConnectStart start;
    start.nLanguage = GetLanguageIndex();
    start.nController = CDeviceList::GetInstance().GetCurrentIndex();
    start.nNetMode = CurrentController().nNetMode;
    return start;
}

void CMainFrame::StartConnectWorker(std::function<ConnectWorkerEnd(const ConnectStart&)> body)
{
    if (m_bWorkerBusy) {
        WriteLog(GetLogDir(), 0, "连接处理器: 上一个连接过程尚未结束");
        return;
    }
    if (!m_bConnecting) {
        m_bConnecting = true;
        m_connectStart = TakeConnectStart();
    }
    m_bWorkerBusy = true;
    // One worker serves every connect of the frame: starting a thread each time would cost the
    // connect more than some of its reads.
    if (!m_hConnectWorker)
        m_hConnectWorker = CWorkerThread::Start("connect", [this](std::stop_token stop) { RunConnectJobs(stop); });
    const ConnectStart start = m_connectStart;
    std::lock_guard<std::mutex> guard(m_jobLock);
    m_connectJob = [this, start, body = std::move(body), givenUp = m_connectGivenUp.get_token()] {
        // The frame's end or a controller switch, whichever comes first, ends the job's waits.
        std::stop_source either;
        const auto forward = [&either] { either.request_stop(); };
        const std::stop_callback byFrame(CurrentWorkerStop(), forward);
        const std::stop_callback bySwitch(givenUp, forward);
        const CStopEndsWaits ends(either.get_token());
        const ConnectWorkerEnd end = body(start);
        // A frame that is stopping its workers takes nothing more from this one.
        if (!m_stopWorkers.stop_requested())
            PostToThreadOf(this, [this, end] { OnConnectWorkerEnded(end); });
    };
    m_jobReady.notify_all();
}

void CMainFrame::RunConnectJobs(std::stop_token stop)
{
    // Only the frame's end stops it: the device call of a connect under way ends then too.
    const CStopEndsWaits ends(stop);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_jobLock);
            m_jobReady.wait(lock, stop, [this] { return static_cast<bool>(m_connectJob); });
            if (stop.stop_requested())
                return;
            job.swap(m_connectJob);
        }
        job();
    }
}

void CMainFrame::OnConnectWorkerEnded(ConnectWorkerEnd end)
{
    m_bWorkerBusy = false;
    if (m_connectGivenUp.stop_requested()) {
        // A controller switch gave the connect up: it is not told as failed, and a query it
        // started is dropped unread. What waited for it, the switch among them, runs now.
        m_connectGivenUp = std::stop_source();
        KillTimer(kMixMatrixTimer);
        m_pKorvathsQuery.reset();
        StopKorvaths500Query();
        EndConnectSequence();
        return;
    }
    switch (end) {
    case ConnectWorkerEnd::Done:
        // A type-5 connect that ends in its first half has no query for the timer to wait for.
        KillTimer(kMixMatrixTimer);
        if (!m_bOnline)
            ShowPrompt(LoadResourceString(kConnectTimeoutString));
        // A call of the sequence nobody answered cost the link: offline, as after a failed poll.
        GoOfflineIfLinkDown();
        EndConnectSequence();
        break;
    case ConnectWorkerEnd::Failed:
        KillTimer(kMixMatrixTimer);
        ShowPrompt(LoadResourceString(kConnectTimeoutString));
        EndConnectSequence();
        break;
    case ConnectWorkerEnd::ContinuesOnTimer:
        // The output query may have ended while this half still ran.
        OnMixMatrixTimer();
        break;
    }
}

void CMainFrame::GiveUpConnect()
{
    if (IsWaitingForKorvathsQuery())
        AbandonKorvathsQuery();
    else if (m_bConnecting && m_bWorkerBusy)
        m_connectGivenUp.request_stop();
}

void CMainFrame::StopConnectWorkers()
{
    EndConnectThread();
    EndUnreadRetry();
    m_stopWorkers.request_stop();
    // The peer round and the connect worker work on the frame's members: each is waited for
    // until it ends, the window painting, and none is left to outlive the frame.
    // The peer round asks the operator through RunOnUi, which now gives up; it ends with its
    // question in flight, within the answer time (a second).
    EndThreadWhileWaiting(&m_hPresenceRound, kWorkerStopMs, "");
    // Its device call ends with its stop; it hands nothing over now.
    StopThreadWhileWaiting(&m_hSceneCallThread, kWorkerStopMs, ProcessorWaitName().c_str());
    m_pKorvathsQuery.reset();
    StopKorvaths500Query();
    // The worker's stop ends its device call, the link's open and greeting among them, and its
    // hand-overs; only a round of the decoder cards runs to its own deadline.
    EndThreadWhileWaiting(&m_hConnectWorker, CIPCardRound::kRoundMs + kWorkerStopMs, ProcessorWaitName().c_str());
}

// ---- The connect request ---------------------------------------------------------------------------

void CMainFrame::OnConnectRequest()
{
    if (m_bConnecting)
        return;
    m_bConnectRequested = 1;
    m_bConnecting = true;
    m_connectStart = TakeConnectStart();
    // What the remote and alarm workers read of the last link is not taken on this one, nor is
    // what the retry reads of it.
    CWallChanges::Get().NewLink();
    EndUnreadRetry();
    ForgetUnreadGroupNotices();

    if (theApp.g_PlatformLogin.nEnable == 1) {
        ChoosePlatformProcessor();
        EndConnectSequence();
        return;
    }
    // A current controller the controller list does not hold (its row emptied, the file changed)
    // has no port of its own: none is tried, and the operator is told why.
    if (tagControllerInfo listed; !CDeviceList::GetInstance().GetCurrentDevice(&listed)) {
        ShowPrompt(UnlistedControllerText(CDeviceList::GetInstance().GetCurrentIndex()));
        EndConnectSequence();
        return;
    }
    // A watcher of the link being replaced would close it and switch the library's reconnect on
    // for a handle nobody uses any more: the connect's end starts a new one.
    EndConnectThread();
    if (g_nProcessorType == 5) {
        SetTimer(kMixMatrixTimer, 100);
        ConnectMixMatrix();
    } else {
        SyncAfterConnect();
    }
    update();
}

LRESULT CMainFrame::OnReconnectMessage()
{
    if (m_bOnline)
        return 1;
    if (m_bConnecting)
        return 0;
    OnConnectRequest();
    WhenConnectIdle([this] {
        if (!m_bOnline)
            StopConnectThread();
    });
    return m_bOnline ? 1 : 0;
}

void CMainFrame::ChoosePlatformProcessor()
{
    CSelControlPanel dlg(this);
    dlg.m_Device = theApp.m_CurClientDevice;
    if (dlg.exec() != QDialog::Accepted)
        return;
    theApp.ClearClientSdkSnapshot();
    if (!theApp.SyncClientSdkDevice()) {
        ShowPrompt(tr(kNoActiveProcessor));
        return;
    }
    theApp.m_CurClientDevice = dlg.m_Device;
    g_bPlatformDeviceChosen = 1;
    m_wndNavigationBar.ShowCameraTreeOfPlatform();

    // The chosen processor is shown as a direct connect shows its controller: online, its inputs,
    // its wall.
    m_bLinkUp = 1;
    m_bOnline = 1;
    SetCaptionByLanguage(m_connectStart.nLanguage);
    ResetInputCardMarks();
    ClearDeviceLists();
    // The last processor's windows go with it, on every wall.
    ClearWallWindows(-1);
    // No call of the platform lists a processor's inputs: its cards, read with the snapshot, are them.
    const int list = SourceListIndex();
    if (list >= 0)
        m_vecSources[list] = GetClientSourceRecords(list);
    // The windows take their cards' types from the inputs, and the refresh asks the decoder cards
    // among them for their streams: the inputs come first.
    ReloadGroupWindows();
    ShowConnectedWall(g_nPanel, 0);
}

void CMainFrame::Disconnect()
{
    // A type-5 connect that waits for its output query ends here; any other part of a
    // sequence is waited for.
    const bool bEndsQuery = IsWaitingForKorvathsQuery();
    if (m_bConnecting && !bEndsQuery) {
        WhenConnectIdle([this] { Disconnect(); });
        return;
    }
    // First: a remote or alarm worker that ends its call after this, its wait below included,
    // hands nothing over to the wall. The retry of the unread groups ends with the link.
    CWallChanges::Get().NewLink();
    EndUnreadRetry();
    ForgetUnreadGroupNotices();
    if (bEndsQuery && g_hKorvathsQueryThread)
        g_hKorvathsQueryThread->RequestStop();  // its call in flight ends with the link below
    DisconnectFromServer();
    // Alarm boxes and the alarm service's peers call scenes on the wall: not on a wall the
    // operator has let go. Only the alarm configuration's OK starts the boxes' polling again, only
    // the communication settings' OK the service, not a Connect: the status bar says so.
    StopAlarmThreads();
    StopAlarmServer();
    m_alarmWatch.StoppedUntilConfirmed(AlarmWatcher::Boxes);
    m_alarmWatch.StoppedUntilConfirmed(AlarmWatcher::Service);
    // The watcher ends before the link is closed: a poll failing on the closing link would switch
    // the library's reconnect on, and the link would come back behind the operator's back.
    g_bStopConnectThread = 1;
    StopConnectThread();
    HT_CloseConnection(g_lDeviceHandle);
    // The wall shows the processor's windows no longer, nor, after a reload, its groups.
    ClearWallWindows(-1);
    m_groupsAsRead.Forget();
    // Nor which groups it has: until a connect reads them again a drop says the processor has not
    // been read, and nothing reads or retries a group on the closed link.
    m_nGroupsTheProcessorHas = 0;
    if (CExampleView* view = GetWallView())
        view->SetGroupsTheProcessorHas(0);
    m_bOnline = 0;
    m_bLinkUp = 0;
    // Let go, not lost.
    TellLinkLost(false);
    g_bScenePolling = 0;
    for (int group = 0; group < 4; ++group) {
        KillTimer(kScenePollTimer + static_cast<uint>(group));
        CSceneStore::GetInstance()->StopPolling(group);
    }
    WriteLog(GetLogDir(), 0, "%s", "断开处理器连接");
    SetCaptionByLanguage(GetLanguageIndex());
    ReportPresenceState();
    // Last: ending the sequence runs what waited for it, a new connect among them.
    if (bEndsQuery)
        AbandonKorvathsQuery();
}

// ---- The link ----------------------------------------------------------------------------------------

int CMainFrame::ConnectProcessor(int nFlag)
{
    const tagControllerInfo record = CurrentController();
    const long previous = g_lDeviceHandle;
    long handle = previous;
    int result = 0;
    if (record.nNetMode) {
        tagIPPort address;
        const std::string ip = WideToAnsi(record.strIP);
        std::strncpy(address.szIP, ip.c_str(), sizeof(address.szIP) - 1);
        address.nPort = record.nPort;
        for (int attempt = 0; attempt < 2 && !result; ++attempt)
            result = HT_Connect(&address, &handle, nFlag);
        if (!result)
            WriteLog(GetLogDir(), 0, "连接处理器,失败! IP=%s ,端口=%d", WideToUtf8(AnsiToWide(address.szIP)).c_str(),
                     address.nPort);
    } else {
        tagCOMPort port{record.nCom, record.nBaudRate};
        result = HT_Connect2(&port, &handle);
        if (!result) {
            HT_CloseConnection(previous);
            WriteLog(GetLogDir(), 0, "连接处理器,失败! COM%d ,BAUDRATE =%d", port.nCom, port.nBaudRate);
        }
    }
    if (result) {
        g_lDeviceHandle = handle;
        // The handle replaced is lost to every caller: its link (and a reconnect worker the
        // watcher may have left on it) would otherwise stay open beside the new one.
        if (previous != 0 && previous != handle)
            HT_CloseConnection(previous);
    }
    return result;
}

// ---- The direct connect -------------------------------------------------------------------------------

void CMainFrame::SyncAfterConnect()
{
    StartConnectWorker([this](const ConnectStart& start) { return SyncAfterConnectSteps(start); });
}

bool CMainFrame::ReadDeviceVersion(unsigned* pVersion, unsigned* pDate)
{
    char text[1024] = {};
    return HT_GetHarewareVersion(g_lDeviceHandle, 0, 0, text) && ParseVersionText(text, pVersion, pDate);
}

bool CMainFrame::ReadInputSlotCards(std::vector<tagSourceRecord>* pRecords)
{
    tagINPUTSOURCE_LIST* list = nullptr;
    if (!HT_QueryAllSlotCardList(g_lDeviceHandle, &list))
        return false;
    pRecords->clear();
    for (int i = 0; i < list->nCount; ++i)
        pRecords->push_back(tagSourceRecord::FromSlotCard(list->pItems[i]));
    HT_DestroySlotCardList(&list);
    return true;
}

bool CMainFrame::StoreInputsAndModes(int nController, std::map<int, tagOUTPUTSOURCE>* pOutputCards,
                                     std::vector<tagSourceRecord>* pSources)
{
    // A failed read keeps the records (emptied earlier in the sequence).
    std::vector<tagSourceRecord> records;
    const bool bRead = ReadInputSlotCards(&records);
    // The modes file is read here, not on the user-interface thread that waits for it.
    std::map<int, tagSourceRegions> modes = ReadSignalModes(nController);
    return RunOnUi([&] {
        if (pOutputCards)
            m_mapOutputCards = std::move(*pOutputCards);
        if (bRead)
            m_vecSources[0] = std::move(records);
        m_mapInputCards[0] = std::move(modes);
        *pSources = m_vecSources[0];
    });
}

bool CMainFrame::OpenLink()
{
    HT_SetProcessCallBackEx(this, ConnectProgressCallback);
    if (!ConnectProcessor(1))
        return false;
    WriteLog(GetLogDir(), 0, "%s", "连接处理器成功!");
    return true;
}

bool CMainFrame::TakeLinkUp(const ConnectStart& start, bool bOnline, bool bDetect)
{
    unsigned version = 0, date = 0;
    const bool bVersion = ReadDeviceVersion(&version, &date);
    // The type is read here and taken in after the caption, in the same turn of the
    // user-interface thread.
    const std::string hardwareType = bDetect ? ReadHardwareType() : std::string();
    return RunOnUi([&] {
        if (bVersion)
            CSceneStore::GetInstance()->SetDeviceVersion(version, date);
        m_bLinkUp = 1;
        // The groups are read on this link now: what the last one gave was of that processor.
        m_groupsAsRead.NewLink(start.nController);
        TellLinkLost(false);
        if (bOnline)
            m_bOnline = 1;
        SetCaptionByLanguage(start.nLanguage);
        ResetInputCardMarks();
        ClearDeviceLists();
        if (bDetect)
            ApplyHardwareType(hardwareType.c_str());
    });
}

void CMainFrame::ShowConnectedWall(int nGroup, int nNetMode)
{
    if (auto* view = dynamic_cast<CExampleView*>(GetActiveView())) {
        // The screens' size comes with the processor's answers: a wall laid out before the
        // connect had none to lay out.
        if (m_bInitialUpdateDone)
            view->RefreshPanel(nGroup);
        view->SetPanelDefaultZoom(nGroup);
    }
    m_wndNavigationBar.RefillSourceTree();
    m_wndNavigationBar.RefreshMatrixPanels();
    FollowShownGroup();
    // The watcher polls only a controller reached over the network.
    if (m_bAutoCheckSourceList && nNetMode == 1)
        StartConnectThread();
    g_bStopConnectThread = 0;
}

CMainFrame::ConnectWorkerEnd CMainFrame::SyncAfterConnectSteps(const ConnectStart& start)
{
    if (!OpenLink())
        return ConnectWorkerEnd::Done;
    // The SDI matrix's type is never detected.
    const bool bSdiMatrix = g_nProcessorType == 6;
    if (!TakeLinkUp(start, true, !bSdiMatrix))
        return ConnectWorkerEnd::Done;

    if (bSdiMatrix) {
        ReadSdiMatrixMap();
        RunOnUi([&] {
            if (CScenesBar* scenes = GetScenesBar())
                scenes->ReloadSdiScenes();
            if (m_bAutoCheckSourceList) {
                g_bStopConnectThread = 0;
                StartConnectThread();
            }
        });
        return ConnectWorkerEnd::Done;
    }

    // The link came up online above: the output cards are read without asking, and taken in
    // with the inputs.
    std::map<int, tagOUTPUTSOURCE> outputCards;
    const bool bOutputCards = ReadOutputCardTable(&outputCards);
    std::vector<tagSourceRecord> sources;
    if (!StoreInputsAndModes(start.nController, bOutputCards ? &outputCards : nullptr, &sources))
        return ConnectWorkerEnd::Done;
    ReadQuadCardRegions(&sources);
    if (!g_bDecoderUseI2C)
        ReadIPCards(&sources);
    // The groups are read one after the other and taken in together, in the same order, with the
    // sequence's last step: a hand-over to the user-interface thread costs more than a group's
    // reads.
    std::vector<tagGroupState> groups;
    std::vector<int> unreadGroups;
    if (g_nProcessorType == 2 || g_nProcessorType == 4) {
        for (int group = 0; group < 4 && !m_stopWorkers.stop_requested(); ++group)
            groups.push_back(ReadGroupFromDevice(group));
    } else if (g_nProcessorType == 5) {
        ReadMixMatrixGroup(start.nController, true);
    }
    const auto takeGroups = [&] {
        for (const tagGroupState& state : groups) {
            TakeGroupState(state);
            // A group that refuses every read is one the processor lacks: nothing is unread there.
            if ((state.bEnableRead || state.bModeRead) && !state.bWindowsRead)
                unreadGroups.push_back(state.nGroup);
        }
        groups.clear();
    };
    if (m_bFontOverlay) {
        // The overlay history follows the groups as they were taken in.
        RunOnUi(takeGroups);
        ReadFontOverlayHistory();
    }

    RunOnUi([&] {
        takeGroups();
        RelinkWindowsToCardChannels();
        ScrollWallToGroup(-1);
        RebuildWallWindows();
        m_bOnline = 1;
        ShowConnectProgress(0);

        ShowConnectedWall(g_nPanel, start.nNetMode);
        SetTimer(kEncoderListTimer, 500);
        SplitPreviewChannels();
        HandPreviewChannelsToStrips();
        // After the rebuild, with the watcher (if any) running: the retry and the notices know
        // what reads the groups again.
        LeaveGroupsUnread(unreadGroups);
    });
    return ConnectWorkerEnd::Done;
}

// ---- The mixed matrix -------------------------------------------------------------------------------------

void CMainFrame::ConnectMixMatrix()
{
    StartConnectWorker([this](const ConnectStart& start) { return ConnectMixMatrixSteps(start); });
}

CMainFrame::ConnectWorkerEnd CMainFrame::ConnectMixMatrixSteps(const ConnectStart& start)
{
    if (!OpenLink())
        return ConnectWorkerEnd::Failed;
    // Online only once the output query has ended.
    std::vector<tagSourceRecord> sources;
    if (!TakeLinkUp(start, false, true) || !StoreInputsAndModes(start.nController, nullptr, &sources))
        return ConnectWorkerEnd::Done;
    ReadQuadCardRegions(&sources);
    ReadIPCards(&sources);
    if (!RunOnUi([&] { StartKorvaths500Query(start.nController); }))
        return ConnectWorkerEnd::Done;
    return ConnectWorkerEnd::ContinuesOnTimer;
}

void CMainFrame::OnMixMatrixTimer()
{
    // The query starts with the first half's last step; until that half has ended, its done
    // flag may still be the last connect's.
    if (m_bWorkerBusy)
        return;
    // Only this connect's run counts: a flag left by another is not its end.
    if (g_bKorvathsQueryDone && m_pKorvathsQuery && m_pKorvathsQuery->bEnded) {
        KillTimer(kMixMatrixTimer);
        ShowConnectProgress(g_nKorvathsQueryPos);
        FinishMixMatrixConnect(m_connectStart.nController);
        return;
    }
    if (g_hKorvathsQueryThread)
        ShowConnectProgress(g_nKorvathsQueryPos);
}

void CMainFrame::FinishMixMatrixConnect(int nController)
{
    ConnectStart start = m_connectStart;
    start.nController = nController;
    m_connectStart = start;
    // The run is taken once; its worker has ended and is joined here.
    std::shared_ptr<tagKorvathsQueryRun> run = std::move(m_pKorvathsQuery);
    StopKorvaths500Query();
    StartConnectWorker([this, run](const ConnectStart& s) { return FinishMixMatrixSteps(s, run); });
}

CMainFrame::ConnectWorkerEnd CMainFrame::FinishMixMatrixSteps(const ConnectStart& start,
                                                              std::shared_ptr<tagKorvathsQueryRun> run)
{
    if (g_nProcessorType == 5) {
        ReadMixMatrixGroup(start.nController, false, run && run->bEnded ? &run->outputs : nullptr);
        if (m_bFontOverlay)
            ReadFontOverlayHistory();
        const bool going = RunOnUi([&] {
            RelinkWindowsToCardChannels();
            ScrollWallToGroup(-1);
            RebuildWallWindows();
            ShowConnectProgress(0);

            // An operator tied to one wall sees that wall; an administrator the current one.
            int group = g_nPanel;
            if (theApp.g_nLoginUserType != 0)
                group = theApp.g_nLoginUserWall >= 1 && theApp.g_nLoginUserWall <= 4 ? theApp.g_nLoginUserWall - 1 : 0;
            ShowConnectedWall(group, start.nNetMode);
        });
        if (!going)
            return ConnectWorkerEnd::Done;
    }
    RunOnUi([&] {
        m_bLinkUp = 1;
        m_bOnline = 1;
    });
    return ConnectWorkerEnd::Done;
}

// ---- Tables ---------------------------------------------------------------------------------------------

void CMainFrame::ClearDeviceLists()
{
    for (int i = 0; i < 4; ++i) {
        m_vecSources[i].clear();
        m_vecGroupWindows[i].clear();
    }
    m_nGroupsTheProcessorHas = 0;
    if (CExampleView* view = GetWallView())
        view->SetGroupsTheProcessorHas(0);
    m_bSdiRoutesRead = false;
}

void CMainFrame::ResetInputCardMarks()
{
    int device = 0;
    if (theApp.g_PlatformLogin.nEnable == 1) {
        device = theApp.GetClientDeviceIndex();
        if (device < 0 || device >= 4)
            return;
    }
    for (auto& [card, regions] : m_mapInputCards[device])
        regions.nMark = 0;
}
