// The frame's reset of every wall's windows after the splicing changed: a group's lists are
// emptied only once the processor or the platform closed its windows, the platform's first
// refusal ends the reset, and the mixed matrix gets one window per output cell instead.
#include "link/ConnectFixture.h"

#include "devices/clientsdk/ClientSDK.h"

#include <vector>

namespace {

class wall_reset : public ConnectViewTest {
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

TEST_F(wall_reset, TheProcessorClosesEachGroupsWindowsAndAGroupItLacksKeepsItsList)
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

TEST_F(wall_reset, ThePlatformsFirstRefusalEndsTheReset)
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

TEST_F(wall_reset, TheMixedMatrixGetsOneWindowPerOutputCellOfTheCurrentGroup)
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
