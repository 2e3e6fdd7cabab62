#pragma once
// The sort of a list drawn as a tree widget when its column heading is clicked: ascending by that
// column, and the other way round when the same heading is clicked again. The rows' own order
// (QTreeWidgetItem::operator<) decides how two rows compare.

class QTreeWidget;

void SortTreeByHeaderClick(QTreeWidget* tree, int column);
