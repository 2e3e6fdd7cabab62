/*
 * Moves eight picture and crop values between the spins and one input of the device. LoadValues
 * fills the spins and ApplyValues sends all eight together, on a spin's release or on a key
 * release that eventFilter picks out. bInitialised stands between the two: it is 0 during the
 * first load and during the reload after a reset, so that spins being filled can't send their
 * half-loaded state back.
 */
#include "sources/ContrlPanelDataVideo16.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "cameras/CameraDialogText.h"
#include "controls/NumSpinCtrl.h"
#include "settings/NvpParamDevice.h"

#include "ui_ContrlPanelDataVideo16.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kVideo16SpinMax = 255;

// Clamped again here, so the record stays within 0..255 whatever the spin returns.
int Video16SpinValue(const CNumSpinCtrl* spin)
{
    return std::clamp(static_cast<int>(spin->GetValue()), 0, kVideo16SpinMax);
}

}  // namespace

// The device is held by reference, so one passed in has to outlive the panel.
CContrlPanelData_Video16::CContrlPanelData_Video16(QWidget* parent, INvpParamDevice* device)
    : CCardPopup(parent), ui(std::make_unique<Ui::CContrlPanelData_Video16>()),
      m_device(device ? *device : CNvpParamDevice::Program())
{
    ui->setupUi(this);
    // The ids don't run in order. The pairs go contrast, brightness, saturation, grey, then the
    // left, right, top and bottom crops, the order in which LoadValues lists the spins too.
    const std::pair<CNumSpinCtrl*, QLineEdit*> buddies[] = {
        {ui->id1810, ui->id1817}, {ui->id1811, ui->id1818}, {ui->id1812, ui->id1819}, {ui->id1808, ui->id1820},
        {ui->id1809, ui->id1829}, {ui->id1813, ui->id1830}, {ui->id1814, ui->id1831}, {ui->id1815, ui->id1832}};
    for (const auto& [spin, edit] : buddies) {
        spin->SetBuddy(edit);
        SetupNumSpinCtrl2(spin, 0, kVideo16SpinMax, 1);
        connect(spin, &CNumSpinCtrl::EndScroll, this, [this] { ApplyValues(); });
    }
    connect(ui->id4, &QPushButton::clicked, this, &CContrlPanelData_Video16::OnReset);
    connect(ui->id1, &QPushButton::clicked, this, &QWidget::hide);
    RelabelCameraDialog(this, {"图像参数", "圖像參數", "Picture"},
                        {{"labelContrast", {"对比度", "對比度", "Contrast"}},
                         {"labelBrightness", {"亮度", "亮度", "Brightness"}},
                         {"labelSaturation", {"饱和度", "飽和度", "Saturation"}},
                         {"labelGrey", {"灰度", "灰度", "Grey"}},
                         {"id1825", {"左", "左", "Left"}},
                         {"id1826", {"右", "右", "Right"}},
                         {"id1827", {"上", "上", "Top"}},
                         {"id1828", {"下", "下", "Bottom"}},
                         {"id4", {"重置", "重置", "Reset"}},
                         {"id1", {"确定", "確定", "OK"}}});
    ApplyDialogTemplate(this);
    // findChildren goes through all levels but finds only widgets that exist now, so this stays
    // last; a control added later would not be filtered.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

CContrlPanelData_Video16::~CContrlPanelData_Video16() = default;

QWidget* CContrlPanelData_Video16::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CContrlPanelData_Video16::showEvent(QShowEvent* event)
{
    CCardPopup::showEvent(event);
    // Only the first show loads, from the channel and type set until then; later shows keep what
    // the spins hold.
    if (!m_bShown) {
        m_bShown = true;
        LoadValues(nChannel, nInputType);
        bInitialised = 1;
    }
}

std::vector<CardPicture> CContrlPanelData_Video16::Connectors() const
{
    if (nInputType != 9 && nInputType != 10)
        return {};
    return {cardpanel::InputPicture(nInputType, 1)};
}

// Channel and type are stored and the picture is repainted even when no values follow: with a
// channel of 0 or less the spins keep their contents.
void CContrlPanelData_Video16::LoadValues(int channel, int type)
{
    nChannel = channel;
    nInputType = type;
    update();
    if (channel <= 0)
        return;
    tagNVPParamConfig record;
    if (!ReadProcessorNvp(m_device, channel, &record))
        return;
    // The plain record carries no crops.
    ShowNvpValues(record, m_device.ExtendedParams(),
                  {ui->id1810, ui->id1811, ui->id1812, ui->id1808, ui->id1809, ui->id1813, ui->id1814, ui->id1815});
}

// The result 1 says that the record was handed over, not that the processor took it; what the send
// call reports is not looked at.
int CContrlPanelData_Video16::ApplyValues()
{
    if (!bInitialised || nChannel <= 0)
        return 0;
    tagNVPParamConfig record;
    record.nChannel = nChannel;
    record.nContrast = Video16SpinValue(ui->id1810);
    record.nBrightness = Video16SpinValue(ui->id1811);
    record.nSaturation = Video16SpinValue(ui->id1812);
    record.nGrey = Video16SpinValue(ui->id1808);
    record.nCropLeft = Video16SpinValue(ui->id1809);
    record.nCropRight = Video16SpinValue(ui->id1813);
    record.nCropTop = Video16SpinValue(ui->id1814);
    record.nCropBottom = Video16SpinValue(ui->id1815);
    SendProcessorNvp(m_device, record);
    return 1;
}

bool CContrlPanelData_Video16::ProcessorReached() const
{
    return !m_device.PlatformMode();
}

void CContrlPanelData_Video16::OnReset()
{
    // A refused reset leaves before the flag is touched, so the spins stay as they are and can
    // still be applied.
    if (nChannel <= 0 || m_device.ResetParam(nChannel) == 0)
        return;
    // Cleared for the reload: a spin that signals while it is being filled finds ApplyValues shut.
    bInitialised = 0;
    LoadValues(nChannel, nInputType);
    bInitialised = 1;
}

// Returning true stops an event in Qt, false lets the edit have it as well. A checked key released
// in one of the four picture edits sends all eight values and then goes on to the edit; released
// in any other child it ends here.
bool CContrlPanelData_Video16::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    if (event->type() != QEvent::KeyRelease || !IsNvpCheckedKey(static_cast<QKeyEvent*>(event)->key()))
        return CCardPopup::eventFilter(watched, event);
    for (QLineEdit* picture : {ui->id1817, ui->id1818, ui->id1819, ui->id1820})
        if (watched == picture) {
            ApplyValues();
            return false;
        }
    // A digit typed in a crop edit waits for the next spin release or picture edit.
    return true;
}
