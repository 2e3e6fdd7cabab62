/*
 * Lets the operator pick an output size on a slider and a matching refresh rate, then sends both
 * to the processor. The constructor reads the running resolution and places the controls on it.
 * Each later slider move goes through OnTrackbarMoved, which rebuilds the rate box with
 * FillRefresh. OnOK reads the two controls back, and the frame's panel record changes after the
 * processor has accepted the values.
 */
#include "settings/SplitOnePinjieSetting.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "app/ResolutionFileManger.h"

#include "ui_SplitOnePinjieSetting.h"

#include <QHelpEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kSplitOneSdiType = CSpliceScreenTable::kSdiType;

// The SDI entry the trackbar's position names.
bool SplitOneEntry(int position, tagRESOLUTION_TIMING* entry)
{
    // The slider position is used directly as the entry's id, unlike the walk in the constructor,
    // which goes by place in the table and then takes nId.
    return CResolutionFileManger::GetInst()->GetResolutionItem(kSplitOneSdiType, position, entry) != 0;
}

}  // namespace

CSplitOnePinjieSetting::CSplitOnePinjieSetting(ISpliceScreenContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CSplitOnePinjieSetting>()), m_context(context)
{
    ui->setupUi(this);
    setWindowTitle(SpliceScreenText("设置输出分辨率", "設置輸出分辨率", "Set Output Resolution"));
    ui->labelRefresh->setText(SpliceScreenText("刷新率", "刷新率", "Refresh Rate"));
    ui->buttonOk->setText(SpliceScreenText("确定", "確定", "OK"));
    ui->buttonCancel->setText(SpliceScreenText("取消", "取消", "Cancel"));
    connect(ui->buttonOk, &QPushButton::clicked, this, &CSplitOnePinjieSetting::OnOK);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CSplitOnePinjieSetting::reject);
    connect(ui->sliderResolution, &QSlider::valueChanged, this, &CSplitOnePinjieSetting::OnTrackbarMoved);
    // valueChanged stays silent when the slider is let go at the value it already had, so the
    // release refreshes the size label and rate box as well.
    connect(ui->sliderResolution, &QSlider::sliderReleased, this,
            [this] { OnTrackbarMoved(ui->sliderResolution->value()); });
    ui->sliderResolution->installEventFilter(this);

    // Opening. The tooltip's English spelling is the one the program has always shown.
    const int entries = CResolutionFileManger::GetInst()->GetResolutionCount(kSplitOneSdiType);
    {
        // Changing the range can move the value, which would run OnTrackbarMoved before the
        // running resolution has been read.
        const QSignalBlocker block(ui->sliderResolution);
        // With 8 entries the range is 0 to 7. An empty table would give -1 as the end, so it is
        // held at 0 and the slider is disabled.
        ui->sliderResolution->setRange(0, std::max(0, entries - 1));
        ui->sliderResolution->setEnabled(entries > 0);
    }
    ui->comboRefresh->addItem(QStringLiteral("30"), 30);
    ui->comboRefresh->addItem(QStringLiteral("60"), 60);
    ui->sliderResolution->setToolTip(SpliceScreenText("选择分辨率", "選擇分辨率", "Select Resolutin"));
    tagSCREEN_RESOLUTIONEX read;
    if (!SplitOne_GetScreenWallResolution(g_lDeviceHandle, &read)) {
        WriteLog(GetLogDir(), 0, "单拼接器: 未能读取输出分辨率");
        return;
    }
    tagRESOLUTION_TIMING entry;
    for (int n = 0; CResolutionFileManger::GetInst()->GetResolutionItemAt(kSplitOneSdiType, n, &entry); ++n) {
        // The match is by size alone. The first entry of that size wins, whatever its refresh
        // rate.
        if (entry.nDeLength != read.nDeLength || entry.nDeHeight != read.nDeHeight)
            continue;
        {
            // Without the block, setValue would call OnTrackbarMoved, which selects the rate from
            // the table instead of the one the processor is running.
            const QSignalBlocker block(ui->sliderResolution);
            ui->sliderResolution->setValue(entry.nId);
        }
        FillRefresh(entry.nDeHeight, read.nRefreshRate);
        ui->labelSize->setText(QStringLiteral("%1*%2").arg(read.nDeLength).arg(read.nDeHeight));
        return;
    }
    // A size the table lacks selects nothing: no rate is offered as the running one.
    ui->comboRefresh->setCurrentIndex(-1);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
CSplitOnePinjieSetting::~CSplitOnePinjieSetting() = default;

QWidget* CSplitOnePinjieSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CSplitOnePinjieSetting::FillRefresh(int height, int rate)
{
    const QList<tagRefreshItem> items = CSpliceScreenTable::SplitOneRates(height);
    // addItem appends, so the rates of the previous size have to go first.
    ui->comboRefresh->clear();
    for (const tagRefreshItem& item : items)
        ui->comboRefresh->addItem(item.strText, item.nRate);
    // A rate the height does not offer selects nothing: 30 Hz at 720 lines finds only "60", the
    // index is -1, and OnOK then does nothing until a rate is picked.
    ui->comboRefresh->setCurrentIndex(CSpliceScreenTable::IndexOfRate(items, rate));
}

void CSplitOnePinjieSetting::OnTrackbarMoved(int position)
{
    tagRESOLUTION_TIMING entry;
    if (!SplitOneEntry(position, &entry))
        return;
    ui->labelSize->setText(QStringLiteral("%1*%2").arg(entry.nDeLength).arg(entry.nDeHeight));
    // Moving to another size drops the operator's earlier choice of rate in favour of the entry's
    // own.
    FillRefresh(entry.nDeHeight, entry.nRefreshRate);
}

QString CSplitOnePinjieSetting::TrackbarTipText() const
{
    tagRESOLUTION_TIMING entry;
    if (SplitOneEntry(ui->sliderResolution->value(), &entry))
        return QStringLiteral("%1x%2").arg(entry.nDeLength).arg(entry.nDeHeight);
    // With no entry at the position, the fixed text set in the constructor is shown instead.
    return ui->sliderResolution->toolTip();
}

void CSplitOnePinjieSetting::OnOK()
{
    // Without a rate or an entry there is nothing the processor could take.
    const int rate = ui->comboRefresh->currentData().toInt();
    tagRESOLUTION_TIMING entry;
    // An empty selection has no item data, which toInt turns into 0, so this test also catches a
    // box with nothing selected.
    if (rate <= 0 || !SplitOneEntry(ui->sliderResolution->value(), &entry))
        return;
    if (!SplitOne_SetScreenWallResolution(g_lDeviceHandle, entry.nDeLength, entry.nDeHeight, rate)) {
        WriteLog(GetLogDir(), 0, "单拼接器: 处理器未接受 %dx%d@%d", entry.nDeLength, entry.nDeHeight, rate);
        return;
    }
    // Reached after the processor has taken the values, so a refusal leaves the record at its
    // former size.
    tagPanelConfig& wall = m_context.PanelConfigs()[0];
    wall.nUnitWidth = entry.nDeLength;
    wall.nUnitHeight = entry.nDeHeight;
    done(QDialog::Accepted);
}


bool CSplitOnePinjieSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->sliderResolution && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TrackbarTipText(), ui->sliderResolution);
        // Returning true ends the event here. Otherwise the slider would go on to show its fixed
        // tooltip in place of the current size.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
