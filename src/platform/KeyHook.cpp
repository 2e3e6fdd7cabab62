/*
 * Holds the fixed table of plug-in keys, grabs them on an X display and answers a press by calling
 * back with that key's request. The table is in Windows terms, so Open converts each entry on the
 * way to the grab, and OnKeyPressed converts a press back before looking it up.
 */
#include "platform/KeyHook.h"

#include "platform/HotkeyRegistrar.h"
#include "platform/VirtualKeys.h"

#include <QLoggingCategory>

#include <array>

Q_LOGGING_CATEGORY(lcKeyHook, "tessaly.platform.keyhook", QtWarningMsg)

namespace platform {

namespace {

constexpr unsigned kCtrlAlt = kModControl | kModAlt;
// Not Ctrl+Alt: an X server takes Ctrl+Alt+F1..F12 for switching virtual terminals.
constexpr unsigned kCtrlShift = kModControl | kModShift;
constexpr unsigned kVkPageUp = 0x21;
constexpr unsigned kVkPageDown = 0x22;
constexpr unsigned kVkM = 'M';
constexpr unsigned kVkF1 = 0x70;

constexpr auto kKeys = [] {
    std::array<KeyHookKey, 15> keys{};
    keys[0] = {kCtrlAlt, kVkPageDown, kKeyHookSceneRequest, kKeyHookStepScene, 0};
    keys[1] = {kCtrlAlt, kVkPageUp, kKeyHookSceneRequest, kKeyHookStepScene, 1};
    keys[2] = {kCtrlAlt, kVkM, kKeyHookMinimizeRequest, 0, 0};
    // F1 to F12 fill entries 3 to 14: for i = 11 the key is 0x7B, F12, and the value is scene id
    // 12.
    for (int i = 0; i < 12; ++i)
        keys[3 + i] = {kCtrlShift, kVkF1 + i, kKeyHookSceneRequest, kKeyHookCallScene, i + 1};
    return keys;
}();

}  // namespace

std::span<const KeyHookKey> KeyHookKeys()
{
    return kKeys;
}

// Modifiers must match exactly, so Ctrl+Alt+Shift+M finds nothing; the pointer is into the static
// table and stays valid after the call.
const KeyHookKey* FindKeyHookKey(unsigned modifiers, unsigned vk)
{
    for (const KeyHookKey& key : kKeys) {
        if (key.modifiers == modifiers && key.vk == vk)
            return &key;
    }
    return nullptr;
}

CKeyHookGrab::CKeyHookGrab(KeyHookCallback callback, void* context) : m_callback(callback), m_context(context)
{
    connect(&m_grab, &CX11KeyGrab::keyPressed, this, &CKeyHookGrab::OnKeyPressed);
}

bool CKeyHookGrab::Open(const QByteArray& display)
{
    if (!m_grab.Open(display))
        return false;
    // A key another program holds stays its own; the others still work.
    for (const KeyHookKey& key : kKeys) {
        const quint32 keysym = VirtualKeyToKeysym(static_cast<int>(key.vk));
        // A refused grab is logged at info level, hidden by default, and does not change Open's
        // result.
        if (m_grab.Grab(keysym, HotkeyModifiersToX11(key.modifiers)) != CX11KeyGrab::Result::Ok)
            qCInfo(lcKeyHook) << "key" << Qt::hex << key.vk << "with modifiers" << key.modifiers << "not grabbed";
    }
    return true;
}

void CKeyHookGrab::OnKeyPressed(quint32 keysym, quint16 modifiers)
{
    const KeyHookKey* key =
        FindKeyHookKey(X11ModifiersToHotkey(modifiers), static_cast<unsigned>(KeysymToVirtualKey(keysym)));
    if (key && m_callback)
        m_callback(m_context, key->request, key->kind, key->value);
}

}  // namespace platform
