/*
 * Lays out a wall's screens as a grid of rectangles and tracks which of them the mouse picks. The
 * caller's cell list holds all the state: building fills it, a press selects the cell under the
 * point and clears the old block, and a drag spans a block from that selected cell to the one
 * under the pointer. A drag therefore needs a press before it. Rebuilding the list drops every
 * selection and mark.
 */
#include "display/walls/ScreenCell.h"

#include <algorithm>

namespace display {

void BuildScreenCells(ScreenCellList& cells, int rows, int columns, const CRect& client, bool fit)
{
    // Cleared before the size check, so a grid without rows or columns leaves an empty list, not
    // the old cells.
    cells.clear();
    if (rows <= 0 || columns <= 0)
        return;
    const int width = client.Width();
    const int height = client.Height();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            tagScreenCell cell;
            cell.nRow = cell.nEndRow = i + 1;
            cell.nCol = cell.nEndCol = j + 1;
            // Numbers run row by row from 1: with 4 columns, i = 1 and j = 2 give 4 * 1 + 2 + 1 =
            // 7.
            cell.nScreenId = columns * i + j + 1;
            if (fit) {
                // Multiplying before dividing makes neighbours share an edge and the last cell end
                // at the client's edge: width 100 over 3 columns gives edges 0, 33, 66 and 100.
                cell.rcScreen.SetRect(width * j / columns + client.left, height * i / rows + client.top,
                                      width * (j + 1) / columns + client.left, height * (i + 1) / rows + client.top);
            } else {
                const int left = client.left + j * kScreenCellWidth;
                const int top = client.top + i * kScreenCellHeight;
                cell.rcScreen.SetRect(left, top, left + kScreenCellWidth, top + kScreenCellHeight);
            }
            cells.push_back(cell);
        }
    }
}

// The pointer points into the list and is invalid once the list is rebuilt.
tagScreenCell* ScreenCellAt(ScreenCellList& cells, const CPoint& pt)
{
    for (tagScreenCell& cell : cells) {
        if (cell.rcScreen.PtInRect(pt))
            return &cell;
    }
    return nullptr;
}

void PressScreenCells(ScreenCellList& cells, const CPoint& pt)
{
    for (tagScreenCell& cell : cells) {
        cell.bSelected = 0;
        cell.bInBlock = 0;
        cell.nEndRow = cell.nRow;
        cell.nEndCol = cell.nCol;
    }
    for (tagScreenCell& cell : cells) {
        if (cell.rcScreen.PtInRect(pt))
            cell.bSelected = 1;
    }
}

void DragScreenBlock(ScreenCellList& cells, const CPoint& pt)
{
    const tagScreenCell* current = nullptr;
    const tagScreenCell* anchor = nullptr;
    // When the pointer is over no cell, the return below comes before any write, so the block of
    // the previous drag stays.
    for (const tagScreenCell& cell : cells) {
        if (!current && cell.rcScreen.PtInRect(pt))
            current = &cell;
        if (!anchor && cell.bSelected)
            anchor = &cell;
    }
    // A press outside every cell of an unfitted grid leaves no anchor: there is no block then.
    if (!current || !anchor)
        return;
    const int rowLow = std::min(anchor->nRow, current->nRow);
    const int rowHigh = std::max(anchor->nRow, current->nRow);
    const int colLow = std::min(anchor->nCol, current->nCol);
    const int colHigh = std::max(anchor->nCol, current->nCol);
    for (tagScreenCell& cell : cells)
        cell.bInBlock = cell.nRow >= rowLow && cell.nRow <= rowHigh && cell.nCol >= colLow && cell.nCol <= colHigh;

    int minRow = anchor->nRow;
    int maxRow = anchor->nRow;
    int minCol = anchor->nCol;
    int maxCol = anchor->nCol;
    for (const tagScreenCell& cell : cells) {
        if (!cell.bInBlock)
            continue;
        minRow = std::min(minRow, cell.nRow);
        maxRow = std::max(maxRow, cell.nRow);
        minCol = std::min(minCol, cell.nCol);
        maxCol = std::max(maxCol, cell.nCol);
    }
    for (tagScreenCell& cell : cells) {
        if (!cell.bInBlock)
            continue;
        // Each cell gets the block's opposite side as its end: in columns 2 to 4, column 2 gets 4,
        // while 3 and 4 get 2.
        cell.nEndCol = cell.nCol > minCol ? minCol : maxCol;
        cell.nEndRow = cell.nRow > minRow ? minRow : maxRow;
    }
}

// Only adds marks; cells already in a block stay in it. A count of 0 marks nothing.
void MarkScreenBlock(ScreenCellList& cells, int firstRow, int firstCol, int rowCount, int colCount)
{
    for (tagScreenCell& cell : cells) {
        if (cell.nRow >= firstRow && cell.nRow <= firstRow + rowCount - 1 && cell.nCol >= firstCol &&
            cell.nCol <= firstCol + colCount - 1)
            cell.bInBlock = 1;
    }
}

// Gives the bounding box, gaps included: chosen cells in rows 2 and 4 alone give 3 rows. With none
// chosen all four results are 0.
void GetChosenBlock(const ScreenCellList& cells, int& firstRow, int& firstCol, int& rowCount, int& colCount)
{
    bool any = false;
    int minRow = 0;
    int maxRow = 0;
    int minCol = 0;
    int maxCol = 0;
    for (const tagScreenCell& cell : cells) {
        if (!cell.IsChosen())
            continue;
        if (!any) {
            minRow = maxRow = cell.nRow;
            minCol = maxCol = cell.nCol;
            any = true;
            continue;
        }
        minRow = std::min(minRow, cell.nRow);
        maxRow = std::max(maxRow, cell.nRow);
        minCol = std::min(minCol, cell.nCol);
        maxCol = std::max(maxCol, cell.nCol);
    }
    firstRow = minRow;
    firstCol = minCol;
    rowCount = any ? maxRow - minRow + 1 : 0;
    colCount = any ? maxCol - minCol + 1 : 0;
}

}  // namespace display
