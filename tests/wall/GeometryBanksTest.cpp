// Panels with monitor banks beside the wall: where the banks go, their monitors and labels, and
// the zoom levels of each bank layout.
#include "LayoutFixture.h"

using namespace walltest;

namespace {

using geometryBanks = LayoutFixture;

// One side's pair of zeros means no bank there, and kind has to agree with the pairs: the tests
// read the levels with ZoomSteps(0, kind) and check a side only if kind has that bank.
struct BankCase {
    const char* what;
    int kind;
    int left[2];   // columns, rows
    int right[2];
};

// The sizes fix the numbers expected below: 1 x 2 gives 2 monitors with the last one labelled
// L.2-1, 2 x 3 gives 6 with the last one labelled R.3-2.
const BankCase kBankCases[] = {
    {"left bank", kLayoutFirstBank, {1, 2}, {0, 0}},
    {"right bank", kLayoutSecondBank, {0, 0}, {2, 3}},
    {"both banks", kLayoutBothBanks, {1, 2}, {2, 3}},
};

// Panel 0 of the fixture's wall with the case's banks, laid out in the window.
struct BankWall {
    // The order of these members matters: model takes the address of ctx, and lay is built on
    // model, ctx and rec, so it has to be constructed last.
    CWallViewContext ctx;
    CWallPanels model{&ctx};
    RecordingHost rec;
    CWallLayout lay{model, ctx, rec};

    // The config and its banks must be in place before BuildGroupGeometry, which works out the
    // wall, the banks and the zoom levels from them.
    BankWall(const BankCase& c, const CRect& client)
    {
        ctx.nProcessorType = 4;
        ctx.panelConfig[0] = PlainConfig();
        AddBanks(ctx.panelConfig[0], c.left[0], c.left[1], c.right[0], c.right[1]);
        lay.BuildGroupGeometry(0, 1, client);
    }
};

TEST_F(geometryBanks, EachBankStandsAgainstItsSideOfTheWall)
{
    for (const BankCase& c : kBankCases) {
        SCOPED_TRACE(c.what);
        BankWall laidOut(c, client);
        const CWallPanels& model = laidOut.model;
        CWallLayout& lay = laidOut.lay;

        const CRect& wall = model.geometry[0].rcWall;
        const tagMonitorBank& left = model.bank1[0];
        const tagMonitorBank& right = model.bank2[0];
        // Starts as the wall and is widened by each bank the case has, so the bounds check further
        // down covers the banks too.
        CRect group = wall;
        if (LayoutHasFirstBank(c.kind)) {
            EXPECT_EQ(left.rcBank.right, wall.left);
            EXPECT_EQ(wall.top, left.rcBank.top);
            EXPECT_EQ(wall.bottom, left.rcBank.bottom);
            EXPECT_EQ(2u, left.monitors.size());
            // Labels read row-column, counted from 1: the last monitor of one column and two rows
            // is 2-1.
            EXPECT_EQ("L.2-1", left.monitors.back().Label());
            group.left = left.rcBank.left;
        }
        if (LayoutHasSecondBank(c.kind)) {
            EXPECT_EQ(wall.right, right.rcBank.left);
            EXPECT_EQ(wall.top, right.rcBank.top);
            EXPECT_EQ(6u, right.monitors.size());
            EXPECT_EQ("R.3-2", right.monitors.back().Label());
            group.right = right.rcBank.right;
        }
        EXPECT_GE(group.left, 0);
        EXPECT_LE(group.right, client.right);
        EXPECT_GT(wall.Width(), 0);

        // Levels are kept in a separate list per layout kind, so a panel with banks fills its own
        // list and leaves the plain one empty.
        const tagZoomSteps& set = lay.ZoomSteps(0, c.kind);
        ASSERT_FALSE(set.steps.empty());
        EXPECT_EQ(set.nBase, set.nCurrent);
        EXPECT_TRUE(lay.zoomPlain[0].steps.empty());
    }
}

TEST_F(geometryBanks, LeftBankFitsWithTheWallIntoTheWindow)
{
    AddBanks(context.panelConfig[0], 1, 2, 0, 0);
    layout.BuildGroupGeometry(0, 1, client);
    // The first height whose wall and bank are narrower than the window: 400 pixels.
    EXPECT_EQ((CRect{17, 200, 200, 600}), panels.bank1[0].rcBank);
    // Wall and bank take 1062 + 183 = 1245 pixels. Of the 35 left over from 1280, 17 lie to the
    // left of the bank.
    EXPECT_EQ((CRect{200, 200, 1262, 600}), Wall());
    EXPECT_TRUE(panels.geometry[0].monitors.empty());
}

TEST_F(geometryBanks, LevelsGrowUpwardAndScrollToTheGroupsRightEdge)
{
    for (const BankCase& c : kBankCases) {
        SCOPED_TRACE(c.what);
        BankWall laidOut(c, client);
        CWallLayout& lay = laidOut.lay;
        const RecordingHost& rec = laidOut.rec;

        const tagZoomSteps& set = lay.ZoomSteps(0, c.kind);
        // The checks below read the level after the base, so a ladder ending at its base has to
        // stop the test here.
        ASSERT_GT(set.steps.size(), static_cast<std::size_t>(set.nBase) + 1) << "no grow level";
        for (std::size_t i = 0; i < set.steps.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i), set.steps[i].nIndex);
            if (i > 0) {
                EXPECT_GT(set.steps[i].rcWall.Height(), set.steps[i - 1].rcWall.Height());
            }
        }
        const tagZoomStep& base = set.steps[set.nBase];
        // The expected scroll width at the base is the wall plus the banks for a right bank or
        // both; with a left bank alone it stays the wall's own width.
        int baseWidth = base.rcWall.Width();
        if (c.kind == kLayoutSecondBank)
            baseWidth += base.rcBank2.Width();
        if (c.kind == kLayoutBothBanks)
            baseWidth += base.rcBank1.Width() + base.rcBank2.Width();
        EXPECT_EQ((CSize{baseWidth, base.rcWall.Height()}), base.szScroll);
        EXPECT_EQ(base.szScroll, rec.total);

        const tagZoomStep& grown = set.steps[set.nBase + 1];
        // The group's right edge is the wall's when there is no right bank, otherwise that bank's.
        // A margin of 50 follows it.
        const int right = c.kind == kLayoutFirstBank ? grown.rcWall.right : grown.rcBank2.right;
        EXPECT_EQ(right + 50, grown.szScroll.cx);
        if (LayoutHasFirstBank(c.kind)) {
            EXPECT_EQ(grown.rcBank1.right, grown.rcWall.left);
        }
    }
}

TEST_F(geometryBanks, TwoBanksGetTheirStoredLabelsOnlyWhenRebuilt)
{
    AddBanks(context.panelConfig[0], 1, 2, 1, 2);
    layout.BuildGroupGeometry(0, 1, client);
    ASSERT_FALSE(host.labels.empty());
    EXPECT_EQ((std::pair<int, int>{0, 0}), host.labels[0]);
    EXPECT_EQ((std::pair<int, int>{0, 1}), host.labels[1]);
    // With two banks the wall has its own 3 x 2 monitors as well; with a left bank alone that list
    // stays empty.
    EXPECT_EQ(6u, panels.geometry[0].monitors.size());

    // A layout without the flag moves the monitors, keeping what they show.
    panels.bank1[0].monitors[0].SetDescription("Desk");
    // A freshly built monitor has its number as input, here 1, and an empty description, so 42 and
    // "Desk" would be lost if the bank were built again.
    panels.bank1[0].monitors[0].nInput = 42;
    host.labels.clear();
    // The second argument 0 asks for no rebuild. The narrower window makes the banks move, so the
    // monitors must follow their new rectangle.
    layout.BuildGroupGeometry(0, 0, {0, 0, 1000, 600});
    EXPECT_TRUE(host.labels.empty());
    ASSERT_EQ(2u, panels.bank1[0].monitors.size());
    EXPECT_EQ("Desk", panels.bank1[0].monitors[0].Description());
    EXPECT_EQ(42, panels.bank1[0].monitors[0].nInput);
    EXPECT_GE(panels.bank1[0].monitors[0].rc.left, panels.bank1[0].rcBank.left);
    EXPECT_LE(panels.bank1[0].monitors[0].rc.right, panels.bank1[0].rcBank.right);
    EXPECT_LE(panels.bank1[0].rcBank.right, 1000);
}

TEST_F(geometryBanks, ZoomingOutRecentresWhenTheRightBankEndsInsideTheWindow)
{
    AddBanks(context.panelConfig[0], 1, 2, 1, 2);
    layout.BuildGroupGeometry(0, 1, client);
    tagZoomSteps& set = layout.zoomBothBanks[0];
    // There has to be a smaller level to step down to.
    ASSERT_GT(set.nBase, 0);
    // Off-centre ratios, so that the 0.5 expected after the step can come only from recentring.
    layout.fScrollRatioH = 0.1f;
    layout.fScrollRatioV = 0.1f;
    // The second argument 0 steps out; the new level's scroll size then goes to the host.
    layout.ZoomStepBothBanks(0, 0, client);
    EXPECT_EQ(set.nBase - 1, set.nCurrent);
    EXPECT_LT(panels.bank2[0].rcBank.right, client.right);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioH);
    EXPECT_FLOAT_EQ(0.5f, layout.fScrollRatioV);
    EXPECT_EQ(set.steps[set.nCurrent].szScroll, host.total);
}

}  // namespace
