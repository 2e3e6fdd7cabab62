#include "app/TessalyApp.h"

#include "app/DeviceList.h"
#include "platform/Paths.h"

#include <new>

namespace {

alignas(CBCGPTessalyApp) unsigned char g_appStorage[sizeof(CBCGPTessalyApp)];
bool g_appExists = false;

}  // namespace

CBCGPTessalyApp& theApp = *reinterpret_cast<CBCGPTessalyApp*>(g_appStorage);

CBCGPTessalyApp::CBCGPTessalyApp()
{
    g_strAppDir = platform::AppDir();
}

CBCGPTessalyApp::~CBCGPTessalyApp() = default;

void CBCGPTessalyApp::Create()
{
    if (g_appExists)
        return;
    new (g_appStorage) CBCGPTessalyApp();
    g_appExists = true;
}

void CBCGPTessalyApp::Destroy()
{
    if (!g_appExists)
        return;
    theApp.~CBCGPTessalyApp();
    g_appExists = false;
}

bool CBCGPTessalyApp::Exists()
{
    return g_appExists;
}

void CBCGPTessalyApp::SetCurrentDeviceType(int type)
{
    CDeviceList::GetInstance().SetCurrentDeviceType(type);
}
