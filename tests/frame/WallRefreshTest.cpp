// The frame's services on the wall's windows: the reset of every wall's windows after the
// splicing changed (a group's lists emptied only once the processor or the platform closed its
// windows, the platform's first refusal ending the reset, the mixed matrix getting one window per
// output cell instead), the reload of the current group, the windows carried over to a new output
// size, and the output cards.
#include "link/ConnectFixture.h"

#include "devices/clientsdk/ClientSDK.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

class refresh : public ConnectViewTest {
protected:
    void TearDown() override
    {
        if (m_bPlatform)
            LeavePlatform();
        theApp.g_strControlIID.clear();
        g_nPanel = m_nPanel;
        ConnectViewTest::TearDown();
    }

    // One window in the view's and in the frame's list of every group.
    void PutWindowInEveryGroup()
    {
        for (int group = 0; group < 4; ++group) {
            tagWallWindow item;
            item.nPos = 200 * group + 9;
            item.nGroup = group;
            m_view->m_wall.windows[group] = {item};
            tagDeviceWindow record;
            record.nWindowId = item.nPos;
            m_frame->m_vecGroupWindows[group] = {record};
        }
    }

    // Windows left per group: the view's and the frame's lists.
    std::vector<std::pair<size_t, size_t>> Left() const
    {
        std::vector<std::pair<size_t, size_t>> left;
        for (int group = 0; group < 4; ++group)
            left.emplace_back(m_view->m_wall.windows[group].size(), m_frame->m_vecGroupWindows[group].size());
        return left;
    }

    bool m_bPlatform = false;
    int m_nPanel = g_nPanel;
};

using Lists = std::vector<std::pair<size_t, size_t>>;

}  // namespace

TEST_F(refresh, TheProcessorClosesEachGroupsWindowsAndAGroupItLacksKeepsItsList)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    ASSERT_FALSE(m_sim.Windows(0).isEmpty());
    ASSERT_FALSE(m_frame->m_vecGroupWindows[0].empty());
    // The basic processor has groups 0 to 2 only.
    m_view->m_wall.windows[3] = {tagWallWindow()};
    m_frame->m_vecGroupWindows[3] = {tagDeviceWindow()};

    EXPECT_EQ(0, m_frame->ResetAllWindows());
    for (int group = 0; group < 3; ++group)
        EXPECT_TRUE(m_sim.Windows(group).isEmpty()) << group;
    EXPECT_EQ(Left(), (Lists{{0, 0}, {0, 0}, {0, 0}, {1, 1}}));
}

TEST_F(refresh, ThePlatformsFirstRefusalEndsTheReset)
{
    JoinPlatform();
    m_bPlatform = true;
    theApp.g_PlatformLogin.nEnable = 1;
    // This processor of the platform has walls 0 and 3: wall 1 is refused.
    theApp.g_strControlIID = "P-003";
    g_nProcessorType = 4;
    PutWindowInEveryGroup();

    EXPECT_EQ(0, m_frame->ResetAllWindows());
    EXPECT_EQ(Left(), (Lists{{0, 0}, {1, 1}, {1, 1}, {1, 1}}));
    EXPECT_TRUE(m_sim.PlatformWindows("P-003", 0).isEmpty());
    EXPECT_EQ(1, m_sim.PlatformWindows("P-003", 3).size()) << "nothing is sent after the refusal";
    EXPECT_EQ(1, m_prompts.Texts().size()) << "the platform's refusal is told";
}

TEST_F(refresh, TheMixedMatrixGetsOneWindowPerOutputCellOfTheCurrentGroup)
{
    g_nProcessorType = 5;
    g_nPanel = 1;
    tagPanelConfig& cfg = m_frame->m_PanelConfig[1];
    cfg.nCols = 2;
    cfg.nRows = 2;
    cfg.nUnitWidth = 1920;
    cfg.nUnitHeight = 1080;
    tagDeviceWindow kept;
    kept.nWindowId = 7;
    kept.nSourceCard = 3;
    m_frame->m_vecGroupWindows[1] = {kept};

    EXPECT_EQ(1, m_frame->ResetAllWindows());
    const std::vector<tagDeviceWindow>& cells = m_frame->m_vecGroupWindows[1];
    ASSERT_EQ(4u, cells.size());
    // The window there takes its cell and keeps what it shows.
    EXPECT_EQ(std::make_tuple(7, 3, 0, 1919, 0, 1079),
              std::make_tuple(cells[0].nWindowId, cells[0].nSourceCard, cells[0].nCellLeft, cells[0].nCellRight,
                              cells[0].nCellTop, cells[0].nCellBottom));
    for (int f = 1; f < 4; ++f) {
        const tagDeviceWindow& w = cells[static_cast<size_t>(f)];
        const int col = f % 2;
        const int row = f / 2;
        EXPECT_EQ(std::make_tuple(f + 1, 1, 0, 1, 1920 * col, 1920 * col + 1919, 1080 * row, 1080 * row + 1079),
                  std::make_tuple(w.nWindowId, w.nSourceCard, w.nCardChannel, w.nSourceChannel, w.nCellLeft,
                                  w.nCellRight, w.nCellTop, w.nCellBottom))
            << f;
        EXPECT_EQ(std::make_pair(f + 1, f + 1), std::make_pair(w.nReserved[21], w.nReserved[22])) << f;
    }
    EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty()) << "only the current group";
}

TEST_F(refresh, AReloadReadsTheCurrentGroupAgainButNotWhileOneRuns)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_frame->m_vecGroupWindows[0].size(), 3u);
    ASSERT_NE(HT_ShutDownWindow(g_lDeviceHandle, 7), 0);

    // One runs: this one does nothing.
    m_frame->m_bReloadAllowed = 0;
    m_sim.ResetCalls();
    m_frame->ReloadGroupWindows();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList")), 0);
    EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), 3u);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 3u);

    m_frame->m_bReloadAllowed = 1;
    m_frame->ReloadGroupWindows();
    EXPECT_EQ(m_frame->m_vecGroupWindows[0].size(), 2u);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 2u);
    EXPECT_EQ(m_frame->m_bReloadAllowed, 1);
}

TEST_F(refresh, OutputCardsOfferOneSlotPerScreenOfflineAndTheProcessorsCardsOnline)
{
    EXPECT_EQ(m_frame->GetOutputCardType(1), 0) << "a slot not known";
    for (tagPanelConfig& panel : m_frame->m_PanelConfig)
        panel.bEnabled = 0;
    m_frame->m_PanelConfig[0] = {};
    m_frame->m_PanelConfig[0].nCols = 3;
    m_frame->m_PanelConfig[0].nRows = 2;
    m_frame->m_PanelConfig[0].bEnabled = 1;
    m_frame->m_PanelConfig[1].nCols = 2;
    m_frame->m_PanelConfig[1].nRows = 2;
    m_frame->m_PanelConfig[1].bEnabled = 1;
    m_frame->m_PanelConfig[2].nCols = 4;
    m_frame->m_PanelConfig[2].nRows = 4;  // not enabled
    m_frame->ReadOutputCards();
    ASSERT_EQ(m_frame->m_mapOutputCards.size(), 10u);
    for (int slot = 1; slot <= 10; ++slot) {
        const tagOUTPUTSOURCE& card = m_frame->m_mapOutputCards.at(slot);
        EXPECT_EQ(std::make_pair(std::string(card.szName), card.nCardType), std::make_pair(std::string("SIG"), 2))
            << slot;
    }
    // What is known stays.
    m_frame->m_mapOutputCards.erase(10);
    m_frame->m_PanelConfig[2].bEnabled = 1;
    m_frame->ReadOutputCards();
    EXPECT_EQ(m_frame->m_mapOutputCards.size(), 9u);

    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    m_frame->ReadOutputCards();
    ASSERT_EQ(m_frame->m_mapOutputCards.size(), 3u);
    EXPECT_STREQ(m_frame->m_mapOutputCards.at(1).szName, "OUT-1");
    // Output cards of the processor are asked for their signal.
    EXPECT_EQ(m_frame->GetOutputCardType(1), 2);
    EXPECT_EQ(m_frame->GetOutputCardType(2), 10);
    EXPECT_EQ(m_frame->GetOutputCardType(3), 7);
}

TEST_F(refresh, WindowsFollowANewOutputSizeInsideIt)
{
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    // Group 0 was 3 x 2 screens of 1920 x 1080; now its output is 3840 x 2160.
    g_nGroupResolution[0][0] = 5760;
    g_nGroupResolution[0][1] = 2160;
    m_frame->m_PanelConfig[0].nUnitWidth = 3840;
    m_frame->m_PanelConfig[0].nUnitHeight = 2160;
    std::vector<tagWallWindow>& list = m_view->m_wall.windows[0];
    const auto window = [&list](int id) {
        return std::find_if(list.begin(), list.end(), [id](const tagWallWindow& w) { return w.nPos == id; });
    };
    ASSERT_NE(window(0), list.end());
    ASSERT_NE(window(7), list.end());
    window(0)->rcWall = CRect(0, 0, -1, 1079);  // a right edge that computes to -1
    window(7)->rcWall = CRect(100, 1200, 900, 2000);
    const auto rect = [this](int id) {
        QList<int> r;
        for (const QJsonValue& v : m_sim.Window(id).value("rect").toArray())
            r << v.toInt();
        return r;
    };

    // Without the old size nothing moves.
    g_nGroupResolution[0][0] = 0;
    m_sim.ResetCalls();
    EXPECT_EQ(m_frame->SyncWindowPositions(), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);

    g_nGroupResolution[0][0] = 5760;
    EXPECT_EQ(m_frame->SyncWindowPositions(), 0);
    EXPECT_EQ(rect(0), (QList<int>{0, 0, 3839, 1079}));
    EXPECT_EQ(rect(7), (QList<int>{66, 1200, 599, 2000}));
}

// A grid read from a damaged setting.ini: no cells are made of it, the refusal is logged, and the
// windows there stay.
TEST_F(refresh, TheMixedMatrixMakesNoCellsOfAGridOutOfBounds)
{
    g_nProcessorType = 5;
    g_nPanel = 1;
    tagPanelConfig& cfg = m_frame->m_PanelConfig[1];
    cfg.nUnitWidth = 1920;
    cfg.nUnitHeight = 1080;
    for (const int value : {0, -1, 70000, std::numeric_limits<int>::max()}) {
        for (const auto& [cols, rows] : {std::pair{value, 2}, std::pair{2, value}, std::pair{value, value}}) {
            SCOPED_TRACE(testing::Message() << cols << " x " << rows);
            cfg.nCols = cols;
            cfg.nRows = rows;
            tagDeviceWindow kept;
            kept.nWindowId = 7;
            m_frame->m_vecGroupWindows[1] = {kept};
            EXPECT_EQ(1, m_frame->ResetAllWindows());
            ASSERT_EQ(1u, m_frame->m_vecGroupWindows[1].size());
            EXPECT_EQ(7, m_frame->m_vecGroupWindows[1][0].nWindowId);
            EXPECT_TRUE(LogText().contains(QStringLiteral("mixed matrix cells: %1 columns and %2 rows").arg(cols).arg(rows)));
        }
    }
}
