#pragma once
// The scene page of the navigation bar: a list of scene ids with their names for the current
// screen group. The operator calls a scene from it (double-click or "打开"), saves the wall over
// a scene ("保存"), renames one ("编辑") and deletes its group ("删除").
//
// Rows: ids 1 to the processor's scene count with image 0 (scenes the processor holds), then the
// client's own ids up to 128 with image 1; the item data is the id. The list keeps no scene data
// of its own: every row comes from the scene store, and an edit writes the new name into the row
// so that no reload is needed. Everything outside is reached through an IScenesBarContext.
// The operator may reorder the rows (arrow keys, dragging) for the view only.
//
// The list also loads the key plug-in (platform/KeyHook.h) from the program folder when it is
// created: its scene keys call and step scenes, its minimise key minimises the main window.
// And it owns the operator's hot keys (CHotkeyManager): it registers them when it is created,
// takes each pressed one (a platform::CHotkeyEvent) and calls its scene or program function,
// and releases them when it goes.
// User-interface thread only.

#include "controls/DragCapture.h"
#include "scenes/ScenesBarContext.h"
#include "ui/ImageStrip.h"

#include <QTreeWidget>

#include <memory>
#include <optional>

class QLabel;
class QMenu;

namespace platform {
class CRuntimeLibrary;
}

// The key plug-in the scene list loaded; null when it did not load.
extern platform::CRuntimeLibrary* g_hKeyHookModule;
// Set while a request of the key plug-in is handled: a request arriving meanwhile (a scene call
// may run the event loop) is dropped.
extern bool g_bHookCallBusy;

class CScenesBar : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr uint kControlId = 33300;
    static constexpr int kListedScenes = 128;
    static constexpr int kImageDeviceScene = 0;
    static constexpr int kImageClientScene = 1;

    // Menu 132.
    enum Command {
        ID_OPEN_SCENE = 33011,
        ID_SAVE_SCENE = 33012,
        ID_EDIT_SCENE = 33013,
        ID_DELETE_SCENE = 33031,
        ID_POLL_SETTINGS = 33124,
    };

    explicit CScenesBar(QWidget* parent = nullptr);
    ~CScenesBar() override;

    // Makes the list a child of parent with that control id, with its images and two columns.
    // 0 without a parent, else 1.
    int Create(QWidget* parent, uint id);
    bool IsCreated() const { return m_bCreated; }
    // The context the list falls back on where none is set: the maker's (for the program's list
    // the frame's, frame/scenes/FrameScenesBarContext.h). It must be given before the list is
    // used.
    void SetDefaultContext(std::unique_ptr<IScenesBarContext> context);
    // What the list reads and asks outside itself; null goes back to the default. The context
    // must outlive the list.
    void SetContext(IScenesBarContext* context);

    // Rebuilds every row, with the names of the group (group 0's when the processor keeps no
    // scenes per group). 0 before Create, else 1. Virtual: tests of the frame see the calls.
    virtual int ReloadScenes(int group);
    // Rebuilds the rows for the SDI matrix: the processor's ids, named from its scene store.
    // 0 before Create, else 1.
    virtual int ReloadSdiScenes();
    // Selects, focuses and fully shows the first row of the scene, the list taking the focus
    // (its window brought to the front first with bringToFront). 1 when a row shows the scene.
    virtual int SelectScene(int sceneId, int bringToFront);
    // After a scene call: the matrix layout of the same id is loaded and switched, when scenes
    // call matrix layouts. Virtual: tests of the frame see the calls without matrix switchers.
    virtual void CallMatrixScene(int sceneId);
    // The list's font and column titles in the interface language.
    void RelabelColumns();

    // What a row's command acts on, taken when its menu or dialog opens: the group whose names
    // the page listed and the scene's number (with the name the row showed). A scene call that
    // lands while a dialog is open may refill the page or turn the wall to another group; the
    // command still acts on this group's scene of this number.
    struct tagSceneRowKey {
        ScreenGroup group;
        int nSceneId = 0;
        QString name;
    };

    // ---- The operator's commands, on the selected row ----
    void OnOpenScene();
    void OnSaveScene();
    void OnEditScene();
    void OnDeleteScene();
    void OnCommand(int id);
    // The same on the row of that key.
    void OnCommand(int id, const tagSceneRowKey& key);
    // A right press on a row at a viewport point: the row is selected, then the scene menu.
    void OnRButtonDown(const QPoint& point);
    // The scene menu of a row, trimmed for the operator and the scene's validity in the group.
    std::unique_ptr<QMenu> BuildContextMenu(int sceneId) const;
    // ---- The hot keys ----
    // The list becomes the hot keys' owner and registers them; the keys that could not be
    // registered are reported through the context. Called by Create.
    void InstallHotkeys();
    // A pressed hot key: wParam its id, lParam the virtual key in bits 16..23 and the MOD_
    // flags in the low byte. The first entry of the table, in ascending id, with that key and
    // those flags is run: 110, 111 and 112 the program functions, any other id its scene
    // (CHotkeyManager::SceneOfKeyId, then CallSceneByHotkey). A key that matches nothing, or that comes while the one before is
    // still being handled, runs nothing and is traced. Returns 1.
    int OnHotKey(quintptr wParam, qintptr lParam);
    // The scene of a hot key called on the wall's group 0; on success its quick-call button is
    // marked when the caption bar has a window. The selection stays as it is. 0 when the call
    // failed (logged).
    int CallSceneByHotkey(int sceneId);

    // ---- The key plug-in ----
    // Loads the plug-in and installs its keys, taking them as application-wide shortcuts where
    // the plug-in cannot grab them on the desktop; a plug-in that is missing or fails is traced
    // and the list works on without it.
    void InstallKeyboardHook();
    // Uninstalls and unloads the plug-in (from the destructor).
    void ReleaseKeyboardHook();
    // A scene request: kind 0 calls the scene of the id in value when the store holds it, kind 1
    // steps to the next (value 0) or previous valid scene of the group. Returns 1.
    int OnHookCallScene(quintptr kind, qintptr value);
    // Minimises the main window. Returns 1.
    int OnHookMinimize();

    // ---- Reordering the rows (the view only; the store does not change) ----
    // Left moves the selected row up, Right down.
    void OnKeyDown(int key);
    // Exchanges the scenes (id, image, name) of two rows; the selection stays where it was.
    void SwapRows(int first, int second);
    // A drag of the row begins at a screen point; moves go on at screen points; the release at a
    // viewport point drops it: onto another row than the selected one the two are swapped. The
    // drag runs until the button is released anywhere, Escape or the program losing the pointer;
    // a release where another window covers the list swaps nothing.
    void OnBeginDrag(int row, const QPoint& globalPoint);
    void OnMouseMove(const QPoint& globalPoint);
    void OnLButtonUp(const QPoint& point);
    bool IsDragging() const { return m_bDragging; }

    // ---- The rows ----
    // The store whose scenes the rows list (the program's, through the page's context).
    CSceneStore& Store() const { return m_context->Store(); }
    int RowCount() const { return topLevelItemCount(); }
    int RowSceneId(int row) const;
    QString RowName(int row) const;
    int RowImage(int row) const;
    int SelectedRow() const;

protected:
    // A pressed hot key (platform::CHotkeyEvent) becomes a call of OnHotKey.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Page Up and Page Down do nothing in the list; Left and Right move the selected row.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The list's own context menu is never shown: the right press shows the scene menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTreeWidgetItem* AppendRow(int sceneId, int image);
    QTreeWidgetItem* FindRow(int sceneId) const;
    QTreeWidgetItem* SelectedItem() const;
    // The group the wall chosen shows: the group whose scenes the list calls.
    ScreenGroup WallGroup() const;
    // The group the store keeps a scene's names under: the group with group scenes, else 0.
    int StoreGroup(ScreenGroup group) const;
    // The key of the selected row; none without one.
    std::optional<tagSceneRowKey> SelectedKey() const;
    void OpenScene(const tagSceneRowKey& key);
    void SaveScene(const tagSceneRowKey& key);
    void EditScene(const tagSceneRowKey& key);
    void DeleteScene(const tagSceneRowKey& key);
    bool SetSceneName(const tagSceneRowKey& key, const QString& name);
    // A scene named by a Save or an Edit: every view of its name follows at once, the page's
    // row (while the page lists that group), the matrix layout of its number and the matrix
    // page's list of layouts.
    void SceneNamed(const tagSceneRowKey& key, const QString& name);
    // The program's own copy of a scene the devices took, by processor type: false when its file
    // did not take it (the copy is then put back and the status bar tells so).
    bool KeepSceneOnClient(int type, const tagSceneRowKey& key, const QString& name);
    // The scene property dialog on the key's id and name: the edited name when it ended with
    // OK; none when the operator cancelled.
    std::optional<QString> AskSceneName(const tagSceneRowKey& key);
    bool Prompt(uint stringId);
    void SortByColumn(int column);
    void TakeHookKeys();
    void EndDrag();

    IScenesBarContext* m_context = nullptr;
    std::unique_ptr<IScenesBarContext> m_frameContext;
    CImageStrip m_images;
    bool m_bCreated = false;
    // The group whose names the rows show; -1 before the first fill and for the SDI matrix's rows.
    int m_nRowsGroup = -1;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_nSortColumn = -1;

    std::unique_ptr<platform::CRuntimeLibrary> m_keyHook;
    // Set while a hot key is handled: a scene call may run the event loop, and a key arriving
    // meanwhile is dropped.
    bool m_bHotkeyBusy = false;
    // The row drag: the row pressed on and where, the row dragged, its picture following the
    // cursor and where the cursor holds it.
    int m_nPressRow = -1;
    QPoint m_pressPoint;
    bool m_bDragging = false;
    int m_nDragItem = -1;
    std::unique_ptr<QLabel> m_dragImage;
    QPoint m_dragHotSpot;
    CDragCapture m_capture;
};
