#include "controls/DragTree.h"

#include "app/Language.h"

#include <QApplication>
#include <QMouseEvent>

CDragTree::CDragTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    BuildDefaultNames();
}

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

void CDragTree::SetDropTarget(int group, IChannelDropTarget* target)
{
    m_nGroup = group;
    m_pDropTarget = target;
    if (target)
        target->SetDragSource(this, group);
}

void CDragTree::mousePressEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    m_pressedChild = item && item->parent() ? QPersistentModelIndex(indexFromItem(item)) : QPersistentModelIndex();
    m_ptPress = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void CDragTree::mouseMoveEvent(QMouseEvent* event)
{
    // Only a channel is dragged, never the root.
    if (!m_capture.IsActive() && m_pressedChild.isValid() && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
        m_capture.Begin(viewport(), {{}, [this](const QPoint& at) { OnDrop(at); }, [this] { EndDrag(); }},
                        QCursor(Qt::DragMoveCursor));
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CDragTree::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressedChild = QPersistentModelIndex();
    QTreeWidget::mouseReleaseEvent(event);
}

void CDragTree::EndDrag()
{
    m_capture.End();
    // The view saw the press but not the release, which the drag took.
    setState(NoState);
}

void CDragTree::OnDrop(const QPoint& global)
{
    EndDrag();
    QTreeWidgetItem* child = itemFromIndex(m_pressedChild);
    m_pressedChild = QPersistentModelIndex();
    if (!child || !m_pDropTarget || ItemData(child->parent()) != 0)
        return;
    // Only a release where the editor shows drops: not over this tree or another window.
    QWidget* target = m_pDropTarget->DropWidget();
    if (!CDragCapture::ShowsAt(target, global))
        return;
    const int channel = ItemData(child);
    const QString text = child->text(0).left(127);
    const int placed = m_pDropTarget->DropChannel(channel, text);
    target->update();
    if (placed)
        delete child;
}
