#include "settings/PingJieSettings.h"

#include "app/AlarmInfo.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/StoreValueRefusal.h"
#include "app/ResolutionFileManger.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "settings/ControlSettingOutput.h"
#include "settings/SplicingKeys.h"
#include "settings/WallOutputValues.h"

#include "ui_PingJieSettings.h"


#include <algorithm>

namespace {

constexpr int kWalls = 4;
constexpr uint kTooManyWindows = 1011;
constexpr uint kSceneDisplayWrong = 1013;
constexpr uint kSplicingTab = 1220;

void ShowAlarm(const QString& text)
{
    CAlarmInfo box;
    box.SetText(text);
    box.DoModal();
}

bool PlatformMode()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

// Fields 0..6 and 8 of the page, which the frame's records always take from it.
void TakeGridAndTiming(tagPanelConfig& to, const tagPanelConfig& from)
{
    to.nCols = from.nCols;
    to.nRows = from.nRows;
    to.nGapH = from.nGapH;
    to.nGapV = from.nGapV;
    to.nUnitWidth = from.nUnitWidth;
    to.nUnitHeight = from.nUnitHeight;
    to.nResolutionId = from.nResolutionId;
    to.nOutputType = from.nOutputType;
    std::copy(std::begin(from.nBank), std::end(from.nBank), std::begin(to.nBank));
}

// Fields 9..14: the wall kind, its size and its logical grid.
void TakeWallKind(tagPanelConfig& to, const tagPanelConfig& from)
{
    to.nWallType = from.nWallType;
    to.nWallWidth = from.nWallWidth;
    to.nWallHeight = from.nWallHeight;
    to.nLogSub = from.nLogSub;
    to.nLogHNum = from.nLogHNum;
    to.nLogVNum = from.nLogVNum;
}

// The wall's timing by its output type (0 DVI, 1 SDI, 2 interlaced, 3 high resolution); wall -1
// is the mixed matrix's. Nonzero when the processor took it.
int SendWallTiming(int wall, int outputType, const tagSCREEN_RESOLUTIONEX& resolution)
{
    char text[kOutputTextSize] = {};
    switch (outputType) {
    case 0: {
        const int ok = HT_SetScreenWallResolution2(g_lDeviceHandle, &resolution, text);
        if (ok)
            WriteLog(GetLogDir(), 0, "设置拼接屏[%d],分辨率DVI =%s", wall, qUtf8Printable(AnsiToWide(text)));
        return ok;
    }
    case 1:
        if (wall >= 0)
            WriteLog(GetLogDir(), 0, "设置拼接屏[%d],分辨率HIGH =%s", wall, "");
        return HT_SetScreenWallResolution3_sdi(g_lDeviceHandle, &resolution);
    case 2:
    case 3:
        WriteLog(GetLogDir(), 0, "设置拼接屏[%d],分辨率HIGH =%s", wall, "");
        return HT_SetScreenWallResolution2(g_lDeviceHandle, &resolution, text);
    default:
        return 0;
    }
}

}  // namespace

// ---- The program's context -------------------------------------------------------------------

// ---- The dialog ----------------------------------------------------------------------------------

CPingJieSettings::CPingJieSettings(ISplicingContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CPingJieSettings>()), m_context(context)
{
    ui->setupUi(this);
    m_boxes[0] = ui->checkWall1;
    m_boxes[1] = ui->checkWall2;
    m_boxes[2] = ui->checkWall3;
    m_boxes[3] = ui->checkWall4;
    connect(ui->buttonOk, &QPushButton::clicked, this, &CPingJieSettings::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CPingJieSettings::reject);
    InitPages();
    InitEnableChecks();
}

CPingJieSettings::~CPingJieSettings() = default;

bool CPingJieSettings::ForFourWalls() const
{
    return g_nProcessorType == 2 || g_nProcessorType == 4;
}

CControlSettingOutput* CPingJieSettings::Page(int wall) const
{
    return wall >= 0 && wall < kWalls ? m_pages[wall] : nullptr;
}

QCheckBox* CPingJieSettings::EnableBox(int wall) const
{
    return wall >= 0 && wall < kWalls ? m_boxes[wall] : nullptr;
}

QTabWidget* CPingJieSettings::TabWindow() const
{
    return ui->tabWindow;
}

void CPingJieSettings::InitPages()
{
    tagPanelConfig* records = m_context.PanelConfigs();
    const QString title = LoadResourceString(kSplicingTab);
    if (ForFourWalls()) {
        for (int wall = 0; wall < kWalls; ++wall) {
            m_pages[wall] = new CControlSettingOutput(wall, records, ui->tabWindow);
            m_pages[wall]->SetWallValues(records[wall], g_CurOutputTiming[wall]);
            ui->tabWindow->addTab(m_pages[wall], QStringLiteral("%1 %2").arg(title).arg(wall + 1));
        }
    } else if (g_nProcessorType == 5) {
        // The mixed matrix has one wall; it shows the record of the panel in view.
        const int panel = g_nPanel >= 0 && g_nPanel < kWalls ? g_nPanel : 0;
        m_pages[0] = new CControlSettingOutput(0, records, ui->tabWindow);
        m_pages[0]->SetWallValues(records[panel], g_CurOutputTiming[0]);
        ui->tabWindow->addTab(m_pages[0], title);
    }
}

void CPingJieSettings::InitEnableChecks()
{
    if (!ForFourWalls()) {
        for (QCheckBox* box : m_boxes)
            box->hide();
        return;
    }
    const tagPanelConfig* records = m_context.PanelConfigs();
    // The first wall is always on.
    m_boxes[0]->setChecked(true);
    m_boxes[0]->setEnabled(false);
    for (int wall = 1; wall < kWalls; ++wall) {
        QCheckBox* box = m_boxes[wall];
        box->setChecked(records[wall].bEnabled != 0);
        int status = 0;
        const bool read = HT_GetScreenWallEnableStatus(g_lDeviceHandle, wall, &status) != 0;
        // A wall the processor does not answer for is not offered.
        box->setVisible(read);
        if (!read)
            status = 0;
        box->setEnabled(g_nOstrelCount != 0 || status != 0);
    }
}

void CPingJieSettings::ShowPages(int n)
{
    QTabWidget* tabs = ui->tabWindow;
    const int count = tabs->count();
    if (n == 1) {
        for (int i = count - 1; i >= 1; --i)
            tabs->setTabVisible(i, false);
    } else if (GetLanguageIndex() <= 2) {
        for (int i = count - 1; i >= n; --i)
            tabs->setTabVisible(i, false);
        for (int i = std::max(0, n - 1); i < count && i < n; ++i)
            tabs->setTabVisible(i, true);
    }
    tabs->update();
}

bool CPingJieSettings::WithinWindowBudget()
{
    // The upper platform keeps its own count of the windows.
    if (PlatformMode())
        return true;
    int sum = 0;
    for (int wall = 0; wall < kWalls; ++wall) {
        if (!m_pages[wall] || !m_boxes[wall]->isChecked())
            continue;
        tagPanelConfig record = m_context.PanelConfigs()[wall];
        tagRESOLUTION_TIMING timing;
        int windows = 0;
        m_pages[wall]->GetWallValues(&record, &timing, &windows);
        sum += windows;
    }
    if (sum <= CSceneStore::GetInstance()->GetMaxWindowCount())
        return true;
    ShowAlarm(LoadResourceString(kTooManyWindows));
    return false;
}

void CPingJieSettings::accept()
{
    if (!WithinWindowBudget())
        return;
    if (!ApplyAndSave())
        return;
    if (ForFourWalls())
        TakeWallsIntoRecords();
    else if (g_nProcessorType == 5)
        TakeMixMatrixIntoRecord();
    QDialog::accept();
}

void CPingJieSettings::TakeWallsIntoRecords()
{
    tagPanelConfig* records = m_context.PanelConfigs();
    for (int wall = 0; wall < g_nWallCount && wall < kWalls; ++wall) {
        tagPanelConfig& record = records[wall];
        tagPanelConfig page = record;
        tagRESOLUTION_TIMING timing;
        int windows = 0;
        // A switched-off wall whose page holds no usable grid or timing keeps its stored ones.
        if (m_pages[wall]->GetWallValues(&page, &timing, &windows)) {
            TakeGridAndTiming(record, page);
            record.nResolutionMode = page.nResolutionMode;
        }
        record.bEnabled = m_boxes[wall]->isChecked() ? 1 : 0;
        CSceneStore::GetInstance()->SetWallOutputParam(wall, record.nResolutionMode);
        SetBankFlags(record);
    }
    m_context.ResetAllWindows();
    const int current = g_nPanel >= 0 && g_nPanel < kWalls ? g_nPanel : 0;
    for (int panel = 0; panel < kWalls; ++panel) {
        if (panel != current)
            m_context.BuildGroupGeometry(panel);
    }
    m_context.BuildGroupGeometry(current);
    m_context.CenterGroupInView(current);
}

void CPingJieSettings::TakeMixMatrixIntoRecord()
{
    tagPanelConfig& record = m_context.PanelConfigs()[0];
    tagPanelConfig page = record;
    tagRESOLUTION_TIMING timing;
    int windows = 0;
    m_pages[0]->GetWallValues(&page, &timing, &windows);
    TakeGridAndTiming(record, page);
    // The wall's kind and size are stored as wall 0's (ApplyAndSaveMixMatrix), so its record
    // takes them too.
    TakeWallKind(record, page);
    SetBankFlags(record);

    const int type = page.nOutputType;
    if (type >= 0 && type <= 3) {
        const CResolutionFileManger* tables = CResolutionFileManger::GetInst();
        tagRESOLUTION_TIMING entry;
        for (int n = 0; tables->GetResolutionItemAt(type, n, &entry); ++n) {
            if (entry.nDeLength == page.nUnitWidth && entry.nDeHeight == page.nUnitHeight) {
                XmlStoreValueFault refused = XmlStoreValueFault::None;
                CMixMatrixStore::GetInstance().SetMixMatrix(m_context.ControllerIndex(), &entry, type, page.nCols,
                                                            page.nRows, &refused);
                if (refused != XmlStoreValueFault::None)
                    ShowAlarm(StoreValueRefusalText(refused));
                break;
            }
        }
    }
    m_context.ReloadScenes(0);
    m_context.ResetAllWindows();
    m_context.BuildGroupGeometry(0);
    m_context.CenterGroupInView(0);
}

int CPingJieSettings::ApplyAndSave()
{
    // The keys of one OK reach the file in one rewrite; a refused wall still leaves the keys of
    // the walls before it, which the processor took.
    const QString file = m_context.SettingFile();
    platform::ProfileBatch batch(file);
    int result = 1;
    if (ForFourWalls())
        result = ApplyAndSaveWalls();
    else if (g_nProcessorType == 5)
        result = ApplyAndSaveMixMatrix();
    if (batch.Commit()) {
        NotifyStoreLoadedOrSaved(file);
        return result;
    }
    WriteLog(GetLogDir(), 0, "拼接设置未能写入 %s", qUtf8Printable(file));
    // The processor runs what it took, and the frame's records take it as the dialog closes: the
    // walls' keys go with the next OK whose write succeeds, as its pages start from those records.
    NotifyStoreNotSaved(file, true);
    return result;
}

int CPingJieSettings::ApplyAndSaveWalls()
{
    tagPanelConfig* records = m_context.PanelConfigs();
    for (int wall = 0; wall < kWalls; ++wall) {
        const int enable = m_boxes[wall]->isChecked() ? 1 : 0;
        if (PlatformMode()) {
            const int sdk = ClientSDK::client_enable_screen(g_nClientSdkHandle, theApp.g_strControlIID, wall, enable);
            if (!theApp.CheckClientSdkResult(sdk))
                return 0;
            if (sdk == ClientSDK::CLIENT_SUCCESS)
                records[wall].bEnabled = enable;
        } else if (HT_SetScreenWallEnableStatus(g_lDeviceHandle, wall, enable)) {
            WriteLog(GetLogDir(), 0, "使能拼接屏[%d] = %d", wall, enable);
        }
        tagPanelConfig record = records[wall];
        tagRESOLUTION_TIMING timing;
        int windows = 0;
        const int valid = m_pages[wall]->GetWallValues(&record, &timing, &windows);
        if (!enable)
            continue;
        // A page whose grid does not fit, or whose trackbar names no timing, is not sent.
        int refused = 0;
        if (!valid)
            refused = WallGridFits(record.nRows, record.nCols) ? kResolutionRefused : kCombinationRefused;
        else
            refused = ApplyWallToDevice(wall, record, timing, windows);
        if (refused) {
            ShowRefusal(refused, record);
            return 0;
        }
        TakeWallKind(records[wall], record);
        WriteWallKeys(wall, record);
    }
    return 1;
}

int CPingJieSettings::ApplyAndSaveMixMatrix()
{
    tagPanelConfig record = m_context.PanelConfigs()[0];
    tagRESOLUTION_TIMING timing;
    int windows = 0;
    if (!m_pages[0]->GetWallValues(&record, &timing, &windows))
        return 0;
    if (ApplyWallToDevice(-1, record, timing, windows) != 0) {
        ShowAlarm(LoadResourceString(kSceneDisplayWrong));
        return 0;
    }
    // Every key of the one wall is wall 0's, where the next start reads it.
    WriteWallKeys(0, record);
    return 1;
}

int CPingJieSettings::ApplyWallToDevice(int wall, const tagPanelConfig& record, const tagRESOLUTION_TIMING& timing,
                                        int count)
{
    // The mixed matrix (wall -1) takes the timing only, as wall 0; its grid is the mix-matrix store's.
    const int target = std::max(wall, 0);
    const tagSCREEN_RESOLUTIONEX resolution = MakeTimingRecordShort(target, timing);
    if (wall >= 0) {
        if (record.nCols < 1 || record.nRows < 1)
            return kCombinationRefused;
        const tagSCREEN_COMB_MODE mode = SplicingCombMode(wall, record);
        const long windows = CSceneStore::GetInstance()->IsGroupSceneSupported() ? count : -1;
        if (!HT_SetCombMode(g_lDeviceHandle, &mode, windows))
            return kCombinationRefused;
        WriteLog(GetLogDir(), 0, "设置屏幕拼接方式<wmod,%d,%d,%d,%d,%d,%d>", wall, mode.nCols, mode.nRows, mode.nGapH,
                 mode.nGapV, static_cast<int>(windows));
    }
    if (!SendWallTiming(wall, record.nOutputType, resolution))
        return kResolutionRefused;
    g_CurOutputTiming[target] = MakeTimingRecord(resolution);
    return 0;
}

void CPingJieSettings::WriteWallKeys(int wall, const tagPanelConfig& record)
{
    WriteSplicingKeys(m_context.SettingFile(), m_context.ControllerIndex(), wall, record);
}

void CPingJieSettings::ShowRefusal(int result, const tagPanelConfig& record)
{
    ShowAlarm(SplicingRefusalText(result == kCombinationRefused, record.nRows, record.nCols));
}

void CPingJieSettings::reject()
{
    if (ForFourWalls()) {
        // The processor may have taken some walls of an OK that then failed: it gets the
        // stored state back. Results do not matter here.
        const tagPanelConfig* records = m_context.PanelConfigs();
        CSceneStore* scenes = CSceneStore::GetInstance();
        for (int wall = 0; wall < kWalls; ++wall) {
            const tagPanelConfig& r = records[wall];
            const int enable = r.bEnabled != 0 ? 1 : 0;
            if (!HT_SetScreenWallEnableStatus(g_lDeviceHandle, wall, enable) || !enable)
                continue;
            const tagSCREEN_COMB_MODE mode = SplicingCombMode(wall, r);
            HT_SetCombMode(g_lDeviceHandle, &mode, scenes->IsGroupSceneSupported() ? scenes->GetWallOutputParam(wall) : -1);
        }
    }
    QDialog::reject();
}

