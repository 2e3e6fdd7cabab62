/*
 * Lets the operator pick wall 0's resolution with a slider over the timing table's positions and a
 * box of refresh rates, then carries the choice to the processor, the settings file and the
 * frame's records. The slider handlers only fill the box and the size label; GetWallValues later
 * reads both controls again and turns them into a panel record and a timing. ApplyWallToDevice
 * compares that choice with the frame's panel record, so ApplyAndUpdate stores the new size there
 * only after the device step has succeeded. The constructor keeps what the device reported, and
 * Revert sends it back when the countdown after an apply is not accepted.
 */
#include "settings/PinjieOne.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "settings/ApplyResolution.h"
#include "settings/PixelRateSetting.h"
#include "app/ResolutionFileManger.h"
#include "settings/SplicingKeys.h"

#include "ui_PinjieOne.h"

#include <QHelpEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace {

// The scene the processor keeps the wall's windows in while its resolution changes.
constexpr int kResolutionScene = 30;

QString PinjieTrackbarTip()
{
    return SpliceScreenText("选择分辨率", "選擇分辨率", "Select Resolution");
}

}  // namespace

CPinjieOne::CPinjieOne(ISpliceScreenContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CPinjieOne>()), m_context(context)
{
    ui->setupUi(this);
    setWindowTitle(SpliceScreenText("拼接屏分辨率", "拼接屏分辨率", "Splice Screen Resolution"));
    ui->groupResolution->setTitle(SpliceScreenText("屏幕分辨率", "屏幕分辨率", "Screen Resolution"));
    ui->labelRefresh->setText(SpliceScreenText("刷新频率:", "刷新頻率:", "Refresh Rate:"));
    ui->buttonAdvanced->setText(SpliceScreenText("高级计时", "高級計時", "Advanced Timing"));
    ui->buttonOk->setText(SpliceScreenText("确定", "確定", "OK"));
    ui->buttonCancel->setText(SpliceScreenText("取消", "取消", "Cancel"));
    ui->buttonApply->setText(SpliceScreenText("应用", "應用", "Apply"));
    connect(ui->buttonOk, &QPushButton::clicked, this, &CPinjieOne::OnOK);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CPinjieOne::reject);
    connect(ui->buttonApply, &QPushButton::clicked, this, &CPinjieOne::OnApply);
    connect(ui->buttonAdvanced, &QPushButton::clicked, this, &CPinjieOne::OnAdvancedTiming);
    connect(ui->sliderResolution, &QSlider::valueChanged, this, &CPinjieOne::OnTrackbarScrolled);
    connect(ui->sliderResolution, &QSlider::sliderReleased, this, &CPinjieOne::OnTrackbarReleased);
    ui->sliderResolution->installEventFilter(this);

    // Opening.
    ui->sliderResolution->setToolTip(PinjieTrackbarTip());
    {
        // Changing the range can move the value and so emit valueChanged; the blocker keeps
        // OnTrackbarScrolled from running before the opening selection is made. With 12 positions
        // the range is 0 to 11; with none, max(0, -1) makes it 0 to 0.
        const QSignalBlocker block(ui->sliderResolution);
        ui->sliderResolution->setRange(0, std::max(0, m_table.PositionCount() - 1));
        // Without a table there is nothing to choose.
        ui->sliderResolution->setEnabled(m_table.PositionCount() > 0);
    }
    // The read goes into a local first, so the kept record, mode and type change together and only
    // when the read worked. The output type comes from the frame's record 0, which this dialog has
    // not touched yet.
    tagSCREEN_RESOLUTIONEX read;
    long mode = 0;
    if (HT_GetScreenWallResolution(g_lDeviceHandle, &read, mode)) {
        m_bKept = true;
        m_Kept = read;
        m_lKeptMode = mode;
        m_nKeptType = m_context.PanelConfigs()[0].nOutputType;
    } else {
        WriteLog(GetLogDir(), 0, "拼接屏分辨率: 未能读取屏组0的分辨率, 不能恢复");
    }
    if (g_nProcessorType == 2 || g_nProcessorType == 4) {
        m_Timing = g_CurOutputTiming[0];
        const tagPanelConfig& wall = m_context.PanelConfigs()[0];
        SelectBySize(wall.nUnitWidth, wall.nUnitHeight, wall.nResolutionParam);
    }
}

// Defined here, where ui_PinjieOne.h has made Ui::CPinjieOne complete; unique_ptr could not delete
// the type that the header only declares.
CPinjieOne::~CPinjieOne() = default;

QWidget* CPinjieOne::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CPinjieOne::SetRefreshItems(const QList<tagRefreshItem>& items, int selected)
{
    ui->comboRefresh->clear();
    for (const tagRefreshItem& item : items)
        ui->comboRefresh->addItem(item.strText, item.nRate);
    ui->comboRefresh->setCurrentIndex(selected);
}

void CPinjieOne::ShowSize(int width, int height)
{
    ui->labelSize->setText(QStringLiteral("%1*%2").arg(width).arg(height));
}

int CPinjieOne::SelectedRate() const
{
    // toInt gives 0 for an empty or non-numeric text, and GetWallValues takes a rate of 0 or less
    // as nothing to send.
    return ui->comboRefresh->currentText().toInt();
}

void CPinjieOne::Fill4kRefresh(int width, int height, int refresh)
{
    const QList<tagRefreshItem> items = CSpliceScreenTable::FourKRates(width, height);
    // A negative index from IndexOfRate becomes 0, so the first rate is selected when the wanted
    // one is not found.
    SetRefreshItems(items, std::max(0, CSpliceScreenTable::IndexOfRate(items, refresh)));
}

void CPinjieOne::SelectBySize(int width, int height, int refresh)
{
    const int position = m_table.PositionOfSize(width, height);
    tagRESOLUTION_TIMING entry;
    if (position >= 0 && m_table.EntryAt(position, &entry)) {
        {
            // Without the blocker, setValue would run OnTrackbarScrolled, which preselects 30 for
            // a 4K entry; the box is filled below with the rate the caller asked for.
            const QSignalBlocker block(ui->sliderResolution);
            ui->sliderResolution->setValue(position);
        }
        // Positions below NormalCount belong to the normal table and the rest to the high one:
        // with 20 normal entries, 19 is the last normal position and 20 the first high one. A 4K
        // size found among the normal entries therefore gets just its own rate.
        if (position >= m_table.NormalCount() && Is4kResolution(width, height))
            Fill4kRefresh(width, height, refresh);
        else
            SetRefreshItems({{QString::number(entry.nRefreshRate), entry.nRefreshRate}}, 0);
    }
    // The label takes the size even when no entry matches; the slider and the box then stay as
    // they were.
    ShowSize(width, height);
}

// A 4K entry of the high table is offered with 30 preselected, other high entries with their
// single rate. For a normal entry the list itself is left alone, and its first item is selected
// unless the entry is 1080p; OnTrackbarReleased rebuilds the list when the handle is let go.
void CPinjieOne::OnTrackbarScrolled(int position)
{
    tagRESOLUTION_TIMING entry;
    if (!m_table.EntryAt(position, &entry))
        return;
    if (position < m_table.NormalCount()) {
        if (!Is1080p(entry.nDeLength, entry.nDeHeight))
            ui->comboRefresh->setCurrentIndex(ui->comboRefresh->count() > 0 ? 0 : -1);
    } else if (Is4kResolution(entry.nDeLength, entry.nDeHeight)) {
        Fill4kRefresh(entry.nDeLength, entry.nDeHeight, 30);
    } else {
        SetRefreshItems({{QString::number(entry.nRefreshRate), entry.nRefreshRate}}, 0);
    }
    ShowSize(entry.nDeLength, entry.nDeHeight);
}

// The box is cleared before the lookup, so a position without an entry leaves it empty and
// GetWallValues then finds no rate. Unlike during scrolling, a 4K entry preselects its own table
// rate instead of 30.
void CPinjieOne::OnTrackbarReleased()
{
    const int position = ui->sliderResolution->value();
    tagRESOLUTION_TIMING entry;
    ui->comboRefresh->clear();
    if (!m_table.EntryAt(position, &entry))
        return;
    if (position >= m_table.NormalCount() && Is4kResolution(entry.nDeLength, entry.nDeHeight))
        Fill4kRefresh(entry.nDeLength, entry.nDeHeight, entry.nRefreshRate);
    else
        SetRefreshItems({{QString::number(entry.nRefreshRate), entry.nRefreshRate}}, 0);
    ShowSize(entry.nDeLength, entry.nDeHeight);
}

QString CPinjieOne::TrackbarTipText() const
{
    tagRESOLUTION_TIMING entry;
    if (m_table.EntryAt(ui->sliderResolution->value(), &entry))
        return QStringLiteral("%1x%2").arg(entry.nDeLength).arg(entry.nDeHeight);
    return ui->sliderResolution->toolTip();
}

int CPinjieOne::GetWallValues(tagPanelConfig* pRecord, tagRESOLUTION_TIMING* pTiming, int* pCount) const
{
    // A box without a rate, or a trackbar over no entry, gives nothing to send.
    const int refresh = SelectedRate();
    tagRESOLUTION_TIMING entry;
    int type = 0;
    int id = 0;
    // This check comes before the first write through the pointers, so on a result of 0 the
    // caller's record, timing and count are still as passed in.
    if (refresh <= 0 || !m_table.EntryAt(ui->sliderResolution->value(), &entry, &type, &id))
        return 0;
    tagPanelConfig& r = *pRecord;
    r.nResolutionParam = refresh;
    // ApplyAndSave and ApplyAndUpdate pass a copy of the frame's record, so a grid, gaps or banks
    // left there by an earlier setting have to be overwritten.
    r.nCols = r.nRows = 1;
    r.nGapH = r.nGapV = 0;
    r.nOutputType = type;
    r.nResolutionId = id;
    r.nUnitWidth = entry.nDeLength;
    r.nUnitHeight = entry.nDeHeight;
    *pTiming = entry;
    r.nResolutionMode = 0;
    std::fill(std::begin(r.nBank), std::end(r.nBank), 0);
    *pCount = 0;
    return 1;
}

int CPinjieOne::ApplyWallToDevice(int w, const tagPanelConfig& record, const tagRESOLUTION_TIMING& timing, int count)
{
    // Set ahead of the checks, so that each return up to a refused HT_SetCombMode counts as a grid
    // refusal. It is cleared once the grid is accepted; later failures count against the
    // resolution. TellRefusal picks its message by it.
    m_bCombinationRefused = true;
    tagRESOLUTION_TIMING sent = timing;
    // The rate chosen in the box replaces the entry's own: an entry listed at 30 with 60 selected
    // is sent as 60.
    sent.nRefreshRate = record.nResolutionParam;
    tagSCREEN_RESOLUTIONEX resolution = MakeTimingRecordShort(w, sent);
    if (w < 0 || w > 3 || record.nCols * record.nRows < 1)
        return 0;
    const tagSCREEN_COMB_MODE mode = SplicingCombMode(w, record);
    const long windows = CSceneStore::GetInstance()->IsGroupSceneSupported() ? count : -1;
    if (!HT_SetCombMode(g_lDeviceHandle, &mode, windows))
        return 0;
    WriteLog(GetLogDir(), 0, "设置屏幕拼接方式<wmod,%d,%d,%d,%d,%d,%d>", w, mode.nCols, mode.nRows, mode.nGapH, mode.nGapV,
             static_cast<int>(windows));

    m_bCombinationRefused = false;
    // The processor has already taken the grid here; an output type other than 0 or 3 ends with 0
    // and no resolution sent.
    if (record.nOutputType != 0 && record.nOutputType != 3)
        return 0;
    CSpliceScreenTable::LengthenLine(&resolution);
    // The comparison is with the frame's record, not with a fresh read of the device, and uses the
    // values as LengthenLine left them. If both sides say 1920, 1080 and 60, the method returns 1
    // after the grid alone, without saving the scene.
    const tagPanelConfig& wall = m_context.PanelConfigs()[w];
    // The wall already runs this resolution: sending it again would only blank the screens.
    if (resolution.nDeLength == wall.nUnitWidth && resolution.nDeHeight == wall.nUnitHeight &&
        resolution.nRefreshRate == wall.nResolutionParam)
        return 1;
    // The scene has to be saved before the resolution changes. The result is not checked, so a
    // failed save does not stop the change.
    HT_SaveSceneByScrGroupID(g_lDeviceHandle, kResolutionScene, 0);
    char text[kOutputTextSize] = {};
    if (!HT_SetScreenWallResolution2(g_lDeviceHandle, &resolution, text))
        return 0;
    WriteLog(GetLogDir(), 0, "设置拼接屏[%d],分辨率 =%s", w, qUtf8Printable(AnsiToWide(text)));
    // Updated only after the processor accepted the resolution; the constructor loads m_Timing
    // from entry 0 the next time the dialog opens.
    g_CurOutputTiming[w] = MakeTimingRecord(resolution);
    return 1;
}

void CPinjieOne::TellRefusal()
{
    ShowPrompt(SplicingRefusalText(m_bCombinationRefused, 1, 1));
}

int CPinjieOne::ApplyAndSave()
{
    if (g_nProcessorType != 4)
        return 1;
    // Working on a copy leaves the frame's record alone when there is nothing to send or the
    // processor refuses. m_Timing, in contrast, holds the chosen entry as soon as GetWallValues
    // succeeds.
    tagPanelConfig values = m_context.PanelConfigs()[0];
    int count = 0;
    if (!GetWallValues(&values, &m_Timing, &count))
        return 0;
    if (!ApplyWallToDevice(0, values, m_Timing, count)) {
        TellRefusal();
        return 0;
    }
    // Only the rate enters the frame's record here; size, grid and output type follow in
    // ApplyAndUpdate through StoreWallToFrame.
    m_context.PanelConfigs()[0].nResolutionParam = values.nResolutionParam;

    // One screen, no wall size, logical grid or banks: what the keys say of this wall.
    tagPanelConfig keys;
    keys.nResolutionId = values.nResolutionId;
    keys.nOutputType = values.nOutputType;
    keys.nCols = keys.nRows = 1;
    const QString file = m_context.SettingFile();
    platform::ProfileBatch batch(file);
    WriteSplicingKeys(file, m_context.ControllerIndex(), 0, keys);
    // A failed write is logged but does not change the result, because the processor has already
    // taken the wall.
    if (!batch.Commit())
        WriteLog(GetLogDir(), 0, "拼接屏分辨率未能写入 %s", qUtf8Printable(file));
    return 1;
}

void CPinjieOne::StoreWallToFrame(int cols, int rows, int outputType, int windowParam, int width, int height,
                                  int refresh)
{
    tagPanelConfig& r = m_context.PanelConfigs()[0];
    r.nCols = cols;
    r.nRows = rows;
    r.nGapH = r.nGapV = 0;
    r.nOutputType = outputType;
    r.nResolutionParam = refresh;
    r.nUnitWidth = width;
    r.nUnitHeight = height;
    r.nResolutionMode = windowParam;
    std::fill(std::begin(r.nBank), std::end(r.nBank), 0);
    r.bBank1 = r.bBank2 = 0;
}

int CPinjieOne::ApplyAndUpdate()
{
    if (!ApplyAndSave())
        return 0;
    if (g_nProcessorType != 4)
        return 1;
    tagPanelConfig values = m_context.PanelConfigs()[0];
    tagRESOLUTION_TIMING timing;
    int count = 0;
    // The controls are read a second time because ApplyAndSave keeps its values local. The timing
    // and count are not used afterwards.
    GetWallValues(&values, &timing, &count);
    StoreWallToFrame(1, 1, values.nOutputType, values.nResolutionMode, values.nUnitWidth, values.nUnitHeight,
                     values.nResolutionParam);
    CSceneStore::GetInstance()->SetWallOutputParam(0, values.nResolutionMode);
    // The windows go from the output size the group had to the new one, which it then takes.
    m_context.SyncWindowPositions();
    g_nGroupResolution[0][0] = values.nUnitWidth;
    g_nGroupResolution[0][1] = values.nUnitHeight;
    m_context.BuildGroupGeometry(g_nPanel);
    m_context.CenterGroupInView(g_nPanel);
    return 1;
}

void CPinjieOne::Revert()
{
    if (!m_bKept) {
        // Nothing was read at opening, so there is nothing to go back to.
        ShowPrompt(SpliceScreenText("打开时未能读取原来的分辨率, 无法恢复.", "打開時未能讀取原來的分辨率, 無法恢復.",
                                      "The resolution could not be read when this dialog opened: there is none to "
                                      "go back to."));
        return;
    }
    if (!HT_SetScreenWallResolution(g_lDeviceHandle, &m_Kept)) {
        // Revert sends no grid, so the flag left by the last apply must not choose the message:
        // this failure concerns the resolution.
        m_bCombinationRefused = false;
        TellRefusal();
        return;
    }
    // The frame is changed only once the processor has taken the old resolution back; after a
    // refused revert the record still describes the applied wall.
    StoreWallToFrame(1, 1, m_nKeptType, static_cast<int>(m_lKeptMode), m_Kept.nDeLength, m_Kept.nDeHeight,
                     m_Kept.nRefreshRate);
    // The view's windows still stand where they were before the apply, in the size kept: the
    // windows go back from there.
    g_nGroupResolution[0][0] = m_Kept.nDeLength;
    g_nGroupResolution[0][1] = m_Kept.nDeHeight;
    m_context.SyncWindowPositions();
    m_context.BuildGroupGeometry(g_nPanel);
    m_context.CenterGroupInView(g_nPanel);
}

void CPinjieOne::OnOK()
{
    if (ApplyAndUpdate())
        done(QDialog::Accepted);
}

void CPinjieOne::OnApply()
{
    if (!ApplyAndUpdate())
        return;
    ApplyResolution countdown(this);
    // Any other end of the countdown goes back to the kept resolution, and this dialog stays open
    // for another choice.
    if (countdown.exec() == QDialog::Accepted)
        done(QDialog::Accepted);
    else
        Revert();
}

void CPinjieOne::OnAdvancedTiming()
{
    // The entry to edit is looked up by the size in the frame's record, not by the slider, so a
    // size chosen but not yet applied is not the one edited. Only the rate comes from the
    // controls.
    const tagPanelConfig& wall = m_context.PanelConfigs()[0];
    const int position = m_table.PositionOfSize(wall.nUnitWidth, wall.nUnitHeight);
    tagRESOLUTION_TIMING entry;
    int type = 0;
    int id = 0;
    if (!m_table.EntryAt(position, &entry, &type, &id))
        return;
    entry.nRefreshRate = SelectedRate();
    CPixelRateSetting dialog(this);
    dialog.SetTarget(0, g_nProcessorType);
    dialog.SetTiming(type, id, entry);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetTiming(&m_Timing);
    const int rate = m_Timing.nRefreshRate;
    m_context.PanelConfigs()[0].nResolutionParam = rate;
    if (type != CSpliceScreenTable::kNormalType)
        return;
    // A list of one rate is replaced by the edited rate, while a longer list is kept and searched.
    // If findText does not find the rate it gives -1, which clears the selection.
    if (ui->comboRefresh->count() < 2)
        SetRefreshItems({{QString::number(rate), rate}}, 0);
    else
        ui->comboRefresh->setCurrentIndex(ui->comboRefresh->findText(QString::number(rate)));
}


bool CPinjieOne::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so Qt does not show the slider's fixed tool tip;
    // TrackbarTipText falls back to that text when the position has no entry.
    if (watched == ui->sliderResolution && event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TrackbarTipText(), ui->sliderResolution);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
