#pragma once
// Rows of a tree named by the key each keeps in its first column (Qt::UserRole, a quint32): a
// refill of the tree deletes every row, and it can land inside any event loop (a dialog, a
// prompt or a menu opened from a row, while the watcher's read or a connect is taken). So what
// must outlive an event loop holds a row's key and finds the row again after it, never the row.

#include <QtGlobal>

class QTreeWidget;
class QTreeWidgetItem;

// The first row, depth first, whose key is `key`; null when the tree holds none.
QTreeWidgetItem* FindTreeRowByKey(const QTreeWidget& tree, quint32 key);

// The operator's place in a tree, by key: the row at the top of the view and the selected row.
// Taken before a refill and put back after it, so that a refill the operator did not ask for
// leaves the view where it was.
class CTreeRowsPlace {
public:
    explicit CTreeRowsPlace(const QTreeWidget& tree);
    // Selects the row selected before and shows the row that was at the top there again, as far
    // as the refilled tree still holds them; rows gone leave that part as the refill made it.
    void Restore(QTreeWidget& tree) const;
    // The row at the top alone, for a tree whose refill picks its selection by a rule of its own.
    void RestoreTopRow(QTreeWidget& tree) const;

private:
    bool m_bTop = false;
    quint32 m_nTop = 0;
    bool m_bSelected = false;
    quint32 m_nSelected = 0;
};
