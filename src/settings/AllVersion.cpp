#include "settings/AllVersion.h"

#include "app/DialogUnits.h"

#include "ui_AllVersion.h"

#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <functional>

namespace {

constexpr int kImageWidth = 32;
constexpr int kImageHeight = 16;

// The pictures of the tree: 0 a card, 1 the input list, 2 the output list.
QIcon TreeImage(int image)
{
    static const QColor kColours[] = {QColor(110, 110, 110), QColor(40, 140, 60), QColor(40, 90, 170)};
    QPixmap picture(kImageWidth, kImageHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kColours[image >= 0 && image < 3 ? image : 0]);
    painter.drawRoundedRect(QRectF(2, 2, kImageWidth - 4, kImageHeight - 4), 2, 2);
    return QIcon(picture);
}

void AddItems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<tagVersionItem>& items)
{
    for (const tagVersionItem& v : items) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, v.strText);
        item->setIcon(0, TreeImage(v.nImage));
        AddItems(item, tree, v.children);
        item->setExpanded(v.bExpanded);
    }
}

}  // namespace

CAllVersion::CAllVersion(const tagVersionSources& sources, long lDeviceHandle, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CAllVersion>()), m_sources(sources), m_lDeviceHandle(lDeviceHandle)
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    ui->id1889->setIconSize(QSize(kImageWidth, kImageHeight));
    // The column takes the widest line (the processor's hardware type is often wider than the
    // tree), and the dialog widens to show it whole (WidenForLines); only a line wider than the
    // screen leaves the tree to scroll sideways.
    ui->id1889->header()->setStretchLastSection(false);
    ui->id1889->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->id1890->setFont(font());
    connect(ui->id1890, &QPushButton::clicked, this, &CAllVersion::OnRefresh);
    connect(ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    OnRefresh();
}

CAllVersion::~CAllVersion() = default;

QTreeWidget* CAllVersion::Tree() const
{
    return ui->id1889;
}

void CAllVersion::OnRefresh()
{
    ui->id1889->clear();
    AddItems(nullptr, ui->id1889, CVersionTree::Build(m_sources, m_lDeviceHandle));
    WidenForLines();
}

void CAllVersion::WidenForLines()
{
    QTreeWidget* tree = ui->id1889;
    tree->ensurePolished();
    // The widest line the tree shows, its indentation and picture included (what its column takes;
    // the tree's own measure is reached through the item view's public one).
    const int lines = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
    if (lines <= 0)
        return;
    // The rows the tree shows take the vertical scroll bar's room when they are higher than it.
    int rowsHeight = 0;
    std::function<void(QTreeWidgetItem*)> addRows = [&](QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* item = parent->child(i);
            if (item->isHidden())
                continue;
            rowsHeight += tree->sizeHintForIndex(tree->indexFromItem(item)).height();
            if (item->isExpanded())
                addRows(item);
        }
    };
    addRows(tree->invisibleRootItem());
    const int frame = 2 * tree->frameWidth();
    int room = tree->width() - frame;
    if (rowsHeight > tree->height() - frame && tree->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= tree->verticalScrollBar()->sizeHint().width();
    // The room the dialog may take: the free width of the screen it is on, or, before it shows,
    // of the one its owner is on (past it the tree scrolls sideways).
    const QScreen* screen = isVisible() || !parentWidget() ? this->screen() : parentWidget()->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const int wider = qMin(lines - room, free.width() - frameGeometry().width());
    if (wider <= 0)
        return;
    // The tree widens; "刷新" keeps its place at the left, "确定" and "取消" move with the right edge.
    resize(width() + wider, height());
    tree->resize(tree->width() + wider, tree->height());
    for (QWidget* button : {static_cast<QWidget*>(ui->id1), static_cast<QWidget*>(ui->id2)})
        button->move(button->x() + wider, button->y());
    // A dialog already shown (a refresh) stays on its screen.
    if (const int past = frameGeometry().right() - free.right(); isVisible() && past > 0)
        move(pos() - QPoint(past, 0));
}
