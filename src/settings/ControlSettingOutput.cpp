/*
 * Shows and reads back the output settings of one wall. The constructor wires the controls and
 * fills them from the panel record; SetWallValues later loads the wall's values and GetWallValues
 * collects them again. m_nOutputType picks the timing table, and the trackbar position is looked
 * up in that table for the label, the tooltip and the returned timing. For an LED wall the rows
 * and columns are worked out from the total size and the unit size printed in the label, so the
 * label has to be current before the grid is recomputed.
 */
#include "settings/ControlSettingOutput.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModuleConfig.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "scenes/SceneStore.h"
#include "settings/DivideRoundUp.h"
#include "settings/PixelRateSetting.h"
#include "settings/WallOutputValues.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_ControlSettingOutput.h"

#include <QButtonGroup>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace {

// Gaps may be negative: the spin buttons run from -10240 to 10240.
constexpr int kGapRange = 10240;
constexpr int kLedMaxWidth = 50000;
constexpr int kLedMaxHeight = 40000;
// One more than this serves as the marker for an unusable bank box, so the range of the spins and
// BankValue both depend on it.
constexpr int kMaxBankValue = 9;
constexpr int kLogicalScreens = 20;

// One runner shared by all pages, built on first use. It is empty until SetAdvancedTimingRunner
// fills it, and OnAdvancedTiming takes an empty one as the request for the standard dialog.
CControlSettingOutput::AdvancedTimingRunner& Runner()
{
    static CControlSettingOutput::AdvancedTimingRunner runner;
    return runner;
}

// The program's way: the custom-timing dialog, modal over the page.
bool RunPixelRateSetting(QWidget* parent, const tagAdvancedTimingRequest& request, tagRESOLUTION_TIMING* pResult)
{
    CPixelRateSetting dialog(parent);
    dialog.SetTarget(request.nWall, request.nProcessorType);
    dialog.SetTiming(request.nOutputType, request.nIndex, request.entry);
    // On cancel *pResult stays untouched, so a caller may use it only after a true return.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetTiming(pResult);
    return true;
}

// The bank boxes hold 0..9. A box outside that (or without a number) counts as 10, which clears
// its bank, rather than being cut to a value the operator did not type.
int BankValue(const CSpinButtonCtrl* spin)
{
    bool error = false;
    const int value = spin->GetPos32(&error);
    return error ? kMaxBankValue + 1 : value;
}

// The range matches the button ids 0..3 of m_outputTypes. A record can carry another type, and
// then no radio and no timing search apply.
bool IsOutputType(int type)
{
    return type >= 0 && type <= 3;
}

}  // namespace

// pPanels is borrowed, not owned: the array must hold four records and outlive the page, because
// FrameRecord reads and writes through it. The wall number is clamped to 0..3, so a call with 7
// opens the page of wall 3.
CControlSettingOutput::CControlSettingOutput(int nWall, tagPanelConfig* pPanels, QWidget* parent)
    : QWidget(parent), m_nWall(std::clamp(nWall, 0, 3)), ui(std::make_unique<Ui::CControlSettingOutput>()),
      m_pPanels(pPanels)
{
    ui->setupUi(this);
    const std::pair<CSpinButtonCtrl*, QLineEdit*> buddies[] = {
        {ui->spinRows, ui->editRows},           {ui->spinCols, ui->editCols},
        {ui->spinGapH, ui->editGapH},           {ui->spinGapV, ui->editGapV},
        {ui->spinMaxWindows, ui->editMaxWindows}, {ui->spinLeftBank1, ui->editLeftBank1},
        {ui->spinLeftBank2, ui->editLeftBank2}, {ui->spinRightBank1, ui->editRightBank1},
        {ui->spinRightBank2, ui->editRightBank2}, {ui->spinLedWidth, ui->editLedWidth},
        {ui->spinLedHeight, ui->editLedHeight},
    };
    for (const auto& [spin, edit] : buddies)
        spin->SetBuddy(edit);

    // The button ids are the nOutputType values of the panel record; ShowResolution finds the
    // radio by that number, and idClicked hands it to OnOutputTypeClicked.
    m_outputTypes = new QButtonGroup(this);
    m_outputTypes->addButton(ui->radioDvi, 0);
    m_outputTypes->addButton(ui->radioSdi, 1);
    m_outputTypes->addButton(ui->radioInterlace, 2);
    m_outputTypes->addButton(ui->radioHigh, 3);
    // The ids double as the bLed argument of EnableWallKind: 0 is spliced, 1 is LED.
    m_wallKinds = new QButtonGroup(this);
    m_wallKinds->addButton(ui->radioSpliced, 0);
    m_wallKinds->addButton(ui->radioLed, 1);

    connect(m_outputTypes, &QButtonGroup::idClicked, this, &CControlSettingOutput::OnOutputTypeClicked);
    connect(m_wallKinds, &QButtonGroup::idClicked, this, &CControlSettingOutput::EnableWallKind);
    connect(ui->sliderResolution, &QSlider::valueChanged, this, &CControlSettingOutput::OnTrackbarMoved);
    connect(ui->editLedWidth, &QLineEdit::textEdited, this, [this] { OnLedSizeTyped(false); });
    connect(ui->editLedHeight, &QLineEdit::textEdited, this, [this] { OnLedSizeTyped(true); });
    connect(ui->spinLedWidth, &CSpinButtonCtrl::positionChanged, this, [this] { OnLedSizeTyped(false); });
    connect(ui->spinLedHeight, &CSpinButtonCtrl::positionChanged, this, [this] { OnLedSizeTyped(true); });
    connect(ui->buttonAdvanced, &QPushButton::clicked, this, &CControlSettingOutput::OnAdvancedTiming);
    ui->sliderResolution->installEventFilter(this);

    // Has to stay last: it checks radios through the button groups and sets positions on the
    // spins, so the groups and buddies must already exist.
    OnInitDialog();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
CControlSettingOutput::~CControlSettingOutput() = default;

void CControlSettingOutput::SetAdvancedTimingRunner(AdvancedTimingRunner runner)
{
    Runner() = std::move(runner);
}

QWidget* CControlSettingOutput::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

// Returns a reference, so an assignment through it changes the frame's own record. Without the
// frame's array it falls back to the zeroed m_spare.
tagPanelConfig& CControlSettingOutput::FrameRecord(int wall)
{
    wall = std::clamp(wall, 0, 3);
    return m_pPanels ? m_pPanels[wall] : m_spare[wall];
}

void CControlSettingOutput::OnInitDialog()
{
    // The number is stored as item data as well as text, because SetWallKind searches by data and
    // GetWallValues reads the data back.
    for (int n = 1; n <= kLogicalScreens; ++n) {
        ui->comboLogicalRows->addItem(QString::number(n), n);
        ui->comboLogicalCols->addItem(QString::number(n), n);
    }
    if (CModuleConfig::GetInstance().GetDependMonitor() == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui->groupBanks, ui->labelLeftBank, ui->labelRightBank, ui->editLeftBank1, ui->editLeftBank2,
                 ui->editRightBank1, ui->editRightBank2, ui->spinLeftBank1, ui->spinLeftBank2, ui->spinRightBank1,
                 ui->spinRightBank2, ui->labelLeftBankX, ui->labelRightBankX})
            w->hide();
    }
    ui->spinLedWidth->SetRange32(0, kLedMaxWidth);
    ui->spinLedHeight->SetRange32(0, kLedMaxHeight);
    // Only the page of wall 0 is restricted by processor type; the other pages keep the enabled
    // states of the form.
    if (m_nWall == 0)
        ApplyProcessorTypeRules();
    for (CSpinButtonCtrl* spin : {ui->spinLeftBank1, ui->spinLeftBank2, ui->spinRightBank1, ui->spinRightBank2})
        spin->SetRange32(0, kMaxBankValue);
    ui->sliderResolution->setToolTip(LanguageText("选择分辨率", "選擇分辨率", "Select Resolution"));
    InitFromFrame();
    for (QLineEdit* edit : {ui->editRows, ui->editCols, ui->editGapH, ui->editGapV})
        edit->setReadOnly(false);
}

void CControlSettingOutput::ApplyProcessorTypeRules()
{
    switch (g_nProcessorType) {
    case 3:
        // The grid of an output-channel processor is not the operator's to combine; its boxes
        // stay usable for the numbers.
        for (QWidget* w : std::initializer_list<QWidget*>{ui->groupCombination, ui->labelScreens, ui->labelGaps})
            w->setEnabled(false);
        break;
    case 5:
        SetMaxWindowTrioVisible(false);
        ui->radioInterlace->setEnabled(true);
        ui->radioHigh->setEnabled(false);
        ui->radioLed->setEnabled(false);
        break;
    case 2:
        ui->radioInterlace->setEnabled(true);
        ui->radioHigh->setEnabled(false);
        break;
    default:
        ui->radioInterlace->setEnabled(true);
        ui->radioHigh->setEnabled(true);
        break;
    }
}

void CControlSettingOutput::SetMaxWindowTrioVisible(bool bVisible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui->labelMaxWindows, ui->editMaxWindows, ui->spinMaxWindows})
        w->setVisible(bVisible);
}

void CControlSettingOutput::InitFromFrame()
{
    // Works on a copy, as the record is only read here. The ranges are set before SetWallKind
    // positions the spins. For a spliced wall the row and column numbers are not set here but by
    // SetWallValues.
    const tagPanelConfig record = FrameRecord(m_nWall);
    m_nOutputType = record.nOutputType;
    ui->spinRows->SetRange32(1, kMaxWallRows);
    ui->spinCols->SetRange32(1, kMaxWallCols);
    ui->spinGapH->SetRange32(-kGapRange, kGapRange);
    ui->spinGapV->SetRange32(-kGapRange, kGapRange);
    ui->spinMaxWindows->SetRange32(0, CSceneStore::GetInstance()->GetMaxWindowCount());
    ui->spinMaxWindows->SetPos32(record.nResolutionMode);
    ui->editMaxWindows->setEnabled(true);
    // Without scenes per group the window count matters only to the upper platform.
    if (!CSceneStore::GetInstance()->IsGroupSceneSupported())
        SetMaxWindowTrioVisible(theApp.g_PlatformLogin.nEnable == 1);
    SetWallKind(record.nWallType, record.nWallWidth, record.nWallHeight, record.nLogVNum, record.nLogHNum);
    ShowResolution(record.nResolutionId);
}

void CControlSettingOutput::SetWallKind(int nWallType, int nWidth, int nHeight, int nLogRows, int nLogCols)
{
    // The grid of an LED wall follows from its total size and the unit size of the frame's record.
    // A wall 4000 wide with units 1920 wide needs 3 columns, since 2 would cover only 3840.
    if (nWallType != 0) {
        // A unit of size 0 covers nothing: the grid stays as it is rather than dividing by it.
        const tagPanelConfig& record = FrameRecord(m_nWall);
        if (record.nUnitHeight > 0)
            ui->spinRows->SetPos32(DivideRoundUp(nHeight, record.nUnitHeight));
        if (record.nUnitWidth > 0)
            ui->spinCols->SetPos32(DivideRoundUp(nWidth, record.nUnitWidth));
    }
    EnableWallKind(nWallType != 0 ? 1 : 0);
    ui->spinLedWidth->SetPos32(nWidth);
    ui->spinLedHeight->SetPos32(nHeight);
    const std::pair<QComboBox*, int> combos[] = {{ui->comboLogicalRows, nLogRows}, {ui->comboLogicalCols, nLogCols}};
    for (const auto& [combo, value] : combos) {
        // Index 1 is the entry for 2 and serves as the default: a stored value outside 1..20, such
        // as 0, has no item and leaves the box at 2.
        combo->setCurrentIndex(1);
        const int item = combo->findData(value);
        if (item >= 0)
            combo->setCurrentIndex(item);
    }
}

// Also the slot of the wall-kind radios. It only switches controls and radios; no number in any
// box changes, so the values of the other kind are still there after switching back.
void CControlSettingOutput::EnableWallKind(int bLed)
{
    const bool spliced = bLed == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->editRows, ui->spinRows, ui->editCols, ui->spinCols,
                                                      ui->editGapH, ui->spinGapH, ui->editGapV, ui->spinGapV,
                                                      ui->editMaxWindows, ui->spinMaxWindows})
        w->setEnabled(spliced);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->editLedWidth, ui->spinLedWidth, ui->editLedHeight,
                                                      ui->spinLedHeight, ui->comboLogicalRows, ui->comboLogicalCols})
        w->setEnabled(!spliced);
    ui->radioSpliced->setChecked(spliced);
    ui->radioLed->setChecked(!spliced);
}

int CControlSettingOutput::SetWallValues(tagPanelConfig record, tagRESOLUTION_TIMING timing)
{
    m_CurTiming = timing;
    ui->spinRows->SetPos32(record.nRows);
    ui->spinCols->SetPos32(record.nCols);
    ui->editGapH->setText(QString::number(record.nGapH));
    ui->editGapV->setText(QString::number(record.nGapV));
    ui->spinLeftBank1->SetPos32(record.nBank[1]);
    ui->spinLeftBank2->SetPos32(record.nBank[0]);
    ui->spinRightBank1->SetPos32(record.nBank[3]);
    ui->spinRightBank2->SetPos32(record.nBank[2]);
    m_nOutputType = record.nOutputType;
    // The timing id is found in two ways. Type 1 trusts the stored id. Types 0, 2 and 3 search
    // their table for the record's unit size and the refresh rate of the timing, for example 1920
    // by 1080 at 60, so the stored id is not used. An unknown type changes neither the index nor
    // the button.
    if (m_nOutputType == 1) {
        // SDI timings are not edited here; the record's id is taken as it stands.
        ui->buttonAdvanced->setEnabled(false);
        m_nResolutionIndex = record.nResolutionId;
    } else if (IsOutputType(m_nOutputType)) {
        ui->buttonAdvanced->setEnabled(true);
        m_nResolutionIndex =
            FindWallTimingId(m_nOutputType, record.nUnitWidth, record.nUnitHeight, timing.nRefreshRate);
    }
    // The trackbar is moved with its signals blocked, so the rows and columns set above are not
    // recomputed from the label.
    ShowResolution(m_nResolutionIndex);
    return 1;
}

// Fills the record step by step, so a return of 0 does not mean it is unchanged: unless a pointer
// is null, type, id, unit size, grid, gaps and banks have been written by then. Callers should
// pass a copy if they need the old values on failure.
int CControlSettingOutput::GetWallValues(tagPanelConfig* pRecord, tagRESOLUTION_TIMING* pTiming, int* pMaxWindows)
{
    if (!pRecord || !pTiming || !pMaxWindows)
        return 0;
    tagPanelConfig& r = *pRecord;
    r.nOutputType = m_nOutputType;
    // The id comes from the trackbar itself, not from m_nResolutionIndex.
    r.nResolutionId = ui->sliderResolution->value();
    tagRESOLUTION_TIMING entry;
    const bool found = CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, r.nResolutionId, &entry);
    r.nUnitWidth = entry.nDeLength;
    r.nUnitHeight = entry.nDeHeight;
    *pTiming = entry;

    r.nRows = DecimalTextValue(ui->editRows->text());
    r.nCols = DecimalTextValue(ui->editCols->text());
    r.nGapH = DecimalTextValue(ui->editGapH->text());
    r.nGapV = DecimalTextValue(ui->editGapV->text());

    // The order is crossed on purpose of the record's layout: box 1 of each side belongs to the
    // odd element and box 2 to the even one, as in SetWallValues. Both methods must be changed
    // together.
    r.nBank[0] = BankValue(ui->spinLeftBank2);
    r.nBank[1] = BankValue(ui->spinLeftBank1);
    r.nBank[2] = BankValue(ui->spinRightBank2);
    r.nBank[3] = BankValue(ui->spinRightBank1);
    // Must follow the four reads, since it acts on the 10 that BankValue returns for an unusable
    // box.
    ClearOversizedBanks(r);

    r.nResolutionMode = ui->spinMaxWindows->GetPos32();
    *pMaxWindows = r.nResolutionMode;
    r.nWallType = ui->radioSpliced->isChecked() ? 0 : 1;
    r.nWallWidth = ui->spinLedWidth->GetPos32();
    r.nWallHeight = ui->spinLedHeight->GetPos32();

    // A grid that does not fit ends the call before the logical grid is written.
    if (!WallGridFits(r.nRows, r.nCols))
        return 0;
    r.nLogSub = 2;
    r.nLogVNum = ui->comboLogicalRows->currentData().toInt();
    r.nLogHNum = ui->comboLogicalCols->currentData().toInt();
    // A position the table has no entry for hands on no timing.
    return found ? 1 : 0;
}

void CControlSettingOutput::SetTrackbar(int position)
{
    // Without the blocker, setting the range or value would run OnTrackbarMoved, which overwrites
    // m_nResolutionIndex and recomputes an LED grid as if the operator had moved the slider.
    const QSignalBlocker block(ui->sliderResolution);
    const int largest = CResolutionFileManger::GetInst()->GetLargestResolutionId(m_nOutputType);
    // The range comes before the value because QSlider cuts a value to the range in force. A
    // negative largest id becomes 0, which leaves one position.
    ui->sliderResolution->setRange(0, std::max(0, largest));
    ui->sliderResolution->setValue(position);
}

void CControlSettingOutput::ShowEntryLabel(int id, bool bInterlacedByEntry)
{
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, id, &entry))
        ui->labelResolution->setText(TimingLabel(entry, bInterlacedByEntry && entry.bInterlace));
    else
        ui->labelResolution->clear();
}

void CControlSettingOutput::ShowResolution(int index)
{
    if (QAbstractButton* radio = m_outputTypes->button(m_nOutputType)) {
        radio->setChecked(true);
    } else if (QAbstractButton* checked = m_outputTypes->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment. An unknown type then shows no radio at all.
        m_outputTypes->setExclusive(false);
        checked->setChecked(false);
        m_outputTypes->setExclusive(true);
    }
    SetTrackbar(index);
    ShowEntryLabel(index, m_nOutputType == 1 || m_nOutputType == 2);
    ui->labelResolution->hide();
    ui->labelResolution->show();
}

void CControlSettingOutput::OnTrackbarMoved(int position)
{
    m_nResolutionIndex = position;
    // The label has to be renewed first, because RecomputeLedGrid reads the unit size out of its
    // text.
    ShowEntryLabel(position, m_nOutputType == 1 || m_nOutputType == 2);
    if (ui->radioLed->isChecked())
        RecomputeLedGrid(true, true);
}

void CControlSettingOutput::OnOutputTypeClicked(int type)
{
    // A click on the radio already chosen must not throw the trackbar back to 0.
    if (type == m_nOutputType)
        return;
    // Set before SetTrackbar, which takes its range from the table of m_nOutputType. The id starts
    // again at 0 because ids belong to one table and mean nothing in another.
    m_nOutputType = type;
    m_nResolutionIndex = 0;
    SetTrackbar(0);
    tagRESOLUTION_TIMING entry;
    if (CResolutionFileManger::GetInst()->GetResolutionItem(type, 0, &entry)) {
        // The interlaced output shows every timing as interlaced; SDI follows the entry.
        const bool interlaced = type == 2 || (type == 1 && entry.bInterlace);
        ui->labelResolution->setText(TimingLabel(entry, interlaced));
    } else {
        ui->labelResolution->clear();
    }
    ui->buttonAdvanced->setEnabled(type != 1);
}

// Height decides only the rows and width only the columns, so the other number is left alone. The
// gaps are set to 0 with every change of size.
void CControlSettingOutput::OnLedSizeTyped(bool bHeight)
{
    ui->spinGapH->SetPos32(0);
    ui->spinGapV->SetPos32(0);
    QLineEdit* edit = bHeight ? ui->editLedHeight : ui->editLedWidth;
    const int typed = DecimalTextValue(edit->text());
    const int kept = std::clamp(typed, 0, bHeight ? kLedMaxHeight : kLedMaxWidth);
    // The text is rewritten only when it was out of range, for example 60000 to 50000 in the width
    // box, so that normal typing does not move the cursor. setText does not emit textEdited, so
    // this does not call the slot again.
    if (kept != typed)
        edit->setText(QString::number(kept));
    RecomputeLedGrid(bHeight, !bHeight);
}

void CControlSettingOutput::RecomputeLedGrid(bool bRows, bool bCols)
{
    // Takes the two numbers around the asterisk at the start of the label. With a label starting
    // 1920*1080, an LED wall of 4000 by 2000 gets 3 columns and 2 rows. An empty label does not
    // match and leaves the grid alone. A change to the separator in the label must be made here
    // too.
    static const QRegularExpression size(QStringLiteral("^\\s*([-+]?\\d+)\\*\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch m = size.match(ui->labelResolution->text());
    if (!m.hasMatch())
        return;
    const int width = m.captured(1).toInt();
    const int height = m.captured(2).toInt();
    // An entry of size 0 covers nothing: the grid stays as it is rather than dividing by it.
    if (bRows && height > 0)
        ui->spinRows->SetPos32(DivideRoundUp(ui->spinLedHeight->GetPos32(), height));
    if (bCols && width > 0)
        ui->spinCols->SetPos32(DivideRoundUp(ui->spinLedWidth->GetPos32(), width));
}

QString CControlSettingOutput::TrackbarTipText() const
{
    tagRESOLUTION_TIMING entry;
    // Looks the entry up anew at each call. Unlike the label, the tooltip follows the entry's
    // interlace flag for every output type, and it uses x as separator, which RecomputeLedGrid
    // would not match.
    if (CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, ui->sliderResolution->value(), &entry))
        return TimingLabel(entry, entry.bInterlace != 0, QLatin1Char('x'));
    return ui->sliderResolution->toolTip();
}

QString CControlSettingOutput::ResolutionText() const
{
    return ui->labelResolution->text();
}

void CControlSettingOutput::OnAdvancedTiming()
{
    tagAdvancedTimingRequest request;
    // Processor type 0 takes the wall from the global panel number instead of the page's own.
    request.nWall = g_nProcessorType != 0 ? m_nWall : g_nPanel;
    request.nProcessorType = g_nProcessorType;
    request.nOutputType = m_nOutputType;
    request.nIndex = m_nResolutionIndex;
    // SDI timings are not edited; an id without an entry has nothing to edit.
    if (m_nOutputType == 1 || !IsOutputType(m_nOutputType)
        || !CResolutionFileManger::GetInst()->GetResolutionItem(m_nOutputType, m_nResolutionIndex, &request.entry))
        return;
    // Runs a copy, so replacing the shared runner while the modal dialog is open cannot destroy
    // the function being executed.
    const AdvancedTimingRunner runner = Runner() ? Runner() : AdvancedTimingRunner(&RunPixelRateSetting);
    tagRESOLUTION_TIMING result;
    if (!runner(this, request, &result))
        return;
    m_CurTiming = result;
    // Checked here because FrameRecord clamps: a wall number of 5 would otherwise write the
    // refresh rate into the record of wall 3.
    if (request.nWall >= 0 && request.nWall < 4)
        FrameRecord(request.nWall).nResolutionParam = result.nRefreshRate;
    // The size and rate come from the result, but the interlace mark from the entry the dialog was
    // opened with.
    ui->labelResolution->setText(TimingLabel(result, request.entry.bInterlace != 0));
}


bool CControlSettingOutput::eventFilter(QObject* watched, QEvent* event)
{
    // The text is made when the tooltip is asked for, so it fits the current position. Returning
    // true keeps the slider from showing its fixed tooltip as well.
    if (watched == ui->sliderResolution && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TrackbarTipText(), ui->sliderResolution);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
