// The display screens a rubber band selects, the range of the selected screens with the input
// of the last one clicked, and the extent of the routing grid.
#include "HitTestFixture.h"

#include "wall/editing/HitZones.h"

using namespace walltest;

namespace {

// Works on the eight display screens of panel 0, each filling one grid cell. A screen has two
// selection flags: bSelected for a click and bSelected2 for a rubber band.
class hittestSelection : public HitTestFixture {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the grid and processor type are set up only
        // through this call.
        HitTestFixture::SetUp();
        FillDisplayScreens();
    }

    // Takes a number from 1 to 8. The list is filled in screen order, so number s is at position s
    // - 1; the reference lets a test set flags on the stored screen.
    tagDisplayScreen& Screen(int s)
    {
        auto it = view.m_layout.displayScreens[0].begin();
        std::advance(it, s - 1);
        return *it;
    }

    // Reads the band's flag only and follows list order, so expected numbers are written in
    // ascending order whichever way the band was dragged.
    std::vector<int> BandSelected()
    {
        std::vector<int> selected;
        for (const tagDisplayScreen& s : view.m_layout.displayScreens[0]) {
            if (s.bSelected2)
                selected.push_back(s.nNumber);
        }
        return selected;
    }
};

TEST_F(hittestSelection, RubberBandIsSampledEveryFivePixels)
{
    struct Case {
        const char* what;
        CRect band;
        std::vector<int> selected;
    };
    // Samples start at the left and top edges. From 105, 39 steps of 5 land on 300, the first
    // column of screen 2; from 101 the last sample is 296. The band from 298 to 300 has one sample
    // per row, at 298, so its right edge selects nothing.
    const Case cases[] = {
        {"inside one screen", {120, 60, 200, 100}, {1}},
        {"across the column line, a sample on it", {105, 60, 300, 100}, {1, 2}},
        {"across the column line, no sample reaching it", {101, 60, 299, 100}, {1}},
        {"three pixels wide, left edge 2 left of the screen", {298, 60, 300, 100}, {1}},
        {"three pixels wide, on the screen's left edge", {300, 60, 302, 100}, {2}},
        {"dragged up and to the left", {520, 300, 380, 120}, {2, 3, 6, 7}},
        {"off the wall", {905, 460, 990, 500}, {}},
        {"a single point", {450, 300, 450, 300}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Screen 8 is expected in no case, so each band must also clear what an earlier one
        // selected.
        Screen(8).bSelected2 = 1;  // from an earlier band
        view.SelectScreensInRect(c.band);
        EXPECT_EQ(c.selected, BandSelected());
    }
}

// Checks RubberBandSelects against a plain walk over the sample points. With the screen starting
// at x = 40, a band from 36 to 40 samples only 36 and misses, while one from 36 to 41 also samples
// 41 and can hit.
TEST_F(hittestSelection, SamplingAnswersAsEverySamplePointWould)
{
    // Bands and screens around one corner, every offset of a few pixels each way.
    const CRect screen{40, 30, 47, 36};
    for (int left = 30; left <= 50; ++left) {
        for (int width = 0; width <= 13; ++width) {
            for (int top = 22; top <= 38; top += 2) {
                const CRect band{left, top, left + width, top + width / 2};
                bool expected = false;
                // The band's right and bottom edges are included when a sample falls on them,
                // while PtInRect leaves out the screen's own right and bottom edges.
                for (int x = band.left; x <= band.right; x += 5) {
                    for (int y = band.top; y <= band.bottom; y += 5)
                        expected = expected || screen.PtInRect({x, y});
                }
                EXPECT_EQ(expected, RubberBandSelects(band, screen))
                    << band.left << "," << band.top << "," << band.right << "," << band.bottom;
            }
        }
    }
}

TEST_F(hittestSelection, RangeOfTheSelectedScreens)
{
    int left = -1;
    int right = -1;
    int top = -1;
    int bottom = -1;
    // With nothing selected the outputs hold the starting values of the minimum and maximum
    // search, so left exceeds right. The return value has to be checked before the range is used.
    EXPECT_EQ(0, view.GetSelectedScreenRange(left, right, top, bottom));
    EXPECT_EQ(100, left);
    EXPECT_EQ(0, right);
    EXPECT_EQ(100, top);
    EXPECT_EQ(0, bottom);

    // Either flag selects.
    Screen(7).bSelected = 1;
    Screen(2).bSelected2 = 1;
    // Screen 2 is row 1, column 2 and screen 7 is row 2, column 3, counted from 1; the range is
    // the box around both.
    EXPECT_EQ(1, view.GetSelectedScreenRange(left, right, top, bottom));
    EXPECT_EQ(2, left);
    EXPECT_EQ(3, right);
    EXPECT_EQ(1, top);
    EXPECT_EQ(2, bottom);

    // Another panel's screens are not looked at.
    context.nPanel = 1;
    EXPECT_EQ(0, view.GetSelectedScreenRange(left, right, top, bottom));
}

TEST_F(hittestSelection, InputOfTheLastScreenSelectedByClick)
{
    auto status = [](int screen, int input) {
        tagScreenStatus s;
        s.nScreen = screen;
        s.nInput = input;
        return s;
    };
    // Out of screen order and with screen 7 twice, so the lookup must go by number and stop at the
    // first match, 17.
    context.screens[0] = {status(2, 11), status(7, 17), status(7, 99), status(1, 5)};
    struct Case {
        const char* what;
        std::vector<int> clicked;
        std::vector<int> banded;
        int found;
        int input;
    };
    // The last clicked screen is the last flagged one in the list: for {7, 2} that is 7, not 2.
    // Banded screens widen the range but do not choose the input, which then comes from screen 1.
    // The input is filled in even when the call returns 0, and is 0 for a screen without a state.
    const Case cases[] = {
        {"the last clicked in list order", {7, 2}, {}, 1, 17},
        {"the first state of that screen", {7}, {}, 1, 17},
        {"no click: screen 1", {}, {3}, 1, 5},
        {"nothing selected: screen 1 still", {}, {}, 0, 5},
        {"a screen without a state", {8}, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (tagDisplayScreen& s : view.m_layout.displayScreens[0])
            s.bSelected = s.bSelected2 = 0;
        for (int s : c.clicked)
            Screen(s).bSelected = 1;
        for (int s : c.banded)
            Screen(s).bSelected2 = 1;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int input = -1;
        EXPECT_EQ(c.found, view.GetSelectedScreenRangeEx(left, right, top, bottom, input));
        EXPECT_EQ(c.input, input);
    }
}

// Bounds need at least one input row and one output column; with either missing the call returns
// 0. Coordinates lose their fraction, so 412.6 becomes 412.
TEST_F(hittestSelection, RoutingGridBounds)
{
    CRect bounds{1, 1, 1, 1};
    EXPECT_EQ(0, view.GetGridBounds(bounds));
    EXPECT_EQ(CRect{}, bounds);

    tagChannelLine row;
    row.x1 = 100.7f;
    row.x2 = 640.9f;
    row.y1 = row.y2 = 100;
    tagChannelLine column;
    column.x1 = column.x2 = 150;
    column.y1 = 80.2f;
    column.y2 = 412.6f;
    view.m_outputChannels.inputRows = {row};
    EXPECT_EQ(0, view.GetGridBounds(bounds));
    view.m_outputChannels.outputColumns = {column};
    // The vector holds a copy of the first row, so reusing the variable adds a second, longer row.
    // Its end at 700.5 must widen the bounds to 700, past the first row's 640.9.
    row.y1 = row.y2 = 124;
    row.x2 = 700.5f;
    view.m_outputChannels.inputRows.push_back(row);
    EXPECT_EQ(1, view.GetGridBounds(bounds));
    EXPECT_EQ((CRect{100, 80, 700, 412}), bounds);
}

}  // namespace
