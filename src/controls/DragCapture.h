#pragma once
// A drag that always ends. While it runs one widget holds the mouse and the keyboard, and the
// capture sees the program's mouse and key events before any widget does:
// - a move goes to the move handler;
// - the left button's release ends the drag wherever the pointer is (over the program, another
//   program or no window at all) and goes to the drop handler with its screen point;
// - Escape, the program losing activation, the holder hidden or destroyed, another widget taking
//   the mouse (a popup), or a move with the left button no longer down (its release went where
//   the program could not see it) end the drag through the cancel handler.
// The mouse and keyboard are free again before either handler runs, so a handler may open a
// dialog or start another drag.
//
// The holder of a scroll area's drag is its viewport, never the scroll area: Qt hands a grabbing
// scroll area the moves and the release, which it ignores, and a drag held there never ends.
//
// User-interface thread only.

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CDragCapture : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const QPoint& global)> move;  // may be empty
        std::function<void(const QPoint& global)> drop;  // may be empty
        std::function<void()> cancel;                    // may be empty
    };

    explicit CDragCapture(QObject* parent = nullptr);
    ~CDragCapture() override;

    // Starts a drag held by `holder`, with its cursor (none: the holder's own). False, and
    // nothing started, without a holder or while a drag runs.
    bool Begin(QWidget* holder, Handlers handlers, std::optional<QCursor> cursor = std::nullopt);
    // Ends the drag without calling a handler; nothing when none runs.
    void End();
    bool IsActive() const { return m_bActive; }
    QWidget* Holder() const { return m_holder; }

    // Whether what shows at a point of the screen is the widget or one of its children: a drop
    // there lands on it. False where another window covers it, the program's or another
    // program's, and outside it.
    static bool ShowsAt(const QWidget* widget, const QPoint& global);

    // One watch for every drag of the program: it sees the pointer of each move until it gives
    // something back, which the drag keeps until it has ended, after its drop or cancel handler
    // has run (the wall holds what it shows while a drag passes over it). Returns the watch before.
    using Watch = std::function<std::shared_ptr<void>(const QPoint& global)>;
    static Watch SetWatch(Watch watch);

    // One gate for every drop of the program, each drag's end passing it: a release it refuses
    // (false; the gate has told the operator why) ends the drag through the cancel handler, and
    // the drop handler is not called. Returns the gate before.
    using Gate = std::function<bool(const QPoint& global)>;
    static Gate SetDropGate(Gate gate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drop(const QPoint& global);
    void Cancel();

    QPointer<QWidget> m_holder;
    Handlers m_handlers;
    bool m_bActive = false;
    bool m_bKeyboardGrabbed = false;
    std::shared_ptr<void> m_watched;  // what the watch gave this drag
};
