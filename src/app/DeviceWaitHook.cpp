#include "app/DeviceWaitHook.h"

#include "app/Language.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <utility>

CDeviceWaitHook::CDeviceWaitHook(std::function<void(const QString&)> status) : m_status(std::move(status)) {}

CDeviceWaitHook::~CDeviceWaitHook()
{
    WaitEnded();
}

QString CDeviceWaitHook::WaitingText(const QString& device)
{
    switch (GetLanguageIndex()) {
    case 0: return QStringLiteral("正在等待设备 %1 应答…").arg(device);
    case 1: return QStringLiteral("正在等待設備 %1 應答…").arg(device);
    default: return QStringLiteral("Waiting for the device at %1…").arg(device);
    }
}

void CDeviceWaitHook::Waiting(const char* device, int waitedMs)
{
    if (!m_bBusy && waitedMs >= kShowBusyAfterMs) {
        m_bBusy = true;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        if (m_status)
            m_status(WaitingText(QString::fromUtf8(device)));
    }
    // Input events stay in the window system's queue: they are delivered, in the order they
    // came, by the event loop once the call has returned to it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CDeviceWaitHook::WaitEnded()
{
    if (!m_bBusy)
        return;
    m_bBusy = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    if (m_status)
        m_status(QString());
}
