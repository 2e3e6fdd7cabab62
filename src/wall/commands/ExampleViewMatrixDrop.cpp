// Matrix inputs of the monitor tree put on the wall: into a window, onto a monitor of the banks
// beside the wall, or onto a free screen, where a new window opens on the processor input the
// matrix is switched to.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "app/PanelConfig.h"
#include "matrix/MatrixManager.h"
#include "wall/commands/WallCommandContext.h"

#include <algorithm>

namespace {

constexpr int kFourPictureKind = 9;
constexpr int kQuarters = 4;

// Users may act nowhere, and an unknown type neither: such an operator switches no monitor.
bool ActsNowhere(int userType)
{
    return userType != 0 && userType != 2 && userType != 3;
}

void LogChangeRefused(int window, int input)
{
    WriteLog(GetLogDir(), 0,
             QStringLiteral("Matrix input dropped: the matrix is switched, but window %1 was not moved to input %2 "
                            "(refused by the device)")
                 .arg(window)
                 .arg(input)
                 .toUtf8()
                 .constData());
}

}  // namespace

int CExampleView::GetSelectedWindowSource(int panel, int* input, int* subInput, int* window) const
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected)
            continue;
        *input = w.nSource;
        *subInput = w.nKind == kFourPictureKind ? 1 : 0;
        *window = w.nPos;
        return 1;
    }
    return 0;
}

int CExampleView::GetWindowSourceAtPoint(const QPoint& global, int panel, int* input, int* subInput,
                                         int* window) const
{
    if (!CWallPanels::IsPanel(panel) || !IsOnViewport(global))
        return 0;
    const CPoint pt = ViewPointFromGlobal(global);
    const std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    // Where windows overlap the operator sees, and means, the top-most: the last of the list.
    const auto hit = std::find_if(windows.rbegin(), windows.rend(),
                                  [&pt](const tagWallWindow& w) { return w.nPos >= 0 && w.rcWindow.PtInRect(pt); });
    if (hit == windows.rend())
        return 0;
    *input = hit->nSource;
    *window = hit->nPos;
    *subInput = 0;
    if (hit->nKind == kFourPictureKind) {
        *subInput = hit->nCutMode;
        if (*subInput == 0) {
            *subInput = 1;
            for (int i = 0; i < kQuarters; ++i) {
                CRect quarter;
                hit->GetCaptionPartRect(quarter, kQuarters, i);
                if (quarter.PtInRect(pt)) {
                    *subInput = i + 1;
                    break;
                }
            }
        }
    }
    return 1;
}

int CExampleView::DropMatrixInput(tagMatrixDropRequest request)
{
    const int panel = m_context->CurrentPanel();
    const tagWallWindow* target = CWallPanels::IsPanel(panel) ? m_wall.FindWindow(request.nWindow, panel) : nullptr;
    if (!target || !CanOperateOnWindow(*target, panel))
        return 0;
    IWallCommandContext& commands = CommandContext();
    CMatrixManager& matrices = commands.MatrixManager();
    // The window already shows a processor input this matrix feeds: the matrix alone changes
    // what it shows.
    if (!matrices.SwitchToWiredOutput(request.nMatrix, request.nInput, request.nControllerInput, request.nSubInput)) {
        int input = 0;
        int sub = 0;
        if (matrices.RouteInputWithPrompt(request.nMatrix, request.nInput, &input, &sub) == -1) {
            tagSIGNAL_INNER_DEPA change;
            change.nWindowId = request.nWindow;
            change.nInput = input;
            const tagSourceModes* modes = sub != 0 ? commands.FindSourceModes(input) : nullptr;
            if (const tagCutMode* mode = modes ? modes->Find(sub) : nullptr) {
                int cut[4] = {};
                mode->CopyTo(cut);
                change.nSrcX = cut[0];
                change.nSrcWidth = cut[1];
                change.nSrcY = cut[2];
                change.nSrcHeight = cut[3];
            }
            if (commands.Device().ChangeWindowSignalSource(change)) {
                // Looked up again: the question may have let the list change meanwhile.
                if (tagWallWindow* window = m_wall.FindWindow(request.nWindow, panel)) {
                    window->nSource = input;
                    window->nCutMode = sub;
                }
                matrices.SetWindowSource(request.nWindow, input);
            } else {
                LogChangeRefused(request.nWindow, input);
            }
        }
    }
    InvalidateView();
    return 1;
}

int CExampleView::PutMatrixInputOnBank(int panel, int bank, const CPoint* pt, int input, int matrix, int* output)
{
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    if (!(bank == 0 ? cfg.bBank1 : cfg.bBank2))
        return -1;
    std::vector<tagMonitorProp>& monitors = (bank == 0 ? m_wall.bank1[panel] : m_wall.bank2[panel]).monitors;
    tagMonitorProp* chosen = nullptr;
    for (tagMonitorProp& m : monitors) {
        if (pt ? !m.rc.PtInRect(*pt) : !m.bHighlight)
            continue;
        if (m.nMatrix != matrix)
            return 0;
        chosen = &m;
        // In the first bank the first monitor decides; in the second every one has its say.
        if (bank == 0)
            break;
    }
    if (!chosen)
        return -1;
    if (pt) {
        for (tagMonitorProp& m : monitors)
            m.bHighlight = 0;
    }
    chosen->bHighlight = 1;
    chosen->nInput = input;
    StoreBankMonitor(panel, bank == 0, *chosen);
    *output = chosen->nOutput;
    InvalidateView();
    return 1;
}

int CExampleView::DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || ActsNowhere(m_context->LoginUserType()) || !IsOnViewport(global))
        return 0;
    const CPoint pt = ViewPointFromGlobal(global);
    for (int bank = 0; bank < 2; ++bank) {
        const int result = PutMatrixInputOnBank(panel, bank, &pt, input, matrix, output);
        if (result >= 0)
            return result;
    }
    return 0;
}

int CExampleView::SwitchHighlightedMonitor(int input, int matrix, int* output)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || ActsNowhere(m_context->LoginUserType()))
        return 0;
    for (int bank = 0; bank < 2; ++bank) {
        const int result = PutMatrixInputOnBank(panel, bank, nullptr, input, matrix, output);
        if (result >= 0)
            return result;
    }
    return 0;
}

DropOutcome CExampleView::OpenMatrixInputOnScreen(int, int, const QPoint& global)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || !IsOnViewport(global))
        return DropOutcome::OffTheWall;
    const CPoint pt = ViewPointFromGlobal(global);
    if (!m_wall.geometry[panel].rcWall.PtInRect(pt))
        return DropOutcome::OffTheScreens;
    IWallCommandContext& commands = CommandContext();
    int channel = 0;
    int mode = 0;
    int matrix = 0;
    int matrixInput = 0;
    // The window shows the processor input chosen in the source tree.
    if (!commands.SelectedSource(channel, mode))
        return DropOutcome::NoSourceChosen;
    if (!commands.SelectedMatrixInput(matrix, matrixInput))
        return DropOutcome::NoInput;
    // The screen and the operator's right there are settled before the matrix is switched.
    const int type = m_context->ProcessorType();
    int row = 0, col = 0, screen = 0;
    const bool onScreen = HitTestScreen(pt.x, pt.y, row, col, screen) != 0;
    if (type != 5 && !onScreen)
        return DropOutcome::OffTheScreens;
    if (!CanOperateAt(pt.x, pt.y))
        return DropOutcome::ViewOnly;
    int output = 0;
    int input = 0;
    int sub = 0;
    // The matrix road tells what it did not switch.
    if (!RouteSourceThroughMatrix(matrix, matrixInput, &output, &input, &sub) || input < 1)
        return DropOutcome::Dropped;
    // The mixed matrix shows the input where its own outputs are switched.
    if (type == 5)
        return DropOutcome::Dropped;

    const tagPanelConfig cfg = MakePanelConfig(m_context->PanelConfig(panel));
    tagWallWindow item;
    item.nPos = -1;
    item.nSource = input;
    item.nCutMode = 0;
    int kind = 0;
    if (m_context->FindSourceType(input, kind))
        item.nKind = kind;
    item.rcWall = CRect((col - 1) * cfg.nUnitWidth, (row - 1) * cfg.nUnitHeight, col * cfg.nUnitWidth - 1,
                        row * cfg.nUnitHeight - 1);
    item.unitSpan[0] = item.rcWall.left;
    item.unitSpan[1] = item.rcWall.top;
    item.unitSpan[2] = item.rcWall.right;
    item.unitSpan[3] = item.rcWall.bottom;
    item.rcWallSaved = item.rcWall;
    if (sub >= 1 && sub <= kQuarters) {
        tagSourceModes* modes = commands.FindSourceModes(input);
        if (const tagCutMode* cut = modes ? modes->Find(sub) : nullptr) {
            cut->CopyTo(item.rcSourceCut);
            // The open sends the cut of the input's current mode.
            modes->nCurMode = sub;
        }
    }
    item.SaveDeviceBlock();
    item.spanSaved = item.span;
    item.nGroup = panel;
    RegisterWallWindow(item, panel);
    // The open tells what the processor did not do.
    SendWindowToDevice(item, 1, 0, 0, 0);
    return DropOutcome::Dropped;
}
