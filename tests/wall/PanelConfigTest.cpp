// Conversions of a panel configuration: overlaps into a smaller unit, walls given by their
// total size, and the unit net of the gaps.
#include "app/PanelConfig.h"

#include <gtest/gtest.h>

namespace {

tagPanelConfig Config(int cols, int rows, int gapH, int gapV, int unitW, int unitH)
{
    tagPanelConfig cfg;
    cfg.nCols = cols;
    cfg.nRows = rows;
    cfg.nGapH = gapH;
    cfg.nGapV = gapV;
    cfg.nUnitWidth = unitW;
    cfg.nUnitHeight = unitH;
    cfg.nLogSub = 2;
    cfg.nResolutionId = 7;
    return cfg;
}

}  // namespace

TEST(gridConfig, OverlapsBecomeASmallerUnit)
{
    struct Case {
        tagPanelConfig in;
        int unitW, unitH;
    };
    // A negative gap is an overlap, and n screens in a line have n - 1 of them. The third row
    // takes 3 * 7 = 21 from 4 * 1920 = 7680 pixels, and 7659 / 4 = 1914.75 is cut to 1914.
    const Case cases[] = {
        {Config(3, 2, -60, 0, 1920, 1080), 1880, 1080},   // (5760 - 120) / 3
        {Config(3, 2, 0, -30, 1920, 1080), 1920, 1065},   // (2160 - 30) / 2
        {Config(4, 3, -7, -7, 1920, 1080), 1914, 1075},   // 7659.75 and 3226.33 truncated
        {Config(3, 2, 40, 20, 1920, 1080), 1920, 1080},   // gaps leave the unit alone
        {Config(1, 1, -60, -60, 1920, 1080), 1920, 1080}, // a single screen overlaps nothing
        {Config(0, 0, -60, -60, 1920, 1080), 1920, 1080}, // no screens: nothing to divide by
    };
    for (const Case& c : cases) {
        const tagPanelConfig out = MakePanelConfig(c.in);
        EXPECT_EQ(out.nUnitWidth, c.unitW) << c.in.nCols << " cols, gap " << c.in.nGapH;
        EXPECT_EQ(out.nUnitHeight, c.unitH) << c.in.nRows << " rows, gap " << c.in.nGapV;
        // With the two unit fields put back, the whole structure must equal the input, so the gaps
        // come out still negative and unchanged beside the smaller unit.
        tagPanelConfig rest = out;
        rest.nUnitWidth = c.in.nUnitWidth;
        rest.nUnitHeight = c.in.nUnitHeight;
        EXPECT_EQ(rest, c.in);
    }
}

TEST(gridConfig, NetUnitSubtractsGapsWhateverTheirSign)
{
    struct Case {
        tagPanelConfig in;
        int unitW, unitH;
    };
    // Unlike in MakePanelConfig, a positive gap counts too: it shrinks the unit, while an overlap
    // makes it grow. In the last row 0 columns keep the width at 1920, yet the height still
    // becomes (2160 - 20) / 2 = 1070.
    const Case cases[] = {
        {Config(3, 2, 40, 20, 1920, 1080), 1893, 1070},   // (5760 - 80) / 3, (2160 - 20) / 2
        {Config(3, 2, -60, 0, 1920, 1080), 1960, 1080},   // (5760 + 120) / 3
        {Config(0, 2, 40, 20, 1920, 1080), 1920, 1070},
    };
    for (const Case& c : cases) {
        const tagPanelConfig out = MakePanelConfigNetUnit(c.in);
        EXPECT_EQ(out.nUnitWidth, c.unitW);
        EXPECT_EQ(out.nUnitHeight, c.unitH);
    }
}

TEST(gridConfig, WallGivenBySizeBecomesLogicalUnits)
{
    struct Case {
        int width, height, logH, logV;
        int cols, rows, unitW, unitH;
    };
    const Case cases[] = {
        {5760, 2160, 4, 3, 4, 3, 1440, 720},
        {1000, 1000, 3, 7, 3, 7, 333, 142},
        // No logical columns: nothing to divide by, the unit stays and the wall has no columns.
        {5760, 2160, 0, 2, 0, 2, 1920, 1080},
        {5760, 2160, -2, 2, -2, 2, 1920, 1080},
    };
    for (const Case& c : cases) {
        // The gaps pass through without touching the unit: 5760 / 4 gives exactly 1440 in spite of
        // the gap of 10.
        tagPanelConfig in = Config(3, 2, 10, -20, 1920, 1080);
        in.nWallType = 1;
        in.nWallWidth = c.width;
        in.nWallHeight = c.height;
        in.nLogHNum = c.logH;
        in.nLogVNum = c.logV;
        // A logical cell becomes a whole column or row of the result, so the 4 given here must
        // come out as 1.
        in.nLogSub = 4;
        const tagPanelConfig out = PanelConfigFromWallSize(in);
        EXPECT_EQ(out.nCols, c.cols);
        EXPECT_EQ(out.nRows, c.rows);
        EXPECT_EQ(out.nUnitWidth, c.unitW);
        EXPECT_EQ(out.nUnitHeight, c.unitH);
        EXPECT_EQ(out.nLogSub, 1);
        EXPECT_EQ(out.nGapH, 10);
        EXPECT_EQ(out.nGapV, -20);
        EXPECT_EQ(out.nWallWidth, c.width);
        EXPECT_EQ(out.nResolutionId, 7);
    }
}

TEST(gridConfig, BankValuesHaveTheirFieldPlaces)
{
    tagPanelConfig cfg;
    cfg.nBank1Cols() = 1;
    cfg.nBank1Rows() = 2;
    cfg.nBank2Cols() = 3;
    cfg.nBank2Rows() = 4;
    const int* fields = &cfg.nCols;
    // Checked by the compiler: a field added or resized ahead of nBank stops the build instead of
    // moving the values unnoticed.
    static_assert(offsetof(tagPanelConfig, nBank) == 17 * 4);
    static_assert(offsetof(tagPanelConfig, bBank2) == 22 * 4);
    EXPECT_EQ(cfg.nBank[0], 1);
    EXPECT_EQ(cfg.nBank[3], 4);
    // Measured from nCols, element 2 of nBank lies 17 + 2 = 19 ints on, which holds only while
    // nCols is the first field.
    EXPECT_EQ(reinterpret_cast<const char*>(&cfg.nBank[2]) - reinterpret_cast<const char*>(fields), 19 * 4);
}
