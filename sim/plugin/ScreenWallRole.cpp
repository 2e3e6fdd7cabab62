#include "plugin/ScreenWallRole.h"

#include "ScenarioReader.h"
#include "devices/deviceex/DeviceExWire.h"

#include <QJsonArray>

namespace {

constexpr int kGroups = 4;
// One frame or call; anything longer is no screen command.
constexpr qsizetype kMaxFrame = 64 * 1024;

const QByteArray& Envelope()
{
    static const QByteArray envelope(deviceex::wire::kScreenEnvelope.data(),
                                     static_cast<qsizetype>(deviceex::wire::kScreenEnvelope.size()));
    return envelope;
}

}  // namespace

ScreenWallRole::ScreenWallRole()
{
    for (int g = 0; g < kGroups; ++g)
        m_protocols[g] = std::make_unique<GroupProtocol>(*this, g + 1);
}

bool ScreenWallRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"groups"});
    std::array<Group, 4> groups;
    QJsonArray list;
    in.Array("groups", &list, true);
    if (in.Ok() && list.isEmpty())
        in.Fail(in.Path("groups"), QStringLiteral("expected at least one group"));
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "groups", i);
        item.OnlyKeys({"group", "loopOut"});
        int group = 0, loopOut = 0;
        item.Int("group", &group, true);
        item.Int("loopOut", &loopOut);
        if (item.Ok() && (group < 1 || group > kGroups))
            item.Fail(item.Path("group"), QStringLiteral("expected 1..4"));
        else if (item.Ok() && groups[group - 1].present)
            item.Fail(item.Path("group"), QStringLiteral("group %1 is listed twice").arg(group));
        if (!item.Ok())
            break;
        groups[group - 1].present = true;
        groups[group - 1].loopOut = loopOut != 0;
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    m_groups = groups;
    return true;
}

QStringList ScreenWallRole::LineNames() const
{
    QStringList lines;
    for (int g = 0; g < kGroups; ++g)
        if (m_groups[g].present)
            lines << QString::number(g + 1);
    return lines;
}

QJsonObject ScreenWallRole::State() const
{
    QJsonArray groups;
    for (int g = 0; g < kGroups; ++g) {
        const Group& group = m_groups[g];
        if (!group.present)
            continue;
        QJsonArray frames;
        for (const QByteArray& f : group.frames)
            frames.append(QString::fromLatin1(f.toHex().toUpper()));
        groups.append(QJsonObject{{QStringLiteral("group"), g + 1},
                                  {QStringLiteral("loopOut"), group.loopOut ? 1 : 0},
                                  {QStringLiteral("frames"), frames},
                                  {QStringLiteral("calls"), QJsonArray::fromStringList(group.calls)}});
    }
    return QJsonObject{{QStringLiteral("groups"), groups}};
}

Session* ScreenWallRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return NewLineSession(QStringLiteral("1"), link, faults, parent);
}

Session* ScreenWallRole::NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
{
    const int group = qBound(1, line.toInt(), kGroups);
    return new ProtocolSession(*m_protocols[group - 1], link, faults, parent);
}

QStringList ScreenWallRole::CallNames() const
{
    return {QStringLiteral("SCREENWALL_SendRawData"), QStringLiteral("SCREENWALL_Call")};
}

void ScreenWallRole::TakeLoopOut(const QByteArray& bytes)
{
    // Each block the loop-out sends is one frame for every group hung on it.
    for (int g = 0; g < kGroups; ++g) {
        if (!m_groups[g].present || !m_groups[g].loopOut)
            continue;
        if (!m_loopSessions[g]) {
            m_loopLinks[g] = std::make_unique<LoopLink>();
            m_loopSessions[g] = std::make_unique<ProtocolSession>(*m_protocols[g], m_loopLinks[g].get(), *Faults(), nullptr);
        }
        m_loopLinks[g]->Take(bytes);
    }
}

qsizetype ScreenWallRole::GroupProtocol::MaxRequest() const
{
    return kMaxFrame;
}

Session::CutResult ScreenWallRole::GroupProtocol::Cut(const QByteArray& bytes)
{
    Session::CutResult cut;
    const QByteArray& envelope = Envelope();
    if (envelope.startsWith(bytes.left(envelope.size()))) {
        // The plug-in's own call: the envelope, a space, the call, LF.
        if (bytes.size() <= envelope.size())
            return cut;
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0)
            return cut;
        cut.consumed = end + 1;
        if (bytes.at(envelope.size()) != ' ') {
            cut.kind = Session::CutKind::Reject;
            return cut;
        }
        cut.kind = Session::CutKind::Request;
        cut.request.call = QStringLiteral("SCREENWALL_Call");
        cut.request.body = bytes.mid(envelope.size() + 1, end - envelope.size() - 1);
        return cut;
    }
    // Raw frames have no framing of their own: what arrived up to the next call is one frame.
    const qsizetype next = bytes.indexOf(envelope, 1);
    cut.kind = Session::CutKind::Request;
    cut.consumed = next < 0 ? bytes.size() : next;
    cut.request.call = QStringLiteral("SCREENWALL_SendRawData");
    cut.request.body = bytes.left(cut.consumed);
    return cut;
}

QByteArray ScreenWallRole::GroupProtocol::Answer(const SimRequest& request, AnswerMode mode)
{
    if (mode == AnswerMode::Refuse)
        return {};
    Group& group = m_role.m_groups[m_group - 1];
    if (request.call == QLatin1String("SCREENWALL_Call"))
        group.calls.append(QString::fromLatin1(request.body));
    else
        group.frames.append(request.body);
    return {};
}
