/*
 * Keeps the table of hot keys registered on an X display and turns key presses into events for
 * their owners. Registrations are stored with Windows modifiers and virtual keys; they are
 * converted for the grab, and a press is converted back before the table is searched. Open must
 * succeed before anything can be registered.
 */
#include "platform/HotkeyRegistrar.h"

#include "platform/VirtualKeys.h"

#include <QCoreApplication>

namespace platform {

CHotkeyEvent::CHotkeyEvent(int id, unsigned modifiers, unsigned vk)
    : QEvent(EventType()), m_id(id), m_modifiers(modifiers), m_vk(vk)
{
}

// The number is registered on the first call and kept, so each event and each receiver's
// comparison see the same type.
QEvent::Type CHotkeyEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

quint16 HotkeyModifiersToX11(unsigned modifiers)
{
    quint16 x = 0;
    if (modifiers & kModShift)
        x |= kX11Shift;
    if (modifiers & kModControl)
        x |= kX11Control;
    if (modifiers & kModAlt)
        x |= kX11Alt;
    return x;
}

unsigned X11ModifiersToHotkey(quint16 modifiers)
{
    unsigned m = 0;
    if (modifiers & kX11Shift)
        m |= kModShift;
    if (modifiers & kX11Control)
        m |= kModControl;
    if (modifiers & kX11Alt)
        m |= kModAlt;
    return m;
}

CX11HotkeyRegistrar::CX11HotkeyRegistrar(QObject* parent) : QObject(parent)
{
    connect(&m_grab, &CX11KeyGrab::keyPressed, this, &CX11HotkeyRegistrar::OnKeyPressed);
}

bool CX11HotkeyRegistrar::Open(const QByteArray& display)
{
    return m_grab.Open(display);
}

// The pair's own entry is skipped, so registering the same combination again for the same owner
// and id is not refused.
bool CX11HotkeyRegistrar::HeldByOther(const Key& except, unsigned modifiers, unsigned vk) const
{
    for (const auto& [key, r] : m_registrations) {
        if (key != except && r.modifiers == modifiers && r.vk == vk)
            return true;
    }
    return false;
}

long CX11HotkeyRegistrar::RegisterHotKey(QObject* owner, int id, unsigned modifiers, unsigned vk)
{
    if (!m_grab.IsOpen())
        return kErrorNotSupported;
    const quint32 keysym = VirtualKeyToKeysym(static_cast<int>(vk));
    if (keysym == 0)
        return kErrorInvalidParameter;
    const Key key{owner, id};
    // OnKeyPressed compares modifiers for equality, so other flags must go: 0x4003 is stored as
    // 0x0003, Ctrl+Alt.
    modifiers &= kModAlt | kModControl | kModShift;
    // As on Windows, one combination belongs to one hot key, whoever registered the other.
    if (HeldByOther(key, modifiers, vk))
        return kErrorHotkeyAlreadyRegistered;
    // The pair's old key is let go before the new grab; if that grab fails, the pair is left with
    // no hot key.
    UnregisterHotKey(owner, id);
    switch (m_grab.Grab(keysym, HotkeyModifiersToX11(modifiers))) {
    case CX11KeyGrab::Result::Ok:
        m_registrations[key] = Registration{owner, modifiers, vk};
        return kHotkeyOk;
    case CX11KeyGrab::Result::HeldByAnother:
        return kErrorHotkeyAlreadyRegistered;
    case CX11KeyGrab::Result::NoSuchKey:
        return kErrorInvalidParameter;
    case CX11KeyGrab::Result::Failed:
        break;
    }
    return kErrorNotSupported;
}

long CX11HotkeyRegistrar::UnregisterHotKey(QObject* owner, int id)
{
    const auto it = m_registrations.find(Key{owner, id});
    if (it == m_registrations.end())
        return kErrorHotkeyNotRegistered;
    // Copied because erasing invalidates the iterator, and the key's details are still needed for
    // the ungrab.
    const Registration r = it->second;
    m_registrations.erase(it);
    m_grab.Ungrab(VirtualKeyToKeysym(static_cast<int>(r.vk)), HotkeyModifiersToX11(r.modifiers));
    return kHotkeyOk;
}

void CX11HotkeyRegistrar::OnKeyPressed(quint32 keysym, quint16 modifiers)
{
    const unsigned vk = static_cast<unsigned>(KeysymToVirtualKey(keysym));
    const unsigned mods = X11ModifiersToHotkey(modifiers);
    // At most one entry can match, as RegisterHotKey refuses a combination already held, so the
    // search ends at the first.
    for (const auto& [key, r] : m_registrations) {
        if (r.vk == vk && r.modifiers == mods) {
            // A hot key registered without an owner, or whose owner is gone, fires nowhere.
            if (r.owner)
                QCoreApplication::postEvent(r.owner, new CHotkeyEvent(key.second, mods, vk));
            return;
        }
    }
}

}  // namespace platform
