// A device call made on the user-interface thread while the program's wait hook is installed: the
// window keeps painting, its timers and the operator's input wait, the status text names the
// device and the cursor shows busy, work that would call a device runs after the call instead of
// inside it, and each call ends with the result it has without the hook. Faults are injected
// from another thread, as nothing of this thread runs while the call waits.
#include "link/ConnectFixture.h"

#include "app/DeviceWaitHook.h"
#include "platform/DeviceWait.h"
#include "scenes/SceneStore.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace waitingcallstest {

// Paints itself and notes whether a paint came while a device call waited.
class WaitPaintedWidget : public QWidget {
public:
    bool bPaintedDuringWait = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        if (platform::DeviceCallWaiting())
            bPaintedDuringWait = true;
    }
};

// The operator's input that reached any object while a device call waited.
class WaitInputWatch : public QObject {
public:
    std::vector<QEvent::Type> seenDuringWait;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (platform::DeviceCallWaiting())
                seenDuringWait.push_back(event->type());
            break;
        default:
            break;
        }
        return false;
    }
};

// The scene steps of a poll, kept with whether a device call waited when each came.
class WaitRecordingSceneView : public CFrameWallView {
public:
    int CallSceneAndRebuild(int sceneId, int, int, ScreenGroup, IWallFrame*) override
    {
        steps.emplace_back(sceneId, platform::DeviceCallWaiting());
        return 1;
    }
    std::vector<std::pair<int, bool>> steps;
};

class waitingCalls : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetCallTimeouts(1500);
        platform::SetDeviceWaitHook(&m_hook);
        qApp->installEventFilter(&m_input);
        m_widget.resize(200, 120);
        m_widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_widget));
        QObject::connect(&m_ticker, &QTimer::timeout, &m_widget, [this] {
            if (platform::DeviceCallWaiting())
                m_bTickedDuringWait = true;
        });
        m_ticker.start(20);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    }

    void TearDown() override
    {
        m_ticker.stop();
        qApp->removeEventFilter(&m_input);
        platform::SetDeviceWaitHook(nullptr);
        ConnectTest::TearDown();
    }

    // A link of the processor library to an address; 0 when it could not be opened.
    static long Open(const char* address, int port)
    {
        tagIPPort at;
        std::strncpy(at.szIP, address, sizeof(at.szIP) - 1);
        at.nPort = port;
        long handle = 0;
        return HT_Connect(&at, &handle, 1) ? handle : 0;
    }

    void ForgetWaitSigns()
    {
        m_bTickedDuringWait = false;
        m_bBusyCursorSeen = false;
        m_widget.bPaintedDuringWait = false;
        m_input.seenDuringWait.clear();
        m_statusTexts.clear();
        m_bWaitShown = false;
    }

    // The status text, with the window asked to show it.
    void ShowStatus(const QString& text)
    {
        m_statusTexts << text;
        if (!text.isEmpty())
            m_bWaitShown = true;
        if (!text.isEmpty() && QGuiApplication::overrideCursor() &&
            QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor)
            m_bBusyCursorSeen = true;
        m_widget.update();
    }

    QStringList m_statusTexts;
    CDeviceWaitHook m_hook{[this](const QString& text) { ShowStatus(text); }};
    WaitInputWatch m_input;
    WaitPaintedWidget m_widget;
    QTimer m_ticker;
    bool m_bTickedDuringWait = false;
    bool m_bBusyCursorSeen = false;
    // Set on this thread, looked at from the one that injects a fault.
    std::atomic<bool> m_bWaitShown{false};
};

}  // namespace waitingcallstest

namespace waitingcallstest {

TEST_F(waitingCalls, AWindowCloseEndsWithItsResultWhileTheWindowPaints)
{
    struct Case {
        const char* name;
        std::function<bool(testsupport::SimProcess&)> setUp;
        std::function<void(testsupport::SimProcess&)> fault;  // on another thread, while the call waits
        int window;
        int result;
        bool windowLeft;  // still open on the processor afterwards
    };
    const auto nothing = [](testsupport::SimProcess&) {};
    const Case cases[] = {
        // Nothing answers: the call fails at its time-out.
        {"silent", [](testsupport::SimProcess& sim) { return sim.Silence(); }, nothing, 0, 0, true},
        // The processor closes the window but sends half its answer, then ends the link while the
        // call waits for the rest.
        {"closed mid-reply", [](testsupport::SimProcess& sim) { return sim.Truncate(QStringLiteral("HT_ShutDownWindow")); },
         [this](testsupport::SimProcess& sim) {
             // Once the half answer is out and the window shows that the call waits for the rest.
             EXPECT_TRUE(testsupport::WaitUntil(
                 [&] { return m_bWaitShown.load() && sim.CallCount(QStringLiteral("HT_ShutDownWindow")) > 0; }));
             EXPECT_TRUE(sim.Drop());
         },
         7, 0, false},
        // An answer a moment before the time-out still counts.
        {"late answer",
         [](testsupport::SimProcess& sim) { return sim.Delay(QStringLiteral("HT_ShutDownWindow"), 1000); }, nothing,
         1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.ResetCalls());
        const long handle = Open("127.0.0.1", m_sim.Port());
        ASSERT_NE(handle, 0);
        ForgetWaitSigns();
        ASSERT_TRUE(c.setUp(m_sim));
        std::thread fault([&] { c.fault(m_sim); });

        EXPECT_EQ(HT_ShutDownWindow(handle, c.window), c.result);
        fault.join();

        EXPECT_FALSE(platform::DeviceCallWaiting());
        EXPECT_FALSE(m_bTickedDuringWait) << "a timer ran while the call waited";
        EXPECT_TRUE(m_widget.bPaintedDuringWait) << "the window did not paint while the call waited";
        EXPECT_TRUE(m_input.seenDuringWait.empty()) << "the operator's input acted while the call waited";
        EXPECT_TRUE(m_bBusyCursorSeen);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor outlived the call";
        EXPECT_EQ(m_statusTexts, (QStringList{CDeviceWaitHook::WaitingText(QStringLiteral("127.0.0.1:%1").arg(m_sim.Port())),
                                              QString()}));
        ASSERT_TRUE(m_sim.Clear());
        EXPECT_EQ(m_sim.Window(c.window).isEmpty(), !c.windowLeft);
        HT_CloseConnection(handle);
    }
}

TEST_F(waitingCalls, ADeadOrClosedAddressFailsToConnectAndLeavesNothingShown)
{
    // A documentation address: nothing there ever answers a connect.
    EXPECT_EQ(Open("192.0.2.1", 5000), 0);
    EXPECT_FALSE(platform::DeviceCallWaiting());
    EXPECT_TRUE(m_input.seenDuringWait.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A closed port refuses at once: nothing to wait for, nothing shown.
    m_statusTexts.clear();
    m_sim.Kill();
    EXPECT_EQ(Open("127.0.0.1", m_sim.Port()), 0);
    EXPECT_TRUE(m_statusTexts.isEmpty());
}

TEST_F(waitingCalls, WorkThatWouldCallInsideAnotherCallsWaitRunsAfterIt)
{
    const long handle = Open("127.0.0.1", m_sim.Port());
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_ShutDownWindow"), 1000));
    bool innerRan = false;
    bool innerCallWaited = true;
    int inner = -1;
    std::thread other([&] {
        // While the outer call waits for the answer the processor holds.
        EXPECT_TRUE(
            testsupport::WaitUntil([&] { return m_sim.CallCount(QStringLiteral("HT_ShutDownWindow")) == 1; }));
        QMetaObject::invokeMethod(
            &m_widget,
            [&] {
                innerRan = true;
                innerCallWaited = platform::DeviceCallWaiting();
                tagWINCONTEXT read;
                read.nWindowId = 0;
                inner = HT_ReadWindow(handle, &read);
            },
            Qt::QueuedConnection);
    });
    EXPECT_EQ(HT_ShutDownWindow(handle, 1), 1);
    other.join();
    EXPECT_FALSE(innerRan) << "the inner work ran inside the outer call's wait";
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return innerRan;
    }));
    EXPECT_FALSE(innerCallWaited);
    // After the outer call the link is free: the inner call reaches the processor and is answered.
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ReadWindow")), 1);
    HT_CloseConnection(handle);
}

TEST_F(waitingCalls, AScenePollDueDuringAWaitStepsOnceAfterTheCall)
{
    CSceneStore* store = CSceneStore::GetInstance();
    tagScenePoll saved;
    store->GetPollSettings(&saved, 0);
    tagScenePoll poll;
    poll.vecItems = {{1, 5}, {0, 6}};
    poll.interval = 10;
    store->SetPollSettings(0, &poll);
    WaitRecordingSceneView view;
    RecordingScenesBar scenes;
    SetMainWindow(m_frame.get());
    m_frame->SetActiveView(&view);
    m_frame->SetScenesBar(&scenes);
    g_nProcessorType = 4;
    g_nPanel = 0;

    const long handle = Open("127.0.0.1", m_sim.Port());
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(m_sim.Silence());
    // Due many times over while the call waits.
    m_frame->SetTimer(CMainFrame::kScenePollTimer, 10);
    EXPECT_EQ(HT_ShutDownWindow(handle, 7), 0);
    EXPECT_TRUE(view.steps.empty()) << "a scene step ran inside the waiting call";

    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        return !view.steps.empty();
    }));
    // One step for all the ticks missed, then the group's own interval again.
    EXPECT_EQ(view.steps, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_EQ(TimerPeriod(CMainFrame::kScenePollTimer), 10000);

    m_frame->KillAllScenePolling();
    m_frame->SetScenesBar(nullptr);
    m_frame->SetActiveView(nullptr);
    SetMainWindow(nullptr);
    store->SetPollSettings(0, &saved);
    g_nPanel = 0;
    CMainFrame::g_nCurSceneId = 0;
    HT_CloseConnection(handle);
}

}  // namespace waitingcallstest

namespace waitingcallstest {

// A worker's call holds the link; a call on the user-interface thread waits for its turn behind
// it as it would for the processor: the window paints, shows the busy cursor and takes no input
// meanwhile, and the call is sent and answered once the worker's call has ended.
TEST_F(waitingCalls, ACallWaitingItsTurnBehindAWorkersCallPaints)
{
    const long handle = Open("127.0.0.1", m_sim.Port());
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_ShutDownWindow"), 1000));
    ForgetWaitSigns();
    int workerResult = -1;
    std::thread worker([&] { workerResult = HT_ShutDownWindow(handle, 1); });
    // The worker's call has reached the processor, which holds its answer.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return m_sim.CallCount(QStringLiteral("HT_ShutDownWindow")) == 1; }));
    tagWINCONTEXT read;
    read.nWindowId = 0;
    EXPECT_EQ(HT_ReadWindow(handle, &read), 1);
    worker.join();

    EXPECT_EQ(workerResult, 1);
    EXPECT_FALSE(platform::DeviceCallWaiting());
    EXPECT_TRUE(m_widget.bPaintedDuringWait) << "the window did not paint while the call waited for its turn";
    EXPECT_FALSE(m_bTickedDuringWait) << "a timer ran while the call waited for its turn";
    EXPECT_TRUE(m_input.seenDuringWait.empty());
    EXPECT_TRUE(m_bBusyCursorSeen);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor outlived the call";
    EXPECT_EQ(m_sim.CallOrder().filter(QRegularExpression(QStringLiteral("^HT_(ShutDownWindow|ReadWindow)$"))),
              (QStringList{QStringLiteral("HT_ShutDownWindow"), QStringLiteral("HT_ReadWindow")}));
    HT_CloseConnection(handle);
}

}  // namespace waitingcallstest
