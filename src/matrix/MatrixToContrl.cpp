/*
 * Switches one input of a matrix to an output. The chosen kind selects the first matrix record of
 * that type; FillList lists its inputs and keeps its id, and OnApply hands that id, the current
 * row's input and the spin's output to the manager. An id of 0 means no record matched: the list
 * stays empty and applying does nothing. OK and a double click both apply before closing.
 * SetParams presets the kind and locks the output.
 */
#include "matrix/MatrixToContrl.h"

#include "app/ControlId.h"
#include "app/Language.h"
#include "app/ModifyMatrixName.h"
#include "app/TessalyApp.h"
#include "matrix/MatrixManager.h"
#include "ui/PopupMenu.h"
#include "ui/SpinButtonCtrl.h"

#include <QMenu>

#include "ui_MatrixToContrl.h"

namespace {

constexpr int kNumberColumnWidth = 50;
constexpr int kInputColumnWidth = 300;

// The kinds a screen's matrix can be, numbered as the matrix types.
struct KindEntry {
    int nKind;
    const char* text;
};
constexpr KindEntry kKinds[] = {{1, "DVI"}, {2, "VGA"}, {3, "AV"}, {4, "RGB"}};
constexpr int kAdministrator = 0;

}  // namespace

CMatrixToContrl::CMatrixToContrl(QWidget* parent) : CMatrixToContrl(CMatrixManager::GetInstance(), parent) {}

CMatrixToContrl::CMatrixToContrl(CMatrixManager& manager, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CMatrixToContrl>()), m_manager(manager)
{
    ui->setupUi(this);
    ui->list->setHeaderLabels({LoadResourceString(kNumberHeaderString), LoadResourceString(kInputHeaderString)});
    ui->list->setColumnWidth(0, kNumberColumnWidth);
    ui->list->setColumnWidth(1, kInputColumnWidth);
    ui->spinOutput->SetBuddy(ui->editOutput);
    ui->spinOutput->SetRange32(1, kMaxOutput);
    ui->spinOutput->SetPos32(0);
    // The combo is filled before its signal is connected, so the first FillList is called by hand
    // below.
    for (const KindEntry& kind : kKinds)
        ui->comboKind->addItem(QString::fromLatin1(kind.text), kind.nKind);
    ui->comboKind->setCurrentIndex(ui->comboKind->findData(m_nKind));
    FillList();

    connect(ui->comboKind, &QComboBox::currentIndexChanged, this, &CMatrixToContrl::OnKindChanged);
    connect(ui->buttonApply, &QPushButton::clicked, this, &CMatrixToContrl::OnApply);
    connect(ui->buttonOk, &QPushButton::clicked, this, &CMatrixToContrl::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CMatrixToContrl::reject);
    ui->list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->list, &QWidget::customContextMenuRequested, this, &CMatrixToContrl::OnListRightClick);
    connect(ui->list, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDoubleClick(); });
    connect(ui->list, &QTreeWidget::currentItemChanged, this, [this] { OnListItemChanged(); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
CMatrixToContrl::~CMatrixToContrl() = default;

QTreeWidget* CMatrixToContrl::List() const
{
    return ui->list;
}

QComboBox* CMatrixToContrl::KindCombo() const
{
    return ui->comboKind;
}

QWidget* CMatrixToContrl::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

int CMatrixToContrl::ChosenOutput() const
{
    return ui->spinOutput->GetPos32();
}

void CMatrixToContrl::SetChosenOutput(int output)
{
    ui->spinOutput->SetPos32(output);
}

void CMatrixToContrl::SetParams(int kind, int output)
{
    m_nKind = kind;
    ui->spinOutput->SetPos32(output);
    // The output is the one that feeds the screen: the operator chooses only the input.
    ui->editOutput->setReadOnly(true);
    ui->spinOutput->setEnabled(false);
    // Setting the index the combo already has emits no signal, so the list is filled directly;
    // otherwise OnKindChanged fills it. A kind not in the combo gives -1, and m_nKind keeps the
    // value set above.
    const int entry = ui->comboKind->findData(kind);
    if (entry == ui->comboKind->currentIndex())
        FillList();
    else
        ui->comboKind->setCurrentIndex(entry);
}

void CMatrixToContrl::OnKindChanged(int entry)
{
    // With -1 there is no entry to read, so the kind stays as it was.
    if (entry >= 0)
        m_nKind = ui->comboKind->itemData(entry).toInt();
    FillList();
}

void CMatrixToContrl::FillList()
{
    ui->list->clear();
    // Cleared first, so a kind without a matrix can't leave the previous id for OnApply.
    m_nMatrixId = 0;
    tagMatrixInfo matrix;
    const int count = m_manager.GetMatrixCount();
    for (int i = 0; i < count; ++i) {
        tagMatrixInfo record;
        // The first match wins: with record types 2, 1, 1 and kind 1, the record at index 1 is
        // shown.
        if (m_manager.GetMatrixRecordAt(i, &record) && record.nMatrixType == m_nKind) {
            matrix = record;
            m_nMatrixId = record.nMatrixId;
            break;
        }
    }
    if (m_nMatrixId == 0)
        return;
    tagMatrixKindInfo names;
    const bool bNamed = m_manager.GetKindInfo(m_nMatrixId, &names) != 0;
    const int language = GetLanguageIndex();
    for (int input = 1; input <= matrix.nInputCount; ++input) {
        QString name;
        // An input without a name still gets its row, with an empty text, and can be switched.
        if (bNamed) {
            if (const auto it = names.mapChannelNames.find(input); it != names.mapChannelNames.end())
                name = it->second.Text(language);
        }
        auto* row = new QTreeWidgetItem(ui->list, {QString::number(input), name});
        // OnApply and the rename read the input number from here, not from the text.
        row->setData(0, Qt::UserRole, input);
    }
}

void CMatrixToContrl::OnApply()
{
    const QTreeWidgetItem* row = ui->list->currentItem();
    if (!row || m_nMatrixId == 0)
        return;
    m_manager.SwitchChannel(m_nMatrixId, row->data(0, Qt::UserRole).toInt(), ChosenOutput());
}

void CMatrixToContrl::accept()
{
    // The dialog ends with OK even when no row is current and nothing was switched.
    OnApply();
    QDialog::accept();
}

int CMatrixToContrl::OnListRightClick(const QPoint& point)
{
    if (theApp.g_nLoginUserType != kAdministrator)
        return 0;
    QMenu menu;
    QAction* rename = menu.addAction(LanguageText("更改名称", "更改名稱", "Rename"));
    rename->setData(static_cast<int>(ID_RENAME_INPUT));
    // The point is in viewport coordinates, so the viewport maps it to the screen.
    if (TrackPopupMenu(menu, ui->list->viewport()->mapToGlobal(point)) == ID_RENAME_INPUT)
        OnRenameInput();
    return 0;
}

void CMatrixToContrl::OnRenameInput()
{
    const QList<QTreeWidgetItem*> selected = ui->list->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.first();
    QString name = row->text(1);
    // The name is the list's only: the matrix's channel names are kept by the matrix pages.
    if (CModifyMatrixName::Edit(row->data(0, Qt::UserRole).toInt(), &name, this))
        row->setText(1, name);
}

int CMatrixToContrl::OnListDoubleClick()
{
    accept();
    return 0;
}
