/*
 * Runs Xvfb as a child process and learns from its output which display it chose. Start succeeds
 * once that number has been read; Stop forgets the display and ends the server.
 */
#include "support/PrivateXServer.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

namespace {
constexpr int kWaitMs = 10000;
}

bool PrivateXServer::Start()
{
    // A second Start thus replaces the running server.
    Stop();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // Xvfb picks a free display and writes its number to the descriptor named, once it listens.
    if (!m_server.Start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("320x200x24")}))
        return false;
    QByteArray number;
    // Descriptor 1 is standard output, so the number arrives as a line; silence or a blank line
    // stops the server again.
    if (!m_server.ReadLine(&number, QDeadlineTimer(kWaitMs)) || number.trimmed().isEmpty()) {
        Stop();
        return false;
    }
    // The line "99\n" becomes ":99".
    m_display = ":" + number.trimmed();
    return true;
}

void PrivateXServer::Stop()
{
    m_display.clear();
    m_server.Terminate(kWaitMs);
}

}  // namespace testsupport
