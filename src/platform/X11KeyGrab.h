#pragma once
// Keys grabbed on the root window of an X display, through a connection of our own to it, so a
// key combination reaches the program wherever the keyboard's focus is. This is the desktop's
// equivalent of a system-wide hot key; the hot-key registrar and the scene list's key hook use it.
//
// The connection is read on the thread that opened it (its event loop), so keyPressed arrives
// there. A display without X (Wayland, the offscreen platform) cannot be opened: every grab then
// fails.

#include <QByteArray>
#include <QObject>

#include <memory>

namespace platform {

// The X modifier bits a grab names.
constexpr quint16 kX11Shift = 0x0001;
constexpr quint16 kX11Control = 0x0004;
constexpr quint16 kX11Alt = 0x0008;  // Mod1

class CX11KeyGrab : public QObject {
    Q_OBJECT
public:
    explicit CX11KeyGrab(QObject* parent = nullptr);
    ~CX11KeyGrab() override;

    // Connects to the display (empty: the one $DISPLAY names); false when there is none.
    bool Open(const QByteArray& display = QByteArray());
    bool IsOpen() const;
    void Close();

    enum class Result {
        Ok,
        HeldByAnother,  // another X client holds the combination
        NoSuchKey,      // the keyboard has no key for the symbol
        Failed,         // no display, or the server refused otherwise
    };
    // Grabs the key of the X key symbol with exactly these modifiers (Caps Lock and Num Lock
    // do not matter). A combination this connection holds already is grabbed again, which is
    // no conflict.
    Result Grab(quint32 keysym, quint16 modifiers);
    void Ungrab(quint32 keysym, quint16 modifiers);

signals:
    // A grabbed combination was pressed: its key symbol (letters in lower case) and modifiers.
    void keyPressed(quint32 keysym, quint16 modifiers);

private:
    void ReadEvents();

    struct Connection;
    std::unique_ptr<Connection> m_conn;
};

}  // namespace platform
