// Design mode against the simulated processor, with the whole frame: what the processor lists,
// read in the background (the watcher's read at the link's return, the retry's read, a remote
// scene call and its read-back), goes to the design backup and never into the design, so Window
// mode afterwards shows the processor's list; a design window on a group whose list cannot be
// read is drawn, numbered from the design alone, and Apply empties the group before it opens the
// design there; and "属性" edits the window it was opened for, or nothing and tells, when a remote
// scene call rebuilds the group while the dialog is open. The watcher polls only when let.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/OperatorNotice.h"
#include "frame/WallCommandRules.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/ModalScript.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WindowProp.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace designmodetakestest {

using wallreads::kProcessorOnlyScene;
using wallreads::WallList;
constexpr int kWaitMs = 20000;

// window number -> input and wall rectangle of a list of the view.
WallList ListedWindows(const std::vector<tagWallWindow>& list)
{
    WallList out;
    for (const tagWallWindow& w : list)
        out[w.nPos] = {w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
    return out;
}

class designModeTakes : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CSceneStore::GetInstance()->SetFolder(m_folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
        CUnreadRetry::SetSecondForTests(20);
        m_frame->m_nPollTime = 12;
        m_frame->CreateStatusBar();
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }

    void TearDown() override
    {
        m_remote.Join();
        m_frame->StopConnectThread();
        wallreads::ForgetScenesAndReads();
        g_nPanelMode[0] = 0;
        g_bDesignApplied = 0;
        ConnectViewTest::TearDown();
    }

    // The basic processor (group 0: windows 0, 1 and 7 on 3 x 2 screens) connected afresh in
    // window mode, the watcher on or off, nothing told.
    void ConnectAfresh(bool watcher)
    {
        g_nPanelMode[0] = 0;
        g_bDesignApplied = 0;
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
        m_frame->m_bAutoCheckSourceList = watcher ? 1 : 0;
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(ViewWindows(), SimWindows());
        m_frame->m_operatorNotices = COperatorNotices();
        m_prompts.Forget();
        ASSERT_TRUE(m_sim.ResetCalls());
    }

    // Design mode on group 0, a window of input 2 put on the fifth screen of the design (nothing
    // is sent): the design as the view shows it.
    WallList DrawDesign()
    {
        m_frame->OnDesignMode();
        EXPECT_EQ(wallreads::OpenOnScreen(*m_view, 0, 3, 2, 4, 2), 1);
        return ViewWindows();
    }

    WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList Backup() const { return ListedWindows(m_view->DesignBackup(0)); }
    WallList SimWindows() { return m_sim.WindowsById(0); }
    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")); }
    int Index(int nPos) const
    {
        const auto& list = m_view->m_wall.windows[0];
        const auto it = std::find_if(list.begin(), list.end(), [&](const tagWallWindow& w) { return w.nPos == nPos; });
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    // Only window nPos of group 0 selected.
    void SelectOnly(int nPos)
    {
        for (tagWallWindow& w : m_view->m_wall.windows[0])
            w.bSelected = w.nPos == nPos ? 1 : 0;
    }

    // Another station's link to the processor does `act` with it.
    void OtherStation(const std::function<int(long)>& act)
    {
        const long other = ConnectLibrary();
        ASSERT_NE(other, -1);
        EXPECT_NE(act(other), 0);
        HT_CloseConnection(other);
    }

    // The remote road's call of scene 10 on group 0, on a worker as the remote and alarm threads
    // make it; true once it has returned.
    bool CallScene10()
    {
        m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
        return m_remote.Finish(kWaitMs);
    }

    wallreads::CRemoteSceneCall m_remote;
    wallreads::CWatcherPollGate m_polls;
};

// Each road reads group 0 in the background while the operator designs it: the design stays as
// drawn, the backup takes the processor's list, and Window mode shows that list.
TEST_F(designModeTakes, AReadInTheBackgroundLeavesTheDesignAndWindowModeShowsTheProcessorsList)
{
    struct Road {
        const char* what;
        bool watcher;
        std::function<void()> read;
    };
    const std::vector<Road> roads = {
        {"the watcher's read when the link is back, another station having closed window 1", true,
         [&] {
             OtherStation([](long h) { return HT_ShutDownWindow(h, 1); });
             ASSERT_TRUE(m_sim.Silence());
             ASSERT_TRUE(m_polls.PollsUntil([&] { return m_frame->m_bOnline == 0; }, kWaitMs));
             ASSERT_TRUE(m_sim.Resume());
             ASSERT_TRUE(m_polls.PollsUntil([&] { return m_frame->m_bOnline == 1 && Backup() == SimWindows(); },
                                            kWaitMs));
             EXPECT_EQ(SimWindows().count(1), 0u);
         }},
        {"a remote scene call the store does not hold, read back", false,
         [&] {
             ASSERT_TRUE(CallScene10());
             EXPECT_EQ(Backup(), SimWindows());
         }},
        {"the same with its read-back refused once: the retry's read", false,
         [&] {
             ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
             ASSERT_TRUE(CallScene10());
             ASSERT_TRUE(CWallChanges::Get().Unread(0));
             EXPECT_TRUE(QTest::qWaitFor([&] { return !CWallChanges::Get().Unread(0); }, kWaitMs));
             EXPECT_EQ(ListReads(), 2) << "the call's read and the retry's";
             EXPECT_EQ(Backup(), SimWindows());
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(road.watcher));
        const WallList design = DrawDesign();
        ASSERT_EQ(design.size(), 4u);
        ASSERT_EQ(Backup().size(), 3u);

        road.read();

        EXPECT_EQ(ViewWindows(), design);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 0);
        m_frame->OnWindowMode();
        EXPECT_EQ(ViewWindows(), SimWindows());
    }
}

// A scene call whose list the processor never gives leaves group 0 unread. A window of the design
// needs no number from the processor: it is drawn without a read, and Apply, which empties the
// group on the processor before it opens the design there, leaves the processor with the design.
TEST_F(designModeTakes, ADesignWindowOnAnUnreadGroupIsDrawnAndApplied)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 0));
    ASSERT_TRUE(CallScene10());
    ASSERT_TRUE(CWallChanges::Get().Unread(0));
    m_prompts.Forget();
    m_frame->OnDesignMode();
    const int reads = ListReads();

    EXPECT_EQ(wallreads::OpenOnScreen(*m_view, 0, 3, 2, 2, 1), 1);

    const WallList design = ViewWindows();
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design.begin()->first, 0) << "the design's lowest free number";
    EXPECT_EQ(ListReads(), reads) << "no read for the number";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 0);
    EXPECT_FALSE(m_frame->m_operatorNotices.Text(2).contains(QStringLiteral("did not open a new window")));

    ASSERT_TRUE(m_sim.Clear());
    ASSERT_TRUE(m_sim.ResetCalls());
    m_frame->OnApplyDesign();
    EXPECT_EQ(SimWindows(), design);
    const QStringList order = m_sim.CallOrder();
    const qsizetype reset = order.indexOf(QStringLiteral("HT_ResetAllWindows"));
    const qsizetype open = order.indexOf(QStringLiteral("HT_OpenWindow"));
    EXPECT_GE(reset, 0);
    EXPECT_GT(open, reset) << order.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_prompts.Texts().filter(QStringLiteral("操作失败")).isEmpty());
}

// "属性" on window 7 while a remote scene call (scene 10: windows 0 and 1) rebuilds group 0. In
// design mode the scene goes to the backup and OK edits window 7 of the design, sending nothing;
// in window mode window 7 is gone from the processor and the wall, and OK writes to no other
// window: the operator is told. (A scene call held until the dialog closes leaves window 7 for
// OK to edit: that outcome is taken too, never an edit of another window.)
TEST_F(designModeTakes, PropertiesEditTheWindowTheyWereOpenedForOrNothingAndTell)
{
    const CRect entered{1920, 1080, 3839, 2159};
    // Scene 10 as the processor holds it: input and wall rectangle of windows 0 and 1.
    const WallList scene = {{0, {1, 0, 0, 1919, 1079}}, {1, {3, 1920, 0, 3839, 1079}}};
    const QString gone = QStringLiteral("屏组1的窗口7已不在墙上, 其属性未修改");
    for (const bool design : {true, false}) {
        SCOPED_TRACE(design ? "design mode" : "window mode");
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
        if (design)
            m_frame->OnDesignMode();
        SelectOnly(7);
        const WallList before = ViewWindows();
        bool finished = false;
        testsupport::ModalScript script;
        script.Then<CWindowProp>([&](CWindowProp* d) {
            m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
            finished = m_remote.Finish(5000);
            const std::pair<int, QString> entries[] = {
                {1201, QString::number(entered.left)},        {1202, QString::number(entered.top)},
                {1204, QString::number(entered.Width() + 1)}, {1203, QString::number(entered.Height() + 1)},
                {1206, QStringLiteral("10")},                 {1208, QStringLiteral("900")},
                {1207, QStringLiteral("20")},                 {1209, QStringLiteral("500")}};
            for (const auto& [id, text] : entries)
                qobject_cast<QLineEdit*>(d->GetDlgItem(id))->setText(text);
            qobject_cast<QPushButton*>(d->GetDlgItem(1288))->click();
        });
        EXPECT_EQ(m_view->ShowWindowProperties(Index(7)), 1);
        EXPECT_EQ(script.Done(), 1);
        if (!finished) {
            ASSERT_TRUE(m_remote.Finish(kWaitMs));
        }
        QCoreApplication::processEvents();

        EXPECT_EQ(SimWindows(), scene);
        if (design) {
            EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
            EXPECT_TRUE(m_prompts.Texts().filter(gone).isEmpty());
            WallList expected = before;
            expected[7] = {expected[7][0], entered.left, entered.top, entered.right, entered.bottom};
            EXPECT_EQ(ViewWindows(), expected) << "window 7 of the design edited, the rest as drawn";
            EXPECT_EQ(Backup(), scene);
            m_frame->OnWindowMode();
            EXPECT_EQ(ViewWindows(), scene);
        } else {
            const bool told = !m_prompts.Texts().filter(gone).isEmpty();
            const bool edited = m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")) > 0;
            EXPECT_NE(told, edited) << "the window edited, or nothing and told";
            // Scene 10's windows are where the scene put them: no edit went to another window.
            EXPECT_EQ(ViewWindows(), scene);
        }
    }
}

class designAfterApply : public designModeTakes {};

// The design is applied, then a remote scene call reaches group 0, read back at once or, its
// read-back refused, by the retry: the list goes beside the design, which stays; the notice says
// that the processor changed the group and that Window Mode shows it (a refused read leaves the
// group's mark standing too, as the view does not show the list); Window Mode then shows that
// list, and they go.
TEST_F(designAfterApply, ATakeAfterApplyStandsBesideTheDesignAndWindowModeShowsIt)
{
    const QString told = QStringLiteral("应用设计后处理器已改变屏组1的窗口");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "read-back refused once" : "read back at once");
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
        const WallList design = DrawDesign();
        m_frame->OnApplyDesign();
        ASSERT_EQ(g_bDesignApplied, 1);
        ASSERT_EQ(SimWindows(), design);

        const int reads = ListReads();
        if (refused) {
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
        }
        ASSERT_TRUE(CallScene10());
        if (refused) {
            ASSERT_TRUE(CWallChanges::Get().Unread(0));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ListReads() >= reads + 2 && Backup() == SimWindows(); }, kWaitMs))
                << "the retry's read was not taken beside the design";
        }
        QCoreApplication::processEvents();

        EXPECT_EQ(Backup(), SimWindows());
        EXPECT_EQ(ViewWindows(), design) << "the design did not stay";
        if (refused) {
            EXPECT_TRUE(CWallChanges::Get().Unread(0)) << "the mark went while the view shows the design";
        }
        EXPECT_TRUE(m_frame->GetOperatorNotice().contains(told)) << m_frame->GetOperatorNotice().toStdString();
        EXPECT_FALSE(m_frame->GetOperatorNotice().contains(QStringLiteral("未能读取"))) << "an untrue unread notice";

        m_frame->OnWindowMode();
        EXPECT_EQ(ViewWindows(), SimWindows()) << "Window mode did not show the processor's list";
        EXPECT_EQ(SimWindows().size(), 2u);
        EXPECT_FALSE(CWallChanges::Get().Unread(0));
        EXPECT_FALSE(m_frame->GetOperatorNotice().contains(told)) << m_frame->GetOperatorNotice().toStdString();
    }
}

// After Apply with nothing taken since, Window mode keeps the applied design.
TEST_F(designAfterApply, WindowModeKeepsTheAppliedDesignWhereNothingCameSince)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
    const WallList design = DrawDesign();
    m_frame->OnApplyDesign();
    ASSERT_EQ(g_bDesignApplied, 1);
    m_frame->OnWindowMode();
    EXPECT_EQ(ViewWindows(), design);
    EXPECT_EQ(ViewWindows(), SimWindows());
}

// After Apply the processor holds the design: a list read in the background that gives it
// unchanged (the retry's read of a refused Refresh) is no change, and tells nothing. Window mode
// then keeps the design by the group's own Apply, though design mode was entered and left on
// another group meanwhile.
TEST_F(designAfterApply, AnUnchangedReadAfterApplyTellsNothingAndWindowModeKeepsTheDesign)
{
    const QString told = QStringLiteral("应用设计后处理器已改变屏组1的窗口");
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
    const WallList design = DrawDesign();
    m_frame->OnApplyDesign();
    ASSERT_EQ(SimWindows(), design);

    const int reads = ListReads();
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
    m_frame->ReloadGroupWindows();
    ASSERT_TRUE(CWallChanges::Get().Unread(0)) << "the refused Refresh left nothing to the retry";
    // Taken: the group's mark goes, or the notice tells of a change.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return ListReads() >= reads + 2 &&
                   (!CWallChanges::Get().Unread(0) || m_frame->GetOperatorNotice().contains(told));
        },
        kWaitMs))
        << "the retry's read was not taken";
    QCoreApplication::processEvents();

    EXPECT_FALSE(m_frame->GetOperatorNotice().contains(told)) << m_frame->GetOperatorNotice().toStdString();
    EXPECT_FALSE(CWallChanges::Get().Unread(0));
    EXPECT_EQ(ViewWindows(), design);
    EXPECT_EQ(Backup(), design);

    g_nPanel = 1;
    m_frame->OnDesignMode();
    m_frame->OnWindowMode();
    g_nPanel = 0;
    m_frame->OnWindowMode();
    EXPECT_EQ(ViewWindows(), design) << "Window mode did not keep the applied design";
    EXPECT_EQ(ViewWindows(), SimWindows());
}

}  // namespace designmodetakestest
