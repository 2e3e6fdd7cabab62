// The application object's picture of the upper platform: the login handle, the processors and,
// for the first four of them, their cards and, per wall, windows, splicing mode, resolution and
// screen status.
#include "app/TessalyApp.h"

#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/SchemeListTable.h"

#include <QCoreApplication>

#include <algorithm>

using namespace ClientSDK;

namespace {

// CLIENT_NO_RIGHT is excluded by name, so a refusal does not count as a handle, whatever its sign.
bool IsLoginHandle(int result)
{
    return result >= 0 && result != CLIENT_NO_RIGHT;
}

}  // namespace

int CBCGPTessalyApp::LoginClientSdk(const QString& ip, int port, const QString& user, const QString& password)
{
    std::string narrowPassword = WideToAnsi(password);
    const int result = client_login(WideToAnsi(ip).c_str(), port, WideToAnsi(user).c_str(), narrowPassword.c_str());
    std::fill(narrowPassword.begin(), narrowPassword.end(), '\0');
    // Only a real handle is a session; a refusal must not pass for one.
    g_nClientSdkHandle = IsLoginHandle(result) ? result : -1;
    // The caller gets the raw code, which CheckClientSdkResult can turn into a message; the stored
    // handle is -1 after a failure.
    return result;
}

void CBCGPTessalyApp::LogoutClientSdk()
{
    if (g_nClientSdkHandle == -1)
        return;
    client_logout(g_nClientSdkHandle);
    g_nClientSdkHandle = -1;
}

// Refreshes the device tree first, then the snapshot slots processor by processor. Without a
// session it returns 0 and touches nothing. The result is 1 as soon as one processor's card list
// was stored, even when other queries failed.
int CBCGPTessalyApp::SyncClientSdkDevice()
{
    if (g_nClientSdkHandle == -1)
        return 0;
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    tagClientDevList group;
    const int listed = client_query_devlist(g_nClientSdkHandle, group);
    // A failed list still replaces the tree: the index is then empty and every lookup answers 0.
    index->SetDeviceTree(group);

    const std::list<tagClientDevice>& devices = index->m_DevList.devices;
    if (listed == CLIENT_SUCCESS && !devices.empty()) {
        int position = 1;
        for (const tagClientDevice& device : devices) {
            // The configured position counts from 1: a value of 2 picks the second device. A
            // position outside the list leaves m_CurClientDevice unchanged.
            if (position++ == g_PlatformLogin.nRedaduzuControlIID) {
                m_CurClientDevice = device;
                break;
            }
        }
    }
    index->m_nLeafCounter = 1;
    // Build is handed a copy, so its input cannot change while it works on the index that owns
    // m_DevList.
    index->Build(tagClientDevList(index->m_DevList));

    if (devices.size() > static_cast<size_t>(kClientSdkSlots))
        WriteLog(GetLogDir(), 0, "平台列出 %d 台处理器，只保留前 %d 台的信息", static_cast<int>(devices.size()),
                 kClientSdkSlots);
    int stored = 0;
    int position = 0;
    for (const tagClientDevice& device : devices) {
        // Processors beyond the snapshot's slots are not asked for anything.
        const int d = position++;
        if (d >= kClientSdkSlots)
            break;
        std::list<_card_info_> cards;
        if (client_get_cardlist(g_nClientSdkHandle, device.strId, cards) != CLIENT_SUCCESS)
            continue;
        ++stored;
        m_arrCardLists[d] = std::move(cards);
        // Each query stands alone: one that fails keeps the wall's earlier value and the rest
        // still run.
        for (int k = 0; k < 4; ++k) {
            std::list<_window_info_> windows;
            if (client_query_all_windows(g_nClientSdkHandle, device.strId, k, windows) == CLIENT_SUCCESS)
                m_arrWindowLists[d][k] = std::move(windows);
            _screen_mode_ mode;
            if (client_get_screen(g_nClientSdkHandle, device.strId, k, mode) == CLIENT_SUCCESS)
                m_ScreenModes[d][k] = mode;
            _resolution_info_ resolution;
            if (client_get_resolution(g_nClientSdkHandle, device.strId, k, resolution) == CLIENT_SUCCESS)
                m_Resolutions[d][k] = resolution;
            int status = 0;
            if (client_screen_status(g_nClientSdkHandle, device.strId, k, status) == CLIENT_SUCCESS)
                m_nScreenStatus[d][k] = status;
        }
    }
    return stored > 0 ? 1 : 0;
}

// Empties the device index and the card and window lists. Modes, resolutions and screen statuses
// are not reset here.
void CBCGPTessalyApp::ClearClientSdkSnapshot()
{
    CCameraTreeIndex::GetInstance()->Clear();
    for (int d = 0; d < kClientSdkSlots; ++d) {
        m_arrCardLists[d].clear();
        for (int k = 0; k < 4; ++k)
            m_arrWindowLists[d][k].clear();
    }
}

int CBCGPTessalyApp::GetClientDeviceIndex()
{
    int position = 0;
    for (const tagClientDevice& device : CCameraTreeIndex::GetInstance()->m_DevList.devices) {
        if (device.strId == m_CurClientDevice.strId)
            return position;
        ++position;
    }
    // Not found gives the number of devices, one past the last position: 3 for a list of three.
    // For an empty list that is 0, so check before using it as an index.
    return position;
}

int CBCGPTessalyApp::QueryPollStatus(int* pScene, int* pTour)
{
    std::list<int> running;
    // On a failed query the two outputs are left as the caller had them.
    if (client_query_poll_status(g_nClientSdkHandle, g_strControlIID, running) != CLIENT_SUCCESS)
        return 0;
    // Both stay 0 unless a tour of the current wall's table is running.
    *pScene = 0;
    *pTour = 0;
    if (g_nPanel < 0 || g_nPanel >= CSchemeListTable::kWalls)
        return 0;
    // The first running tour in the table's order wins, even if several are running.
    for (const auto& [scene, tours] : GetSchemeListTable()->m_mapTours[g_nPanel]) {
        for (const tagSchemeTour& tour : tours) {
            if (std::find(running.begin(), running.end(), tour.nId) != running.end()) {
                *pScene = scene;
                *pTour = tour.nId;
                return 1;
            }
        }
    }
    return 0;
}

int CBCGPTessalyApp::CheckClientSdkResult(int nResult)
{
    // Tested before the sign, so that missing rights get their own message instead of the general
    // one.
    if (nResult == CLIENT_NO_RIGHT) {
        ShowPrompt(QCoreApplication::translate("CBCGPTessalyApp", "用户没有该项权限操作 , 代码=%1").arg(nResult));
        return 0;
    }
    if (nResult < 0) {
        ShowPrompt(QCoreApplication::translate("CBCGPTessalyApp", "用户操作失败 , 代码=%1").arg(nResult));
        return 0;
    }
    return 1;
}
