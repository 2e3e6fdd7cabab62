#pragma once
// What the source trees' gestures share: the picture a dragged node shows under the cursor, the
// mark of the drop target, and the screen cell of the wall under a released pointer.
//
// User-interface thread only.

#include <QLabel>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>
#include <memory>

class CTreeOptionsCtrl;
class ISourceWall;
class QTreeWidget;
class QTreeWidgetItem;

// The dragged node as the tree draws it (its icon and label), held by the cursor at kHotSpot.
class CSourceTreeDragPicture {
public:
    static constexpr QPoint kHotSpot{4, 4};

    // Shows the node's picture at the cursor and remembers the node.
    void Begin(CTreeOptionsCtrl& tree, QTreeWidgetItem* item, const QPoint& global);
    // The picture follows the cursor; over a node of the tree, mark is handed the dragged node.
    void Move(CTreeOptionsCtrl& tree, const QPoint& global, const std::function<void(const QModelIndex&)>& mark);
    // The picture goes; true when a node was being dragged (its mark is then the caller's to clear).
    bool End();
    const QLabel* Image() const { return m_pImage.get(); }

private:
    QPersistentModelIndex m_dragged;
    std::unique_ptr<QLabel> m_pImage;
};

// Shows index (none when invalid) as the tree's drop target, the one marked before (kept in
// marked) no longer.
void ShowAsDropTarget(QTreeWidget& tree, QPersistentModelIndex& marked, const QModelIndex& index);

// The screen cell of the panel's wall under a screen point: 1 with its number in screen (second
// is 0), 0 outside the panel's wall or its cells.
int HitTestSourceWallScreen(const ISourceWall& wall, const QPoint& global, int panel, int* screen, int* second);
