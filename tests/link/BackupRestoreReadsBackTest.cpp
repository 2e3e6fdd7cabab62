// The restore from a backup (command 33325) while connected, against the simulated processor with
// the frame and its wall view: the processor keeps its windows through the restore, so each wall
// ends as the processor holds its group (read back, another station's changes since the connect
// included), on a splicing processor and on the simulated matrix, each with four groups holding
// windows. A group whose list is refused or held keeps what its wall showed, as does every wall
// when the link is down; those walls are unread, and the restore's prompt says the walls could not
// be read.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>

namespace backuprestorereadsbacktest {

constexpr uint kRestore = 33325;
// The retry's second: long enough that it reads nothing while a case runs.
constexpr unsigned kRetrySecondMs = 60000;
constexpr int kGroups = 4;

// Window n of a group g is 200·g + n: input 1 on the first screen, input 3 on the second.
int WindowOf(int group, int n)
{
    return 200 * group + n;
}

// processor-basic.json with four groups of two 1920 x 1080 screens side by side, each holding its
// two windows; on the simulated matrix (type 2) in screens.
QByteArray FourGroups(bool bSimMatrix)
{
    QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld(bSimMatrix)).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    const QJsonObject resolution = processor.value(QStringLiteral("groups")).toArray()[0].toObject().value(
        QStringLiteral("resolution")).toObject();
    QJsonArray groups;
    for (int g = 0; g < kGroups; ++g) {
        const auto window = [&](int n, int card, const QJsonArray& rect) {
            return QJsonObject{{"id", WindowOf(g, n)},
                               {"card", card},
                               {"channel", 1},
                               {"cut", QJsonArray{0, 1920, 0, 1080}},
                               {"rect", rect}};
        };
        const QJsonArray first = bSimMatrix ? QJsonArray{0, 0, 0, 0} : QJsonArray{0, 0, 1919, 1079};
        const QJsonArray second = bSimMatrix ? QJsonArray{1, 0, 1, 0} : QJsonArray{1920, 0, 3839, 1079};
        groups.append(QJsonObject{{"group", g},
                                  {"enabled", 1},
                                  {"cols", 2},
                                  {"rows", 1},
                                  {"gapH", 0},
                                  {"gapV", 0},
                                  {"resolution", resolution},
                                  {"windows", QJsonArray{window(1, 1, first), window(2, 3, second)}}});
    }
    processor[QStringLiteral("groups")] = groups;
    processor[QStringLiteral("scenes")] = QJsonArray();
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

class backupRestoreReadsBack : public QuickLinkViewTest {
protected:
    void SetUp() override
    {
        SetUpQuickLink(kRetrySecondMs);
        ShowWall();
    }

    void TearDown() override
    {
        CMainFrame::SetBackupFolderChooser({});
        QuickLinkViewTest::TearDown();
    }

    // The frame connected to the four groups as processor type `type`, with the watcher on; each
    // wall then shows its group as the processor holds it.
    void ConnectTo(int type)
    {
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(FourGroups(type == 2)));
        UseSimController(type);
        m_frame->LoadControllerConfig(1);
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
        m_frame->m_bAutoCheckSourceList = 1;
        ASSERT_EQ(Connect(), 1);
        for (int g = 0; g < kGroups; ++g) {
            ASSERT_EQ(Wall(g), m_sim.WindowsById(g)) << "group " << g + 1 << " after the connect";
            ASSERT_EQ(Wall(g).size(), 2u);
        }
    }

    // What a wall shows, as the simulator gives its group: each window's input and the rectangle
    // the processor holds it at (whole screens on the simulated matrix, wall pixels otherwise).
    wallreads::WallList Wall(int group) const
    {
        wallreads::WallList out;
        for (const tagWallWindow& w : m_view->m_wall.windows[group]) {
            out[w.nPos] = g_nProcessorType == 2
                              ? std::vector<int>{w.nSource, w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3]}
                              : std::vector<int>{w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
        }
        return out;
    }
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

    static QString WallsNotRead()
    {
        return QStringLiteral("备份文件,恢复成功!\n未能从处理器读取拼接墙的窗口: 各屏组仍显示恢复前的窗口, "
                              "可能不是处理器现有的窗口");
    }

    testsupport::TempFolder m_backup;
};

// Connected: every wall is its group as the processor holds it after the restore, another station's
// closes included; nothing is unread and the restore says only that it is done. A group whose list
// read is refused keeps what its wall showed, unread, and the prompt says so; the others are read.
// A read held past the library's time limit leaves its group and those after it so.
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
        const QStringList prompts = Restore();
        for (int g = 0; g < kGroups; ++g) {
            SCOPED_TRACE(testing::Message() << "group " << g + 1);
            // A call nobody answered is the link lost to the library: the groups after it are not
            // read either.
            const bool kept = c.spoiled >= 0 && (c.held ? g >= c.spoiled : g == c.spoiled);
            if (kept) {
                EXPECT_EQ(Wall(g), before[static_cast<size_t>(g)]) << "the wall did not keep what it showed";
                EXPECT_TRUE(CWallChanges::Get().Unread(g));
            } else {
                EXPECT_EQ(Wall(g), m_sim.WindowsById(g));
                EXPECT_FALSE(CWallChanges::Get().Unread(g));
            }
        }
        EXPECT_EQ(prompts, QStringList{c.spoiled >= 0 ? WallsNotRead() : QStringLiteral("备份文件,恢复成功!")});
        if (c.spoiled >= 0) {
            EXPECT_TRUE(m_frame->GetOperatorNotice().contains(
                DeviceFailureText({DeviceFailure::GroupWallNotRead, {QString::number(c.spoiled + 1)}}, GetLanguageIndex())))
                << m_frame->GetOperatorNotice().toStdString();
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
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
        EXPECT_EQ(Restore(), QStringList{WallsNotRead()});
        EXPECT_EQ(Walls(), before);
        for (int g = 0; g < kGroups; ++g)
            EXPECT_TRUE(CWallChanges::Get().Unread(g)) << "group " << g + 1;
        ASSERT_TRUE(m_sim.Resume());
    }
}

}  // namespace backuprestorereadsbacktest
