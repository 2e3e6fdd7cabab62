// The restore from a backup (command 33325, picked and confirmed) while connected to a processor
// that stops answering, with the frame, its wall view and the connection watcher, on a splicing
// processor and on the simulated matrix of one, two and four groups: one read goes out before the
// restore's prompt, and the prompt says which walls the restore read and which a later read will
// read, true when it shows. With one group's read held past the time limit the walls before it are
// read, the prompt says so, and the link's return reads the others.
#include "link/RestoreFixture.h"

namespace restorereplylimittest {

constexpr uint kRestore = 33325;
constexpr int kMaxGroups = 4;

QString Restored()
{
    return QStringLiteral("备份文件,恢复成功!");
}

// Groups numbered from 1, as the prompt lists them.
QString Numbers(int from, int to)
{
    QStringList numbers;
    for (int g = from; g <= to; ++g)
        numbers << QString::number(g);
    return numbers.join(QStringLiteral(", "));
}

class restoreWithinOneReplyLimit : public RestoreLinkTest {
protected:
    struct Shown {
        QString text;
        std::vector<std::string> calls;  // what reached the processor from the confirmation on
        unsigned unread = 0;             // the groups unread as the prompt showed, by bit
    };

    // The operator's restore of this installation's backup, picked and confirmed; the restore's
    // prompt as it showed.
    Shown Restore()
    {
        for (const char* file : {"Controllers/Config/MultiDevice.xml", "Controllers/Config/setting.ini"}) {
            const QString name = QString::fromLatin1(file);
            if (QFile::exists(m_folder.File(name)))
                EXPECT_TRUE(m_backup.Write(name, m_folder.Read(name)));
        }
        EXPECT_TRUE(m_backup.Write(QStringLiteral("Controllers/1/Layouts/readme.txt"), "no scene"));
        CMainFrame::SetBackupFolderChooser([this](QWidget*) { return m_backup.Path(); });
        Shown shown;
        int prompts = 0;
        const PromptHandler before = SetPromptHandler([&](const QString& text, PromptKind kind) {
            if (kind == PromptKind::Confirm) {
                contrl::ForgetSentCalls();
                return true;
            }
            if (++prompts == 1) {
                shown.text = text;
                shown.calls = contrl::SentCalls();
                for (int g = 0; g < kMaxGroups; ++g)
                    shown.unread |= CWallChanges::Get().Unread(g) ? 1u << g : 0u;
            }
            return true;
        });
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kRestore));
        SetPromptHandler(before);
        return shown;
    }

    testsupport::TempFolder m_backup;
    wallreads::CWatcherPollGate m_polls;
};

// Silent from before the confirmation: the restore's first read is the one call, no wall is read,
// and the prompt says that every group is read again once the processor answers, each unread then.
TEST_F(restoreWithinOneReplyLimit, OneReadGoesOutAndThePromptSaysWhatWasRead)
{
    for (const int type : {4, 2}) {
        for (const int groups : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << (type == 4 ? "a splicing processor" : "the simulated matrix") << ", "
                                            << groups << " group(s)");
            ASSERT_NO_FATAL_FAILURE(ConnectToGroups(type, groups));
            ASSERT_TRUE(m_sim.Silence());
            const Shown shown = Restore();
            EXPECT_EQ(shown.calls, std::vector<std::string>{"HT_GetScreenWallEnableStatus"})
                << "more than the one read went out before the prompt";
            EXPECT_EQ(shown.text,
                      Restored() + QStringLiteral("\n屏组 %1 未能读回: 仍显示恢复前的窗口, 处理器应答后将自动重新读取")
                                       .arg(Numbers(1, groups)));
            EXPECT_EQ(shown.unread, (1u << groups) - 1);
            ASSERT_TRUE(m_sim.Resume());
        }
    }
}

// Group 2's window list held past the time limit: group 1 is read, the prompt says so and that
// groups 2 to 4 are read again, which they are unread then; the link's return reads them.
TEST_F(restoreWithinOneReplyLimit, WithOneGroupsReadHeldThePromptIsTrueAndTheLinksReturnReadsTheRest)
{
    for (const int type : {4, 2}) {
        SCOPED_TRACE(type == 4 ? "a splicing processor" : "the simulated matrix");
        ASSERT_NO_FATAL_FAILURE(ConnectToGroups(type, kMaxGroups));
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/1"), 1500));
        const Shown shown = Restore();
        EXPECT_EQ(shown.text,
                  Restored() + QStringLiteral("\n已从处理器读回屏组 1 的窗口") +
                      QStringLiteral("\n屏组 2, 3, 4 未能读回: 仍显示恢复前的窗口, 处理器应答后将自动重新读取"));
        EXPECT_EQ(shown.unread, 0b1110u);
        // The watcher finds the link lost, then back, and reads the groups left unread.
        EXPECT_TRUE(m_polls.PollsUntil(
            [&] {
                for (int g = 0; g < kMaxGroups; ++g) {
                    if (CWallChanges::Get().Unread(g))
                        return false;
                }
                return true;
            },
            kLinkWaitMs));
        for (int g = 0; g < kMaxGroups; ++g)
            EXPECT_EQ(wallreads::HeldWall(*m_view, g), m_sim.WindowsById(g)) << "group " << g + 1;
    }
}

}  // namespace restorereplylimittest
