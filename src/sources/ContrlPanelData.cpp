/*
 * Shows one input card and, for type 1, edits the sampling of its channel. SetCardInfo stores
 * channel and type and picks the controls, LoadVgaConfig fills the spins from the channel, and
 * OnApply writes them all back as one record. A reset opens the way for that: OnReset sends it and
 * starts a timer, FinishReset then reloads the spins and sets m_bResetDone, without which OnApply
 * returns early. Writing an EDID file doesn't depend on the reset.
 */
#include "sources/ContrlPanelData.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "controls/NumSpinCtrl.h"
#include "sources/EdidFile.h"
#include "sources/VgaChannelCalls.h"

#include "ui_ContrlPanelData.h"

#include <QTimer>

#include <tuple>

namespace {

// The card needs this long after a reset before it reports its own sampling.
constexpr int kResetSettleMs = 200;
// The phase is kept in eighths of the step the operator sees.
constexpr int kPhaseUnits = 8;
// Middle of the 0..255 contrast and brightness spins.
constexpr int kMiddleLevel = 128;
// Middle of the 0..32 phase spin; Apply sends it as 16 * 8 = 128.
constexpr int kMiddlePhase = 16;

// Result 1 is success and 0 gives the invalid-file text; any other value is reported as a failed
// update.
QString EdidText(int result, int channel)
{
    if (result == 1)
        return LanguageText("更新#%1通道的EDIT信息成功!!", "更新#%1通道的EDIT信息成功!!",
                            "Update channel #%1 EDIT data successfully!!")
            .arg(channel);
    if (result != 0)
        return LanguageText("更新#%1通道的EDIT信息失败!!", "更新#%1通道的EDIT信息失敗!!",
                            "Update channel #%1 EDIT data unsuccessfully!!")
            .arg(channel);
    return InvalidEdidText();
}

}  // namespace

CContrlPanelData::CContrlPanelData(QWidget* parent) : CCardPopup(parent), ui(std::make_unique<Ui::CContrlPanelData>())
{
    ui->setupUi(this);
    // Spin, its edit box and its upper limit; the lower limit is 0 and the step 1 for all.
    const std::tuple<CNumSpinCtrl*, QLineEdit*, int> spins[] = {
        {ui->id1609, ui->id1608, 255},   {ui->id1611, ui->id1610, 255},   {ui->id1613, ui->id1612, 10000},
        {ui->id1615, ui->id1614, 32},    {ui->id1204, ui->id1282, 10000}, {ui->id1205, ui->id1284, 10000},
        {ui->id1206, ui->id1283, 10000}, {ui->id1207, ui->id1285, 10000},
    };
    for (const auto& [spin, edit, max] : spins) {
        spin->SetBuddy(edit);
        spin->SetRangeAndDelta(0, max, 1);
        // Letting go of any one spin sends the whole record, not just the value that changed.
        connect(spin, &CNumSpinCtrl::EndScroll, this, &CContrlPanelData::OnApply);
    }
    connect(ui->id1831, &QPushButton::clicked, this, &CContrlPanelData::OnApply);
    connect(ui->id4, &QPushButton::clicked, this, &CContrlPanelData::OnReset);
    connect(ui->id3, &QPushButton::clicked, this, &CContrlPanelData::OnEdid);
    connect(ui->id1, &QPushButton::clicked, this, &CContrlPanelData::accept);
    connect(ui->id2, &QPushButton::clicked, this, &CContrlPanelData::accept);
    ApplyDialogTemplate(this);
    ShowControlsForType();
}

CContrlPanelData::~CContrlPanelData() = default;

QWidget* CContrlPanelData::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CContrlPanelData::SetCardInfo(int channel, int type, int channel2, int type2)
{
    m_nChannel = channel;
    m_nType = channel == -1 ? 0 : type;
    m_nChannel2 = channel2;
    m_nType2 = channel2 == -1 ? 0 : type2;
    ShowControlsForType();
    update();
}

// Sets the visibility of every type-dependent control anew, so little depends on the type shown
// before. Type 1 gets the parameters with reset, apply and OK; other types get the single close
// button id2. The EDID button is placed first and then hidden or replaced by id5 for the types
// that call for it.
void CContrlPanelData::ShowControlsForType()
{
    // Analogue video and audio cards keep the controls as they stand.
    if (m_nType == 10 || m_nType == 13)
        return;
    const bool vga = m_nType == 1;
    QWidget* const parameters[] = {ui->labelContrast, ui->id1608, ui->id1609, ui->labelBrightness, ui->id1610,
                                   ui->id1611,        ui->labelFrequency, ui->id1612, ui->id1613, ui->labelPhase,
                                   ui->id1614,        ui->id1615, ui->labelLeft, ui->id1282, ui->id1204,
                                   ui->labelTop,      ui->id1284, ui->id1205, ui->labelWidth, ui->id1283,
                                   ui->id1206,        ui->labelHeight, ui->id1285, ui->id1207, ui->id4,
                                   ui->id1,           ui->id1831};
    for (QWidget* w : parameters)
        w->setVisible(vga);
    ui->id2->setVisible(!vga);
    ui->id5->setVisible(false);
    ui->id3->setVisible(true);
    QRect edid = ui->id3->geometry();
    if (vga) {
        // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first free one
        // and 10 is the gap: a reset button at y 100 with height 20 has bottom 119 and puts the
        // EDID button at y 130.
        edid.moveTopLeft(QPoint(ui->id4->x(), ui->id4->geometry().bottom() + 1 + 10));
    } else {
        // Ends 10 pixels left of the close button: with that at x 200 and an EDID button 60 wide,
        // x becomes 130.
        edid.moveTopLeft(QPoint(ui->id2->x() - 10 - edid.width(), ui->id2->y()));
    }
    ui->id3->setGeometry(edid);
    ui->id5->setGeometry(edid);
    if (m_nType == 11 || m_nType == 14) {
        ui->id3->setVisible(false);
        ui->id5->setVisible(true);
    } else if (m_nType == 3 || m_nType == 7 || m_nType == 8 || m_nType == 9 || m_nType == 12) {
        ui->id3->setVisible(false);
    }
}

void CContrlPanelData::LoadVgaConfig(int channel)
{
    if (m_nType != 1)
        return;
    tagVGAChannelConfig config;
    if (!sources::ReadVgaChannel(channel, &config))
        return;
    ui->id1609->SetValue(config.nContrast);
    ui->id1611->SetValue(config.nBrightness);
    ui->id1613->SetValue(config.nFrequency);
    // Whole division drops the remainder: a phase of 130 shows as 16 and goes back as 128.
    ui->id1615->SetValue(config.nPhase / kPhaseUnits);
    ui->id1204->SetValue(config.nHStart);
    // Start and end both belong to the area, hence the + 1: 100 to 1123 is 1024 wide. OnApply does
    // the reverse, 100 + 1024 - 1 = 1123.
    ui->id1206->SetValue(config.nHEnd - config.nHStart + 1);
    ui->id1205->SetValue(config.nVStart);
    ui->id1207->SetValue(config.nVEnd - config.nVStart + 1);
}

void CContrlPanelData::OnApply()
{
    if (m_nChannel < 0 || !m_bResetDone)
        return;
    tagVGAChannelConfig config;
    config.nChannel = m_nChannel;
    config.nContrast = static_cast<int>(ui->id1609->GetValue());
    config.nBrightness = static_cast<int>(ui->id1611->GetValue());
    config.nFrequency = static_cast<int>(ui->id1613->GetValue());
    config.nPhase = static_cast<int>(ui->id1615->GetValue()) * kPhaseUnits;
    config.nHStart = static_cast<int>(ui->id1204->GetValue());
    config.nHEnd = config.nHStart + static_cast<int>(ui->id1206->GetValue()) - 1;
    config.nVStart = static_cast<int>(ui->id1205->GetValue());
    config.nVEnd = config.nVStart + static_cast<int>(ui->id1207->GetValue()) - 1;
    sources::WriteVgaChannel(config);
}

void CContrlPanelData::OnReset()
{
    // A second press while the first reset is still settling is ignored.
    if (m_nChannel <= 0 || m_bResetPending)
        return;
    sources::ResetVgaChannel(m_nChannel);
    m_bResetPending = true;
    // With this panel as the timer's context, Qt drops the call if the panel is destroyed before
    // the time is up.
    QTimer::singleShot(kResetSettleMs, this, &CContrlPanelData::FinishReset);
}

void CContrlPanelData::FinishReset()
{
    m_bResetPending = false;
    // Read before the middle values are set, or the load would overwrite them. Frequency and area
    // thus stay as the card reported them.
    LoadVgaConfig(m_nChannel);
    ui->id1609->SetValue(kMiddleLevel);
    ui->id1611->SetValue(kMiddleLevel);
    ui->id1615->SetValue(kMiddlePhase);
    m_bResetDone = true;
}

void CContrlPanelData::OnEdid()
{
    const QString path = ChooseEdidFile(this);
    // An empty path means that no file was chosen: nothing is written and no prompt appears.
    if (path.isEmpty())
        return;
    const int result = m_nChannel >= 0 ? WriteChannelEdid(m_nChannel, path) : 0;
    ShowPrompt(EdidText(result, m_nChannel));
}

std::vector<CardPicture> CContrlPanelData::Connectors() const
{
    // The 1 asks for the HDMI picture where the card type leaves the signal kind open. Type 3
    // shows its connector twice, type 7 none.
    const CardPicture connector = cardpanel::InputPicture(m_nType, 1);
    if (connector == CardPicture::None || m_nType == 7)
        return {};
    if (m_nType == 3)
        return {connector, connector};
    return {connector};
}
