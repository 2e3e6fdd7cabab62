/*
 * Plays devices that send a frame when a control command says so and record the frames that come
 * back. Control injects the frame as a request into each live session, and Answer returns its
 * bytes as the ones to send. Bytes from the line go through the subclass's Cut and reach the same
 * Answer, which stores them for State. The call name tells the two directions apart, so the names
 * given to the constructor must differ and Cut must not use the send name.
 */
#include "keyboard/SenderRoles.h"

#include "ScenarioReader.h"
#include "UdpEndpoint.h"
#include "UdpLink.h"
#include "keyboard/KeyboardFrames.h"

#include <QJsonArray>

namespace {

QJsonObject Refusal(const QString& text)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

}  // namespace

SenderRole::SenderRole(const QString& verb, const QString& sendCall, const QString& receiveCall, bool needsUdp)
    : m_verb(verb), m_sendCall(sendCall), m_receiveCall(receiveCall), m_needsUdp(needsUdp)
{
}

bool SenderRole::Load(const QJsonObject& section, QString* error)
{
    // The new endpoint is read into locals and stored only when the whole section is good, so a
    // failed load changes nothing.
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"udp"});
    UdpEndpoint udp;
    bool hasUdp = false;
    ReadUdpEndpoint(in, true, &udp, &hasUdp);
    // needsUdp makes the object mandatory for a device that has no other line; the keyboard may do
    // without it because it also speaks on a pty.
    if (in.Ok() && m_needsUdp && !hasUdp)
        in.Fail(in.Path("udp"), QStringLiteral("missing"));
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    m_hasUdp = hasUdp;
    m_udp = udp;
    // The record starts afresh, but the sessions live on, which is why their targets are updated
    // next. Links that are not UDP fail the cast and are passed over.
    m_received.clear();
    // A socket already bound keeps its address; what it sends goes to the new target.
    for (Session* s : m_sessions.Live())
        if (auto* link = qobject_cast<UdpLink*>(s->GetLink()))
            link->SetTarget(udp.target, udp.targetPort);
    return true;
}

bool SenderRole::Udp(UdpEndpoint* endpoint) const
{
    if (m_hasUdp)
        *endpoint = m_udp;
    return m_hasUdp;
}

QJsonObject SenderRole::State() const
{
    QJsonArray received;
    // The subclass picks the form of each entry and the key of the list; the order is that of
    // arrival.
    for (const Received& r : m_received)
        received.append(ReceivedJson(r));
    QJsonObject state{{QLatin1String(ReceivedKey()), received}};
    if (m_hasUdp)
        state.insert(QStringLiteral("udp"), UdpEndpointJson(m_udp));
    return state;
}

Session* SenderRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // The session is also entered in m_sessions, where Control and Load look for the open lines.
    return m_sessions.Add(new ProtocolSession(*this, link, faults, parent));
}

bool SenderRole::Control(const QStringList& words, QJsonObject* reply)
{
    // False means the command is meant for another role. Once the verb matches the result is true,
    // and a failure is told in the reply.
    if (words.value(0) != m_verb)
        return false;
    QByteArray frame;
    // The size is tested first, so words[1] and words[2] are read only when they exist.
    if (words.size() != 3 || words[1] != QLatin1String("send") || !ParseHexFrame(words[2], &frame)) {
        *reply = Refusal(QStringLiteral("usage: %1 send HEX (1 to %2 bytes)").arg(m_verb).arg(kMaxKeyboardFrame));
        return true;
    }
    const QList<Session*> lines = m_sessions.Live();
    if (lines.isEmpty()) {
        *reply = Refusal(QStringLiteral("the %1 has no line to send on").arg(Name()));
        return true;
    }
    // The frame goes out once on every live line, so a keyboard with both a UDP and a pty session
    // sends it on both.
    for (Session* s : lines) {
        SimRequest request;
        request.call = m_sendCall;
        request.body = frame;
        s->Inject(request);
    }
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}

QByteArray SenderRole::Answer(const SimRequest& request, AnswerMode mode)
{
    // An injected frame: what is returned here is what goes out on the line.
    if (request.call == m_sendCall) {
        // A refused send is one the device does not make; a short one stops half-way.
        if (mode == AnswerMode::Refuse)
            return {};
        // Half is rounded down: a frame of 5 bytes is cut to 2, and one of 1 byte to none.
        return mode == AnswerMode::Short ? request.body.left(request.body.size() / 2) : request.body;
    }
    // Only Refuse keeps a received frame off the record; in Short mode it is stored whole, as
    // there is no answer to shorten.
    if (mode != AnswerMode::Refuse)
        m_received.append({request.body, request.source});
    return {};
}

qsizetype SenderRole::MaxRequest() const
{
    return kMaxKeyboardFrame;
}

KeyboardRole::KeyboardRole()
    : SenderRole(QStringLiteral("keyboard"), QStringLiteral("KeyboardFrame"), QStringLiteral("KeyboardReply"), false)
{
}

Session::CutResult KeyboardRole::Cut(const QByteArray& bytes)
{
    Session::CutResult result = CutKeyboardReply(bytes);
    // Must match the receive name given to the constructor, since CallNames lists that one.
    result.request.call = QStringLiteral("KeyboardReply");
    return result;
}

QJsonValue KeyboardRole::ReceivedJson(const Received& received) const
{
    return Hex(received.bytes);
}

PeerStationRole::PeerStationRole()
    : SenderRole(QStringLiteral("station"), QStringLiteral("StationFrame"), QStringLiteral("StationDatagram"), true)
{
}

Session::CutResult PeerStationRole::Cut(const QByteArray& bytes)
{
    // A station keeps whatever a peer sends it, one datagram at a time.
    Session::CutResult result;
    result.kind = Session::CutKind::Request;
    // Consuming all the bytes makes the datagram one request, whatever it holds; nothing is
    // checked or left for a next cut.
    result.consumed = bytes.size();
    result.request.call = QStringLiteral("StationDatagram");
    result.request.body = bytes;
    return result;
}

QJsonValue PeerStationRole::ReceivedJson(const Received& received) const
{
    // The sender is shown next to the bytes because several peers may write to one station.
    return QJsonObject{{QStringLiteral("source"), received.source}, {QStringLiteral("bytes"), Hex(received.bytes)}};
}
