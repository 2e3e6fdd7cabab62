#pragma once
// The screens of one screen group as the small grid controls of display control keep them: the
// virtual wall (VirWall.h) and the simple screen-group editor (SimpleScrWnd.h). The wall view
// has a screen cell of its own (wall/view/WallRecords.h); this one lives in namespace display
// so the two never meet.
//
// Cells are kept row by row. A cell is chosen when it was pressed (bSelected) or lies in the
// dragged or marked block (bInBlock); readers walk the list in its order.

#include "app/Rect.h"
#include "wall/view/ScreenSpan.h"

#include <QRect>

#include <list>

namespace display {

constexpr int kScreenCellNameChars = 260;
// Cells of a grid that is not fitted to its window, and of the simple editor.
constexpr int kScreenCellWidth = 100;
constexpr int kScreenCellHeight = 80;

struct tagScreenCell {
    int nRow = 0;  // 1-based
    int nCol = 0;
    // The last row and column of the block the cell stands for; its own row and column for a
    // single screen (see DragScreenBlock).
    int nEndRow = 0;
    int nEndCol = 0;
    CRect rcScreen;  // in the control's pixels; neighbours share their edges
    int bSelected = 0;
    int bInBlock = 0;
    int nScreenId = 0;  // columns x (row - 1) + column
    tagScreenSpan span;
    char16_t szName[kScreenCellNameChars] = {};  // the simple editor's channel name
    int nChannel = 0;                             // the simple editor's output channel, 0 none

    bool IsChosen() const { return bSelected || bInBlock; }
};

using ScreenCellList = std::list<tagScreenCell>;

// The pixels the outline of a cell covers, moved inset pixels inside it, as the rectangle a
// one-pixel pen strokes with QPainter::drawRect (which draws one pixel right of and below it).
inline QRect CellOutline(const CRect& rc, int inset)
{
    return QRect(QPoint(rc.left + inset, rc.top + inset), QPoint(rc.right - 2 - inset, rc.bottom - 2 - inset));
}

// Empties the list and adds rows x columns cells row by row, nothing chosen. Fitted, the client
// rectangle is divided (left = W x j / columns + client left and so on, the division after the
// multiplication, so the cells tile it exactly); otherwise every cell is 100 x 80 pixels from
// the client's top left.
void BuildScreenCells(ScreenCellList& cells, int rows, int columns, const CRect& client, bool fit);

// The first cell whose rectangle holds the point (left and top edges inside); null for none.
tagScreenCell* ScreenCellAt(ScreenCellList& cells, const CPoint& pt);

// A left-button press: every cell loses both marks and stands for itself again, then the cell
// under the point (if any) is selected.
void PressScreenCells(ScreenCellList& cells, const CPoint& pt);

// A drag to the point: the block between the pressed cell (the anchor) and the cell under the
// point is marked, and each block cell's end row and column set so that the block's top-left
// cell carries the block's last row and column. Nothing changes when the point lies in no cell
// or no cell was pressed.
void DragScreenBlock(ScreenCellList& cells, const CPoint& pt);

// Marks the cells firstRow..firstRow + rowCount - 1 by firstCol..firstCol + colCount - 1 as a
// block; other cells keep their marks.
void MarkScreenBlock(ScreenCellList& cells, int firstRow, int firstCol, int rowCount, int colCount);

// The block of the chosen cells: its first row and column and its row and column counts. With
// no chosen cell the block is empty: rows and columns 0 at row and column 0.
void GetChosenBlock(const ScreenCellList& cells, int& firstRow, int& firstCol, int& rowCount, int& colCount);

}  // namespace display
