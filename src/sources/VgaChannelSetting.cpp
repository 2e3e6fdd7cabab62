/*
 * Edits one channel's sampling in text fields paired with spins. The first show sets the ranges
 * and starts a short timer, whose tick loads the channel and sets m_bReady; Apply does nothing
 * before that. The channel record holds start and end positions while the fields show start and
 * size, so Load and Apply convert in opposite directions and must be changed together. A reset
 * goes through the same Load, at once on the platform path and after a wait on the direct one.
 */
#include "sources/VgaChannelSetting.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Helpers.h"
#include "app/TessalyApp.h"
#include "controls/NumSpinCtrl.h"
#include "sources/VgaChannelCalls.h"

#include "ui_VgaChannelSetting.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>

#include <tuple>

namespace {

constexpr int kLoadDelayMs = 10;
// The card needs this long after a reset before it reports its own sampling.
constexpr int kResetSettleMs = 100;
// The phase is kept in eighths of the step the operator sees.
constexpr int kPhaseUnits = 8;

}  // namespace

CVgaChannelSetting::CVgaChannelSetting(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CVgaChannelSetting>())
{
    ui->setupUi(this);
    // Each spin with the edit it drives; OnInitDialog gives the ranges in the same order.
    const std::pair<CNumSpinCtrl*, QLineEdit*> pairs[] = {
        {ui->id1208, ui->id1286}, {ui->id1209, ui->id1287}, {ui->id1203, ui->id1281}, {ui->id1201, ui->id1200},
        {ui->id1204, ui->id1282}, {ui->id1205, ui->id1283}, {ui->id1206, ui->id1284}, {ui->id1207, ui->id1285},
    };
    for (const auto& [spin, edit] : pairs) {
        spin->SetBuddy(edit);
        // The end of a scroll on one spin writes the whole record, not just that spin's value.
        connect(spin, &CNumSpinCtrl::EndScroll, this, &CVgaChannelSetting::Apply);
    }
    connect(ui->id3, &QPushButton::clicked, this, &CVgaChannelSetting::OnRestoreDefaults);
    connect(ui->id1733, &QPushButton::clicked, this, &CVgaChannelSetting::OnApplyButton);
    connect(ui->id1, &QPushButton::clicked, this, &CVgaChannelSetting::OnOK);
    connect(ui->id2, &QPushButton::clicked, this, &CVgaChannelSetting::reject);
    ApplyDialogTemplate(this);
}

CVgaChannelSetting::~CVgaChannelSetting() = default;

int CVgaChannelSetting::SetChannel(int channel)
{
    m_nChannel = channel;
    return 1;
}

QWidget* CVgaChannelSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CVgaChannelSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CVgaChannelSetting::OnInitDialog()
{
    ui->id3->setFont(font());
    ui->id1733->setFont(font());
    // The screen's centre less the dialog's own centre gives its top left corner: on a 1920 by
    // 1080 area a 400 by 300 dialog goes to 959 - 199 = 760, 539 - 149 = 390.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Ranges only: the edits keep their text until the channel is read.
    const std::tuple<CNumSpinCtrl*, int, int> ranges[] = {
        {ui->id1208, 256, 1},  {ui->id1209, 256, 1},  {ui->id1203, 4096, 1}, {ui->id1201, 32, 1},
        {ui->id1204, 4096, 1}, {ui->id1205, 4096, 2}, {ui->id1206, 4096, 1}, {ui->id1207, 4096, 2},
    };
    // Width and height step by 2, so scrolling from an even size stays even; the other spins step
    // by 1.
    for (const auto& [spin, max, step] : ranges) {
        spin->SetDecimalPlaces(0);
        spin->SetRangeAndDelta(0, max, step);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->id1286), static_cast<QWidget*>(ui->id1208), static_cast<QWidget*>(ui->id1281),
                       static_cast<QWidget*>(ui->id1203), static_cast<QWidget*>(ui->id1200), static_cast<QWidget*>(ui->id1201)})
        w->setEnabled(true);
    // The cards take no brightness from the operator.
    ui->id1287->setEnabled(false);
    ui->id1209->setEnabled(false);
    // The id is kept so that timerEvent can tell this timer from others the base class may own.
    m_nTimerId = startTimer(kLoadDelayMs);
}

void CVgaChannelSetting::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nTimerId) {
        QDialog::timerEvent(event);
        return;
    }
    // startTimer repeats until killed, so it is stopped at the first tick to load just once.
    killTimer(m_nTimerId);
    m_nTimerId = 0;
    // Held at 0 while Load fills the edits, so a spin reacting to them cannot write back.
    m_bReady = 0;
    Load();
    update();
    m_bReady = 1;
}

void CVgaChannelSetting::ShowConfig(int contrast, int brightness, int frequency, int phase, int left, int width, int top,
                                    int height)
{
    const std::pair<QLineEdit*, int> shown[] = {
        {ui->id1286, contrast}, {ui->id1287, brightness}, {ui->id1281, frequency}, {ui->id1200, phase},
        {ui->id1282, left},     {ui->id1283, width},      {ui->id1284, top},       {ui->id1285, height},
    };
    for (const auto& [edit, value] : shown)
        edit->setText(QString::asprintf("%d", value));
}

bool CVgaChannelSetting::Load()
{
    tagVGAChannelConfig c;
    if (!sources::ReadVgaChannel(m_nChannel, &c))
        return false;
    // The end position belongs to the area, hence the + 1: start 10 and end 1033 show as width
    // 1024. The phase is an integer division, so 128 shows as 16.
    ShowConfig(c.nContrast, c.nBrightness, c.nFrequency, c.nPhase / kPhaseUnits, c.nHStart, c.nHEnd - c.nHStart + 1,
               c.nVStart, c.nVEnd - c.nVStart + 1);
    return true;
}

void CVgaChannelSetting::Apply()
{
    // The channel is -1 until SetChannel is called.
    if (m_nChannel < 0 || !m_bReady)
        return;
    const int left = DecimalTextToInt(ui->id1282->text());
    const int top = DecimalTextToInt(ui->id1284->text());
    const int width = static_cast<int>(ui->id1205->GetValue());
    const int height = static_cast<int>(ui->id1207->GetValue());
    tagVGAChannelConfig c;
    c.nChannel = m_nChannel;
    c.nContrast = DecimalTextToInt(ui->id1286->text());
    c.nBrightness = DecimalTextToInt(ui->id1287->text());
    c.nFrequency = static_cast<int>(ui->id1203->GetValue());
    // Back to the stored unit: 16 in the field is sent as 128.
    c.nPhase = DecimalTextToInt(ui->id1200->text()) * kPhaseUnits;
    c.nHStart = left;
    // The inverse of Load: start 10 and width 1024 give end 1033.
    c.nHEnd = left + width - 1;
    c.nVStart = top;
    c.nVEnd = top + height - 1;
    c.nReserved = 0;
    sources::WriteVgaChannel(c);
}

// Run by the Apply button and OK; the end of a scroll goes to Apply directly. An odd 1023 becomes
// 1022, and an even value keeps its text.
void CVgaChannelSetting::EvenSampleSize()
{
    // The cards sample an even number of pixels and lines.
    for (QLineEdit* edit : {ui->id1283, ui->id1285}) {
        const int value = DecimalTextToInt(edit->text());
        if (value % 2 != 0)
            edit->setText(QString::asprintf("%d", value - 1));
    }
}

void CVgaChannelSetting::OnApplyButton()
{
    EvenSampleSize();
    Apply();
}

void CVgaChannelSetting::OnOK()
{
    EvenSampleSize();
    Apply();
    accept();
}

void CVgaChannelSetting::OnRestoreDefaults()
{
    // A second press during the wait is ignored, so one reset has one reload.
    if (m_nChannel < 0 || m_bResetPending)
        return;
    sources::ResetVgaChannel(m_nChannel);
    if (theApp.g_PlatformLogin.nEnable == 1) {
        FinishReset();
        return;
    }
    m_bResetPending = true;
    // The dialog is the context object, so the reload is dropped if it is destroyed during the
    // wait.
    QTimer::singleShot(kResetSettleMs, this, [this] {
        m_bResetPending = false;
        FinishReset();
    });
}

void CVgaChannelSetting::FinishReset()
{
    // When the read fails the edits keep their text, and the middle values are not put in either.
    if (!Load())
        return;
    // The middle of each range, for the operator to start from.
    ui->id1286->setText(QStringLiteral("128"));
    ui->id1287->setText(QStringLiteral("128"));
    // The middle of 0 to 32, in the operator's steps; Apply would send it as 16 * 8 = 128.
    ui->id1200->setText(QStringLiteral("16"));
    update();
}
