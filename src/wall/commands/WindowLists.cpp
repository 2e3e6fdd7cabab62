/*
 * Works out grid records and picture cuts by integer arithmetic, without touching the wall.
 * MakeGridRecords takes its rows and columns from GridOfPattern, cuts the raw unit into equal
 * cells and takes the gaps out of each edge; CutOfMode stands apart and fills a source change.
 */
#include "wall/commands/WindowLists.h"

#include "wall/view/WallHelpers.h"

#include <algorithm>

namespace wallcmd {

void GridOfPattern(int pattern, int* rows, int* cols)
{
    *rows = 1;
    *cols = 1;
    if (pattern == 4) {
        *rows = 2;
        *cols = 2;
    } else if (pattern == 8) {
        *rows = 2;
        *cols = 4;
    }
}

std::vector<tagDeviceWindow> MakeGridRecords(int pattern, const tagPanelConfig& raw,
                                             const std::vector<tagSourceRecord>& sources)
{
    int rows = 1;
    int cols = 1;
    GridOfPattern(pattern, &rows, &cols);
    // Whole pixels only: a unit 1922 wide in 4 columns gives cells of 480, and the last 2 pixels
    // belong to no cell.
    const int a = raw.nUnitWidth / cols;
    const int b = raw.nUnitHeight / rows;
    const tagPanelConfig cfg = MakePanelConfig(raw);
    std::vector<tagDeviceWindow> records;
    for (int j = 0; j < rows; ++j) {
        for (int k = 0; k < cols; ++k) {
            const int n = cols * j + k;
            tagDeviceWindow record;
            record.nWindowId = n;
            if (!sources.empty()) {
                const tagSourceRecord& source = sources[std::min<size_t>(static_cast<size_t>(n), sources.size() - 1)];
                record.nCardType = source.nCardType;
                record.nSourceCard = source.nSlotId;
            }
            record.nLeft = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, a * k);
            record.nTop = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, b * j);
            // Right and bottom are inclusive: with cells of 480, k = 1 runs from 480 to 959 before
            // the gaps come out.
            record.nRight = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, a * k + a - 1);
            record.nBottom = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, b * j + b - 1);
            records.push_back(record);
        }
    }
    return records;
}

bool CutOfMode(int mode, int width, int height, tagSIGNAL_INNER_DEPA& change)
{
    if (mode < 0 || mode > 4)
        return false;
    // Mode 0 is the whole picture; modes 1..4 the quarters, left column first in each row.
    const bool quarter = mode != 0;
    const int w = quarter ? width / 2 : width;
    const int h = quarter ? height / 2 : height;
    // A 1920 x 1080 picture in mode 3 gives x 0, y 540, 960 wide and 540 high.
    change.nSrcX = mode == 2 || mode == 4 ? w : 0;
    change.nSrcWidth = w;
    change.nSrcY = mode == 3 || mode == 4 ? h : 0;
    change.nSrcHeight = h;
    return true;
}

}  // namespace wallcmd
