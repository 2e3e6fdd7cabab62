#pragma once
// System-wide hot keys the way the program registers them: an owner object, an id, registration
// modifiers and a Windows virtual key. A pressed hot key reaches its owner as a CHotkeyEvent,
// posted to the owner's thread.
//
// CX11HotkeyRegistrar grabs the keys on an X display (CX11KeyGrab); where there is none
// (Wayland, the offscreen platform) CUnavailableHotkeyRegistrar refuses every registration.
// Tests put a recording registrar of their own in place of either.

#include "platform/X11KeyGrab.h"

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <map>
#include <utility>

namespace platform {

// Registration modifiers (the Windows MOD_ flags).
constexpr unsigned kModAlt = 0x0001;
constexpr unsigned kModControl = 0x0002;
constexpr unsigned kModShift = 0x0004;

// Results (Windows error numbers).
constexpr long kHotkeyOk = 0;
constexpr long kErrorNotSupported = 50;               // no desktop to register on
constexpr long kErrorInvalidParameter = 87;           // a key the keyboard does not have
constexpr long kErrorHotkeyAlreadyRegistered = 1409;  // another hot key or program holds it
constexpr long kErrorHotkeyNotRegistered = 1419;

// A registered hot key was pressed.
class CHotkeyEvent : public QEvent {
public:
    CHotkeyEvent(int id, unsigned modifiers, unsigned vk);
    static QEvent::Type EventType();

    int Id() const { return m_id; }
    unsigned Modifiers() const { return m_modifiers; }  // kMod... flags
    unsigned VirtualKey() const { return m_vk; }

private:
    int m_id;
    unsigned m_modifiers;
    unsigned m_vk;
};

class IHotkeyRegistrar {
public:
    virtual ~IHotkeyRegistrar() = default;
    // Registers the combination for (owner, id); a second registration of the same (owner, id)
    // replaces the first. kHotkeyOk, kErrorHotkeyAlreadyRegistered when another hot key or
    // program holds the combination, another error otherwise.
    virtual long RegisterHotKey(QObject* owner, int id, unsigned modifiers, unsigned vk) = 0;
    // kHotkeyOk, or kErrorHotkeyNotRegistered when the owner holds no hot key of that id.
    virtual long UnregisterHotKey(QObject* owner, int id) = 0;
};

class CUnavailableHotkeyRegistrar : public IHotkeyRegistrar {
public:
    long RegisterHotKey(QObject*, int, unsigned, unsigned) override { return kErrorNotSupported; }
    long UnregisterHotKey(QObject*, int) override { return kErrorHotkeyNotRegistered; }
};

class CX11HotkeyRegistrar : public QObject, public IHotkeyRegistrar {
    Q_OBJECT
public:
    explicit CX11HotkeyRegistrar(QObject* parent = nullptr);
    // Connects to the display (empty: $DISPLAY); false when there is none.
    bool Open(const QByteArray& display = QByteArray());

    long RegisterHotKey(QObject* owner, int id, unsigned modifiers, unsigned vk) override;
    long UnregisterHotKey(QObject* owner, int id) override;

private:
    struct Registration {
        QPointer<QObject> owner;
        unsigned modifiers = 0;
        unsigned vk = 0;
    };
    using Key = std::pair<const QObject*, int>;

    void OnKeyPressed(quint32 keysym, quint16 modifiers);
    // True while another registration than `except` holds the combination.
    bool HeldByOther(const Key& except, unsigned modifiers, unsigned vk) const;

    CX11KeyGrab m_grab;
    std::map<Key, Registration> m_registrations;
};

// The X modifiers of registration modifiers, and back.
quint16 HotkeyModifiersToX11(unsigned modifiers);
unsigned X11ModifiersToHotkey(quint16 modifiers);

}  // namespace platform
