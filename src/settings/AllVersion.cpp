#include "settings/AllVersion.h"

#include "app/DialogUnits.h"

#include "ui_AllVersion.h"

#include <QHeaderView>
#include <QPainter>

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
    // A line wider than the tree (the processor's hardware type is one) shows whole: the column
    // takes the widest line and the tree scrolls sideways, instead of cutting it short.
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
}
