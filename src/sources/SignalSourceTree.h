#pragma once
// The navigation bar's tree of signal sources: the inputs of the current controller under one
// root, from which the operator puts inputs on the wall. The operator's source groups come
// first, each with its inputs, then every other input. Input nodes of splicing processors
// (types 2 and 4) carry their cut modes as radio children; choosing one decides which part of
// the input a window shows. On a mixed-matrix processor (type 5) the same tree lists the
// mixed-matrix sources instead.
//
// Every node carries a packed id (its item data):
//   root            0x01000000 + 1 (mixed matrix: + the controller's index)
//   source group    0xA0000000 + group id (bit 31 set)
//   input           channel << 8
//   cut mode        group id << 16 | channel << 8 | mode number (1..255); group 0 under the root
//   mixed matrix    mix id (bits 0..9) | source type << 10 | processor input << 16;
//                   a type-8 source: mix id << 8
// The root range and values with bit 31 set are never put on the wall.
//
// Inputs reach the wall by dragging a node from the tree onto the wall view, or by a
// double-click, which changes the source of the window selected there. On the mixed matrix both
// switch the matrix input to the output of a screen. The gesture is a thin layer over
// OnBeginDrag, OnLButtonUp and OnLButtonDblClk, which decide from the node's id, the processor
// type, the operator's type and the point.
//
// A right click opens the context menu of the node under it (SourceTreeMenu.cpp): groups, names,
// the input's signal type and card dialogs, its EDID, a character overlay, cut modes, the
// mixed-matrix switches and the key panel, trimmed to the node's kind and the processor type.
//
// Everything outside the tree is reached through an ISourceTreeContext. User-interface thread
// only.

#include "app/OperatorNotice.h"
#include "controls/DragCapture.h"
#include "controls/TreeOptionsCtrl.h"
#include "controls/TreeRowKeys.h"
#include "sources/SourceTreeContext.h"
#include "sources/SourceTreeGestures.h"

#include <QBasicTimer>
#include <QFont>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class ISourceWall;
class QLabel;
class QMenu;

// The item data of the node the operator clicked last; a refill selects that node again.
extern uint32_t g_nLastSourceId;

class CSignalSourceTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    static constexpr uint32_t kRootBase = 0x01000000;
    static constexpr uint32_t kGroupBase = 0xA0000000;
    static constexpr uint kRootCaptionString = 1049;  // "处理器输入"
    // Inputs a dragging tree lists before the processor reports its own.
    static constexpr int kDefaultInputs = 20;
    static constexpr int kFontTimerMs = 100;

    CSignalSourceTree();
    ~CSignalSourceTree() override;

    // Makes the tree a child of parent with that control id and loads its pictures. A dragging
    // tree appends the default inputs to the frame's list 0 and fills itself; the font is
    // refreshed once, a moment later. 0 without a parent, else 1.
    int CreateTree(QWidget* parent, uint id);
    // Whether CreateTree has made the tree a window of the program.
    bool IsCreated() const { return m_bCreated; }
    // The context the tree falls back on where none is set: the maker's (for the program's trees
    // the frame's, frame/sources/FrameSourceTreeContext.h). It must be given before the tree is
    // used.
    void SetDefaultContext(std::unique_ptr<ISourceTreeContext> context);
    // What the tree reads and writes outside itself; null goes back to the default. The context
    // must outlive the tree.
    void SetContext(ISourceTreeContext* context);
    ISourceTreeContext& Context() const { return *m_context; }

    // 1 for the navigation bar's tree, from which inputs are dragged; 0 for trees that only pick.
    virtual int IsDragSource() const { return 1; }

    // Rebuilds the tree of processor inputs from the frame's input list 0. 0 when the tree is not
    // created, else 1.
    int FillTreeInputs();
    // The mixed-matrix processor's tree (processor type 5). Any other type: 0, the tree empty.
    int FillTreeMixMatrix();
    // The tree the current processor type lists: FillTreeMixMatrix for type 5, else
    // FillTreeInputs.
    void Refill();
    // The root and the inputs directly under it take their names in that language (0..5; any
    // other is refused with 0). Groups and their inputs keep theirs. Returns 1.
    int RelabelForLanguage(int nLanguage);
    // The tree font again from the bars' regular font.
    void RefreshFont();

    // Channel (bits 8..15) and mode (bits 0..7) of the selected node: 1. Nothing selected, the
    // root or a group node: 0 and the outputs untouched.
    int GetSelectedChannelAndMode(int* channel, int* mode) const;
    // As GetSelectedChannelAndMode, but with nothing selected the root's first node answers.
    int GetSelectedOrFirstChannelAndMode(int* channel, int* mode) const;
    // Bits 16..23 of the selected node's data; with none selected bits 8..15 of the root's.
    // 0 when the tree is empty, else 1.
    int GetSelectedSourceIndex(int* out) const;
    // Selects and marks as drop target the first input under the root of that channel, or with
    // -1 the node after the selected one.
    void HighlightTreeItemById(int channel);
    // The node marked as drop target; null when none is.
    QTreeWidgetItem* DropTargetItem() const;

    // The packed id of a node; 0 for none.
    static uint32_t ItemData(const QTreeWidgetItem* item);
    static bool IsRootData(uint32_t data) { return data >= kRootBase && data <= 0x01FFFFFF; }
    static bool IsGroupData(uint32_t data) { return (data & 0x80000000u) != 0; }
    // The one root node; null when the tree is empty.
    QTreeWidgetItem* RootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    // The node the operator selected; null when none is.
    QTreeWidgetItem* SelectedItem() const;
    // Selects the node with that packed id: the root, then the root's children in order, where
    // a match ends the search; below them depth first, a match there being scrolled to the top
    // and the search going on after its parent, so that a later one wins. False when none has it.
    bool SelectItemByData(uint32_t data);

    // A left press: the option tree's click; on a splicing processor the pressed node becomes
    // the operator's pick and sets its input's current cut mode.
    void OnLButtonDown(QMouseEvent* event) override;
    // A node was expanded or collapsed by the operator: a group keeps the state, an input's
    // current cut mode follows its chosen mode (none when collapsed).
    void OnItemExpanded(QTreeWidgetItem* item, bool bExpanded);

    // ---- Dragging and double-clicking (a dragging tree only) ----

    // What a drag on a processor that neither splices nor mixes records of the dragged input.
    struct tagDragInput {
        int nChannel = -1;
        int nMode = -1;
        int nType = 0;
        int nImage = 0;  // picture of the image list the drag would show
    };

    // A drag of the node begins at a point of the screen. Splicing processors (types 2 and 4)
    // refuse the root, groups and inputs of type 13, the mixed matrix (type 5) the root, groups
    // and sources of type 13; otherwise the drag runs until the button is released anywhere,
    // Escape or the program losing the pointer, and its image follows the cursor: true. Other processor types only look the input up (DraggedInput): false.
    bool OnBeginDrag(QTreeWidgetItem* item, const QPoint& global);
    // The cursor moved to a point of the screen while a drag runs: the image follows.
    void OnDragMove(const QPoint& global);
    // The button was released at a point of the screen: the drag ends, and unless the point lies
    // on the tree itself, or off the wall view, the selected node goes to the wall (splicing
    // processors: the input and its mode on the window or screen under the point; the mixed
    // matrix: the source switched to the screen's output). An operator of type 1 changes nothing.
    void OnLButtonUp(const QPoint& global);
    // A double-click at a point of the viewport: on a node's label, the selected input (or
    // mode) replaces the source of the window selected on the wall; on the mixed matrix the
    // source is switched to that window's screen.
    void OnLButtonDblClk(const QPoint& point);
    bool IsDragging() const { return m_bDragCaptured || m_bDragStarted; }
    const tagDragInput& DraggedInput() const { return m_drag; }
    // The drag image while one is shown; null otherwise.
    const QLabel* DragImage() const { return m_dragPicture.Image(); }

    // Puts input `channel` with mode `mode` (0: the whole picture) on the wall at a point of the
    // screen: the window there takes it, or an empty screen opens one. The input's current mode
    // becomes the mode. 1 when the wall view was asked, 0 when the input cannot be placed.
    int DropInputOnWall(int channel, int mode, const QPoint& global);
    // Switches mix input `mixId` to the output of a screen of the mixed matrix and shows it there
    // (flag 0: the window under the screen point x, y; 1: the selected window). 1 when the
    // processor switched it.
    int SwitchMixInputToScreen(int controller, int mixId, int screen, int flag, int x, int y);
    // The screen of a panel under a point of the screen: 1 with its number (the panel's columns
    // to a row, from 1) and 0 as second value; 0 off the panel's screens or without a wall view.
    int HitTestWallScreen(const QPoint& global, int panel, int* screen, int* second) const;
    // 1 when the viewport point lies on a node's label, else -1.
    int HitTestLabel(const QPoint& point) const;

    // ---- The context menu (a dragging tree only) ----

    enum : int {
        ID_INPUT_PROPERTIES = 33010,
        ID_RENAME = 33021,
        ID_CHARACTER_OVERLAY = 33028,
        ID_EDID_UPDATE = 33029,
        ID_ADD_MODE = 33064,
        ID_EDIT_MODE = 33065,
        ID_DELETE_MODE = 33066,
        ID_VGA_TO_YPBPR = 33067,
        ID_IP_CARD_PROPERTIES = 33096,
        ID_SELECT_MATRIX_INPUT = 33099,
        ID_VIDEO_PARAMETERS = 33120,
        ID_AUDIO_CARD_PROPERTIES = 33126,
        ID_ONE_TO_ONE = 33153,
        ID_ONE_TO_ALL = 33154,
        ID_BATCH_SWITCH = 33157,
        ID_FULL_SCREEN_TOP = 33165,
        ID_CHANGE_TYPE = 33174,
        ID_ADD_GROUP = 33175,
        ID_DELETE_GROUP = 33177,
        ID_RENAME_GROUP = 33178,
        ID_UNGROUP = 33180,
        ID_MOVE_FIRST = 33181,  // the k-th group in number order is ID_MOVE_FIRST + k
        ID_MOVE_LAST = 33199,
    };
    // The move popup, which has no command of its own, in the sets of entries below.
    static constexpr int kMovePopup = 1;
    // At most this many groups are kept; the add is refused beyond.
    static constexpr int kMaxGroups = 16;
    // The outside program the select-matrix-input command starts for screen protocol 28.
    static constexpr int kKeyPanelProtocol = 28;
    static constexpr const char* kKeyPanelProgram = "HoneywellKeyPanel";

    // The commands (and kMovePopup) the menu offers on a node of that packed id, by the
    // processor type and the node's kind; the full-screen command never.
    std::set<int> MenuEntriesFor(uint32_t data) const;
    // The menu for that node: its entries in the menu's order, the move popup naming the groups.
    std::unique_ptr<QMenu> BuildContextMenu(uint32_t data) const;
    // A right press at a point of the viewport: the node there is selected and its menu shown,
    // unless the operator is a User (type 1) or no node lies there. The chosen command runs.
    void OnRButtonDown(const QPoint& point);
    // A command of the menu, acting on the selected node.
    void OnCommand(int id);
    // Switches mix id n to output o of the mixed matrix (the output of the logical-output record
    // o when there is one) and shows it in the wall view's window o. 1 when the processor took it;
    // 0 for a mix id without a record or a refused switch, nothing changed.
    int SwitchMixInputToOutput(int n, int o);

    // The inputs a start lists before any connect, in place of the current list, and the tree
    // filled with them: for a controller that became the current one without a connect.
    void FillStartInputs();

protected:
    // The source nodes open no editor; a selection change is the operator's pick and nothing more.
    void OnSelChanged(QTreeWidgetItem*) override {}
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // The list and map index of the cut modes the operator's clicks act on.
    static constexpr int kClickListIndex = 0;


private:
    // The current controller's name in that language: empty when shorter than two letters.
    QString ControllerName(int nLanguage) const;
    // That name, or the processor inputs' caption.
    QString RootCaption(int nLanguage) const;
    void SeedDefaultInputs();
    void BeginFill();
    void EndFill();
    // One input node under parent, with its cut modes (Algorithms of the input tree).
    void AddInputWithModes(QTreeWidgetItem* parent, const tagSourceRecord& record, int group);
    void AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int group, int firstMode);
    void AddMixInput(QTreeWidgetItem* parent, const tagMixOutput& mix, const tagSourceRecord& record);
    // The base picture of a source type in the input tree (mixed-matrix tree with bMix); -1 for a
    // type that is not listed.
    int BaseImage(const tagSourceRecord& record, bool bMix) const;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, uint32_t data, int image);
    void SetCurrentModeOfInput(int index, int channel, int mode);
    static bool DecodeSelectable(uint32_t data, int* channel, int* mode);
    // Searches the children of parent; true when a match ends the whole search.
    bool SearchLevel(QTreeWidgetItem* parent, uint32_t data, bool bUnderRoot, bool* pFound);
    // The cut modes of an input in the map of that index; null without an entry.
    const tagSourceRegions* RegionsOf(int index, int channel) const;
    void MarkDropTarget(QTreeWidgetItem* item);
    // The drag image of a node at a point of the screen, with the cursor at hot spot (4, 4).
    void StartDragImage(QTreeWidgetItem* item, const QPoint& global);
    void EndDrag();
    // The drop at a point of the screen, and what it came to: the selected node of a splicing
    // processor or of the mixed matrix.
    DropOutcome DropAt(const QPoint& global);
    DropOutcome DropSelectedInput(ISourceWall& wall, const QPoint& global);
    DropOutcome DropSelectedMixSource(ISourceWall& wall, const QPoint& global);
    // DropInputOnWall and SwitchMixInputToScreen, saying what they came to.
    DropOutcome PlaceInputOnWall(int channel, int mode, const QPoint& global);
    DropOutcome SwitchMixInput(int controller, int mixId, int screen, int flag, int x, int y);
    // A double-click's change of the selected window's source (splicing processors) or of its
    // screen's output (the mixed matrix).
    void ChangeSelectedWindowSource(ISourceWall& wall, QTreeWidgetItem* item);
    void SwitchMixSourceToSelectedWindow(ISourceWall& wall, QTreeWidgetItem* item);
    // The other processors' drag: the dragged input looked up, no image.
    void LookUpDraggedInput(QTreeWidgetItem* item);
    // The record of that channel in the frame's input list of that index; null without one.
    const tagSourceRecord* FindSource(int index, int channel) const;
    // Whether the mixed-matrix records list that mix id.
    bool HasMixRecord(int mixId) const;

    // The menu's commands (SourceTreeMenu.cpp).
    QString Text(const char* simplified, const char* traditional, const char* english) const;
    // The selected node's input channel (type 5: the processor input) and source type (the
    // record's, 0 without one); false on the root, a group or nothing.
    bool SelectedInput(int* channel, int* type, uint32_t* data) const;
    void OnAddGroup();
    void OnDeleteGroup();
    void OnRenameGroup();
    void OnMoveToGroup(int id);
    void OnVgaCommand(int id);
    void OnIPCardProperties();
    void OnVideoParameters();
    void OnAudioCardProperties();
    void OnCharacterOverlay();
    void OnEdidUpdate();
    void OnChangeType();
    void OnRename();
    void OnSelectMatrixInput();
    void OnAddMode();
    void OnEditMode();
    void OnDeleteMode();
    // The rename of the cut mode of that node: its name in the cut-mode file, its rectangle kept.
    void RenameMode(uint32_t data, const QString& name);
    void OnOneToOne();
    void OnOneToAll();

    std::unique_ptr<ISourceTreeContext> m_ownContext;
    ISourceTreeContext* m_context = nullptr;
    bool m_bCreated = false;
    bool m_bFilling = false;  // selections and expansions made by a refill are not the operator's
    std::optional<CTreeRowsPlace> m_fillPlace;  // the operator's place, taken as a refill starts
    QBasicTimer m_fontTimer;
    QFont m_font;
    QPersistentModelIndex m_dropTarget;

    // The gesture: where the left button went down and on which node; the drag under way.
    QPoint m_ptPress;
    QPersistentModelIndex m_pressed;
    bool m_bDragCaptured = false;  // a drag of splicing or mixing processors, mouse captured
    CDragCapture m_capture;
    bool m_bDragStarted = false;   // a drag of the other processors
    tagDragInput m_drag;
    CSourceTreeDragPicture m_dragPicture;
};
