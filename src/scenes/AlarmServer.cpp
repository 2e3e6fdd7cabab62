#include "scenes/AlarmServer.h"

#include "app/Log.h"
#include "app/LogThrottle.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "scenes/AlarmCommand.h"
#include "scenes/AlarmCommandSplitter.h"
#include "scenes/AlarmNoticeQueue.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <deque>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kMaxUnreadReplyBytes = 1 << 20;
// Commands cut from one peer's bytes and not yet handled; further bytes wait in the socket, so a
// flood is slowed down to the service's pace and nothing of it is dropped.
constexpr int kMaxQueuedAlarmCommands = 64;
// A command of protocol 1 or 2 without a line end is over once its peer has sent nothing for this
// long, as peers that send one command a write expect.
constexpr int kAlarmQuietMs = 40;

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

// One connected peer: its socket, its stream cut into commands, and the commands waiting.
struct AlarmServicePeer {
    AlarmServicePeer(int protocol, std::unique_ptr<QTcpSocket> s)
        : socket(std::move(s)), splitter(protocol), quiet(std::make_unique<QTimer>())
    {
        quiet->setSingleShot(true);
    }
    std::unique_ptr<QTcpSocket> socket;
    CAlarmCommandSplitter splitter;
    std::deque<std::string> commands;
    std::unique_ptr<QTimer> quiet;
    QString address;
    bool bEnded = false;    // the peer closed its side: what it sent before is still handled
    bool bRefused = false;  // closed by the service: nothing more is read
    std::size_t nSkipped = 0;
    CLogThrottle skippedLog{1, 1000};
};

// The clients of one run of the service, all on its thread: each peer's bytes cut into commands,
// and the commands handled one at a time, the peers taking turns, so that a peer with many
// commands waiting holds up another by one command at most.
class AlarmServiceClients {
public:
    AlarmServiceClients(CAlarmService& service, std::atomic<int>& count) : m_service(service), m_count(count) {}

    ~AlarmServiceClients()
    {
        // The sockets' own signals must not come back here while they go.
        for (AlarmServicePeer& peer : m_peers) {
            QObject::disconnect(peer.socket.get(), nullptr, &m_owner, nullptr);
            peer.socket->abort();
        }
        m_count = 0;
    }

    int Count() const { return static_cast<int>(m_peers.size()); }

    void Add(std::unique_ptr<QTcpSocket> socket, int protocol)
    {
        // Qt reads no more from the peer than one command's buffer ahead.
        socket->setReadBufferSize(static_cast<qint64>(alarmcmd::kReceiveBytes));
        const QString address = socket->peerAddress().toString();
        AlarmServicePeer& peer = m_peers.emplace_back(protocol, std::move(socket));
        peer.address = address;
        AlarmServicePeer* raw = &peer;
        QObject::connect(raw->quiet.get(), &QTimer::timeout, &m_owner, [this, raw] { Quiet(*raw); });
        QObject::connect(raw->socket.get(), &QTcpSocket::readyRead, &m_owner, [this, raw] { Served(*raw); });
        QObject::connect(raw->socket.get(), &QTcpSocket::disconnected, &m_owner, [this, raw] { Ended(*raw); });
        QObject::connect(raw->socket.get(), &QTcpSocket::errorOccurred, &m_owner, [this, raw] {
            if (raw->socket->state() != QAbstractSocket::ConnectedState)
                Ended(*raw);
        });
        m_count = Count();
        // Bytes that came with the connection are served now.
        if (raw->socket->bytesAvailable() > 0)
            Served(*raw);
    }

private:
    void Served(AlarmServicePeer& peer)
    {
        Take(peer);
        SchedulePump();
    }

    void Ended(AlarmServicePeer& peer)
    {
        if (peer.bEnded || peer.bRefused)
            return;
        peer.bEnded = true;
        peer.quiet->stop();
        Take(peer);
        SchedulePump();
    }

    void Quiet(AlarmServicePeer& peer)
    {
        // Bytes still unread are no quiet: they are taken when the queue has room.
        std::string command;
        if (peer.bRefused || peer.socket->bytesAvailable() > 0 || !peer.splitter.TakeQuietTail(&command))
            return;
        peer.commands.push_back(std::move(command));
        SchedulePump();
    }

    void Refuse(AlarmServicePeer& peer, const char* why)
    {
        WriteLog(GetLogDir(), 0, "报警服务: %s %s, 已断开连接", qPrintable(peer.address), why);
        peer.bRefused = true;
        peer.quiet->stop();
        peer.socket->abort();
    }

    // Cuts what the peer sent into whole commands, as far as its queue has room.
    void Take(AlarmServicePeer& peer)
    {
        std::string command;
        while (!peer.bRefused && static_cast<int>(peer.commands.size()) < kMaxQueuedAlarmCommands) {
            const CAlarmCommandSplitter::Result result = peer.splitter.Next(&command);
            if (result == CAlarmCommandSplitter::Result::Command) {
                peer.commands.push_back(std::move(command));
                continue;
            }
            if (result == CAlarmCommandSplitter::Result::TooLong) {
                // Nothing of the command is acted on; what came whole before it still is.
                Refuse(peer, "的命令达到 10240 字节仍未结束, 已丢弃");
                break;
            }
            const qint64 room = static_cast<qint64>(peer.splitter.Room());
            const qint64 available = peer.socket->bytesAvailable();
            if (room <= 0 || available <= 0)
                break;
            const QByteArray bytes = peer.socket->read(std::min(room, available));
            if (bytes.isEmpty())
                break;
            peer.splitter.Append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        }
        if (const std::size_t skipped = peer.splitter.TakeSkipped()) {
            peer.nSkipped += skipped;
            if (peer.skippedLog.Allow()) {
                WriteLog(GetLogDir(), 0, "报警服务: 跳过 %s 发来的 %d 个不成命令的字节", qPrintable(peer.address),
                         static_cast<int>(peer.nSkipped));
                peer.nSkipped = 0;
            }
        }
        if (peer.bRefused)
            return;
        const bool unread = peer.socket->bytesAvailable() > 0;
        if (peer.bEnded) {
            // The peer has closed: its last command needs no quiet to end.
            if (!unread && static_cast<int>(peer.commands.size()) < kMaxQueuedAlarmCommands
                && peer.splitter.TakeQuietTail(&command))
                peer.commands.push_back(std::move(command));
            return;
        }
        if (peer.splitter.Pending() > 0 && !unread)
            peer.quiet->start(kAlarmQuietMs);
        else
            peer.quiet->stop();
    }

    void SchedulePump()
    {
        if (m_bPumpQueued)
            return;
        m_bPumpQueued = true;
        QMetaObject::invokeMethod(&m_owner, [this] { Pump(); }, Qt::QueuedConnection);
    }

    // Handles one command of the next peer that has one; the rest waits for later turns.
    void Pump()
    {
        m_bPumpQueued = false;
        for (std::size_t tried = 0; tried < m_peers.size(); ++tried) {
            if (m_next == m_peers.end())
                m_next = m_peers.begin();
            AlarmServicePeer& peer = *m_next++;
            if (peer.commands.empty())
                continue;
            const QByteArray command = QByteArray::fromStdString(peer.commands.front());
            peer.commands.pop_front();
            const QByteArray reply = m_service.HandleBlock(command);
            if (!reply.isEmpty() && !peer.bRefused && peer.socket->state() == QAbstractSocket::ConnectedState) {
                // A peer that sends on and never reads its replies is not given the memory for them.
                if (peer.socket->bytesToWrite() > kMaxUnreadReplyBytes)
                    Refuse(peer, "不读取回复");
                else if (peer.socket->write(reply) > 0)
                    // Written out now: a stop that came while the command ran ends the loop next.
                    peer.socket->flush();
            }
            Take(peer);
            break;
        }
        // A closed peer leaves once every command it sent is handled.
        for (auto it = m_peers.begin(); it != m_peers.end();) {
            const bool done = it->commands.empty()
                && (it->bRefused || (it->bEnded && it->socket->bytesAvailable() == 0));
            if (!done) {
                ++it;
                continue;
            }
            QObject::disconnect(it->socket.get(), nullptr, &m_owner, nullptr);
            if (m_next == it)
                ++m_next;
            it = m_peers.erase(it);
        }
        m_count = Count();
        if (std::any_of(m_peers.begin(), m_peers.end(), [](const AlarmServicePeer& p) { return !p.commands.empty(); }))
            SchedulePump();
    }

    CAlarmService& m_service;
    std::atomic<int>& m_count;
    std::list<AlarmServicePeer> m_peers;
    std::list<AlarmServicePeer>::iterator m_next = m_peers.end();  // whose turn is next
    bool m_bPumpQueued = false;
    QObject m_owner;  // the receiver of every connection, gone before the peers are
};

}  // namespace

CAlarmServer::CAlarmServer(const tagAlarmServiceSettings& settings, std::shared_ptr<IAlarmServiceContext> context,
                           std::shared_ptr<CAlarmServer> before)
    : m_settings(settings), m_context(std::move(context)), m_before(std::move(before))
{
}

QString CAlarmServer::BindFailureText(int nLanguage, int nPort)
{
    if (nLanguage == 0)
        return QStringLiteral("报警服务：绑定 端口 TCP [%1],错误").arg(nPort);
    if (nLanguage == 1)
        return QStringLiteral("報警服務：綁定 端口 TCP [%1],錯誤").arg(nPort);
    return QStringLiteral("Alarm：Binding TCP [%1],Error ").arg(nPort);
}

void CAlarmServer::SetState(State state)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state = state;
    m_stateChanged.notify_all();
}

bool CAlarmServer::HasEnded() const
{
    const State state = m_state.load();
    return state == State::Stopped || state == State::Failed;
}

bool CAlarmServer::WaitEnded(std::stop_token stop) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_stateChanged.wait(lock, stop, [this] { return HasEnded(); });
}

void CAlarmServer::StopListening()
{
    // Shut, not closed: the descriptor stays the thread's to close, so no other socket can have
    // taken its number meanwhile. A listening socket shut down listens no more and lets its port
    // go to the next listener.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_nListenSocket >= 0)
        ::shutdown(static_cast<int>(m_nListenSocket), SHUT_RDWR);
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
    const auto listen = [&] {
        return !address.isNull() && portOk && server.listen(address, static_cast<quint16>(portOk ? m_settings.nPort : 0));
    };
    const auto logFailure = [&] {
        WriteLog(GetLogDir(), 0, "报警服务: 无法在 %s 的 TCP 端口 %d 上监听: %s",
                 qPrintable(m_settings.strBindAddress.isEmpty() ? QStringLiteral("*") : m_settings.strBindAddress),
                 m_settings.nPort, qPrintable(server.errorString()));
    };
    bool listening = listen();
    if (!listening && m_before && !m_before->HasEnded()) {
        // The service this one replaces still holds the port: told now, without waiting for the
        // operator, and tried again once that one has ended.
        logFailure();
        WriteLog(GetLogDir(), 0, "报警服务: 端口 %d 仍由上一个服务占用, 待其结束后再监听", m_settings.nPort);
        const QString text = BindFailureText(m_settings.nLanguage, m_settings.nPort);
        if (QCoreApplication* app = QCoreApplication::instance())
            PostToThreadOf(app, [text] { ShowPrompt(text); });
        if (!m_before->WaitEnded(stop) || stop.stop_requested()) {
            m_before.reset();
            SetState(State::Failed);
            return;
        }
        listening = listen();
    }
    m_before.reset();
    if (!listening) {
        logFailure();
        ShowPrompt(BindFailureText(m_settings.nLanguage, m_settings.nPort));
        SetState(State::Failed);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nListenSocket = static_cast<long long>(server.socketDescriptor());
    }
    m_nListenPort = server.serverPort();

    bool restricted = false;
    const std::vector<QHostAddress> allowed = AllowedPeers(m_settings.strAllowedPeers, &restricted);
    if (!restricted)
        WriteLog(GetLogDir(), 0, "报警服务: 未设 AlarmAllowedPeers, 任何主机都可连接端口 %d 调用场景和转发数据",
                 server.serverPort());

    CAlarmNoticeQueue notices(m_settings);
    CAlarmService service(m_settings, *m_context);
    service.SetNoticeSink([&notices](int channel) { notices.Push(channel); });
    AlarmServiceClients clients(service, m_nClients);

    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* pending = server.nextPendingConnection()) {
            std::unique_ptr<QTcpSocket> socket(pending);
            socket->setParent(nullptr);
            const QHostAddress peer = socket->peerAddress();
            if (restricted && !IsAllowed(allowed, peer)) {
                WriteLog(GetLogDir(), 0, "报警服务: 拒绝不在 AlarmAllowedPeers 中的主机 %s", qPrintable(peer.toString()));
                socket->abort();
                continue;
            }
            if (clients.Count() >= kMaxClients) {
                WriteLog(GetLogDir(), 0, "报警服务: 已有 %d 个客户端, 拒绝 %s", kMaxClients, qPrintable(peer.toString()));
                socket->abort();
                continue;
            }
            clients.Add(std::move(socket), m_settings.nProtocol);
        }
    });

    SetState(State::Listening);
    {
        // Declared after the loop, so it is gone before the loop is.
        std::stop_callback onStop(stop, [&loop] { PostToThreadOf(&loop, [&loop] { loop.quit(); }); });
        loop.exec();
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_nListenSocket = -1;
    }
    server.close();
    SetState(State::Stopped);
}
