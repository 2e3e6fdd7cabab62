/*
 * Edits a table of logical ids, physical channels and modes, and sends it row by row to the device
 * behind g_lDeviceHandle. While the dialog is open the list widget holds the table as cell text:
 * the constructor fills it from the context, the button handlers change it, and Rows parses it
 * back when accept runs. Adding and replacing both take their channel and mode from ChosenInput,
 * which decodes the tree's item data and checks the channel against the context's sources. Cancel
 * closes without sending anything.
 */
#include "sources/MixMatrixChanMap.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/Prompt.h"
#include "devices/contrl/Contrl.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SourceTreeContext.h"

#include "ui_MixMatrixChanMap.h"

namespace {

constexpr int kAudioInputType = 13;
constexpr int kLogicalRole = Qt::UserRole;

}  // namespace

CMixMatrixChanMap::CMixMatrixChanMap(IMixMatrixChanMapContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CMixMatrixChanMap>()), m_context(context)
{
    ui->setupUi(this);
    m_pTree = new CSignalSourceMixMatrixTree(this);
    // The context goes in before CreateTree because the tree is filled from it as it is made.
    m_pTree->SetDefaultContext(m_context.MakeSourceTreeContext());
    m_pTree->CreateTree(this, CSignalSourceMixMatrixTree::kControlId);

    ui->buttonDelete->hide();
    ui->buttonUp->hide();
    ui->buttonDown->hide();
    for (const tagMixOutput& entry : m_context.LogPhyMap())
        AddRow(entry.nLogical, entry.nPhysical, entry.nValue);

    connect(ui->buttonAdd, &QPushButton::clicked, this, &CMixMatrixChanMap::OnAdd);
    connect(ui->buttonReplace, &QPushButton::clicked, this, &CMixMatrixChanMap::OnReplace);
    connect(ui->buttonDelete, &QPushButton::clicked, this, &CMixMatrixChanMap::OnDelete);
    connect(ui->buttonReset, &QPushButton::clicked, this, &CMixMatrixChanMap::OnReset);
    connect(ui->buttonOk, &QPushButton::clicked, this, &CMixMatrixChanMap::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CMixMatrixChanMap::reject);
}

CMixMatrixChanMap::~CMixMatrixChanMap() = default;

QTreeWidget* CMixMatrixChanMap::List() const
{
    return ui->list;
}

QWidget* CMixMatrixChanMap::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

std::vector<tagMixOutput> CMixMatrixChanMap::Rows() const
{
    // The cell text is what counts, so renumbered or replaced rows come out with their new values.
    // Text that is not a number would read as 0.
    std::vector<tagMixOutput> rows;
    for (int i = 0; i < ui->list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ui->list->topLevelItem(i);
        tagMixOutput entry;
        entry.nLogical = row->text(0).toInt();
        entry.nPhysical = row->text(1).toInt();
        entry.nValue = row->text(2).toInt();
        rows.push_back(entry);
    }
    return rows;
}

void CMixMatrixChanMap::SetRowValues(QTreeWidgetItem* row, int physical, int mode)
{
    row->setText(1, QString::number(physical));
    row->setText(2, QString::number(mode));
}

void CMixMatrixChanMap::AddRow(int logical, int physical, int mode)
{
    auto* row = new QTreeWidgetItem(ui->list);
    row->setText(0, QString::number(logical));
    row->setData(0, kLogicalRole, logical);
    SetRowValues(row, physical, mode);
}

// Both outputs may be written even when the result is false, so callers use them only after true.
bool CMixMatrixChanMap::ChosenInput(int* channel, int* mode) const
{
    const QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item)
        return false;
    const quint32 data = CTreeOptionsCtrl::GetItemData(item);
    // The node's place in the tree decides how its data is read. A child packs the channel above
    // the mode: 0x0203 gives channel 2, mode 3. A top-level node with children keeps its channel
    // in the low byte, and one without children uses the whole value; both have mode 0.
    if (item->parent()) {
        *channel = static_cast<int>((data >> 8) & 0xFF);
        *mode = static_cast<int>(data & 0xFF);
    } else if (item->childCount() > 0) {
        *channel = static_cast<int>(data & 0xFF);
        *mode = 0;
    } else {
        *channel = static_cast<int>(data);
        *mode = 0;
    }
    // One matching record that is not an audio input is enough. A channel with no record at all
    // falls through to false.
    for (const tagSourceRecord& record : m_context.Sources()) {
        if (record.nSlotId == *channel && record.nCardType != kAudioInputType)
            return true;
    }
    return false;
}

void CMixMatrixChanMap::OnAdd()
{
    int channel = 0;
    int mode = 0;
    if (!ChosenInput(&channel, &mode))
        return;
    const int count = ui->list->topLevelItemCount();
    // Counts on from the last row's own id, not from the number of rows: three rows ending in id 7
    // give 8. An empty list starts at 1.
    const int logical = count == 0 ? 1 : ui->list->topLevelItem(count - 1)->text(0).toInt() + 1;
    AddRow(logical, channel, mode);
    // The count was taken before the row was appended, so it is now the new row's index.
    ui->list->setCurrentItem(ui->list->topLevelItem(count));
}

void CMixMatrixChanMap::OnReplace()
{
    QTreeWidgetItem* row = ui->list->currentItem();
    int channel = 0;
    int mode = 0;
    if (!row || !ChosenInput(&channel, &mode))
        return;
    // The logical id in column 0 stays; only the physical channel and the mode change.
    SetRowValues(row, channel, mode);
    ui->list->setFocus();
    ui->list->setCurrentItem(row);
}

void CMixMatrixChanMap::OnDelete()
{
    QTreeWidgetItem* row = ui->list->currentItem();
    if (!row)
        return;
    // Deleting the item also takes it out of the list, so the count read next is already the
    // smaller one.
    delete row;
    const int count = ui->list->topLevelItemCount();
    // Closes the gap: deleting the second of rows 1, 2, 3 leaves 1, 2. Ids that did not start at 1
    // are renumbered from 1 as well.
    for (int i = 0; i < count; ++i)
        ui->list->topLevelItem(i)->setText(0, QString::number(i + 1));
    if (count > 0)
        ui->list->setCurrentItem(ui->list->topLevelItem(count - 1));
}

void CMixMatrixChanMap::OnReset()
{
    // Calls the base class directly, because this class's accept would send the listed rows over
    // the map that was just reset.
    if (KORVATHS_500_ResetLogPhyChanMapList(g_lDeviceHandle))
        QDialog::accept();
}

void CMixMatrixChanMap::accept()
{
    for (const tagMixOutput& row : Rows()) {
        const tagLOG_PHY_MAP map{row.nLogical, row.nPhysical, row.nValue};
        if (KORVATHS_500_SetLogPhyChanMap(g_lDeviceHandle, &map))
            continue;
        // The rows before stay on the processor; the operator sees where it stopped.
        WriteLog(GetLogDir(), 0, "logical/physical map refused: logical id %d", row.nLogical);
        const int language = GetLanguageIndex();
        const QString text = language == 0   ? QStringLiteral("逻辑通道 %1 的映射没有设置成功，发送已停止。")
                             : language == 1 ? QStringLiteral("邏輯通道 %1 的映射沒有設置成功，發送已停止。")
                                             : QStringLiteral("The map of logical id %1 was refused; nothing more was sent.");
        ShowPrompt(text.arg(row.nLogical));
        return;
    }
    QDialog::accept();
}
