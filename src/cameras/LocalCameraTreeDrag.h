#pragma once
// The local camera tree's cameras put on the wall with the mouse: a double click sends the
// selected camera to the selected IP decoder window, a drag drops it where the button is
// released on the wall view (CLocalCameraDrop does the wall's part). The tree makes one when it
// is created; it watches the tree's viewport. While a camera is dragged the viewport holds the
// mouse and shows the drag cursor, until the button is released anywhere, Escape or the program
// losing the pointer. User-interface thread only.

#include "controls/DragCapture.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

class QWidget;

class CLocalCameraPlatformTree;
class QTreeWidgetItem;

class CLocalCameraTreeDrag : public QObject {
    Q_OBJECT
public:
    explicit CLocalCameraTreeDrag(CLocalCameraPlatformTree* tree);

    // A double click on the selected camera: it goes onto the selected decoder window.
    void OnLButtonDblClk();
    // A drag of the item begins: refused (false) for a group or no item.
    bool OnBeginDrag(QTreeWidgetItem* item);
    // The button is released at a screen point: the selected camera goes onto the wall view
    // there; nothing outside it.
    void OnLButtonUp(const QPoint& global);
    bool IsDragging() const { return m_bDragging; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CLocalCameraPlatformTree* m_tree;
    // The tree's viewport, compared against without calling into the tree: the filter also sees the
    // events of the tree's own destruction, when the tree is no longer a scroll area.
    QWidget* m_viewport;
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    bool m_bDragging = false;
    CDragCapture m_capture;
};
