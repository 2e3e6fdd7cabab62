/*
 * Shows the forwarding server's cameras in a tree and lets the user fetch them or take rows off.
 * mapImportedCameras holds the data and the tree is a view of it: a finished import replaces the
 * map and rebuilds the tree, while a deletion removes the entry from both. The import runs through
 * m_import, whose finished signal brings the result back, and done stops it before the dialog
 * closes.
 */
#include "cameras/CameraCfgDlg.h"

#include "app/DialogUnits.h"
#include "app/Language.h"
#include "platform/CodePage.h"

#include "ui_CameraCfgDlg.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <iterator>

namespace {

// The list's columns: title (string id, or a text of its own) and width.
struct ColumnSpec {
    unsigned nStringId;
    const char* text;
    int nWidth;
};
// Entries stand in the order of the Column enum, since the position here becomes the section
// index. A non-null text wins over the string id, so the URL column carries id 0.
constexpr ColumnSpec kColumns[] = {{1064, nullptr, 60}, {1069, nullptr, 100}, {0, "URL", 250}, {1071, nullptr, 250}};

// Joins four fields with commas: strWord3 "a", nNumber 5, strWord4 "b" and strWord5 "c" give
// "a,5,b,c". An empty field keeps its comma.
QString ConnectionText(const tagForwardedCamera& camera)
{
    return platform::FromAnsi(camera.strWord3) + QLatin1Char(',') + QString::number(camera.nNumber) +
           QLatin1Char(',') + platform::FromAnsi(camera.strWord4) + QLatin1Char(',') +
           platform::FromAnsi(camera.strWord5);
}

}  // namespace

CCameraCfgDlg::CCameraCfgDlg(const tagForwardingServer& server, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCameraCfgDlg>()), m_server(server), m_nReplyMs(kForwardingReplyMs)
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    QTreeWidget* list = List();
    QStringList titles;
    for (const ColumnSpec& column : kColumns)
        titles << (column.text ? QString::fromUtf8(column.text) : LoadResourceString(column.nStringId));
    list->setHeaderLabels(titles);
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i)
        list->header()->resizeSection(i, kColumns[i].nWidth);
    connect(ui->id1715, &QPushButton::clicked, this, &CCameraCfgDlg::OnDelete);
    connect(ui->id1718, &QPushButton::clicked, this, &CCameraCfgDlg::OnImport);
    connect(ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_import, &CForwardedCameraImport::finished, this, &CCameraCfgDlg::OnImportFinished);
    if (!m_server.bTransSelect) {
        DeleteButton()->setEnabled(false);
        ImportButton()->setEnabled(false);
    }
    RefreshList();
}

CCameraCfgDlg::~CCameraCfgDlg() = default;

QTreeWidget* CCameraCfgDlg::List() const { return ui->id1717; }
QPushButton* CCameraCfgDlg::DeleteButton() const { return ui->id1715; }
QPushButton* CCameraCfgDlg::ImportButton() const { return ui->id1718; }

void CCameraCfgDlg::OnImport()
{
    if (m_import.Start(m_server.strTransIP, m_server.nTransPort, m_nReplyMs))
        ImportButton()->setEnabled(false);
}

void CCameraCfgDlg::OnImportFinished(bool connected, const ForwardedCameraMap& cameras)
{
    // OnImport greyed the button, so it is restored even after a failed connection, unless
    // forwarding is off.
    ImportButton()->setEnabled(m_server.bTransSelect != 0);
    // A server that cannot be reached changes nothing; one that answers badly lists nothing.
    if (!connected)
        return;
    // The whole map is replaced, so rows deleted earlier return if the server lists them again.
    mapImportedCameras = cameras;
    RefreshList();
}

void CCameraCfgDlg::done(int result)
{
    // Both accept and reject end in done, so the worker is joined whichever button closes the
    // dialog.
    m_import.Stop();
    QDialog::done(result);
}

void CCameraCfgDlg::OnDelete()
{
    const QList<QTreeWidgetItem*> selected = List()->selectedItems();
    for (QTreeWidgetItem* item : selected) {
        // The entry is found by the map key that RefreshList stored in the row, not by the
        // displayed nItem, which comes from the camera record.
        mapImportedCameras.erase(item->data(ColumnIndex, Qt::UserRole).toInt());
        delete item;
    }
}

void CCameraCfgDlg::RefreshList()
{
    QTreeWidget* list = List();
    list->clear();
    for (const auto& [key, camera] : mapImportedCameras) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(ColumnIndex, QString::number(camera.nItem));
        item->setData(ColumnIndex, Qt::UserRole, key);
        item->setText(ColumnName, platform::FromAnsi(camera.strName));
        item->setText(ColumnUrl, platform::FromAnsi(camera.strUrl));
        item->setText(ColumnConnection, ConnectionText(camera));
    }
}
