#pragma once
// What the camera trees of the outside video platforms (MEbell, MingSoft) share: their window
// and pictures, the root items, the blink of a located camera, and the mouse gestures that put
// a camera on the wall (a drag released over the wall view, a double click onto the selected
// decoder window). The derived trees fill themselves and decide what a click, a double click and
// a drop do.
//
// Besides its 32-bit item data (which keeps the platform's packing) every camera item carries
// its camera id and group id whole in roles of their own: the packing cuts ids, the roles do not.
//
// Everything outside the tree is reached through the camera trees' context
// (ILocalCameraTreeContext). User-interface thread only.

#include "cameras/LocalCameraTreeContext.h"
#include "controls/DragCapture.h"
#include "controls/TreeOptionsCtrl.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPoint>

#include <memory>

class COutsideCameraTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    static constexpr quint32 kGroupBit = 0x80000000u;
    static constexpr int kCameraIdRole = Qt::UserRole + 10;  // int
    static constexpr int kGroupIdRole = Qt::UserRole + 11;   // int
    static constexpr int kBlinkTimerId = 100;
    static constexpr int kBlinkMs = 100;
    static constexpr int kBlinkSteps = 4;

    // Pictures of the strip (32 x 24 each).
    static constexpr int kImageGroup = 0;
    static constexpr int kImageBullet = 1;
    static constexpr int kImageFixedOnline = 2;
    static constexpr int kImageFixedOffline = 4;
    static constexpr int kImageDome = 5;
    static constexpr int kImagePtzOnline = 6;
    static constexpr int kImagePtzOffline = 8;
    static constexpr int kImageRoot = 30;
    static constexpr int kImageCount = 31;

    COutsideCameraTree();
    ~COutsideCameraTree() override;

    // The context the tree falls back on where none is set: the maker's (for the program's trees
    // the frame's, frame/cameras/FrameLocalCameraTreeContext.h). It must be given before the tree
    // is used.
    void SetDefaultContext(std::unique_ptr<ILocalCameraTreeContext> context);
    // What the tree reads and changes outside itself; null goes back to the default. The context
    // must outlive the tree.
    void SetContext(ILocalCameraTreeContext* context);
    ILocalCameraTreeContext& Context() const { return *m_context; }

    // Makes the tree a child of parent with the control id. 0 without a parent.
    int Create(QWidget* parent, uint id);
    bool IsCreated() const { return m_bCreated; }

    // ---- Root items ----
    // The first top-level item with exactly that text; null when none.
    QTreeWidgetItem* FindRootItem(const QString& text) const;
    // A new top-level item last, open or closed; null when one with the text exists.
    QTreeWidgetItem* InsertRootItem(const QString& text, quint32 data, bool bExpand);
    // Deletes the top-level item with the text and everything under it; false for an empty
    // text or when there is none.
    bool DeleteRootItem(const QString& text);

    // ---- Cameras ----
    // The camera id of the selected item; 0 without a window, a selection or for a group.
    int GetSelectedCameraId() const;
    // A camera item: its text, item data, pictures and whole ids.
    QTreeWidgetItem* InsertCameraItem(QTreeWidgetItem* parent, const QString& text, quint32 data, int image,
                                      int cameraId, int groupId);
    // The same camera item not yet in the tree (see NewItem).
    QTreeWidgetItem* NewCameraItem(const QString& text, quint32 data, int image, int cameraId, int groupId) const;
    static int CameraIdOf(const QTreeWidgetItem* item);
    static int GroupIdOf(const QTreeWidgetItem* item);
    static bool IsGroupItem(const QTreeWidgetItem* item);

    // ---- Gestures (public for the tests' hands) ----
    // The row test: 1 when a viewport point lies on an item's row (its label to the right
    // edge), else -1.
    int HitTestRow(const QPoint& point) const;
    // A drag of the item begins: refused (false) for a group or no item; the item becomes the
    // selected one and the tree's viewport holds the mouse until the button is released
    // anywhere, Escape or the program losing the pointer.
    virtual bool OnBeginDrag(QTreeWidgetItem* item);
    // The button is released at a screen point: the drag ends, and a camera that was dragged is
    // dropped there.
    void OnLButtonUp(const QPoint& global);
    bool IsDragging() const { return m_bDragging; }
    // A double click at a viewport point.
    virtual void OnLButtonDblClk(const QPoint& point) = 0;
    // A left click: the option tree's own handling, then the item under the point becomes the
    // selected and drop-highlighted one and the derived tree tells the PTZ pad about it.
    void OnLButtonDown(QMouseEvent* event) override;

    // ---- Blink of a located camera ----
    void OnTimer(int id);
    bool IsBlinking() const { return m_blinkTimer.isActive(); }
    static bool IsBold(const QTreeWidgetItem* item);
    QTreeWidgetItem* DropHighlight() const;

    // The pictures of the items.
    static QImage DrawOutsideTreeBitmap();

protected:
    // Scrolls the located item to the top, selects it and starts its blink.
    void ShowLocated(QTreeWidgetItem* item);
    // What a click on an item tells the PTZ pad.
    virtual void OnItemClicked(QTreeWidgetItem* item) = 0;
    // The selected camera dropped at a screen point after a drag.
    virtual void DropSelected(const QPoint& global) = 0;
    // Enables the PTZ pad's buttons, or not; nothing without a pad.
    void TellPtzPad(bool bEnable);
    // Whether a double click also opens or closes the item, as a tree's does by default.
    bool m_bDefaultDoubleClick = true;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void SetDropHighlight(QTreeWidgetItem* item);
    static void SetBold(QTreeWidgetItem* item, bool bBold);
    void EndDrag();

    std::unique_ptr<ILocalCameraTreeContext> m_ownContext;
    ILocalCameraTreeContext* m_context = nullptr;
    bool m_bCreated = false;
    bool m_bDragging = false;
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    CDragCapture m_capture;
    QBasicTimer m_blinkTimer;
    int m_nBlinkCount = kBlinkSteps;
    QPersistentModelIndex m_dropHighlight;
};

// The camera trees' search for a located camera: start and its following siblings first, then
// below each of them in turn; the first item whose text is text, or null.
QTreeWidgetItem* FindCameraItemByText(QTreeWidgetItem* start, const QString& text);
