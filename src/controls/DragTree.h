#pragma once
// The tree of output channels beside the screen-group editor: one root with a child per output
// channel, named in the interface language. The operator drags a channel onto the editor window
// of the current group (the drop target), which places it on the screen under the cursor; a
// placed channel leaves the tree, and a channel the editor gives back returns in channel order.
// The drag runs until the button is released anywhere, Escape or the program losing the pointer;
// only a release where the editor shows drops.
//
// Item data (Qt::UserRole, int): a channel child carries its channel number (1-based position
// in the channel list), the root 0.
//
// User-interface thread only.

#include "controls/DragCapture.h"
#include "sources/LangText.h"

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <vector>

class CDragTree;

// The editor window a dragged channel is dropped on.
class IChannelDropTarget {
public:
    virtual ~IChannelDropTarget() = default;
    // Places the channel on the screen under the cursor; 0 when there is none (the channel then
    // stays in the tree).
    virtual int DropChannel(int channel, const QString& name) = 0;
    // The tree whose channels the editor names and gives back, and the editor's screen group.
    virtual void SetDragSource(CDragTree* tree, int group) = 0;
    virtual QWidget* DropWidget() = 0;
};

class CDragTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kItemDataRole = Qt::UserRole;
    static constexpr int kDefaultChannels = 144;
    static constexpr unsigned kRootTextString = 1202;  // "输出卡列表"

    explicit CDragTree(QWidget* parent = nullptr);

    // The output names, one per channel, id = channel number (144 "输出通道 %d" and so on at
    // construction).
    const std::vector<tagLangText>& GetChannelNames() const { return m_vecNames; }
    std::vector<tagLangText>& ChannelNames() { return m_vecNames; }

    // Rebuilds the tree: a collapsed root, then a child per output name in list order, named in
    // the current language.
    void FillOutputChannels();
    // Inserts the channel under the first root between its numeric neighbours (nothing when the
    // neighbour before it already holds the channel). Returns 1.
    int InsertSorted(int channel, const QString& name);
    // Deletes the first child of the first root with that channel; false when none has it (0 is
    // the root's and never deleted).
    bool DeleteChildByData(int channel);
    // Expands the first root, when there is one.
    void ExpandRoot();
    // The editor window that receives drops, and its group; the window learns of this tree.
    void SetDropTarget(int group, IChannelDropTarget* target);
    IChannelDropTarget* GetDropTarget() const { return m_pDropTarget; }
    int GetGroup() const { return m_nGroup; }

    static int ItemData(const QTreeWidgetItem* item);
    QTreeWidgetItem* FirstRoot() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildDefaultNames();
    static QTreeWidgetItem* NewChild(int channel, const QString& name);
    void EndDrag();
    // The release of a channel's drag at a screen point.
    void OnDrop(const QPoint& global);

    std::vector<tagLangText> m_vecNames;
    IChannelDropTarget* m_pDropTarget = nullptr;
    int m_nGroup = 0;
    QPersistentModelIndex m_pressedChild;  // the channel under the last press; invalid: none
    QPoint m_ptPress;
    CDragCapture m_capture;
};
