#pragma once
// The navigation bar's tree of the matrix switchers' inputs: under one root, each matrix in use
// with its groups of inputs (an input may sit in several) and then its inputs in no group, and
// the independent groups, whose members may come from any matrix. The operator drags an input
// onto the wall (a monitor of its matrix, a window or a free screen) or double-clicks it into
// the highlighted monitor or the selected window; an administrator's context menu adds, deletes and
// renames groups, renames inputs and moves inputs between groups.
//
// Item data (the tree id functions of app/Helpers.h; m the matrix id, g a matrix group, id an
// independent group, i the matrix input):
//   root                      0xC0000000                     image 50
//   matrix node               MakeMatrixTreeId(m, 0, 0)      image 31
//   matrix group node         MakeMatrixTreeId(m, g, 0)      image 31
//   input in a matrix group   MakeMatrixTreeId(m, g, i)      image 32
//   input in no group         MakeMatrixTreeId(m, 0, i)      image 32
//   independent group node    MakeGroupTreeId(0, id, 0)      image 28
//   member of such a group    MakeGroupTreeId(m, id, i)      image 32
//
// The groups are the group store's; the tree keeps nothing of its own but the selection it
// restores after a refill. Everything outside is reached through an IMonitorTreeContext.
// User-interface thread only.

#include "controls/DragCapture.h"
#include "sources/MonitorTreeContext.h"

#include <QImage>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QMenu;

// Bitmap 316, the pictures of the monitor tree and of the mixed-matrix input list: 32 x 16 each,
// side by side.
constexpr int kMonitorTreeBitmapId = 316;
constexpr int kMonitorTreeBitmapImages = 97;
// Draws bitmap 316: the monitor tree's folders and monitors (28, 31, 32, 50), the mixed-matrix
// list's inputs by kind (0 to 19, 37 to 41, 59, 60, as bitmap 320 draws those kinds) and the
// option tree's radio looks (93 to 96); the other pictures are blank.
QImage DrawMonitorTreeBitmap();

class CMonitorTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr uint kControlId = 301;
    static constexpr uint kRootNameString = 1054;  // "监视器输入列表"
    static constexpr uint32_t kRootData = 0xC0000000u;
    static constexpr int kImageGroup = 28;
    static constexpr int kImageMatrix = 31;
    static constexpr int kImageInput = 32;
    static constexpr int kImageRoot = 50;
    static constexpr int kMaxIndependGroups = 15;
    static constexpr int kMaxMatrixGroups = 16;

    // Menu 356 and the scene call.
    enum Command {
        ID_ADD_GROUP = 33175,
        ID_DELETE_GROUP = 33177,
        ID_RENAME = 33178,
        ID_UNGROUP = 33180,
        ID_MOVE_FIRST = 33181,
        ID_MOVE_LAST = 33199,
        ID_MATRIX_SCENE_CALL = 33037,
    };

    explicit CMonitorTree(QWidget* parent = nullptr);
    ~CMonitorTree() override;

    // Makes the tree a child of parent with that control id, draws its pictures and fills it in
    // the interface language. 0 without a parent, else 1.
    int CreateTree(QWidget* parent, uint id);
    bool IsCreated() const { return m_bCreated; }
    // The context the tree falls back on where none is set: the maker's (for the program's tree
    // the frame's, frame/sources/FrameMonitorTreeContext.h). It must be given before the tree is
    // used.
    void SetDefaultContext(std::unique_ptr<IMonitorTreeContext> context);
    // What the tree reads and asks outside itself; null goes back to the default. The context
    // must outlive the tree.
    void SetContext(IMonitorTreeContext* context);
    IMonitorTreeContext& Context() const { return *m_context; }

    // Refills in that language (the tree font again first); nothing before CreateTree.
    void Reload(int nLanguage);
    void ReloadCurrentLanguage();
    // Refills, then selects again the node that was selected.
    void RefreshKeepSelection(int nLanguage);
    // Walks start and its following siblings, then (depth first) their children, and selects
    // the first node with that data: 1, else 0.
    int SelectItemByData(QTreeWidgetItem* start, uint32_t data);

    // Matrix and input of the selected node: 1. 0 without a selection or on a matrix group node.
    int GetSelectedMatrixInput(int* matrix, int* input) const;

    // Inserts last under parent (null: at the top) with the picture and data; the new node is
    // expanded with bExpand, else collapsed.
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, const QString& text, uint32_t data, int bExpand = 0,
                                int image = kImageInput);
    // Inserts last under parent with the data, then collapses the parent.
    QTreeWidgetItem* InsertChild(QTreeWidgetItem* parent, const QString& text, uint32_t data, int image = kImageInput);
    // Top-level nodes by text: the first with exactly that text; deleting it (0 for an empty text
    // or none); adding one (picture 31 or 50) unless one has the text, which is then given.
    QTreeWidgetItem* FindRootItemByText(const QString& text) const;
    int DeleteRootItemByText(const QString& text);
    QTreeWidgetItem* AddMatrixRootItem(const QString& text, uint32_t data, int bExpand);
    QTreeWidgetItem* AddListRootItem(const QString& text, uint32_t data, int bExpand);

    static uint32_t ItemData(const QTreeWidgetItem* item);
    QTreeWidgetItem* RootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    QTreeWidgetItem* SelectedItem() const;

    // ---- The operator's menu (administrators only) ----

    // A right press at a viewport point on a node: the menu of the selected node, then its command.
    void OnRButtonDown(const QPoint& point);
    // The menu of a node's data, trimmed as the node's kind wants; null for the other kinds.
    std::unique_ptr<QMenu> BuildContextMenu(uint32_t data) const;
    // A command of the menu (or 33037) on the selected node.
    void OnCommand(int id);
    // The name dialog for item id showing name; take stores the name OK is chosen with (its
    // refusal is told with the dialog open). True on OK.
    bool EditName(int id, const QString& name, std::function<QString(const QString&)> take);
    void OnAddGroup();
    void OnDeleteGroup();
    void OnRename();
    void OnMoveToGroup(int id);
    // The matrix scene call dialog, with the mode set to 1.
    void OnMatrixSceneCall();
    int SceneDialogMode() const { return m_nSceneDialogMode; }
    // The operator opened or closed a node: matrix and group nodes keep the state in the store
    // (written with the next save).
    void OnItemExpanded(QTreeWidgetItem* item, bool bExpanded);

    // ---- Putting inputs on the wall ----

    // A drag of the node begins at a screen point: refused (false) for the root, a matrix node,
    // an independent group node and data 0xA0000000.
    bool OnBeginDrag(QTreeWidgetItem* item, const QPoint& global);
    void OnDragMove(const QPoint& global);
    // The button is released at a screen point: after a drag the selected input goes, in this
    // order, onto a monitor of its matrix there (switching the matrix), into the window there,
    // or onto the free screen there. The drag runs until the button is released anywhere, Escape
    // or the program losing the pointer.
    void OnLButtonUp(const QPoint& global);
    // What a drop let go at the point came to (OffTheWall: nowhere it is told).
    DropOutcome DropAt(const QPoint& global);
    // The selected input into the highlighted monitor of its matrix, else into the selected
    // window; nothing on a matrix group node.
    void OnLButtonDblClk();
    bool IsDragging() const { return m_bDragging; }
    const QLabel* DragImage() const { return m_pDragImage.get(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void FillTree(int nLanguage);
    void FillMatrix(QTreeWidgetItem* root, int index, int nLanguage);
    void FillIndependGroups(QTreeWidgetItem* root, int nLanguage);
    void SetExpanded(QTreeWidgetItem* item, bool bExpand);
    QTreeWidgetItem* FindUnder(QTreeWidgetItem* item, uint32_t data) const;
    QTreeWidgetItem* AddRootItem(const QString& text, uint32_t data, int bExpand, int image);
    // The entries of the move popup for a node.
    std::vector<QString> MoveTargets(uint32_t data) const;
    QString Text(const char* simplified, const char* traditional, const char* english) const;
    void EndDrag();
    // Escape or the program losing the pointer: the drag ends with nothing put anywhere.
    void CancelDrag();

    IMonitorTreeContext* m_context = nullptr;
    std::unique_ptr<IMonitorTreeContext> m_frameContext;
    QImage m_bitmap;
    bool m_bCreated = false;
    bool m_bFilling = false;
    int m_nSceneDialogMode = 0;
    uint32_t m_nRememberedData = 0;

    // The drag: from the press that started it to the button release.
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    QPersistentModelIndex m_dragged;
    std::unique_ptr<QLabel> m_pDragImage;
    bool m_bDragging = false;
    CDragCapture m_capture;
};
