/*
 * Blinks a tree's current item by toggling its bold font and moves a background highlight between
 * items. The caller owns the timer, the countdown and the highlight index and passes them to each
 * BlinkStep. SetBold and MoveHighlight change column 0 only.
 */
#include "cameras/CameraTreeBlink.h"

#include <QFont>
#include <QPalette>
#include <QTreeWidget>

namespace cameratree {

bool IsBold(const QTreeWidgetItem* item)
{
    return item && item->font(0).bold();
}

void SetBold(QTreeWidgetItem* item, bool bBold)
{
    QFont font = item->font(0);
    font.setBold(bBold);
    item->setFont(0, font);
}

QTreeWidgetItem* HighlightedItem(const QTreeWidget& tree, const QPersistentModelIndex& highlight)
{
    return highlight.isValid() ? tree.itemFromIndex(highlight) : nullptr;
}

void MoveHighlight(QTreeWidget& tree, QPersistentModelIndex& highlight, QTreeWidgetItem* item)
{
    // The old item's background is cleared first, so at most one item carries the highlight.
    if (QTreeWidgetItem* old = HighlightedItem(tree, highlight))
        old->setData(0, Qt::BackgroundRole, QVariant());
    // A persistent index follows its row when others are inserted or removed, and turns invalid
    // once its own item goes.
    highlight = item ? QPersistentModelIndex(tree.indexFromItem(item)) : QPersistentModelIndex();
    if (item)
        item->setData(0, Qt::BackgroundRole, tree.palette().brush(QPalette::Inactive, QPalette::Highlight));
}

bool BlinkStep(QTreeWidget& tree, QBasicTimer& timer, int& countdown, QPersistentModelIndex& highlight)
{
    QTreeWidgetItem* item = tree.currentItem();
    if (!item || !item->isSelected()) {
        // Nothing left to blink.
        timer.stop();
        return false;
    }
    // From a countdown of 4 the steps run bold, plain, bold, plain; the fifth call finds 0, stops
    // the timer and returns true.
    if (countdown < 1) {
        timer.stop();
        return true;
    }
    if (countdown % 2 == 0) {
        SetBold(item, true);
        MoveHighlight(tree, highlight, item);
    } else {
        SetBold(item, false);
    }
    --countdown;
    return false;
}

}  // namespace cameratree
