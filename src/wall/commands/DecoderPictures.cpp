/*
 * Turns a drop point into the index of the picture under it and copies a wall window into a device
 * context. Both hit tests share one rule for two pictures, stacked halves, and differ for the
 * other counts. The result 0 means the first picture as well as no match, so a caller cannot tell
 * them apart.
 */
#include "wall/commands/DecoderPictures.h"

#include "wall/view/WallWindow.h"

#include <cmath>

namespace {

int HalfAt(const CRect& rc, const CPoint& pt)
{
    const int h = rc.Height();
    if (CRect(rc.left, rc.top, rc.right, rc.top + h / 2).PtInRect(pt))
        return 0;
    // With top 0 and height 100, rows 0 to 49 give 0 and rows 51 to 99 give 1; row 50 lies in
    // neither half and falls through to 0.
    if (CRect(rc.left, rc.top + h / 2 + 1, rc.right, rc.bottom).PtInRect(pt))
        return 1;
    return 0;
}

}  // namespace

int QuadrantPictureAt(const CRect& rc, int pictures, const CPoint& pt)
{
    if (pictures == 2)
        return HalfAt(rc, pt);
    if (pictures != 4)
        return 0;
    const int midX = rc.left + rc.Width() / 2;
    const int midY = rc.top + rc.Height() / 2;
    const CRect quadrants[4] = {{rc.left, rc.top, midX, midY},
                                {midX + 1, rc.top, rc.right, midY},
                                {rc.left, midY + 1, midX, rc.bottom},
                                {midX + 1, midY + 1, rc.right, rc.bottom}};
    for (int i = 0; i < 4; ++i) {
        if (quadrants[i].PtInRect(pt))
            return i;
    }
    return 0;
}

int GridPictureAt(const CRect& rc, int pictures, const CPoint& pt)
{
    if (pictures == 2)
        return HalfAt(rc, pt);
    if (pictures != 9 && pictures != 4 && pictures != 1)
        return 0;
    const int w = rc.Width();
    const int h = rc.Height();
    // The check above lets only square counts through, so the root is exact: 9 gives 3 cells a
    // side.
    const int a = static_cast<int>(std::lround(std::sqrt(pictures)));
    for (int r = 0; r < a; ++r) {
        for (int c = 0; c < a; ++c) {
            const int x = rc.left + (c * w) / a;
            const int y = rc.top + (r * h) / a;
            // The extra pixel makes up for the rounded division. With w 100 and a 3, cells start
            // at 0, 33 and 66 and are 34 wide, so column 99 is still covered; column 33 lies in
            // two cells and goes to the first.
            if (CRect(x, y, x + w / a + 1, y + h / a + 1).PtInRect(pt))
                return r * a + c;
        }
    }
    return 0;
}

void FillWindowContext(const tagWallWindow& w, int panel, tagWINCONTEXT* out)
{
    out->nInput = w.nSource;
    out->nGroup = panel;
    out->nWindowId = w.nPos;
    // The cut is stored as x, width, y, height, unlike unitSpan, which holds left, top, right,
    // bottom.
    out->nSrcX = w.rcSourceCut[0];
    out->nSrcWidth = w.rcSourceCut[1];
    out->nSrcY = w.rcSourceCut[2];
    out->nSrcHeight = w.rcSourceCut[3];
    out->nLeft = w.unitSpan[0];
    out->nTop = w.unitSpan[1];
    out->nRight = w.unitSpan[2];
    out->nBottom = w.unitSpan[3];
}
