/*
 * Uses the header's sort indicator as the record of the previous sort, then sets the indicator and
 * sorts the rows by the same order.
 */
#include "controls/TreeHeaderSort.h"

#include <QHeaderView>
#include <QTreeWidget>

void SortTreeByHeaderClick(QTreeWidget* tree, int column)
{
    QHeaderView* header = tree->header();
    const bool bSameColumn = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
    // Another column or a hidden indicator starts ascending.
    const Qt::SortOrder order =
        bSameColumn && header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    tree->sortItems(column, order);
}
