// A group whose windows the wall may not show as the processor has them is read again by the retry
// of its own, with or without the connection watcher: a scene read-back the processor refused is
// told, and the notice stands (past the time other notices last) until a read shows the group;
// once the retry stops the notice says what reads the group: Refresh after its reads were used up,
// and Refresh does; Connect after a read nobody answered (the link is down, the watcher off);
// nothing is read after a disconnect; with the watcher on the polls read nothing the retry reads;
// and a scene call of the remote road that a rebuild overtook is read back rather than dropped. Against the simulated processor, with the whole frame. The
// retry's and the watcher's seconds last 20 and 10 ms, a notice 60 of the retry's seconds.
#include "link/ConnectFixture.h"

#include "link/ConnectionWatcher.h"
#include "link/WallReadSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"


#include <functional>
#include <map>
#include <vector>

namespace unreadgroupstest {

using wallreads::kProcessorOnlyScene;
constexpr int kWaitMs = 20000;
constexpr unsigned kRetrySecondMs = 20;

using wallreads::WallList;

class unreadGroups : public QuickLinkViewTest {
protected:
    void SetUp() override
    {
        SetUpQuickLink(kRetrySecondMs);
        m_frame->m_nNoticeShownMs = 60 * static_cast<int>(kRetrySecondMs);
        m_scenario = wallreads::BasicWorld();
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }

    void TearDown() override
    {
        m_remote.Join();
        QuickLinkViewTest::TearDown();
    }

    // The processor as the scenario has it, connected afresh, the watcher on or off.
    void ConnectAfresh(bool watcher)
    {
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(m_scenario));
        m_frame->m_bAutoCheckSourceList = watcher ? 1 : 0;
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(ViewWindows(), SimWindows());
        ASSERT_TRUE(m_sim.ResetCalls());
    }

    WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList SimWindows() { return m_sim.WindowsById(0); }
    bool WallAsProcessor() { return ViewWindows() == SimWindows(); }
    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")); }

    // Scene 10 called on the remote road with its read-back refused: told, the group unread.
    void CallSceneReadBackRefused(int refusals)
    {
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), refusals));
        m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
        ASSERT_TRUE(m_remote.Finish(kWaitMs));
        ASSERT_EQ(Notice(), Told(DeviceFailure::SceneWallNotRead));
        ASSERT_TRUE(CWallChanges::Get().Unread(0));
    }

    // Whether a worker reads for the retry (a run of it is claimed): asked by claiming one, let go
    // at once. Once none does, nothing is read for it until a group comes to be wanted.
    static bool RetryRuns()
    {
        CWallChanges& changes = CWallChanges::Get();
        const quint64 run = changes.ClaimRetryRun();
        changes.ReleaseRetryRun(run);
        return run == 0;
    }
    // Lets the events run until the retry's worker has ended.
    static bool WaitRetryEnded()
    {
        return QTest::qWaitFor([] { return !RetryRuns(); }, kWaitMs);
    }

    static QString Told(DeviceFailure failure)
    {
        return DeviceFailureText({failure, {QStringLiteral("1"), QString::number(kProcessorOnlyScene)}},
                                 GetLanguageIndex());
    }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

    QByteArray m_scenario;
    wallreads::CRemoteSceneCall m_remote;
};

TEST_F(unreadGroups, AnUnreadGroupIsReadAgainUntilTheWallShowsItAndToldMeanwhile)
{
    struct UnreadCase {
        const char* what;
        bool watcher;
        std::function<void()> run;
    };
    const std::vector<UnreadCase> cases = {
        {"refused twice, the watcher off: the retry's second read shows the wall", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(CallSceneReadBackRefused(2));
             EXPECT_TRUE(QTest::qWaitFor([&] { return WallAsProcessor(); }, kWaitMs));
             EXPECT_EQ(SimWindows().size(), 2u);
             EXPECT_EQ(ListReads(), 3) << "the call's read and the retry's two";
             EXPECT_TRUE(LogText().contains(QStringLiteral("场景读回: 屏组1的重试已结束 (窗口列表已读入)")));
             EXPECT_EQ(Notice(), QString());
             EXPECT_FALSE(CWallChanges::Get().Unread(0));
         }},
        {"refused for good: the notice outlasts others, then names Refresh, which reads the wall", false,
         [&] {
             const qsizetype logBefore = LogText().size();
             ASSERT_NO_FATAL_FAILURE(CallSceneReadBackRefused(0));
             // The retry's sixth read comes 90 of its seconds after the call, its last at 150.
             ASSERT_TRUE(QTest::qWaitFor([&] { return ListReads() >= 1 + 6; }, kWaitMs));
             EXPECT_EQ(Notice(), Told(DeviceFailure::SceneWallNotRead)) << "past the time a notice shows";
             EXPECT_TRUE(QTest::qWaitFor([&] { return Notice() == Told(DeviceFailure::SceneWallNotReadEnded); },
                                         kWaitMs));
             const int reads = ListReads();
             EXPECT_EQ(reads, 1 + static_cast<int>(CUnreadRetry::kDelaysS.size()));
             EXPECT_TRUE(WaitRetryEnded());
             EXPECT_EQ(ListReads(), reads) << "the retry has stopped";
             EXPECT_EQ(Notice(), Told(DeviceFailure::SceneWallNotReadEnded));
             // The daily log: once as the retry starts, once as it ends, the group numbered from 1.
             const QString log = LogText().mid(logBefore);
             EXPECT_EQ(log.count(QStringLiteral("由重试再读")), 1) << log.toStdString();
             EXPECT_EQ(log.count(QStringLiteral("重试已结束")), 1) << log.toStdString();
             EXPECT_TRUE(log.contains(QStringLiteral("场景读回: 屏组1的重试已结束 (已读8次, 刷新时再读)")));
             ASSERT_TRUE(m_sim.Clear());
             g_nPanel = 0;
             m_frame->ReloadGroupWindows();
             EXPECT_TRUE(WallAsProcessor());
             EXPECT_EQ(Notice(), QString());
         }},
        {"a disconnect while the retry waits: nothing more is read", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(CallSceneReadBackRefused(0));
             m_frame->Disconnect();
             ASSERT_TRUE(m_sim.ResetCalls());
             EXPECT_TRUE(WaitRetryEnded());
             EXPECT_EQ(ListReads(), 0);
             EXPECT_EQ(Notice(), QString()) << "the notice goes with the link";
         }},
        {"the watcher on: its polls read nothing the retry reads", true,
         [&] {
             // The retry's first read comes 2 of its seconds after the failure: 2 s here.
             CUnreadRetry::SetSecondForTests(1000);
             ASSERT_NO_FATAL_FAILURE(CallSceneReadBackRefused(1));
             const QString poll = QStringLiteral("HT_QueryAllSlotCardList");
             const int polls = m_sim.CallCount(poll);
             ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(poll) >= polls + 3; }, kWaitMs));
             EXPECT_EQ(ListReads(), 1) << "only the call's read so far";
             EXPECT_TRUE(QTest::qWaitFor([&] { return WallAsProcessor(); }, kWaitMs));
             EXPECT_EQ(ListReads(), 2) << "one read of the retry";
             CUnreadRetry::SetSecondForTests(kRetrySecondMs);
         }},
        {"a read nobody answers stops the retry, and the notice names Connect", false,
         [&] {
             // The retry's first read 200 ms after the failure, the processor silent by then.
             CUnreadRetry::SetSecondForTests(100);
             ASSERT_NO_FATAL_FAILURE(CallSceneReadBackRefused(1));
             ASSERT_TRUE(m_sim.Silence());
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return Notice().contains(Told(DeviceFailure::SceneWallNotReadAtConnect)); }, kWaitMs));
             EXPECT_EQ(ListReads(), 2) << "the call's read and the retry's one";
             EXPECT_TRUE(LogText().contains(QStringLiteral("屏组1的重试已结束 (处理器未应答")));
             EXPECT_TRUE(WaitRetryEnded());
             EXPECT_EQ(ListReads(), 2) << "nothing after the read nobody answered";
             CUnreadRetry::SetSecondForTests(kRetrySecondMs);
             EXPECT_TRUE(Notice().contains(Told(DeviceFailure::SceneWallNotReadAtConnect)));
         }},
        {"a remote scene call overtaken by the rebuild of the watcher's read after the return", true,
         [&] {
             // The link comes back; the last group's read is held, and the call waits behind it
             // while the groups read before the call reach the wall first.
             ASSERT_TRUE(m_sim.Silence());
             ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
             const int lastReads = m_sim.CallCount(QStringLiteral("HT_QueryWindowList/3"));
             ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/3"), 300));
             ASSERT_TRUE(m_sim.Resume());
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/3")) > lastReads; }, kWaitMs));
             m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
             ASSERT_TRUE(m_remote.Finish(kWaitMs));
             EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 1 && WallAsProcessor(); }, kWaitMs));
             EXPECT_EQ(SimWindows().size(), 2u) << "scene 10";
         }},
    };
    for (const UnreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(c.watcher));
        c.run();
        m_remote.Join();
    }
}

}  // namespace unreadgroupstest
