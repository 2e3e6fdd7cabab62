// The sends after a maximise, a full screen and a restore, read back from the simulator.
#include "CommandsFixture.h"

#include <algorithm>

using namespace walltest;

namespace {

class sends : public CommandsFixture {};

}  // namespace

TEST_F(sends, FullScreenCoversTheWallAndSendsItWithTheGaps)
{
    StartProcessor("dual_mode", {Group(0, 3, 2, 10, 0, {{5, 1, {0, 0, 1919, 1079}}})});
    UsePanel(0, 3, 2, 10);
    AddWindow(5, {0, 0, 1919, 1079});

    view.SendFullScreenWindow(0);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{0, 0, 5759, 2159}));
    EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 5779, 2159}));
}

TEST_F(sends, MaximiseFullScreenAndRestoreRoundTrip)
{
    StartProcessor("dual_mode", {Group(0, 3, 2, 10, 0, {{5, 1, {0, 0, 1919, 1079}}})});
    UsePanel(0, 3, 2, 10);
    AddWindow(5, {0, 0, 1919, 1079});
    tagWallWindow& item = view.m_wall.windows[0][0];

    // Maximised into the screen on its right: the placement lines give the wall rectangle.
    item.rcWindow = {kLeft + kCell, kTop, kLeft + 2 * kCell, kTop + kCell};
    view.ComputeWindowWallRect(0, 0);
    view.SendMaximizedWindow(0);
    EXPECT_EQ(item.rcWall, (CRect{1920, 0, 3839, 1079}));
    EXPECT_EQ(DeviceRect(5), (CRect{1930, 0, 3849, 1079}));

    ASSERT_EQ(view.m_wall.FullScreen(5, 0), 1);
    view.SendFullScreenWindow(0);
    EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 5779, 2159}));

    // Back where the full screen found it.
    ASSERT_EQ(view.m_wall.Restore(5, 0), 1);
    view.ComputeWindowWallRectScaled(0, 1);
    view.SendRestoredWindow(0);
    EXPECT_EQ(item.rcWall, (CRect{1920, 0, 3839, 1079}));
    EXPECT_EQ(DeviceRect(5), (CRect{1930, 0, 3849, 1079}));
}

TEST_F(sends, DesignModeKeepsTheSplicingProcessorUntouched)
{
    StartProcessor("dual_mode", {Group(0, 3, 2, 0, 0, {{5, 1, {0, 0, 1919, 1079}}})});
    UsePanel(0, 3, 2);
    AddWindow(5, {0, 0, 1919, 1079});
    context.panelMode[0] = 4;
    view.m_wall.windows[0][0].rcWall = {1920, 0, 3839, 1079};
    view.SendMaximizedWindow(0);
    view.SendFullScreenWindow(0);
    view.SendRestoredWindow(0);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWall, (CRect{0, 0, 5759, 2159}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
    EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 1919, 1079}));
}

// The simulated matrix keeps windows as whole screens: full screen, restore and a moved window
// send the screens in unitSpan whatever the panel's mode; a maximise sends nothing.
TEST_F(sends, TheSimulatedMatrixGetsScreensInEveryMode)
{
    StartProcessor("sim_matrix", {Group(0, 3, 2, 0, 0, {{5, 1, {0, 0, 0, 0}}})});
    context.nProcessorType = 2;
    UsePanel(0, 3, 2);
    AddWindow(5, {0, 0, 1919, 1079});
    tagWallWindow& item = view.m_wall.windows[0][0];
    std::fill(item.unitSpan, item.unitSpan + 4, 0);  // the first screen
    for (int mode : {0, 4}) {
        context.panelMode[0] = mode;
        ASSERT_TRUE(m_sim.ResetCalls());
        view.SendMaximizedWindow(0);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0) << "mode " << mode;

        ASSERT_EQ(view.m_wall.FullScreen(5, 0), 1);
        view.SendFullScreenWindow(0);
        EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 2, 1})) << "mode " << mode;

        ASSERT_EQ(view.m_wall.Restore(5, 0), 1);
        view.SendRestoredWindow(0);
        EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 0, 0})) << "mode " << mode;

        item.unitSpan[2] = 1;
        view.ModifyWindowOnDevice(0);
        EXPECT_EQ(DeviceRect(5), (CRect{0, 0, 1, 0})) << "mode " << mode;
        item.unitSpan[2] = 0;
        view.ModifyWindowOnDevice(0);
    }
}
