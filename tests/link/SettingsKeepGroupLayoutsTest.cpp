// The reloads of the global settings file while connected, against the simulated processor with the
// whole frame: the communication settings' OK, the restore from a backup and the restore with the
// import to the processor leave each screen group as the processor lists it (enable, grid, gaps,
// screen size), whatever layout the file holds for it, or none; a window the operator moves on the
// second group afterwards lands on the processor's screen it was dropped on.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/DialogResult.h"
#include "frame/FrameDialogs.h"
#include "support/FrameDialogFakes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <functional>

namespace settingskeepgrouplayoutstest {

// A group as the processor lists it.
struct GroupLayout {
    int enabled;
    int cols;
    int rows;
    int gapH;
    int gapV;
    int width;
    int height;
};

// Four groups of four layouts: 1 x 1, 2 x 1, 2 x 2 with gaps (of 1024 x 768 screens) and a
// disabled 3 x 3.
constexpr std::array<GroupLayout, 4> kListed = {{
    {1, 1, 1, 0, 0, 1920, 1080},
    {1, 2, 1, 0, 0, 1920, 1080},
    {1, 2, 2, 16, 12, 1024, 768},
    {0, 3, 3, 0, 0, 1920, 1080},
}};

// The window of group 1 the operator moves: the whole first screen.
constexpr int kMoved = 21;

QJsonObject Resolution(const GroupLayout& g)
{
    const bool b1080 = g.width == 1920;
    return QJsonObject{{"mode", b1080 ? 3 : 1},
                       {"lineRate", b1080 ? 1125 : 806},
                       {"pixelRate", b1080 ? 2200 : 1344},
                       {"refreshRate", 60},
                       {"hFrontPorch", b1080 ? 88 : 24},
                       {"vFrontPorch", b1080 ? 4 : 3},
                       {"height", g.height},
                       {"width", g.width},
                       {"hSyncWidth", b1080 ? 44 : 136},
                       {"vSyncWidth", b1080 ? 5 : 6},
                       {"hPolarity", b1080 ? 1 : 0},
                       {"vPolarity", b1080 ? 1 : 0}};
}

// processor-basic.json with the four groups; on the simulated matrix its windows are in screens.
QByteArray FourLayouts(bool bSimMatrix)
{
    QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld(bSimMatrix)).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    QJsonArray groups;
    for (int n = 0; n < 4; ++n) {
        const GroupLayout& g = kListed[n];
        QJsonArray windows;
        if (n == 1) {
            const QJsonArray rect = bSimMatrix ? QJsonArray{0, 0, 0, 0} : QJsonArray{0, 0, 1919, 1079};
            windows.append(QJsonObject{{"id", kMoved}, {"card", 1}, {"cut", QJsonArray{0, 0, 0, 0}}, {"rect", rect}});
        }
        groups.append(QJsonObject{{"group", n},
                                  {"enabled", g.enabled},
                                  {"cols", g.cols},
                                  {"rows", g.rows},
                                  {"gapH", g.gapH},
                                  {"gapV", g.gapV},
                                  {"resolution", Resolution(g)},
                                  {"windows", windows}});
    }
    processor[QStringLiteral("groups")] = groups;
    processor[QStringLiteral("scenes")] = QJsonArray();
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

// The global settings file of the home: without a layout, or with another one for groups 2-4
// (rows, columns, gaps, as the splicing pages write it).
const QByteArray kNoLayout = "[SoftWare]\r\nSkin=2\r\n";
const QByteArray kOtherLayout = "[SoftWare]\r\nSkin=2\r\n"
                                "[Dev_1_OutComb]\r\npanel_0_comb_internal=1,1,0,0\r\n"
                                "panel_1_comb_internal=4,4,0,0\r\npanel_2_comb_internal=1,5,40,40\r\n"
                                "panel_3_comb_internal=1,1,0,0\r\n"
                                "[Dev_1_OutResolution]\r\npanel_1_selected=0\r\npanel_2_selected=0\r\n";

class settingsKeepGroupLayouts : public ConnectTest {
protected:
    void TearDown() override
    {
        CMainFrame::SetBackupFolderChooser({});
        if (m_view)
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        CConnectionWatcher::SetSecondForTests(0);
        ConnectTest::TearDown();
    }

    // The home's settings file holds `settings`; the whole frame, its controller loaded as at
    // start-up, is connected to the processor of the four layouts as processor type `type`. A
    // frame connected before lets its link go first.
    void ConnectWith(int type, const QByteArray& settings)
    {
        if (m_view && m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/setting.ini"), settings));
        platform::DropProfileCache();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("four.json"), FourLayouts(type == 2)));
        if (m_sim.IsRunning()) {
            ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("four.json"))));
        } else {
            ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("four.json"))));
        }
        UseSimController(type);
        if (!m_view)
            ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, false));
        m_frame->LoadControllerConfig(1);
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
        ASSERT_EQ(Connect(), 1);
        ASSERT_NO_FATAL_FAILURE(ExpectGroupsAsListed("the connect"));
    }

    // Each group's record and, for a group shown, its wall, as the processor lists the group.
    void ExpectGroupsAsListed(const char* after)
    {
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(testing::Message() << "after " << after << ", group " << n + 1);
            const GroupLayout& g = kListed[n];
            const tagPanelConfig& record = m_frame->m_PanelConfig[n];
            EXPECT_EQ(record.bEnabled, g.enabled);
            EXPECT_EQ((std::array<int, 4>{record.nCols, record.nRows, record.nGapH, record.nGapV}),
                      (std::array<int, 4>{g.cols, g.rows, g.gapH, g.gapV}));
            EXPECT_EQ((std::array<int, 2>{record.nUnitWidth, record.nUnitHeight}),
                      (std::array<int, 2>{g.width, g.height}));
            if (!g.enabled)
                continue;
            m_view->SelectPanel(n, 1);
            const tagPanelGeometry& wall = m_view->m_wall.geometry[n];
            EXPECT_EQ((std::array<int, 2>{wall.nCols, wall.nRows}), (std::array<int, 2>{g.cols, g.rows}));
        }
        m_view->SelectPanel(0, 1);
    }

    // The communication settings' OK; `meanwhile` runs in the dialog.
    void CommunicationSettingsOk(const std::function<void()>& meanwhile = {})
    {
        m_dialogs.Fake(QStringLiteral("CCommunicateSetting"), IDOK, [meanwhile](tagFrameDialogIo*) {
            if (meanwhile)
                meanwhile();
        });
        m_frame->OpenCommunicationSettings();
    }

    // A backup whose settings file holds the other layout (beside the controller list), picked
    // and confirmed.
    void PickBackup()
    {
        ASSERT_TRUE(m_backup.Write(QStringLiteral("Controllers/Config/setting.ini"), kOtherLayout));
        ASSERT_TRUE(m_backup.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                                   m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"))));
        ASSERT_TRUE(m_backup.Write(QStringLiteral("Controllers/1/Layouts/readme.txt"), "no scene"));
        CMainFrame::SetBackupFolderChooser([this](QWidget*) { return m_backup.Path(); });
        m_dialogs.Fake(QStringLiteral("CImportToDevice"), IDOK);
    }

    int Calls() { return static_cast<int>(m_sim.CallOrder().size()); }

    // The operator carries window kMoved of group 2 by half the wall's width, onto its second
    // screen; the rectangle the processor then holds.
    std::vector<int> MoveOnTheSecondGroup()
    {
        m_view->SelectPanel(1, 1);
        QCoreApplication::processEvents();
        const tagWallWindow* window = m_view->m_wall.FindWindow(kMoved, 1);
        if (!window) {
            ADD_FAILURE() << "the wall does not show the window";
            return {};
        }
        const CRect& rc = window->rcWindow;
        const QPoint from((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10);
        const QPoint to = from + QPoint(m_view->m_wall.geometry[1].rcWall.Width() / 2, 0);
        QWidget* vp = m_view->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(vp, (from + to) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
        const std::vector<int> held = m_sim.WindowsById(1)[kMoved];
        return held.empty() ? held : std::vector<int>(held.begin() + 1, held.end());
    }

    std::unique_ptr<CExampleView> m_view;
    testsupport::FrameDialogFakes m_dialogs;
    testsupport::TempFolder m_backup;
};

// Without a layout in the file, or with another one, on the splicing processor and on the
// simulated matrix: the OK and both restores leave every group as listed.
TEST_F(settingsKeepGroupLayouts, TheOkAndTheRestoresLeaveEveryGroupAsTheProcessorListsIt)
{
    struct Case {
        const char* what;
        int type;
        const QByteArray& settings;
    };
    const Case cases[] = {
        {"a splicing processor, no layout in the file", 4, kNoLayout},
        {"a splicing processor, another layout in the file", 4, kOtherLayout},
        {"the simulated matrix, no layout in the file", 2, kNoLayout},
        {"the simulated matrix, another layout in the file", 2, kOtherLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(ConnectWith(c.type, c.settings));
        const int calls = Calls();
        CommunicationSettingsOk();
        ExpectGroupsAsListed("the communication settings' OK");
        EXPECT_EQ(Calls(), calls) << "the OK asked the processor";

        ASSERT_NO_FATAL_FAILURE(PickBackup());
        ASSERT_EQ(m_frame->RestoreFromBackup(), 1);
        ExpectGroupsAsListed("the restore from a backup");
        ASSERT_EQ(m_frame->RestoreAndImportToDevice(), 1);
        ExpectGroupsAsListed("the restore with the import");
    }
}

// After the OK, a window carried onto the second screen of group 2 (two screens side by side on
// the processor) is held there; the settings file would have laid the group out as 4 x 4.
TEST_F(settingsKeepGroupLayouts, AMoveOnTheSecondGroupAfterTheOkLandsOnTheScreenItWasDroppedOn)
{
    ASSERT_NO_FATAL_FAILURE(ConnectWith(4, kOtherLayout));
    CommunicationSettingsOk();
    EXPECT_EQ(MoveOnTheSecondGroup(), (std::vector<int>{1920, 0, 3839, 1079}));
}

// The OK while the link is down keeps the last read, and the connect once the processor answers
// again reads the groups anew. (The OK stops the connection watcher and starts it again only on a
// link that is up: the operator connects.)
TEST_F(settingsKeepGroupLayouts, TheOkWithTheLinkDownKeepsTheLastRead)
{
    CConnectionWatcher::SetSecondForTests(10);
    ASSERT_NO_FATAL_FAILURE(ConnectWith(4, kOtherLayout + "[AUTOCHECKSOURCELIST]\r\nFLAG=1\r\nPollTime=12\r\n"));
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
    CommunicationSettingsOk();
    ExpectGroupsAsListed("the OK with the link down");

    ASSERT_TRUE(m_sim.Resume());
    ASSERT_EQ(Connect(), 1);
    ExpectGroupsAsListed("the connect after the link's return");
    EXPECT_EQ(MoveOnTheSecondGroup(), (std::vector<int>{1920, 0, 3839, 1079}));
}

// The OK with another port keeps the connected processor's groups; the next Connect reads the
// processor at that port, which lists only groups 1 and 2: the OK after it keeps those two as it
// lists them and gives groups 3 and 4 the file's layout.
TEST_F(settingsKeepGroupLayouts, TheOkWithAnotherPortKeepsTheConnectedProcessorsGroupsUntilTheNextConnect)
{
    ASSERT_NO_FATAL_FAILURE(ConnectWith(4, kOtherLayout));
    QJsonObject root = QJsonDocument::fromJson(FourLayouts(false)).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
    QJsonObject first = groups[0].toObject();
    first[QStringLiteral("cols")] = 3;
    groups = QJsonArray{first, groups[1]};
    processor[QStringLiteral("groups")] = groups;
    root[QStringLiteral("processor")] = processor;
    ASSERT_TRUE(m_folder.Write(QStringLiteral("two.json"), QJsonDocument(root).toJson()));
    testsupport::SimProcess other;
    ASSERT_TRUE(other.Start(m_folder.File(QStringLiteral("two.json"))));

    CommunicationSettingsOk([&] {
        tagControllerInfo record = CDeviceList::GetInstance().GetDevice(1);
        record.nPort = other.Port();
        ASSERT_TRUE(CDeviceList::GetInstance().UpdateDevice(1, record));
    });
    ExpectGroupsAsListed("the OK with another port");

    ASSERT_EQ(Connect(), 1);
    CommunicationSettingsOk();
    const auto layout = [this](int n) {
        const tagPanelConfig& r = m_frame->m_PanelConfig[n];
        return std::array<int, 4>{r.nCols, r.nRows, r.nGapH, r.nGapV};
    };
    EXPECT_EQ(layout(0), (std::array<int, 4>{3, 1, 0, 0}));
    EXPECT_EQ(layout(1), (std::array<int, 4>{2, 1, 0, 0}));
    EXPECT_EQ(layout(2), (std::array<int, 4>{5, 1, 40, 40})) << "group 3 is not the file's";
    EXPECT_EQ(layout(3), (std::array<int, 4>{1, 1, 0, 0})) << "group 4 is not the file's";
}

}  // namespace settingskeepgrouplayoutstest
