#pragma once
// The inputs of the current controller with their cut modes as a flat list (no root, no source
// groups), which the mixed-matrix channel map dialog places beside its list. An input's item data
// is its channel; a cut mode's is channel x 256 + the mode number.
//
// User-interface thread only.

#include "controls/TreeOptionsCtrl.h"
#include "frame/FrameConfigFiles.h"
#include "link/DeviceRecords.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class CMainFrame;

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

    // Makes the tree a child of parent over its client area (at most 250 pixels wide) with that
    // id and fills it with input list 0. 0 without a parent, else 1.
    int CreateTree(QWidget* parent, int id);
    // The frame whose records the fill reads; null (the default) means the program's frame.
    void SetFrame(CMainFrame* frame) { m_pFrame = frame; }

    // Rebuilds the list from the frame's input list (list 0 whenever a processor type is set).
    void FillTree(int list);
    // The same from content given directly.
    void FillInputs(const tagSourceTreeContent& content);

private:
    // The input's cut modes from startMode on, as radio items under it.
    void AddModeItems(QTreeWidgetItem* input, const tagSourceRecord& record, int startMode,
                      const tagSourceTreeContent& content);

    CMainFrame* m_pFrame = nullptr;
};
