// What the operator is told once the processor's link is lost says what is true: the lost link's
// notice names what brings the link back (Connect without the connection watcher, the link's
// return with it); a group whose retry ended waiting for Refresh names that road instead once the
// link drops; Refresh on a link the library gave up, before anything else noticed, says that the
// group was not refreshed, and that answer goes when the link is back; and every standing notice
// reads whole in the status bar's tooltip, however narrow the bar. Against the simulated processor,
// with the whole frame; the retry's and the watcher's seconds last 20 and 10 ms, and the watcher
// polls only when the test lets it.
#include "link/ConnectFixture.h"

#include "link/ConnectionWatcher.h"
#include "link/WallReadSupport.h"
#include "ui/RibbonStatusPane.h"
#include "ui/ToolTipCtrl.h"
#include "ui/TooltipManager.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QHelpEvent>

#include <optional>

namespace noticesafterlinklosstest {

using wallreads::kProcessorOnlyScene;
constexpr int kWaitMs = 20000;
constexpr unsigned kRetrySecondMs = 20;

class noticesAfterLinkLoss : public QuickLinkViewTest {
protected:
    void SetUp() override
    {
        SetUpQuickLink(kRetrySecondMs);
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }

    void TearDown() override
    {
        m_remote.Join();
        QuickLinkViewTest::TearDown();
    }

    // The processor as the scenario has it, connected afresh, the watcher on or off, the notices
    // in that language.
    void ConnectAfresh(bool watcher, int language = 0)
    {
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        SetLanguageIndex(language);
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
        m_frame->m_bAutoCheckSourceList = watcher ? 1 : 0;
        ASSERT_EQ(Connect(), 1);
        ASSERT_EQ(Notice(), QString());
    }

    // The processor falls silent: with the watcher its next poll notices, without it a call
    // nobody answers (any call: here the version's read) costs the library the link.
    void LoseTheLink(bool watcher)
    {
        ASSERT_TRUE(m_sim.Silence());
        if (watcher) {
            ASSERT_TRUE(m_gate.PollsUntil([&] { return m_frame->m_bOnline == 0; }, kWaitMs));
            return;
        }
        char version[1024] = {};
        ASSERT_EQ(HT_GetHarewareVersion(g_lDeviceHandle, 0, 0, version), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 0; }, kWaitMs));
    }

    // Scene 10 called on the remote road with its read-back refused for good: once the retry
    // used its reads, the notice names Refresh.
    void LeaveGroupUnreadUntilRefresh()
    {
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 0));
        m_remote.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
        ASSERT_TRUE(m_remote.Finish(kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Notice() == Told(DeviceFailure::SceneWallNotReadEnded); }, kWaitMs))
            << Notice().toStdString();
    }

    static QString Told(DeviceFailure failure)
    {
        return DeviceFailureText({failure, {QStringLiteral("1"), QString::number(kProcessorOnlyScene)}},
                                 GetLanguageIndex());
    }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

    wallreads::CWatcherPollGate m_gate;
    wallreads::CRemoteSceneCall m_remote;
};

// The lost link's notice names what brings it back, in Simplified Chinese and in English.
TEST_F(noticesAfterLinkLoss, TheLostLinkNamesWhatBringsItBack)
{
    struct LostCase {
        bool watcher;
        int language;
        const char* named;  // what the notice says of the link's way back
        const char* unsaid;
    };
    const LostCase cases[] = {
        {false, 0, "按“连接”重新连接", "恢复"},
        {false, 2, "press Connect", "answers"},
        {true, 0, "处理器恢复应答后自动重新连接", "按“连接”"},
        {true, 2, "the program connects again when the processor answers", "Connect to"},
    };
    for (const LostCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "watcher " << c.watcher << ", language " << c.language);
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(c.watcher, c.language));
        ASSERT_NO_FATAL_FAILURE(LoseTheLink(c.watcher));
        EXPECT_TRUE(Notice().contains(QString::fromUtf8(c.named))) << Notice().toStdString();
        EXPECT_FALSE(Notice().contains(QString::fromUtf8(c.unsaid))) << Notice().toStdString();
        ASSERT_TRUE(m_sim.Resume());
    }
}

// A group whose retry ended waiting for Refresh: once the link drops, Refresh reads nothing, and
// the notice names Connect, or the link's return with the watcher.
TEST_F(noticesAfterLinkLoss, AnEndedRetryNamesTheRoadBackOnceTheLinkDrops)
{
    struct DropCase {
        bool watcher;
        int language;
        DeviceFailure named;
        const char* words;  // how it ends
    };
    const DropCase cases[] = {
        {false, 2, DeviceFailure::SceneWallNotReadAtConnect,
         "the link to the processor is down: press Connect to read them"},
        {false, 1, DeviceFailure::SceneWallNotReadAtConnect, "與處理器的連接已斷開, 按「連接」後重新讀取"},
        {true, 0, DeviceFailure::SceneWallNotReadAtReturn, "与处理器的连接已断开, 连接恢复后重新读取"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "watcher " << c.watcher << ", language " << c.language);
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(c.watcher, c.language));
        ASSERT_NO_FATAL_FAILURE(LeaveGroupUnreadUntilRefresh());
        ASSERT_NO_FATAL_FAILURE(LoseTheLink(c.watcher));
        EXPECT_TRUE(Notice().contains(Told(c.named))) << Notice().toStdString();
        EXPECT_TRUE(Told(c.named).endsWith(QString::fromUtf8(c.words))) << Told(c.named).toStdString();
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::SceneWallNotReadEnded))) << Notice().toStdString();
        ASSERT_TRUE(m_sim.Resume());
    }
}

// The watcher stopped while the link is lost (scene polling's end stops it): only Connect brings
// the link back now, and the lost link's notice and the ended retry's say so.
TEST_F(noticesAfterLinkLoss, AWatcherStoppedWhileTheLinkIsLostLeavesConnectNamed)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(true));
    ASSERT_NO_FATAL_FAILURE(LeaveGroupUnreadUntilRefresh());
    ASSERT_NO_FATAL_FAILURE(LoseTheLink(true));
    ASSERT_TRUE(Notice().contains(Told(DeviceFailure::SceneWallNotReadAtReturn))) << Notice().toStdString();
    m_frame->StopConnectThread();
    EXPECT_TRUE(Notice().contains(QStringLiteral("按“连接”重新连接"))) << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(Told(DeviceFailure::SceneWallNotReadAtConnect))) << Notice().toStdString();
    EXPECT_FALSE(Notice().contains(Told(DeviceFailure::SceneWallNotReadAtReturn))) << Notice().toStdString();
    ASSERT_TRUE(m_sim.Clear());
    ASSERT_EQ(Connect(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notice().isEmpty(); }, kWaitMs)) << Notice().toStdString();
}

// Refresh on a link the library gave up, the frame still online (the watcher has not polled, or
// the call's own hand-over has not come): it says the group was not refreshed, reads no list and
// leaves the ended retry's notice naming the road back. The answer goes when the link is back:
// by Connect without the watcher, by its return with it.
TEST_F(noticesAfterLinkLoss, RefreshOnADroppedLinkSaysSoUntilTheLinkIsBack)
{
    struct RefreshCase {
        bool watcher;
        DeviceFailure named;
    };
    const RefreshCase cases[] = {
        {false, DeviceFailure::SceneWallNotReadAtConnect},
        {true, DeviceFailure::SceneWallNotReadAtReturn},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "watcher " << c.watcher);
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh(c.watcher));
        ASSERT_NO_FATAL_FAILURE(LeaveGroupUnreadUntilRefresh());
        ASSERT_TRUE(m_sim.Silence());
        ASSERT_EQ(m_frame->m_bOnline, 1);
        const int reads = m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0"));
        g_nPanel = 0;
        m_frame->ReloadGroupWindows();
        const QString notRefreshed = Told(DeviceFailure::RefreshLinkDown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Notice().contains(notRefreshed) && Notice().contains(Told(c.named)); },
                                    kWaitMs))
            << Notice().toStdString();
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::SceneWallNotReadEnded))) << Notice().toStdString();
        const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(0);
        ASSERT_TRUE(unread);
        EXPECT_TRUE(unread->bRetryEnded) << "no retry started";
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")), reads) << "no list asked for";

        // The link back: the answer goes, and so does the group's notice once its list is read.
        ASSERT_TRUE(m_sim.Clear());
        if (c.watcher) {
            EXPECT_TRUE(m_gate.PollsUntil([&] { return m_frame->m_bOnline == 1 && Notice().isEmpty(); }, kWaitMs))
                << Notice().toStdString();
        } else {
            ASSERT_EQ(Connect(), 1);
            EXPECT_FALSE(Notice().contains(notRefreshed)) << Notice().toStdString();
        }
        EXPECT_EQ(wallreads::ViewWindows(*m_view, 0), m_sim.WindowsById(0));
    }
}

// Connect after a Refresh the dropped link answered: the answer goes with the link's return, not
// when it would have expired.
TEST_F(noticesAfterLinkLoss, ConnectClearsTheNotRefreshedAnswer)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false));
    ASSERT_NO_FATAL_FAILURE(LoseTheLink(false));
    g_nPanel = 0;
    m_frame->ReloadGroupWindows();
    const QString notRefreshed = Told(DeviceFailure::RefreshLinkDown);
    ASSERT_TRUE(Notice().contains(notRefreshed)) << Notice().toStdString();
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(Notice(), QString());
}

// In English, in a window 1600 pixels wide, the notices standing after the link dropped under an
// ended retry and a Refresh are more than the status bar holds: its tooltip, where the operator
// rests the pointer on the notice, shows each whole.
TEST_F(noticesAfterLinkLoss, EachStandingNoticeReadsWholeInEnglish)
{
    m_frame->resize(1600, 900);
    m_frame->show();
    ASSERT_NO_FATAL_FAILURE(ConnectAfresh(false, 2));
    ASSERT_NO_FATAL_FAILURE(LeaveGroupUnreadUntilRefresh());
    ASSERT_NO_FATAL_FAILURE(LoseTheLink(false));
    g_nPanel = 0;
    m_frame->ReloadGroupWindows();
    const QString lost = QStringLiteral("The link to processor C1 (127.0.0.1) was lost at ");
    const QStringList whole = {Told(DeviceFailure::SceneWallNotReadAtConnect), Told(DeviceFailure::RefreshLinkDown)};
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notice().startsWith(lost) && Notice().contains(whole[0]); }, kWaitMs))
        << Notice().toStdString();
    CRibbonStatusPane* pane = m_frame->m_pNoticePane;
    ASSERT_TRUE(pane);
    QCoreApplication::processEvents();
    ASSERT_GT(pane->GetLayoutSize(true).width(), m_frame->m_wndStatusBar.width()) << "more than the bar holds";

    const QPoint at = pane->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, pane->mapToGlobal(at));
    QCoreApplication::sendEvent(pane, &help);
    const CToolTipCtrl* tip = CTooltipManager::GetShownToolTip();
    ASSERT_TRUE(tip);
    const QStringList lines = (tip->GetTitle() + u'\n' + tip->GetDescription()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << tip->GetTitle().toStdString();
    EXPECT_TRUE(lines[0].startsWith(lost));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("; press Connect to connect again"))) << lines[0].toStdString();
    for (const QString& notice : whole)
        EXPECT_TRUE(lines.contains(notice)) << notice.toStdString() << "\n" << tip->GetTitle().toStdString();
    CTooltipManager::HideToolTip();
}

}  // namespace noticesafterlinklosstest
