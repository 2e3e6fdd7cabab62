// A device call held on the user-interface thread (its answer comes about a second late) while
// another thread hands that thread work of every kind: nothing of it runs while the call waits,
// the call ends with its normal result, the window paints the status text meanwhile, and the
// work all runs afterwards, in the order it was handed over within its kind. Once for a call of
// the processor library, once for a call over the program's own channel. Two kinds are held by
// the call they meet in the program: the routing read again during an SDI port switch of the
// output panel, and a frame timer falling due during the IP-card round. A real hot key needs a
// private X display (Xvfb) and a key presser (xdotool); without them it is left out.
#include "link/ConnectFixture.h"

#include "app/DeviceWaitHook.h"
#include "app/RunOnThread.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardRound.h"
#include "cameras/IPDecoderCards.h"
#include "cameras/LocalPlatform.h"
#include "devices/presence/QueryConnectionState.h"
#include "link/NetCommucate.h"
#include "link/Presence.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "platform/DeviceWait.h"
#include "platform/HotkeyRegistrar.h"
#include "support/PrivateXServer.h"
#include "support/SdiPanelHand.h"

#include <QLabel>
#include <QLocalSocket>
#include <QPainter>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace waitonlypaintstest {

using namespace std::chrono_literals;

constexpr uint kProbeMessage = 0x7F01;
constexpr uint kProbeTimer = 0x7F02;
constexpr int kProbeHotkey = 1;
constexpr int kHeldMs = 1000;

// One IP decoder card (slot 3) at its own loopback address, with two pictures' URLs.
const QByteArray kWaitCardScenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
    {"slot": 3, "name": "IPC-3", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.3", "mode": 4,
     "urls": [{"picture": 0, "url": "rtsp://10.0.0.30/main"}, {"picture": 1, "url": "rtsp://10.0.0.31/sub"}]}],
  "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 2, "windows": []}]}})";

// The status text, noting whether it was painted while a device call waited.
class WaitStatusLabel : public QLabel {
public:
    bool bPaintedDuringWait = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (platform::DeviceCallWaiting() && !text().isEmpty())
            bPaintedDuringWait = true;
    }
};

// What the handed-over work did, in the order it ran, each with whether a call waited then.
class RunLog {
public:
    void Add(const std::string& what)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_ran.push_back(what);
        if (platform::DeviceCallWaiting())
            m_duringWait.push_back(what);
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_ran.clear();
        m_duringWait.clear();
    }
    std::vector<std::string> Ran() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_ran;
    }
    std::vector<std::string> DuringWait() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_duringWait;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_ran;
    std::vector<std::string> m_duringWait;
};

// The hot keys that reach it, as the frame's would.
class HotkeyOwner : public QObject {
public:
    RunLog* log = nullptr;
    bool event(QEvent* e) override
    {
        if (e->type() != platform::CHotkeyEvent::EventType())
            return QObject::event(e);
        if (log)
            log->Add("hot key " + std::to_string(static_cast<platform::CHotkeyEvent*>(e)->Id()));
        return true;
    }
};

// A private X display (Xvfb) with the program's hot keys grabbed on it through their own
// connection, and a key presser (xdotool); not there when either program is missing.
class HotkeyDisplay {
public:
    bool Start(QObject* owner)
    {
        m_presser = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_presser.isEmpty() || !m_server.Start())
            return false;
        m_display = m_server.Display();
        // Ctrl+F1, as the hot-key table names it.
        return m_registrar.Open(m_display) &&
               m_registrar.RegisterHotKey(owner, kProbeHotkey, platform::kModControl, 0x70) == platform::kHotkeyOk;
    }

    // Any thread: the operator presses the hot key; the X server has it when this returns.
    void Press() const
    {
        const std::string command = "DISPLAY=" + m_display.toStdString() + " '" + m_presser.toStdString() +
                                    "' key ctrl+F1";
        (void)!std::system(command.c_str());
    }

private:
    testsupport::PrivateXServer m_server;
    QByteArray m_display;
    QString m_presser;
    platform::CX11HotkeyRegistrar m_registrar;
};

// A peer of the program's own channel that answers each request kHeldMs late.
class SlowPeer {
public:
    SlowPeer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof at;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&at), len) != 0 || ::listen(m_listen, 4) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&at), &len) != 0)
            return;
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this] {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            char request[64];
            while (::recv(fd, request, sizeof request, 0) > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kHeldMs));
                ::send(fd, "done", 4, MSG_NOSIGNAL);
            }
            ::close(fd);
        });
    }
    ~SlowPeer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_thread.joinable())
            m_thread.join();
    }
    int Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

class waitOnlyPaints : public ConnectTest {
protected:
    // Work handed to the user-interface thread from another thread while the call waits.
    struct Injection {
        const char* name;
        std::function<void(waitOnlyPaints&)> handOver;  // on the other thread
        std::vector<std::string> expected;               // what runs afterwards, in order
        bool bOrdered = true;  // false: the expected work runs on two threads at once
        std::function<void(waitOnlyPaints&)> before = {};  // on this thread, before the call
    };

    void SetUp() override
    {
        ConnectTest::SetUp();
        contrl::Timeouts t;
        t.nConnectMs = 1000;
        t.nSendMs = 500;
        t.nReceiveMs = 3000;
        t.nReconnectMs = 50;
        contrl::SetTimeouts(t);
        platform::SetDeviceWaitHook(&m_hook);
        m_status.resize(300, 20);
        m_status.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_status));
        // Handed-over sends give up long before the held call returns (handed over 300 ms in, given
        // up by 800 ms without the wait's postponement), yet leave a busy machine time to handle
        // them once it has returned.
        CMainFrame::SetSendTimeout(500);
        m_frame->GetMessageMap().Add(kProbeMessage, [this](const tagFrameMessage& msg) {
            m_log.Add((msg.lParam ? "send " : "post ") + std::to_string(msg.wParam));
            return static_cast<LRESULT>(100 + msg.wParam);
        });
        ASSERT_TRUE(m_frame->StartOutsideRequests(QStringLiteral("tessaly-wait-test-%1").arg(::getpid())));
        m_frame->installEventFilter(&m_stateWatch);
        m_frame->GetMessageMap().AddRange(WM_TIMER, kProbeTimer, kProbeTimer, [this](const tagFrameMessage&) {
            m_log.Add("frame timer");
            m_frame->KillTimer(kProbeTimer);
            return LRESULT(0);
        });
        // The routing read again by the SDI line's worker, from an SDI matrix of its own.
        m_savedRouting = CSDIMatrixRouting::GetInstance();
        m_savedDevice = g_lDeviceHandle;
        ASSERT_TRUE(m_sdiSim.Start(testsupport::SimScenario("processor-sdi.json")));
        tagIPPort sdi;
        std::strcpy(sdi.szIP, "127.0.0.1");
        sdi.nPort = m_sdiSim.Port();
        ASSERT_TRUE(HT_Connect(&sdi, &m_sdiHandle, 1));
        m_hotkeyOwner.log = &m_log;
        m_bHotkeys = m_hotkeys.Start(&m_hotkeyOwner);
        if (!m_bHotkeys)
            std::cout << "No Xvfb or xdotool: the hot key is left out of the table.\n";
    }

    void TearDown() override
    {
        m_hotkeyOwner.log = nullptr;
        g_lDeviceHandle = m_savedDevice;
        if (m_sdiHandle)
            HT_CloseConnection(m_sdiHandle);
        CSDIMatrixRouting::GetInstance() = m_savedRouting;
        m_frame->SetActiveView(nullptr);
        CIPCardRound::JoinWorkers();
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
        m_frame->KillTimer(kProbeTimer);
        m_frame->removeEventFilter(&m_stateWatch);
        m_frame->StopOutsideRequests();
        CMainFrame::SetSendTimeout(CMainFrame::kDefaultSendTimeout);
        platform::SetDeviceWaitHook(nullptr);
        ConnectTest::TearDown();
    }

    // The table of kinds of work, each handed over during one held call.
    std::vector<Injection> Injections()
    {
        std::vector<Injection> table = {
            {"queued calls",
             [](waitOnlyPaints& t) {
                 // Queued as the program's workers queue theirs.
                 for (const char* what : {"queued 1", "queued 2", "queued 3"})
                     PostToThreadOf(&t.m_probe, [&t, what] { t.m_log.Add(what); });
             },
             {"queued 1", "queued 2", "queued 3"}},
            {"blocking hand-over",
             [](waitOnlyPaints& t) {
                 if (RunOnThreadOf(&t.m_probe, {}, [&t] { t.m_log.Add("hand-over"); }))
                     t.m_log.Add("hand-over answered");
             },
             {"hand-over", "hand-over answered"}},
            {"posted messages",
             [](waitOnlyPaints& t) {
                 t.m_frame->PostMessage(kProbeMessage, 1);
                 t.m_frame->PostMessage(kProbeMessage, 2);
             },
             {"post 1", "post 2"}},
            // The send gives up after 200 ms, unless a waiting call holds it back.
            {"sent message",
             [](waitOnlyPaints& t) {
                 if (t.m_frame->SendMessage(kProbeMessage, 3, 1) == 103)
                     t.m_log.Add("send answered");
             },
             {"send 3", "send answered"}},
            // Another client takes the processor: the disconnect, then the notice it posts.
            {"presence disconnect",
             [](waitOnlyPaints& t) {
                 MessageCtrData request;
                 request.nType = 3;
                 request.pszText = "127.0.0.9";
                 if (RemoteMessageCallback(t.m_frame.get(), &request) == 1)
                     t.m_log.Add("disconnect answered");
             },
             {"disconnect answered", "prompt"},
             false},
            {"worker prompt",
             [](waitOnlyPaints& t) {
                 RunOnThreadOf(&t.m_probe, {}, [] { ShowPrompt(QStringLiteral("a worker asks")); });
             },
             {"prompt"}},
            {"socket notifier",
             [](waitOnlyPaints& t) { (void)!::write(t.m_pipe[1], "xy", 2); },
             {"readable"}},
            {"outside request",
             [](waitOnlyPaints& t) {
                 QLocalSocket socket;
                 socket.connectToServer(QStringLiteral("tessaly-wait-test-%1").arg(::getpid()));
                 if (socket.waitForConnected(1000)) {
                     socket.write("maximize\n");
                     socket.waitForBytesWritten(1000);
                 }
                 std::this_thread::sleep_for(100ms);
             },
             {"maximized"}},
            {"deferred delete", [](waitOnlyPaints& t) { t.m_doomed->deleteLater(); }, {"deleted"}},
            // The SDI line's worker reads the routing again while a port switch waits; the routes
            // it hands over are taken only after the call.
            {"SDI routing re-read", RereadSdiRouting, {"routing 16x24"},
             true,
             [](waitOnlyPaints& t) {
                 CSDIMatrixRouting::GetInstance() = CSDIMatrixRouting();
                 g_lDeviceHandle = t.m_sdiHandle;
             }},
            // Due three times over during the call, as during an IP-card round: once, afterwards.
            {"frame timer", [](waitOnlyPaints&) {}, {"frame timer"}, true,
             [](waitOnlyPaints& t) { t.m_frame->SetTimer(kProbeTimer, 300); }},
        };
        if (m_bHotkeys)
            table.push_back({"hot key", [](waitOnlyPaints& t) { t.m_hotkeys.Press(); }, {"hot key 1"}});
        return table;
    }

    // The SDI line's worker: the routing read again from the matrix and handed to the frame.
    static void RereadSdiRouting(waitOnlyPaints& t)
    {
        t.m_frame->ReadSdiMatrixMap();
        int inputs = 0, outputs = 0;
        CSDIMatrixRouting::GetInstance().GetCounts(inputs, outputs);
        t.m_log.Add("routing " + std::to_string(inputs) + "x" + std::to_string(outputs));
    }

    Injection Row(const std::string& name)
    {
        for (Injection& injection : Injections()) {
            if (name == injection.name)
                return injection;
        }
        ADD_FAILURE() << "no row " << name;
        return {"none", [](waitOnlyPaints&) {}, {}};
    }

    // Holds `held` (true: it ended with its normal result) against each kind of handed-over work.
    void RunTable(const std::function<bool()>& held) { RunTable(held, Injections()); }
    void RunTable(const std::function<bool()>& held, const std::vector<Injection>& table)
    {
        for (const Injection& injection : table) {
            SCOPED_TRACE(injection.name);
            Prepare();
            if (injection.before)
                injection.before(*this);
            std::atomic<bool> handedOver {false};
            std::thread other([&] {
                std::this_thread::sleep_for(300ms);
                handedOver = true;
                injection.handOver(*this);
            });

            const bool result = held();
            const std::vector<std::string> ranBeforeReturn = m_log.Ran();
            const bool probeAlive = !m_doomed.isNull();

            EXPECT_TRUE(result) << "the held call did not end with its normal result";
            EXPECT_TRUE(handedOver.load()) << "the work was handed over after the call";
            EXPECT_TRUE(ranBeforeReturn.empty()) << "handed-over work ran while the call waited: " << ranBeforeReturn[0];
            EXPECT_TRUE(probeAlive) << "an object was deleted while the call waited";
            EXPECT_TRUE(m_status.bPaintedDuringWait) << "the status text was not painted during the wait";
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return m_log.Ran().size() >= injection.expected.size();
            }));
            other.join();
            QCoreApplication::processEvents();
            std::vector<std::string> ran = m_log.Ran();
            std::vector<std::string> expected = injection.expected;
            if (!injection.bOrdered) {
                std::sort(ran.begin(), ran.end());
                std::sort(expected.begin(), expected.end());
            }
            EXPECT_EQ(ran, expected);
            EXPECT_TRUE(m_log.DuringWait().empty());
            Finish();
        }
    }

    void Prepare()
    {
        m_log.Clear();
        m_status.bPaintedDuringWait = false;
        m_frame->m_vecPeerClients.clear();
        tagPeerClient peer;
        std::strcpy(peer.szIP, "127.0.0.9");
        peer.nPort = 1;
        m_frame->m_vecPeerClients.push_back(peer);
        m_prompts.Forget();
        m_savedPrompt = SetPromptHandler([this](const QString&, PromptKind) {
            m_log.Add("prompt");
            return true;
        });
        ASSERT_EQ(::pipe(m_pipe), 0);
        m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &m_probe, [this] {
            char bytes[8];
            if (::read(m_pipe[0], bytes, sizeof bytes) > 0)
                m_log.Add("readable");
        });
        m_doomed = new QObject;
        QObject::connect(m_doomed.data(), &QObject::destroyed, &m_probe, [this] { m_log.Add("deleted"); });
        m_frame->setWindowState(Qt::WindowNoState);
        m_stateWatch.log = &m_log;
    }

    void Finish()
    {
        SetPromptHandler(std::move(m_savedPrompt));
        m_notifier.reset();
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
        delete m_doomed.data();
        m_stateWatch.log = nullptr;
        g_lDeviceHandle = m_savedDevice;
    }

    // Notes the frame's maximising.
    class StateWatch : public QObject {
    public:
        RunLog* log = nullptr;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (log && event->type() == QEvent::WindowStateChange &&
                static_cast<QWidget*>(watched)->windowState().testFlag(Qt::WindowMaximized))
                log->Add("maximized");
            return false;
        }
    };

    RunLog m_log;
    WaitStatusLabel m_status;
    CDeviceWaitHook m_hook{[this](const QString& text) { m_status.setText(text); }};
    QObject m_probe;
    QPointer<QObject> m_doomed;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_pipe[2] = {-1, -1};
    PromptHandler m_savedPrompt;
    StateWatch m_stateWatch;
    testsupport::SimProcess m_sdiSim;
    long m_sdiHandle = 0;
    long m_savedDevice = 0;
    CSDIMatrixRouting m_savedRouting;
    HotkeyOwner m_hotkeyOwner;
    HotkeyDisplay m_hotkeys;
    bool m_bHotkeys = false;
};

TEST_F(waitOnlyPaints, AProcessorCallRunsNothingButPaintingWhileItWaits)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    tagIPPort at;
    std::strcpy(at.szIP, "127.0.0.1");
    at.nPort = m_sim.Port();
    long handle = 0;
    ASSERT_TRUE(HT_Connect(&at, &handle, 1));
    RunTable([&] {
        if (!m_sim.Delay(QStringLiteral("HT_ReadWindow"), kHeldMs))
            return false;
        tagWINCONTEXT read;
        read.nWindowId = 1;
        return HT_ReadWindow(handle, &read) == 1;
    });
    HT_CloseConnection(handle);
}

TEST_F(waitOnlyPaints, AnOwnChannelCallRunsNothingButPaintingWhileItWaits)
{
    SlowPeer peer;
    ASSERT_NE(peer.Port(), 0);
    CNetCommucate channel;
    channel.SetTimeouts(1000, 3000, 1000);
    ASSERT_EQ(channel.Connect("127.0.0.1", peer.Port()), 1);
    RunTable([&] {
        char reply[8] = {};
        return channel.SendData("ask", 3, 0) == 3 && channel.ReadData(reply, sizeof reply, 0) == 4 &&
               std::memcmp(reply, "done", 4) == 0;
    });
}

// The port switch of the SDI output panel (a double click with input 2 selected) starts just as
// the SDI line's worker has read the routing again, so the worker's hand-over of the routes comes
// while the switch waits for the matrix: the routes land after the switch has returned, and the
// switch marks the port it finds in the map as the call left it. The worker's list, read before
// the switch, is not taken: the routes are read again, and show the switch.
TEST_F(waitOnlyPaints, AnSdiPortSwitchTakesTheRoutingReadAgainOnlyAfterItReturns)
{
    CSDIMatrixFormView view;
    m_frame->SetActiveView(&view);
    ASSERT_EQ(m_frame->GetSdiView(), &view);
    view.resize(1200, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.IsLaidOut(); }));
    COutputPanel& outputs = *view.GetOutputPanel();
    CInputPanel& inputs = *view.GetInputPanel();
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    // The matrix's routes and one it does not hold (5 -> 20): gone once the routing is read again.
    const std::vector<_SDI_MATRIX_ITEM> shown = {{1, 1}, {1, 2}, {2, 3}, {9, 10}, {16, 24}, {5, 20}};
    const QString mapRead = QStringLiteral("SDI_MATRIX_GetInputOutputMap");
    int readsBefore = 0;

    Injection reread = {"SDI routing re-read during a port switch", RereadSdiRouting, {"routing 16x24"}, true,
                        [&](waitOnlyPaints&) {
                            g_lDeviceHandle = m_sdiHandle;
                            ASSERT_EQ(routing.Rebuild(16, 24, shown), 1);
                            view.SetPortCounts(16, 24);
                            testsupport::SdiClick(inputs, testsupport::SdiPortCentre(inputs, 2));
                            readsBefore = m_sdiSim.CallCount(mapRead);
                        }};
    RunTable(
        [&] {
            if (!m_sdiSim.Delay(QStringLiteral("SDI_MATRIX_Switch"), kHeldMs))
                return false;
            // The worker has the routes (its reads and the switch share the link, one call at a
            // time); its hand-over is on its way to this thread, which runs no events meanwhile.
            if (!testsupport::WaitUntil([&] { return m_sdiSim.CallCount(mapRead) > readsBefore; }))
                return false;
            const tagPortCell* record = outputs.FindPort(12);
            testsupport::SdiDoubleClick(outputs, testsupport::SdiPortCentre(outputs, 12));
            EXPECT_EQ(m_sdiSim.CallCount(QStringLiteral("SDI_MATRIX_Switch")), 1);
            EXPECT_TRUE(routing.HasRoute(5, 20)) << "the routing read again landed during the switch";
            EXPECT_EQ(outputs.FindPort(12), record) << "the ports were laid out anew during the switch";
            EXPECT_EQ(testsupport::SdiPortsIn(outputs, kPortSelected), (std::vector<int>{3, 12}));
            return routing.HasRoute(2, 12) && outputs.GetPortState(12) == kPortSelected;
        },
        {reread});

    // The matrix holds the switch; the model and the view took its routes as they are now.
    std::vector<_SDI_MATRIX_ITEM> held;
    ASSERT_TRUE(SDI_MATRIX_GetInputOutputMap(m_sdiHandle, held));
    EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                            [](const _SDI_MATRIX_ITEM& item) { return item.nInput == 2 && item.nOutput == 12; }));
    EXPECT_TRUE(routing.HasRoute(2, 12)) << "the list read before the switch was taken";
    EXPECT_FALSE(routing.HasRoute(5, 20));
    EXPECT_TRUE(routing.HasRoute(16, 24));
    ASSERT_EQ(outputs.GetPorts().size(), 24u);
    EXPECT_EQ(outputs.GetPortState(20), kPortClosed);
}

// The IP-card round waits for a card that answers a second late while the frame's timer falls due
// three times over: the round stores the card's URLs, and the timer runs once, after it.
TEST_F(waitOnlyPaints, AFrameTimerDueDuringTheIpCardRoundRunsOnceAfterIt)
{
    ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kWaitCardScenario));
    ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
    CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
    CDecoderCardLink::SetTestTimeoutCap(3000);
    CLocalPlatform platform;
    tagIpDecoderCard card;
    std::wcscpy(card.szCardIp, L"127.0.0.3");
    platform.SetCard(3, card);
    tagSourceRecord source;
    source.nSlotId = 3;
    source.nCardType = 14;
    source.nPictureCount = 1;

    RunTable(
        [&] {
            if (!m_sim.Command(QStringLiteral("fault delay gallurl %1 1").arg(kHeldMs)))
                return false;
            std::vector<tagSourceRecord> sources = {source};
            const auto answers = CIPCardRound::Run(CIPDecoderCards::MakeUrlJobs(sources, platform));
            CIPDecoderCards::TakeUrlAnswers(answers, sources, platform);
            tagIpDecoderCard stored;
            return answers.size() == 1 && platform.GetCardRecord(3, &stored) == 1 && stored.nPictureCount == 4 &&
                   std::wstring(stored.szChannelUrl[1]) == L"rtsp://10.0.0.31/sub" && sources[0].nPictureCount == 4;
        },
        {Row("frame timer")});
}

}  // namespace waitonlypaintstest
