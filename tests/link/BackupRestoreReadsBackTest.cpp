// The restore from a backup (command 33325) while connected, against the simulated processor with
// the frame and its wall view: the processor keeps its windows through the restore, so each wall
// ends as the processor holds its group (read back, another station's changes since the connect
// included), on a splicing processor and on the simulated matrix, each with four groups holding
// windows. A group whose list is refused keeps what its wall showed; a read held past the time
// limit ends the read-back, so that group and every one after it keep theirs, with no call made
// for them; every wall keeps its own when the link is down. Those walls are unread, and the
// restore's prompt says which walls it read and which are read again once the processor answers.
// The watcher polls only when the test lets it, so what reaches the processor during the restore is
// the restore's.
#include "link/RestoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>

namespace backuprestorereadsbacktest {

constexpr uint kRestore = 33325;
constexpr int kGroups = 4;

using wallreads::FourGroups;
using wallreads::WindowOf;

class backupRestoreReadsBack : public RestoreLinkTest {
protected:
    // The calls the processor received for each group's list, and for the groups' enable states.
    std::vector<int> ListReads()
    {
        std::vector<int> reads;
        for (int g = 0; g < kGroups; ++g)
            reads.push_back(m_sim.CallCount(QStringLiteral("HT_QueryWindowList/%1").arg(g)));
        reads.push_back(m_sim.CallCount(QStringLiteral("HT_GetScreenWallEnableStatus")));
        return reads;
    }

    // The frame connected to the four groups as processor type `type`, each holding two windows.
    void ConnectTo(int type)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectToGroups(type, kGroups));
        for (int g = 0; g < kGroups; ++g)
            ASSERT_EQ(Wall(g).size(), 2u);
    }

    wallreads::WallList Wall(int group) const { return wallreads::HeldWall(*m_view, group); }
    std::array<wallreads::WallList, kGroups> Walls() const
    {
        std::array<wallreads::WallList, kGroups> walls;
        for (int g = 0; g < kGroups; ++g)
            walls[static_cast<size_t>(g)] = Wall(g);
        return walls;
    }

    // Another station closes group 2's second window and group 4's first: the walls do not show it.
    void AnotherStationCloses()
    {
        const long other = ConnectLibrary();
        ASSERT_GE(other, 0);
        ASSERT_TRUE(HT_ShutDownWindow(other, WindowOf(1, 2)));
        ASSERT_TRUE(HT_ShutDownWindow(other, WindowOf(3, 1)));
        HT_CloseConnection(other);
        ASSERT_EQ(m_sim.WindowsById(1).size(), 1u);
        ASSERT_EQ(m_sim.WindowsById(3).size(), 1u);
    }

    // The operator's restore from a backup holding this controller list and no scene, picked and
    // confirmed; the prompts after the confirmation.
    QStringList Restore()
    {
        EXPECT_TRUE(m_backup.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                                   m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"))));
        EXPECT_TRUE(m_backup.Write(QStringLiteral("Controllers/1/Layouts/readme.txt"), "no scene"));
        CMainFrame::SetBackupFolderChooser([this](QWidget*) { return m_backup.Path(); });
        testsupport::PromptRecorder prompts;
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kRestore));
        QStringList texts = prompts.Texts();
        if (!texts.isEmpty() && texts.front().contains(QDir::toNativeSeparators(m_backup.Path())))
            texts.removeFirst();
        return texts;
    }

    // The restore's prompt when it read the groups `read` (numbered from 1, joined) and left
    // `unread` to the retry or the link's return.
    static QString WallsNotRead(const QString& read, const QString& unread)
    {
        QString text = QStringLiteral("备份文件,恢复成功!");
        if (!read.isEmpty())
            text += QStringLiteral("\n已从处理器读回屏组 %1 的窗口").arg(read);
        return text + QStringLiteral("\n屏组 %1 未能读回: 仍显示恢复前的窗口, 处理器应答后将自动重新读取").arg(unread);
    }

    testsupport::TempFolder m_backup;
    wallreads::CWatcherPollGate m_polls;
};

// Connected: every wall is its group as the processor holds it after the restore, another station's
// closes included; nothing is unread and the restore says only that it is done. A group whose list
// read is refused keeps what its wall showed, unread, and the prompt says so; the others are read.
// A read held past the library's time limit leaves its group and those after it so, and the
// restore asks nothing of those after it; the link's return reads them.
TEST_F(backupRestoreReadsBack, EachWallEndsAsTheProcessorHoldsItsGroupOrKeepsWhatItShowedUnread)
{
    struct Case {
        const char* what;
        int type;
        int spoiled;  // the group whose list read is spoiled; -1 none
        bool held;    // held past the time limit, else refused
    };
    const Case cases[] = {
        {"a splicing processor", 4, -1, false},
        {"a splicing processor, group 3's read refused", 4, 2, false},
        {"a splicing processor, group 2's read held", 4, 1, true},
        {"the simulated matrix", 2, -1, false},
        {"the simulated matrix, group 3's read refused", 2, 2, false},
        {"the simulated matrix, group 2's read held", 2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ConnectTo(c.type));
        ASSERT_NO_FATAL_FAILURE(AnotherStationCloses());
        const std::array<wallreads::WallList, kGroups> before = Walls();
        if (c.spoiled >= 0) {
            const QString call = QStringLiteral("HT_QueryWindowList/%1").arg(c.spoiled);
            ASSERT_TRUE(c.held ? m_sim.Delay(call, 1500) : m_sim.Refuse(call));
        }
        const std::vector<int> readsBefore = ListReads();
        const QStringList prompts = Restore();
        const std::vector<int> reads = ListReads();
        for (int g = 0; g < kGroups; ++g) {
            SCOPED_TRACE(testing::Message() << "group " << g + 1);
            // A call nobody answered is the link lost to the library: the groups after it are not
            // read either.
            const bool kept = c.spoiled >= 0 && (c.held ? g >= c.spoiled : g == c.spoiled);
            // After a read nobody answered nothing more is asked.
            const bool asked = !c.held || g <= c.spoiled;
            EXPECT_EQ(reads[static_cast<size_t>(g)] - readsBefore[static_cast<size_t>(g)], asked ? 1 : 0);
            if (kept) {
                EXPECT_EQ(Wall(g), before[static_cast<size_t>(g)]) << "the wall did not keep what it showed";
                EXPECT_TRUE(CWallChanges::Get().Unread(g));
            } else {
                EXPECT_EQ(Wall(g), m_sim.WindowsById(g));
                EXPECT_FALSE(CWallChanges::Get().Unread(g));
            }
        }
        QStringList read, unread;
        for (int g = 0; g < kGroups; ++g) {
            const bool kept = c.spoiled >= 0 && (c.held ? g >= c.spoiled : g == c.spoiled);
            (kept ? unread : read) << QString::number(g + 1);
        }
        EXPECT_EQ(prompts, QStringList{c.spoiled >= 0 ? WallsNotRead(read.join(QStringLiteral(", ")),
                                                                     unread.join(QStringLiteral(", ")))
                                                      : QStringLiteral("备份文件,恢复成功!")});
        EXPECT_EQ(reads[kGroups] - readsBefore[kGroups], c.held ? c.spoiled + 1 : kGroups);
        if (c.spoiled >= 0) {
            EXPECT_TRUE(m_frame->GetOperatorNotice().contains(
                DeviceFailureText({DeviceFailure::GroupWallNotRead, {QString::number(c.spoiled + 1)}}, GetLanguageIndex())))
                << m_frame->GetOperatorNotice().toStdString();
        }
        if (c.held) {
            // The watcher finds the link lost, then back, and reads the groups left unread.
            EXPECT_TRUE(m_polls.PollsUntil(
                [&] {
                    for (int g = 0; g < kGroups; ++g) {
                        if (CWallChanges::Get().Unread(g))
                            return false;
                    }
                    return true;
                },
                kLinkWaitMs));
            for (int g = 0; g < kGroups; ++g)
                EXPECT_EQ(Wall(g), m_sim.WindowsById(g)) << "group " << g + 1 << " after the link's return";
        }
    }
}

// The link down (the watcher noticed): every wall keeps what it showed, unread, and the prompt says
// the walls could not be read.
TEST_F(backupRestoreReadsBack, WithTheLinkDownEveryWallKeepsWhatItShowedUnread)
{
    for (const int type : {4, 2}) {
        SCOPED_TRACE(type == 4 ? "a splicing processor" : "the simulated matrix");
        ASSERT_NO_FATAL_FAILURE(ConnectTo(type));
        ASSERT_NO_FATAL_FAILURE(AnotherStationCloses());
        const std::array<wallreads::WallList, kGroups> before = Walls();
        ASSERT_TRUE(m_sim.Silence());
        ASSERT_TRUE(m_polls.PollsUntil([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
        EXPECT_EQ(Restore(), QStringList{WallsNotRead(QString(), QStringLiteral("1, 2, 3, 4"))});
        EXPECT_EQ(Walls(), before);
        for (int g = 0; g < kGroups; ++g)
            EXPECT_TRUE(CWallChanges::Get().Unread(g)) << "group " << g + 1;
        ASSERT_TRUE(m_sim.Resume());
    }
}

}  // namespace backuprestorereadsbacktest
