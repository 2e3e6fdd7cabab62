/*
 * Checks the daily log writer: the form of an entry, the choice of file by date, the cut of long
 * texts, writing from several threads, and the result when the folder cannot be made. The fixture
 * points the log at a scratch folder and replaces its clock by one that returns g_fakeNow. A test
 * that reads a log back therefore sets the time first, then writes, then opens the file named
 * after that day.
 */
#include "app/Log.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Atomic because the writer threads of one test read it through FakeClock at the same time.
std::atomic<std::time_t> g_fakeNow{0};
std::time_t FakeClock() { return g_fakeNow.load(); }

// std::tm counts years from 1900 and months from 0, so 2026, 3 become 126 and 2. mktime takes the
// fields as local time, so the expected hours hold in whatever time zone the test runs.
std::time_t LocalTime(int y, int mo, int d, int h, int mi, int s)
{
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // -1 lets mktime find out whether summer time applies; a fixed 0 could shift the July entries
    // by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class log : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Path() is joined without a slash and so has to end in one, as ReadLog looks below
        // "Log/". If this fails, gtest skips the test body.
        ASSERT_TRUE(SetLogDir(folder.Path() + "Log"));
        SetLogClock(&FakeClock);
    }
    // Takes FakeClock out again, so that later tests in the same process do not log at a frozen
    // time.
    void TearDown() override { SetLogClock(nullptr); }
    QByteArray ReadLog(const char* name) const { return folder.Read(QString("Log/") + name); }

    testsupport::TempFolder folder;
};

TEST_F(log, EntryIsNewlineTimePrefixAndTextWithoutTrailingNewline)
{
    g_fakeNow = LocalTime(2026, 3, 4, 9, 5, 7);
    EXPECT_EQ(0, WriteLog(GetLogDir(), 0, "%s", "connected"));
    EXPECT_EQ(0, WriteLog(GetLogDir(), 0, "%d windows\n", 3));
    // The line break comes before an entry, not after it. The last one here is the message's own,
    // passed through.
    EXPECT_EQ(QByteArray("\n[09:05:07]:connected\n[09:05:07]:3 windows\n"), ReadLog("2026_03_04.log"));
}

TEST_F(log, EntriesAcrossMidnightLandInTwoFiles)
{
    g_fakeNow = LocalTime(2026, 12, 31, 23, 59, 59);
    WriteLog(GetLogDir(), 0, "before");
    g_fakeNow = LocalTime(2027, 1, 1, 0, 0, 1);
    WriteLog(GetLogDir(), 0, "after");
    EXPECT_EQ(QByteArray("\n[23:59:59]:before"), ReadLog("2026_12_31.log"));
    EXPECT_EQ(QByteArray("\n[00:00:01]:after"), ReadLog("2027_01_01.log"));
}

// The daily log is read with the operator's Linux tools: every entry is valid UTF-8 and the Chinese
// operator texts come back as they were written, also where a long entry is cut.
class logEncoding : public log {};

TEST_F(logEncoding, EntriesAreValidUtf8WithTheChineseTextsIntact)
{
    g_fakeNow = LocalTime(2026, 5, 6, 12, 0, 0);
    // Seven characters take 19 bytes in UTF-8, so 1000 repeats make 19000 bytes, well over what
    // one entry holds.
    const QString longChinese = QString::fromUtf8("屏组1关屏失败").repeated(1000);
    const QString texts[] = {QString::fromUtf8("处理器连接超时"), QString::fromUtf8("屏组1关屏失败, 协议0"),
                             QString::fromUtf8("mixed 混合 text"), longChinese};
    for (const QString& text : texts)
        EXPECT_EQ(0, WriteLog(GetLogDir(), 0, "%s", text.toUtf8().constData()));

    const QByteArray file = ReadLog("2026_05_06.log");
    // Stateless makes a sequence left incomplete at the end count as an error instead of being
    // kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(file);
    ASSERT_FALSE(decoder.hasError());
    const QStringList entries = decoded.split(QStringLiteral("\n[12:00:00]:"), Qt::SkipEmptyParts);
    ASSERT_EQ(4, entries.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts[i], entries[i]);
    // The overlong entry is cut on a character boundary, never inside one.
    EXPECT_TRUE(longChinese.startsWith(entries[3]));
    // An empty entry would pass startsWith as well, hence the lower bound.
    EXPECT_GT(entries[3].size(), 1000);
}

TEST_F(log, OverlongTextIsCut)
{
    g_fakeNow = LocalTime(2026, 5, 6, 12, 0, 0);
    const std::string longText(50000, 'x');
    EXPECT_EQ(0, WriteLog(GetLogDir(), 0, "%s", longText.c_str()));
    const QByteArray file = ReadLog("2026_05_06.log");
    EXPECT_GT(file.size(), 10000);
    // The 12 bytes are the line break, the ten of "[12:00:00]" and the colon, which leaves fewer
    // than 10240 for the text.
    EXPECT_LT(file.size(), 10240 + 12);
}

TEST_F(log, ManyThreadsNeverInterleaveEntries)
{
    g_fakeNow = LocalTime(2026, 7, 8, 10, 11, 12);
    const std::string payload(300, 'p');
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. payload may be a reference
        // since the threads are joined before it goes away.
        threads.emplace_back([t, &payload] {
            for (int i = 0; i < 500; ++i)
                WriteLog(GetLogDir(), 0, "<t%d i%d %s>", t, i, payload.c_str());
        });
    }
    for (auto& th : threads)
        th.join();

    const QString text = QString::fromLatin1(ReadLog("2026_07_08.log"));
    const QStringList entries = text.split("\n[10:11:12]:", Qt::SkipEmptyParts);
    ASSERT_EQ(4000, entries.size());
    // Anchored at both ends: a piece of another thread's entry inside this one breaks the match,
    // even if the count of 8 x 500 entries still came out right.
    const QRegularExpression whole(QString("^<t(\\d) i(\\d+) p{300}>$"));
    std::vector<int> perThread(8, 0);
    for (const QString& e : entries) {
        const auto m = whole.match(e);
        ASSERT_TRUE(m.hasMatch()) << e.left(80).toStdString();
        ++perThread[m.captured(1).toInt()];
    }
    for (int n : perThread)
        EXPECT_EQ(500, n);
}

TEST_F(log, FolderThatCannotBeCreatedMakesWriteLogReturnMinusOne)
{
    ASSERT_TRUE(folder.Write("blocker", "a file where a folder should be"));
    EXPECT_FALSE(SetLogDir(folder.Path() + "blocker/Log"));
    // The -1 shows that the refused folder stays in effect; a fall back to the fixture's folder
    // would have let this entry through.
    EXPECT_EQ(-1, WriteLog(GetLogDir(), 0, "lost"));
}

}  // namespace
