/*
 * Drives splitter widgets through layout calls and synthesized mouse, key and window events, then
 * compares the resulting cell rectangles, pane geometries, hit codes and painted pixels. Column
 * and TwoByTwo build the grids, and Rows reads a layout back as top and bottom pairs. Cell
 * rectangles are in client coordinates, whereas mouse points, pane geometries and the tracker
 * rectangle are in widget coordinates, one pixel further right and down because of the border. The
 * tests call Update after changing heights or rules, while a finished drag or double click lays
 * the grid out itself. The tracker rectangle is static, so all splitters share it.
 */
#include "frame/SplitterCtrl.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<int, int>;

constexpr int kClientWidth = 200;

// A splitter of one column whose rows want the given heights, with a pane in every cell, laid out
// in a client area kClientWidth wide and clientHeight high (the border of 1 lies round it).
template <class Splitter = SplitterCtrlBase>
std::unique_ptr<Splitter> Column(const std::vector<int>& heights, int minRow, int clientHeight, bool bDragResize = true)
{
    auto s = std::make_unique<Splitter>();
    // The grid is built before heights and panes are set, since SetRowHeight and SetWindow refuse
    // an index outside it.
    s->AddColumn();
    for (size_t i = 0; i < heights.size(); ++i)
        s->AddRow();
    s->SetMinRowHeight(minRow);
    s->SetDragResize(bDragResize);
    for (size_t i = 0; i < heights.size(); ++i) {
        // The last row's height is only a wish, because that row takes what is left: wants of 150,
        // 30 and 30 in a height of 400 give it 400 - 188 = 212.
        s->SetRowHeight(static_cast<int>(i), heights[i]);
        // The splitter is the pane's parent and deletes it, so the tests free only the splitter.
        s->SetWindow(static_cast<int>(i), 0, new QWidget(s.get()));
    }
    // The client area's left edge is the border's width, so twice that covers both sides: 2 * 1
    // makes the widget 202 wide for a client width of 200.
    const int border = 2 * s->GetClientRect().left();
    s->resize(kClientWidth + border, clientHeight + border);
    s->show();
    s->Update();
    return s;
}

std::vector<Span> Rows(const SplitterCtrlBase& s)
{
    std::vector<Span> rows;
    for (int i = 0; i < s.GetRowCount(); ++i) {
        CRect rc;
        s.GetCellRect(i, 0, &rc);
        rows.emplace_back(rc.top, rc.bottom);
    }
    return rows;
}

// A widget point on the bar below row r (of the first column), in its middle.
QPoint OnRowBar(const SplitterCtrlBase& s, int r)
{
    // With a first row of 150 this gives client y 151, which is widget y 152. The drag tests count
    // their distances from that 151.
    CRect rc;
    s.GetCellRect(r, 0, &rc);
    return s.GetClientRect().topLeft() + QPoint(20, rc.bottom + 1);
}

// Two columns and two rows in a client area of 200 x 200: columns of 100 and 96 pixels, rows of
// firstRow and the rest, bars of 4.
void TwoByTwo(SplitterCtrlBase& s, int firstRow)
{
    s.AddColumn();
    s.AddColumn();
    s.AddRow();
    s.AddRow();
    s.SetRowHeight(0, firstRow);
    // A border of 1 on both sides leaves 200 of the 202. The first column keeps 100 and the second
    // gets 200 - 100 - 4 = 96.
    s.resize(202, 202);
    s.Update();
}

// A drag that has ended leaves a tracker without area. Testing the area avoids relying on
// particular corner values.
bool IsEmpty(const CRect& rc)
{
    return rc.Width() <= 0 || rc.Height() <= 0;
}

}  // namespace

TEST(splitter, LayoutKeepsRoomForLaterRowsAndNeverGoesBelowTheMinimum)
{
    struct Case {
        int clientHeight;
        std::vector<Span> rows;
    };
    // At 100 high the first row gets 100 less two bars of 4 and two minimums of 30, which is 32.
    // At 50 the minimums win, and three rows of 30 with two bars end at 98.
    const Case cases[] = {
        {400, {{0, 150}, {154, 184}, {188, 400}}},
        // Too small for the wanted 150: the first row leaves the others their minimum.
        {100, {{0, 32}, {36, 66}, {70, 100}}},
        // Too small for the minimums: every row keeps 30 and the grid runs past the bottom.
        {50, {{0, 30}, {34, 64}, {68, 98}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        auto s = Column({150, 30, 30}, 30, c.clientHeight);
        EXPECT_EQ(Rows(*s), c.rows);
        for (int i = 0; i < 3; ++i) {
            const auto [top, bottom] = c.rows[static_cast<size_t>(i)];
            // The pane fills its cell exactly. Its y is the cell's client top plus the border of
            // 1, and its x is the border alone.
            EXPECT_EQ(s->GetCell(i, 0)->wnd->geometry(), QRect(1, 1 + top, kClientWidth, bottom - top));
        }
    }
}

TEST(splitter, EmptyGridsAndIndexesOutsideTheGridAreRefused)
{
    SplitterCtrlBase s;
    s.resize(100, 100);
    s.AddColumn();
    s.Update();  // a column without a row: nothing to lay out
    EXPECT_EQ(s.HitTest(QPoint(50, 50)), SplitterCtrlBase::kHitNone);
    EXPECT_FALSE(s.SetRowHeight(0, 50));
    EXPECT_EQ(s.GetCell(0, 0), nullptr);

    ASSERT_TRUE(s.AddRow());
    // Declared after the splitter, the pane is destroyed first, so the splitter cannot delete an
    // object on the stack even if the pane has become its child.
    QWidget pane;
    EXPECT_FALSE(s.SetWindow(1, 0, &pane));
    EXPECT_FALSE(s.SetWindow(0, 1, &pane));
    EXPECT_FALSE(s.SetWindow(-1, 0, &pane));
    CRect rc;
    EXPECT_FALSE(s.GetCellRect(0, -1, &rc));
    // The same calls succeed with an index inside the grid, which shows that the index alone
    // caused the refusals above.
    EXPECT_TRUE(s.SetRowHeight(0, 10));
    EXPECT_TRUE(s.SetWindow(0, 0, &pane));
}

TEST(splitter, NewRowsAndColumnsTakeHalfOfTheLastShare)
{
    // Columns first (as the program builds its grid) and rows first give the same shares.
    for (bool bColumnsFirst : {true, false}) {
        SCOPED_TRACE(bColumnsFirst);
        SplitterCtrlBase s;
        // The first pass adds three columns or three rows, depending on bColumnsFirst, and the
        // second pass adds the other kind.
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i)
                (k == 0) == bColumnsFirst ? s.AddColumn() : s.AddRow();
        // Each new line halves the last share: 1 becomes 0.5 and 0.5, then the second 0.5 becomes
        // 0.25 and 0.25. The shares therefore still add up to 1.
        const double shares[] = {0.5, 0.25, 0.25};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_DOUBLE_EQ(s.GetCell(i, j)->geo.heightShare, shares[i]);
                EXPECT_DOUBLE_EQ(s.GetCell(i, j)->geo.widthShare, shares[j]);
                EXPECT_EQ(s.GetCell(i, j)->geo.height, 100);
            }
        }
    }
}

TEST(splitter, HitCodesOfBarsAndCrossingsSkipDisabledBars)
{
    // Cells of 100 and 96 pixels each way, bars at 100 to 104.
    struct Case {
        const char* what;
        QPoint client;
        bool bRowBarEnabled;
        bool bColumnBarEnabled;
        int code;
    };
    const Case cases[] = {
        {"row bar", {50, 102}, true, true, SplitterCtrlBase::kHitRowBar},
        {"column bar", {102, 50}, true, true, SplitterCtrlBase::kHitColumnBar},
        {"crossing", {102, 102}, true, true, SplitterCtrlBase::kHitCrossing},
        {"inside a cell", {50, 50}, true, true, SplitterCtrlBase::kHitNone},
        {"last row", {50, 150}, true, true, SplitterCtrlBase::kHitNone},
        {"disabled row bar", {50, 102}, false, true, SplitterCtrlBase::kHitNone},
        {"crossing of a disabled row bar", {102, 102}, false, true, SplitterCtrlBase::kHitColumnBar},
        {"crossing of a disabled column bar", {102, 102}, true, false, SplitterCtrlBase::kHitRowBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitterCtrlBase s;
        TwoByTwo(s, 100);
        // The flags of cell (0, 0) govern the bar below it and the bar to its right, so this one
        // cell decides the row bar, the column bar and their crossing. With one of them disabled,
        // the crossing reports the other.
        s.GetCell(0, 0)->bRowBarEnabled = c.bRowBarEnabled;
        s.GetCell(0, 0)->bColumnBarEnabled = c.bColumnBarEnabled;
        // HitTest takes widget coordinates, so the border of 1 is added to the client point.
        EXPECT_EQ(s.HitTest(c.client + QPoint(1, 1)), c.code);
    }
}

TEST(splitter, DraggingABarMovesTheBoundaryWithinTheMinimumsAndKeepsTheSum)
{
    struct Case {
        const char* what;
        bool bDragResize;
        int toY;  // client y the first bar is dragged to from 151
        std::vector<Span> rows;
    };
    // Only the two rows beside the bar change, and their sum stays 150 + 30 = 180. Up by 50 gives
    // 100 and 80, and up past the minimum gives 30 and 150. Downwards nothing moves, as the lower
    // row already stands at its minimum of 30.
    const Case cases[] = {
        {"up by 50", true, 101, {{0, 100}, {104, 184}, {188, 400}}},
        {"up past the minimum", true, 10, {{0, 30}, {34, 184}, {188, 400}}},
        {"down past the minimum of the lower row", true, 390, {{0, 150}, {154, 184}, {188, 400}}},
        {"drag resize off", false, 10, {{0, 150}, {154, 184}, {188, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Column({150, 30, 30}, 30, 400, c.bDragResize);
        const QPoint bar = OnRowBar(*s, 0);
        QTest::mousePress(s.get(), Qt::LeftButton, {}, bar);
        // The press starts a drag and shows the tracker even with drag resize off. In that case
        // only the release leaves the rows as they were.
        EXPECT_TRUE(s->IsDragging());
        EXPECT_EQ(SplitterCtrlBase::GetRowTrackerRect(), (CRect{1, 151, 201, 155}));
        QTest::mouseMove(s.get(), QPoint(bar.x(), 1 + c.toY));
        // The layout follows only at the release.
        EXPECT_EQ(Rows(*s)[0], (Span{0, 150}));
        QTest::mouseRelease(s.get(), Qt::LeftButton, {}, QPoint(bar.x(), 1 + c.toY));
        EXPECT_FALSE(s->IsDragging());
        EXPECT_TRUE(IsEmpty(SplitterCtrlBase::GetRowTrackerRect()));
        EXPECT_EQ(Rows(*s), c.rows);
        EXPECT_EQ(s->GetCell(1, 0)->wnd->geometry().top(), 1 + c.rows[1].first);
        // The stored height follows the drag too, not just the rectangle on screen.
        EXPECT_EQ(s->GetCell(0, 0)->geo.height, c.rows[0].second - c.rows[0].first);
    }
}

TEST(splitter, EscapeRightOrMiddleClickOrLostInputCancelsADrag)
{
    using Cancel = std::function<void(SplitterCtrlBase&, QPoint)>;
    const std::pair<const char*, Cancel> cases[] = {
        {"escape", [](SplitterCtrlBase& s, QPoint) { QTest::keyClick(&s, Qt::Key_Escape); }},
        {"right click",
         [](SplitterCtrlBase& s, QPoint at) {
             QTest::mousePress(&s, Qt::RightButton, {}, at);
             QTest::mouseRelease(&s, Qt::RightButton, {}, at);
         }},
        {"middle click",
         [](SplitterCtrlBase& s, QPoint at) {
             QTest::mousePress(&s, Qt::MiddleButton, {}, at);
             QTest::mouseRelease(&s, Qt::MiddleButton, {}, at);
         }},
        {"window deactivated",
         [](SplitterCtrlBase& s, QPoint) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&s, &deactivate);
         }},
        {"release lost",
         [](SplitterCtrlBase& s, QPoint at) {
             // The event is built by hand so that it reports no held button, as happens when the
             // left button was released where the widget could not see it.
             QMouseEvent move(QEvent::MouseMove, at, s.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(&s, &move);
         }},
    };
    for (const auto& [what, cancel] : cases) {
        SCOPED_TRACE(what);
        auto s = Column({150, 30, 30}, 30, 400);
        const std::vector<Span> before = Rows(*s);
        const QPoint bar = OnRowBar(*s, 0);
        // Moving up by 60 would turn the first row's 150 into 90 if the drag were carried out, so
        // a failed cancel shows in the rows.
        const QPoint moved(bar.x(), bar.y() - 60);
        QTest::mousePress(s.get(), Qt::LeftButton, {}, bar);
        QTest::mouseMove(s.get(), moved);
        EXPECT_EQ(SplitterCtrlBase::GetRowTrackerRect(), (CRect{1, 91, 201, 95}));
        cancel(*s, moved);
        EXPECT_FALSE(s->IsDragging());
        EXPECT_TRUE(IsEmpty(SplitterCtrlBase::GetRowTrackerRect()));
        // The left button's release still arrives after the cancel and must not apply the
        // abandoned move.
        QTest::mouseRelease(s.get(), Qt::LeftButton, {}, moved);
        EXPECT_EQ(Rows(*s), before);
        EXPECT_EQ(s->GetCell(0, 0)->wnd->height(), 150);
    }
}

TEST(splitter, DoubleClickOnABarEvensOutItsTwoPanes)
{
    for (bool bDragResize : {true, false}) {
        SCOPED_TRACE(bDragResize);
        // The height of 185 less the bar of 4 leaves 181, an odd number. Halving it gives 90 to
        // the upper row and 91 to the lower. Evening out works with drag resize off as well.
        auto s = Column({150, 31}, 30, 185, bDragResize);
        ASSERT_EQ(Rows(*s), (std::vector<Span>{{0, 150}, {154, 185}}));
        const QPoint bar = OnRowBar(*s, 0);
        // The whole sequence of a double click: the first click drags nothing.
        QTest::mouseClick(s.get(), Qt::LeftButton, {}, bar);
        QTest::mouseDClick(s.get(), Qt::LeftButton, {}, bar);
        QTest::mouseRelease(s.get(), Qt::LeftButton, {}, bar);
        EXPECT_EQ(Rows(*s), (std::vector<Span>{{0, 90}, {94, 185}}));
        EXPECT_EQ(s->GetCell(0, 0)->wnd->height(), 90);
        EXPECT_EQ(s->GetCell(1, 0)->wnd->geometry(), QRect(1, 95, kClientWidth, 91));
        EXPECT_DOUBLE_EQ(s->GetCell(0, 0)->geo.heightShare + s->GetCell(1, 0)->geo.heightShare, 1.0);
    }

    // On a crossing both pairs even out: columns of 100 and 96, rows of 150 and 46.
    SplitterCtrlBase s;
    TwoByTwo(s, 150);
    // Widget point (103, 153) is client point (102, 152), inside both the column bar at 100 to 104
    // and the row bar at 150 to 154.
    QTest::mouseDClick(&s, Qt::LeftButton, {}, QPoint(103, 153));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(103, 153));
    CRect rc;
    // Both pairs add up to 196, so each pane gets 98 and the second one starts at 98 + 4 = 102 in
    // each direction. This one cell therefore proves both changes.
    s.GetCellRect(1, 1, &rc);
    EXPECT_EQ(rc, (CRect{102, 102, 200, 200}));
}

TEST(splitter, TheProgramsSplitterHasWiderBarsThanTheDefaultRules)
{
    SplitterCtrlBase::Service service;
    SplitterCtrl program;
    EXPECT_EQ(service.GetColumnBarWidth(&service), 4);
    EXPECT_EQ(service.GetRowBarHeight(&service), 4);
    EXPECT_EQ(service.GetBorderWidth(&service), 1);
    EXPECT_EQ(program.GetColumnBarWidth(&service), 6);
    EXPECT_EQ(program.GetRowBarHeight(&service), 6);
    EXPECT_EQ(program.GetBorderWidth(&service), 1);

    auto s = Column<SplitterCtrl>({150, 30, 30}, 30, 400);
    // The wider bars are paid for by the last row, which gets 400 - 192 = 208 here and 212 under
    // the default rules.
    EXPECT_EQ(Rows(*s), (std::vector<Span>{{0, 150}, {156, 186}, {192, 400}}));
    // Back to the default rules.
    s->SetRecalcManager(nullptr);
    s->Update();
    EXPECT_EQ(Rows(*s), (std::vector<Span>{{0, 150}, {154, 184}, {188, 400}}));
}

TEST(splitter, PaintsBarsEdgeLinesBorderAndTheTracker)
{
    SplitterCtrl s;
    s.AddColumn();
    s.AddRow();
    s.AddRow();
    s.SetRowHeight(0, 50);
    // The client area is 100 x 100. Row 0 covers widget rows 1 to 50, and the bar of 6 follows
    // directly.
    s.resize(102, 102);
    s.show();
    s.Update();
    // In widget coordinates the bar below row 0 covers rows 51 to 56; the pane edges' lines are
    // its first and last pixel rows.
    QImage picture = s.grab().toImage();
    EXPECT_EQ(picture.pixel(0, 0), s.GetBorderColor().rgb());
    EXPECT_EQ(picture.pixel(101, 60), s.GetBorderColor().rgb());
    EXPECT_EQ(picture.pixel(40, 51), s.GetLineColor().rgb());
    EXPECT_EQ(picture.pixel(40, 56), s.GetLineColor().rgb());
    EXPECT_EQ(picture.pixel(40, 53), s.GetBarColor().rgb());

    // The XOR flips red, green and blue but leaves the alpha byte, so the result can be compared
    // with an opaque pixel.
    const QRgb inverted = s.GetBarColor().rgb() ^ 0x00FFFFFF;
    auto invertedInBar = [&](const QImage& image) {
        int count = 0;
        for (int x = 1; x < 101; ++x)
            count += image.pixel(x, 53) == inverted;
        return count;
    };
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(40, 53));
    // A halftone: every other pixel of the bar inverted.
    EXPECT_EQ(invertedInBar(s.grab().toImage()), 50);
    // Releasing at the point of the press moves nothing but still ends the drag, so the halftone
    // must be gone from the next picture.
    QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(40, 53));
    EXPECT_EQ(invertedInBar(s.grab().toImage()), 0);
}
