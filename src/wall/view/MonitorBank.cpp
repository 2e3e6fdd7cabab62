/*
 * Lays out the block of monitors beside the wall and hands single monitor records to the
 * signal-source store. CellSize derives one cell from the bank's height and row count, CellRect
 * places it, and BuildMonitors and PlaceMonitors walk the same row-by-row numbering through both.
 * The row and column counts, the side and the bank's left, top and bottom must be set before
 * either call; the right edge is a result.
 */
#include "wall/view/MonitorBank.h"

#include "app/SignalSourceStore.h"

#include "wall/view/WallHelpers.h"

tagMonitorProp NumberedMonitor(int number, const QString& label, const CRect& rc)
{
    tagMonitorProp m;
    m.nNumber = number;
    m.nInput = number;
    m.nOutput = number;
    m.SetLabel(label);
    m.rc = rc;
    return m;
}

tagMonitorBank::Cells tagMonitorBank::CellSize() const
{
    const int height = rcBank.bottom - rcBank.top;
    Cells cells{};
    // Banks of one or two rows use the middle two thirds of the height.
    if (nRows > 2) {
        cells.h = BankLabelWidth(height, nRows);
        cells.offset = 0;
    } else {
        // For one row in 900 pixels the cell is 600 high and starts at 900 / 6 = 150, which
        // centres it.
        cells.h = BankLabelWidth(height * 2 / 3, nRows);
        cells.offset = height / 6;
    }
    // Cells are 5:4, so 900 pixels over 3 rows give cells 257 high and 321 wide.
    cells.w = cells.h * 5 / 4;
    return cells;
}

CRect tagMonitorBank::CellRect(const Cells& cells, int row, int col) const
{
    CRect rc;
    rc.left = rcBank.left + col * 5 * cells.w / 4;
    // A column takes a cell and a quarter. The right bank puts that quarter before the cell, so
    // the gap faces the wall on both sides.
    if (!bLeft)
        rc.left += cells.w / 4;
    rc.top = rcBank.top + row * 5 * cells.h / 4 + cells.offset;
    rc.right = rc.left + cells.w;
    rc.bottom = rc.top + cells.h;
    return rc;
}

void tagMonitorBank::BuildMonitors()
{
    monitors.clear();
    const Cells cells = CellSize();
    for (int i = 0; i < nRows; ++i) {
        for (int k = 0; k < nCols; ++k) {
            monitors.push_back(NumberedMonitor(i * nCols + k + 1,
                                               QString::asprintf(bLeft ? "L.%d-%d" : "R.%d-%d", i + 1, k + 1),
                                               CellRect(cells, i, k)));
        }
    }
    rcBank.right = rcBank.left + nCols * 5 * cells.w / 4;
}

void tagMonitorBank::PlaceMonitors()
{
    const Cells cells = CellSize();
    for (int i = 0; i < nRows; ++i) {
        for (int k = 0; k < nCols; ++k) {
            const int number = i * nCols + k + 1;
            // Matching by number lets the list be in any order; a cell without a monitor is passed
            // over.
            for (tagMonitorProp& m : monitors) {
                if (m.nNumber == number) {
                    m.rc = CellRect(cells, i, k);
                    break;
                }
            }
        }
    }
    rcBank.right = rcBank.left + nCols * 5 * cells.w / 4;
}

void StoreBankMonitor(int panel, bool left, const tagMonitorProp& monitor)
{
    tagMatrixArrayChannel record;
    record.RelevantMatixIndex = monitor.nMatrix;
    record.nChannel = monitor.nNumber;
    record.nInput = monitor.nInput;
    record.nOutput = monitor.nOutput;
    SetFixedText(record.Name, monitor.Label());
    SetFixedText(record.Description, monitor.Description());
    CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    if (left)
        store.SetLeftArrayChannel(panel, monitor.nNumber, record);
    else
        store.SetRightArrayChannel(panel, monitor.nNumber, record);
}
