#pragma once
// One window open on a panel: where it is in the view, on the placement grid and in wall
// pixels, what it shows, and its state. A fixed-size record copied by value into and out of the
// panel lists, the scene rebuilds and the device routines.

#include "app/FixedText.h"
#include "app/Rect.h"
#include "wall/view/WallRecords.h"

#include <cstdint>
#include <type_traits>
#include <vector>

struct tagWallWindow {
    static constexpr int kCaptionHeight = 15;
    static constexpr int kButtonWidth = 14;

    int bSelected = 0;
    std::uint32_t clrCaption = 0;       // caption colour while selected, 0x00BBGGRR
    int nPos = -1;                      // window number; -1 until one is allocated
    CRect rcWindow;                     // view coordinates
    tagCellSpan spanSaved;              // placement before a fill or full screen
    float fSavedFrac[4] = {0, 1, 0, 1};
    tagCellSpan span;                   // placement-grid lines
    float fFrac[4] = {0, 1, 0, 1};      // edges inside their cells: left, right, top, bottom
    std::uint32_t clrFill = 0;
    CRect rcCaption;
    char16_t szName[64] = {};
    int bFillGridFlag = 0;              // fitted to the cells it overlaps
    int bMaximumFlag = 0;               // covers the whole wall
    int nBtnRestoreState = 0;
    int nBtnFullState = 0;
    int nBtnMaxState = 0;
    int nBtnCloseState = 0;
    CRect rcBtnFull;
    CRect rcBtnMax;
    CRect rcBtnClose;
    CRect rcBtnRestore;
    CRect rcGridCell;                   // placement cells covering the window
    tagEdgeSnap snap[4];                // left, right, top, bottom
    CRect rcWall;                       // wall pixels, right and bottom inclusive
    CRect rcWallSaved;
    int nSpare0 = 0;
    int nSignalId = 0;                  // mix-matrix signal (processor type 5)
    int nSource = 0;                    // input channel
    int nCutMode = 0;                   // 0 = whole picture
    int nSpare1 = 0;                    // key of the alarm binding
    int nKind = 1;                      // source type of the window's source
    char16_t szSourceText[32] = {};
    // The device block: rcSourceCut, unitSpan and nDeviceSpare, saved whole in devSaved.
    int rcSourceCut[4] = {};            // horizontal start, width, vertical start, height
    int unitSpan[4] = {};               // first column, first row, last column, last row
    int nDeviceSpare[20] = {};
    int devSaved[28] = {};
    int bDevSaved = 0;                  // devSaved was saved: a Restore has screens to go back to
    int nGroup = 0;                     // panel 0..3
    int nSpare2 = 255;
    int nSpare3 = 255;
    int nCellCamera[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int nCameraParam = 0;
    int nCameraId = 0;
    int bLocked = 0;
    // Where the processor's list last put the window, as the view took that list (rcWall); bListed
    // 0 while no list placed it. A window standing elsewhere since was moved or resized. The
    // group of that list is the one its wall shows (CWallPanels::GroupShown): a wall takes one
    // group's list whole, so no window keeps a group of its own.
    int bListed = 0;
    CRect rcListed;

    // Caption strip and its four buttons from rcWindow; the button states are cleared.
    tagWallWindow& UpdateCaptionRects();
    tagWallWindow& ClearCaptionButtons();
    bool NoCaptionButtonActive() const;
    tagWallWindow& ResetEdgeSnaps();
    void CopyCameraCells(const tagWallWindow& source);
    // rcWall inside the rectangle, edges included.
    bool LiesWithin(int left, int top, int right, int bottom) const;
    // One picture of a window split into 1, 2, 4 or 9; other counts leave `out` as it is.
    void GetCaptionPartRect(CRect& out, int pictures, int index) const;

    void SaveDeviceBlock();
    void RestoreDeviceBlock();
    // The device block and its saved copy taken over from `from` (rcSourceCut, unitSpan,
    // nDeviceSpare, devSaved).
    void TakeDeviceBlock(const tagWallWindow& from);
    // Where the window stands now is where a Restore brings it back to: rcWallSaved and the
    // saved device block. For a window the processor listed, or a scene placed.
    void SaveReadPlace();
    // The window's placement on the grid (span and fractions) is the one a Restore after a fill,
    // a maximise or a Full Screen draws it at: spanSaved and fSavedFrac.
    void SavePlacement();
    // Where the window stands now (rcWall) is where its group's list puts it.
    void NoteListed();
    // Whether the window still stands where the processor's list put it.
    bool StandsAsListed() const { return bListed && rcWall == rcListed; }

    QString Name() const { return FixedText(szName); }
    void SetName(const QString& text) { SetFixedText(szName, text); }
    QString SourceText() const { return FixedText(szSourceText); }
    void SetSourceText(const QString& text) { SetFixedText(szSourceText, text); }
};
static_assert(std::is_trivially_copyable_v<tagWallWindow>);

// The window of that number taken out of a panel's list, looked up when it goes: a list position
// taken before a device call may no longer be that window's after it. False when it is not there.
bool RemoveWallWindow(std::vector<tagWallWindow>& list, int nPos);
