/*
 * Holds a flat list of rows that sorts through the list's own comparison. A header click stores
 * the column and direction and starts the tree's sort, and each row then hands its item data, with
 * the other row's, back to OnCompareItems. The item data thus stands for the row during a sort and
 * must be unique in the list.
 */
#include "link/ARPListCtrl.h"

#include <QHeaderView>

namespace {

class CArpRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto* list = static_cast<const CARPListCtrl*>(treeWidget());
        return list->OnCompareItems(CARPListCtrl::ItemData(this), CARPListCtrl::ItemData(&other), list->SortedColumn()) < 0;
    }
};

}  // namespace

CARPListCtrl::CARPListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CARPListCtrl::OnHeaderClicked);
}

QTreeWidgetItem* CARPListCtrl::AddRow(const QStringList& texts)
{
    auto* item = new CArpRow(this, texts);
    // The constructor has already put the row in the list, so the count includes it and the first
    // row gets 0.
    item->setData(0, Qt::UserRole, topLevelItemCount() - 1);
    return item;
}

QTreeWidgetItem* CARPListCtrl::FindRow(const QString& firstColumn) const
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->text(0) == firstColumn)
            return topLevelItem(row);
    return nullptr;
}

qlonglong CARPListCtrl::ItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toLongLong() : -1;
}

int CARPListCtrl::OnCompareItems(qlonglong data1, qlonglong data2, int column) const
{
    QString text1;
    QString text2;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = topLevelItem(row);
        const qlonglong data = ItemData(item);
        if (data == data1)
            text1 = item->text(column);
        if (data == data2)
            text2 = item->text(column);
    }
    const int order = text1.compare(text2, Qt::CaseSensitive);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

void CARPListCtrl::OnHeaderClicked(int column)
{
    m_bAscending = column != m_nSortColumn || !m_bAscending;
    // Stored before sortItems, because the rows' operator< reads it through SortedColumn.
    m_nSortColumn = column;
    const Qt::SortOrder order = m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
    sortItems(column, order);
}
