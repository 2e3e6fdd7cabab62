#pragma once
// A block of separate monitors drawn beside the wall: bank 1 on its left, bank 2 on its right.

#include "app/MonitorProp.h"
#include "app/Rect.h"

#include <vector>

// A monitor numbered from 1; the number also serves as its matrix input and output until the
// stored channel labels are loaded.
tagMonitorProp NumberedMonitor(int number, const QString& label, const CRect& rc);

struct tagMonitorBank {
    int nCols = 0;
    int nRows = 0;
    CRect rcBank;  // view coordinates
    std::vector<tagMonitorProp> monitors;
    int bLeft = 0;  // 1 for bank 1

    // A fresh monitor list, labelled "L.row-column" or "R.row-column"; sets the right edge.
    void BuildMonitors();
    // Moves the existing monitors to their cells, keeping their texts and states; sets the
    // right edge.
    void PlaceMonitors();

private:
    struct Cells {
        int w;
        int h;
        int offset;
    };
    Cells CellSize() const;
    CRect CellRect(const Cells& cells, int row, int col) const;
};

// Writes the monitor of bank 1 (left) or bank 2 of the panel into the signal-source store's
// left or right monitor array, which saves it.
void StoreBankMonitor(int panel, bool left, const tagMonitorProp& monitor);
