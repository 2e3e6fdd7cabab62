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
    for (int group = 0; group < kWalls; ++group) {
        if (platform) {
            const int result = ClientSDK::client_close_allwin(g_nClientSdkHandle, theApp.g_strControlIID, group);
            // The groups the platform refused and those after it are left as they are.
            if (!theApp.CheckClientSdkResult(result))
                break;
            cleared[group] = result == ClientSDK::CLIENT_SUCCESS;
        } else {
            cleared[group] = wallcmd::Counted(group, HT_ResetAllWindows(g_lDeviceHandle, group)) != 0;
        }
        // What the device did not close stays listed.
        if (!cleared[group])
            WriteLog(GetLogDir(), 0, "复位窗口: 屏组%d的窗口未关闭", group + 1);
    }
    // Each wall is emptied by the reset of the group it shows, which on the simulated matrix may
    // be another wall's: a wall showing a group the processor did not empty keeps its windows.
    for (int wall = 0; wall < kWalls; ++wall) {
        if (!cleared[wallcmd::GroupShownOn(view->m_wall, wall, g_nProcessorType)])
            continue;
        view->m_wall.windows[wall].clear();
        m_vecGroupWindows[wall].clear();
    }
    view->InvalidateView();
    return 0;
}
