/*
 * Draws a wall as numbered cells and turns mouse drags into a set of marked screens. BuildGrid
 * creates the cells; MarkScreens and the mouse handlers then change only their flags, which
 * paintEvent draws and GetMarkedScreens reads. A press sets the anchor, moves mark the rectangle
 * from it to the pointer, and the release ends the drag but leaves the marks.
 */
#include "app/PlantformUserManagerWnd.h"

#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kCellLine(200, 200, 200);
const QColor kAnchorFill(128, 128, 200);
const QColor kAnchorLine(20, 20, 20);
const QColor kMarkedFill(128, 128, 128);

// The pixels of a rectangle whose right and bottom edges lie outside it.
QRect Pixels(const CRect& rc)
{
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// The outline of the rectangle's border pixels.
void Outline(QPainter& dc, const CRect& rc)
{
    // drawRect with a one-pixel pen covers one pixel more than the size it is given, so 1 is taken
    // off to stay inside the rectangle.
    if (rc.Width() > 0 && rc.Height() > 0)
        dc.drawRect(rc.left, rc.top, rc.Width() - 1, rc.Height() - 1);
}

}  // namespace

CPlantformUserManagerWnd::CPlantformUserManagerWnd(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    // Qt then leaves the background unpainted, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPlantformUserManagerWnd::BuildGrid(int rows, int cols, int cellWidth, int cellHeight)
{
    m_cells.clear();
    const QPoint origin = contentsRect().topLeft();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            tagScreenCell cell;
            cell.nRow = r + 1;
            cell.nCol = c + 1;
            cell.rc.SetRect(origin.x() + c * cellWidth, origin.y() + r * cellHeight, origin.x() + (c + 1) * cellWidth,
                            origin.y() + (r + 1) * cellHeight);
            // With 4 columns, row index 1 and column index 2 give 4 * 1 + 2 + 1 = 7.
            cell.nScreen = cols * r + c + 1;
            m_cells.push_back(cell);
        }
    }
    update();
}

void CPlantformUserManagerWnd::MarkScreens(const std::vector<int>& screens)
{
    for (tagScreenCell& cell : m_cells)
        cell.bAnchor = cell.bMarked = false;
    for (int screen : screens) {
        const auto it = std::find_if(m_cells.begin(), m_cells.end(), [screen](const tagScreenCell& c) { return c.nScreen == screen; });
        if (it != m_cells.end())
            it->bMarked = true;
    }
    update();
}

void CPlantformUserManagerWnd::GetMarkedScreens(std::vector<int>& screens) const
{
    screens.clear();
    // A click without a move sets only the anchor, so it counts as well; a cell with both flags is
    // listed once.
    for (const tagScreenCell& cell : m_cells)
        if (cell.bAnchor || cell.bMarked)
            screens.push_back(cell.nScreen);
}

CPlantformUserManagerWnd::tagScreenCell* CPlantformUserManagerWnd::CellAt(const QPoint& pt)
{
    for (tagScreenCell& cell : m_cells)
        if (cell.rc.PtInRect(CPoint{pt.x(), pt.y()}))
            return &cell;
    return nullptr;
}

void CPlantformUserManagerWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_bDragging = 1;
    for (tagScreenCell& cell : m_cells)
        cell.bAnchor = cell.bMarked = false;
    if (tagScreenCell* cell = CellAt(event->position().toPoint()))
        cell->bAnchor = true;
    // The press captures the mouse by itself: moves and the release come here until the button
    // is up, wherever the pointer goes.
    update();
}

void CPlantformUserManagerWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging)
        return;
    const tagScreenCell* over = CellAt(event->position().toPoint());
    // Off the cells, the last rectangle stays as it was.
    if (over) {
        int anchorRow = 0;
        int anchorCol = 0;
        for (const tagScreenCell& cell : m_cells) {
            if (cell.bAnchor) {
                anchorRow = cell.nRow;
                anchorCol = cell.nCol;
                break;
            }
        }
        // The drag may run in either direction: from row 3, column 4 to row 1, column 2 gives rows
        // 1 to 3 and columns 2 to 4, nine screens.
        const int rowFrom = std::min(anchorRow, over->nRow);
        const int rowTo = std::max(anchorRow, over->nRow);
        const int colFrom = std::min(anchorCol, over->nCol);
        const int colTo = std::max(anchorCol, over->nCol);
        // Cells outside the new rectangle are cleared too, so pulling back shrinks the selection.
        for (tagScreenCell& cell : m_cells)
            cell.bMarked = cell.nRow >= rowFrom && cell.nRow <= rowTo && cell.nCol >= colFrom && cell.nCol <= colTo;
    }
    update();
}

void CPlantformUserManagerWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_bDragging = 0;
}

void CPlantformUserManagerWnd::paintEvent(QPaintEvent* event)
{
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    for (const tagScreenCell& cell : m_cells) {
        dc.setBrush(Qt::NoBrush);
        dc.setPen(QPen(kCellLine, 1, Qt::SolidLine));
        Outline(dc, cell.rc);
        // After a drag the anchor lies inside the marked rectangle too, so it is tested first to
        // keep its own look.
        if (cell.bAnchor) {
            const CRect inner{cell.rc.left + 2, cell.rc.top + 2, cell.rc.right - 2, cell.rc.bottom - 2};
            dc.fillRect(Pixels(inner), kAnchorFill);
            dc.setPen(QPen(kAnchorLine, 1, Qt::DotLine));
            Outline(dc, CRect{cell.rc.left + 1, cell.rc.top + 1, cell.rc.right - 1, cell.rc.bottom - 1});
        } else if (cell.bMarked) {
            dc.fillRect(Pixels(cell.rc), kMarkedFill);
            Outline(dc, cell.rc);
        }
        dc.setPen(Qt::black);
        const QFontMetrics metrics = dc.fontMetrics();
        // drawText takes the baseline, so the ascent is added to put the top of the text 10 pixels
        // below the cell's edge.
        dc.drawText(cell.rc.left + 10, cell.rc.top + 10 + metrics.ascent(), QString::number(cell.nScreen));
    }
    // QFrame::paintEvent opens its own painter on this widget, and Qt allows one at a time.
    dc.end();
    QFrame::paintEvent(event);
}
