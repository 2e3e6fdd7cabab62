#pragma once
// Texts a window shows that do not fit their widgets, found by the widgets' own metrics.

#include <QStringList>

class QHeaderView;
class QWidget;

namespace testsupport {

// Every text under root that the operator cannot read whole, as "objectPath: text (why)": a
// label, button, check box, group box title, tab or column head narrower than its text, a
// one-line label lower than its font, a widget that sticks out of its parent, a combo box whose
// shown text or whose drop-down list is narrower than its items, and a scrolled form (not a list or
// a text) that scrolls sideways. Children the window hides are left out, and so are texts equal to one of data (names
// an operator entered or a device reported). The window is shown and its events handled first;
// combo boxes open their lists and close them again.
QStringList CutTexts(QWidget& root, const QStringList& data = {});

// The column heads of a list that their columns cut short, as "column: text".
QStringList ClippedHeaderTexts(const QHeaderView& header);

}  // namespace testsupport
