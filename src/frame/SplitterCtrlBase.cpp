/*
 * Lays out a grid of panes separated by bars and lets the mouse move those bars. The grid holds
 * for each cell a current geometry and a pending one; a press copies the first into the second,
 * moves change only the pending one, and a release copies it back and moves the panes. Size rules
 * and drawing come from two replaceable objects. Cell rectangles are in client coordinates, which
 * start inside the border, while mouse events and trackers use widget coordinates. Adding rows or
 * columns, or setting sizes and windows, shows only after the next layout, through Update or a
 * resize.
 */
#include "frame/SplitterCtrlBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <new>
#include <utility>

namespace {

// The trackers on show. Kept once for every splitter: there is one mouse, so one drag at a time.
CRect s_rcRowTracker;
// Both are in widget coordinates, border included; an empty one means that no bar of that
// direction is being dragged.
CRect s_rcColumnTracker;

bool IsEmptyRect(const CRect& rc)
{
    return rc.Width() <= 0 || rc.Height() <= 0;
}

QRect ToQRect(const CRect& rc)
{
    return QRect(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()));
}

double Share(int part, int total)
{
    // A total of 0 gives a share of 0 instead of a division by zero.
    return total > 0 ? static_cast<double>(part) / total : 0.0;
}

// Whatever the minimum asks, neither of two neighbouring panes goes below 0 nor above the room
// they share.
std::pair<int, int> ClampPair(int total, int upper)
{
    // std::clamp needs a low bound that is not above the high one, so a negative total is treated
    // as 0.
    upper = std::clamp(upper, 0, std::max(0, total));
    return {upper, std::max(0, total) - upper};
}

// A bar dragged by delta: the upper (left) pane follows the pointer down to the minimum, then the
// lower (right) one keeps its minimum.
std::pair<int, int> DragSplit(int upper, int delta, int total, int minimum)
{
    // With upper 100, delta 80, total 200 and minimum 30, upper becomes 180, leaves only 20 and is
    // set back to 170. When the total cannot hold two minimums, the lower pane wins: a total of 50
    // gives 20 and 30.
    upper = std::max(upper + delta, minimum);
    if (total - upper < minimum)
        upper = total - minimum;
    return ClampPair(total, upper);
}

// A double click: the room shared evenly (the integer half above), the minimum kept by either.
std::pair<int, int> EvenSplit(int total, int minimum)
{
    // A total of 101 gives 50 and 51. Here the upper pane wins when room is short: a total of 50
    // with minimum 30 gives 30 and 20.
    int upper = total / 2;
    if (upper < minimum)
        upper = minimum;
    else if (total - upper < minimum)
        upper = total - minimum;
    return ClampPair(total, upper);
}

// The two rows next to bar r take upper and lower pixels of their summed height total and their
// share sum, in the geometry which names (the current one or the drag's pending one). Rows are
// along the grid's outer vector; the same code splits columns through the transposed accessors.
struct RowAxis {
    static int& Start(CRect& rc) { return rc.top; }
    static int& End(CRect& rc) { return rc.bottom; }
    static int& Size(SplitterCellGeometry& g) { return g.height; }
    static double& ShareOf(SplitterCellGeometry& g) { return g.heightShare; }
};
// The same four names for the width direction, so that SplitPair compiles for either axis without
// a branch.
struct ColumnAxis {
    static int& Start(CRect& rc) { return rc.left; }
    static int& End(CRect& rc) { return rc.right; }
    static int& Size(SplitterCellGeometry& g) { return g.width; }
    static double& ShareOf(SplitterCellGeometry& g) { return g.widthShare; }
};

// The outer edges stay and only the two edges at the bar move, so the bar keeps its thickness as
// long as upper and lower add up to total. Rows 0 to 100 and 106 to 206 with upper 130 and lower
// 70 become 0 to 130 and 136 to 206; two shares of 0.5 become 0.65 and 0.35.
template <class Axis>
void SplitPair(SplitterCellGeometry& first, SplitterCellGeometry& second, int upper, int lower, int total,
               double shareSum)
{
    Axis::End(first.rc) = Axis::Start(first.rc) + upper;
    Axis::Size(first) = upper;
    Axis::ShareOf(first) = Share(upper, total) * shareSum;
    Axis::Start(second.rc) = Axis::End(second.rc) - lower;
    Axis::Size(second) = lower;
    // Taken as the remainder, so the pair keeps its summed share; the floor catches a rounding
    // error below 0.
    Axis::ShareOf(second) = std::max(0.0, shareSum - Axis::ShareOf(first));
}

}  // namespace

// Draws the trackers of a drag over the panes. It repaints from the finished picture below it
// every time, so a tracker never has to be erased from it: it is drawn as a first one.
class SplitterCtrlBase::TrackerOverlay : public QWidget {
public:
    explicit TrackerOverlay(SplitterCtrlBase* splitter) : QWidget(splitter), m_splitter(splitter)
    {
        // The overlay covers the whole splitter during a drag. Mouse events must pass through it
        // to the splitter, and without a system background the panes below stay visible.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        SplitterCtrlDraw* pDraw = m_splitter->m_pDraw;
        if (!pDraw || !m_splitter->IsDragging())
            return;
        QPainter painter(this);
        // When a crossing is dragged, both trackers are set and both are drawn.
        if (!IsEmptyRect(s_rcRowTracker))
            pDraw->DrawDragTracker(&painter, true, true, CRect{}, s_rcRowTracker);
        if (!IsEmptyRect(s_rcColumnTracker))
            pDraw->DrawDragTracker(&painter, false, true, CRect{}, s_rcColumnTracker);
    }

private:
    SplitterCtrlBase* m_splitter;
};

int SplitterCtrlBase::Service::GetColumnBarWidth(const ISplitterCtrlRecalc*) const
{
    return 4;
}

int SplitterCtrlBase::Service::GetRowBarHeight(const ISplitterCtrlRecalc*) const
{
    return 4;
}

int SplitterCtrlBase::Service::GetBorderWidth(const ISplitterCtrlRecalc*) const
{
    return 1;
}

SplitterCtrlBase::SplitterCtrlBase(QWidget* parent) : QWidget(parent), m_pRecalc(&m_defaultRules)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // change over a bar beforehand.
    setMouseTracking(true);
    m_pTracker = new TrackerOverlay(this);
}

SplitterCtrlBase::~SplitterCtrlBase()
{
    // A derived class that serves as size rules or draw object is already destroyed at this point,
    // so nothing here may call through those pointers. The trackers outlive the splitter and must
    // be emptied, or the static getters would go on reporting a drag that is gone.
    if (IsDragging()) {
        qApp->removeEventFilter(this);
        if (m_bDraggingRow || m_bDraggingBoth)
            s_rcRowTracker = CRect{};
        if (m_bDraggingColumn || m_bDraggingBoth)
            s_rcColumnTracker = CRect{};
    }
}

bool SplitterCtrlBase::Create(QWidget* parent, const QRect& rect, uint id)
{
    if (!parent)
        return false;
    // setParent hides a widget and resets its position, so the geometry and show() have to follow
    // it.
    if (parentWidget() != parent)
        setParent(parent);
    setGeometry(rect);
    m_nID = id;
    show();
    return true;
}

bool SplitterCtrlBase::AddRow()
{
    std::vector<SplitterCell> row;
    try {
        // All memory is taken before the first change, so a failure returns with grid and shares
        // as they were.
        row.resize(static_cast<size_t>(m_nColumns));
        m_grid.reserve(m_grid.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int j = 0; j < m_nColumns; ++j) {
        SplitterCellGeometry& g = row[static_cast<size_t>(j)].geo;
        if (m_nRows == 0) {
            // The first row: each column takes half of the share of the column before it, which
            // keeps the other half.
            g.heightShare = 1;
            g.widthShare = 1;
            // Three columns end up with the shares 1/2, 1/4 and 1/4: the second halves the first,
            // the third halves the second.
            if (j > 0) {
                SplitterCellGeometry& left = row[static_cast<size_t>(j - 1)].geo;
                left.widthShare /= 2;
                g.widthShare = left.widthShare;
            }
        } else {
            SplitterCellGeometry& above = m_grid.back()[static_cast<size_t>(j)].geo;
            // The width belongs to the whole column and is copied; the height share is split with
            // the row above, so the shares of a column keep their sum.
            g.width = above.width;
            g.widthShare = above.widthShare;
            above.heightShare /= 2;
            g.heightShare = above.heightShare;
        }
    }
    m_grid.push_back(std::move(row));
    ++m_nRows;
    return true;
}

bool SplitterCtrlBase::AddColumn()
{
    try {
        // Every row grows by one cell: room first, so that no append below can fail half way.
        for (std::vector<SplitterCell>& row : m_grid)
            row.reserve(static_cast<size_t>(m_nColumns + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Without rows this loop does nothing and only the column count grows; AddRow creates the
    // cells later from that count.
    for (int i = 0; i < m_nRows; ++i) {
        std::vector<SplitterCell>& row = m_grid[static_cast<size_t>(i)];
        SplitterCell cell;
        SplitterCellGeometry& g = cell.geo;
        if (m_nColumns == 0) {
            // The first column: each row takes half of the share of the row above it, which
            // keeps the other half.
            g.widthShare = 1;
            g.heightShare = 1;
            if (i > 0) {
                // The row above already got its cell in the previous pass, so back() is valid
                // there.
                SplitterCellGeometry& above = m_grid[static_cast<size_t>(i - 1)].back().geo;
                above.heightShare /= 2;
                g.heightShare = above.heightShare;
            }
        } else {
            SplitterCellGeometry& left = row.back().geo;
            g.height = left.height;
            g.heightShare = left.heightShare;
            left.widthShare /= 2;
            g.widthShare = left.widthShare;
        }
        row.push_back(cell);
    }
    ++m_nColumns;
    return true;
}

// Stores a wish in each cell of the row and leaves the rectangles alone. The layout honours it
// where there is room, except in the last row, which takes what is left.
bool SplitterCtrlBase::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_nRows)
        return false;
    for (SplitterCell& cell : m_grid[static_cast<size_t>(row)])
        cell.geo.height = std::max(height, m_nMinRowHeight);
    return true;
}

bool SplitterCtrlBase::SetWindow(int row, int col, QWidget* pWnd)
{
    SplitterCell* pCell = GetCell(row, col);
    if (!pCell)
        return false;
    // The window is neither given a new parent nor moved here; the next layout places it.
    pCell->wnd = pWnd;
    return true;
}

void SplitterCtrlBase::SetRecalcManager(ISplitterCtrlRecalc* pRecalc)
{
    // Null selects the built-in rules, so the pointer is never null and the size getters need no
    // test. An object set here is not deleted by the splitter and has to outlive its use.
    m_pRecalc = pRecalc ? pRecalc : &m_defaultRules;
}

void SplitterCtrlBase::SetDrawManager(SplitterCtrlDraw* pDraw)
{
    m_pDraw = pDraw;
}

void SplitterCtrlBase::Update()
{
    // Layout comes first so that the repaint draws the bars at their new places.
    RecalcLayout();
    update();
}

// Null outside the grid. The pointer leads into a vector that AddColumn may reallocate, so it must
// not be kept across that call.
SplitterCell* SplitterCtrlBase::GetCell(int row, int col)
{
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nColumns)
        return nullptr;
    return &m_grid[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const SplitterCell* SplitterCtrlBase::GetCell(int row, int col) const
{
    return const_cast<SplitterCtrlBase*>(this)->GetCell(row, col);
}

// The result is in client coordinates, without the border offset, unlike the tracker rectangles.
// On failure the target is left untouched.
bool SplitterCtrlBase::GetCellRect(int row, int col, CRect* pRect) const
{
    const SplitterCell* pCell = GetCell(row, col);
    if (!pCell || !pRect)
        return false;
    *pRect = pCell->geo.rc;
    return true;
}

CRect SplitterCtrlBase::GetRowTrackerRect()
{
    return s_rcRowTracker;
}

CRect SplitterCtrlBase::GetColumnTrackerRect()
{
    return s_rcColumnTracker;
}

int SplitterCtrlBase::BarWidth() const
{
    // The default rules are handed along so that a replacement can add to them instead of
    // repeating their numbers.
    return m_pRecalc->GetColumnBarWidth(&m_defaultRules);
}

int SplitterCtrlBase::BarHeight() const
{
    return m_pRecalc->GetRowBarHeight(&m_defaultRules);
}

int SplitterCtrlBase::BorderWidth() const
{
    return m_bBorder ? m_pRecalc->GetBorderWidth(&m_defaultRules) : 0;
}

QRect SplitterCtrlBase::GetClientRect() const
{
    const int b = BorderWidth();
    // With a border of 1, a splitter of 200 by 100 has a client area of 198 by 98 starting at (1,
    // 1).
    return rect().adjusted(b, b, -b, -b);
}

QPoint SplitterCtrlBase::ClientOrigin() const
{
    return GetClientRect().topLeft();
}

// Places the columns from left to right, then the rows from top to bottom, and turns the results
// into shares. The wished sizes in the cells are read but not overwritten, so panes squeezed by a
// small window get their size back when it grows.
void SplitterCtrlBase::RecalcLayout()
{
    if (m_nRows <= 0 || m_nColumns <= 0)
        return;
    const int a = BarWidth();
    const int b = BarHeight();
    const int n = m_nColumns;
    const int m = m_nRows;
    const QRect client = GetClientRect();
    const CRect k{0, 0, client.width(), client.height()};
    // The room for panes without the bars, never less than all minimums together; it is the base
    // of the shares.
    m_nTotalPaneWidth = std::max(n * m_nMinColumnWidth, k.Width() - (n - 1) * a);
    m_nTotalPaneHeight = std::max(m * m_nMinRowHeight, k.Height() - (m - 1) * b);

    // Each column keeps room for the columns after it at their minimum; the last takes the rest.
    // None goes below the minimum, even when the grid then runs past the client area.
    int x = k.left;
    for (int i = 0; i < n; ++i) {
        // With a client width of 300, bars of 6, a minimum of 30 and wishes of 100, the first of
        // three columns could have 300 - 2 * 36 = 228 and takes 100; the second starts at 106 and
        // takes 100; the last starts at 212 and gets the remaining 88.
        int w = std::max(0, k.right - x - (n - 1 - i) * (a + m_nMinColumnWidth));
        // The first row speaks for the whole column; the methods that change a width keep it equal
        // in all rows.
        const int wanted = m_grid[0][static_cast<size_t>(i)].geo.width;
        if (w >= wanted && i != n - 1)
            w = wanted;
        w = std::max({w, m_nMinColumnWidth, 0});
        for (std::vector<SplitterCell>& row : m_grid) {
            SplitterCellGeometry& g = row[static_cast<size_t>(i)].geo;
            g.rc.left = x;
            g.rc.right = x + w;
            g.widthShare = Share(w, m_nTotalPaneWidth);
        }
        x += w + a;
    }

    int y = k.top;
    for (int i = 0; i < m; ++i) {
        std::vector<SplitterCell>& row = m_grid[static_cast<size_t>(i)];
        int h = std::max(0, k.bottom - y - (m - 1 - i) * (b + m_nMinRowHeight));
        if (h >= row[0].geo.height && i != m - 1)
            h = row[0].geo.height;
        h = std::max({h, m_nMinRowHeight, 0});
        for (SplitterCell& cell : row) {
            cell.geo.rc.top = y;
            cell.geo.rc.bottom = y + h;
            cell.geo.heightShare = Share(h, m_nTotalPaneHeight);
            // Panes move only in this second pass, because a cell has its final left and right
            // edges from the first and its top and bottom just now.
            MovePane(cell);
        }
        y += h + b;
    }
}

void SplitterCtrlBase::MovePane(const SplitterCell& cell)
{
    QWidget* pane = cell.wnd;
    if (!pane || pane == this)
        return;
    // Cell rectangles start inside the border, so the origin is added to get widget coordinates.
    QRect target = ToQRect(cell.geo.rc).translated(ClientOrigin());
    // A pane may live anywhere in the window tree: its geometry is in its parent's coordinates.
    if (QWidget* parent = pane->parentWidget(); parent != this)
        target.moveTopLeft(parent ? parent->mapFromGlobal(mapToGlobal(target.topLeft())) : mapToGlobal(target.topLeft()));
    // An unchanged pane is left alone, which spares it a needless geometry call at each layout.
    if (pane->geometry() != target)
        pane->setGeometry(target);
}

CRect SplitterCtrlBase::GetRowBarRect(int i) const
{
    const CRect& rc = m_grid[static_cast<size_t>(i)][0].geo.rc;
    // Spans the full client width, so it also covers the places where column bars cross it. The
    // index is not checked; callers pass an existing row.
    return CRect{0, rc.bottom, std::max(0, GetClientRect().width()), rc.bottom + BarHeight()};
}

CRect SplitterCtrlBase::GetColumnBarRect(int j) const
{
    const CRect& rc = m_grid[0][static_cast<size_t>(j)].geo.rc;
    return CRect{rc.right, 0, rc.right + BarWidth(), std::max(0, GetClientRect().height())};
}

void SplitterCtrlBase::BarsAt(const CPoint& point, int* pRowBar, int* pColumnBar) const
{
    *pRowBar = -1;
    *pColumnBar = -1;
    if (m_nRows <= 0 || m_nColumns <= 0)
        return;
    // The first row whose top lies below the point; the point is on the bar above that row
    // unless it is still inside the row before.
    for (int i = 0; i < m_nRows; ++i) {
        // With rows 0 to 100 and 106 to 206, y 103 finds row 1 as the first below, and as 103 is
        // not under 100 it lies on bar 0. y 50 is still inside row 0, and y 150 finds no later
        // row, so both leave -1.
        if (m_grid[static_cast<size_t>(i)][0].geo.rc.top > point.y) {
            const int bar = i - 1;
            // A disabled bar is reported as no bar, which switches off its cursor, its drag and
            // its double click together.
            if (bar >= 0 && point.y >= m_grid[static_cast<size_t>(bar)][0].geo.rc.bottom &&
                m_grid[static_cast<size_t>(bar)][0].bRowBarEnabled)
                *pRowBar = bar;
            break;
        }
    }
    const std::vector<SplitterCell>& first = m_grid[0];
    for (int j = 0; j < m_nColumns; ++j) {
        if (first[static_cast<size_t>(j)].geo.rc.left > point.x) {
            const int bar = j - 1;
            if (bar >= 0 && point.x >= first[static_cast<size_t>(bar)].geo.rc.right &&
                first[static_cast<size_t>(bar)].bColumnBarEnabled)
                *pColumnBar = bar;
            break;
        }
    }
}

int SplitterCtrlBase::HitTest(const QPoint& point) const
{
    // Takes widget coordinates, as mouse events carry them, while BarsAt expects client ones.
    const QPoint p = point - ClientOrigin();
    int row = -1;
    int col = -1;
    BarsAt(CPoint{p.x(), p.y()}, &row, &col);
    if (row >= 0 && col >= 0)
        return kHitCrossing;
    if (row >= 0)
        return kHitRowBar;
    if (col >= 0)
        return kHitColumnBar;
    return kHitNone;
}

// Reads the current geometry and writes only the pending one. dy therefore counts from the press,
// not from the last move, and a pointer that goes past the limit and comes back leaves no error
// behind. The result is the gap between the two pending rows, where the tracker goes.
CRect SplitterCtrlBase::DragRowBar(int r, int dy)
{
    if (r < 0 || r + 1 >= m_nRows)
        return CRect{};
    std::vector<SplitterCell>& upperRow = m_grid[static_cast<size_t>(r)];
    std::vector<SplitterCell>& lowerRow = m_grid[static_cast<size_t>(r + 1)];
    const int total = upperRow[0].geo.rc.Height() + lowerRow[0].geo.rc.Height();
    const double shareSum = upperRow[0].geo.heightShare + lowerRow[0].geo.heightShare;
    const auto [upper, lower] = DragSplit(upperRow[0].geo.rc.Height(), dy, total, m_nMinRowHeight);
    for (int j = 0; j < m_nColumns; ++j)
        SplitPair<RowAxis>(upperRow[static_cast<size_t>(j)].pending, lowerRow[static_cast<size_t>(j)].pending, upper,
                           lower, total, shareSum);
    return CRect{0, upperRow[0].pending.rc.bottom, std::max(0, GetClientRect().width()), lowerRow[0].pending.rc.top};
}

CRect SplitterCtrlBase::DragColumnBar(int c, int dx)
{
    if (c < 0 || c + 1 >= m_nColumns)
        return CRect{};
    const SplitterCellGeometry& left = m_grid[0][static_cast<size_t>(c)].geo;
    const SplitterCellGeometry& right = m_grid[0][static_cast<size_t>(c + 1)].geo;
    const int total = left.rc.Width() + right.rc.Width();
    const double shareSum = left.widthShare + right.widthShare;
    const auto [upper, lower] = DragSplit(left.rc.Width(), dx, total, m_nMinColumnWidth);
    // Only horizontal fields are written here and only vertical ones in DragRowBar, so a dragged
    // crossing can run both on the same pending cells.
    for (std::vector<SplitterCell>& row : m_grid)
        SplitPair<ColumnAxis>(row[static_cast<size_t>(c)].pending, row[static_cast<size_t>(c + 1)].pending, upper,
                              lower, total, shareSum);
    return CRect{m_grid[0][static_cast<size_t>(c)].pending.rc.right, 0,
                 m_grid[0][static_cast<size_t>(c + 1)].pending.rc.left, std::max(0, GetClientRect().height())};
}

// Works on the current geometry at once, without pending state or tracker. The new heights also
// become the wishes that RecalcLayout reads, so the split carries over into the next layout.
void SplitterCtrlBase::EvenOutRows(int r)
{
    if (r < 0 || r + 1 >= m_nRows)
        return;
    std::vector<SplitterCell>& upperRow = m_grid[static_cast<size_t>(r)];
    std::vector<SplitterCell>& lowerRow = m_grid[static_cast<size_t>(r + 1)];
    const int total = upperRow[0].geo.rc.Height() + lowerRow[0].geo.rc.Height();
    const double shareSum = upperRow[0].geo.heightShare + lowerRow[0].geo.heightShare;
    const auto [upper, lower] = EvenSplit(total, m_nMinRowHeight);
    for (int j = 0; j < m_nColumns; ++j) {
        SplitterCell& a = upperRow[static_cast<size_t>(j)];
        SplitterCell& b = lowerRow[static_cast<size_t>(j)];
        SplitPair<RowAxis>(a.geo, b.geo, upper, lower, total, shareSum);
        MovePane(a);
        MovePane(b);
    }
    // Only the strip of the two rows is repainted; the client offset turns it into widget
    // coordinates.
    const QRect client = GetClientRect();
    update(QRect(client.left(), client.top() + upperRow[0].geo.rc.top, client.width(),
                 std::max(0, lowerRow[0].geo.rc.bottom - upperRow[0].geo.rc.top)));
}

// The column counterpart of EvenOutRows: each row gets the same split, since a column has one
// width throughout the grid.
void SplitterCtrlBase::EvenOutColumns(int c)
{
    if (c < 0 || c + 1 >= m_nColumns)
        return;
    const SplitterCellGeometry& left = m_grid[0][static_cast<size_t>(c)].geo;
    const SplitterCellGeometry& right = m_grid[0][static_cast<size_t>(c + 1)].geo;
    const int total = left.rc.Width() + right.rc.Width();
    const double shareSum = left.widthShare + right.widthShare;
    const auto [upper, lower] = EvenSplit(total, m_nMinColumnWidth);
    for (std::vector<SplitterCell>& row : m_grid) {
        SplitterCell& a = row[static_cast<size_t>(c)];
        SplitterCell& b = row[static_cast<size_t>(c + 1)];
        SplitPair<ColumnAxis>(a.geo, b.geo, upper, lower, total, shareSum);
        MovePane(a);
        MovePane(b);
    }
    const QRect client = GetClientRect();
    const CRect& first = m_grid[0][static_cast<size_t>(c)].geo.rc;
    const CRect& second = m_grid[0][static_cast<size_t>(c + 1)].geo.rc;
    update(QRect(client.left() + first.left, client.top(), std::max(0, second.right - first.left), client.height()));
}

bool SplitterCtrlBase::OnBarPress(const CPoint& point)
{
    int row = -1;
    int col = -1;
    BarsAt(point, &row, &col);
    m_nRowBar = row;
    m_nColumnBar = col;
    // At most one of the three flags is set. Off the bars all stay false, and the press is left to
    // the caller.
    m_bDraggingBoth = row >= 0 && col >= 0;
    m_bDraggingRow = row >= 0 && col < 0;
    m_bDraggingColumn = col >= 0 && row < 0;
    if (!IsDragging())
        return false;
    m_ptDragStart = point;
    // Every cell is copied, not just the neighbours of the bar, because EndDrag copies every cell
    // back. A release without a move thus changes nothing.
    for (std::vector<SplitterCell>& cells : m_grid)
        for (SplitterCell& cell : cells)
            cell.pending = cell.geo;
    // Escape cancels wherever the keyboard focus is, as long as the drag lasts.
    qApp->installEventFilter(this);
    // The overlay follows the splitter's present size and is raised above the panes, which would
    // otherwise hide the tracker.
    m_pTracker->setGeometry(rect());
    m_pTracker->raise();
    m_pTracker->show();
    if (row >= 0)
        DrawTracker(true, GetRowBarRect(row));
    if (col >= 0)
        DrawTracker(false, GetColumnBarRect(col));
    return true;
}

// Ends a drag for a release (true) or a cancel (false); a second call finds no drag and returns.
// The trackers are emptied while the flags still tell which of them were in use.
void SplitterCtrlBase::EndDrag(bool bApply)
{
    if (!IsDragging())
        return;
    if (m_bDraggingRow || m_bDraggingBoth)
        DrawTracker(true, CRect{});
    if (m_bDraggingColumn || m_bDraggingBoth)
        DrawTracker(false, CRect{});
    // On a cancel the pending geometry is simply dropped: the panes were never moved during the
    // drag.
    if (bApply) {
        for (std::vector<SplitterCell>& cells : m_grid) {
            for (SplitterCell& cell : cells) {
                cell.geo = cell.pending;
                MovePane(cell);
            }
        }
    }
    m_bDraggingRow = m_bDraggingColumn = m_bDraggingBoth = false;
    qApp->removeEventFilter(this);
    m_pTracker->hide();
    update();
}

void SplitterCtrlBase::OnBarDoubleClick(const CPoint& point)
{
    // At a crossing both indexes are set, and rows and columns are evened out in turn.
    BarsAt(point, &m_nRowBar, &m_nColumnBar);
    if (m_nRowBar >= 0)
        EvenOutRows(m_nRowBar);
    if (m_nColumnBar >= 0)
        EvenOutColumns(m_nColumnBar);
}

void SplitterCtrlBase::DrawTracker(bool bRowBar, const CRect& rcClient)
{
    CRect& remembered = bRowBar ? s_rcRowTracker : s_rcColumnTracker;
    CRect rc;
    if (!IsEmptyRect(rcClient)) {
        const QPoint origin = ClientOrigin();
        rc = CRect{rcClient.left + origin.x(), rcClient.top + origin.y(), rcClient.right + origin.x(),
                   rcClient.bottom + origin.y()};
    }
    // A draw object may draw a little round the rectangle (a frame across the bar).
    constexpr int kMargin = 2;
    // Old and new place are repainted together, so the tracker vanishes from one and appears at
    // the other. An empty rectangle adds nothing to the union, which covers both the first and the
    // last draw.
    QRect damage = ToQRect(remembered).united(ToQRect(rc));
    remembered = rc;
    if (!damage.isEmpty())
        m_pTracker->update(damage.adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

void SplitterCtrlBase::UpdateCursor(const QPoint& point)
{
    // The point is in widget coordinates; away from the bars the splitter gives up its own cursor
    // and shows the inherited one.
    switch (HitTest(point)) {
    case kHitRowBar:
        setCursor(Qt::SizeVerCursor);
        break;
    case kHitColumnBar:
        setCursor(Qt::SizeHorCursor);
        break;
    case kHitCrossing:
        setCursor(Qt::SizeAllCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

bool SplitterCtrlBase::event(QEvent* event)
{
    // The drag lives on the mouse grab of the press; when the window loses the input or the
    // splitter disappears, the release will never come.
    if ((event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide) && IsDragging())
        EndDrag(false);
    return QWidget::event(event);
}

bool SplitterCtrlBase::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application during a drag, the filter sees key presses meant for other
    // widgets too.
    if (event->type() == QEvent::KeyPress && IsDragging() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        EndDrag(false);
        // Swallowing the key keeps Escape from also acting on the focused widget, for example by
        // closing a dialog.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SplitterCtrlBase::paintEvent(QPaintEvent*)
{
    // Without a draw object the splitter paints nothing, though layout and dragging still work.
    if (!m_pDraw)
        return;
    QPainter painter(this);
    if (!painter.isActive())
        return;
    if (m_bBorder)
        m_pDraw->DrawBorder(&painter, CRect{0, 0, width(), height()});
    // The border was drawn in widget coordinates. From here on the painter is clipped and shifted,
    // so that the draw object can use cell rectangles as they are.
    const QRect client = GetClientRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    m_pDraw->DrawBegin(&painter);
    for (int i = 0; i + 1 < m_nRows && m_nColumns > 0; ++i)
        m_pDraw->DrawBar(&painter, true, i, GetRowBarRect(i));
    for (int j = 0; j + 1 < m_nColumns && m_nRows > 0; ++j)
        m_pDraw->DrawBar(&painter, false, j, GetColumnBarRect(j));
    // Runs after the bars, so lines drawn here are not painted over by their fill.
    m_pDraw->DrawEnd(&painter);
}

void SplitterCtrlBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlay needs to follow only while a drag shows it; OnBarPress sizes it afresh each
    // time.
    if (m_pTracker->isVisible())
        m_pTracker->setGeometry(rect());
    RecalcLayout();
    update();
}

void SplitterCtrlBase::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint() - ClientOrigin();
    // A press on a bar is consumed; one elsewhere goes on to QWidget. The right or middle button
    // cancels a running drag.
    if (event->button() == Qt::LeftButton && !IsDragging()) {
        if (OnBarPress(CPoint{pos.x(), pos.y()})) {
            UpdateCursor(event->position().toPoint());
            event->accept();
            return;
        }
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        EndDrag(false);
    }
    QWidget::mousePressEvent(event);
}

void SplitterCtrlBase::mouseMoveEvent(QMouseEvent* event)
{
    if (!IsDragging()) {
        UpdateCursor(event->position().toPoint());
    } else if (!(event->buttons() & Qt::LeftButton)) {
        // The release went to someone else: the grab was lost on the way.
        EndDrag(false);
        UpdateCursor(event->position().toPoint());
    } else if (m_bDragResize) {
        // When resizing by drag is switched off, this branch is skipped: the pending geometry
        // stays as copied, and the release applies it without effect.
        const QPoint pos = event->position().toPoint() - ClientOrigin();
        if (m_bDraggingRow || m_bDraggingBoth)
            DrawTracker(true, DragRowBar(m_nRowBar, pos.y() - m_ptDragStart.y));
        if (m_bDraggingColumn || m_bDraggingBoth)
            DrawTracker(false, DragColumnBar(m_nColumnBar, pos.x() - m_ptDragStart.x));
    }
    QWidget::mouseMoveEvent(event);
}

void SplitterCtrlBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && IsDragging()) {
        EndDrag(true);
        // The bar may have stopped at a minimum away from the pointer, so the cursor is chosen
        // again from the new layout.
        UpdateCursor(event->position().toPoint());
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SplitterCtrlBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a normal press and release before the double click; that short drag has already
    // ended, and without a move in between it has changed nothing.
    if (event->button() == Qt::LeftButton && !IsDragging() && HitTest(event->position().toPoint()) != kHitNone) {
        const QPoint pos = event->position().toPoint() - ClientOrigin();
        OnBarDoubleClick(CPoint{pos.x(), pos.y()});
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
