/*
 * Lists audio outputs with one editable number each and turns the rows into the map's output
 * records on OK. The rows are built when the dialog is first shown and not in the constructor,
 * because the caller sets nMode in between; OnReset replaces them with running numbers. Item data
 * carries the card and output of a row from AddRow to OnOK. The context is held by reference, so
 * the caller's object must outlive the dialog.
 */
#include "matrix/audio/ChannelMatrixOutputSynMap2.h"

#include "app/Language.h"
#include "app/Prompt.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "ui/SpinButtonCtrl.h"
#include "ui/XListCtrl.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum { kColAudioOutput, kColWindow };

constexpr int kAudioCard = 13;
// Card and output share a row's item data: card 2, output 3 is 2 * 65536 + 3 = 131075, which
// divides back into 2 with remainder 3. Matrix rows store the plain output number, so their card
// part is 0.
constexpr int kCardShift = 65536;

}  // namespace

// Both dialogs show this same text when their save reports a fault.
QString AVSyncMapRefusalText()
{
    return LanguageText("音视频同步切换映射无法保存: 其文件含有其他内容, 未作改动",
                        "音視頻同步切換映射無法儲存: 其檔案含有其他內容, 未作改動",
                        "The audio-video map cannot be saved: its file holds other content and is left as it is");
}

CChannelMatrixOutputSynMap2::CChannelMatrixOutputSynMap2(const tagAVSyncDialogContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle(tr("音视频输出通道同步切换映射"));
    auto* layout = new QVBoxLayout(this);
    m_list = new CXListCtrl(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(IDC_LIST));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* reset = buttons->addButton(tr("重置"), QDialogButtonBox::ResetRole);
    QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(460, 480);
    connect(reset, &QPushButton::clicked, this, &CChannelMatrixOutputSynMap2::OnReset);
    connect(ok, &QPushButton::clicked, this, &CChannelMatrixOutputSynMap2::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Show events can come more than once for a dialog; m_bInitialised lets only the first one build
// the list. Building it before the base call has the rows in place when the dialog appears.
void CChannelMatrixOutputSynMap2::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CChannelMatrixOutputSynMap2::AddRow(const QString& label, int itemData, int windId)
{
    // Rows are appended, so in matrix mode output k sits at row k - 1, which OnInitDialog relies
    // on to place the records.
    const int i = m_list->InsertItem(m_list->GetItemCount(), label);
    m_list->SetItemData(i, static_cast<quintptr>(itemData));
    m_list->SetItemText(i, kColWindow, QString::number(windId));
    m_list->SetEdit(i, kColWindow);
}

std::vector<std::pair<int, int>> CChannelMatrixOutputSynMap2::ReadableCards() const
{
    std::vector<std::pair<int, int>> cards;
    for (const tagSourceRecord& source : m_context.vecSources) {
        if (source.nCardType != kAudioCard)
            continue;
        // Without a cardOutputCount callback the count is 0 and the card is left out.
        const int outputs = m_context.cardOutputCount ? m_context.cardOutputCount(source.nSlotId) : 0;
        if (outputs > 0)
            cards.emplace_back(source.nSlotId, outputs);
    }
    return cards;
}

void CChannelMatrixOutputSynMap2::OnInitDialog()
{
    if (m_bInitialised)
        return;
    // Set before the early returns below, so that a later show does not insert the columns again
    // even when no rows could be built.
    m_bInitialised = true;
    const int type = m_context.nProcessorType;
    m_list->InsertColumn(kColAudioOutput, LoadResourceString(33345), Qt::AlignHCenter, 200);
    m_list->InsertColumn(kColWindow, LoadResourceString(type == 2 || type == 4 ? 35406 : 33344), Qt::AlignLeft,
                         200);
    if (!m_context.pMap)
        return;
    std::vector<tagAVSyncOutputChannel> table;
    if (nMode == 1) {
        CMatrixManager* matrices = m_context.pMatrices;
        tagMatrixInfo info;
        tagMatrixKindInfo names;
        if (!matrices || matrices->GetMatrixCount() <= 0 || !matrices->GetMatrixAt(0, &info, &names))
            return;
        const int n = info.nOutputCount;
        // Each output gets a row with -1 first; the value stays where the table has no record for
        // that output.
        for (int k = 1; k <= n; ++k)
            AddRow(QString::number(k), k, -1);
        m_context.pMap->GetOutputChannels(table);
        int placed = 0;
        for (const tagAVSyncOutputChannel& record : table) {
            if (placed >= n)
                break;
            // The record's id picks the row: id 3 fills row index 2. Ids outside 1 to n have no
            // row and are passed over.
            if (record.id >= 1 && record.id <= n) {
                m_list->SetItemText(record.id - 1, kColWindow, QString::number(record.WindId));
                ++placed;
            }
        }
        return;
    }
    for (const auto& [card, outputs] : ReadableCards()) {
        m_context.pMap->GetOutputChannelsOfDevice(card, table);
        int k = 0;
        // Records are numbered by their position within the card, and the rows end with whichever
        // runs out first: a card with 4 outputs and 3 records shows three rows.
        for (const tagAVSyncOutputChannel& record : table) {
            if (k >= outputs)
                break;
            ++k;
            AddRow(QStringLiteral("%1:%2").arg(card).arg(k), card * kCardShift + k, record.WindId);
        }
    }
}

void CChannelMatrixOutputSynMap2::OnReset()
{
    // Reset changes the list alone; the map keeps its table until OK.
    m_list->DeleteAllItems();
    if (!m_context.pMap)
        return;
    const int type = m_context.nProcessorType;
    // Default numbers start at 0 for types 2 and 4 and at 1 otherwise, and run on across cards:
    // for type 2, two cards with two outputs each get 0, 1 and then 2, 3.
    int next = type == 2 || type == 4 ? 0 : 1;
    if (m_context.pMap->IsMatrixMode()) {
        tagMatrixInfo info;
        tagMatrixKindInfo names;
        if (!m_context.pMatrices ||
            !m_context.pMatrices->GetMatrixById(m_context.pMap->GetBoundMatrixId(), &info, &names))
            return;
        for (int k = 1; k <= info.nOutputCount; ++k)
            AddRow(QString::number(k), k, next++);
        return;
    }
    for (const auto& [card, outputs] : ReadableCards())
        for (int k = 1; k <= outputs; ++k)
            AddRow(QStringLiteral("%1:%2").arg(card).arg(k), card * kCardShift + k, next++);
}

void CChannelMatrixOutputSynMap2::OnOK()
{
    if (!m_context.pMap) {
        reject();
        return;
    }
    int matrixId = 0;
    if (nMode == 1) {
        tagMatrixInfo info;
        tagMatrixKindInfo names;
        if (!m_context.pMatrices ||
            !m_context.pMatrices->GetMatrixById(m_context.pMap->GetBoundMatrixId(), &info, &names)) {
            // Saving would empty the output table: the operator binds a matrix first.
            ShowPrompt(LanguageText("找不到绑定的音频矩阵，输出通道映射未保存",
                                    "找不到綁定的音頻矩陣，輸出通道映射未保存",
                                    "The bound audio matrix was not found: the output map was not saved"));
            return;
        }
        matrixId = names.nMatrixId;
    }
    std::vector<tagAVSyncOutputChannel> records;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const int data = static_cast<int>(m_list->GetItemData(i));
        tagAVSyncOutputChannel record;
        // In matrix mode this equals the output number, as the rows stand in output order, so
        // OnInitDialog finds the record by its id next time.
        record.id = i + 1;
        // A matrix row has no card in its data, so the device id comes from the bound matrix found
        // above.
        record.device_id = nMode == 1 ? matrixId : data / kCardShift;
        record.device_output = data % kCardShift;
        record.WindId = DecimalTextValue(m_list->GetItemText(i, kColWindow));
        records.push_back(record);
    }
    // Saved, or its failed write told by the file with the table kept for the next good save;
    // someone else's file takes nothing, and the dialog stays open.
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    m_context.pMap->SaveOutputPanel(m_context.nController, std::move(records), &fault);
    // Returning without closing leaves the typed numbers in the list for another try.
    if (fault != XmlStoreValueFault::None) {
        ShowPrompt(AVSyncMapRefusalText());
        return;
    }
    accept();
}
