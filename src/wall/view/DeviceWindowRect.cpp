#include "wall/view/DeviceWindowRect.h"

#include "wall/view/WallHelpers.h"

#include <algorithm>
#include <climits>

namespace {

// The extent of the wall in wall pixels; 0 when it does not fit an int.
int Extent(int count, int unit)
{
    const long long extent = static_cast<long long>(count) * unit;
    return extent > 0 && extent <= INT_MAX ? static_cast<int>(extent) : 0;
}

// The fault of a rectangle against a wall of width x height; clamps it on the wall when None.
DeviceRectFault ClampToWall(CRect& rc, int width, int height)
{
    if (width <= 0 || height <= 0)
        return DeviceRectFault::NoWall;
    if (rc.left > rc.right || rc.top > rc.bottom)
        return DeviceRectFault::Inverted;
    if (rc.right < 0 || rc.bottom < 0 || rc.left > width - 1 || rc.top > height - 1)
        return DeviceRectFault::OffTheWall;
    rc.left = std::max(rc.left, 0);
    rc.top = std::max(rc.top, 0);
    rc.right = std::min(rc.right, width - 1);
    rc.bottom = std::min(rc.bottom, height - 1);
    return DeviceRectFault::None;
}

}  // namespace

DeviceRectFault DeviceRectToWall(const tagPanelConfig& record, CRect& rc)
{
    const tagPanelConfig cfg = WindowPlacementConfig(record);
    CRect wall = rc;
    if (wall.left > wall.right || wall.top > wall.bottom)
        return DeviceRectFault::Inverted;
    // A wall given by its total size has no gaps to take out.
    if (record.nWallType != 1) {
        wall.left = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, wall.left);
        wall.right = RemoveGapsFromCoord(cfg.nUnitWidth, cfg.nGapH, wall.right);
        wall.top = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, wall.top);
        wall.bottom = RemoveGapsFromCoord(cfg.nUnitHeight, cfg.nGapV, wall.bottom);
    }
    // The coordinates are wall pixels now, so the wall they must lie on is measured without the
    // gaps too.
    const DeviceRectFault fault = ClampToWall(wall, Extent(cfg.nCols, cfg.nUnitWidth), Extent(cfg.nRows, cfg.nUnitHeight));
    if (fault == DeviceRectFault::None)
        rc = wall;
    return fault;
}

DeviceRectFault DeviceRectToScreens(const tagPanelConfig& record, CRect& rc)
{
    CRect pixels = rc;
    const DeviceRectFault fault =
        ClampToWall(pixels, Extent(record.nCols, record.nUnitWidth), Extent(record.nRows, record.nUnitHeight));
    if (fault != DeviceRectFault::None)
        return fault;
    rc.SetRect(pixels.left / record.nUnitWidth, pixels.top / record.nUnitHeight, pixels.right / record.nUnitWidth,
               pixels.bottom / record.nUnitHeight);
    return DeviceRectFault::None;
}

CRect ScreensToWallRect(const tagPanelConfig& record, const CRect& screens)
{
    CRect rc;
    rc.SetRect(screens.left * record.nUnitWidth, screens.top * record.nUnitHeight,
               (screens.right + 1) * record.nUnitWidth - 1, (screens.bottom + 1) * record.nUnitHeight - 1);
    return rc;
}

const char* DeviceRectFaultText(DeviceRectFault fault)
{
    switch (fault) {
    case DeviceRectFault::None:
        return "";
    case DeviceRectFault::Inverted:
        return "矩形左上角在右下角之后";
    case DeviceRectFault::OffTheWall:
        return "窗口不在墙上";
    case DeviceRectFault::NoWall:
        return "屏组没有有效的行列或分辨率";
    }
    return "";
}
