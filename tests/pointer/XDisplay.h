#pragma once
// The pointer tests' X display and the hand on its pointer: a private Xvfb the test program
// starts before its application object, and an XTest client of its own that moves the pointer in
// steps, presses and releases its buttons and keys, and opens windows of "another program" (its
// own connection, which the program under test knows nothing of).

#include <QPoint>
#include <QRect>
#include <QString>

#include <sys/types.h>

#include <initializer_list>
#include <memory>
#include <vector>

struct _XDisplay;

namespace pointertest {

// The screen the private display shows.
inline constexpr int kScreenWidth = 1600;
inline constexpr int kScreenHeight = 900;

// Xvfb on a display it picks, stopped with the object.
class PrivateDisplay {
public:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Starts Xvfb; false with the reason in Problem() when there is none or it does not start.
    bool Start();
    // ":<number>" once started; empty otherwise.
    QString Name() const { return m_name; }
    QString Problem() const { return m_problem; }

    // The display of this test program; null when none was started.
    static PrivateDisplay* Current();
    static void SetCurrent(PrivateDisplay* display);

private:
    pid_t m_pid = -1;
    QString m_name;
    QString m_problem;
};

// The XTest hand. Every call waits until the program has handled the event (however long a busy
// machine makes it wait), then lets its event loop run a moment more, so the program sees the
// pointer as an operator's.
class Pointer {
public:
    // Both where the receipts' type is whole: a test file of another unity group only sees it declared.
    Pointer();
    ~Pointer();
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // Connects to the display; false (with the reason) without it or without XTest.
    bool Open(const QString& display, QString* problem);

    QPoint Position() const;
    // Moves from where the pointer is to a point of the screen in even steps.
    void MoveTo(const QPoint& to, int steps = 16);
    void Press(int button = 1);
    void Release(int button = 1);
    // Moves there, presses and releases without moving. Presses of separate calls never make a
    // double click.
    void Click(const QPoint& at);
    // Moves there and clicks twice without moving, the second press at once: a double click.
    void DoubleClick(const QPoint& at);
    // Presses at `from`, moves to `to` in steps, releases there.
    void Drag(const QPoint& from, const QPoint& to, int steps = 16);
    void Key(const char* keysym);
    // The keys pressed in order and let go the other way round: {"Control_L", "F5"} is Ctrl+F5.
    void Chord(std::initializer_list<const char*> keysyms);

    // A window of another program over that rectangle of the screen, on top of everything;
    // closed with the pointer's connection.
    unsigned long OpenForeignWindow(const QRect& rect);
    // That window takes the keyboard focus, as a window manager gives it on a click.
    void FocusForeignWindow(unsigned long window);

    // Waits until the program has handled every event the hand made so far, and every event the
    // X server had made for the program before.
    void Sync();
    // Where the X server has that window now, on the screen.
    QRect WindowOnScreen(unsigned long window) const;
    // The windows on the screen's root as the X server stacks them now, the lowest first.
    std::vector<unsigned long> Stacking() const;

private:
    class Receipts;

    void Settle();
    void PressAtOnce(int button);
    // The X server's time now (milliseconds, the clock that stamps the program's events); 0 when
    // it could not be read.
    unsigned long ServerTime();

    ::_XDisplay* m_display = nullptr;
    std::unique_ptr<Receipts> m_receipts;
    // A window of the hand's own that never shows: a change of its property comes back stamped
    // with the server's time.
    unsigned long m_clockWindow = 0;
    unsigned long m_clockAtom = 0;
    // The server's time once the last press had been handled; 0 before the first.
    unsigned long m_lastPressTime = 0;
    std::vector<unsigned long> m_windows;
};

}  // namespace pointertest
