#include "scenes/AlarmServer.h"

#include "app/Log.h"
#include "app/Prompt.h"
#include "scenes/AlarmCommand.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMaxUnreadReplyBytes = 1 << 20;

// The peers a non-empty list lets in. Entries that are no IPv4 address are logged and left out,
// so a mistyped list lets fewer peers in, never every peer.
std::vector<QHostAddress> AllowedPeers(const QString& list, bool* restricted)
{
    std::vector<QHostAddress> peers;
    *restricted = !list.trimmed().isEmpty();
    for (const QString& entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QHostAddress address(entry.trimmed());
        if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol) {
            WriteLog(GetLogDir(), 0, "报警服务: AlarmAllowedPeers 中的 \"%s\" 不是 IPv4 地址, 已忽略",
                     qPrintable(entry.trimmed()));
            continue;
        }
        peers.push_back(address);
    }
    return peers;
}

bool IsAllowed(const std::vector<QHostAddress>& peers, const QHostAddress& peer)
{
    for (const QHostAddress& p : peers) {
        if (p.isEqual(peer, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    }
    return false;
}

}  // namespace

CAlarmServer::CAlarmServer(const tagAlarmServiceSettings& settings, std::shared_ptr<IAlarmServiceContext> context)
    : m_settings(settings), m_context(std::move(context))
{
}

QString CAlarmServer::BindFailureText(int nLanguage, int nPort)
{
    if (nLanguage == 0 || nLanguage == 1)
        return QStringLiteral("报警服务：绑定 端口 TCP [%1],错误").arg(nPort);
    return QStringLiteral("Alarm：Binding TCP [%1],Error ").arg(nPort);
}

void CAlarmServer::AlarmServerThreadProc(std::stop_token stop)
{
    // The loop first: the sockets below take this thread's event dispatcher.
    QEventLoop loop;
    QTcpServer server;
    QHostAddress address(QHostAddress::AnyIPv4);
    if (!m_settings.strBindAddress.trimmed().isEmpty())
        address = QHostAddress(m_settings.strBindAddress.trimmed());
    const bool portOk = m_settings.nPort >= 0 && m_settings.nPort <= 65535;
    if (address.isNull() || !portOk || !server.listen(address, static_cast<quint16>(portOk ? m_settings.nPort : 0))) {
        WriteLog(GetLogDir(), 0, "报警服务: 无法在 %s 的 TCP 端口 %d 上监听: %s",
                 qPrintable(m_settings.strBindAddress.isEmpty() ? QStringLiteral("*") : m_settings.strBindAddress),
                 m_settings.nPort, qPrintable(server.errorString()));
        ShowPrompt(BindFailureText(m_settings.nLanguage, m_settings.nPort));
        m_state = State::Failed;
        return;
    }
    m_nListenPort = server.serverPort();

    bool restricted = false;
    const std::vector<QHostAddress> peers = AllowedPeers(m_settings.strAllowedPeers, &restricted);
    if (!restricted)
        WriteLog(GetLogDir(), 0, "报警服务: 未设 AlarmAllowedPeers, 任何主机都可连接端口 %d 调用场景和转发数据",
                 server.serverPort());

    CAlarmService service(m_settings, *m_context);
    // Every client, owned here; a closed one is dropped from a queued call, never inside its
    // own signal.
    std::map<QTcpSocket*, std::unique_ptr<QTcpSocket>> clients;
    QObject owner;
    const auto drop = [&](QTcpSocket* socket) {
        QMetaObject::invokeMethod(
            &owner,
            [&clients, this, socket] {
                if (clients.erase(socket))
                    m_nClients = static_cast<int>(clients.size());
            },
            Qt::QueuedConnection);
    };

    // One client's receives: each read of at most 10,240 bytes is
    // one command; one that fills the buffer is refused whole and ends the connection.
    const auto AlarmClientThreadProc = [&](QTcpSocket* socket) {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() > 0) {
            const QByteArray block = socket->read(static_cast<qint64>(alarmcmd::kReceiveBytes));
            if (block.isEmpty())
                return;
            if (block.size() >= static_cast<qsizetype>(alarmcmd::kReceiveBytes)) {
                WriteLog(GetLogDir(), 0, "报警服务: %s 的命令达到 %d 字节, 已丢弃并断开连接",
                         qPrintable(socket->peerAddress().toString()), static_cast<int>(block.size()));
                socket->abort();
                drop(socket);
                return;
            }
            const QByteArray reply = service.HandleBlock(block);
            if (reply.isEmpty() || socket->state() != QAbstractSocket::ConnectedState)
                continue;
            // A peer that sends on and never reads its replies is not given the memory for them.
            if (socket->bytesToWrite() > kMaxUnreadReplyBytes) {
                WriteLog(GetLogDir(), 0, "报警服务: %s 不读取回复, 已断开连接", qPrintable(socket->peerAddress().toString()));
                socket->abort();
                drop(socket);
                return;
            }
            socket->write(reply);
        }
    };

    QObject::connect(&server, &QTcpServer::newConnection, &owner, [&] {
        while (QTcpSocket* pending = server.nextPendingConnection()) {
            std::unique_ptr<QTcpSocket> socket(pending);
            socket->setParent(nullptr);
            const QHostAddress peer = socket->peerAddress();
            if (restricted && !IsAllowed(peers, peer)) {
                WriteLog(GetLogDir(), 0, "报警服务: 拒绝不在 AlarmAllowedPeers 中的主机 %s", qPrintable(peer.toString()));
                socket->abort();
                continue;
            }
            if (static_cast<int>(clients.size()) >= kMaxClients) {
                WriteLog(GetLogDir(), 0, "报警服务: 已有 %d 个客户端, 拒绝 %s", kMaxClients, qPrintable(peer.toString()));
                socket->abort();
                continue;
            }
            QTcpSocket* raw = socket.get();
            // Qt reads no more from the peer than one command's buffer ahead.
            raw->setReadBufferSize(static_cast<qint64>(alarmcmd::kReceiveBytes));
            QObject::connect(raw, &QTcpSocket::readyRead, &owner, [&, raw] { AlarmClientThreadProc(raw); });
            QObject::connect(raw, &QTcpSocket::disconnected, &owner, [&, raw] { drop(raw); });
            QObject::connect(raw, &QTcpSocket::errorOccurred, &owner, [&, raw] {
                if (raw->state() != QAbstractSocket::ConnectedState)
                    drop(raw);
            });
            clients.emplace(raw, std::move(socket));
            m_nClients = static_cast<int>(clients.size());
            // Bytes that came with the connection are served now.
            if (raw->bytesAvailable() > 0)
                AlarmClientThreadProc(raw);
        }
    });

    m_state = State::Listening;
    {
        // Declared after the loop, so it is gone before the loop is.
        std::stop_callback onStop(stop, [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        loop.exec();
    }
    server.close();
    for (auto& [raw, socket] : clients)
        socket->abort();
    clients.clear();
    m_nClients = 0;
    m_state = State::Stopped;
}
