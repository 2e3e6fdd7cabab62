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

#include "support/ContrlFake.h"

#include <optional>
#include <stop_token>

namespace outagelengthtest {

// The watcher run on the test's thread over a fake processor, on a clock of the test's own: each
// wait moves the clock on at once, and the link is down for the outage's span of it.
class outageLength : public ::testing::Test {
protected:
    struct Recorder : IConnectionWatcherContext {
        void PollSucceeded(std::vector<tagSourceRecord>, bool) override {}
        void PollFailed() override {}
    };

    void SetUp() override
    {
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        HT_Initialize();
        m_fake.emplace();
        m_fake->AnswerList(kPoll, std::vector<tagINPUTSOURCE>{});
        m_handle = m_fake->OpenHandle();
        CConnectionWatcher::SetClockForTests([this] { return std::chrono::steady_clock::time_point(m_now); });
    }
    void TearDown() override
    {
        CConnectionWatcher::SetTimerForTests(nullptr);
        CConnectionWatcher::SetClockForTests(nullptr);
        m_fake.reset();
        HT_Uninitialize();
        SetLogDir(m_savedLogDir);
    }

    // Runs a watcher polling every 12 s until the clock reaches endMs; the link is down from
    // downMs for downForMs.
    void Run(long long downMs, long long downForMs, long long endMs)
    {
        std::stop_source stopper;
        CConnectionWatcher::SetTimerForTests([&, this](std::stop_token, unsigned ms) {
            m_now += std::chrono::milliseconds(ms);
            const long long now = m_now.count();
            if (now >= endMs) {
                stopper.request_stop();
                return false;
            }
            if (now >= downMs && now < downMs + downForMs)
                m_fake->Fail(kPoll, 1);
            return true;
        });
        Recorder recorder;
        CConnectionWatcher(recorder, m_handle, 12).Run(stopper.get_token());
    }

    QString LogText() const { return testsupport::DailyLogs(m_folder.Path() + "Log"); }

    static constexpr const char* kPoll = "HT_QueryAllSlotCardList";
    testsupport::TempFolder m_folder;
    QString m_savedLogDir;
    std::optional<testsupport::ContrlFake> m_fake;
    long m_handle = 0;
    std::chrono::milliseconds m_now{0};
};

// Polls at 12 s, 24 s, ...: the link lost at 13 s is first missed at 24 s, so the length runs
// from the poll at 12 s, the last the link was known up. An outage between two polls is never
// seen; one the watcher is stopped in is told up to the stop.
TEST_F(outageLength, TheLengthRunsFromTheLastPollThatSucceeded)
{
    struct Case {
        long long downForMs;
        const char* back;     // the length the line of the link's return gives; null: no such line
        const char* stopped;  // the length the line of the stop gives; null: no such line
    };
    const Case cases[] = {
        {1000, nullptr, nullptr},
        {13000, "14.000 秒", nullptr},  // back at 26 s: failed polls at 24 s and 25 s
        {60000, "61.000 秒", nullptr},  // back at 73 s
        {1000000, nullptr, "88.000 秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downForMs);
        const QString before = LogText();
        m_now = std::chrono::milliseconds(0);
        Run(13000, c.downForMs, 100000);
        const QString log = LogText().mid(before.size());
        EXPECT_EQ(log.count(QStringLiteral("处理器连接中断, 等待重新连接")), c.back || c.stopped ? 1 : 0) << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("处理器连接恢复, 中断了 ") + QString::fromUtf8(c.back ? c.back : "")), c.back != nullptr)
            << log.toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("处理器连接监视停止, 连接已中断 ") + QString::fromUtf8(c.stopped ? c.stopped : "")),
                  c.stopped != nullptr)
            << log.toStdString();
    }
}

}  // namespace outagelengthtest
