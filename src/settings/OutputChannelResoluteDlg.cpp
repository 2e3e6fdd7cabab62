#include "settings/OutputChannelResoluteDlg.h"

#include "app/AlarmInfo.h"
#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "devices/contrl/Contrl.h"
#include "settings/TimingClock.h"
#include "settings/WallOutputValues.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_OutputChannelResoluteDlg.h"

#include <QButtonGroup>
#include <QHelpEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kMaxRefresh = 300;
constexpr int kSdiType = 1;

}  // namespace

COutputChannelResoluteDlg::COutputChannelResoluteDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::COutputChannelResoluteDlg>())
{
    ui->setupUi(this);
    ui->spinRefresh->SetBuddy(ui->editRefresh);
    m_types = new QButtonGroup(this);
    m_types->addButton(ui->radioDvi, 0);
    m_types->addButton(ui->radioSdi, 1);
    m_types->addButton(ui->radioInterlace, 2);
    m_types->addButton(ui->radioHigh, 3);
    connect(m_types, &QButtonGroup::idClicked, this, &COutputChannelResoluteDlg::OnOutputTypeClicked);
    connect(ui->sliderResolution, &QSlider::valueChanged, this, &COutputChannelResoluteDlg::OnTrackbarMoved);
    connect(ui->sliderResolution, &QSlider::sliderReleased, this, [this] {
        m_nResolutionIndex = ui->sliderResolution->value();
        ShowEntryLabel(m_nResolutionIndex);
    });
    connect(ui->buttonOk, &QPushButton::clicked, this, &COutputChannelResoluteDlg::OnOk);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &COutputChannelResoluteDlg::OnCancel);
    connect(ui->buttonApply, &QPushButton::clicked, this, &COutputChannelResoluteDlg::OnApply);
    connect(ui->buttonRestore, &QPushButton::clicked, this, &COutputChannelResoluteDlg::OnRestore);
    ui->sliderResolution->installEventFilter(this);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, [this] { done(QDialog::Accepted); });
}

COutputChannelResoluteDlg::~COutputChannelResoluteDlg() = default;

QWidget* COutputChannelResoluteDlg::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void COutputChannelResoluteDlg::SetChannelTiming(const tagOUTPUT_CHANNL_RESOLUTION& timing, int nOutputType)
{
    m_ChannelTiming = timing;
    m_nOutputType = nOutputType;
}

void COutputChannelResoluteDlg::GetResult(int* pOutputType, int* pIndex, int* pRefresh) const
{
    if (pOutputType)
        *pOutputType = m_bApplied ? m_nAppliedType : m_nOutputType;
    if (pIndex)
        *pIndex = m_bApplied ? m_nAppliedIndex : m_nResolutionIndex;
    if (pRefresh)
        *pRefresh = m_bApplied ? m_nAppliedRefresh : m_nRefresh;
}

void COutputChannelResoluteDlg::GetChannelTiming(tagOUTPUT_CHANNL_RESOLUTION* pTiming) const
{
    if (pTiming)
        *pTiming = m_bApplied ? m_AppliedTiming : m_ChannelTiming;
}

void COutputChannelResoluteDlg::showEvent(QShowEvent* event)
{
    if (!m_bInitialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void COutputChannelResoluteDlg::OnInitDialog()
{
    m_bInitialised = true;
    ui->radioHigh->setEnabled(false);
    for (QComboBox* combo : {ui->comboHPolarity, ui->comboVPolarity}) {
        combo->addItem(QStringLiteral("+"), 0);
        combo->addItem(QStringLiteral("-"), 1);
    }
    ui->editHActive->setEnabled(false);
    ui->editVActive->setEnabled(false);
    ui->spinRefresh->SetRange32(1, kMaxRefresh);
    // The tooltip's spelling is the one the program has always shown.
    ui->sliderResolution->setToolTip(LanguageText("选择分辨率", "選擇分辨率", "Select Resolutin"));
    m_nResolutionIndex = 0;
    ui->editChannel->setText(QStringLiteral("ID:%1").arg(m_ChannelTiming.nChannel));

    SetTrackbar(m_nResolutionIndex);
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, m_nResolutionIndex, &entry))
        ShowTimingRecord(entry);

    int storedType = 0;
    int storedIndex = 0;
    if (CMixMatrixStore::GetInstance().LookupWallOutput(CDeviceList::GetInstance().GetCurrentIndex(),
                                                        m_ChannelTiming.nChannel, &storedType, &storedIndex))
        m_nResolutionIndex = storedIndex;
    if (QAbstractButton* radio = m_types->button(m_nOutputType))
        radio->setChecked(true);
    SetTrackbar(m_nResolutionIndex);
    ShowEntryLabel(m_nResolutionIndex);
    // The boxes end with what the processor runs now.
    ShowChannelRecord(m_ChannelTiming);
}

void COutputChannelResoluteDlg::SetTrackbar(int position)
{
    const QSignalBlocker block(ui->sliderResolution);
    const int largest = CResolutionFileManger::GetInst()->GetLargestResolutionId(m_nOutputType);
    ui->sliderResolution->setRange(0, std::max(0, largest));
    ui->sliderResolution->setValue(position);
}

void COutputChannelResoluteDlg::ShowEntryLabel(int id)
{
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, id, &entry))
        ui->editResolution->setText(TimingLabel(entry, entry.bInterlace != 0));
    else
        ui->editResolution->clear();
}

void COutputChannelResoluteDlg::ShowTimingRecord(const tagRESOLUTION_TIMING& t)
{
    tagOUTPUT_CHANNL_RESOLUTION r = MakeTimingRecordEx(m_ChannelTiming.nChannel, t);
    // The boxes show the entry's own line, which a send may lengthen.
    r.nPixelRate = t.nPixelRate;
    ShowChannelRecord(r);
    ui->editResolution->setText(TimingLabel(t, t.bInterlace != 0));
}

void COutputChannelResoluteDlg::ShowChannelRecord(const tagOUTPUT_CHANNL_RESOLUTION& r)
{
    const std::pair<QLineEdit*, int> boxes[] = {
        {ui->editHTotal, r.nPixelRate},    {ui->editVTotal, r.nLineRate},       {ui->editHActive, r.nDeLength},
        {ui->editVActive, r.nDeHeight},    {ui->editHFrontPorch, r.nHFrontPorch}, {ui->editVFrontPorch, r.nVFrontPorch},
        {ui->editHSync, r.nHSyncWidth},    {ui->editVSync, r.nVSyncWidth},
    };
    for (const auto& [box, value] : boxes)
        box->setText(QString::number(value));
    ui->comboHPolarity->setCurrentIndex(r.nHPolarity);
    ui->comboVPolarity->setCurrentIndex(r.nVPolarity);
    ui->spinRefresh->SetPos32(r.nRefreshRate);
}

tagRESOLUTION_TIMING COutputChannelResoluteDlg::ReadBoxes() const
{
    tagRESOLUTION_TIMING t;
    t.nPixelRate = DecimalTextValue(ui->editHTotal->text());
    t.nLineRate = DecimalTextValue(ui->editVTotal->text());
    t.nDeLength = DecimalTextValue(ui->editHActive->text());
    t.nDeHeight = DecimalTextValue(ui->editVActive->text());
    t.nHFrontPorch = DecimalTextValue(ui->editHFrontPorch->text());
    t.nVFrontPorch = DecimalTextValue(ui->editVFrontPorch->text());
    t.nHSyncWidth = DecimalTextValue(ui->editHSync->text());
    t.nVSyncWidth = DecimalTextValue(ui->editVSync->text());
    t.nHPolarity = ui->comboHPolarity->currentData().toInt();
    t.nVPolarity = ui->comboVPolarity->currentData().toInt();
    t.nRefreshRate = m_nRefresh;
    return t;
}

int COutputChannelResoluteDlg::ApplyTiming()
{
    m_nRefresh = ui->spinRefresh->GetPos32();
    m_nResolutionIndex = ui->sliderResolution->value();
    const tagRESOLUTION_TIMING boxes = ReadBoxes();
    // High-resolution channels take nothing from this dialog.
    if (m_nOutputType < 0 || m_nOutputType > 2)
        return 0;
    const QString refusal = TimingRefusal(boxes, m_nOutputType);
    if (!refusal.isEmpty()) {
        CAlarmInfo box;
        box.SetText(refusal);
        box.DoModal();
        return 0;
    }
    const int channel = m_ChannelTiming.nChannel;
    char text[kOutputTextSize] = {};
    int ok = 0;
    if (m_nOutputType == kSdiType) {
        // An SDI channel runs the interlace values of its table entry; without one nothing goes.
        tagRESOLUTION_TIMING entry;
        if (!CResolutionFileManger::GetInst()->GetResolutionItem(kSdiType, m_nResolutionIndex, &entry))
            return 0;
        m_ChannelTiming = MakeTimingRecordEx(channel, boxes);
        m_ChannelTiming.nInterlaceV = entry.nInterlaceV;
        m_ChannelTiming.nInterlaceH = entry.nInterlaceH;
        ok = KORVATHS_500_SetScreenWallResolution2(g_lDeviceHandle, &m_ChannelTiming, text);
    } else {
        m_ChannelTiming = MakeTimingRecordEx(channel, boxes);
        ok = m_nOutputType == 0 ? KORVATHS_500_SetScreenWallResolution(g_lDeviceHandle, &m_ChannelTiming)
                                : KORVATHS_500_SetScreenWallResolution2(g_lDeviceHandle, &m_ChannelTiming, text);
    }
    if (!ok)
        return 0;
    m_bApplied = true;
    m_AppliedTiming = m_ChannelTiming;
    m_nAppliedType = m_nOutputType;
    m_nAppliedIndex = m_nResolutionIndex;
    m_nAppliedRefresh = m_nRefresh;
    return 1;
}

void COutputChannelResoluteDlg::OnApply()
{
    if (ApplyTiming())
        setWindowTitle(QStringLiteral("OK"));
}

void COutputChannelResoluteDlg::OnOk()
{
    if (m_closeTimer->isActive())
        return;
    if (!ApplyTiming())
        return;
    // The operator sees the processor took it before the dialog goes.
    setWindowTitle(QStringLiteral("OK"));
    m_closeTimer->start();
}

void COutputChannelResoluteDlg::OnCancel()
{
    m_closeTimer->stop();
    done(m_bApplied ? QDialog::Accepted : QDialog::Rejected);
}

void COutputChannelResoluteDlg::reject()
{
    OnCancel();
}

void COutputChannelResoluteDlg::OnRestore()
{
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, ui->sliderResolution->value(), &entry))
        ShowTimingRecord(entry);
}

void COutputChannelResoluteDlg::OnTrackbarMoved(int position)
{
    m_nResolutionIndex = position;
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, position, &entry))
        ShowTimingRecord(entry);
    else
        ui->editResolution->clear();
}

void COutputChannelResoluteDlg::OnOutputTypeClicked(int type)
{
    if (type == m_nOutputType)
        return;
    m_nOutputType = type;
    m_nResolutionIndex = 0;
    SetTrackbar(0);
    OnTrackbarMoved(0);
}

QString COutputChannelResoluteDlg::TrackbarTipText() const
{
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, ui->sliderResolution->value(), &entry))
        return TimingLabel(entry, entry.bInterlace != 0, QLatin1Char('x'));
    return ui->sliderResolution->toolTip();
}


bool COutputChannelResoluteDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->sliderResolution && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TrackbarTipText(), ui->sliderResolution);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
