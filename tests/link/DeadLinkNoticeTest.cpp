// With the connection watcher off, a call nobody answered costs the processor library the link,
// and the frame goes offline as the watcher's failed poll takes it: the caption says so, Connect
// is enabled and the lost link is told; an unread group's notice names Connect, the only road that
// reads it now. Refresh on the dropped link says so, sends nothing and starts no retry; Connect
// reads the group. A call of any kind counts, a read or a window command. Against the simulated
// processor, with the whole frame; the retry's seconds last 20 ms.
#include "link/ConnectFixture.h"

#include "link/WallReadSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <functional>
#include <vector>

namespace deadlinknoticetest {

constexpr int kWaitMs = 20000;
constexpr int kConnectCommand = 33220;

class deadLinkNotice : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CUnreadRetry::SetSecondForTests(20);
        m_frame->CreateStatusBar();
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }

    void TearDown() override
    {
        CUnreadRetry::SetSecondForTests(0);
        CWallChanges::Get().NewLink();
        ConnectViewTest::TearDown();
    }

    bool WallAsProcessor() { return wallreads::ViewWindows(*m_view, 0) == m_sim.WindowsById(0); }
    QString Notice() const { return m_frame->GetOperatorNotice(); }
    static QString Told(DeviceFailure failure)
    {
        return DeviceFailureText({failure, {QStringLiteral("1")}}, GetLanguageIndex());
    }
    // The caption's last words, online or not, in the frame's language.
    static QString CaptionSuffix(bool online)
    {
        const int language = GetLanguageIndex();
        if (language == 0)
            return online ? QStringLiteral("[已连接]") : QStringLiteral("[未连接]");
        if (language == 1)
            return online ? QStringLiteral("[已連接]") : QStringLiteral("[未連接]");
        return online ? QStringLiteral("[Connected]") : QStringLiteral("[Disconnected]");
    }
    // The lost link's notice up to its time.
    static QString LinkLostText()
    {
        const QString cut = QStringLiteral("\x01");
        return DeviceFailureText({DeviceFailure::ProcessorLinkLostAtConnect, {QStringLiteral("C1 (127.0.0.1)"), cut}},
                                 GetLanguageIndex())
            .section(cut, 0, 0);
    }
    bool ConnectEnabled() const
    {
        tagCommandRule rule;
        CFrameCommandTable::GetRule(kConnectCommand, m_frame->GetCommandState(), &rule);
        return rule.nEnable == 1;
    }
    bool ShownOffline() const
    {
        return m_frame->m_bOnline == 0 && m_frame->windowTitle().endsWith(CaptionSuffix(false)) && ConnectEnabled();
    }
};

TEST_F(deadLinkNotice, ACallNobodyAnsweredTakesTheFrameOfflineAndConnectReadsTheWall)
{
    struct DeadCase {
        const char* what;
        std::function<void()> unanswered;
        bool unreadGroup;  // the call left group 0 unread
    };
    const std::vector<DeadCase> cases = {
        {"a Refresh whose list nobody answered", [&] {
             ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), 800));
             m_frame->ReloadGroupWindows();
         },
         true},
        {"a window close nobody answered", [&] {
             ASSERT_TRUE(m_sim.Silence());
             ASSERT_FALSE(m_view->m_wall.windows[0].empty());
             m_view->CloseWindowOnDevice(0);
         },
         false},
    };
    for (const DeadCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        m_frame->m_bAutoCheckSourceList = 0;
        ASSERT_EQ(Connect(), 1);
        ASSERT_TRUE(m_frame->windowTitle().endsWith(CaptionSuffix(true))) << m_frame->windowTitle().toStdString();
        ASSERT_FALSE(ConnectEnabled());

        c.unanswered();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ShownOffline(); }, kWaitMs))
            << m_frame->windowTitle().toStdString();
        EXPECT_TRUE(Notice().contains(LinkLostText())) << Notice().toStdString();
        if (c.unreadGroup) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect)); }, kWaitMs))
                << Notice().toStdString();
            EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotReadEnded)));
        }

        // Refresh on the dropped link: told, nothing sent, the unread group left as it is.
        ASSERT_TRUE(m_sim.Resume());
        const std::optional<tagUnreadGroup> before = CWallChanges::Get().Unread(0);
        ASSERT_TRUE(m_sim.ResetCalls());
        contrl::ForgetSentCalls();
        m_frame->ReloadGroupWindows();
        EXPECT_TRUE(Notice().contains(Told(DeviceFailure::RefreshLinkDown))) << Notice().toStdString();
        EXPECT_TRUE(contrl::SentCalls().empty());
        const std::optional<tagUnreadGroup> after = CWallChanges::Get().Unread(0);
        EXPECT_EQ(after.has_value(), before.has_value());
        if (before && after) {
            EXPECT_EQ(after->nMark, before->nMark) << "not marked again";
            EXPECT_TRUE(after->bRetryEnded) << "no retry started";
        }
        QTest::qWait(200);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")), 0);
        if (c.unreadGroup) {
            EXPECT_TRUE(Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect)));
        }

        // Connect reads the wall again.
        ASSERT_EQ(Connect(), 1);
        EXPECT_TRUE(m_frame->windowTitle().endsWith(CaptionSuffix(true)) ||
                    QTest::qWaitFor([&] { return m_frame->windowTitle().endsWith(CaptionSuffix(true)); }, kWaitMs));
        EXPECT_TRUE(WallAsProcessor());
        EXPECT_FALSE(CWallChanges::Get().Unread(0));
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect)));
    }
}

}  // namespace deadlinknoticetest
