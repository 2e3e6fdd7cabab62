/*
 * Takes alarm notices over UDP and acknowledges them. Load settles where the socket is bound; for
 * a received datagram Cut stores the notice and passes it on as a request, and Answer supplies the
 * acknowledgement.
 */
#include "alarmclient/AlarmClientRole.h"

#include "ScenarioReader.h"
#include "UdpEndpoint.h"

#include <QJsonArray>

bool AlarmClientRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"udp"});
    UdpEndpoint udp;
    bool hasUdp = false;
    ReadUdpEndpoint(in, false, &udp, &hasUdp);
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    // Answers go back to whoever sent the notice.
    udp.target = QHostAddress();
    // A target given in the scenario is checked and then dropped here; with a null target UdpLink
    // sends to the last sender.
    udp.targetPort = 0;
    m_udp = udp;
    m_notices.clear();
    return true;
}

// True even when the section has no "udp" object; the endpoint then keeps its initial values.
bool AlarmClientRole::Udp(UdpEndpoint* endpoint) const
{
    *endpoint = m_udp;
    return true;
}

QJsonObject AlarmClientRole::State() const
{
    QJsonArray notices;
    for (const Notice& n : m_notices)
        notices.append(QJsonObject{{QStringLiteral("text"), n.text}, {QStringLiteral("bytes"), static_cast<int>(n.bytes)}});
    return QJsonObject{{QStringLiteral("notices"), notices}, {QStringLiteral("udp"), UdpEndpointJson(m_udp)}};
}

Session* AlarmClientRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProtocolSession(*this, link, faults, parent);
}

Session::CutResult AlarmClientRole::Cut(const QByteArray& bytes)
{
    // One datagram is one notice, whatever it holds; it is kept here, as a silent client takes
    // notices too.
    const qsizetype zero = bytes.indexOf('\0');
    // The text ends before the first zero byte while the size counts the whole datagram: "abc" and
    // two zero bytes are kept as "abc" and 5.
    m_notices.append({QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero)), bytes.size()});
    Session::CutResult result;
    result.kind = Session::CutKind::Request;
    result.consumed = bytes.size();
    result.request.call = QStringLiteral("AlarmNotice");
    result.request.body = bytes;
    return result;
}

// Apart from a refusal, the mode changes nothing: a short answer is the full text as well.
QByteArray AlarmClientRole::Answer(const SimRequest&, AnswerMode mode)
{
    if (mode == AnswerMode::Refuse)
        return {};
    return QByteArrayLiteral("<OK>");
}
