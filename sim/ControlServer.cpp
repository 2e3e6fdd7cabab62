/*
 * Answers text commands on loopback TCP connections: every non-empty line goes to the handler
 * given at construction, and the object it returns goes back as one line of JSON. The handler runs
 * inside the read callback, so a client's next line waits until it returns.
 */
#include "ControlServer.h"

#include <QJsonDocument>
#include <QTcpSocket>

namespace {

// A command is a short line; anything longer is not a client of ours.
constexpr qsizetype kMaxLine = 64 * 1024;

}  // namespace

ControlServer::ControlServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &ControlServer::OnNewConnection);
}

bool ControlServer::Listen(quint16 port, QString* error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    *error = QStringLiteral("cannot listen for control on 127.0.0.1:%1: %2").arg(port).arg(m_server.errorString());
    return false;
}

void ControlServer::OnNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                if (line.isEmpty())
                    continue;
                const QJsonObject reply = m_handler(line);
                // Compact JSON holds no line break, so the added newline alone marks the end of
                // the reply.
                socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
                socket->flush();
            }
            // Complete lines are used up by now, so the limit applies to an unfinished one, which
            // could otherwise grow without end.
            if (socket->bytesAvailable() > kMaxLine)
                socket->abort();
        });
    }
}
