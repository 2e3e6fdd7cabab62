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
            record.nRight = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, a * k + a - 1);
            record.nBottom = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, b * j + b - 1);
            records.push_back(record);
        }
    }
    return records;
}

bool CutOfMode(int mode, int width, int height, int (&cut)[4])
{
    const int w2 = width / 2;
    const int h2 = height / 2;
    switch (mode) {
    case 0:
        cut[0] = 0, cut[1] = width, cut[2] = 0, cut[3] = height;
        return true;
    case 1:
        cut[0] = 0, cut[1] = w2, cut[2] = 0, cut[3] = h2;
        return true;
    case 2:
        cut[0] = w2, cut[1] = w2, cut[2] = 0, cut[3] = h2;
        return true;
    case 3:
        cut[0] = 0, cut[1] = w2, cut[2] = h2, cut[3] = h2;
        return true;
    case 4:
        cut[0] = w2, cut[1] = w2, cut[2] = h2, cut[3] = h2;
        return true;
    default:
        return false;
    }
}

}  // namespace wallcmd
