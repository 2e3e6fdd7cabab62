/*
 * Shows one timing entry in edit boxes with spin arrows, checks what was typed and stores it in
 * the custom table. SetTiming supplies the entry before the dialog runs, and m_Timing holds the
 * last accepted state, which GetTiming returns. Both apply and exit go through ReadBoxes, Refusal
 * and SaveToTable in that order, and m_Timing changes only when all of them succeed. The boxes are
 * read in two ways, by spin position and by text, and both readings must pass the check.
 */
#include "settings/PixelRateSetting.h"

#include "app/AlarmInfo.h"
#include "app/ControlId.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/ResolutionFileManger.h"
#include "app/StoreSaveNotice.h"
#include "devices/contrl/Contrl.h"
#include "settings/TimingClock.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_PixelRateSetting.h"

Q_LOGGING_CATEGORY(lcOutputTiming, "tessaly.settings.timing", QtWarningMsg)

namespace {

// Upper limit of the arrows for the eight porch, size, total and sync boxes. It limits the spin
// position, not the text ShowTiming puts into a box.
constexpr int kBoxRange = 10000;
constexpr int kMaxPixelRefresh = 300;

using Field = int tagRESOLUTION_TIMING::*;

}  // namespace

CPixelRateSetting::CPixelRateSetting(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CPixelRateSetting>())
{
    ui->setupUi(this);
    const std::pair<CSpinButtonCtrl*, QLineEdit*> buddies[] = {
        {ui->spinHFrontPorch, ui->editHFrontPorch}, {ui->spinHActive, ui->editHActive},
        {ui->spinHTotal, ui->editHTotal},           {ui->spinHSync, ui->editHSync},
        {ui->spinVFrontPorch, ui->editVFrontPorch}, {ui->spinVActive, ui->editVActive},
        {ui->spinVTotal, ui->editVTotal},           {ui->spinVSync, ui->editVSync},
        {ui->spinRefresh, ui->editRefresh},
    };
    // The buddies must be attached before OnInitDialog runs, since its ShowTiming writes through
    // GetBuddy.
    for (const auto& [spin, edit] : buddies)
        spin->SetBuddy(edit);
    connect(ui->buttonApply, &QPushButton::clicked, this, &CPixelRateSetting::OnApply);
    connect(ui->buttonExit, &QPushButton::clicked, this, &CPixelRateSetting::OnExit);
    connect(ui->buttonRestore, &QPushButton::clicked, this, &CPixelRateSetting::OnRestore);
    OnInitDialog();
}

// Defined where the generated Ui type is complete, as the unique_ptr member needs for deleting it.
CPixelRateSetting::~CPixelRateSetting() = default;

QWidget* CPixelRateSetting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

// Within this class only SendTiming uses these two values; editing and storing depend on the
// output type and index from SetTiming.
void CPixelRateSetting::SetTarget(int nWall, int nProcessorType)
{
    m_nWall = nWall;
    m_nProcessorType = nProcessorType;
}

int CPixelRateSetting::SetTiming(int nOutputType, int nIndex, tagRESOLUTION_TIMING timing)
{
    m_nOutputType = nOutputType;
    m_nIndex = nIndex;
    m_Timing = timing;
    ShowTiming();
    return 1;
}

// A null pointer is skipped and the result is still 1. Text typed but not yet stored is not
// included, because m_Timing changes only in SetTiming, after a successful save or on a restore.
int CPixelRateSetting::GetTiming(tagRESOLUTION_TIMING* pTiming) const
{
    if (pTiming)
        *pTiming = m_Timing;
    return 1;
}

void CPixelRateSetting::OnInitDialog()
{
    for (CSpinButtonCtrl* spin : {ui->spinHFrontPorch, ui->spinHActive, ui->spinHTotal, ui->spinHSync,
                                  ui->spinVFrontPorch, ui->spinVActive, ui->spinVTotal, ui->spinVSync})
        spin->SetRange32(0, kBoxRange);
    ui->spinRefresh->SetRange32(1, kMaxPixelRefresh);
    for (QComboBox* combo : {ui->comboHPolarity, ui->comboVPolarity}) {
        // The order of the items matters: the item index itself is stored as the polarity, 0 for
        // plus and 1 for minus, and the item data is not read here.
        combo->addItem(QStringLiteral("+"), 0);
        combo->addItem(QStringLiteral("-"), 1);
    }
    ShowTiming();
}

void CPixelRateSetting::ShowTiming()
{
    // In this dialog nPixelRate is the horizontal total and nLineRate the vertical total, whatever
    // their names suggest. ReadBoxes and SaveRecord use the same pairing, so the three have to be
    // changed together.
    const std::pair<CSpinButtonCtrl*, int> boxes[] = {
        {ui->spinHFrontPorch, m_Timing.nHFrontPorch}, {ui->spinHActive, m_Timing.nDeLength},
        {ui->spinHTotal, m_Timing.nPixelRate},        {ui->spinHSync, m_Timing.nHSyncWidth},
        {ui->spinVFrontPorch, m_Timing.nVFrontPorch}, {ui->spinVActive, m_Timing.nDeHeight},
        {ui->spinVTotal, m_Timing.nLineRate},         {ui->spinVSync, m_Timing.nVSyncWidth},
        {ui->spinRefresh, m_Timing.nRefreshRate},
    };
    for (const auto& [spin, value] : boxes) {
        spin->SetPos32(value);
        // The box shows the entry as it is, also a value beyond the arrows' range.
        spin->GetBuddy()->setText(QString::number(value));
    }
    ui->comboHPolarity->setCurrentIndex(m_Timing.nHPolarity);
    ui->comboVPolarity->setCurrentIndex(m_Timing.nVPolarity);
}

tagRESOLUTION_TIMING CPixelRateSetting::ReadBoxes() const
{
    // Starting from m_Timing carries over the fields that have no box, such as the id.
    tagRESOLUTION_TIMING t = m_Timing;
    const std::pair<CSpinButtonCtrl*, Field> boxes[] = {
        {ui->spinHFrontPorch, &tagRESOLUTION_TIMING::nHFrontPorch}, {ui->spinHActive, &tagRESOLUTION_TIMING::nDeLength},
        {ui->spinHTotal, &tagRESOLUTION_TIMING::nPixelRate},        {ui->spinHSync, &tagRESOLUTION_TIMING::nHSyncWidth},
        {ui->spinVFrontPorch, &tagRESOLUTION_TIMING::nVFrontPorch}, {ui->spinVActive, &tagRESOLUTION_TIMING::nDeHeight},
        {ui->spinVTotal, &tagRESOLUTION_TIMING::nLineRate},         {ui->spinVSync, &tagRESOLUTION_TIMING::nVSyncWidth},
    };
    for (const auto& [spin, field] : boxes) {
        const int typed = DecimalTextValue(spin->GetBuddy()->text());
        const int position = spin->GetPos32();
        // The spin position decides where it differs from the text: a text of 12000 beside a
        // position of 10000 yields 10000. SaveRecord takes the text instead.
        t.*field = typed == position ? typed : position;
    }
    t.nHPolarity = ui->comboHPolarity->currentIndex();
    t.nVPolarity = ui->comboVPolarity->currentIndex();
    // The refresh rate is read from its text alone, so the arrows' range of 1 to 300 does not
    // limit it here.
    t.nRefreshRate = DecimalTextValue(ui->editRefresh->text());
    // The offsets and the clock depend on the fields just read, so they are computed last.
    return WithDerivedValues(t);
}

tagRESOLUTION_TIMING CPixelRateSetting::SaveRecord(const tagRESOLUTION_TIMING& read) const
{
    // The copy brings the id and the derived values from ReadBoxes; the boxes' texts then replace
    // each field that has a box. The derived values are not computed again from those texts.
    tagRESOLUTION_TIMING r = read;
    r.nHFrontPorch = DecimalTextValue(ui->editHFrontPorch->text());
    r.nDeLength = DecimalTextValue(ui->editHActive->text());
    r.nPixelRate = DecimalTextValue(ui->editHTotal->text());
    r.nHSyncWidth = DecimalTextValue(ui->editHSync->text());
    r.nVFrontPorch = DecimalTextValue(ui->editVFrontPorch->text());
    r.nDeHeight = DecimalTextValue(ui->editVActive->text());
    r.nLineRate = DecimalTextValue(ui->editVTotal->text());
    r.nVSyncWidth = DecimalTextValue(ui->editVSync->text());
    r.nHPolarity = ui->comboHPolarity->currentIndex();
    r.nVPolarity = ui->comboVPolarity->currentIndex();
    r.nRefreshRate = DecimalTextValue(ui->editRefresh->text());
    return r;
}

QString CPixelRateSetting::Refusal(const tagRESOLUTION_TIMING& read) const
{
    QString refusal = TimingRefusal(read, m_nOutputType);
    // The texts can differ from the spin positions, so the record that will really be stored gets
    // its own check. The first reason found is the one reported.
    if (refusal.isEmpty())
        refusal = TimingRefusal(SaveRecord(read), m_nOutputType);
    return refusal;
}

bool CPixelRateSetting::SaveToTable(const tagRESOLUTION_TIMING& read)
{
    CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    if (tables->SetResolutionItem(m_nOutputType, SaveRecord(read)))
        return true;
    // The table put the entry back as its file keeps it: said here, where it was typed.
    ShowPrompt(StoreEditPutBackText(tables->CustomPath(m_nOutputType), GetLanguageIndex()));
    return false;
}

void CPixelRateSetting::OnApply()
{
    const tagRESOLUTION_TIMING read = ReadBoxes();
    const QString refusal = Refusal(read);
    if (!refusal.isEmpty()) {
        CAlarmInfo box;
        box.SetText(refusal);
        box.DoModal();
        return;
    }
    // m_Timing follows only a successful save, so after a refusal or a put-back the opener can
    // still get the previous timing.
    if (SaveToTable(read))
        m_Timing = read;
}

void CPixelRateSetting::OnExit()
{
    tagRESOLUTION_TIMING read = ReadBoxes();
    const QString refusal = Refusal(read);
    if (!refusal.isEmpty()) {
        // The opener keeps the timing it had rather than take one no output runs with.
        CAlarmInfo box;
        box.SetText(refusal);
        box.DoModal();
        // done is called directly because reject is overridden to run OnExit, and calling it here
        // would start the same check and message over again.
        done(QDialog::Rejected);
        return;
    }
    // Set before the save, because SaveRecord copies the id from this timing and the table gets
    // the entry under the index given to SetTiming.
    read.nId = m_nIndex;
    if (!SaveToTable(read)) {
        // Nor one its table put back: the opener keeps the timing it had, as the table does.
        done(QDialog::Rejected);
        return;
    }
    m_Timing = read;
    done(QDialog::Accepted);
}

// QDialog sends Escape and the close box here, so leaving the dialog by either also stores the
// boxes.
void CPixelRateSetting::reject()
{
    OnExit();
}

void CPixelRateSetting::OnRestore()
{
    qCDebug(lcOutputTiming, "m_PixelIndex=%d", m_nIndex);
    CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    tables->RestoreStandardItem(m_nOutputType, m_nIndex);
    qCDebug(lcOutputTiming, "****1CResolutionFileManger::GetInst()->GetResolutionItem");
    tagRESOLUTION_TIMING entry;
    // The entry is read back from the table after the restore; if that fails, m_Timing and the
    // boxes keep what they had. Leaving through OnExit afterwards stores the restored values like
    // any typed ones.
    if (!tables->GetResolutionItem(m_nOutputType, m_nIndex, &entry))
        return;
    qCDebug(lcOutputTiming, "****2CResolutionFileManger::GetInst()->GetResolutionItem = %dX%d@%d", entry.nDeLength,
            entry.nDeHeight, entry.nRefreshRate);
    m_Timing = entry;
    ShowTiming();
}

// Works from m_Timing, not from the boxes, so edits count only once they are stored. The check
// runs again because SetTiming accepts a timing unchecked.
int CPixelRateSetting::SendTiming()
{
    if (!TimingRefusal(m_Timing, m_nOutputType).isEmpty())
        return 0;
    if (m_nProcessorType == 5) {
        // Channel 0: every output of the mixed matrix, whose one wall is wall 0; the timing as it
        // stands, without interlace values.
        tagOUTPUT_CHANNL_RESOLUTION channels = MakeTimingRecordEx(0, m_Timing);
        // Written after MakeTimingRecordEx so that the total from m_Timing stands, whatever the
        // conversion put there.
        channels.nPixelRate = m_Timing.nPixelRate;
        channels.nInterlaceV = 0;
        channels.nInterlaceH = 0;
        const int result = KORVATHS_500_SetScreenWallResolution(g_lDeviceHandle, &channels);
        if (result)
            g_CurOutputTiming[0] = MakeTimingRecord(MakeTimingRecordShort(0, m_Timing));
        return result;
    }
    const tagSCREEN_RESOLUTIONEX record = MakeTimingRecordShort(m_nWall, m_Timing);
    const int result = HT_SetScreenWallResolution(g_lDeviceHandle, &record);
    // The bounds protect the array of current timings: walls 0 to 3 have an entry, and a failed
    // send leaves the old one in place.
    if (result && m_nWall >= 0 && m_nWall < 4)
        g_CurOutputTiming[m_nWall] = MakeTimingRecord(record);
    return result;
}
