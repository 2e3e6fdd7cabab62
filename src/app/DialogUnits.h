#pragma once
// Dialog layouts given in dialog units: a quarter of the font's average character width
// horizontally and an eighth of its height vertically, so a dialog keeps its proportions
// whatever font the system substitutes for the one it asks for.

#include <QFont>
#include <QRect>

// The rectangle x, y, width, height (dialog units) in pixels for a dialog shown in font.
QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height);

class QWidget;

// A form drawn from a dialog template (a .ui file): the form's size and its controls' geometries
// are given in dialog units and become pixels for the dialog's font; a control named "id<n>"
// ("id1579") gets the control id n.
void ApplyDialogTemplate(QWidget* dialog);
