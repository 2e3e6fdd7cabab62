// The daily log keeps every outage the connection watcher sees: a line when the processor's link
// is lost, a line when it is back with how long it was gone.
#include "ConnectFixture.h"

#include "link/ConnectionWatcher.h"

#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kOutageWaitMs = 20000;

class outageLog : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        // One of the interval's seconds is 10 ms here: PollTime 12 polls every 120 ms.
        CConnectionWatcher::SetSecondForTests(10);
        UseSimController(4);
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        m_frame->CreateOnlineMessageWnd();
    }

    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        ConnectViewTest::TearDown();
    }
};

}  // namespace

TEST_F(outageLog, AKilledAndRestartedProcessorLeavesALostLineAndABackLineWithTheOutagesLength)
{
    ASSERT_EQ(Connect(), 1);
    const int port = m_sim.Port();
    EXPECT_FALSE(LogText().contains(QStringLiteral("处理器连接中断")));

    m_sim.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 0; }, kOutageWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("处理器连接中断")); }, kOutageWaitMs));
    QTest::qWait(300);  // failed polls go on meanwhile: they add no line
    ASSERT_TRUE(m_sim.Restart());
    ASSERT_EQ(m_sim.Port(), port) << "the processor came back on its port";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bOnline == 1; }, kOutageWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("处理器连接恢复")); }, kOutageWaitMs));

    const QString log = LogText();
    EXPECT_EQ(log.count(QStringLiteral("处理器连接中断, 等待重新连接")), 1);
    EXPECT_EQ(log.count(QStringLiteral("处理器连接恢复")), 1);
    EXPECT_LT(log.indexOf(QStringLiteral("处理器连接中断")), log.indexOf(QStringLiteral("处理器连接恢复")));
    static const QRegularExpression back(QStringLiteral("处理器连接恢复, 中断了 (\\d+)\\.(\\d{3}) 秒"));
    const QRegularExpressionMatch m = back.match(log);
    ASSERT_TRUE(m.hasMatch()) << log.toStdString();
    EXPECT_GE(m.captured(1).toInt() * 1000 + m.captured(2).toInt(), 300) << "the outage's length, at least the wait";
}

TEST_F(outageLog, AWatcherStoppedDuringAnOutageSaysHowLongItLasted)
{
    ASSERT_EQ(Connect(), 1);
    m_sim.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("处理器连接中断")); }, kOutageWaitMs));
    m_frame->StopConnectThread();
    EXPECT_TRUE(LogText().contains(QStringLiteral("处理器连接监视停止, 连接已中断 ")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("处理器连接恢复")));
    EXPECT_EQ(CConnectionWatcher::OutageText(std::chrono::milliseconds(61005)), "61.005 秒");
}
