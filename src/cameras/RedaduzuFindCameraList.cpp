/*
 * Keeps the search hits as rows and sorts them through a comparison that works on item data
 * instead of on the rows themselves. AddRow creates rows of a private item class whose operator<
 * passes both rows' data to OnCompareItems, which looks the rows up again when it needs their
 * texts.
 */
#include "cameras/RedaduzuFindCameraList.h"

#include "controls/TreeHeaderSort.h"

#include <QHeaderView>

namespace {

// A row ordered by the list's comparison in the column the list sorts by.
class CFoundRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // The cast relies on these rows being created only by AddRow, so their tree is this list
        // type.
        const auto* list = static_cast<const CRedaduzuFindCameraList*>(treeWidget());
        return list->OnCompareItems(CRedaduzuFindCameraList::GetItemData(this),
                                    CRedaduzuFindCameraList::GetItemData(&other), list->sortColumn()) < 0;
    }
};

int Sign(int value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

}  // namespace

CRedaduzuFindCameraList::CRedaduzuFindCameraList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CRedaduzuFindCameraList::OnHeaderClicked);
}

void CRedaduzuFindCameraList::AddRow(const QString& name, const QString& guid, int itemData)
{
    // The constructor appends the row at once, so the count below already includes it and the
    // first row is numbered 1.
    auto* row = new CFoundRow(this);
    row->setText(ColumnNumber, QString::number(topLevelItemCount()));
    row->setText(ColumnName, name);
    row->setText(ColumnGuid, guid);
    row->setData(ColumnNumber, Qt::UserRole, itemData);
}

int CRedaduzuFindCameraList::GetItemData(const QTreeWidgetItem* item)
{
    return item->data(ColumnNumber, Qt::UserRole).toInt();
}

QTreeWidgetItem* CRedaduzuFindCameraList::FindRow(int data) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (GetItemData(topLevelItem(i)) == data)
            return topLevelItem(i);
    }
    return nullptr;
}

int CRedaduzuFindCameraList::OnCompareItems(int item1, int item2, int column) const
{
    // The item data decides here, not the number shown: row "1" with data 900 sorts after row "2"
    // with data 40.
    if (column == ColumnNumber)
        return item1 > item2 ? 1 : item1 == item2 ? 0 : -1;
    if (column != ColumnName && column != ColumnGuid)
        return 0;
    // Rows sharing one item data both resolve to the first of them and compare equal; data found
    // in no row counts as an empty text.
    const QTreeWidgetItem* row1 = FindRow(item1);
    const QTreeWidgetItem* row2 = FindRow(item2);
    const QString text1 = row1 ? row1->text(column) : QString();
    const QString text2 = row2 ? row2->text(column) : QString();
    return Sign(QString::compare(text1, text2, Qt::CaseSensitive));
}

void CRedaduzuFindCameraList::OnHeaderClicked(int column)
{
    SortTreeByHeaderClick(this, column);
}
