#pragma once
// Items an item view shows shortened (an ellipsis where its column ends) show their whole text in
// a tool tip when the pointer rests on them. Items with a tool tip of their own keep it.

class QAbstractItemView;
class QFont;
class QModelIndex;
class QRect;

// The view's viewport shows the tips from now on; the view is marked with the property
// "wholeItemTips" (true), so a check of its texts knows shortened items can be read whole.
void ShowWholeItemTips(QAbstractItemView* view);

// Whether the view draws the item's text shortened: the text is wider than its column leaves.
bool IsItemTextShortened(const QAbstractItemView& view, const QModelIndex& index);
// The rectangle the view's style gives the item's text (the style's margins still inside it),
// and the font the text is drawn in.
QRect ItemTextRect(const QAbstractItemView& view, const QModelIndex& index, QFont* font);
