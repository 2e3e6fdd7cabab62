// The notices of a flood to an alarm client that never answers: those dropped are all counted in
// the daily log, the last of them within a second even when no further notice comes.
#include "app/Log.h"
#include "scenes/AlarmNoticeQueue.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace alarmnoticecounttest {

class alarmNoticeCount : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SetLogDir(LogDir()), 1);
        ASSERT_TRUE(m_silentClient.bind(QHostAddress::LocalHost, 0));
        m_settings.strClientIP = QStringLiteral("127.0.0.1");
        m_settings.nRemotePort = m_silentClient.localPort();
        m_settings.nLocalPort = 0;
    }

    QString LogDir() const { return m_folder.Path() + QStringLiteral("Log"); }

    // The drops the daily log counts, over all its lines.
    int LoggedDrops() const
    {
        static const QRegularExpression count(QStringLiteral("丢弃 (\\d+) 条通知"));
        int sum = 0;
        for (const QRegularExpressionMatch& m : count.globalMatch(testsupport::DailyLogs(LogDir())))
            sum += m.captured(1).toInt();
        return sum;
    }

    // Pushes notices of changing channels; how many were dropped.
    static int Flood(CAlarmNoticeQueue& queue, int notices)
    {
        int dropped = 0;
        for (int i = 0; i < notices; ++i)
            dropped += queue.Push(i % 100) ? 0 : 1;
        return dropped;
    }

    testsupport::TempFolder m_folder;
    QUdpSocket m_silentClient;  // receives and never answers
    tagAlarmServiceSettings m_settings;
};

TEST_F(alarmNoticeCount, EveryDroppedNoticeReachesTheLogWithoutAFurtherOne)
{
    int dropped = 0;
    {
        CAlarmNoticeQueue queue(m_settings);
        // One goes out and awaits its answer, the queue's worth waits, the rest is dropped.
        dropped = Flood(queue, 10000);
        EXPECT_EQ(dropped, 10000 - 1 - CAlarmNoticeQueue::kMaxWaiting);
        EXPECT_EQ(queue.Waiting(), CAlarmNoticeQueue::kMaxWaiting);
        EXPECT_TRUE(QTest::qWaitFor([&] { return LoggedDrops() == dropped; }, 10000))
            << LoggedDrops() << " of " << dropped << " logged";

        // Drops the log has not told yet when the queue goes are written as it goes.
        const int more = Flood(queue, 500);
        EXPECT_GT(more, 0);
        dropped += more;
    }
    EXPECT_EQ(LoggedDrops(), dropped);
    EXPECT_TRUE(testsupport::DailyLogs(LogDir()).contains(QStringLiteral("127.0.0.1:%1").arg(m_settings.nRemotePort)));
}

}  // namespace alarmnoticecounttest
