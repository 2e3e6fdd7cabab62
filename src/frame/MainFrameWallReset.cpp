// The frame's reset of the wall's windows after the splicing of the walls changed, and the cells
// of the mixed matrix's windows.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/PanelConfig.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

namespace {

constexpr int kWalls = 4;

// The last two ints of a mixed-matrix output window carry its number too.
constexpr int kCellIdIndex1 = 38 - 17;
constexpr int kCellIdIndex2 = 39 - 17;

}  // namespace

void CMainFrame::RebuildMixMatrixCells(int group)
{
    // Every output cell of the mixed matrix shows one window of the group's grid.
    const tagPanelConfig& cfg = m_PanelConfig[group];
    if (PanelGridScreens(cfg.nCols, cfg.nRows, "mixed matrix cells") == 0)
        return;
    std::vector<tagDeviceWindow>& windows = m_vecGroupWindows[group];
    for (int row = 0; row < cfg.nRows; ++row) {
        for (int col = 0; col < cfg.nCols; ++col) {
            const int cell = row * cfg.nCols + col;
            tagDeviceWindow fresh;
            const bool exists = cell < static_cast<int>(windows.size());
            tagDeviceWindow& w = exists ? windows[static_cast<size_t>(cell)] : fresh;
            w.nCellLeft = cfg.nUnitWidth * col;
            w.nCellRight = w.nCellLeft + cfg.nUnitWidth - 1;
            w.nCellTop = cfg.nUnitHeight * row;
            w.nCellBottom = w.nCellTop + cfg.nUnitHeight - 1;
            if (!exists) {
                w.nWindowId = cell + 1;
                w.nSourceCard = 1;
                w.nSourceChannel = group;
                w.nReserved[kCellIdIndex1] = cell + 1;
                w.nReserved[kCellIdIndex2] = cell + 1;
                windows.push_back(w);
            }
        }
    }
}

int CMainFrame::ResetAllWindows()
{
    CExampleView* view = GetWallView();
    if (!view)
        return 0;
    if (g_nProcessorType == 5) {
        RebuildMixMatrixCells(g_nPanel >= 0 && g_nPanel < kWalls ? g_nPanel : 0);
        return 1;
    }
    if (g_nProcessorType != 2 && g_nProcessorType != 4)
        return 0;
    const bool platform = theApp.g_PlatformLogin.nEnable == 1;
    bool cleared[kWalls] = {};
    FailureCause causes[kWalls] = {};
    for (int group = 0; group < kWalls; ++group) {
        if (platform) {
            const int result = ClientSDK::client_close_allwin(g_nClientSdkHandle, theApp.g_strControlIID, group);
            // The groups the platform refused and those after it are left as they are.
            if (!theApp.CheckClientSdkResult(result)) {
                causes[group] = FailureCause::Refused;
                break;
            }
            cleared[group] = result == ClientSDK::CLIENT_SUCCESS;
            causes[group] = FailureCause::Refused;
        } else {
            cleared[group] = wallcmd::Counted(group, HT_ResetAllWindows(g_lDeviceHandle, group)) != 0;
            causes[group] = wallcmd::LastFailureCause();
        }
        // What the device did not close stays listed.
        if (!cleared[group])
            WriteLog(GetLogDir(), 0, "复位窗口: 屏组%d的窗口未关闭", group + 1);
    }
    // The groups the processor emptied are emptied in the program: their records (every wall
    // showing one draws it) and the frame's lists. A group whose reset was not carried out keeps
    // its windows, and the operator is told which group that is.
    const unsigned known = m_nGroupsTheProcessorHas;
    for (const ScreenGroup group : ScreenGroup::All()) {
        const int g = group.Index();
        if (cleared[g]) {
            view->m_wall.WindowsOf(group).clear();
            m_vecGroupWindows[g].clear();
            // On the simulated matrix the locks of the windows closed go with them, as Close All's do.
            if (g_nProcessorType == 2)
                theApp.m_LockWinTable.ClearGroup(group);
            continue;
        }
        // Only the groups the processor has (or, before any read, those the settings enable).
        const bool has = known ? (known & (1u << g)) != 0 : m_PanelConfig[g].bEnabled != 0;
        if (has)
            NotifyWindowCommandFailed(WindowCommandKind::CloseAll, g, 0, causes[g]);
    }
    view->InvalidateView();
    return 0;
}
