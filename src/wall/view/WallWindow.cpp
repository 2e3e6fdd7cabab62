/*
 * Derives the caption strip and the split pictures of a window from rcWindow, and keeps the copies
 * that a later restore reads. The grid placement (span and fractions) and the wall placement
 * (rcWall with the device block) are saved separately, so saving one leaves the other copy alone.
 * Each save records the values held at that moment, so it has to run before they are changed.
 */
#include "wall/view/WallWindow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

tagWallWindow& tagWallWindow::UpdateCaptionRects()
{
    const int l = rcWindow.left;
    const int t = rcWindow.top;
    const int r = rcWindow.right;
    const int b = t + kCaptionHeight;
    rcCaption = {l, t, r, b};
    // The buttons run leftwards from the right edge: with right = 300, close takes 286..300, full
    // 272..286, max 258..272 and restore 244..258.
    rcBtnClose = {r - kButtonWidth, t, r, b};
    rcBtnFull = {r - 2 * kButtonWidth, t, r - kButtonWidth, b};
    rcBtnMax = {r - 3 * kButtonWidth, t, r - 2 * kButtonWidth, b};
    rcBtnRestore = {r - 4 * kButtonWidth, t, r - 3 * kButtonWidth, b};
    return ClearCaptionButtons();
}

tagWallWindow& tagWallWindow::ClearCaptionButtons()
{
    nBtnRestoreState = 0;
    nBtnFullState = 0;
    nBtnMaxState = 0;
    nBtnCloseState = 0;
    return *this;
}

bool tagWallWindow::NoCaptionButtonActive() const
{
    return nBtnRestoreState == 0 && nBtnFullState == 0 && nBtnMaxState == 0 && nBtnCloseState == 0;
}

tagWallWindow& tagWallWindow::ResetEdgeSnaps()
{
    // State 0 here differs from the 2 a new record starts with.
    for (tagEdgeSnap& s : snap)
        s = {0, -1};
    return *this;
}

void tagWallWindow::CopyCameraCells(const tagWallWindow& source)
{
    std::copy(std::begin(source.szSourceText), std::end(source.szSourceText), std::begin(szSourceText));
    std::copy(std::begin(source.nCellCamera), std::end(source.nCellCamera), std::begin(nCellCamera));
}

bool tagWallWindow::LiesWithin(int left, int top, int right, int bottom) const
{
    // rcWall includes its right and bottom pixels, so the bounds passed in must be inclusive too.
    return left <= rcWall.left && rcWall.right <= right && top <= rcWall.top && rcWall.bottom <= bottom;
}

void tagWallWindow::GetCaptionPartRect(CRect& out, int pictures, int index) const
{
    const int l = rcWindow.left;
    const int t = rcWindow.top;
    const int r = rcWindow.right;
    const int b = rcWindow.bottom;
    const int w = r - l;
    const int h = b - t;
    switch (pictures) {
    case 1:
        out = rcWindow;
        break;
    case 2:
        // Two pictures lie one above the other. For top 0 and height 200 they span 15..99 and
        // 101..200, below the caption and with a gap at the middle.
        if (index == 0)
            out = {l, t + kCaptionHeight, l + w, t + h / 2 - 1};
        else if (index == 1)
            out = {l, t + h / 2 + 1, r, b};
        else
            out = rcWindow;
        break;
    case 4:
    case 9: {
        const int n = static_cast<int>(std::sqrt(pictures));
        // Multiplying before dividing keeps the rounding from adding up: width 100 in three
        // columns gives offsets 0, 33 and 66.
        out.left = l + (index % n) * w / n;
        out.right = out.left + w / n;
        if (index < n) {
            out.top = t + kCaptionHeight;
            out.bottom = t + h / n - 1;
        } else {
            out.top = t + (index / n) * h / n;
            out.bottom = out.top + h / n;
        }
        break;
    }
    default:
        break;
    }
}

void tagWallWindow::SaveDeviceBlock()
{
    // `to` carries the write position through the 4 + 4 + 20 values; RestoreDeviceBlock reads by
    // these same offsets, so both change together.
    int* to = std::copy(std::begin(rcSourceCut), std::end(rcSourceCut), std::begin(devSaved));
    to = std::copy(std::begin(unitSpan), std::end(unitSpan), to);
    std::copy(std::begin(nDeviceSpare), std::end(nDeviceSpare), to);
    bDevSaved = 1;
}

void tagWallWindow::RestoreDeviceBlock()
{
    // bDevSaved is neither checked nor cleared: with nothing saved the initial zeros are copied
    // back, and one save can be restored repeatedly.
    const int* from = std::begin(devSaved);
    std::copy(from, from + 4, std::begin(rcSourceCut));
    std::copy(from + 4, from + 8, std::begin(unitSpan));
    std::copy(from + 8, from + 28, std::begin(nDeviceSpare));
}

void tagWallWindow::TakeDeviceBlock(const tagWallWindow& from)
{
    std::copy(std::begin(from.rcSourceCut), std::end(from.rcSourceCut), std::begin(rcSourceCut));
    std::copy(std::begin(from.unitSpan), std::end(from.unitSpan), std::begin(unitSpan));
    std::copy(std::begin(from.nDeviceSpare), std::end(from.nDeviceSpare), std::begin(nDeviceSpare));
    std::copy(std::begin(from.devSaved), std::end(from.devSaved), std::begin(devSaved));
    bDevSaved = from.bDevSaved;
}

void tagWallWindow::SaveReadPlace()
{
    rcWallSaved = rcWall;
    SaveDeviceBlock();
}

void tagWallWindow::NoteListed()
{
    bListed = 1;
    rcListed = rcWall;
}

void tagWallWindow::SavePlacement()
{
    spanSaved = span;
    std::copy(std::begin(fFrac), std::end(fFrac), std::begin(fSavedFrac));
}

bool RemoveWallWindow(std::vector<tagWallWindow>& list, int nPos)
{
    const auto it = std::find_if(list.begin(), list.end(), [nPos](const tagWallWindow& w) { return w.nPos == nPos; });
    if (it == list.end())
        return false;
    // Erasing shifts the later windows down, so indexes, pointers and iterators to them no longer
    // hold.
    list.erase(it);
    return true;
}
