#pragma once
// Texts a window shows that do not fit their widgets, found by the widgets' own metrics.

#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>

class CRibbonBar;
class QHeaderView;
class QMenu;
class QWidget;

namespace testsupport {

// Every text under root that the operator cannot read whole, as "objectPath: text (why)": a
// label, button, check box, group box title, tab or column head narrower than its text, a
// one-line label lower than its font, a widget that sticks out of its parent, a combo box whose
// shown text (its edit part's, when it has one) or whose drop-down list is narrower than its items,
// or whose field is lower than its shown text's ink (descenders included), a scrolled form (not a list or
// a text) that scrolls sideways, a tree item its column elides (unless its tool tip holds the
// whole text, or the tree shows shortened items whole in their tips: the property "wholeItemTips")
// or that runs past the tree's view as it shows before it is scrolled sideways, a pane's caption narrower than its title bar leaves it, a label of a tab window's
// tab or navigation button its tab cuts, and a status bar pane narrower than its text (unless it
// shortens it with an ellipsis and has a tooltip), lower than the ink of the line it shows
// (descenders and underscores included), past the bar or over another pane. Children the window hides are left out, and so are texts equal to one of data (names
// an operator entered or a device reported). The window is shown and its events handled first;
// combo boxes open their lists and close them again. With TESSALY_TEXTFIT_NARROW set to a
// button's text, the first shown button of that text is made 20 px narrower first (to see the
// check catch it).
QStringList CutTexts(QWidget& root, const QStringList& data = {});

// The same for a context menu, opened as the operator opens it, and its sub-menus: an item
// without a text, an item narrower than its text or outside the menu, a menu larger than the
// smallest screen the program is laid out for (1280 x 800).
QStringList CutMenuTexts(QMenu& menu, const QStringList& data = {});

// The column heads of a list that their columns cut short, as "column: text".
QStringList ClippedHeaderTexts(const QHeaderView& header);

// Every command of every page of a ribbon the operator cannot reach or read, each page shown in
// turn in the ribbon's window as it is now: an element outside the window, or not shown; a
// panel folded into a button that lies outside the window, whose label is cut without an
// ellipsis, or whose popup does not hold its elements whole inside the window; a label of a
// button cut without the ellipsis a squeezed row draws, a large button's label line wider than
// its button or broken where its text has no space; an item of a button's drop-down menu cut;
// and whatever CutTexts finds in the ribbon and in each folded panel's popup (the combo boxes).
// Returns "page/panel/id: text (why)".
QStringList RibbonCuts(CRibbonBar& ribbon, const QStringList& data = {});

// A text a widget paints itself (a header of a crossbar): drawn centred, one line, in textRect
// and clipped to rect, shown as `shown` for the whole `text`.
struct PaintedText {
    QString where;
    QRect rect;
    QRect textRect;
    QString text;
    QString shown;
    QFont font;
};
// Those that show their text neither whole nor shortened with an ellipsis, or that their rect
// cuts in width or in height (the ink of the line, the font's descenders included whether or not
// the text shown has one).
QStringList CutPaintedTexts(const QList<PaintedText>& texts);

}  // namespace testsupport
