/*
 * Keeps output channels as tree items that carry their number as item data, hands a dragged
 * channel to a drop target, and can paint the tree over a bitmap. A left press notes what lies
 * under it, a move may then start the drag in OnBeginDrag, and from there the handlers given to
 * m_capture lead to OnDragMove and to OnLButtonUp or CancelDrag. Both endings go through EndDrag,
 * which restores the view before anything else happens. The drag's items are kept as persistent
 * indexes because items may be deleted meanwhile: the index turns invalid where a pointer would
 * dangle. Channel methods work on the first root, text lookups on all roots.
 */
#include "controls/DragTree.h"

#include "app/Language.h"
#include "ui/DragImage.h"
#include "ui/WholeItemTips.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Prepares the names but adds no items: the tree stays empty until FillOutputChannels, AddRoot or
// CopyItem puts a root in it.
CDragTree::CDragTree(QWidget* parent) : QTreeWidget(parent)
{
    ShowWholeItemTips(this);
    setHeaderHidden(true);
    setColumnCount(1);
    // A right press must leave the focus where it is: only the left button takes it (see
    // mousePressEvent), the keyboard still reaches the tree by Tab.
    setFocusPolicy(Qt::TabFocus);
    BuildDefaultNames();
    // With a background every expansion repaints the whole tree: the tiles start at the first
    // root's top.
    for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
        connect(this, signal, this, [this] {
            if (HasBackground())
                viewport()->update();
        });
}

// The drag is ended here, while the items and the viewport still exist: removing the highlight and
// resetting the view state both need them.
CDragTree::~CDragTree()
{
    EndDrag();
}

// Fills the list afresh with ids 1 to 144, six texts per channel. The first index given to SetText
// is the one FillOutputChannels later selects with the language index, so the two must keep the
// same order.
void CDragTree::BuildDefaultNames()
{
    m_vecNames.clear();
    for (int n = 1; n <= kDefaultChannels; ++n) {
        tagLangText names;
        names.nId = n;
        names.SetText(0, QStringLiteral("输出通道 %1").arg(n));
        names.SetText(1, QStringLiteral("輸出通道 %1").arg(n));
        names.SetText(2, QStringLiteral("Output %1").arg(n));
        names.SetText(3, QStringLiteral("Output %1").arg(n));
        names.SetText(4, QStringLiteral("출력채널 %1").arg(n));
        names.SetText(5, QStringLiteral("Output %1").arg(n));
        m_vecNames.push_back(names);
    }
}

// A null item and an item with no data set both read as 0, the same value as the channel root.
int CDragTree::ItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kItemDataRole).toInt() : 0;
}

QTreeWidgetItem* CDragTree::NewChild(int channel, const QString& name)
{
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kItemDataRole, channel);
    return item;
}

// The channel number comes from the position in m_vecNames, not from nId, so the list must stay in
// channel order. Clearing deletes every item, including roots made by AddRoot, and invalidates the
// stored indexes.
void CDragTree::FillOutputChannels()
{
    clear();
    auto* root = new QTreeWidgetItem(QStringList{LoadResourceString(kRootTextString)});
    root->setData(0, kItemDataRole, 0);
    addTopLevelItem(root);
    const int language = GetLanguageIndex();
    int channel = 0;
    for (const tagLangText& names : m_vecNames) {
        QString text;
        names.GetText(text, language);
        root->addChild(NewChild(++channel, text));
    }
    root->setExpanded(false);
}

// Relies on the children being in ascending channel order. The result is 1 on every path, even
// with no root or nothing inserted, so it tells the caller nothing about success.
int CDragTree::InsertSorted(int channel, const QString& name)
{
    QTreeWidgetItem* root = FirstRoot();
    if (!root)
        return 1;
    const int count = root->childCount();
    if (count == 0) {
        root->insertChild(0, NewChild(channel, name));
        return 1;
    }
    if (count == 1) {
        root->insertChild(ItemData(root->child(0)) < channel ? 1 : 0, NewChild(channel, name));
        return 1;
    }
    // Looks for the first child with a larger number and inserts before it. With children 2, 5, 9,
    // channel 7 stops at 9 (i = 2), sees 5 before it and goes in at index 2; channel 5 also stops
    // at 9 but finds itself just before and is not added again.
    for (int i = 0; i < count; ++i) {
        if (ItemData(root->child(i)) <= channel)
            continue;
        if (i == 0)
            root->insertChild(0, NewChild(channel, name));
        else if (ItemData(root->child(i - 1)) != channel)
            root->insertChild(i, NewChild(channel, name));
        return 1;
    }
    root->addChild(NewChild(channel, name));
    return 1;
}

bool CDragTree::DeleteChildByData(int channel)
{
    QTreeWidgetItem* root = FirstRoot();
    // Channel 0 is refused because children without item data also read as 0 and would match.
    if (!root || channel == 0)
        return false;
    for (int i = 0; i < root->childCount(); ++i) {
        if (ItemData(root->child(i)) == channel) {
            delete root->takeChild(i);
            return true;
        }
    }
    return false;
}

void CDragTree::ExpandRoot()
{
    if (QTreeWidgetItem* root = FirstRoot())
        root->setExpanded(true);
}

// The tree does not own the target and keeps only a plain pointer, so the target must outlive its
// use here or be replaced with null first. Passing null stops drops without telling the previous
// target.
void CDragTree::SetDropTarget(int group, IChannelDropTarget* target)
{
    m_nGroup = group;
    m_pDropTarget = target;
    if (target)
        target->SetDragSource(this, group);
}

// ---- Lookups ----

bool CDragTree::SameText(const QTreeWidgetItem* item, const QString& text)
{
    // Only the item's side is cut, so a searched text longer than 1023 characters matches no item.
    return item->text(0).left(kMaxTextLength) == text;
}

QTreeWidgetItem* CDragTree::AddRoot(const QString& text, quint32 data, bool bExpand)
{
    if (FindRoot(text))
        return nullptr;
    auto* root = new QTreeWidgetItem(QStringList{text});
    root->setData(0, kItemDataRole, static_cast<int>(data));
    root->setData(0, kImageRole, 1);
    root->setData(0, kSelectedImageRole, 1);
    addTopLevelItem(root);
    root->setExpanded(bExpand);
    return root;
}

// A child text is unique across the whole tree, not just under its root: the same text under
// another root also gives null.
QTreeWidgetItem* CDragTree::AddChild(const QString& rootText, const QString& childText, quint32 data)
{
    if (FindChild(childText))
        return nullptr;
    QTreeWidgetItem* root = FindRoot(rootText);
    if (!root)
        root = AddRoot(rootText, 0, false);
    auto* child = new QTreeWidgetItem(QStringList{childText});
    child->setData(0, kItemDataRole, static_cast<int>(data));
    child->setData(0, kImageRole, 2);
    child->setData(0, kSelectedImageRole, 2);
    root->addChild(child);
    root->setExpanded(true);
    return child;
}

QTreeWidgetItem* CDragTree::FindRoot(const QString& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (SameText(topLevelItem(i), text))
            return topLevelItem(i);
    }
    return nullptr;
}

QTreeWidgetItem* CDragTree::FindChild(const QString& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = topLevelItem(i);
        for (int c = 0; c < root->childCount(); ++c) {
            if (SameText(root->child(c), text))
                return root->child(c);
        }
    }
    return nullptr;
}

int CDragTree::DeleteRoot(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTreeWidgetItem* root = FindRoot(text);
    if (!root)
        return 0;
    delete root;
    return 1;
}

int CDragTree::CountChildren(const QString& rootText) const
{
    const QTreeWidgetItem* root = FindRoot(rootText);
    return root ? root->childCount() : -1;
}

// Since the original is deleted along with its children, the new parent must be neither the item
// itself nor one of its descendants, or the copy would go with it.
QTreeWidgetItem* CDragTree::CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent, QTreeWidgetItem* insertAfter)
{
    if (!item)
        return nullptr;
    auto* copy = new QTreeWidgetItem(QStringList{item->text(0)});
    for (const int role : {kItemDataRole, kImageRole, kSelectedImageRole, int(Qt::CheckStateRole)}) {
        const QVariant value = item->data(0, role);
        // Roles that are not set stay unset, so an item without a check box does not gain one.
        if (value.isValid())
            copy->setData(0, role, value);
    }
    // Gives the index just behind insertAfter: among A, B, C, inserting after B gives 2. A null or
    // unrelated insertAfter matches nothing and gives the count, which appends.
    const auto positionAfter = [insertAfter](int count, auto childAt) {
        for (int i = 0; i < count; ++i) {
            if (childAt(i) == insertAfter)
                return i + 1;
        }
        return count;
    };
    if (newParent) {
        const int at = insertAfter == newParent
                           ? 0
                           : positionAfter(newParent->childCount(), [newParent](int i) { return newParent->child(i); });
        newParent->insertChild(at, copy);
    } else {
        const int at = positionAfter(topLevelItemCount(), [this](int i) { return topLevelItem(i); });
        insertTopLevelItem(at, copy);
    }
    delete item;
    return copy;
}

// The first root is opened at the start, but the loop closes it again unless it is the match.
// Roots behind the match keep their state, and when none matches all end up collapsed.
void CDragTree::ExpandGroup(int n)
{
    QTreeWidgetItem* root = FirstRoot();
    if (!root || n < 0 || n > 3)
        return;
    root->setExpanded(true);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const auto data = static_cast<quint32>(ItemData(item));
        // Shifting by 28 leaves the top four bits: data 0x40000000 gives binary 0100, which
        // matches n = 2 only. This is why n is limited to 0 to 3.
        if ((data >> 28) & (1u << n)) {
            item->setExpanded(true);
            return;
        }
        item->setExpanded(false);
    }
}

QString CDragTree::StripSuffix(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    // Covers both a missing bracket (-1) and one in first place (0), where nothing would remain in
    // front of it.
    if (open < 1)
        return text;
    // The extra one drops the separator before the bracket: in "Output 3 (A)" the bracket is at 9,
    // so 8 characters are kept.
    return text.left(open - 1);
}

// ---- Background ----

int CDragTree::SetBackgroundBitmap(const QString& resourceName)
{
    // Loading goes into a local object, so a failure leaves the current background untouched.
    CBackgroundUtil loaded;
    const std::wstring name = resourceName.toStdWString();
    if (resourceName.isEmpty() || !loaded.SetBitmap(name.c_str()) || loaded.Bitmap().isNull())
        return 0;
    m_background = loaded;
    viewport()->update();
    return 1;
}

// Expects a 32-bit image of the viewport and a loaded bitmap: with a null bitmap the tiling steps
// would be 0 and the loops would not end. Painting uses logical coordinates, the pixel loop below
// device pixels.
QImage CDragTree::ComposeWithBackground(const QImage& tree) const
{
    QImage result(tree.size(), QImage::Format_RGB32);
    result.setDevicePixelRatio(tree.devicePixelRatio());
    result.fill(Qt::white);
    const QImage& bitmap = m_background.Bitmap();
    const QSize client = viewport()->size();
    {
        QPainter painter(&result);
        if (tile) {
            const QTreeWidgetItem* root = FirstRoot();
            // Both starts follow the scroll position, so the tiles move with the items: scrolled
            // down by 30 pixels, the first root's top and the first tile are at -30.
            const int left = -header()->offset();
            const int top = root ? visualItemRect(root).top() : 0;
            for (int y = top; y < client.height(); y += bitmap.height())
                for (int x = left; x < client.width(); x += bitmap.width())
                    painter.drawImage(x, y, bitmap);
        } else {
            // A 200 pixel wide bitmap in a 500 pixel viewport starts at x = 300. One larger than
            // the viewport is held at 0, so its top-left part shows.
            painter.drawImage(std::max(0, client.width() - bitmap.width()),
                              std::max(0, client.height() - bitmap.height()), bitmap);
        }
    }
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < result.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(tree.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (from[x] != white)
                to[x] = from[x];
        }
    }
    return result;
}

void CDragTree::paintEvent(QPaintEvent* event)
{
    if (!HasBackground()) {
        QTreeWidget::paintEvent(event);
        return;
    }
    // The tree paints on white off screen; what stays white shows the background.
    executeDelayedItemsLayout();
    // The buffer is sized in device pixels to stay sharp on scaled screens: a 200 x 100 viewport
    // at ratio 1.5 needs 300 x 150.
    const qreal ratio = viewport()->devicePixelRatioF();
    QImage tree(viewport()->size() * ratio, QImage::Format_RGB32);
    tree.setDevicePixelRatio(ratio);
    tree.fill(Qt::white);
    {
        QPainter painter(&tree);
        drawTree(&painter, QRegion(viewport()->rect()));
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, ComposeWithBackground(tree));
}

void CDragTree::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // A moved background does not match the copied pixels (the corner copy stays put).
    if (HasBackground())
        viewport()->update();
}

// ---- The drag ----

const QWidget* CDragTree::DragImage() const
{
    return m_pDragImage.get();
}

QTreeWidgetItem* CDragTree::DropHighlightItem() const
{
    return m_dropHighlight.isValid() ? itemFromIndex(m_dropHighlight) : nullptr;
}

// The mark is the item's own background data, so clearing it also removes a background set by
// other code. The old mark goes first, which keeps at most one item marked, and a marked item
// deleted meanwhile is simply skipped.
void CDragTree::SetDropHighlight(QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* old = DropHighlightItem())
        old->setData(0, Qt::BackgroundRole, QVariant());
    m_dropHighlight = item ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    if (item)
        item->setData(0, Qt::BackgroundRole, palette().brush(QPalette::Active, QPalette::Highlight));
}

void CDragTree::mousePressEvent(QMouseEvent* event)
{
    // The right button neither selects nor takes the focus.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        // Pressing a root leaves no pressed child, so a later release has no channel to give away.
        m_pressedChild = item && item->parent() ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
        treedrag::NotePress(*this, event, m_pressed, m_ptPress);
        setFocus(Qt::MouseFocusReason);
    }
    QTreeWidget::mousePressEvent(event);
}

void CDragTree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_bDragging) {
        OnDragMove(global);
        return;
    }
    if (QTreeWidgetItem* item = treedrag::DragStart(*this, event, m_pressed, m_ptPress)) {
        // The picture first appears at the press point. The move that started the drag was already
        // delivered before the capture began, so it is applied by hand right after.
        OnBeginDrag(item, viewport()->mapToGlobal(m_ptPress));
        if (m_bDragging) {
            OnDragMove(global);
            return;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    // Forgetting the press keeps a later move from starting a drag on a button that is already up.
    m_pressed = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && m_bDragging)
        OnLButtonUp(event->position().toPoint());
}

void CDragTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CDragTree::hideEvent(QHideEvent* event)
{
    CancelDrag();
    QTreeWidget::hideEvent(event);
}

void CDragTree::OnBeginDrag(QTreeWidgetItem* item, const QPoint& global)
{
    // A root is not dragged.
    if (!item || !item->parent())
        return;
    // The picture is taken before any drag state changes, so an empty one leaves nothing to undo.
    const QPixmap picture = viewport()->grab(visualItemRect(item));
    if (picture.isNull())
        return;
    m_dragItem = QPersistentModelIndex(indexFromItem(item));
    m_dropItem = QPersistentModelIndex();
    m_pDragImage = ShowDragImage(picture, global);
    // The viewport holds the drag: the release ends it wherever it happens.
    m_bDragging = m_capture.Begin(viewport(), {[this](const QPoint& at) { OnDragMove(at); },
                                               [this](const QPoint& at) { OnLButtonUp(viewport()->mapFromGlobal(at)); },
                                               [this] { CancelDrag(); }});
    // The capture refuses when it already runs a drag; the picture must not stay on screen without
    // one.
    if (!m_bDragging)
        m_pDragImage.reset();
}

void CDragTree::OnDragMove(const QPoint& global)
{
    if (m_pDragImage)
        m_pDragImage->move(global);
    const QPoint point = viewport()->mapFromGlobal(global);
    QTreeWidgetItem* item = viewport()->rect().contains(point) ? itemAt(point) : nullptr;
    // Off the items, the last highlight and m_dropItem stay as they were. OnLButtonUp therefore
    // checks again what is really under the release point.
    if (!item)
        return;
    const QTreeWidgetItem* dragged = m_dragItem.isValid() ? itemFromIndex(m_dragItem) : nullptr;
    // The dragged channel's own root is where it already is: it is not marked.
    if (item->parent() || !dragged || item != dragged->parent())
        SetDropHighlight(item);
    m_dropItem = QPersistentModelIndex(indexFromItem(item));
}

// May be called at any time, with or without a drag. When the capture itself reports the end it
// has already let go, and its End does nothing.
void CDragTree::EndDrag()
{
    m_capture.End();
    const bool wasDragging = m_bDragging;
    m_bDragging = false;
    m_pDragImage.reset();
    if (wasDragging) {
        SetDropHighlight(nullptr);
        // The view saw the press but not the release, which the drag took.
        setState(NoState);
    }
}

void CDragTree::CancelDrag()
{
    // Makes repeated cancels harmless, for instance a hide followed by the capture's own queued
    // cancel.
    if (!m_bDragging)
        return;
    EndDrag();
    m_pressedChild = QPersistentModelIndex();
    m_dragItem = m_dropItem = QPersistentModelIndex();
}

void CDragTree::OnLButtonUp(const QPoint& viewportPoint)
{
    // Comes first so that the mouse is free and the picture gone before the target runs, which may
    // take its time or open a dialog.
    EndDrag();
    QTreeWidgetItem* child = m_pressedChild.isValid() ? itemFromIndex(m_pressedChild) : nullptr;
    m_pressedChild = QPersistentModelIndex();
    // Only children of a root with data 0 are channels to give away; those under a root with other
    // data stay in the tree.
    if (child && m_pDropTarget && ItemData(child->parent()) == 0) {
        const int channel = ItemData(child);
        const QString text = child->text(0).left(kMaxDropTextLength);
        const int placed = m_pDropTarget->DropChannel(channel, text);
        if (QWidget* target = m_pDropTarget->DropWidget())
            target->update();
        // A result of 0 keeps the channel in the tree, ready to be dragged again.
        if (placed)
            delete child;
    }
    // Releasing over another root opens it; nothing moves inside the tree.
    QTreeWidgetItem* drop = m_dropItem.isValid() ? itemFromIndex(m_dropItem) : nullptr;
    // Both indexes are resolved only after the possible delete above: if the placed child was one
    // of them, its index is now invalid and reads as null.
    QTreeWidgetItem* drag = m_dragItem.isValid() ? itemFromIndex(m_dragItem) : nullptr;
    m_dragItem = m_dropItem = QPersistentModelIndex();
    const QTreeWidgetItem* hit = viewport()->rect().contains(viewportPoint) ? itemAt(viewportPoint) : nullptr;
    // Opening needs a root under the release point as well as a remembered item, so a release
    // outside the viewport or over a child opens nothing.
    if (!drop || drop == drag || !hit || hit->parent())
        return;
    for (const QTreeWidgetItem* up = drop; up; up = up->parent()) {
        if (up == drag)
            return;
    }
    drop->setExpanded(true);
}
