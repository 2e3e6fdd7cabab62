/*
 * Runs a search on the typed text and hands one hit back to the caller. OnSearch fills the list
 * from m_sources, and PickSelected copies the chosen row into the public result members and
 * accepts the dialog, which ends DoModal with IDOK. The find button leads to OnOK, which chooses
 * between the two by the keyboard focus, so the same button can search or pick.
 */
#include "cameras/RedaduzuFindCameraDlg.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "cameras/RedaduzuFindCameraList.h"

#include "ui_RedaduzuFindCameraDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace {

// Pixel widths in the order number, name, GUID; the constructor resizes one header section per
// entry.
constexpr int kColumnWidths[] = {80, 300, 320};

}  // namespace

CRedaduzuFindCameraDlg::CRedaduzuFindCameraDlg(QWidget* parent)
    : CRedaduzuFindCameraDlg(ProgramCameraSearchSources(), parent)
{
}

CRedaduzuFindCameraDlg::CRedaduzuFindCameraDlg(const tagCameraSearchSources& sources, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CRedaduzuFindCameraDlg>()), m_sources(sources)
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    CRedaduzuFindCameraList* list = List();
    list->setHeaderLabels({LoadResourceString(1064), LoadResourceString(1069), QStringLiteral("GUID")});
    for (int i = 0; i < static_cast<int>(std::size(kColumnWidths)); ++i)
        list->header()->resizeSection(i, kColumnWidths[i]);
    connect(ui->id1, &QPushButton::clicked, this, &CRedaduzuFindCameraDlg::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    // The first press of the double click has already selected the row, so picking the selection
    // picks the row clicked.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { PickSelected(); });
    SearchEdit()->setFocus();
}

CRedaduzuFindCameraDlg::~CRedaduzuFindCameraDlg() = default;

QLineEdit* CRedaduzuFindCameraDlg::SearchEdit() const { return ui->id1906; }
CRedaduzuFindCameraList* CRedaduzuFindCameraDlg::List() const { return ui->id1907; }
QPushButton* CRedaduzuFindCameraDlg::FindButton() const { return ui->id1; }

int CRedaduzuFindCameraDlg::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CRedaduzuFindCameraDlg::OnOK()
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (focus == SearchEdit() || focus == FindButton())
        OnSearch();
    else
        PickSelected();
}

void CRedaduzuFindCameraDlg::OnSearch()
{
    CRedaduzuFindCameraList* list = List();
    // Cleared before the new hits are added, so a search that finds nothing leaves an empty list
    // and row numbers start from 1 again.
    list->clear();
    for (const tagFoundCamera& camera : FindNetworkCameras(SearchEdit()->text(), m_sources))
        list->AddRow(camera.strName, camera.strGuid, camera.nItemData);
}

void CRedaduzuFindCameraDlg::PickSelected()
{
    const QList<QTreeWidgetItem*> selected = List()->selectedItems();
    if (selected.isEmpty())
        return;
    // The first selected row in the list's order.
    const QTreeWidgetItem* row = selected.front();
    // selectedItems() promises no order, so the row indexes are compared: with rows 4 and 2
    // selected, row 2 is taken.
    for (const QTreeWidgetItem* item : selected) {
        if (List()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) <
            List()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)))
            row = item;
    }
    // The results are stored before accept(), so they are complete when DoModal returns; a
    // cancelled dialog leaves them as they were.
    m_strGuid = row->text(CRedaduzuFindCameraList::ColumnGuid);
    m_strName = row->text(CRedaduzuFindCameraList::ColumnName);
    m_nItemData = CRedaduzuFindCameraList::GetItemData(row);
    accept();
}
