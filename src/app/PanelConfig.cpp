/*
 * Derives unit sizes and grid counts from a panel record. Each deriving function works on its own
 * copy and returns it, so the caller's record stays as stored. WindowPlacementConfig picks the
 * derivation by wall type, and PanelGridScreens checks a grid's size on its own.
 */
#include "app/PanelConfig.h"

#include "app/Log.h"

// The products stay in 64 bits so a large configuration cannot overflow before the division;
// every value that fits gives the same result as the plain int formula.
static int SharedUnit(int count, int unit, long long gap)
{
    // Four units of 1920 with a gap of -80 span 7680 - 240 = 7440, so each gets 1860. The count
    // must not be 0; callers check it.
    return static_cast<int>((static_cast<long long>(count) * unit + gap * (count - 1)) / count);
}

tagPanelConfig PanelConfigFromWallSize(tagPanelConfig cfg)
{
    cfg.nCols = cfg.nLogHNum;
    cfg.nRows = cfg.nLogVNum;
    if (cfg.nLogHNum > 0)
        cfg.nUnitWidth = cfg.nWallWidth / cfg.nLogHNum;
    if (cfg.nLogVNum > 0)
        cfg.nUnitHeight = cfg.nWallHeight / cfg.nLogVNum;
    cfg.nLogSub = 1;
    return cfg;
}

tagPanelConfig MakePanelConfig(tagPanelConfig cfg)
{
    if (cfg.nGapH < 0 && cfg.nCols > 0)
        cfg.nUnitWidth = SharedUnit(cfg.nCols, cfg.nUnitWidth, cfg.nGapH);
    if (cfg.nGapV < 0 && cfg.nRows > 0)
        cfg.nUnitHeight = SharedUnit(cfg.nRows, cfg.nUnitHeight, cfg.nGapV);
    return cfg;
}

tagPanelConfig MakePanelConfigNetUnit(tagPanelConfig cfg)
{
    // The gap is widened before its sign is flipped, because negating the smallest int would
    // overflow.
    if (cfg.nCols > 0)
        cfg.nUnitWidth = SharedUnit(cfg.nCols, cfg.nUnitWidth, -static_cast<long long>(cfg.nGapH));
    if (cfg.nRows > 0)
        cfg.nUnitHeight = SharedUnit(cfg.nRows, cfg.nUnitHeight, -static_cast<long long>(cfg.nGapV));
    return cfg;
}

tagPanelConfig WindowPlacementConfig(const tagPanelConfig& record)
{
    return record.nWallType == 1 ? PanelConfigFromWallSize(record) : MakePanelConfig(record);
}

int PanelGridScreens(int nCols, int nRows, const char* what)
{
    const long long screens = static_cast<long long>(nCols) * nRows;
    if (nCols >= 1 && nRows >= 1 && screens <= kMaxPanelScreens)
        return static_cast<int>(screens);
    if (what)
        WriteLog(GetLogDir(), 0, "%s: %d columns and %d rows, not a grid of 1 to %lld screens; left out", what, nCols,
                 nRows, kMaxPanelScreens);
    return 0;
}
