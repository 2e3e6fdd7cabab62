/*
 * Finds tree rows again by the number kept in their first column, and uses that to note the top
 * and selected rows before a refill and put them back after it.
 */
#include "controls/TreeRowKeys.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

quint32 TreeRowKey(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toUInt();
}

}  // namespace

QTreeWidgetItem* FindTreeRowByKey(const QTreeWidget& tree, quint32 key)
{
    // The iterator takes only a non-const tree; the loop itself just reads.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        if (TreeRowKey(*it) == key)
            return *it;
    }
    return nullptr;
}

CTreeRowsPlace::CTreeRowsPlace(const QTreeWidget& tree)
{
    // With no row at the view's corner m_bTop stays false. The flag is needed because 0 can be a
    // key: a row without data reads as 0.
    if (const QTreeWidgetItem* top = tree.itemAt(0, 0)) {
        m_bTop = true;
        m_nTop = TreeRowKey(top);
    }
    const QList<QTreeWidgetItem*> selected = tree.selectedItems();
    if (!selected.isEmpty()) {
        m_bSelected = true;
        m_nSelected = TreeRowKey(selected.first());
    }
}

void CTreeRowsPlace::Restore(QTreeWidget& tree) const
{
    if (m_bSelected) {
        if (QTreeWidgetItem* row = FindTreeRowByKey(tree, m_nSelected)) {
            tree.setCurrentItem(row);
            row->setSelected(true);
        }
    }
    // After the selection, which scrolls to its row: the view then shows what it showed.
    RestoreTopRow(tree);
}

void CTreeRowsPlace::RestoreTopRow(QTreeWidget& tree) const
{
    if (!m_bTop)
        return;
    if (QTreeWidgetItem* row = FindTreeRowByKey(tree, m_nTop))
        tree.scrollToItem(row, QAbstractItemView::PositionAtTop);
}
