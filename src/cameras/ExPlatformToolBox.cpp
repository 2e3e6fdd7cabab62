/*
 * Edits a list of outside programs, with the rows of a tree widget as the working copy. The first
 * show fills the rows from m_vecTools, and adding, deleting, moving and renaming touch only the
 * rows. OnOK rebuilds m_vecTools from them and closes the dialog unless the taker refuses.
 */
#include "cameras/ExPlatformToolBox.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModifyName.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"

#include "ui_ExPlatformToolBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The number column is for display; the saved section comes from the row's position instead.
enum Column { kNumber = 0, kName = 1, kPath = 2 };

QString PickProgram(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QString(), folder,
                                        QStringLiteral("exe files (*.exe);;All files (*)"));
}

}  // namespace

CExPlatformToolBox::CExPlatformToolBox(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CExPlatformToolBox>()), m_picker(&PickProgram),
      m_nameEditor([](int index, QString* name, QWidget* owner) { return CModifyName::Edit(index, name, owner); })
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1978, &QPushButton::clicked, this, &CExPlatformToolBox::OnAdd);
    connect(m_ui->id1979, &QPushButton::clicked, this, &CExPlatformToolBox::OnDelete);
    connect(m_ui->id1980, &QPushButton::clicked, this, &CExPlatformToolBox::OnUp);
    connect(m_ui->id1981, &QPushButton::clicked, this, &CExPlatformToolBox::OnDown);
    connect(m_ui->id1, &QPushButton::clicked, this, &CExPlatformToolBox::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->id1977, &QTreeWidget::itemDoubleClicked, this, [this] { OnRename(); });
}

CExPlatformToolBox::~CExPlatformToolBox() = default;

QTreeWidget* CExPlatformToolBox::List() const
{
    return m_ui->id1977;
}

QPushButton* CExPlatformToolBox::AddButton() const
{
    return m_ui->id1978;
}

void CExPlatformToolBox::showEvent(QShowEvent* event)
{
    // Filling again on a later show would discard the operator's edits, so it happens once.
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CExPlatformToolBox::OnInitDialog()
{
    // Set here rather than in showEvent, so a direct call before the first show also counts as the
    // one filling.
    m_bInitialised = true;
    QTreeWidget* list = List();
    list->clear();
    list->setColumnCount(3);
    list->setHeaderLabels({LoadResourceString(1064), LoadResourceString(1069), LoadResourceString(1070)});
    list->headerItem()->setTextAlignment(kNumber, Qt::AlignRight | Qt::AlignVCenter);
    list->setColumnWidth(kNumber, 60);
    list->setColumnWidth(kName, 100);
    list->setColumnWidth(kPath, 400);
    // Every tool given is listed, even beyond kMaxTools; Add is then simply disabled.
    for (const tagExtPlatform& tool : m_vecTools)
        AppendRow(tool.strName, tool.strPath);
    UpdateAddButton();
}

void CExPlatformToolBox::AppendRow(const QString& name, const QString& path)
{
    QTreeWidget* list = List();
    auto* row = new QTreeWidgetItem(list);
    // Constructing the item with the list as parent has already added it, so the count includes
    // this row and the first one gets 1.
    row->setText(kNumber, QString::number(list->topLevelItemCount()));
    row->setTextAlignment(kNumber, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(kName, name);
    row->setText(kPath, path);
}

void CExPlatformToolBox::UpdateAddButton()
{
    AddButton()->setEnabled(List()->topLevelItemCount() < kMaxTools);
}

// The position of the first selected row, or -1 without a selection, which the callers test before
// touching an item.
int CExPlatformToolBox::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = List()->selectedItems();
    return selected.isEmpty() ? -1 : List()->indexOfTopLevelItem(selected.front());
}

void CExPlatformToolBox::SelectRow(int row)
{
    QTreeWidget* list = List();
    // A row outside the list has no item, and the present selection then stays.
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->clearSelection();
        item->setSelected(true);
        list->setCurrentItem(item);
    }
}

void CExPlatformToolBox::OnAdd()
{
    // The button is disabled at ten rows; a click that comes all the same adds nothing.
    if (List()->topLevelItemCount() >= kMaxTools)
        return;
    const QString path = m_picker ? m_picker(this, theApp.g_strAppDir) : QString();
    if (path.isEmpty())
        return;
    // Only the last extension is dropped: "viewer.v2.exe" is named "viewer.v2".
    AppendRow(QFileInfo(path).completeBaseName(), path);
    UpdateAddButton();
}

void CExPlatformToolBox::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidget* list = List();
    // takeTopLevelItem only detaches the item and passes ownership here, so it must be deleted.
    delete list->takeTopLevelItem(row);
    // The row after the deleted one now sits at the same index, so renumbering starts there:
    // deleting the second of 1, 2, 3, 4 leaves 1, 3, 4, which become 1, 2, 3.
    for (int r = row; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(r);
        item->setText(kNumber, QString::number(item->text(kNumber).toInt() - 1));
    }
    UpdateAddButton();
}

// Exchanges texts rather than items, leaving the number column alone so the numbers stay in row
// order. Both rows must exist; OnUp and OnDown check that. Selecting the other row lets repeated
// clicks carry the same tool further.
void CExPlatformToolBox::SwapWithRow(int row, int other)
{
    QTreeWidgetItem* a = List()->topLevelItem(row);
    QTreeWidgetItem* b = List()->topLevelItem(other);
    for (const int column : {kName, kPath}) {
        const QString text = a->text(column);
        a->setText(column, b->text(column));
        b->setText(column, text);
    }
    SelectRow(other);
}

void CExPlatformToolBox::OnUp()
{
    // Focus returns from the clicked button to the list, even when nothing can move.
    List()->setFocus();
    const int row = SelectedRow();
    if (row <= 0)
        return;
    SwapWithRow(row, row - 1);
}

void CExPlatformToolBox::OnDown()
{
    List()->setFocus();
    const int row = SelectedRow();
    if (row < 0 || row >= List()->topLevelItemCount() - 1)
        return;
    SwapWithRow(row, row + 1);
}

void CExPlatformToolBox::OnRename()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem* item = List()->topLevelItem(row);
    QString name = item->text(kName);
    // The editor works on a copy, so the row keeps its old name unless the editor returns true.
    if (m_nameEditor && m_nameEditor(row, &name, this))
        item->setText(kName, name);
    // The selection moves on whether or not the name was changed; on the last row it stays put.
    SelectRow(row + 1);
}

void CExPlatformToolBox::OnOK()
{
    // Rebuilt before the taker is asked, so after a refusal m_vecTools already holds the edited
    // rows; another OK starts from the rows again.
    m_vecTools.clear();
    QTreeWidget* list = List();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* item = list->topLevelItem(r);
        tagExtPlatform tool;
        // Row 0 becomes section 1, so sections have no gaps whatever was deleted or moved.
        tool.nSection = r + 1;
        tool.strName = item->text(kName);
        tool.strPath = item->text(kPath);
        m_vecTools.push_back(tool);
    }
    if (m_taker) {
        const QString refusal = m_taker(m_vecTools);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            return;
        }
    }
    accept();
}
