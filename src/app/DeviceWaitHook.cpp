#include "app/DeviceWaitHook.h"

#include "app/Language.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

bool DeviceWaitHasScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The last picture of every shown top-level window, put back whole: what another window
// uncovered meanwhile is drawn again without running anything of the program.
void RestoreWindowPictures()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            continue;
        if (QBackingStore* store = window->backingStore())
            store->flush(QRegion(window->rect()), window->windowHandle());
    }
}

}  // namespace

CDeviceWaitHook::CDeviceWaitHook(std::function<void(const QString&)> status) : m_status(std::move(status)) {}

CDeviceWaitHook::~CDeviceWaitHook()
{
    WaitEnded();
}

QString CDeviceWaitHook::WaitingText(const QString& device)
{
    // A wait for a worker that talks to no one device (its address unknown here).
    if (device.isEmpty()) {
        switch (GetLanguageIndex()) {
        case 0: return QStringLiteral("正在等待设备应答…");
        case 1: return QStringLiteral("正在等待設備應答…");
        default: return QStringLiteral("Waiting for the device…");
        }
    }
    switch (GetLanguageIndex()) {
    case 0: return QStringLiteral("正在等待设备 %1 应答…").arg(device);
    case 1: return QStringLiteral("正在等待設備 %1 應答…").arg(device);
    default: return QStringLiteral("Waiting for the device at %1…").arg(device);
    }
}

void CDeviceWaitHook::PaintOnly()
{
    // Only the update requests the widgets posted; every other posted event stays queued, in
    // its order, for the event loop after the call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void CDeviceWaitHook::Waiting(const char* device, int waitedMs)
{
    const bool screen = DeviceWaitHasScreen();
    if (!m_bBusy && waitedMs >= kShowBusyAfterMs) {
        m_bBusy = true;
        if (screen)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        if (m_status)
            m_status(WaitingText(QString::fromUtf8(device)));
    }
    if (!screen)
        return;
    PaintOnly();
    if (!m_sinceRestore.isValid() || m_sinceRestore.elapsed() >= kRestoreEveryMs) {
        m_sinceRestore.start();
        if (waitedMs >= kRestoreEveryMs) {
            RestoreWindowPictures();
            ++m_nRestores;
        }
    }
}

void CDeviceWaitHook::WaitEnded()
{
    m_sinceRestore.invalidate();
    if (!m_bBusy)
        return;
    m_bBusy = false;
    if (DeviceWaitHasScreen())
        QGuiApplication::restoreOverrideCursor();
    if (m_status)
        m_status(QString());
}
