#include "sources/MonitorTree.h"

CMonitorTree::CMonitorTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
}

int CMonitorTree::GetSelectedMatrixInput(int* matrix, int* input) const
{
    const QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return 0;
    const unsigned data = item->data(0, Qt::UserRole).toUInt();
    // Every node has input 0: only an input can be put on the wall.
    if ((data & 0xFF) == 0)
        return 0;
    *matrix = static_cast<int>((data >> 16) & 0xFF);
    *input = static_cast<int>(data & 0xFF);
    return 1;
}

QTreeWidgetItem* CMonitorTree::InsertNode(QTreeWidgetItem* parent, const QString& text, unsigned data)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}
