// The screen menu's commands on a display-panel wall: inputs, power, the screens' display
// memories, the adjustment dialogs and the matrix pass-through.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/ScreenProtocol.h"
#include "display/walls/MitsubishiWallControl.h"
#include "platform/Profile.h"
#include "ui/CommandRouter.h"
#include "wall/editing/ScreenCommandContext.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"

#include <algorithm>
#include <vector>

namespace {

// Nearly every handler here returns early unless the current panel is in this mode.
constexpr int kPassThroughMode = 1;
// Power codes travel through the same SendScreenWallControl call as input codes, so the two sets
// of numbers must not overlap.
constexpr int kPowerOnControl = 24;
constexpr int kPowerOffControl = 25;
// The protocol whose screens keep their state in display memory 1 ("保存通道状态").
constexpr int kSaveStatusProtocol = 5;
// The memory the outside wall's memory dialog shows first, and its two modes.
constexpr int kOutsideWallFirstMemory = 17;
// The mode is handed to the memory dialog and also picks the wall call made afterwards, so both
// uses have to agree on these values.
constexpr int kInputMemoryMode = 0;
constexpr int kDisplayMemoryMode = 1;

// The inputs after whose switch the view is repainted at once.
bool RepaintsAfterInput(int code)
{
    return code == 6 || code == 11 || (code >= 14 && code <= 20);
}

// The address mode of a protocol of the controller's table; 0 when the table lacks it.
int AddressModeOf(const IWallMenuContext& menus, int protocol)
{
    tagScreenProtocol record;
    return menus.FindScreenProtocol(protocol, record) ? record.AddressMode : 0;
}

}  // namespace

// A context that is already set wins; otherwise the first use adopts the default one. The pointer
// is only borrowed, so m_defaults has to outlive its use.
IScreenCommandContext& CExampleView::ScreenCommandContext()
{
    if (!m_screenCommands)
        m_screenCommands = m_defaults.screenCommands.get();
    return *m_screenCommands;
}

// Binds the menu's command ids to their handlers. The handlers capture this, so the router must
// not run them once the view is gone.
void CExampleView::RegisterScreenCommands()
{
    CCommandRouter& router = ViewCommands();
    for (const wallmenu::tagScreenInputItem& item : wallmenu::kScreenInputItems) {
        // Copied into a local so that each handler keeps its own id; all inputs share
        // OnScreenInput, which turns the id back into an input code.
        const unsigned command = item.nCommand;
        router.AddCommand(command, [this, command] { OnScreenInput(command); });
    }
    router.AddCommand(wallmenu::kScreenPowerOn, [this] { OnScreenPowerOn(); });
    router.AddCommand(wallmenu::kScreenPowerOff, [this] { OnScreenPowerOff(); });
    router.AddCommand(wallmenu::kSaveChannelState, [this] { OnSaveScreenStatus(); });
    router.AddCommand(wallmenu::kCallSaveScenes, [this] { OnScreenScenes(); });
    router.AddCommand(wallmenu::kAdjustChannelProp, [this] { OnAdjustChannelProp(); });
    router.AddCommand(wallmenu::kPassThrough, [this] { OnScreenPassThrough(); });
    router.AddCommand(wallmenu::kOpenOutsideWindow, [this] { OnOpenOutsideWindow(); });
    router.AddCommand(wallmenu::kAdjustOutsideWindow, [this] { OnAdjustOutsideWindow(); });
    router.AddCommand(wallmenu::kCloseOutsideWindow, [this] { OnCloseOutsideWindow(); });
}

// Fills the seven numbers the SCREENWALL calls take: address mode, columns, rows, first and last
// row, first and last column, counted from 1. On a wall of 4 columns and 3 rows with rows 1-2 and
// columns 2-3 selected and address mode 0, that is {0, 4, 3, 1, 2, 2, 3}. Without a selection it
// returns false and leaves the record untouched, which OnAdjustChannelProp relies on.
bool CExampleView::SelectedRangeRecord(int panel, std::array<int, 7>& record)
{
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!GetSelectedScreenRange(left, right, top, bottom))
        return false;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    record = {AddressModeOf(*m_menus, m_menus->GroupProtocol(panel)), cfg.nCols, cfg.nRows, top, bottom, left, right};
    return true;
}

// Expands the selection box into screen numbers and asks whether the operator may use them. A
// refusal is logged, so callers test the panel mode first and a command that does not apply leaves
// no entry.
bool CExampleView::MayOperateSelectedScreens(int panel, unsigned command)
{
    std::vector<int> screens;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (GetSelectedScreenRange(left, right, top, bottom)) {
        const int cols = m_context->PanelConfig(panel).nCols;
        // Screens are numbered from 1 along each row: with 4 columns, rows 1-2 and columns 2-3
        // give 2, 3, 6 and 7.
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col)
                screens.push_back((row - 1) * cols + col);
    }
    // Without a selection the list is empty and the answer is left to OperatorMayUse; a true
    // result therefore does not prove that anything is selected.
    if (OperatorMayUse(panel, screens))
        return true;
    // The whole box counts: a control reaches every screen of it, not only the selected ones.
    WriteLog(GetLogDir(), 0, "屏组%d的屏幕命令%u未执行: 当前用户无权操作第%d-%d行第%d-%d列的全部屏幕", panel + 1, command,
             top, bottom, left, right);
    return false;
}

// Records an input without sending it. A positive screen names that one screen, selected or not;
// zero or less means the selected ones. Returns the number of screens changed, or -1 when the
// panel or its protocol is unknown.
int CExampleView::SetScreenInput(int code, int screen)
{
    const int panel = m_context->CurrentPanel();
    tagScreenProtocol protocol;
    if (!CWallPanels::IsPanel(panel) || !m_menus->FindScreenProtocol(m_menus->GroupProtocol(panel), protocol)) {
        InvalidateView();
        return -1;
    }
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    // Widened before multiplying so that the product cannot overflow. A missing dimension gives 0,
    // and then every status is skipped.
    const long long screens = cfg.nCols > 0 && cfg.nRows > 0 ? static_cast<long long>(cfg.nCols) * cfg.nRows : 0;
    int changed = 0;
    tagScreenStatus status;
    // The index is a position in the status list, not a screen number; the list ends at the first
    // index that yields no status.
    for (int index = 0; m_context->ScreenStatus(panel, index, status); ++index) {
        if (status.nScreen < 1 || status.nScreen > screens || (screen > 0 && status.nScreen != screen))
            continue;
        // Stays null for an unselected screen, which is passed over only when the caller named no
        // screen.
        tagDisplayScreen* entry = nullptr;
        for (tagDisplayScreen& candidate : m_layout.displayScreens[panel]) {
            if ((candidate.bSelected || candidate.bSelected2) && candidate.nNumber == status.nScreen) {
                entry = &candidate;
                break;
            }
        }
        if (!entry && screen <= 0)
            continue;
        // The input is kept in the context, in the layout entry and in the status file. The local
        // copy is changed first because SaveScreenStatus writes from it; a failed write is logged
        // but the screen still counts as changed.
        status.nInput = code;
        m_context->SetScreenInput(panel, index, code);
        if (entry)
            entry->status.nInput = code;
        SaveScreenStatus(panel, status);
        ++changed;
    }
    return changed;
}

// Stores one screen as a line of six values whose order is fixed: input, four routes, power. Panel
// 0, screen 5 with input 6, routes 1, 2, -1, -1 and power 1 becomes 5=6,1,2,-1,-1,1 in section
// Panel1.
bool CExampleView::SaveScreenStatus(int panel, const tagScreenStatus& status)
{
    const QString path = ScreenCommandContext().ScreenStatusPath();
    // No path means there is nowhere to store the state; this returns false without a log entry.
    if (path.isEmpty())
        return false;
    const QString value = QStringLiteral("%1,%2,%3,%4,%5,%6")
                              .arg(status.nInput)
                              .arg(status.nRoute[0])
                              .arg(status.nRoute[1])
                              .arg(status.nRoute[2])
                              .arg(status.nRoute[3])
                              .arg(status.nPower);
    if (platform::WritePrivateProfileString(QStringLiteral("Panel%1").arg(panel + 1), QString::number(status.nScreen),
                                            value, path))
        return true;
    WriteLog(GetLogDir(), 0, "屏组%d屏幕%d的状态未能写入%s", panel + 1, status.nScreen, qUtf8Printable(path));
    return false;
}

// Addresses one control to the whole selection box. The result 1 says that the call was posted,
// not that the screens accepted it; 0 means nothing was selected.
int CExampleView::SendScreenWallControl(int panel, int command)
{
    std::array<int, 7> record{};
    if (!SelectedRangeRecord(panel, record))
        return 0;
    const int protocol = m_menus->GroupProtocol(panel);
    const int wall = panel + 1;
    // The closure holds copies, the record included, so it does not depend on this stack frame
    // when it runs.
    ScreenCommandContext().ScreenSender().PostCall(
        [wall, protocol, record, command] { return SCREENWALL_GeneralControls(wall, protocol, record.data(), command); },
        "屏组" + std::to_string(wall) + "屏幕控制" + std::to_string(command) + "未被接受, 协议" +
            std::to_string(protocol));
    return 1;
}

// Saves to a display memory when save is nonzero and calls it otherwise, for the whole selection
// box. As with SendScreenWallControl, 1 means posted and 0 means no selection.
int CExampleView::SendScreenWallScene(int panel, int save, int scene)
{
    std::array<int, 7> record{};
    if (!SelectedRangeRecord(panel, record))
        return 0;
    IScreenCommandContext& screens = ScreenCommandContext();
    // An open processor link is closed before the scene call is posted, but only once a selection
    // is certain.
    if (screens.ProcessorLinkOpen())
        screens.CloseProcessorLink();
    const int protocol = m_menus->GroupProtocol(panel);
    const int wall = panel + 1;
    screens.ScreenSender().PostCall(
        [wall, protocol, record, save, scene] {
            return save ? SCREENWALL_SaveScene(wall, protocol, record.data(), scene)
                        : SCREENWALL_CallScene(wall, protocol, record.data(), scene);
        },
        "屏组" + std::to_string(wall) + (save ? "保存" : "调取") + "屏幕场景" + std::to_string(scene) +
            "未被接受, 协议" + std::to_string(protocol));
    return 1;
}

void CExampleView::OnScreenInput(unsigned command)
{
    const int code = wallmenu::ScreenInputCodeOfCommand(command);
    const int panel = m_context->CurrentPanel();
    if (code < 0 || m_context->PanelMode(panel) != kPassThroughMode || !MayOperateSelectedScreens(panel, command))
        return;
    // The input is recorded before it is sent: the screens answer nothing the view could wait for.
    if (SetScreenInput(code, 0) < 0)
        return;
    // Reached even when no status record changed; only -1 from SetScreenInput holds the control
    // back.
    SendScreenWallControl(panel, code);
    if (RepaintsAfterInput(code))
        InvalidateView();
}

void CExampleView::OnScreenPowerOn()
{
    OnScreenPower(1);
}

void CExampleView::OnScreenPowerOff()
{
    OnScreenPower(0);
}

// On an upper platform each selected screen gets its own SDK call; otherwise a single control
// covers the whole selection box, unselected screens inside it included.
void CExampleView::OnScreenPower(int on)
{
    const int panel = m_context->CurrentPanel();
    const unsigned command = on ? wallmenu::kScreenPowerOn : wallmenu::kScreenPowerOff;
    if (m_context->PanelMode(panel) != kPassThroughMode || !MayOperateSelectedScreens(panel, command))
        return;
    IScreenCommandContext& screens = ScreenCommandContext();
    if (screens.UpperPlatformMode()) {
        // Handle and id are read here and copied into each closure, so the posted calls need not
        // go back to the context.
        const int handle = screens.SdkHandle();
        const std::string id = screens.SdkProcessorId();
        for (const tagDisplayScreen& entry : m_layout.displayScreens[panel]) {
            if (!entry.bSelected && !entry.bSelected2)
                continue;
            const int number = entry.nNumber;
            screens.ScreenSender().PostCall(
                [handle, id, panel, number, on] {
                    // The SDK's success code is turned into the 1 or 0 this closure reports. The
                    // panel is passed counted from 0, unlike the wall number in the SCREENWALL
                    // calls.
                    return ClientSDK::client_screens_power(handle, id, panel, number, on == 1) ==
                                   ClientSDK::CLIENT_SUCCESS
                               ? 1
                               : 0;
                },
                "平台未" + std::string(on ? "打开" : "关闭") + "屏组" + std::to_string(panel + 1) + "的屏幕" +
                    std::to_string(number));
        }
    } else {
        SendScreenWallControl(panel, on ? kPowerOnControl : kPowerOffControl);
    }
    // The new state is set right after posting, without waiting for the outcome of any call.
    SetSelectedScreensState(panel, 0, on);
}

void CExampleView::OnSaveScreenStatus()
{
    const int panel = m_context->CurrentPanel();
    if (m_context->PanelMode(panel) != kPassThroughMode || m_menus->GroupProtocol(panel) != kSaveStatusProtocol ||
        !MayOperateSelectedScreens(panel, wallmenu::kSaveChannelState))
        return;
    // The first 1 asks for a save, the second is the memory number.
    SendScreenWallScene(panel, 1, 1);
}

void CExampleView::OnScreenScenes()
{
    const int panel = m_context->CurrentPanel();
    if (m_context->PanelMode(panel) != kPassThroughMode || !MayOperateSelectedScreens(panel, wallmenu::kCallSaveScenes))
        return;
    bool save = false;
    // The dialog returns the memory number and reports through save whether to store or to call
    // it; 0 means nothing was chosen.
    const int memory = ScreenCommandContext().AskScreenMemory(1, 1, &save, this);
    if (memory == 0)
        return;
    SendScreenWallScene(panel, save ? 1 : 0, memory);
    InvalidateView();
}

void CExampleView::OnAdjustChannelProp()
{
    const int panel = m_context->CurrentPanel();
    if (m_context->PanelMode(panel) != kPassThroughMode || !MayOperateSelectedScreens(panel, wallmenu::kAdjustChannelProp))
        return;
    IScreenCommandContext& screens = ScreenCommandContext();
    if (screens.ProcessorLinkOpen())
        screens.CloseProcessorLink();
    display::tagAdjustTarget target;
    target.nProtocol = m_menus->GroupProtocol(panel);
    int left = 0, right = 0, top = 0, bottom = 0, input = 0;
    // This variant also yields the input of the selection. The dialog opens without a selection
    // too, and bSelected tells it which case it has.
    target.bSelected = GetSelectedScreenRangeEx(left, right, top, bottom, input) != 0;
    target.nInput = input;
    std::array<int, 7> record{};
    // Without a selection the range record stays zero but for the address mode.
    if (!SelectedRangeRecord(panel, record))
        record[0] = AddressModeOf(*m_menus, target.nProtocol);
    // The indexes follow the order in which SelectedRangeRecord fills the record; a change there
    // must be repeated here.
    target.nAddressMode = record[0];
    target.nCols = record[1];
    target.nRows = record[2];
    target.nFirstRow = record[3];
    target.nLastRow = record[4];
    target.nFirstCol = record[5];
    target.nLastCol = record[6];
    screens.OpenAdjustDialog(target, this);
}

// Works on the screen under the point where the right button went down, not on the selection.
void CExampleView::OnScreenPassThrough()
{
    const int panel = m_context->CurrentPanel();
    if (m_context->PanelMode(panel) != kPassThroughMode)
        return;
    int row = 0, col = 0, screen = 0;
    tagScreenStatus status;
    if (!HitTestScreen(g_ptRButtonDown.x, g_ptRButtonDown.y, row, col, screen) ||
        !FindScreenStatus(panel, screen, status))
        return;
    const int index = wallmenu::ScreenRouteIndex(status.nInput);
    // A negative index means the input has no route entry, and a route of -1 means none is set;
    // either way there is no switch to show.
    if (index < 0 || status.nRoute[index] == -1)
        return;
    ScreenCommandContext().ShowMatrixSwitch(ScreenInputMatrixKind(status.nInput), status.nRoute[index], this);
}

// Common gate of the outside-window commands: returns the current panel, or -1 when the panel,
// mode, protocol, selection or permission does not fit.
int CExampleView::OutsideWallPanel(unsigned command)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || m_context->PanelMode(panel) != kPassThroughMode ||
        m_menus->GroupProtocol(panel) != CMitsubishiWallControl::kScreenProtocol)
        return -1;
    // Without a selection there is nothing to address, and "关窗口" would take any window.
    int left = 0, right = 0, top = 0, bottom = 0;
    if (!GetSelectedScreenRange(left, right, top, bottom) || !MayOperateSelectedScreens(panel, command))
        return -1;
    return panel;
}

// Lists only the screens actually selected, not their box: with 4 columns and screens 2 and 7
// selected it gives 2 and 7, while the permission check covers 2, 3, 6 and 7.
std::vector<int> CExampleView::SelectedScreenNumbers(int panel) const
{
    std::vector<int> numbers;
    for (const tagDisplayScreen& entry : m_layout.displayScreens[panel])
        if (entry.bSelected || entry.bSelected2)
            numbers.push_back(entry.nNumber);
    return numbers;
}

void CExampleView::CallOutsideWallMemory(unsigned command, int mode)
{
    const int panel = OutsideWallPanel(command);
    if (panel < 0)
        return;
    // The controller keeps no memory of its own: either button of the dialog calls the number.
    const int memory = ScreenCommandContext().AskScreenMemory(kOutsideWallFirstMemory, mode, nullptr, this);
    if (memory == 0)
        return;
    CMitsubishiWallControl& wall = *CMitsubishiWallControl::GetInstance();
    // The two calls take the memory number and the screen list in opposite order.
    if (mode == kInputMemoryMode)
        wall.CallInput(SelectedScreenNumbers(panel), memory);
    else
        wall.CallDisplayMemory(memory, SelectedScreenNumbers(panel));
    InvalidateView();
}

void CExampleView::OnOpenOutsideWindow()
{
    CallOutsideWallMemory(wallmenu::kOpenOutsideWindow, kInputMemoryMode);
}

void CExampleView::OnAdjustOutsideWindow()
{
    CallOutsideWallMemory(wallmenu::kAdjustOutsideWindow, kDisplayMemoryMode);
}

// Closes the first listed window that covers the whole selection; one that only overlaps it is
// left alone. Rows 1-2 and columns 2-3 become rows 0-1 and columns 1-2, so a window over columns
// 0-2 and those rows matches, but one over columns 2-3 does not.
void CExampleView::OnCloseOutsideWindow()
{
    const int panel = OutsideWallPanel(wallmenu::kCloseOutsideWindow);
    if (panel < 0)
        return;
    int left = 0, right = 0, top = 0, bottom = 0;
    // The result can be ignored because OutsideWallPanel has already made sure of a selection.
    GetSelectedScreenRange(left, right, top, bottom);
    // The controller counts columns and rows from 0.
    --left, --right, --top, --bottom;
    CMitsubishiWallControl& wall = *CMitsubishiWallControl::GetInstance();
    const std::vector<tagMitsubishiWindow>& windows = wall.GetWindowList();
    const auto window = std::find_if(windows.begin(), windows.end(), [&](const tagMitsubishiWindow& w) {
        return w.nFirstCol <= left && w.nFirstRow <= top && w.nLastCol >= right && w.nLastRow >= bottom;
    });
    if (window == windows.end())
        return;
    // Copied out before RemoveWindow, which may change the list that the iterator points into.
    const int winId = window->nWinId;
    const tagPanelConfig config = m_context->PanelConfig(panel);
    // Removal comes first because it returns the screens that DisableWindow then has to address.
    const std::vector<int> screens = wall.RemoveWindow(winId, config.nRows, config.nCols);
    // On this thread, screen after screen, as the controller's close is; a screen that does not
    // answer costs at most the channel's time-outs, during which the channel's waits let the
    // window paint.
    wall.DisableWindow(winId, screens);
    InvalidateView();
}
