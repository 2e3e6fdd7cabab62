#pragma once
// The inputs of the current controller with their cut modes as a flat list (no root, no source
// groups), which the mixed-matrix channel map dialog places beside its list. An input's item data
// is its channel; a cut mode's is channel x 256 + the mode number.
//
// A click on a mode's radio makes it the input's current mode; an input or a mode dragged onto
// the wall view opens it there, and a double click puts it into the window selected on the wall
// (the view asks the operator's rights). What the gestures read and change outside the list is
// reached through an ISourceTreeContext (the frame's unless one is set).
//
// User-interface thread only.

#include "app/ConfigFileRecords.h"
#include "app/DeviceRecords.h"
#include "controls/DragCapture.h"
#include "controls/TreeOptionsCtrl.h"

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

    explicit CSignalSourceMixMatrixTree(QWidget* parent = nullptr);
    ~CSignalSourceMixMatrixTree() override;

    // Makes the tree a child of parent over its client area (at most 250 pixels wide) with that
    // id and fills it with input list 0. 0 without a parent, else 1.
    int CreateTree(QWidget* parent, int id);
    // The context the tree falls back on where none is set (the maker's; for the program's
    // navigation bar and dialogs the frame's). It must be given before the tree is filled.
    void SetDefaultContext(std::unique_ptr<ISourceTreeContext> context);

    // Rebuilds the list from the frame's input list (list 0 whenever a processor type is set).
    void FillTree(int list);
    // The same from content given directly.
    void FillInputs(const tagSourceTreeContent& content);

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
    // A drag begins (processor types 0, 2, 4 and 5); false for no item or another type.
    bool OnBeginDrag(QTreeWidgetItem* item);
    // The button is released at a screen point: a dragged input or mode goes onto the wall view
    // when the point is on it. The drag runs until the button is released anywhere, Escape or
    // the program losing the pointer.
    void OnLButtonUp(const QPoint& global);
    bool IsDragging() const { return m_bDragging; }
    // A double click: the selected input or mode into the window selected on the wall.
    void OnLButtonDblClk(const QPoint& point);
    // Channel c in mode m onto the wall view at a screen point (processor types 2, 4, 5); 1 when
    // it was handed to the view.
    int DropInputOnWall(int channel, int mode, const QPoint& global);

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

    // The input's cut modes from startMode on, as radio items under it.
    void AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                      const tagSourceTreeContent& content);

    ISourceTreeContext* m_pContext = nullptr;
    std::unique_ptr<ISourceTreeContext> m_ownContext;
    bool m_bDragging = false;
    QPersistentModelIndex m_pressed;
    QPoint m_ptPress;
    CDragCapture m_capture;
};
