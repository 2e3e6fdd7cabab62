/*
 * Asks the X server for key combinations on the root window and turns their presses into a Qt
 * signal. Open builds the connection, the symbol table and a socket notifier. Grab and Ungrab look
 * up the key codes of a symbol and send a request for each lock state. ReadEvents drains the
 * queue, called by the notifier or at the end of Grab. They share m_conn, which is null while
 * closed, so Open must succeed before Grab can.
 */
#include "platform/X11KeyGrab.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr quint8 kBadAccess = 10;
constexpr quint16 kCapsLock = XCB_MOD_MASK_LOCK;
constexpr quint16 kNumLock = XCB_MOD_MASK_2;
// A grab is made for each state of the two locks, so that the keys work whatever they are.
constexpr quint16 kLockStates[] = {0, kCapsLock, kNumLock, kCapsLock | kNumLock};

}  // namespace

struct CX11KeyGrab::Connection {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t* symbols = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    // The notifier goes first, as it watches the descriptor that xcb_disconnect closes. The null
    // checks serve Open, which drops a half-built Connection when it fails.
    ~Connection()
    {
        notifier.reset();
        if (symbols)
            xcb_key_symbols_free(symbols);
        if (conn)
            xcb_disconnect(conn);
    }

    std::vector<xcb_keycode_t> KeyCodes(quint32 keysym) const
    {
        std::vector<xcb_keycode_t> codes;
        xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, keysym);
        // Several keys may carry one symbol. The list ends with XCB_NO_SYMBOL; a null list gives
        // an empty result.
        for (xcb_keycode_t* code = found; code && *code != XCB_NO_SYMBOL; ++code)
            codes.push_back(*code);
        std::free(found);
        return codes;
    }
};

CX11KeyGrab::CX11KeyGrab(QObject* parent) : QObject(parent) {}

CX11KeyGrab::~CX11KeyGrab() = default;

bool CX11KeyGrab::Open(const QByteArray& display)
{
    Close();
    auto c = std::make_unique<Connection>();
    c->conn = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (!c->conn || xcb_connection_has_error(c->conn))
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c->conn)).data;
    if (!screen)
        return false;
    c->root = screen->root;
    c->symbols = xcb_key_symbols_alloc(c->conn);
    if (!c->symbols)
        return false;
    c->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c->conn), QSocketNotifier::Read);
    connect(c->notifier.get(), &QSocketNotifier::activated, this, &CX11KeyGrab::ReadEvents);
    // Stored only when complete, so a failed Open leaves the object closed.
    m_conn = std::move(c);
    return true;
}

bool CX11KeyGrab::IsOpen() const
{
    return m_conn != nullptr;
}

void CX11KeyGrab::Close()
{
    m_conn.reset();
}

CX11KeyGrab::Result CX11KeyGrab::Grab(quint32 keysym, quint16 modifiers)
{
    if (!m_conn)
        return Result::Failed;
    const std::vector<xcb_keycode_t> codes = m_conn->KeyCodes(keysym);
    if (codes.empty())
        return Result::NoSuchKey;
    Result result = Result::Ok;
    for (const xcb_keycode_t code : codes) {
        for (const quint16 locks : kLockStates) {
            // With kX11Control (0x04) the four requests name 0x04, 0x06, 0x14 and 0x16.
            const xcb_void_cookie_t cookie =
                xcb_grab_key_checked(m_conn->conn, 1, m_conn->root, modifiers | locks, code, XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC);
            xcb_generic_error_t* error = xcb_request_check(m_conn->conn, cookie);
            if (!error)
                continue;
            // Only a refusal without locks decides the result, and the first one is kept; a
            // refusal for a lock state alone is tolerated.
            if (locks == 0 && result == Result::Ok)
                result = error->error_code == kBadAccess ? Result::HeldByAnother : Result::Failed;
            std::free(error);
        }
    }
    // One refused key code gives up the whole combination, not just that key.
    if (result != Result::Ok)
        Ungrab(keysym, modifiers);
    // The round trips may have queued events the socket will not announce again.
    ReadEvents();
    // A receiver of keyPressed may have closed the connection by now, so m_conn is not touched
    // again.
    return result;
}

void CX11KeyGrab::Ungrab(quint32 keysym, quint16 modifiers)
{
    if (!m_conn)
        return;
    for (const xcb_keycode_t code : m_conn->KeyCodes(keysym)) {
        for (const quint16 locks : kLockStates)
            xcb_ungrab_key(m_conn->conn, code, m_conn->root, modifiers | locks);
    }
    xcb_flush(m_conn->conn);
}

void CX11KeyGrab::ReadEvents()
{
    if (!m_conn)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_conn->conn)) {
        // The top bit only marks events sent by another client.
        const quint8 type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            // Column 0 is the unshifted symbol, so Shift+A arrives as a lower-case letter plus
            // kX11Shift.
            const quint32 keysym = xcb_key_symbols_get_keysym(m_conn->symbols, press->detail, 0);
            // Drops the lock bits Grab added: state 0x15 is reported as 0x05.
            const quint16 modifiers = press->state & (kX11Shift | kX11Control | kX11Alt);
            emit keyPressed(keysym, modifiers);
        } else if (type == XCB_MAPPING_NOTIFY) {
            xcb_refresh_keyboard_mapping(m_conn->symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event));
        }
        std::free(event);
        if (!m_conn)
            return;  // a receiver closed the connection
    }
    // A broken connection can keep its socket readable, which would wake the notifier endlessly.
    if (xcb_connection_has_error(m_conn->conn))
        m_conn->notifier->setEnabled(false);
}

}  // namespace platform
