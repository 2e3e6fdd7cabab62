// The key plug-in: its keys grabbed on the X display the program draws on. Anywhere else (Wayland,
// offscreen) a grab on the root window would see no key while the program has the focus and every
// key while it has not, so the plug-in grabs nothing there and its caller takes the keys itself.
#include "platform/KeyHook.h"

#include <QGuiApplication>

#include <memory>

namespace {

std::unique_ptr<platform::CKeyHookGrab> g_grab;

}  // namespace

extern "C" __attribute__((visibility("default"))) int InstallKeyboardHook_Quorlin(platform::KeyHookCallback callback,
                                                                                   void* context)
{
    g_grab.reset();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    auto grab = std::make_unique<platform::CKeyHookGrab>(callback, context);
    if (!grab->Open())
        return 0;
    g_grab = std::move(grab);
    return 1;
}

extern "C" __attribute__((visibility("default"))) void UninstallKeyboardHook()
{
    g_grab.reset();
}
