#pragma once
// Plain integer rectangles, points and sizes of view and wall geometry.
//
// The program keeps rectangles the way the processor and the layout formulas give them: four
// ints left, top, right, bottom. Most are half-open (right and bottom outside) but wall-pixel
// rectangles are inclusive, so the type itself takes no side: Width() is right - left and no
// edge is adjusted. QRect is deliberately not used for them: its right() and bottom() are
// inclusive and would shift every ported formula by one pixel.

#include <utility>

struct CPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    // Half-open test: the left and top edges are inside, the right and bottom edges outside.
    bool PtInRect(const CPoint& pt) const
    {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    // Swaps the sides so that left <= right and top <= bottom.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    friend bool operator==(const CRect&, const CRect&) = default;
};
