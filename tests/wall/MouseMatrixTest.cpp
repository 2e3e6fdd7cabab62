// The left button on the simulated matrix (processor type 2), whose windows cover whole screens:
// a body is picked up and dropped on the screen under the release, a click fits a window to its
// screens, a band opens a window in any direction the open's minimum size lets through.

#include "MouseFixture.h"
#include "SendDropFixture.h"
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "support/ContrlFake.h"

namespace walltest {
namespace {

class mouse_matrix : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        context.nProcessorType = 2;
        UseDevice(&device);
        // A processor that takes every move: the gestures are the subject here, and a move the
        // processor does not take would put the window back.
        HT_Initialize();
        g_lDeviceHandle = m_processor.OpenHandle();
    }

    // Screen s (from 1) as the panel's screen grid lays it out (rows of 224 view pixels).
    CRect Screen(int s) const
    {
        const auto& grid = view.m_wall.geometry[0].gridScreens;
        const int c = (s - 1) % 3;
        const int r = (s - 1) / 3;
        return {grid.vecVert[c].x1, grid.vecHorz[r].y1, grid.vecVert[c + 1].x1, grid.vecHorz[r + 1].y1};
    }
    CRect Screens(int first, int last) const
    {
        return {Screen(first).left, Screen(first).top, Screen(last).right, Screen(last).bottom};
    }

    void TearDown() override
    {
        MouseFixture::TearDown();
        g_lDeviceHandle = 0;
        HT_Uninitialize();
    }

    RecordingDevice device;
    testsupport::ContrlFake m_processor;
};

TEST_F(mouse_matrix, ABodyCarriedToAnotherScreenIsDroppedOnItAtTheRelease)
{
    PutWindow(Screen(1));
    const CPoint grab{240, 290};
    view.OnLButtonDown(0, grab);
    EXPECT_EQ(view.bSimDragging, 1);
    EXPECT_EQ(view.nSimDragWindow, 0);
    view.OnMouseMove(0, {700, 450});
    EXPECT_EQ(Windows()[0].rcWindow, Screen(1));  // nothing moves during the drag
    Drag(grab, {1040, 512}, {{700, 450}});
    EXPECT_EQ(Windows()[0].rcWindow, Screen(6));
    EXPECT_EQ(view.bSimDragging, 0);
}

TEST_F(mouse_matrix, AHandleDraggedPastTheWallStopsItsEdgeThereAndFollowsAlongIt)
{
    PutWindow({200, 250, 600, 500}, 1);
    view.OnLButtonDown(0, {200, 250});  // the top-left corner
    ASSERT_EQ(view.nHitZone, 5);
    view.OnMouseMove(0, {-50, 300});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{40, 300, 600, 500}));
    view.OnMouseMove(0, {100, 100});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{100, 175, 600, 500}));
    view.OnMouseMove(0, {150, 220});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{150, 220, 600, 500}));
    view.OnLButtonUp(0, {150, 220});
}

TEST_F(mouse_matrix, AClickFitsTheWindowToTheScreensItOverlaps)
{
    struct Case {
        const char* name;
        CRect rc;
        CRect fitted;
    };
    const Case cases[] = {
        {"inside one screen", {100, 200, 300, 350}, Screen(1)},
        {"across two screens", {300, 200, 600, 350}, Screens(1, 2)},
        {"across four screens", {300, 300, 600, 500}, Screens(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        PutWindow(c.rc);
        Click({(c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2 + 10});
        EXPECT_EQ(Windows()[0].rcWindow, c.fitted);
    }
}

TEST_F(mouse_matrix, ABandOpensAWindowOnTheScreensItCoversAndABackwardBandNone)
{
    Drag({400, 350}, {200, 200}, {{300, 280}});
    EXPECT_TRUE(Windows().empty());
    Drag({200, 200}, {600, 350}, {{300, 280}});
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0].nSource, kInput);
    EXPECT_EQ(Windows()[0].rcWindow, Screens(1, 2));
}

}  // namespace
}  // namespace walltest
