/*
 * Switches the program's global state into platform mode through a real SDK login to the
 * simulator, and back out again. Every successful or failed entry can be followed by
 * LeavePlatformMode.
 */
#include "support/PlatformMode.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"

namespace testsupport {

bool EnterPlatformMode(const SimProcess& sim, const char* device)
{
    clientsdk::Timeouts t;
    t.nConnectMs = 2000;
    t.nReplyMs = 2000;
    clientsdk::SetTimeouts(t);
    ClientSDK::client_init();
    g_nClientSdkHandle = ClientSDK::client_login("127.0.0.1", sim.TcpPort(QStringLiteral("platform")), "op", "secret");
    // A failed login returns before the processor and the enable flag are set, but the SDK stays
    // initialised until LeavePlatformMode.
    if (g_nClientSdkHandle < 0)
        return false;
    theApp.g_strControlIID = device;
    theApp.g_PlatformLogin.nEnable = 1;
    return true;
}

void LeavePlatformMode()
{
    // The handle is negative after a failed login, so there is no session to log out.
    if (g_nClientSdkHandle >= 0)
        ClientSDK::client_logout(g_nClientSdkHandle);
    ClientSDK::client_uninit();
    g_nClientSdkHandle = -1;
    theApp.g_strControlIID.clear();
    theApp.g_PlatformLogin.nEnable = 0;
}

}  // namespace testsupport
