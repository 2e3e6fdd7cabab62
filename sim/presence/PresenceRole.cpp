/*
 * Plays other clients of the presence channel, one UDP socket per peer, so a client under test has
 * someone to ask and to be asked by. Load binds the sockets and routes their readyRead to Take,
 * which records each well-formed datagram and answers queries and kills by the peer's mode.
 * Control works the other way: it sends a kill or query out of a peer's socket, and the client's
 * answer arrives through Take again. Both paths meet in the peer's mode and its two text lists,
 * which State reports.
 */
#include "presence/PresenceRole.h"

#include "ScenarioReader.h"

#include <QJsonArray>
#include <QUdpSocket>

namespace {

// Opens each datagram in both directions; the trailing space belongs to it, so the text starts
// right after its 17 bytes.
const QByteArray kMagic = QByteArrayLiteral("TESSALY-PRESENCE ");
// Counts the whole datagram, so at most 47 bytes of text are left behind the magic.
constexpr qsizetype kMaxDatagram = 64;

QJsonObject Refusal(const QString& text)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

QString ModeName(int mode)
{
    // Indexed by the numeric value of Mode, without a range check: the order must stay that of the
    // enum.
    static const char* const names[] = {"holding", "free", "silent"};
    return QLatin1String(names[mode]);
}

}  // namespace

PresenceRole::PresenceRole() = default;
PresenceRole::~PresenceRole() = default;

bool PresenceRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"peers"});
    QJsonArray peers;
    in.Array("peers", &peers, true);
    struct Entry {
        QHostAddress address;
        quint16 port = 0;
        Mode mode = Mode::Free;
    };
    // Parsed in full before the first socket is opened, so a bad scenario binds nothing.
    QList<Entry> entries;
    for (qsizetype i = 0; in.Ok() && i < peers.size(); ++i) {
        ScenarioReader item = in.Item(peers, "peers", i);
        item.OnlyKeys({"address", "port", "mode"});
        QString address, mode = QStringLiteral("free");
        int port = 0;
        item.Text("address", &address, true);
        item.Int("port", &port);
        item.Text("mode", &mode);
        Entry e;
        if (item.Ok() && !e.address.setAddress(address))
            item.Fail(item.Path("address"), QStringLiteral("expected a dotted IPv4 address"));
        if (item.Ok() && (port < 0 || port > 65535))
            item.Fail(item.Path("port"), QStringLiteral("expected 0..65535"));
        // The position in this list is cast to Mode below, so "silent" at index 2 must match
        // Mode::Silent.
        const QStringList modes = {QStringLiteral("holding"), QStringLiteral("free"), QStringLiteral("silent")};
        if (item.Ok() && !modes.contains(mode))
            item.Fail(item.Path("mode"), QStringLiteral("expected holding, free or silent"));
        e.port = static_cast<quint16>(port);
        e.mode = static_cast<Mode>(modes.indexOf(mode));
        entries.append(e);
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    QList<std::shared_ptr<Peer>> loaded;
    // Context object of the connections made below: destroying it disconnects them.
    auto owner = std::make_unique<QObject>();
    for (const Entry& e : entries) {
        auto peer = std::make_shared<Peer>();
        peer->address = e.address;
        peer->mode = e.mode;
        peer->socket = std::make_unique<QUdpSocket>();
        // Port 0 lets the system choose a free port, which State then reports through localPort.
        if (!peer->socket->bind(e.address, e.port)) {
            *error = QStringLiteral("presence: cannot bind %1:%2 (%3)")
                         .arg(e.address.toString())
                         .arg(e.port)
                         .arg(peer->socket->errorString());
            return false;
        }
        // The connection keeps a plain pointer. It stays valid because the list holds shared
        // pointers, so copying the list does not move the peer.
        Peer* raw = peer.get();
        QObject::connect(peer->socket.get(), &QUdpSocket::readyRead, owner.get(), [this, raw] { Take(*raw); });
        loaded.append(peer);
    }
    // Reached only when all sockets are bound; a failure above returns with the earlier peers
    // still in place.
    m_peers = loaded;
    m_owner = std::move(owner);
    return true;
}

void PresenceRole::Take(Peer& peer)
{
    // Drained to the end, because readyRead is not signalled again for datagrams left unread.
    while (peer.socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 port = 0;
        QByteArray datagram(static_cast<int>(std::max<qint64>(peer.socket->pendingDatagramSize(), 0)), '\0');
        peer.socket->readDatagram(datagram.data(), datagram.size(), &from, &port);
        if (datagram.size() > kMaxDatagram || !datagram.startsWith(kMagic))
            continue;
        const QByteArray text = datagram.mid(kMagic.size());
        if (text.startsWith("answer ")) {
            // Kept even by a silent peer, and not replied to, so two ends cannot answer each
            // other's answers.
            peer.answers << QString::fromLatin1(text);
            continue;
        }
        // Recorded before the mode is looked at: State shows what a silent peer was sent, and
        // unknown texts too.
        peer.received << QString::fromLatin1(text);
        if (peer.mode == Mode::Silent)
            continue;
        QByteArray answer;
        if (text == "query") {
            answer = peer.mode == Mode::Holding ? "answer 1" : "answer 0";
        } else if (text == "kill") {
            // The change lasts: a holding peer that was killed answers the next query with "answer
            // 0". A peer already free also replies "answer 4".
            peer.mode = Mode::Free;
            answer = "answer 4";
        } else {
            continue;
        }
        peer.socket->writeDatagram(kMagic + answer, from, port);
    }
}

QJsonObject PresenceRole::State() const
{
    QJsonArray peers;
    for (const auto& peer : m_peers) {
        peers.append(QJsonObject{{QStringLiteral("address"), peer->address.toString()},
                                 {QStringLiteral("port"), peer->socket->localPort()},
                                 {QStringLiteral("mode"), ModeName(static_cast<int>(peer->mode))},
                                 {QStringLiteral("received"), QJsonArray::fromStringList(peer->received)},
                                 {QStringLiteral("answers"), QJsonArray::fromStringList(peer->answers)}});
    }
    return QJsonObject{{QStringLiteral("peers"), peers}};
}

// False means the command belongs to another role; true means it was handled here, even when the
// reply is a refusal.
bool PresenceRole::Control(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != Name())
        return false;
    const QString target = words.value(3);
    const qsizetype colon = target.lastIndexOf(u':');
    QHostAddress address;
    bool portOk = false;
    const uint port = colon > 0 ? target.mid(colon + 1).toUInt(&portOk) : 0;
    const QString verb = words.value(1);
    if (words.size() != 4 || (verb != QLatin1String("kill") && verb != QLatin1String("query")) || colon <= 0 ||
        !address.setAddress(target.left(colon)) || !portOk || port < 1 || port > 65535) {
        *reply = Refusal(QStringLiteral("usage: presence kill|query PEER-ADDRESS HOST:PORT"));
        return true;
    }
    for (const auto& peer : m_peers) {
        // Compared as text, so the address must be written as toString gives it; with two peers on
        // one address the first one sends.
        if (peer->address.toString() != words[2])
            continue;
        // The client's answer comes back to the peer's socket and is kept in its answers.
        peer->socket->writeDatagram(kMagic + verb.toLatin1(), address, static_cast<quint16>(port));
        *reply = QJsonObject{{QStringLiteral("ok"), true}};
        return true;
    }
    *reply = Refusal(QStringLiteral("no presence peer at %1").arg(words[2]));
    return true;
}
