#include "controls/DragCapture.h"

#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace {

CDragCapture::Watch& DragCaptureWatch()
{
    static CDragCapture::Watch watch;
    return watch;
}

CDragCapture::Gate& DragCaptureGate()
{
    static CDragCapture::Gate gate;
    return gate;
}

}  // namespace

CDragCapture::CDragCapture(QObject* parent) : QObject(parent) {}

CDragCapture::Watch CDragCapture::SetWatch(Watch watch)
{
    return std::exchange(DragCaptureWatch(), std::move(watch));
}

CDragCapture::Gate CDragCapture::SetDropGate(Gate gate)
{
    return std::exchange(DragCaptureGate(), std::move(gate));
}

CDragCapture::~CDragCapture()
{
    End();
}

bool CDragCapture::Begin(QWidget* holder, Handlers handlers, std::optional<QCursor> cursor)
{
    if (m_bActive || !holder)
        return false;
    m_holder = holder;
    m_handlers = std::move(handlers);
    m_bActive = true;
    if (cursor)
        holder->grabMouse(*cursor);
    else
        holder->grabMouse();
    // Escape must reach the drag wherever the keyboard focus is.
    m_bKeyboardGrabbed = QWidget::keyboardGrabber() == nullptr;
    if (m_bKeyboardGrabbed)
        holder->grabKeyboard();
    qApp->installEventFilter(this);
    // A holder that goes away takes its grabs with it; the drag's owner is going away too, so
    // no handler is called.
    connect(holder, &QObject::destroyed, this, &CDragCapture::End, Qt::UniqueConnection);
    return true;
}

void CDragCapture::End()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    qApp->removeEventFilter(this);
    if (QWidget* holder = m_holder) {
        disconnect(holder, &QObject::destroyed, this, &CDragCapture::End);
        if (QWidget::mouseGrabber() == holder)
            holder->releaseMouse();
        if (m_bKeyboardGrabbed && QWidget::keyboardGrabber() == holder)
            holder->releaseKeyboard();
    }
    m_bKeyboardGrabbed = false;
    m_holder = nullptr;
    m_handlers = Handlers();
    m_watched.reset();
}

bool CDragCapture::ShowsAt(const QWidget* widget, const QPoint& global)
{
    if (!widget || !widget->isVisible() || !widget->rect().contains(widget->mapFromGlobal(global)))
        return false;
    // A point on no screen cannot be asked about (nor can a pointer reach it): the widget's own
    // rectangle decides.
    if (!QGuiApplication::screenAt(global))
        return true;
    const QWidget* under = QApplication::widgetAt(global);
    return under && (under == widget || widget->isAncestorOf(under));
}

void CDragCapture::Drop(const QPoint& global)
{
    const auto drop = m_handlers.drop;
    const auto cancel = m_handlers.cancel;
    // Let go once the drop has been handled.
    const std::shared_ptr<void> watched = std::move(m_watched);
    End();
    // Asked with the mouse free: the gate may tell the operator in a dialog.
    const Gate gate = DragCaptureGate();
    if (gate && !gate(global)) {
        if (cancel)
            cancel();
        return;
    }
    if (drop)
        drop(global);
}

void CDragCapture::Cancel()
{
    const auto cancel = m_handlers.cancel;
    const std::shared_ptr<void> watched = std::move(m_watched);
    End();
    if (cancel)
        cancel();
}

bool CDragCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bActive)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        // Only as a widget's event: the window's own handling of it keeps Qt's record of the
        // pressed button, which must see the release.
        if (!watched->isWidgetType())
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        mouse->accept();
        if (event->type() == QEvent::MouseButtonRelease) {
            if (mouse->button() == Qt::LeftButton)
                Drop(global);
            return true;
        }
        if (event->type() != QEvent::MouseMove) {
            // A new left press means the release of the drag never arrived: that press starts
            // whatever it starts.
            if (mouse->button() != Qt::LeftButton)
                return true;
            Cancel();
            return false;
        }
        if (!(mouse->buttons() & Qt::LeftButton) || QWidget::mouseGrabber() != m_holder) {
            Cancel();
            return true;
        }
        if (!m_watched && DragCaptureWatch())
            m_watched = DragCaptureWatch()(global);
        if (m_handlers.move)
            m_handlers.move(global);
        return true;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // The override taken keeps Escape from any shortcut; the press itself ends the drag.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            Cancel();
        return true;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            Cancel();
        return false;
    case QEvent::Hide:
        if (watched == m_holder) {
            // The holder may be hidden on its way out: its owner hears of it once the event
            // loop runs again, and only while this capture (which the owner holds) still exists.
            const auto cancel = m_handlers.cancel;
            End();
            if (cancel)
                QMetaObject::invokeMethod(this, cancel, Qt::QueuedConnection);
        }
        return false;
    default:
        return false;
    }
}
