#pragma once
// The configuration of one panel (screen group) of a wall: 23 ints, one record per panel, held
// by the main frame, read from the controller's "setting.ini" and copied by every wall routine.

struct tagPanelConfig {
    int nCols = 0;             // 0: screen columns
    int nRows = 0;             // 1: screen rows
    int nGapH = 0;             // 2: gap between columns in wall pixels; negative = overlap
    int nGapV = 0;             // 3: gap between rows; negative = overlap
    int nUnitWidth = 0;        // 4: output width of one screen
    int nUnitHeight = 0;       // 5: output height of one screen
    int nResolutionId = 0;     // 6: id of the output timing entry
    int nResolutionParam = 0;  // 7: further value of the processor's wall resolution record
    int nOutputType = 0;       // 8
    int nWallType = 0;         // 9: 0 grid of rows and columns; 1 wall given by its total size
    int nWallWidth = 0;        // 10: total wall width (wall type 1)
    int nWallHeight = 0;       // 11: total wall height (wall type 1)
    int nLogSub = 0;           // 12: sub-cells per screen of the placement grid, each direction
    int nLogHNum = 0;          // 13: logical columns (wall type 1)
    int nLogVNum = 0;          // 14: logical rows (wall type 1)
    int nResolutionMode = 0;   // 15: mode value returned with the wall resolution
    int bEnabled = 0;          // 16: panel enabled on the processor
    // 17..20: the two monitor banks beside the wall. "panel_%d_monitorGroup" lists them as
    // rows and columns of the left bank, then rows and columns of the right bank, so its first
    // value lands in nBank[1], the second in nBank[0], the third in nBank[3], the fourth in nBank[2].
    int nBank[4] = {};
    int bBank1 = 0;            // 21: nBank[0] and nBank[1] both non-zero: a left bank
    int bBank2 = 0;            // 22: nBank[2] and nBank[3] both non-zero: a right bank

    // The wall code names the bank values by their meaning.
    int& nBank1Cols() { return nBank[0]; }
    int& nBank1Rows() { return nBank[1]; }
    int& nBank2Cols() { return nBank[2]; }
    int& nBank2Rows() { return nBank[3]; }
    int nBank1Cols() const { return nBank[0]; }
    int nBank1Rows() const { return nBank[1]; }
    int nBank2Cols() const { return nBank[2]; }
    int nBank2Rows() const { return nBank[3]; }

    friend bool operator==(const tagPanelConfig&, const tagPanelConfig&) = default;
};
static_assert(sizeof(tagPanelConfig) == 23 * 4);

// The most screens one panel may have. A grid of more, as a damaged setting.ini can give, is not
// laid out, and no loop runs over its rows and columns.
constexpr long long kMaxPanelScreens = 65536;

// The screens of a grid of nCols x nRows, counted without overflow: 0 when either count is below
// 1 or the grid holds more than kMaxPanelScreens screens. Then, when `what` is given, the daily
// log says what is left out ("<what>: 70000 columns and 2 rows, ... left out").
int PanelGridScreens(int nCols, int nRows, const char* what = nullptr);

// A wall given by its total size (wall type 1) as logical columns and rows of equal units, with
// one placement sub-cell per unit. A logical count below 1 keeps the unit size it had.
tagPanelConfig PanelConfigFromWallSize(tagPanelConfig cfg);
// Overlapping screens (negative gaps) become a smaller unit that tiles the wall without
// overlap; positive gaps leave the unit as it is.
tagPanelConfig MakePanelConfig(tagPanelConfig cfg);
// The unit size net of the gaps, whatever their sign.
tagPanelConfig MakePanelConfigNetUnit(tagPanelConfig cfg);
// The group's configuration window rectangles are placed and sent with: the one derived from the
// wall size for a wall given by its total size (wall type 1), else the one with the overlaps of
// the screens shared out.
tagPanelConfig WindowPlacementConfig(const tagPanelConfig& record);
