#pragma once
// The navigation bar's tree of signal sources: the inputs of the current controller under one
// root, from which the operator picks what a new window on the wall shows. Input nodes may carry
// their cut modes as children; choosing one decides which part of the input a window shows.
//
// Every node carries a packed id (its item data):
//   root            0x01000000 + 1 (mixed matrix: + the controller's index)
//   source group    0xA0000000 + group id (bit 31 set)
//   input           channel << 8
//   cut mode        group id << 16 | channel << 8 | mode number (1..255)
// The root range and values with bit 31 set are never put on the wall.
//
// User-interface thread only.

#include "controls/TreeOptionsCtrl.h"
#include "link/DeviceRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CMainFrame;
struct tagSourceRegions;

// The item data of the node the operator clicked last; a refill selects that node again.
extern uint32_t g_nLastSourceId;

// What the input tree is built from: the frame's records and names, gathered once per fill.
struct tagSourceTreeContent {
    QString strRootCaption;
    std::vector<tagSourceRecord> sources;           // the frame's input list 0, in its order
    const std::map<int, tagSourceRegions>* pModes = nullptr;  // cut modes by input; null: none
    std::function<bool(int channel, QString* name)> nameOf;   // the input's name; false: unnamed
    int nProcessorType = 4;
};

class CSignalSourceTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    static constexpr uint32_t kRootBase = 0x01000000;
    static constexpr uint32_t kGroupBase = 0xA0000000;
    static constexpr uint kRootCaptionString = 1049;  // "处理器输入"

    CSignalSourceTree();
    ~CSignalSourceTree() override;

    // Makes the tree a child of parent with that control id and fills it for the current
    // controller. 0 without a parent, else 1.
    int CreateTree(QWidget* parent, uint id);
    // Whether CreateTree has made the tree a window of the program.
    bool IsCreated() const { return m_bCreated; }
    // The frame whose records the fills read; null (the default) means the program's frame.
    void SetFrame(CMainFrame* frame) { m_pFrame = frame; }

    // Rebuilds the tree of processor inputs from the frame's input list 0. 0 when the tree is not
    // created (or there is no frame), else 1.
    int FillTreeInputs(int = 0);
    // The same from content given directly; what FillTreeInputs does once it has gathered it.
    void FillInputs(const tagSourceTreeContent& content);
    // The mixed-matrix processor's tree (processor type 5). Any other type: 0, the tree empty.
    int FillTreeMixMatrix();
    // The tree the current processor type lists: FillTreeMixMatrix for type 5, else
    // FillTreeInputs.
    void Refill();
    // The root and the inputs directly under it take their names in that language (processor
    // types other than 5). Returns 1.
    int ApplyLanguage(int nLanguage);

    // Channel (bits 8..15) and mode (bits 0..7) of the selected node: 1. Nothing selected, the
    // root or a group node: 0 and the outputs untouched.
    int GetSelectedChannelAndMode(int* channel, int* mode) const;
    // As GetSelectedChannelAndMode, but with nothing selected the root's first node answers.
    int GetSelectedOrFirstChannelAndMode(int* channel, int* mode) const;
    // Bits 16..23 of the selected node's data; with none selected bits 8..15 of the root's.
    // 0 when the tree is empty, else 1.
    int GetSelectedSourceIndex(int* out) const;

    // The packed id of a node; 0 for none.
    static uint32_t ItemData(const QTreeWidgetItem* item);
    static bool IsRootData(uint32_t data) { return data >= kRootBase && data <= 0x01FFFFFF; }
    static bool IsGroupData(uint32_t data) { return (data & 0x80000000u) != 0; }
    // The one root node; null when the tree is empty.
    QTreeWidgetItem* RootItem() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }
    // The node the operator selected; null when none is.
    QTreeWidgetItem* SelectedItem() const;
    // Selects the node with that packed id (the root, then depth first); false when none has it.
    bool SelectItemByData(uint32_t data);

protected:
    // The source nodes open no editor; a selection change is the operator's pick and nothing more.
    void OnSelChanged(QTreeWidgetItem*) override {}

private:
    CMainFrame* Frame() const;
    // The current controller's name in that language; empty when it has none of two letters.
    QString ControllerName(int nLanguage) const;
    // That name, or the processor inputs' caption.
    QString RootCaption(int nLanguage) const;
    void AddInput(QTreeWidgetItem* parent, const tagSourceRecord& record, int group,
                  const tagSourceTreeContent& content);
    static QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, uint32_t data);
    static bool DecodeSelectable(uint32_t data, int* channel, int* mode);

    CMainFrame* m_pFrame = nullptr;
    bool m_bCreated = false;
    bool m_bFilling = false;  // selections made by a refill are not the operator's
};
