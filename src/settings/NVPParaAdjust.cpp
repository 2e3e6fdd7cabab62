/*
 * Shows the video parameters of one input and sends the edited ones back. The first show sets the
 * spin ranges and loads the values; from then on OK, Apply and the release of a spin arrow all go
 * through ApplyParams, which builds one record from the controls. On the processor's paths it
 * sends, locks the buttons and spins, waits through m_waiter, reads back into LastParams and
 * unlocks; on the upper platform it sends and finishes at once. bInitialised and m_bApplying
 * decide whether a set may start.
 */
#include "settings/NVPParaAdjust.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "cameras/CameraDialogText.h"
#include "controls/NumSpinCtrl.h"
#include "settings/NvpParamDevice.h"

#include "ui_NVPParaAdjust.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kNvpPictureMax = 255;
constexpr int kNvpCropMax = 128;
// The size is shown only; its spins just hold what the device measured.
constexpr int kNvpSizeMax = 65535;
constexpr int kNvpHeldValue = 128;

// The spin's value brought into its own range, whatever was typed: 300 in a 0..255 spin counts as
// 255. The spin itself is not changed.
int SpinValueHeld(const CNumSpinCtrl* spin)
{
    double min = 0;
    double max = 0;
    double delta = 0;
    spin->GetRangeAndDelta(min, max, delta);
    return static_cast<int>(std::clamp(spin->GetValue(), min, max));
}

}  // namespace

CNVPParaAdjust::CNVPParaAdjust(QWidget* parent, INvpParamDevice* device)
    : QDialog(parent), ui(std::make_unique<Ui::CNVPParaAdjust>()),
      m_device(device ? *device : CNvpParamDevice::Program())
{
    ui->setupUi(this);
    const std::pair<CNumSpinCtrl*, QLineEdit*> buddies[] = {
        {ui->id1807, ui->id1200}, {ui->id1207, ui->id1201}, {ui->id1810, ui->id1202}, {ui->id1209, ui->id1204},
        {ui->id1809, ui->id1203}, {ui->id1808, ui->id1205}, {ui->id1811, ui->id1206}, {ui->id1821, ui->id1208},
        {ui->id1822, ui->id1210}, {ui->id1823, ui->id1211}};
    for (const auto& [spin, edit] : buddies) {
        spin->SetBuddy(edit);
        // Letting go of a spin arrow applies at once.
        connect(spin, &CNumSpinCtrl::EndScroll, this, [this] { ApplyParams(0); });
    }
    connect(ui->id1, &QPushButton::clicked, this, &CNVPParaAdjust::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &CNVPParaAdjust::reject);
    connect(ui->id3, &QPushButton::clicked, this, &CNVPParaAdjust::OnResetDefaults);
    connect(ui->id1733, &QPushButton::clicked, this, &CNVPParaAdjust::OnApply);
    RelabelCameraDialog(this, {"视频属性", "視頻屬性", "Video Properties"},
                        {{"id1948", {"图像调整", "圖像調整", "Picture"}},
                         {"id1947", {"图像剪切", "圖像剪切", "Cropping"}},
                         {"labelWidth", {"水平宽度", "水平寬度", "Width"}},
                         {"labelHeight", {"垂直高度", "垂直高度", "Height"}},
                         {"labelContrast", {"对比度:", "對比度:", "Contrast:"}},
                         {"labelBrightness", {"亮度:", "亮度:", "Brightness:"}},
                         {"labelSaturation", {"饱和度:", "飽和度:", "Saturation:"}},
                         {"labelGrey", {"灰度:", "灰度:", "Grey:"}},
                         {"labelCropLeft", {"左:", "左:", "Left:"}},
                         {"labelCropRight", {"右:", "右:", "Right:"}},
                         {"labelCropTop", {"上:", "上:", "Top:"}},
                         {"labelCropBottom", {"下:", "下:", "Bottom:"}},
                         {"id3", {"恢复默认", "恢復默認", "Defaults"}},
                         {"id1733", {"应用", "應用", "Apply"}},
                         {"id1", {"确定", "確定", "OK"}},
                         {"id2", {"取消", "取消", "Cancel"}}});
    ApplyDialogTemplate(this);
    // Key releases are looked at wherever they land in the dialog.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // With no wait the continuation runs inside the call, so ApplyParams(0) has read back before
    // it returns. The timer is tied to the dialog, so a continuation still waiting when the dialog
    // is destroyed does not run.
    m_waiter = [this](int ms, std::function<void()> then) {
        if (ms <= 0)
            then();
        else
            QTimer::singleShot(ms, this, std::move(then));
    };
}

CNVPParaAdjust::~CNVPParaAdjust() = default;

void CNVPParaAdjust::SetWaiter(Waiter waiter)
{
    m_waiter = std::move(waiter);
}

QWidget* CNVPParaAdjust::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CNVPParaAdjust::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog shown again keeps its values; only the first show loads them, so nChannel must be
    // set before it.
    if (!m_bShown) {
        m_bShown = true;
        OnInitDialog();
    }
}

void CNVPParaAdjust::OnInitDialog()
{
    for (QWidget* sizeControl : {static_cast<QWidget*>(ui->id1200), static_cast<QWidget*>(ui->id1201),
                                 static_cast<QWidget*>(ui->id1807), static_cast<QWidget*>(ui->id1207)})
        sizeControl->setEnabled(false);
    SetupNumSpinCtrl2(ui->id1807, 0, kNvpSizeMax, 1);
    SetupNumSpinCtrl2(ui->id1207, 0, kNvpSizeMax, 1);
    for (CNumSpinCtrl* spin : {ui->id1810, ui->id1209, ui->id1809, ui->id1808})
        SetupNumSpinCtrl2(spin, 0, kNvpPictureMax, 1);
    // The step of 2 keeps an even crop even; RecordFromControls clears the lowest bit in any case.
    for (CNumSpinCtrl* spin : {ui->id1811, ui->id1821, ui->id1822, ui->id1823})
        SetupNumSpinCtrl2(spin, 0, kNvpCropMax, 2);
    // LastParams names the input even when nothing is applied before the dialog closes.
    LastParams.nChannel = nChannel;
    LoadParams(nChannel);
    // Until here ApplyParams sends nothing, so half-filled controls cannot reach the device.
    bInitialised = 1;
}

void CNVPParaAdjust::LoadParams(int channel)
{
    nChannel = channel;
    if (m_device.PlatformMode()) {
        ClientSDK::_nvp_channel_param_ p;
        // The network SDK reports success as 0, the reverse of the processor library's calls.
        if (m_device.QueryPlatform(channel, p) != 0)
            return;
        ShowSize(p.nWidth, p.nHeight);
        // The four picture values move into the processor's record type so that both paths share
        // ShowNvpValues; false leaves the crop spins alone.
        tagNVPParamConfig pictures;
        pictures.nContrast = p.nContrast;
        pictures.nBrightness = p.nBrightness;
        pictures.nSaturation = p.nSaturation;
        pictures.nGrey = p.nGrey;
        ShowNvpValues(pictures, false, ValueSpins());
        return;
    }
    tagNVPParamConfig record;
    if (!ReadProcessorNvp(m_device, channel, &record))
        return;
    ShowSize(record.nWidth, record.nHeight);
    // The plain record carries no crops.
    ShowNvpValues(record, m_device.ExtendedParams(), ValueSpins());
}

void CNVPParaAdjust::ShowSize(int width, int height)
{
    ui->id1807->SetValue(width);
    ui->id1207->SetValue(height);
}

// The order must stay that of the values array in ShowNvpValues, which pairs the two by index.
std::array<CNumSpinCtrl*, 8> CNVPParaAdjust::ValueSpins() const
{
    return {ui->id1810, ui->id1209, ui->id1809, ui->id1808, ui->id1811, ui->id1821, ui->id1822, ui->id1823};
}

tagNVPParamConfig CNVPParaAdjust::RecordFromControls() const
{
    tagNVPParamConfig r;
    r.nChannel = nChannel;
    // The size comes from the text of the disabled edits and goes back with every set; text that
    // is not a number gives 0.
    r.nHeight = ui->id1201->text().trimmed().toInt();
    r.nWidth = ui->id1200->text().trimmed().toInt();
    r.nContrast = SpinValueHeld(ui->id1810);
    r.nBrightness = SpinValueHeld(ui->id1209);
    r.nSaturation = SpinValueHeld(ui->id1809);
    r.nGrey = SpinValueHeld(ui->id1808);
    // The card cuts even numbers of pixels.
    r.nCropLeft = SpinValueHeld(ui->id1811) & ~1;
    r.nCropRight = SpinValueHeld(ui->id1821) & ~1;
    r.nCropTop = SpinValueHeld(ui->id1822) & ~1;
    r.nCropBottom = SpinValueHeld(ui->id1823) & ~1;
    return r;
}

// Returns 1 once the values are sent, not once they are read back. Without a wait, and on the
// upper platform, done has already run by then.
int CNVPParaAdjust::ApplyParams(int wait, std::function<void()> done)
{
    if (!bInitialised || m_bApplying)
        return 0;
    tagNVPParamConfig record = RecordFromControls();
    // The crops are not sent on this path, though LastParams keeps those of the controls.
    if (m_device.PlatformMode()) {
        ClientSDK::_nvp_channel_param_ p;
        p.nWidth = record.nWidth;
        p.nHeight = record.nHeight;
        p.nContrast = record.nContrast;
        p.nBrightness = record.nBrightness;
        p.nSaturation = record.nSaturation;
        p.nGrey = record.nGrey;
        m_device.SetPlatform(nChannel, p);
        // Nothing is read back here: the caller's quadrants take the size shown.
        LastParams = record;
        if (done)
            done();
        return 1;
    }
    // Fixed at the time of the send; it decides after the wait whether the wall is told to send
    // its cuts again.
    const bool extended = m_device.ExtendedParams();
    SendProcessorNvp(m_device, record);
    // Locks before the wait is started: with a wait of 0 the continuation runs at once and
    // unlocks, and locking after it would leave the dialog shut for good.
    SetApplying(true);
    // The record is captured by value because the read-back overwrites it after this function may
    // have returned.
    m_waiter(wait, [this, record, extended, done = std::move(done)]() mutable {
        // A refused read leaves what was sent.
        ReadProcessorNvp(m_device, record.nChannel, &record);
        if (extended && ResendInputCuts)
            ResendInputCuts(record.nChannel, record.nHeight, record.nWidth);
        LastParams = record;
        // LastParams is filled and the lock released before done, so that done can read the result
        // and start another apply or close the dialog.
        SetApplying(false);
        if (done)
            done();
    });
    return 1;
}

void CNVPParaAdjust::SetApplying(bool applying)
{
    m_bApplying = applying;
    // The size controls are not in this list: OnInitDialog turned them off, and unlocking here
    // would turn them on.
    for (QWidget* control : {static_cast<QWidget*>(ui->id1), static_cast<QWidget*>(ui->id2),
                             static_cast<QWidget*>(ui->id3), static_cast<QWidget*>(ui->id1733),
                             static_cast<QWidget*>(ui->id1810), static_cast<QWidget*>(ui->id1209),
                             static_cast<QWidget*>(ui->id1809), static_cast<QWidget*>(ui->id1808),
                             static_cast<QWidget*>(ui->id1811), static_cast<QWidget*>(ui->id1821),
                             static_cast<QWidget*>(ui->id1822), static_cast<QWidget*>(ui->id1823)})
        control->setEnabled(!applying);
}

void CNVPParaAdjust::OnOK()
{
    // ApplyParams gives 0 in two cases: before loading, where OK simply closes, and during a wait,
    // where OK does nothing. Otherwise the dialog closes after the read-back.
    if (!ApplyParams(kOkWaitMs, [this] { accept(); }) && !m_bApplying)
        accept();
}

void CNVPParaAdjust::OnApply()
{
    if (!bInitialised || m_bApplying)
        return;
    for (CNumSpinCtrl* crop : {ui->id1811, ui->id1821, ui->id1822, ui->id1823}) {
        const int value = SpinValueHeld(crop);
        // An odd crop of 37 shows as 36, the number that is sent.
        if (value & 1)
            crop->SetValue(value & ~1);
    }
    ApplyParams(kApplyWaitMs);
}

void CNVPParaAdjust::OnResetDefaults()
{
    if (m_bApplying)
        return;
    // Success is 0 from the network SDK but nonzero from the processor library.
    const bool reset = m_device.PlatformMode() ? m_device.ResetPlatform(nChannel) == 0
                                               : m_device.ResetParam(nChannel) != 0;
    if (!reset)
        return;
    // Cleared during the reload so that an apply set off while the spins are being filled sends
    // nothing.
    bInitialised = 0;
    LoadParams(nChannel);
    bInitialised = 1;
}

void CNVPParaAdjust::reject()
{
    // A set waiting for its read-back finishes first: the order of set, read and close holds.
    if (!m_bApplying)
        QDialog::reject();
}

// Goes through the whole group, not just the edit that had the key. With a limit of 255, "300"
// becomes "128" and "255" stays; text that is not a number counts as 0 and stays.
void CNVPParaAdjust::HoldEdits(std::initializer_list<QLineEdit*> edits, int limit)
{
    for (QLineEdit* edit : edits)
        if (edit->text().trimmed().toInt() > limit)
            edit->setText(QString::number(kNvpHeldValue));
}

bool CNVPParaAdjust::eventFilter(QObject* watched, QEvent* event)
{
    // The check waits for the release because the press has by then changed the text.
    if (event->type() != QEvent::KeyRelease || !IsNvpCheckedKey(static_cast<QKeyEvent*>(event)->key()))
        return QDialog::eventFilter(watched, event);
    const std::initializer_list<QLineEdit*> pictures = {ui->id1202, ui->id1204, ui->id1203, ui->id1205};
    const std::initializer_list<QLineEdit*> crops = {ui->id1206, ui->id1208, ui->id1210, ui->id1211};
    if (std::find(pictures.begin(), pictures.end(), watched) != pictures.end()) {
        HoldEdits(pictures, kNvpPictureMax);
        // The edit still gets its key release.
        return false;
    }
    if (std::find(crops.begin(), crops.end(), watched) != crops.end()) {
        HoldEdits(crops, kNvpCropMax);
        return false;
    }
    // Anywhere else in the dialog such a key release goes no further.
    return true;
}
