// The restore from a backup (command 33325, picked and confirmed) and the
// program's daily log, with the frame connected to the simulated processor:
// backups of this installation taken on one day and on an earlier one, work
// logged after them, restores on one day and of the earlier backup. No line the
// program wrote is lost, those another thread writes while the restore copies
// included; a day only the backup logged is added; the restore's own line
// follows the copy.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "frame/BackupRestore.h"

#include <QDateTime>
#include <QDirIterator>

#include <atomic>
#include <thread>

namespace restorekeepslogtest {

constexpr uint kConnect = 33220;
constexpr uint kDisconnect = 33221;
constexpr uint kRestore = 33325;

std::atomic<std::time_t> g_now{0};
std::time_t Now()
{
    return g_now.load();
}

QString DayLog(const QDate& day)
{
    return QStringLiteral("Log/%1.log").arg(day.toString(QStringLiteral("yyyy_MM_dd")));
}

class restoreKeepsTheProgramsLog : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        SetAt(m_first, 9);
        SetLogClock(&Now);
        UseSimController(4);
        m_frame->LoadControllerConfig(1);
        ShowWall();
        CMainFrame::SetBackupFolderChooser([this](QWidget*) { return m_strPick; });
    }

    void TearDown() override
    {
        CMainFrame::SetBackupFolderChooser({});
        SetLogClock(nullptr);
        ConnectViewTest::TearDown();
    }

    static void SetAt(const QDate& day, int hour) { g_now = QDateTime(day, QTime(hour, 0)).toSecsSinceEpoch(); }

    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }

    // An hour of the operator's work as the log keeps it: Connect, then
    // Disconnect.
    void Work()
    {
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        ASSERT_TRUE(Send(kConnect));
        ASSERT_TRUE(!m_frame->IsConnecting() || WaitForEnd(spy));
        ASSERT_EQ(m_frame->m_bOnline, 1);
        ASSERT_TRUE(Send(kDisconnect));
    }

    // A backup of this installation: its restored folders copied as they are now.
    void TakeBackup(const testsupport::TempFolder& backup)
    {
        for (const QString& folder : CBackupRestore::Folders()) {
            QDirIterator it(m_folder.File(folder), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                ASSERT_TRUE(backup.Write(QDir(m_folder.Path()).relativeFilePath(path),
                                         m_folder.Read(QDir(m_folder.Path()).relativeFilePath(path))));
            }
        }
    }

    // The operator restores that backup; the prompts after the confirmation.
    // Meanwhile another thread logs lines of its own, as the program's workers
    // do; they are returned in *written.
    QStringList Restore(const testsupport::TempFolder& backup, QStringList* written)
    {
        m_strPick = backup.Path();
        testsupport::PromptRecorder prompts;
        std::atomic<bool> stop{false};
        std::atomic<int> lines{0};
        std::thread worker([&] {
            while (!stop.load()) {
                WriteLog(GetLogDir(), 0, "worker line %06d", lines.load());
                ++lines;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        EXPECT_TRUE(Send(kRestore));
        stop = true;
        worker.join();
        for (int i = 0; i < lines.load(); ++i)
            *written << QStringLiteral("worker line %1").arg(i, 6, 10, QLatin1Char('0'));
        QStringList texts = prompts.Texts();
        if (!texts.isEmpty())
            texts.removeFirst();  // the confirmation
        return texts;
    }

    QString Day(const QDate& day) const { return QString::fromUtf8(m_folder.Read(DayLog(day))); }

    // Each day's log of the program before the restore is kept whole at its
    // start, and every line another thread wrote while the restore ran follows in
    // the order written; the restore's own line follows what the day held before,
    // and no earlier restore's line is lost.
    void ExpectKept(const std::map<QDate, QString>& before, const QDate& today, const QStringList& written)
    {
        for (const auto& [day, text] : before) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            EXPECT_TRUE(Day(day).startsWith(text)) << "the program's lines of that day were lost";
        }
        const QString now = Day(today);
        const qsizetype start = before.count(today) ? before.at(today).size() : 0;
        qsizetype at = start;
        for (const QString& line : written) {
            at = now.indexOf(line, at);
            ASSERT_GE(at, 0) << "a line written while the restore ran is lost: " << line.toStdString();
        }
        EXPECT_GE(now.lastIndexOf(QStringLiteral("配置已从备份文件夹恢复")), start)
            << "the restore's line is not after the copy";
        EXPECT_EQ(now.count(QStringLiteral("配置已从备份文件夹恢复")), m_nRestores);
    }

    std::map<QDate, QString> Logs(std::initializer_list<QDate> days) const
    {
        std::map<QDate, QString> logs;
        for (const QDate& day : days)
            logs[day] = Day(day);
        return logs;
    }

    const QDate m_first{2026, 3, 1};
    const QDate m_second{2026, 3, 2};
    QString m_strPick;
    int m_nRestores = 0;
};

TEST_F(restoreKeepsTheProgramsLog, EveryLineTheProgramWroteStaysAndADayOnlyTheBackupHasIsAdded)
{
    // The first day: work, a backup of the day, and the operator's clearing out
    // of that day's log.
    ASSERT_NO_FATAL_FAILURE(Work());
    testsupport::TempFolder earlier;
    ASSERT_NO_FATAL_FAILURE(TakeBackup(earlier));
    const QString firstDay = Day(m_first);
    ASSERT_FALSE(firstDay.isEmpty());
    ASSERT_TRUE(QFile::remove(m_folder.File(DayLog(m_first))));

    // The second day: work, a backup, an hour of work, a restore of that backup;
    // an hour of work and the same restore again.
    SetAt(m_second, 9);
    ASSERT_NO_FATAL_FAILURE(Work());
    testsupport::TempFolder sameDay;
    ASSERT_NO_FATAL_FAILURE(TakeBackup(sameDay));
    for (const int hour : {10, 12}) {
        SCOPED_TRACE(testing::Message() << "a restore at " << hour << " o'clock");
        SetAt(m_second, hour);
        ASSERT_NO_FATAL_FAILURE(Work());
        const auto before = Logs({m_second});
        QStringList written;
        EXPECT_EQ(Restore(sameDay, &written), QStringList{QStringLiteral("备份文件,恢复成功!")});
        ++m_nRestores;
        ExpectKept(before, m_second, written);
        EXPECT_FALSE(QFile::exists(m_folder.File(DayLog(m_first))));
    }

    // The earlier day's backup: its day comes back as it was, the program's days
    // stay.
    SetAt(m_second, 14);
    ASSERT_NO_FATAL_FAILURE(Work());
    const auto before = Logs({m_second});
    QStringList written;
    EXPECT_EQ(Restore(earlier, &written), QStringList{QStringLiteral("备份文件,恢复成功!")});
    ++m_nRestores;
    ExpectKept(before, m_second, written);
    EXPECT_EQ(Day(m_first), firstDay);
}

}  // namespace restorekeepslogtest
