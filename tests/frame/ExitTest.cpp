// The frame window's close and the orderly exit (workers stopped in order within their time
// limits, the main loop left normally, the shut-down run once), the files the exit writes, and
// the workspace pane: its two preview pages, its tabs following it, its docking state.
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"

#include "app/FixedText.h"
#include "app/PreviewCardTable.h"
#include "app/Threads.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr int kWaitMs = 20000;
constexpr uint kPollTimerGroup1 = CMainFrame::kScenePollTimer + 1;
const QString kExitQuestion = QStringLiteral("退出应用程序?");

// A worker standing in for the alarm service or an alarm thread: it waits for its stop, then
// notes what it saw of the frame when the stop reached it.
using Note = std::function<QString()>;

class ExitTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        CConnectionWatcher::SetSecondForTests(10);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
        UseSimController(4);
        SetMainWindow(m_frame.get());
        m_frame->m_strControllerDir = CMainFrame::ControllerDir(1);
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        m_view = std::make_unique<CFrameWallView>();
        m_frame->SetActiveView(m_view.get());
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
    }

    void TearDown() override
    {
        if (m_frame) {
            m_frame->SetActiveView(nullptr);
            m_frame->StopConnectThread();
        }
        m_view.reset();
        SetMainWindow(nullptr);
        CBCGPTessalyApp::SetExitObserver({});
        CConnectionWatcher::SetSecondForTests(0);
        for (int g = 0; g < 4; ++g)
            CSceneStore::GetInstance()->SetPollSettings(g, &m_savedPoll[g]);
        ConnectTest::TearDown();
    }

    // Connected, with the watcher polling, group 1 polling its scenes, the alarm service and an
    // alarm thread running.
    void StartEverything()
    {
        ASSERT_EQ(Connect(), 1);
        tagScenePoll poll;
        poll.vecItems = {{1, 3}, {0, 4}};
        poll.interval = 30;
        CSceneStore::GetInstance()->SetPollSettings(1, &poll);
        m_frame->StartScenePolling(1);
        ASSERT_TRUE(m_frame->IsTimerSet(kPollTimerGroup1));
        ASSERT_TRUE(m_frame->m_hConnectThread);
        CMainFrame* frame = m_frame.get();
        m_frame->m_hAlarmServiceThread = StartWorker("alarm service", [frame] {
            return QStringLiteral("service: polling %1, watcher %2")
                .arg(frame->IsTimerSet(kPollTimerGroup1))
                .arg(frame->m_hConnectThread != nullptr);
        });
        m_frame->g_hAlarmThreads[0] = StartWorker("alarm", [frame] {
            return QStringLiteral("alarm: service %1").arg(frame->m_hAlarmServiceThread != nullptr);
        });
    }

    // The worker notes when its stop reached it. The frame's user-interface thread waits for the
    // worker meanwhile, so what the note reads of the frame stands still.
    ThreadHandle StartWorker(const std::string& name, Note note, unsigned ignoreStopMs = 0)
    {
        return CWorkerThread::Start(name, [this, note, ignoreStopMs](std::stop_token stop) {
            while (SleepFor(stop, 1000)) {
            }
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_notes << note();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ignoreStopMs));
            ++m_ended;
        });
    }

    QStringList Notes() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_notes;
    }

    // The frame closed by the operator inside the program's main loop, which ends, the frame
    // destroyed and the shut-down run; the loop's result. The hang guard only keeps a loop that
    // never ends from stalling the suite.
    int CloseInMainLoop()
    {
        CMainFrame* frame = m_frame.release();
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(kHangGuardMs);
        return theApp.Run();
    }

    QString SettingValue(const char* section, const char* key) const
    {
        return platform::GetPrivateProfileString(section, key, QStringLiteral("none"),
                                                 m_folder.File(QStringLiteral("Controllers/Config/setting.ini")));
    }

    QString ColourValue(int panel, int screen) const
    {
        return platform::GetPrivateProfileString(QStringLiteral("Panel%1").arg(panel), QString::number(screen),
                                                 QStringLiteral("none"),
                                                 m_folder.File(QStringLiteral("Controllers/1/Config/ScreenColor.ini")));
    }

    std::unique_ptr<CExampleView> m_view;
    mutable std::mutex m_lock;
    QStringList m_notes;
    std::atomic<int> m_ended{0};

private:
    tagScenePoll m_savedPoll[4] = {};
};

}  // namespace

// The suite is named "exit"; as a fixture's class name that would clash with std::exit.
#define EXIT_TEST(name) GTEST_TEST_(exit, name, ExitTest, ::testing::internal::GetTypeId<ExitTest>())

EXIT_TEST(AConfirmedExitStopsEveryWorkerInOrderThenLeavesTheLoopWithZero)
{
    StartEverything();
    QPointer<CMainFrame> frame = m_frame.get();
    int shutdowns = 0;
    bool frameGoneAtShutdown = false;
    int stragglersAtShutdown = -1;
    CBCGPTessalyApp::SetExitObserver([&](ShutdownStep step) {
        if (step != ShutdownStep::FrameCache)
            return;
        ++shutdowns;
        frameGoneAtShutdown = frame.isNull();
        stragglersAtShutdown = StragglerThreadCount();
    });

    EXPECT_EQ(CloseInMainLoop(), 0);

    EXPECT_EQ(m_prompts.Texts(), QStringList{kExitQuestion});
    // Polling and the watcher had stopped when the service was asked, the service when the alarm
    // thread was.
    EXPECT_EQ(Notes(), (QStringList{"service: polling 0, watcher 0", "alarm: service 0"}));
    EXPECT_EQ(m_ended, 2);
    EXPECT_EQ(shutdowns, 1);
    EXPECT_TRUE(frameGoneAtShutdown) << "the frame's destructor ran before the shut-down";
    EXPECT_EQ(stragglersAtShutdown, 0) << "every worker ended within its own time limit";
    EXPECT_FALSE(LogText().contains(QStringLiteral("没有按时结束")));
}

EXIT_TEST(AWorkerThatIgnoresItsStopIsReportedAndJoinedAtTheEnd)
{
    ASSERT_EQ(Connect(), 1);
    // Ignores its stop past the alarm threads' time limit.
    m_frame->g_hAlarmThreads[0] = StartWorker("alarm", [] { return QStringLiteral("alarm"); }, 1500);
    int stragglersAtShutdown = -1;
    CBCGPTessalyApp::SetExitObserver([&](ShutdownStep step) {
        if (step == ShutdownStep::FrameCache)
            stragglersAtShutdown = StragglerThreadCount();
    });

    EXPECT_EQ(CloseInMainLoop(), 0);

    EXPECT_TRUE(LogText().contains(QStringLiteral("线程 alarm 没有按时结束")));
    EXPECT_EQ(stragglersAtShutdown, 1) << "left running, not killed";
    EXPECT_EQ(m_ended, 1) << "joined at the end";
    EXPECT_EQ(StragglerThreadCount(), 0);
}

EXIT_TEST(CancellingStopsNothingButHasWrittenPollTimeAndTheColours)
{
    StartEverything();
    tagScenePoll poll;
    poll.interval = 17;
    CSceneStore::GetInstance()->SetPollSettings(0, &poll);
    m_frame->m_PanelConfig[0].nCols = 1;
    m_frame->m_PanelConfig[0].nRows = 1;
    std::fill(std::begin(m_frame->m_vecScreenColors[0][0].nValues), std::end(m_frame->m_vecScreenColors[0][0].nValues), 7);
    m_prompts.SetAnswer(false);

    EXPECT_FALSE(m_frame->close());

    EXPECT_EQ(m_prompts.Texts(), QStringList{kExitQuestion});
    EXPECT_EQ(SettingValue("POLL", "PollTime"), QStringLiteral("17"));
    EXPECT_EQ(ColourValue(1, 1), QStringLiteral("7,7,7,7,7,7"));
    EXPECT_EQ(m_frame->m_bOnline, 1);
    EXPECT_TRUE(m_frame->IsTimerSet(kPollTimerGroup1));
    EXPECT_TRUE(m_frame->m_hConnectThread);
    ASSERT_TRUE(m_frame->m_hAlarmServiceThread);
    ASSERT_TRUE(m_frame->g_hAlarmThreads[0]);
    EXPECT_FALSE(m_frame->m_hAlarmServiceThread->StopRequested());
    EXPECT_FALSE(m_frame->g_hAlarmThreads[0]->StopRequested());
    EXPECT_TRUE(Notes().isEmpty());

    // The frame's stops, as the next test would find them.
    EXPECT_EQ(m_frame->StopAlarmServer(), 1);
    EXPECT_EQ(m_frame->StopAlarmThreads(), 1);
    EXPECT_EQ(m_frame->StopAlarmThreads(), 0) << "none left running";
}

EXIT_TEST(TheColoursOfEachPanelsScreensAreWrittenAndNoneBeyond)
{
    // A value the exit must leave: beyond panel 1's screens, and on a panel without columns.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/ScreenColor.ini"),
                               "[Panel1]\r\n5=kept\r\n[Panel2]\r\n1=kept\r\n[Panel4]\r\n1=kept\r\n"));
    struct Panel {
        int nCols;
        int nRows;
    };
    const Panel panels[4] = {{2, 2}, {0, 3}, {3, 1}, {-2, -2}};
    for (int p = 0; p < 4; ++p) {
        m_frame->m_PanelConfig[p].nCols = panels[p].nCols;
        m_frame->m_PanelConfig[p].nRows = panels[p].nRows;
        for (tagScreenColorEntry& entry : m_frame->m_vecScreenColors[p])
            std::fill(std::begin(entry.nValues), std::end(entry.nValues), p * 1000 + entry.nScreen);
    }
    m_prompts.SetAnswer(false);

    EXPECT_EQ(m_frame->ConfirmExitAndSave(), 0);

    struct Case {
        int panel;
        int screen;
        QString value;
    };
    const Case cases[] = {
        {1, 1, "1,1,1,1,1,1"},
        {1, 4, "4,4,4,4,4,4"},
        {1, 5, "kept"},
        {2, 1, "kept"},  // no columns: nothing written
        {3, 3, "2003,2003,2003,2003,2003,2003"},
        {3, 4, "none"},
        {4, 1, "kept"},  // negative columns and rows
        {4, 4, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColourValue(c.panel, c.screen), c.value) << "panel " << c.panel << " screen " << c.screen;
}

namespace {

// The workspace pane of a frame that is not connected; the wall view counts its repaints, one
// per panel refresh.
class CountingView : public CFrameWallView {
public:
    void InvalidateView() override
    {
        ++repaints;
        CExampleView::InvalidateView();
    }
    int repaints = 0;
};

class workspace : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        ASSERT_TRUE(m_frame->CreateWorkspaceBar());
    }

    void TearDown() override
    {
        CInput64Image::SetTestLink(0, 0, 0);
        CPreviewCardTable::GetInstance().SetValid(1, 0);
        m_frame->SetActiveView(nullptr);
        SetMainWindow(nullptr);
        ConnectTest::TearDown();
    }

    CWorkspaceBar& Pane() { return m_frame->m_wndWorkspace; }
    // The frame shown with the view as its wall and the pane docked under it; the view's count
    // starts from there.
    void ShowPaneUnder(CountingView& view)
    {
        m_frame->SetActiveView(&view);
        m_frame->show();
        m_frame->InitialUpdateFrame();
        Pane().ShowControlBar(true);
        QCoreApplication::processEvents();
        view.repaints = 0;
    }
};

}  // namespace

TEST_F(workspace, HidingThePaneHidesBothTabsAndShowingItShowsThemWithThePageInFront)
{
    m_frame->show();
    Pane().ShowControlBar(true);
    Pane().ShowPages(1);
    CTabWnd& tabs = Pane().m_wndTabs;
    ASSERT_TRUE(tabs.IsTabVisible(0) && tabs.IsTabVisible(1));

    Pane().ShowControlBar(false);
    EXPECT_FALSE(tabs.IsTabVisible(0));
    EXPECT_FALSE(tabs.IsTabVisible(1));

    Pane().ShowControlBar(true);
    EXPECT_TRUE(tabs.IsTabVisible(0));
    EXPECT_TRUE(tabs.IsTabVisible(1));
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(tabs.GetTabLabel(0), QStringLiteral("预监编码卡1"));
    EXPECT_EQ(tabs.GetTabLabel(1), QStringLiteral("预监编码卡2"));
}

TEST_F(workspace, GetPageNamesTheCardsStripAndStopPreviewStopsBoth)
{
    for (int second : {0, 1, 2, -1})
        EXPECT_EQ(Pane().GetPage(second)->nCardSlot, second ? 2 : 1) << second;
    EXPECT_EQ(Pane().GetPage(0), &Pane().m_wndPreview1);
    EXPECT_EQ(Pane().GetPage(5), &Pane().m_wndPreview2);

    // Only the second card plays: its link keeps trying a card that refuses.
    quint16 closedPort = 0;
    {
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    CInput64Image::SetTestLink(closedPort, 400, 50);
    tagPreviewCardInfo card;
    SetFixedText(card.szIP, QStringLiteral("127.0.0.1"));
    CPreviewCardTable::GetInstance().SetCard(1, card);
    CPreviewCardTable::GetInstance().SetValid(1, 1);
    CInput64Image& second = *Pane().GetPage(1);
    second.OnPlay();
    ASSERT_TRUE(second.IsPlaying());
    ASSERT_FALSE(Pane().GetPage(0)->IsPlaying());

    Pane().StopPreview();
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_FALSE(second.IsReceiving());
    EXPECT_FALSE(second.hRecvThread);
    EXPECT_FALSE(Pane().GetPage(0)->IsPlaying());
}

TEST_F(workspace, DockingOrFloatingThePaneSetsTheFlagAndRefreshesThePanelOnce)
{
    EXPECT_EQ(m_frame->m_bWorkspaceDocked, 1) << "placed at its side";
    CountingView view;
    ShowPaneUnder(view);

    ASSERT_TRUE(Pane().FloatPane(QRect(100, 100, 500, 160)));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->m_bWorkspaceDocked, 0);
    EXPECT_EQ(view.repaints, 1);

    ASSERT_TRUE(Pane().DockToFrameWindow(Qt::BottomDockWidgetArea));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->m_bWorkspaceDocked, 1);
    EXPECT_EQ(view.repaints, 2);

    // Docked where it is already: no change, no refresh.
    Pane().DockToFrameWindow(Qt::BottomDockWidgetArea);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.repaints, 2);
}

// The pane closed by its own close button: the wall is laid out again at once, as a resize of
// the whole window would lay it out, and not again while it stays closed.
TEST_F(workspace, ClosingTheDockedPaneLaysTheWallOutAgain)
{
    CountingView view;
    ShowPaneUnder(view);

    ASSERT_TRUE(Pane().close());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Pane().isHidden());
    EXPECT_EQ(view.repaints, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.repaints, 1);
    m_frame->SetActiveView(nullptr);
}

TEST_F(workspace, TheFrameDoesNotShrinkBelow300By200)
{
    struct Case {
        QSize asked;
        QSize got;
    };
    const Case cases[] = {
        {{100, 50}, {300, 200}},
        {{299, 500}, {300, 500}},
        {{800, 199}, {800, 200}},
        {{640, 480}, {640, 480}},
    };
    for (const Case& c : cases) {
        m_frame->resize(c.asked);
        EXPECT_EQ(m_frame->size(), c.got) << c.asked.width() << "x" << c.asked.height();
    }
}
