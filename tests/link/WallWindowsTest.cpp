// The wall view's windows built from the frame's window records without a processor: placement
// cells, the rebuild by processor type, clearing the view's lists, and how the records of a
// group are taken from what the processor answered.
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "support/TestSupport.h"
#include "wall/view/DeviceWindowRect.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using Span = std::tuple<int, int, int, int>;

// The order is left, right, top, bottom, unlike the left, top, right, bottom of a CRect, so an
// expected span reads as a pair of column lines and then a pair of row lines.
Span SpanOf(const tagWallWindow& w)
{
    return {w.span.nLeftLine, w.span.nRightLine, w.span.nTopLine, w.span.nBottomLine};
}

// Sets only the id, the source card and the rectangle; the other fields keep the values a
// default-made item has.
tagWINDOWITEM Item(int id, int card, int left, int top, int right, int bottom)
{
    tagWINDOWITEM item;
    item.nWindowId = id;
    item.nSourceCard = card;
    item.nLeft = left;
    item.nTop = top;
    item.nRight = right;
    item.nBottom = bottom;
    return item;
}

// Each test gets its own frame and view, but they are reached through globals, so whatever SetUp
// registers or a test changes globally has to be undone in TearDown.
class devicestateWall : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes to the temporary folder because one test reads it back to see which windows
        // were reported.
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        SetMainWindow(&m_frame);
        m_frame.SetActiveView(&m_view);
        // Every group becomes a wall of 2 x 2 screens, 3840 x 2160 pixels. With two sub-cells per
        // screen side, a cell is 960 x 540.
        for (tagPanelConfig& record : m_frame.m_PanelConfig) {
            record.nCols = 2;
            record.nRows = 2;
            record.nUnitWidth = 1920;
            record.nUnitHeight = 1080;
            record.nLogSub = 2;
        }
    }

    void TearDown() override
    {
        // The frame and the view are members that die after TearDown, so both pointers to them are
        // taken back here first.
        m_frame.SetActiveView(nullptr);
        SetMainWindow(nullptr);
        g_nProcessorType = m_nProcessorType;
        // The lock table belongs to the global application object, so a lock set by one test would
        // otherwise still be there in the next.
        theApp.m_LockWinTable.Clear();
    }

    testsupport::TempFolder m_folder;
    // Must stay below m_folder: members are built in declaration order, and this one needs the
    // folder's path.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    CMainFrame m_frame;
    CFrameWallView m_view;
    // Taken while the fixture is built, before a test body can assign another type, so TearDown
    // has the earlier value to put back.
    int m_nProcessorType = g_nProcessorType;
};

}  // namespace

TEST_F(devicestateWall, PlacementCellsFollowTheEdgeRules)
{
    g_nProcessorType = 4;
    struct Case {
        CRect rc;
        int sub;
        Span expected;  // from a span of (9, 9, 9, 9)
    };
    const Case cases[] = {
        // Half a screen: the right edge lies in cell 0, so the last column is line 1.
        {CRect{0, 0, 959, 539}, 2, {0, 1, 0, 1}},
        {CRect{960, 540, 3839, 2159}, 2, {1, 4, 1, 4}},
        // A right edge on a cell line keeps its column; a bottom edge on a line takes the cell
        // below it.
        {CRect{0, 0, 960, 540}, 2, {0, 9, 0, 2}},
        {CRect{0, 0, 1919, 1079}, 1, {0, 1, 0, 1}},
        // Beyond the wall nothing matches.
        {CRect{4000, 3000, 5000, 4000}, 2, {9, 9, 9, 9}},
        // No sub-cells: nothing to place on.
        {CRect{0, 0, 959, 539}, 0, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rc.left << "," << c.rc.top << "," << c.rc.right << ","
                                          << c.rc.bottom << " sub " << c.sub);
        tagWallWindow w;
        w.rcWall = c.rc;
        w.span.Set(9, 9, 9, 9);
        // The result is 1 even where no edge was placed, so the span alone tells whether the
        // placement worked.
        EXPECT_EQ(m_frame.ComputeWindowCells(w, 0, c.sub), 1);
        EXPECT_EQ(SpanOf(w), c.expected);
    }
}

TEST_F(devicestateWall, ClearingEmptiesTheListsNamedOnly)
{
    struct Case {
        int group;
        std::vector<size_t> left;  // windows per group afterwards
    };
    // Groups count from 0 and -1 stands for all of them. Another number outside the four lists,
    // such as 7 or -2, clears nothing and still gives 1.
    const Case cases[] = {
        {7, {1, 1, 1, 1}},
        {-2, {1, 1, 1, 1}},
        {1, {1, 0, 1, 1}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Each case starts again from one window per group, so it does not depend on what the case
        // before it cleared.
        for (auto& list : m_view.m_wall.windows)
            list.assign(1, tagWallWindow());
        EXPECT_EQ(m_frame.ClearWallWindows(c.group), 1);
        std::vector<size_t> left;
        for (const auto& list : m_view.m_wall.windows)
            left.push_back(list.size());
        EXPECT_EQ(left, c.left);
    }
    // Without an active view there are no lists to clear, and the result turns to 0.
    m_frame.SetActiveView(nullptr);
    EXPECT_EQ(m_frame.ClearWallWindows(-1), 0);
}

TEST_F(devicestateWall, TheMixedMatrixShowsOneWindowPerOutputWithoutLocks)
{
    g_nProcessorType = 5;
    // Sets a lock in the group that is rebuilt below, so the unlocked first window shows that this
    // processor type ignores the table.
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 1, 1);
    // Six records for four outputs: n = 4 and n = 5 get the same rectangles as n = 0 and n = 1,
    // and must not add windows of their own.
    for (int n = 0; n < 6; ++n) {
        tagDeviceWindow record;
        record.nWindowId = n + 1;
        record.nCellLeft = 1920 * (n % 2);
        record.nCellRight = record.nCellLeft + 1919;
        record.nCellTop = 1080 * (n / 2 % 2);
        record.nCellBottom = record.nCellTop + 1079;
        m_frame.m_vecGroupWindows[0].push_back(record);
    }
    // Windows left over in a group without records; the rebuild has to remove them and not only
    // fill group 0.
    m_view.m_wall.windows[1].assign(2, tagWallWindow());

    EXPECT_EQ(m_frame.RebuildWallWindows(), 1);

    const auto& items = m_view.m_wall.windows[0];
    ASSERT_EQ(items.size(), 4u);
    // The fourth window comes from n = 3: left 1920 * 1, top 1080 * 1, hence right 3839 and bottom
    // 2159.
    EXPECT_EQ(items[3].nPos, 4);
    EXPECT_EQ(std::make_tuple(items[3].rcWall.left, items[3].rcWall.top, items[3].rcWall.right, items[3].rcWall.bottom),
              std::make_tuple(1920, 1080, 3839, 2159));
    EXPECT_EQ(items[0].bLocked, 0);
    EXPECT_TRUE(m_view.m_wall.windows[1].empty());
}

TEST_F(devicestateWall, ProcessorsWithoutWindowsOfTheirOwnPutNothingInTheView)
{
    // A record with a real area, so an empty view is due to the processor type and not to a lack
    // of records.
    tagDeviceWindow record;
    record.nWindowId = 3;
    record.nCellRight = 100;
    record.nCellBottom = 100;
    for (int type : {0, 1, 3, 6}) {
        SCOPED_TRACE(type);
        g_nProcessorType = type;
        m_frame.m_vecGroupWindows[0].assign(1, record);
        EXPECT_EQ(m_frame.RebuildWallWindows(), 1);
        for (const auto& list : m_view.m_wall.windows)
            EXPECT_TRUE(list.empty());
    }
}

TEST_F(devicestateWall, AGroupTakesWhatTheProcessorAnsweredAndLeavesOutWhatItCannotShow)
{
    g_nProcessorType = 4;
    // The windows below name slot 4 as their source; the card type 11 found here is what their
    // records should carry.
    m_frame.m_vecSources[0] = {tagSourceRecord{.nSlotId = 4, .nCardType = 11}};
    tagGroupState state;
    // Groups count from 0 here but from 1 in the log, which is why the messages checked at the end
    // speak of group 2.
    state.nGroup = 1;
    state.bModeRead = true;
    // No columns or rows: the configured grid stays, the gaps are the processor's.
    state.mode.nGapH = -40;
    state.mode.nGapV = 8;
    state.bWindowsRead = true;
    // In order: one kept with its bottom edge cut, one with right before left, a repeat of id 200,
    // one wholly right of the wall, and one larger than the wall on every side.
    state.windows = {Item(200, 4, 0, 0, 1899, 2167),    Item(201, 4, 10, 10, 5, 20),
                     Item(200, 4, 0, 0, 100, 100),      Item(202, 4, 5000, 0, 6000, 100),
                     Item(203, 4, -50, -50, 5000, 5000)};
    // Nine old records, to show that the answer replaces the list and is not added to it.
    m_frame.m_vecGroupWindows[1].resize(9);

    m_frame.TakeGroupState(state);

    const tagPanelConfig& record = m_frame.m_PanelConfig[1];
    EXPECT_EQ(std::make_tuple(record.nCols, record.nRows, record.nGapH, record.nGapV), std::make_tuple(2, 2, -40, 8));
    // Overlapping columns share out the wall: units of 1900, a wall of 3800 x 2160.
    const auto& records = m_frame.m_vecGroupWindows[1];
    ASSERT_EQ(records.size(), 2u);
    // The overlap of 40 is shared by two columns: (2 * 1920 - 40) / 2 = 1900, so the right edge
    // 1899 ends the first column. Downwards the gap of 8 is taken out: 2167 - 8 = 2159.
    EXPECT_EQ(std::make_tuple(records[0].nWindowId, records[0].nCardType, records[0].nRight, records[0].nBottom),
              std::make_tuple(200, 11, 1899, 2159));
    // Cut to the wall on all four sides: -50 becomes 0, and 5000 becomes 3799 across and 2159
    // down.
    EXPECT_EQ(std::make_tuple(records[1].nWindowId, records[1].nLeft, records[1].nTop, records[1].nRight,
                              records[1].nBottom),
              std::make_tuple(203, 0, 0, 3799, 2159));
    const QString logFile = QDir(m_folder.Path() + "Log").entryList(QDir::Files).value(0);
    const QString log = QString::fromUtf8(m_folder.Read(QStringLiteral("Log/") + logFile));
    EXPECT_TRUE(log.contains(QStringLiteral("窗口号200重复")));
    EXPECT_TRUE(log.contains(QStringLiteral("屏组2的窗口201未读入")));
    EXPECT_TRUE(log.contains(QStringLiteral("屏组2的窗口202未读入")));
}

TEST_F(devicestateWall, InputCardsSplitIntoThePreviewStripsAtSlot64)
{
    // Slots up to 64 go to the low strip and those above to the high one, each numbered from 1.
    // The card of type 13 is left out of both, while type 9 is kept.
    m_frame.m_vecSources[0] = {tagSourceRecord{.nSlotId = 1}, tagSourceRecord{.nSlotId = 13, .nCardType = 13},
                               tagSourceRecord{.nSlotId = 64}, tagSourceRecord{.nSlotId = 65},
                               tagSourceRecord{.nSlotId = 90, .nCardType = 9}};
    // An old entry that must vanish, since the split builds the strip anew.
    g_PreviewChannelsLow = {{7, 7}};
    m_frame.SplitPreviewChannels();
    EXPECT_EQ(g_PreviewChannelsLow, (std::map<int, int>{{1, 1}, {2, 64}}));
    EXPECT_EQ(g_PreviewChannelsHigh, (std::map<int, int>{{1, 65}, {2, 90}}));
    // Both strips are globals, so they are emptied for the tests that follow.
    g_PreviewChannelsLow.clear();
    g_PreviewChannelsHigh.clear();
}

TEST(devicestateRect, DevicePixelsBecomeWallPixelsOnTheWall)
{
    tagPanelConfig gaps;
    // Two screens of 1000 with a gap of 20: the second begins at device pixel 1020 and wall pixel
    // 1000. The wall is 2000 wide, though the device counts up to 2019.
    gaps.nCols = 2;
    gaps.nRows = 1;
    gaps.nUnitWidth = 1000;
    gaps.nUnitHeight = 500;
    gaps.nGapH = 20;
    // A copy of the configuration with gaps, so the sign and size of nGapH are the only
    // difference. The wall shrinks to 2 * 950 = 1900 pixels.
    tagPanelConfig overlap = gaps;
    overlap.nGapH = -100;  // units of 950
    tagPanelConfig bySize;
    bySize.nWallType = 1;
    bySize.nWallWidth = 4000;
    bySize.nWallHeight = 1000;
    bySize.nLogHNum = 4;
    bySize.nLogVNum = 1;
    bySize.nGapH = 20;  // a wall of its total size has no gaps to take out

    struct Case {
        const char* name;
        tagPanelConfig cfg;
        CRect in;
        DeviceRectFault fault;
        CRect out;
    };
    // Where a rectangle reaches past the wall it is cut to it, as 2500 to 1999 and -10 to 0. One
    // with no part on the wall is a fault: 2100 starts after the last device pixel, 2019, and a
    // bottom edge of -1 ends just above row 0.
    const Case cases[] = {
        {"second screen", gaps, CRect{1020, 0, 2019, 499}, DeviceRectFault::None, CRect{1000, 0, 1999, 499}},
        {"beyond the right edge", gaps, CRect{500, -10, 2500, 600}, DeviceRectFault::None, CRect{500, 0, 1999, 499}},
        {"overlap", overlap, CRect{0, 0, 2000, 499}, DeviceRectFault::None, CRect{0, 0, 1899, 499}},
        {"by size", bySize, CRect{-5, 0, 4100, 999}, DeviceRectFault::None, CRect{0, 0, 3999, 999}},
        {"by size keeps pixels", bySize, CRect{1020, 0, 1500, 10}, DeviceRectFault::None, CRect{1020, 0, 1500, 10}},
        {"inverted", gaps, CRect{10, 0, 5, 10}, DeviceRectFault::Inverted, {}},
        {"right of the wall", gaps, CRect{2100, 0, 2200, 10}, DeviceRectFault::OffTheWall, {}},
        {"above the wall", gaps, CRect{0, -100, 10, -1}, DeviceRectFault::OffTheWall, {}},
        {"no grid", tagPanelConfig{}, CRect{0, 0, 10, 10}, DeviceRectFault::NoWall, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect rc = c.in;
        EXPECT_EQ(DeviceRectToWall(c.cfg, rc), c.fault);
        // On a fault the rectangle must come back exactly as it was passed in.
        const CRect expected = c.fault == DeviceRectFault::None ? c.out : c.in;
        EXPECT_EQ(std::make_tuple(rc.left, rc.top, rc.right, rc.bottom),
                  std::make_tuple(expected.left, expected.top, expected.right, expected.bottom));
    }
}
