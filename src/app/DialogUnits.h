#pragma once
// Dialog layouts given in dialog units: a quarter of the font's average character width
// horizontally and an eighth of its height vertically, so a dialog keeps its proportions
// whatever font the system substitutes for the one it asks for.

#include <QFont>
#include <QRect>

// The rectangle x, y, width, height (dialog units) in pixels for a dialog shown in font.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);
