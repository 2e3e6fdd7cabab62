/*
 * Shows one editable row for a video input or quarter picture, filled from the map, and turns the
 * rows back into records on OK. FillRows packs the input and quarter into the row's item data and
 * OnOK unpacks them, so the two must agree on the packing. The list has two layouts: with cards a
 * row holds both the device and its input, with a matrix the device comes from the combo and the
 * row holds its input alone. A change of layout runs InitColumns before FillRows with the same
 * flag, because the cells need their columns first.
 */
#include "matrix/audio/ChannelAudioMatrixSynMap.h"

#include "app/Language.h"
#include "app/Prompt.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "ui/SpinButtonCtrl.h"
#include "ui/XListCtrl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The third column changes meaning with the mode: it holds the card's device id in card mode and
// the matrix input in matrix mode. The fourth exists in card mode only.
enum { kColSync, kColVideo, kColAudioInput, kColCardInput };

// Four-picture inputs give a row per quarter; audio cards are no video inputs.
constexpr int kQuadCard = 9;
constexpr int kAudioCard = 13;

}  // namespace

CChannelAudioMatrixSynMap::CChannelAudioMatrixSynMap(tagAVSyncDialogContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setWindowTitle(tr("音视频通道-同步切换映射"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("绑定设备"), this));
    m_comboDevice = new QComboBox(this);
    m_comboDevice->setObjectName(QStringLiteral("id%1").arg(IDC_DEVICE));
    top->addWidget(m_comboDevice);
    m_comboMatrix = new QComboBox(this);
    m_comboMatrix->setObjectName(QStringLiteral("id%1").arg(IDC_MATRIX));
    top->addWidget(m_comboMatrix);
    top->addStretch();
    layout->addLayout(top);
    m_list = new CXListCtrl(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(IDC_LIST));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    m_pOutputs = buttons->addButton(tr("设置输出通道映射"), QDialogButtonBox::ActionRole);
    QPushButton* ok = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(720, 480);
    // OK goes to OnOK and not straight to accept, so that a refused save can keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &CChannelAudioMatrixSynMap::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pOutputs, &QPushButton::clicked, this, &CChannelAudioMatrixSynMap::OnOutputMap);

    // The item data is the mode itself, 0 for cards and 1 for a matrix; OnOutputMap passes it on
    // as nMode.
    m_comboDevice->addItem(LoadResourceString(1187), 0);
    m_comboDevice->addItem(LoadResourceString(1044), 1);
    if (CMatrixManager* matrices = m_context.pMatrices) {
        for (int i = 0; i < matrices->GetMatrixCount(); ++i) {
            tagMatrixInfo info;
            tagMatrixKindInfo names;
            if (matrices->GetMatrixAt(i, &info, &names))
                m_comboMatrix->addItem(QString::fromUtf16(names.szName), names.nMatrixId);
        }
    }
    m_comboMatrix->setCurrentIndex(m_comboMatrix->count() ? 0 : -1);
    // Without a map the dialog falls back to the card layout with default values.
    const bool matrixMode = m_context.pMap && m_context.pMap->IsMatrixMode();
    if (matrixMode) {
        m_comboDevice->setCurrentIndex(1);
        std::vector<tagAVSyncInputChannel> inputs;
        // OnOK gives all records the same matrix id, so the first record is enough to tell the
        // bound matrix. With no records 0 is looked up, and an id that is not in the combo leaves
        // the first matrix selected.
        m_context.pMap->GetInputChannels(inputs);
        const int bound = m_comboMatrix->findData(inputs.empty() ? 0 : inputs.front().device_id);
        if (bound >= 0)
            m_comboMatrix->setCurrentIndex(bound);
    } else {
        m_comboDevice->setCurrentIndex(0);
    }
    m_comboMatrix->setVisible(matrixMode);
    InitColumns(!matrixMode);
    FillRows(!matrixMode);
    // Connected after the combos are filled and set: setting an index earlier would run the
    // handlers, which write to the map, just by opening the dialog.
    connect(m_comboDevice, &QComboBox::currentIndexChanged, this, &CChannelAudioMatrixSynMap::OnDeviceChanged);
    connect(m_comboMatrix, &QComboBox::currentIndexChanged, this, &CChannelAudioMatrixSynMap::OnMatrixChanged);
}

int CChannelAudioMatrixSynMap::SelectedMatrixId() const
{
    // With no matrix in the combo currentData is an invalid QVariant, and the id comes out as 0.
    return m_comboMatrix->currentData().toInt();
}

void CChannelAudioMatrixSynMap::InitColumns(bool bCardMode)
{
    // The mode can change while the dialog is open, so the old columns go first; otherwise a
    // second call would add to them.
    m_list->setColumnCount(0);
    m_list->InsertColumn(kColSync, LoadResourceString(33341), Qt::AlignLeft, 200);
    m_list->InsertColumn(kColVideo, LoadResourceString(33340), Qt::AlignLeft, 150);
    m_list->InsertColumn(kColAudioInput, LoadResourceString(33342), Qt::AlignLeft, 150);
    if (bCardMode)
        m_list->InsertColumn(kColCardInput, LoadResourceString(33343), Qt::AlignLeft, 150);
    m_list->SetHeaderImage(kColSync, CXListCtrl::kHeaderImageCheckBox);
}

void CChannelAudioMatrixSynMap::FillRows(bool bCardMode)
{
    m_list->DeleteAllItems();
    // (label, video input, quarter)
    struct Row {
        QString label;
        int channel;
        // 0 stands for the whole input, 1 to 4 for a quarter of it.
        int sub;
    };
    std::vector<Row> rows;
    const int type = m_context.nProcessorType;
    // Types 2 and 4 list the controller's inputs and type 5 the mix outputs. Another type gives an
    // empty list, and OnOK saves nothing for it.
    if (type == 2 || type == 4) {
        for (const tagSourceRecord& source : m_context.vecSources) {
            if (source.nCardType == kAudioCard)
                continue;
            if (source.nCardType == kQuadCard) {
                // A four-picture input in slot 3 gives the rows 3:1, 3:2, 3:3 and 3:4.
                for (int k = 1; k <= 4; ++k)
                    rows.push_back({QStringLiteral("%1:%2").arg(source.nSlotId).arg(k), source.nSlotId, k});
            } else {
                rows.push_back({QString::number(source.nSlotId), source.nSlotId, 0});
            }
        }
    } else if (type == 5) {
        for (int n : m_context.vecMixOutputs)
            rows.push_back({QString::number(n), n, 0});
    }
    for (const Row& row : rows) {
        const int i = m_list->InsertItem(m_list->GetItemCount(), QString());
        // Input and quarter share one number: slot 3, quarter 2 is 3 * 256 + 2 = 770, and OnOK
        // gets back 770 / 256 = 3 and 770 % 256 = 2. The quarter must stay below 256 for this to
        // hold.
        m_list->SetItemData(i, static_cast<quintptr>(row.channel * 256 + row.sub));
        m_list->SetItemText(i, kColVideo, row.label);
        int enable = 0;
        int deviceId = 0;
        int deviceInput = 0;
        const bool found =
            m_context.pMap && m_context.pMap->FindInputChannel(row.channel, row.sub, &enable, &deviceId, &deviceInput);
        // An input without a record starts unchecked, with device 1 and input 0 in card mode or
        // input 1 in matrix mode.
        m_list->SetCheckbox(i, kColSync, found ? enable : 0);
        if (bCardMode) {
            m_list->SetItemText(i, kColAudioInput, found ? QString::number(deviceId) : QStringLiteral("1"));
            m_list->SetItemText(i, kColCardInput, found ? QString::number(deviceInput) : QStringLiteral("0"));
            m_list->SetEdit(i, kColCardInput);
        } else {
            m_list->SetItemText(i, kColAudioInput, found ? QString::number(deviceInput) : QStringLiteral("1"));
        }
        m_list->SetEdit(i, kColAudioInput);
    }
}

void CChannelAudioMatrixSynMap::OnDeviceChanged()
{
    if (!m_context.pMap)
        return;
    const bool matrixMode = m_comboDevice->currentData().toInt() == 1;
    m_comboMatrix->setVisible(matrixMode);
    // The map changes before the list is rebuilt, since FillRows reads its values from the map.
    // Cell edits not yet saved give way to those values.
    m_context.pMap->SetMatrixMode(matrixMode ? 1 : 0);
    if (matrixMode)
        m_context.pMap->SetAllDeviceIds(SelectedMatrixId());
    InitColumns(!matrixMode);
    FillRows(!matrixMode);
}

void CChannelAudioMatrixSynMap::OnMatrixChanged()
{
    // The rows need no refill here, because the matrix layout does not show the device id.
    if (m_context.pMap)
        m_context.pMap->SetAllDeviceIds(SelectedMatrixId());
}

void CChannelAudioMatrixSynMap::OnOK()
{
    const int type = m_context.nProcessorType;
    // Without a map, or for another processor type, OK just closes the dialog.
    if (m_context.pMap && (type == 2 || type == 4 || type == 5)) {
        const bool matrixMode = m_comboDevice->currentData().toInt() == 1;
        std::vector<tagAVSyncInputChannel> records;
        for (int i = 0; i < m_list->GetItemCount(); ++i) {
            const int data = static_cast<int>(m_list->GetItemData(i));
            tagAVSyncInputChannel record;
            record.enable = m_list->GetItemCheckedState(i, kColSync) ? 1 : 0;
            record.id = data / 256;
            record.main = data % 256;
            if (matrixMode) {
                record.device_id = SelectedMatrixId();
                record.device_input = DecimalTextValue(m_list->GetItemText(i, kColAudioInput));
            } else {
                record.device_id = DecimalTextValue(m_list->GetItemText(i, kColAudioInput));
                record.device_input = DecimalTextValue(m_list->GetItemText(i, kColCardInput));
            }
            records.push_back(record);
        }
        // Saved, or its failed write told by the file with the list kept for the next good save;
        // someone else's file takes nothing, and the dialog stays open.
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        m_context.pMap->SaveInputPanel(m_context.nController, std::move(records), &fault);
        if (fault != XmlStoreValueFault::None) {
            ShowPrompt(AVSyncMapRefusalText());
            return;
        }
    }
    accept();
}

void CChannelAudioMatrixSynMap::OnOutputMap()
{
    CChannelMatrixOutputSynMap2 dialog(m_context, this);
    // The mode must be set before the dialog is shown, as its rows are built from it at that
    // moment. The dialog refers to m_context without copying it, which holds because it lives no
    // longer than this call.
    dialog.nMode = m_comboDevice->currentData().toInt();
    if (m_context.runOutputDialog)
        m_context.runOutputDialog(dialog);
    else
        dialog.exec();
}
