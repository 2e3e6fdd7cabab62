#pragma once
// The blink of a located camera and the drop-target highlight, shared by the camera trees.

#include <QBasicTimer>
#include <QPersistentModelIndex>

class QTreeWidget;
class QTreeWidgetItem;

namespace cameratree {

bool IsBold(const QTreeWidgetItem* item);
void SetBold(QTreeWidgetItem* item, bool bBold);

// The item the highlight marks, or null.
QTreeWidgetItem* HighlightedItem(const QTreeWidget& tree, const QPersistentModelIndex& highlight);
// Moves the highlight (the inactive selection colour behind the text) to item, or removes it.
void MoveHighlight(QTreeWidget& tree, QPersistentModelIndex& highlight, QTreeWidgetItem* item);

// One step of the blink on the tree's current item: bold and highlighted on even counts, plain on
// odd ones. Stops the timer when no selected item is left, and when the count has run out; true
// only in that last case, when the caller hands the focus back to the wall.
bool BlinkStep(QTreeWidget& tree, QBasicTimer& timer, int& countdown, QPersistentModelIndex& highlight);

}  // namespace cameratree
