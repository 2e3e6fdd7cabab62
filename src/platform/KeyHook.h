#pragma once
// The key plug-in (libZentrikKeyHook.so in the program folder) and what the scene list shares with
// it: its two entries, the two requests it sends, and its keys.
//
// The plug-in takes a callback and a context when installed and calls the callback with a request
// whenever one of its keys is pressed. On an X11 desktop it grabs the keys on the root window
// (CKeyHookGrab), so they act while another program is in front; where it cannot (Wayland,
// offscreen, no display) its install entry says so and the caller takes the same keys as
// shortcuts of its own, which act while the program has the focus.

#include "platform/X11KeyGrab.h"

#include <QByteArray>
#include <QObject>

#include <span>

namespace platform {

// The file the program loads from its own folder.
constexpr const char kKeyHookLibraryFile[] = "libZentrikKeyHook.so";

// Requests: a scene (kind 0: call the scene whose id is the value; kind 1: step to the next scene
// with value 0, the previous one otherwise), and minimising the main window (kind and value 0).
constexpr int kKeyHookSceneRequest = 0x8D3;
constexpr int kKeyHookMinimizeRequest = 0x8D4;
constexpr int kKeyHookCallScene = 0;
constexpr int kKeyHookStepScene = 1;

// What the plug-in calls, on the thread that installed it.
using KeyHookCallback = void (*)(void* context, int request, int kind, int value);
// "InstallKeyboardHook_Quorlin": 1 when the keys are grabbed desktop-wide, 0 when the caller must
// take them itself. A second install replaces the first callback.
using InstallKeyboardHookFunction = int (*)(KeyHookCallback callback, void* context);
// "UninstallKeyboardHook": lets the keys go; the callback is not called again.
using UninstallKeyboardHookFunction = void (*)();

struct KeyHookKey {
    unsigned modifiers;  // kModControl, kModAlt, kModShift (HotkeyRegistrar.h)
    unsigned vk;         // Windows virtual key (VirtualKeys.h)
    int request;
    int kind;
    int value;
};

// Ctrl+Alt+Page Down / Page Up: next and previous scene; Ctrl+Shift+F1..F12: scenes 1 to 12;
// Ctrl+Alt+M: minimise.
std::span<const KeyHookKey> KeyHookKeys();
// The key of that combination, null when none.
const KeyHookKey* FindKeyHookKey(unsigned modifiers, unsigned vk);

// The plug-in's grab of its keys on an X display, calling back with the request of a pressed key.
class CKeyHookGrab : public QObject {
    Q_OBJECT
public:
    CKeyHookGrab(KeyHookCallback callback, void* context);
    // Connects to the display (empty: $DISPLAY) and grabs every key another client does not hold;
    // false when there is no display.
    bool Open(const QByteArray& display = QByteArray());

private:
    void OnKeyPressed(quint32 keysym, quint16 modifiers);

    CX11KeyGrab m_grab;
    KeyHookCallback m_callback;
    void* m_context;
};

}  // namespace platform
