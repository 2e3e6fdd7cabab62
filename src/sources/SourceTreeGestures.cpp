/*
 * Gives a drag in a source tree its visible feedback and finds the wall cell under a point. Begin
 * grabs the node's picture and keeps a persistent index, Move shifts the picture and passes that
 * index to the caller's callback, and End drops both. ShowAsDropTarget keeps its state in the
 * caller's marked index, so one tree needs the same variable on each call. The hit test only reads
 * the wall.
 */
#include "sources/SourceTreeGestures.h"

#include "controls/TreeOptionsCtrl.h"
#include "sources/SourceWall.h"
#include "ui/DragImage.h"
#include "wall/editing/HitZones.h"

#include <QBrush>
#include <QPalette>
#include <QPixmap>

namespace {

// The model's index of a node of the tree (the tree's own look-up is kept to the tree).
QModelIndex DragPictureIndexOf(const QTreeWidget& tree, QTreeWidgetItem* item)
{
    if (!item)
        return {};
    // A child's index needs its parent's, so the recursion climbs to the top level first.
    if (QTreeWidgetItem* parent = item->parent())
        return tree.model()->index(parent->indexOfChild(item), 0, DragPictureIndexOf(tree, parent));
    return tree.model()->index(tree.indexOfTopLevelItem(item), 0);
}

}  // namespace

void CSourceTreeDragPicture::Begin(CTreeOptionsCtrl& tree, QTreeWidgetItem* item, const QPoint& global)
{
    m_dragged = QPersistentModelIndex(DragPictureIndexOf(tree, item));
    const QRect cell = tree.visualItemRect(item);
    const QRect label = tree.GetLabelRect(item);
    // QRect::right() is the last pixel inside, hence the + 1: a cell left of 20 and a label right
    // of 99 grab 80 pixels.
    const QPixmap picture =
        tree.viewport()->grab(QRect(cell.left(), cell.top(), label.right() + 1 - cell.left(), cell.height()));
    if (!picture.isNull())
        m_pImage = ShowDragImage(picture, global - kHotSpot);
}

void CSourceTreeDragPicture::Move(CTreeOptionsCtrl& tree, const QPoint& global,
                                  const std::function<void(const QModelIndex&)>& mark)
{
    if (m_pImage)
        m_pImage->move(global - kHotSpot);
    // The persistent index turns invalid if its row is removed during the drag, and marking then
    // stops.
    if (m_dragged.isValid() && tree.itemAt(tree.viewport()->mapFromGlobal(global)))
        mark(m_dragged);
}

bool CSourceTreeDragPicture::End()
{
    m_pImage.reset();
    const bool bDragged = m_dragged.isValid();
    m_dragged = QPersistentModelIndex();
    return bDragged;
}

void ShowAsDropTarget(QTreeWidget& tree, QPersistentModelIndex& marked, const QModelIndex& index)
{
    QAbstractItemModel* model = tree.model();
    // The old mark goes first, so marking the same index again leaves it highlighted.
    if (marked.isValid())
        model->setData(marked, QVariant(), Qt::BackgroundRole);
    marked = QPersistentModelIndex(index);
    if (index.isValid())
        model->setData(index, QBrush(tree.palette().color(QPalette::Highlight).lighter(160)), Qt::BackgroundRole);
}

int HitTestSourceWallScreen(const ISourceWall& wall, const QPoint& global, int panel, int* screen, int* second)
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const CPoint pt = wall.ViewPointFromGlobal(global);
    if (!wall.Panels().geometry[panel].rcWall.PtInRect(pt))
        return 0;
    int row = 0;
    int col = 0;
    int number = 0;
    if (!ScreenAtPoint(wall.Panels().geometry[panel].gridScreens, wall.PanelConfig(panel).nCols, pt, row, col, number))
        return 0;
    if (screen)
        *screen = number;
    if (second)
        *second = 0;
    return 1;
}
