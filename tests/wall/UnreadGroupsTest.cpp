// What the operator is told of a new window the processor did not open, against the simulated
// processor with the whole frame: a later read of the group's list (the connection watcher's, once
// the link is back) clears the notice only when it shows the window the open sent, never after a
// refusal or for a decoder card's window; and an open on a group a scene call left unread, whose
// list cannot be read, is told and logged on every road that opens a new window. The watcher
// polls only when the test lets it.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/OperatorNotice.h"
#include "app/Threads.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "wall/commands/WallChanges.h"

#include <QJsonArray>

#include <functional>
#include <initializer_list>

namespace unreadgroupstest {

using wallreads::BasicWorld;
using wallreads::kProcessorOnlyScene;
constexpr int kWaitMs = 20000;
// Held past the library's receive time-out of the connect tests (500 ms).
constexpr int kHeldPastTimeoutMs = 1500;

class unreadGroups : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CSceneStore::GetInstance()->SetFolder(m_folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
        g_nPanel = 0;
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        ShowWall();
    }

    void TearDown() override
    {
        m_remote.Join();
        m_frame->StopConnectThread();
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {});
        CSceneStore::GetInstance()->SetFolder(QString());
        CSceneStore::GetInstance()->LoadAll();
        platform::DropProfileCache();
        // A group left unread belongs to this test's link.
        CWallChanges::Get().NewLink();
        ConnectViewTest::TearDown();
        g_CurOutputTiming[0] = tagRESOLUTION_TIMING();
    }

    // The frame connected anew, as controller 1 of that type, to the simulator playing `world`,
    // with nothing told.
    void ConnectTo(int type, const QByteArray& world)
    {
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(world));
        UseSimController(type);
        ASSERT_EQ(Connect(), 1);
        m_frame->m_operatorNotices = COperatorNotices();
        ASSERT_TRUE(m_sim.ResetCalls());
    }

    // Input 1 dropped on the screen of column `col`, row 0, of group 0, as the source tree's open
    // gives it.
    int OpenOnScreen(int col) { return wallreads::OpenOnScreen(*m_view, 0, 3, 2, col, 1); }
    // The decoder card (input 5) on the third screen, as a camera dropped there gives it.
    int OpenDecoderWindow()
    {
        tagWallWindow item;
        item.nPos = -1;
        item.nSource = 5;
        item.nKind = 14;
        item.nGroup = 0;
        item.rcWall = item.rcWallSaved = {3840, 0, 5759, 1079};
        m_view->m_wall.PlaceFromWallRect(item, 0);
        return m_view->SendDecoderWindowToDevice(item, 1);
    }
    // Input 1 on the fourth screen, opened by the alarm-window record of alarm 7.
    int OpenByAlarm()
    {
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}});
        tagWallWindow item;
        item.nSource = 1;
        item.nKind = 2;
        item.nGroup = 0;
        item.nSpare1 = 7;
        item.rcWall = {0, 1080, 1919, 2159};
        m_view->m_wall.PlaceFromWallRect(item, 0);
        return m_view->OpenWindowFromRemote(item, 0, nullptr);
    }

    // Another station's link to the processor does `act` with it.
    void OtherStation(const std::function<int(long)>& act)
    {
        const long other = ConnectLibrary();
        ASSERT_NE(other, -1);
        EXPECT_NE(act(other), 0);
        HT_CloseConnection(other);
    }
    static tagWINCONTEXT Window2(int input, const CRect& rc)
    {
        tagWINCONTEXT ctx;
        ctx.nInput = input;
        ctx.nWindowId = 2;
        ctx.nLeft = rc.left;
        ctx.nTop = rc.top;
        ctx.nRight = rc.right;
        ctx.nBottom = rc.bottom;
        return ctx;
    }

    // Lets the watcher poll on, a poll at a time, until `shown`.
    bool PollsUntil(const std::function<bool()>& shown) { return m_polls.PollsUntil(shown, kWaitMs); }
    // The watcher loses the link and has it back: its poll at the return reads every group again.
    void ReadAfterLinkBack()
    {
        ASSERT_TRUE(m_sim.Silence());
        ASSERT_TRUE(PollsUntil([this] { return m_frame->m_bOnline == 0; }));
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_TRUE(PollsUntil([this] { return m_frame->m_bOnline == 1; }));
    }

    // The remote road's call of scene 10 on group 0, on a worker as the remote and alarm threads
    // make it, with the processor refusing every read of a window list: group 0 is left unread.
    void LeaveGroupUnread()
    {
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList"), 0));
        m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
        ASSERT_TRUE(m_remote.Finish(kWaitMs));
        ASSERT_TRUE(CWallChanges::Get().Unread(0).has_value());
    }

    bool WindowNoticeStands() const
    {
        return m_frame->m_operatorNotices.Has(NoticeDevice(DeviceFailure::WindowCommand, {QStringLiteral("1")}));
    }
    QString Notices(int language) const { return m_frame->m_operatorNotices.Text(language); }

    wallreads::CRemoteSceneCall m_remote;
    wallreads::CWatcherPollGate m_polls;
};

// A new window of group 0 the processor refused or did not answer, the processor's list then
// changed as each case says, and read by the watcher after the link came back: the notice goes
// only when the list shows the window the open sent, after an open nobody answered.
TEST_F(unreadGroups, AReadClearsAnOpensNoticeOnlyWhenItShowsTheWindowTheOpenSent)
{
    const QByteArray basic = BasicWorld(false);
    const QByteArray simMatrix = BasicWorld(true);
    // The rectangle an open of input 1 on the third screen sends (the group has no gaps).
    const CRect third{3840, 0, 5759, 1079};
    const auto refuseEvery = [this](std::initializer_list<const char*> calls) {
        for (const char* call : calls)
            ASSERT_TRUE(m_sim.Refuse(QString::fromLatin1(call), 0));
    };
    const auto holdTheOpen = [this] {
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_OpenWindow"), kHeldPastTimeoutMs));
    };
    const auto none = [] {};
    // What the processor carries out of an open it did not answer shows a moment later.
    const auto carriedOut = [this](int nPos) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_sim.Window(nPos).isEmpty(); }, kWaitMs));
    };
    const auto carriedOut2 = [&] { carriedOut(2); };
    struct Case {
        const char* what;
        int type;
        const QByteArray* world;
        std::function<void()> before;  // the processor's list and faults before the open
        std::function<void()> open;
        int nPos;                     // the window's number
        const char* told;             // how it failed, in English
        std::function<void()> after;  // the processor's list after the open
        bool stays;
    };
    const Case cases[] = {
        {"refused, another station then opens that number as the open sent", 4, &basic,
         [&] { refuseEvery({"HT_OpenWindow", "HT_MoveWindowEx", "HT_ChangeWindowSignalSource"}); },
         [this] { OpenOnScreen(2); }, 2, "refused",
         [&] {
             ASSERT_TRUE(m_sim.Clear());
             OtherStation([&](long h) {
                 const tagWINCONTEXT ctx = Window2(1, third);
                 return HT_OpenWindow(h, &ctx);
             });
         },
         true},
        {"refused, the processor's own window of that number taken instead", 4, &basic,
         [&] {
             OtherStation([](long h) {
                 const tagWINCONTEXT ctx = Window2(3, {0, 1080, 1919, 2159});
                 return HT_OpenWindow(h, &ctx);
             });
             refuseEvery({"HT_MoveWindowEx", "HT_ChangeWindowSignalSource"});
         },
         [this] { OpenOnScreen(2); }, 2, "refused", none, true},
        {"unanswered, carried out", 4, &basic, holdTheOpen, [this] { OpenOnScreen(2); }, 2, "no answer", carriedOut2,
         false},
        {"unanswered, carried out, then another input", 4, &basic, holdTheOpen, [this] { OpenOnScreen(2); }, 2,
         "no answer",
         [&] {
             carriedOut(2);
             OtherStation([](long h) {
                 tagSIGNAL_INNER_DEPA change;
                 change.nWindowId = 2;
                 change.nInput = 3;
                 return HT_ChangeWindowSignalSource(h, &change);
             });
         },
         true},
        {"unanswered, carried out, then moved", 4, &basic, holdTheOpen, [this] { OpenOnScreen(2); }, 2, "no answer",
         [&] {
             carriedOut(2);
             OtherStation([&](long h) {
                 const tagWINCONTEXT ctx = Window2(1, {3840, 1080, 5759, 2159});
                 return HT_MoveWindowEx(h, &ctx);
             });
         },
         true},
        {"decoder card, unanswered, carried out", 4, &basic, holdTheOpen, [this] { OpenDecoderWindow(); }, 2,
         "no answer", carriedOut2, true},
        {"simulated matrix, unanswered, carried out", 2, &simMatrix, holdTheOpen, [this] { OpenOnScreen(0); }, 0,
         "no answer", [&] { carriedOut(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ConnectTo(c.type, *c.world));
        ASSERT_NO_FATAL_FAILURE(c.before());
        c.open();
        ASSERT_TRUE(Notices(2).contains(
            QStringLiteral("Screen group 1 did not open window %1: %2").arg(c.nPos).arg(QLatin1String(c.told))))
            << Notices(2).toStdString();
        ASSERT_NO_FATAL_FAILURE(c.after());
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_FALSE(m_sim.Window(c.nPos).isEmpty()) << "the processor lists a window of that number";

        ASSERT_NO_FATAL_FAILURE(ReadAfterLinkBack());

        EXPECT_EQ(WindowNoticeStands(), c.stays) << Notices(2).toStdString();
    }
}

// Group 0 left unread by a scene call, its list refused again when a new window wants a number: on
// each road the window is not opened, and the operator and the daily log are told why; once the
// list is read the next open takes, and the notice goes.
TEST_F(unreadGroups, AnOpenOnAGroupWhoseListCannotBeReadIsTold)
{
    const QByteArray basic = BasicWorld(false);
    const QByteArray simMatrix = BasicWorld(true);
    struct Road {
        const char* what;
        int type;
        const QByteArray* world;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"a drop on the splicing processor", 4, &basic, [this] { OpenOnScreen(2); }},
        {"an open on the simulated matrix", 2, &simMatrix, [this] { OpenOnScreen(2); }},
        {"an alarm's open", 4, &basic, [this] { OpenByAlarm(); }},
    };
    const QString told[] = {
        QStringLiteral("拼接墙1未能打开新窗口: 屏组1的窗口列表未能读出, 无法分配窗口号"),
        QStringLiteral("拼接牆1未能打開新窗口: 屏組1的窗口列表未能讀出, 無法分配窗口號"),
        QStringLiteral("Wall 1 did not open a new window: the window list of screen group 1 could not be read, so "
                       "no window number could be given"),
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        ASSERT_NO_FATAL_FAILURE(ConnectTo(road.type, *road.world));
        ASSERT_NO_FATAL_FAILURE(LeaveGroupUnread());
        const qsizetype logged = LogText().size();
        const QJsonArray listed = m_sim.Windows(0);

        road.open();

        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 0);
        EXPECT_EQ(m_sim.Windows(0), listed);
        EXPECT_TRUE(m_view->m_wall.windows[0].empty());
        for (int language = 0; language < 3; ++language)
            EXPECT_TRUE(Notices(language).contains(told[language])) << Notices(language).toStdString();
        const QString lines = LogText().mid(logged);
        EXPECT_TRUE(lines.contains(QStringLiteral("新窗口: 屏组1的窗口列表未能读出, 无法分配窗口号, 输入1的窗口未打开")))
            << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("no free window number"))) << lines.toStdString();

        ASSERT_TRUE(m_sim.Clear());
        road.open();
        EXPECT_EQ(m_sim.Windows(0).size(), listed.size() + 1);
        EXPECT_FALSE(Notices(2).contains(told[2])) << Notices(2).toStdString();
    }
}

}  // namespace unreadgroupstest
