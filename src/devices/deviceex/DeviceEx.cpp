#include "devices/deviceex/DeviceEx.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> g_controller{0};

struct ScreenCallback {
    std::mutex lock;
    void* pOwner = nullptr;
    SCREENWALL_SCREEN_CALLBACK pfn = nullptr;
};

ScreenCallback& Callback()
{
    static ScreenCallback callback;
    return callback;
}

}  // namespace

int DeviceExSetDevPath(int nController)
{
    g_controller = nController;
    return 1;
}

int DeviceExGetDevPath()
{
    return g_controller;
}

void SCREENWALL_SetScreenCallBack(void* pOwner, SCREENWALL_SCREEN_CALLBACK pfnCallback)
{
    ScreenCallback& callback = Callback();
    std::lock_guard<std::mutex> guard(callback.lock);
    callback.pOwner = pOwner;
    callback.pfn = pfnCallback;
}

void* SCREENWALL_GetScreenCallBackOwner()
{
    ScreenCallback& callback = Callback();
    std::lock_guard<std::mutex> guard(callback.lock);
    return callback.pOwner;
}

bool DeviceExDeliverScreenData(int nType, int nId, const unsigned char* pData, int nLength)
{
    SCREENWALL_SCREEN_CALLBACK pfn = nullptr;
    {
        ScreenCallback& callback = Callback();
        std::lock_guard<std::mutex> guard(callback.lock);
        pfn = callback.pfn;
    }
    if (!pfn)
        return false;
    pfn(nType, nId, pData ? nLength : 0, pData);
    return true;
}
