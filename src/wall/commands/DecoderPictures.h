#pragma once
// Which picture of an IP decoder card window a drop point falls in, and the window context the
// camera operations hand on. Rectangles are half-open, as every hit test of the wall.

#include "app/Rect.h"
#include "devices/contrl/ContrlTypes.h"

struct tagWallWindow;

// The upper platform's rule: for 4 pictures the quadrants, for 2 the halves, each ending before
// the middle column or row and the next beginning one pixel after it, so a point on the middle
// column or row falls in none. 0 for any other count and for a point in none.
int QuadrantPictureAt(const CRect& rc, int pictures, const CPoint& pt);
// The local platform's rule: for 9, 4 (and 1) pictures a grid of a x a cells one pixel wider and
// higher than the picture, so neighbouring cells overlap and the first in row order wins; for 2
// the halves of QuadrantPictureAt. 0 otherwise.
int GridPictureAt(const CRect& rc, int pictures, const CPoint& pt);

// The context of a window of `panel`: its input, number, cut and placement span.
void FillWindowContext(const tagWallWindow& w, int panel, tagWINCONTEXT* out);
