/*
 * Plays a group of alarm boxes that share one serial line. Load fills the map of boxes, and a
 * session then uses this role as its protocol: Cut finds a request in the received bytes, and
 * Answer logs it and builds the reply from the map. Control works on the same map and log while
 * the simulator runs, so a changed mask shows in the next reply.
 */
#include "alarmbox/AlarmBoxRole.h"

#include "ScenarioReader.h"

#include <QJsonArray>

namespace {

const QString kCall = QStringLiteral("AlarmStatus");
constexpr quint8 kStart = 0x2A;
constexpr int kMaxAddress = 4095;

// Adds up the first count bytes and keeps the low eight bits. 2A 04 01 00 30 gives 5F.
quint8 Sum(const QByteArray& bytes, int count)
{
    unsigned sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<quint8>(bytes.at(i));
    return static_cast<quint8>(sum);
}

QJsonObject AlarmError(const QString& text)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

}  // namespace

// The mask goes out low byte first. Box 1 with mask 0x0102 replies 2A 04 01 00 30 02 01 62.
QByteArray AlarmBoxRole::Reply(int id, quint16 inputs)
{
    QByteArray reply;
    reply.append(static_cast<char>(kStart));
    reply.append(static_cast<char>(0x04));
    reply.append(static_cast<char>(id & 0xFF));
    reply.append(static_cast<char>(0x00));
    reply.append(static_cast<char>(0x30));
    reply.append(static_cast<char>(inputs & 0xFF));
    reply.append(static_cast<char>(inputs >> 8));
    // The sum is taken while the reply holds its first seven bytes, so this append has to stay
    // last.
    reply.append(static_cast<char>(Sum(reply, kReplyBytes - 1)));
    return reply;
}

bool AlarmBoxRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"boxes"});
    QJsonArray boxes;
    in.Array("boxes", &boxes);
    std::map<int, quint16> loaded;
    // Stops at the first problem, so the error text names that one.
    for (qsizetype i = 0; i < boxes.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(boxes, "boxes", i);
        item.OnlyKeys({"id", "inputs"});
        int id = 0, inputs = 0;
        item.Int("id", &id, true);
        item.Int("inputs", &inputs);
        if (item.Ok() && (id < 0 || id > kMaxAddress))
            item.Fail(item.Path("id"), QStringLiteral("expected 0..4095"));
        if (item.Ok() && (inputs < 0 || inputs > 0xFFFF))
            item.Fail(item.Path("inputs"), QStringLiteral("expected 0..65535"));
        // The request carries only the address's low byte: two such boxes would both answer.
        for (const auto& [other, mask] : loaded)
            if (item.Ok() && (other & 0xFF) == (id & 0xFF))
                item.Fail(item.Path("id"), QStringLiteral("box %1 answers the same requests").arg(other));
        // Ids 5 and 261 share the low byte 5 and are refused above, and so is the same id given
        // twice; no accepted box overwrites another.
        loaded[id] = static_cast<quint16>(inputs);
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    // Reached only when the whole section is valid: a failed load keeps the former boxes and their
    // log.
    m_boxes = loaded;
    m_requests.clear();
    return true;
}

QJsonObject AlarmBoxRole::State() const
{
    QJsonArray boxes;
    for (const auto& [id, inputs] : m_boxes)
        boxes.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("inputs"), inputs}});
    QJsonArray requests;
    for (const QByteArray& r : m_requests)
        requests.append(QString::fromLatin1(r.toHex().toUpper()));
    return QJsonObject{{QStringLiteral("boxes"), boxes}, {QStringLiteral("requests"), requests}};
}

Session* AlarmBoxRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProtocolSession(*this, link, faults, parent);
}

QStringList AlarmBoxRole::CallNames() const
{
    return {kCall};
}

// Needs at least one byte, as the first is read at once.
Session::CutResult AlarmBoxRole::Cut(const QByteArray& bytes)
{
    Session::CutResult cut;
    // Drops a single byte, so the search for the start byte goes on with the very next one.
    if (static_cast<quint8>(bytes.at(0)) != kStart) {
        cut.kind = Session::CutKind::Garbage;
        cut.consumed = 1;
        return cut;
    }
    // The start of a request whose rest has not come yet: the result goes back unfilled.
    if (bytes.size() < kRequestBytes)
        return cut;
    const QByteArray request = bytes.left(kRequestBytes);
    cut.consumed = kRequestBytes;
    // A valid request to box 1 is 2A 04 01 00 30 5F. The address in the third byte is not judged
    // here; Answer looks for the box.
    if (request.at(1) != 0x04 || request.at(3) != 0x00 || request.at(4) != 0x30 ||
        static_cast<quint8>(request.at(5)) != Sum(request, kRequestBytes - 1)) {
        cut.kind = Session::CutKind::Reject;
        return cut;
    }
    cut.kind = Session::CutKind::Request;
    cut.request.call = kCall;
    cut.request.body = request;
    return cut;
}

QByteArray AlarmBoxRole::Answer(const SimRequest& request, AnswerMode mode)
{
    // Logged before the box is looked up, so requests that get no answer are kept too.
    m_requests.append(request.body);
    const int address = static_cast<quint8>(request.body.at(2));
    // At most one box matches, because Load refuses two with the same low byte.
    for (const auto& [id, inputs] : m_boxes) {
        if ((id & 0xFF) != address)
            continue;
        // A box that refuses stays silent; a short answer is the lone zero byte a box gives
        // when its line drops mid-reply.
        if (mode == AnswerMode::Refuse)
            return {};
        if (mode == AnswerMode::Short)
            return QByteArray(1, '\0');
        return Reply(id, inputs);
    }
    return {};  // no box at that address: nobody answers
}

bool AlarmBoxRole::Control(const QStringList& words, QJsonObject* reply)
{
    // False means the command is not meant for this role. Once the first word fits, the result is
    // true even for an error, which is told in *reply.
    if (words.value(0) != QLatin1String("alarmbox"))
        return false;
    const QString what = words.value(1);
    if (what == QLatin1String("inputs") && words.size() == 4) {
        bool okId = false, okMask = false;
        const int id = words[2].toInt(&okId);
        // Base 0 lets the mask be written as 10 or 0xA; the id on the line above is decimal.
        const uint mask = words[3].toUInt(&okMask, 0);
        // The box must be known to exist before m_boxes[id] is used below, as that would create a
        // missing one. okId matters because a failed conversion yields 0, which can be a real id.
        if (!okId || !okMask || mask > 0xFFFF || !m_boxes.count(id)) {
            *reply = AlarmError(QStringLiteral("no box %1, or a mask outside 0..0xFFFF").arg(words[2]));
            return true;
        }
        m_boxes[id] = static_cast<quint16>(mask);
        *reply = QJsonObject{{QStringLiteral("ok"), true}};
        return true;
    }
    if (what == QLatin1String("requests") && words.size() <= 3) {
        if (words.size() == 3 && words[2] != QLatin1String("clear")) {
            *reply = AlarmError(QStringLiteral("usage: alarmbox requests [clear]"));
            return true;
        }
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("requests"), State().value(QStringLiteral("requests"))}};
        // Cleared after the reply was built, so the caller still gets the requests that are being
        // removed.
        if (words.size() == 3)
            m_requests.clear();
        return true;
    }
    *reply = AlarmError(QStringLiteral("usage: alarmbox inputs ID MASK | alarmbox requests [clear]"));
    return true;
}
