#include "XDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pointertest {

namespace {

PrivateDisplay* s_current = nullptr;
constexpr int kStartWaitMs = 15000;
constexpr int kStopWaitMs = 10000;
// How long the program's event loop runs on after it has handled an event of the hand, as it
// would between an operator's movements.
constexpr int kSettleMs = 12;
// How long a loaded machine may keep the program from reading the hand's events before the test
// gives up on it.
constexpr int kReceiptWaitMs = 30000;

}  // namespace

// The program's side of the hand's receipts: a window of its own that never shows, to which the
// hand sends a numbered message after its events. The X server gives a client its events in the
// order it made them, and the program reads them in that order, so once the program has read a
// message it has read and handled every event the hand made before it.
class Pointer::Receipts : public QAbstractNativeEventFilter {
public:
    explicit Receipts(::_XDisplay* display)
        : m_display(display), m_atom(XInternAtom(display, "_TESSALY_TEST_POINTER_RECEIPT", False))
    {
        m_window.create();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Receipts() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    Receipts(const Receipts&) = delete;
    Receipts& operator=(const Receipts&) = delete;

    // Sends the next message; its number.
    quint32 Send()
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_window.winId();
        event.xclient.message_type = m_atom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(++m_sent);
        XSendEvent(m_display, m_window.winId(), False, NoEventMask, &event);
        XSync(m_display, False);
        return m_sent;
    }
    // The highest number the program has read.
    quint32 Seen() const { return m_seen; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* receipt = static_cast<const xcb_client_message_event_t*>(message);
        if (receipt->type != m_atom || receipt->window != m_window.winId())
            return false;
        m_seen = std::max(m_seen, receipt->data.data32[0]);
        return true;
    }

private:
    ::_XDisplay* m_display;
    xcb_atom_t m_atom;
    QWindow m_window;
    quint32 m_sent = 0;
    quint32 m_seen = 0;
};

PrivateDisplay* PrivateDisplay::Current()
{
    return s_current;
}

void PrivateDisplay::SetCurrent(PrivateDisplay* display)
{
    s_current = display;
}

bool PrivateDisplay::Start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_problem = QStringLiteral("no Xvfb (scripts/setup installs it)");
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        m_problem = QStringLiteral("no pipe for Xvfb's display number");
        return false;
    }
    const QByteArray program = QFile::encodeName(xvfb);
    const QByteArray fd = QByteArray::number(fds[1]);
    const QByteArray screen = QByteArray::number(kScreenWidth) + "x" + QByteArray::number(kScreenHeight) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // The server goes with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb's output stays out of the test's (and holds no pipe of the test's open).
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(program.constData(), "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-noreset", "-screen",
              "0", screen.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        m_problem = QStringLiteral("Xvfb could not be started");
        return false;
    }
    // Xvfb picks a free display and writes its number, then a new line, once it listens.
    QByteArray number;
    pollfd wait{fds[0], POLLIN, 0};
    while (!number.contains('\n') && poll(&wait, 1, kStartWaitMs) > 0) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<int>(n));
    }
    close(fds[0]);
    number = number.trimmed();
    if (number.isEmpty()) {
        m_problem = QStringLiteral("Xvfb named no display");
        return false;
    }
    m_name = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

PrivateDisplay::~PrivateDisplay()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // Xvfb tidies its display and ends; one that does not within the wait is killed.
    QDeadlineTimer deadline(kStopWaitMs);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(m_pid, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        usleep(10000);
    if (done == 0) {
        std::fprintf(stderr, "Xvfb (%d) did not end within %d ms of SIGTERM and is killed\n", static_cast<int>(m_pid),
                     kStopWaitMs);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
}

Pointer::Pointer() = default;

Pointer::~Pointer()
{
    m_receipts.reset();
    if (!m_display)
        return;
    for (unsigned long window : m_windows)
        XDestroyWindow(m_display, window);
    if (m_clockWindow)
        XDestroyWindow(m_display, m_clockWindow);
    XCloseDisplay(m_display);
}

bool Pointer::Open(const QString& display, QString* problem)
{
    m_display = XOpenDisplay(display.toLatin1().constData());
    if (!m_display) {
        *problem = QStringLiteral("cannot open display ") + display;
        return false;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        *problem = QStringLiteral("the display has no XTest");
        return false;
    }
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        *problem = QStringLiteral("the program is not on the X display");
        return false;
    }
    m_receipts = std::make_unique<Receipts>(m_display);
    m_clockWindow = XCreateWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, CopyFromParent,
                                  InputOnly, CopyFromParent, 0, nullptr);
    XSelectInput(m_display, m_clockWindow, PropertyChangeMask);
    m_clockAtom = XInternAtom(m_display, "_TESSALY_TEST_POINTER_CLOCK", False);
    return true;
}

unsigned long Pointer::ServerTime()
{
    // Appending nothing to the property still changes it: the server answers with a
    // PropertyNotify stamped with its time, which is queued once XSync is back.
    XChangeProperty(m_display, m_clockWindow, m_clockAtom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XSync(m_display, False);
    XEvent event{};
    unsigned long time = 0;
    while (XCheckTypedWindowEvent(m_display, m_clockWindow, PropertyNotify, &event))
        time = event.xproperty.time;
    return time;
}

QPoint Pointer::Position() const
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

void Pointer::Sync()
{
    // A modal dialog the hand's events open runs its own event loop inside this wait, which then
    // cannot return before the dialog closes. A test closes the dialogs it means to open (a
    // script of its own); one still open when the wait would have given up holds the test until
    // ctest ends it, so it is closed here and the test fails, naming it.
    QTimer modalGuard;
    modalGuard.setSingleShot(true);
    QObject::connect(&modalGuard, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " (\""
                      << modal->windowTitle().toStdString() << "\") opened under the pointer's hand and stayed open";
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    modalGuard.start(kReceiptWaitMs);
    const quint32 receipt = m_receipts->Send();
    if (!QTest::qWaitFor([&] { return m_receipts->Seen() >= receipt; }, kReceiptWaitMs))
        ADD_FAILURE() << "the program never read the pointer's events";
    // What handling them queued (window system events, posted calls) runs too.
    QCoreApplication::processEvents();
}

QRect Pointer::WindowOnScreen(unsigned long window) const
{
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(m_display, window, &root, &x, &y, &width, &height, &border, &depth)
        || !XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child))
        return {};
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
}

std::vector<unsigned long> Pointer::Stacking() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> out;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return out;
    out.assign(children, children + count);
    if (children)
        XFree(children);
    return out;
}

void Pointer::Settle()
{
    Sync();
    QTest::qWait(kSettleMs);
}

void Pointer::MoveTo(const QPoint& to, int steps)
{
    const QPoint from = Position();
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), at.x(), at.y(), CurrentTime);
        Settle();
    }
}

void Pointer::Press(int button)
{
    // Two presses close together make a double click; an operator's separate gestures do not.
    // The program tells them apart by the times the X server stamped on them, so the pause is
    // measured on the server's clock: a loaded server may stamp a press long after the hand
    // sent it, and a pause on the test's own clock then leaves the next press inside the
    // double-click time (a double click on a preview thumbnail opens its modal enlarged view).
    const auto interval =
        static_cast<unsigned long>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 100;
    if (m_lastPressTime) {
        // The server's clock runs with the test's: the bound only keeps a clock that cannot be
        // read from holding the hand.
        QDeadlineTimer bound(static_cast<qint64>(4 * interval));
        for (;;) {
            const unsigned long now = ServerTime();
            // X times are 32-bit milliseconds that wrap.
            const unsigned long gone = (now - m_lastPressTime) & 0xFFFFFFFFUL;
            if (!now || gone >= interval || bound.hasExpired())
                break;
            QTest::qWait(static_cast<int>(interval - gone));
        }
    }
    PressAtOnce(button);
}

void Pointer::PressAtOnce(int button)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
    Settle();
    // The press is stamped no later than this: the pause before the next is measured from here.
    m_lastPressTime = ServerTime();
}

void Pointer::Release(int button)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
    Settle();
}

void Pointer::Click(const QPoint& at)
{
    MoveTo(at, 4);
    Press();
    Release();
}

void Pointer::DoubleClick(const QPoint& at)
{
    MoveTo(at, 4);
    Press();
    Release();
    PressAtOnce(1);
    Release();
}

void Pointer::Drag(const QPoint& from, const QPoint& to, int steps)
{
    MoveTo(from, 4);
    Press();
    MoveTo(to, steps);
    Release();
}

void Pointer::Key(const char* keysym)
{
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    Settle();
}

void Pointer::Chord(std::initializer_list<const char*> keysyms)
{
    std::vector<KeyCode> codes;
    for (const char* keysym : keysyms)
        codes.push_back(XKeysymToKeycode(m_display, XStringToKeysym(keysym)));
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    Settle();
}

unsigned long Pointer::OpenForeignWindow(const QRect& rect)
{
    XSetWindowAttributes attributes{};
    // Without a window manager on the display nothing would place it anyway; this keeps one that
    // is there from moving it.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(m_display, DefaultScreen(m_display));
    const Window window = XCreateWindow(m_display, DefaultRootWindow(m_display), rect.x(), rect.y(),
                                        static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()), 0,
                                        CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    XSelectInput(m_display, window, ButtonPressMask | ButtonReleaseMask | PointerMotionMask);
    XMapRaised(m_display, window);
    m_windows.push_back(window);
    Settle();
    return window;
}

void Pointer::FocusForeignWindow(unsigned long window)
{
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    Settle();
}

}  // namespace pointertest
