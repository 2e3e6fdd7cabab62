#pragma once
// The tree of output channels beside the screen-group editor: one root with a child per output
// channel, named in the interface language. The operator drags a channel onto the editor window
// of the current group (the drop target), which places it on the screen under the cursor; a
// placed channel leaves the tree, and a channel the editor gives back returns in channel order.
// The tree may also draw itself over a background picture, tiled or as one copy in the
// bottom-right corner.
//
// Item data (Qt::UserRole, int; read as quint32 where its top bits count): a channel child
// carries its channel number (1-based position in the channel list), the root 0. Items made by
// AddRoot and AddChild keep image 1 and 2 (kImageRole), which show nothing: the tree has no images.
//
// The drag: a child dragged the start distance shows its picture at the cursor while the tree's
// viewport holds the drag (CDragCapture); the item under the cursor is drop-highlighted (unless it
// is the dragged child's own root). The release anywhere gives the pressed child to the drop
// target; Escape and the program losing the focus end the drag with nothing dropped.
//
// User-interface thread only.

#include "app/LangText.h"
#include "controls/BackgroundUtil.h"
#include "controls/DragCapture.h"
#include "controls/TreeDragGesture.h"

#include <QImage>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <memory>
#include <vector>

class CDragTree;
class QLabel;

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
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;
    static constexpr int kDefaultChannels = 144;
    static constexpr unsigned kRootTextString = 1202;  // "输出卡列表"
    // Texts are compared up to this many characters, the size lookups read them with.
    static constexpr int kMaxTextLength = 1023;
    // A dropped channel's name is passed on up to this many characters.
    static constexpr int kMaxDropTextLength = 127;

    explicit CDragTree(QWidget* parent = nullptr);
    ~CDragTree() override;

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

    // A new last root (image 1), expanded or not; null when a root of that text exists.
    QTreeWidgetItem* AddRoot(const QString& text, quint32 data, bool bExpand);
    // A new last child (image 2) of the root of that text, which is made (collapsed, data 0) when
    // there is none; the root is then expanded. Null when any root has a child of that text.
    QTreeWidgetItem* AddChild(const QString& rootText, const QString& childText, quint32 data);
    QTreeWidgetItem* FindRoot(const QString& text) const;
    QTreeWidgetItem* FindChild(const QString& text) const;
    // Deletes the root of that text with its children: 1; 0 for an empty text or no such root.
    int DeleteRoot(const QString& text);
    // -1 when there is no root of that text, else its number of children.
    int CountChildren(const QString& rootText) const;
    // Puts a copy of the item (text, images, item data, check state) under the new parent (the
    // top level when null) after insertAfter (last when null, first when it is the parent
    // itself), deletes the item and returns the copy. Children are not copied.
    QTreeWidgetItem* CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, QTreeWidgetItem* insertAfter);
    // Expands the first root, then collapses the roots in turn up to the first whose item data
    // has 1 << n in its top four bits, which is expanded.
    void ExpandGroup(int n);
    // The text before the character in front of the first "(" when that is not the first
    // character ("Output 3 (A)" gives "Output 3"); else the text unchanged.
    static QString StripSuffix(const QString& text);

    // Loads a bitmap resource (its name, or its id as the name) as the background, with its
    // palette; 0 when it cannot be loaded (the old background stays), else 1.
    int SetBackgroundBitmap(const QString& resourceName);
    int SetBackgroundBitmap(uint resourceId) { return SetBackgroundBitmap(QString::number(resourceId)); }
    bool HasBackground() const { return !m_background.Bitmap().isNull(); }
    const QList<QRgb>& BackgroundPalette() const { return m_background.Palette(); }
    // 1: the background is tiled from the first root's top; 0: one copy in the bottom-right corner.
    quint8 tile = 1;

    static int ItemData(const QTreeWidgetItem* item);
    QTreeWidgetItem* FirstRoot() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

    // The drag in progress.
    bool IsDragging() const { return m_bDragging; }
    // The picture that follows the cursor (null when no drag is in progress).
    const QWidget* DragImage() const;
    QTreeWidgetItem* DropHighlightItem() const;
    // Ends a drag as Escape does: nothing dropped, the mouse let go.
    void CancelDrag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildDefaultNames();
    static QTreeWidgetItem* NewChild(int channel, const QString& name);
    static bool SameText(const QTreeWidgetItem* item, const QString& text);
    void OnBeginDrag(QTreeWidgetItem* item, const QPoint& global);
    void OnDragMove(const QPoint& global);
    void OnLButtonUp(const QPoint& viewportPoint);
    // Picture gone, mouse let go, highlight removed.
    void EndDrag();
    void SetDropHighlight(QTreeWidgetItem* item);
    // The tree over the background: its pure-white pixels show the background.
    QImage ComposeWithBackground(const QImage& tree) const;

    std::vector<tagLangText> m_vecNames;
    IChannelDropTarget* m_pDropTarget = nullptr;
    int m_nGroup = 0;
    QPersistentModelIndex m_pressedChild;  // the channel under the last left press; invalid: none
    QPersistentModelIndex m_pressed;       // any item under the last left press: a drag may start
    QPoint m_ptPress;
    bool m_bDragging = false;
    QPersistentModelIndex m_dragItem;
    QPersistentModelIndex m_dropItem;
    QPersistentModelIndex m_dropHighlight;
    std::unique_ptr<QLabel> m_pDragImage;
    CDragCapture m_capture;
    CBackgroundUtil m_background;
    bool m_bPaintingPlain = false;  // the tree's own painting, for the background to show through
};
