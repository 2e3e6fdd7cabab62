#include "devices/deviceex/DeviceEx.h"

#include <atomic>

namespace {

std::atomic<int> g_controller{0};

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
