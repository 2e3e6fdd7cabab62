/*
 * Edits the rectangle that is kept of one channel's picture through four spin boxes and exchanges
 * it with the processor through g_lDeviceHandle. SetChannel has to come before the first show,
 * because that show sets the ranges and reads the crop of the channel known by then. Applying and
 * resetting each build a new record, one from the boxes and one from the stored size. Only the
 * channel, its size and the first-show flag are held in the dialog itself.
 */
#include "settings/CutImageBlackEdgeDlg.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "controls/NumSpinCtrl.h"
#include "devices/contrl/Contrl.h"

#include "ui_CutImageBlackEdgeDlg.h"

namespace {

constexpr int kMaxValue = 10000;

}  // namespace

CCutImageBlackEdgeDlg::CCutImageBlackEdgeDlg(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCutImageBlackEdgeDlg>())
{
    ui->setupUi(this);
    ui->id1255->SetBuddy(ui->id1200);
    ui->id1256->SetBuddy(ui->id1201);
    // The vertical pairs cross over: the start box 1257 goes with 1203 and the height box 1258
    // with 1202.
    ui->id1257->SetBuddy(ui->id1203);
    ui->id1258->SetBuddy(ui->id1202);
    connect(ui->id3, &QPushButton::clicked, this, &CCutImageBlackEdgeDlg::OnApply);
    connect(ui->id1, &QPushButton::clicked, this, &CCutImageBlackEdgeDlg::OnOK);
    connect(ui->id4, &QPushButton::clicked, this, &CCutImageBlackEdgeDlg::OnReset);
    connect(ui->id2, &QPushButton::clicked, this, &CCutImageBlackEdgeDlg::reject);
    ApplyDialogTemplate(this);
}

CCutImageBlackEdgeDlg::~CCutImageBlackEdgeDlg() = default;

void CCutImageBlackEdgeDlg::SetChannel(int channel, int maxWidth, int maxHeight)
{
    m_nChannel = channel;
    m_nMaxWidth = maxWidth;
    m_nMaxHeight = maxHeight;
}

QWidget* CCutImageBlackEdgeDlg::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CCutImageBlackEdgeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A hidden dialog gets this event again when it is shown again; the flag keeps that from
    // overwriting typed values with a new read.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CCutImageBlackEdgeDlg::OnInitDialog()
{
    // One range serves all four boxes; the channel's own limits are tested in OnApply.
    for (CNumSpinCtrl* spin : {ui->id1255, ui->id1256, ui->id1257, ui->id1258})
        spin->SetRangeAndDelta(0, kMaxValue, 1);
    KORVATHS_500_CVBS_CUT_IMAGE cut;
    cut.nChannel = m_nChannel;
    // The read's result is not looked at: a channel that reports nothing shows zeros.
    KORVATHS_500_CVBS_ReadCutBlackEdge(g_lDeviceHandle, &cut);
    ui->id1255->SetValue(cut.nHStart);
    ui->id1256->SetValue(cut.nHWidth);
    ui->id1257->SetValue(cut.nVStart);
    ui->id1258->SetValue(cut.nVHeight);
}

bool CCutImageBlackEdgeDlg::OnApply()
{
    KORVATHS_500_CVBS_CUT_IMAGE cut;
    cut.nChannel = m_nChannel;
    cut.nHStart = static_cast<int>(ui->id1255->GetValue());
    cut.nHWidth = static_cast<int>(ui->id1256->GetValue());
    cut.nVStart = static_cast<int>(ui->id1257->GetValue());
    cut.nVHeight = static_cast<int>(ui->id1258->GetValue());
    // Start plus extent may equal the size: at a width of 1920, start 100 with width 1820 passes
    // and 1821 is refused.
    if (m_nMaxWidth < cut.nHStart + cut.nHWidth || m_nMaxHeight < cut.nVStart + cut.nVHeight) {
        ShowPrompt(LanguageText("非法参数", "非法參數", "Invalid parameter"));
        return false;
    }
    return KORVATHS_500_CVBS_CutBlackEdge(g_lDeviceHandle, &cut) != 0;
}

void CCutImageBlackEdgeDlg::OnOK()
{
    if (OnApply())
        accept();
}

void CCutImageBlackEdgeDlg::OnReset()
{
    ui->id1255->SetValue(0);
    ui->id1256->SetValue(m_nMaxWidth);
    ui->id1257->SetValue(0);
    ui->id1258->SetValue(m_nMaxHeight);
    KORVATHS_500_CVBS_CUT_IMAGE cut;
    cut.nChannel = m_nChannel;
    cut.nHWidth = m_nMaxWidth;
    cut.nVHeight = m_nMaxHeight;
    KORVATHS_500_CVBS_CutBlackEdge(g_lDeviceHandle, &cut);
}
