#pragma once
// The inputs of the current controller with their cut modes as a flat list (no root, no source
// groups), which the mixed-matrix channel map dialog places beside its list. An input's item data
// is its channel; a cut mode's is channel x 256 + the mode number.
//
// The pictures are bitmap 316's (DrawMonitorTreeBitmap). A click on a mode's radio makes it the
// input's current mode; an input or a mode dragged onto the wall view opens it there, its picture
// following the cursor, and a double click puts it into the window selected on the wall (the view
// asks the operator's rights). What the gestures read and change outside the list is reached
// through an ISourceTreeContext (the frame's unless one is set).
//
// User-interface thread only.

#include "app/ConfigFileRecords.h"
#include "app/DeviceRecords.h"
#include "app/OperatorNotice.h"
#include "controls/DragCapture.h"
#include "controls/TreeOptionsCtrl.h"
#include "sources/SourceTreeGestures.h"

#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ISourceTreeContext;

// What the list is built from: the frame's records and names, gathered once per fill.
struct tagSourceTreeContent {
    std::vector<tagSourceRecord> sources;                     // the frame's input list, in its order
    const std::map<int, tagSourceRegions>* pModes = nullptr;  // cut modes by input; null: none
    std::function<bool(int channel, QString* name)> nameOf;   // the input's name; false: unnamed
    int nProcessorType = 4;
};

class CSignalSourceMixMatrixTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    static constexpr int kControlId = 1807;
    static constexpr int kMaxWidth = 250;
    static constexpr unsigned kCardInputString = 1050;   // "信号源"
    static constexpr unsigned kNotDviString = 1033;      // "当前通道不是DVI信号源!!"
    // The most numbered inputs FillFromCardCount makes: a channel number is one byte.
    static constexpr int kMaxCardInputs = 255;
    static constexpr int kDefaultCardInputs = 10;
    // The most cut modes AddModeItemsLimited lists under an input.
    static constexpr int kLimitedModes = 3;

    // The input commands the tree answers (the source tree's numbers); no menu of its own sends
    // them.
    enum Command {
        ID_INPUT_PROPERTIES = 33010,
        ID_RENAME = 33021,
        ID_CHARACTER_OVERLAY = 33028,
        ID_EDID_UPDATE = 33029,
        ID_VGA_TO_YPBPR = 33067,
        ID_VIDEO_PARAMETERS = 33120,
    };

    explicit CSignalSourceMixMatrixTree(QWidget* parent = nullptr);
    ~CSignalSourceMixMatrixTree() override;

    // Makes the tree a child of parent over its client area (at most 250 pixels wide) with that
    // id, gives it the pictures of bitmap 316 and fills it with input list 0. 0 without a parent,
    // else 1.
    int CreateTree(QWidget* parent, int id);
    // The context the tree falls back on where none is set (the maker's; for the program's
    // navigation bar and dialogs the frame's). It must be given before the tree is filled.
    void SetDefaultContext(std::unique_ptr<ISourceTreeContext> context);

    // Rebuilds the list from the frame's input list (list 0 whenever a processor type is set).
    void FillTree(int list);
    // The same from content given directly.
    void FillInputs(const tagSourceTreeContent& content);
    // Numbered inputs instead: "信号源 n" for n = 1 to [MEDIACARDS] COUNT of the controllers'
    // setting.ini (10 without the key, at most kMaxCardInputs), item data n, picture 0.
    void FillFromCardCount();
    // Renames each input to its name in that language; an unnamed input keeps its text.
    void RelabelInputs(int language);
    // AddModeItems stopped after kLimitedModes modes, on processor types 2 and 3 only.
    void AddModeItemsLimited(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                             const tagSourceTreeContent& content);

    // A command on the selected input (a mode's input is its parent); nothing without a selection
    // or a record of its channel.
    void OnCommand(int id);

    // What the gestures read and change; null goes back to the frame's. The context must outlive
    // the tree.
    void SetContext(ISourceTreeContext* context);

    // ---- Gestures (public for the tests' hands) ----
    // A left click: the option tree's choice, then the item under the point selected and, on the
    // splicing processors (2, 4), the clicked mode made the input's current one (an input's click
    // resets it).
    void OnLButtonDown(QMouseEvent* event) override;
    // An input opened takes its chosen radio's mode as current one, closed mode 0.
    void OnItemExpanded(QTreeWidgetItem* item, bool bExpanded);
    // A drag begins at a screen point (the pointer's when none is given) on processor types 0,
    // 2, 4 and 5: the item's picture follows the pointer. False for no item or another type.
    bool OnBeginDrag(QTreeWidgetItem* item);
    bool OnBeginDrag(QTreeWidgetItem* item, const QPoint& global);
    // The drag's picture follows the pointer; over a node the dragged node shows as drop target.
    void OnDragMove(const QPoint& global);
    const QLabel* DragImage() const { return m_dragPicture.Image(); }
    // The button is released at a screen point: a dragged input or mode goes onto the wall view
    // when the point is on it or on this tree (which may lie over the view); processor type 5
    // only finds the screen there. The drag runs until the button is released anywhere, Escape
    // or the program losing the pointer.
    void OnLButtonUp(const QPoint& global);
    // What a release of the drag at `global` comes to; OnLButtonUp tells it.
    DropOutcome DropAt(const QPoint& global);
    bool IsDragging() const { return m_bDragging; }
    // A double click: the selected input or mode into the window selected on the wall.
    void OnLButtonDblClk(const QPoint& point);
    // Channel c in mode m onto the wall view at a screen point (processor types 2, 4, 5); 1 when
    // it was handed to the view.
    int DropInputOnWall(int channel, int mode, const QPoint& global);
    // The screen of a panel under a point of the screen: 1 with its number and 0 as second value;
    // 0 off the panel's screens or without a wall view.
    int HitTestWallScreen(const QPoint& global, int panel, int* screen, int* second);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ISourceTreeContext& Context();
    // The index of the input list and cut modes the operator works on; -1 when none.
    int ListIndex();
    // The input's mode becomes its current one when the input's list of modes holds it.
    void SetModeIfListed(int channel, int mode);
    const tagSourceRecord* FindSource(int index, int channel);
    void EndDrag();
    // The input the selected item stands for and its record; false without either.
    bool SelectedInput(int* channel, int* mode, const tagSourceRecord** record);

    // The input's cut modes from startMode on, as radio items under it (at most limit; -1: all).
    void AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                      const tagSourceTreeContent& content, int limit = -1);

    ISourceTreeContext* m_pContext = nullptr;
    std::unique_ptr<ISourceTreeContext> m_ownContext;
    bool m_bDragging = false;
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    CDragCapture m_capture;
    CSourceTreeDragPicture m_dragPicture;
    QPersistentModelIndex m_dropTarget;
};
