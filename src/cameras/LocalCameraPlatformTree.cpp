#include "cameras/LocalCameraPlatformTree.h"

CLocalCameraPlatformTree::CLocalCameraPlatformTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
}

int CLocalCameraPlatformTree::GetSelectedCameraId() const
{
    const QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return 0;
    return static_cast<int>(item->data(0, Qt::UserRole).toUInt() & 0x0FFFFFFF);
}

QTreeWidgetItem* CLocalCameraPlatformTree::InsertNode(QTreeWidgetItem* parent, const QString& text, unsigned data)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}
