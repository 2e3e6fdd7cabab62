#include "plugin/MatrixSwitcherRole.h"

#include "ScenarioReader.h"
#include "UdpEndpoint.h"

#include <QJsonArray>

namespace {

// A command line is short; one this long without its end is no command.
constexpr qsizetype kMaxLine = 256;
// The outside makers' protocols the plug-in speaks, all in the one language.
constexpr int kFirstProtocol = 1;
constexpr int kLastProtocol = 50;

const char* const kCalls[] = {"MATRIX_SwitchChannel", "MATRIX_CloseChannel", "MATRIX_CloseAllChannel",
                              "MATRIX_CallScene", "MATRIX_SaveScene"};

struct Verb {
    const char* verb;
    const char* call;
    int arguments;
};
const Verb kVerbs[] = {
    {"SW", "MATRIX_SwitchChannel", 2}, {"CL", "MATRIX_CloseChannel", 1}, {"CA", "MATRIX_CloseAllChannel", 0},
    {"SC", "MATRIX_CallScene", 1},     {"SS", "MATRIX_SaveScene", 1},
};

// A number after its letter ("P7", "A2") or alone ("5"): decimal, 0 or more.
bool ReadNumber(const QByteArray& word, char letter, int* out)
{
    const QByteArray digits = letter ? (word.startsWith(letter) ? word.mid(1) : QByteArray()) : word;
    bool ok = !digits.isEmpty() && digits.size() <= 9;
    for (const char c : digits)
        ok = ok && c >= '0' && c <= '9';
    if (ok)
        *out = digits.toInt();
    return ok;
}

struct Command {
    int protocol = 0, address = 0;
    const Verb* verb = nullptr;
    int args[2] = {0, 0};
};

// "P<protocol> A<address> <verb> [numbers]" without its line end.
bool ParseCommand(const QByteArray& line, Command* command)
{
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 3 || !ReadNumber(words[0], 'P', &command->protocol) ||
        !ReadNumber(words[1], 'A', &command->address))
        return false;
    for (const Verb& v : kVerbs) {
        if (words[2] != v.verb || words.size() != 3 + v.arguments)
            continue;
        for (int i = 0; i < v.arguments; ++i)
            if (!ReadNumber(words[3 + i], 0, &command->args[i]))
                return false;
        command->verb = &v;
        return true;
    }
    return false;
}

QJsonArray CrosspointsJson(const std::map<int, int>& crosspoints)
{
    QJsonArray list;
    for (const auto& [output, input] : crosspoints)
        list.append(QJsonObject{{QStringLiteral("output"), output}, {QStringLiteral("input"), input}});
    return list;
}

}  // namespace

bool MatrixSwitcherRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"udp", "matrices"});
    World world;
    ReadUdpEndpoint(in, false, &world.udp, &world.hasUdp);
    QJsonArray matrices;
    in.Array("matrices", &matrices);
    for (qsizetype i = 0; i < matrices.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(matrices, "matrices", i);
        item.OnlyKeys({"address", "inputs", "outputs", "loopOut", "crosspoints"});
        Matrix m;
        int loopOut = 0;
        item.Int("address", &m.address, true);
        item.Int("inputs", &m.inputs, true);
        item.Int("outputs", &m.outputs, true);
        item.Int("loopOut", &loopOut);
        m.loopOut = loopOut != 0;
        if (item.Ok() && world.matrices.count(m.address))
            item.Fail(item.Path("address"), QStringLiteral("matrix %1 is listed twice").arg(m.address));
        if (item.Ok() && (m.inputs < 1 || m.outputs < 1))
            item.Fail(item.Path(m.inputs < 1 ? "inputs" : "outputs"), QStringLiteral("expected 1 or more"));
        QJsonArray crosspoints;
        item.Array("crosspoints", &crosspoints);
        for (qsizetype k = 0; k < crosspoints.size() && item.Ok(); ++k) {
            ScenarioReader c = item.Item(crosspoints, "crosspoints", k);
            c.OnlyKeys({"output", "input"});
            int output = 0, input = 0;
            c.Int("output", &output, true);
            c.Int("input", &input, true);
            if (c.Ok() && (output < 1 || output > m.outputs || input < 1 || input > m.inputs))
                c.Fail(c.Path("output"), QStringLiteral("expected an output 1..%1 and an input 1..%2")
                                             .arg(m.outputs).arg(m.inputs));
            m.crosspoints[output] = input;
        }
        world.matrices[m.address] = m;
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    m_world = world;
    return true;
}

bool MatrixSwitcherRole::Udp(UdpEndpoint* endpoint) const
{
    if (m_world.hasUdp)
        *endpoint = m_world.udp;
    return m_world.hasUdp;
}

QJsonObject MatrixSwitcherRole::State() const
{
    QJsonArray matrices;
    for (const auto& [address, m] : m_world.matrices) {
        QJsonArray scenes;
        for (const auto& [scene, crosspoints] : m.scenes)
            scenes.append(QJsonObject{{QStringLiteral("scene"), scene},
                                      {QStringLiteral("crosspoints"), CrosspointsJson(crosspoints)}});
        matrices.append(QJsonObject{{QStringLiteral("address"), address},
                                    {QStringLiteral("inputs"), m.inputs},
                                    {QStringLiteral("outputs"), m.outputs},
                                    {QStringLiteral("loopOut"), m.loopOut ? 1 : 0},
                                    {QStringLiteral("protocol"), m.protocol},
                                    {QStringLiteral("crosspoints"), CrosspointsJson(m.crosspoints)},
                                    {QStringLiteral("scenes"), scenes}});
    }
    QJsonObject state{{QStringLiteral("matrices"), matrices}, {QStringLiteral("refused"), m_world.refused}};
    if (m_world.hasUdp)
        state.insert(QStringLiteral("udp"), UdpEndpointJson(m_world.udp));
    return state;
}

Session* MatrixSwitcherRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProtocolSession(*this, link, faults, parent);
}

QStringList MatrixSwitcherRole::CallNames() const
{
    QStringList names;
    for (const char* c : kCalls)
        names << QLatin1String(c);
    return names;
}

void MatrixSwitcherRole::TakeLoopOut(const QByteArray& bytes)
{
    if (!m_loopSession) {
        m_loopLink = std::make_unique<LoopLink>();
        SessionProtocol& protocol = *this;
        m_loopSession = std::make_unique<ProtocolSession>(protocol, m_loopLink.get(), *Faults(), nullptr);
    }
    m_loopLink->Take(bytes);
}

qsizetype MatrixSwitcherRole::MaxRequest() const
{
    return kMaxLine;
}

Session::CutResult MatrixSwitcherRole::Cut(const QByteArray& bytes)
{
    Session::CutResult cut;
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return cut;
    cut.consumed = end + 1;
    QByteArray line = bytes.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    Command command;
    if (!ParseCommand(line, &command)) {
        cut.kind = Session::CutKind::Reject;
        cut.reply = "ER unknown command\r\n";
        return cut;
    }
    cut.kind = Session::CutKind::Request;
    cut.request.call = QLatin1String(command.verb->call);
    cut.request.body = line;
    return cut;
}

QByteArray MatrixSwitcherRole::Answer(const SimRequest& request, AnswerMode mode)
{
    const QString why = mode == AnswerMode::Refuse ? QStringLiteral("refused")
                                                   : Apply(request.body, request.source == QLatin1String("loop-out"));
    if (!why.isEmpty())
        ++m_world.refused;
    const QByteArray reply = why.isEmpty() ? QByteArray("OK\r\n") : "ER " + why.toLatin1() + "\r\n";
    return mode == AnswerMode::Short ? reply.left(reply.size() / 2) : reply;
}

QString MatrixSwitcherRole::Apply(const QByteArray& line, bool fromLoopOut)
{
    Command c;
    ParseCommand(line, &c);
    if (c.protocol < kFirstProtocol || c.protocol > kLastProtocol)
        return QStringLiteral("no protocol %1").arg(c.protocol);
    const auto it = m_world.matrices.find(c.address);
    // A matrix that is not on the line the command came over does not hear it.
    if (it == m_world.matrices.end() || (fromLoopOut && !it->second.loopOut))
        return QStringLiteral("no matrix at address %1").arg(c.address);
    Matrix& m = it->second;
    const QLatin1String verb(c.verb->verb);
    const auto outputOk = [&m](int output) { return output >= 1 && output <= m.outputs; };
    if (verb == QLatin1String("SW")) {
        if (c.args[0] < 1 || c.args[0] > m.inputs || !outputOk(c.args[1]))
            return QStringLiteral("no such input or output");
        m.crosspoints[c.args[1]] = c.args[0];
    } else if (verb == QLatin1String("CL")) {
        if (!outputOk(c.args[0]))
            return QStringLiteral("no such output");
        m.crosspoints.erase(c.args[0]);
    } else if (verb == QLatin1String("CA")) {
        m.crosspoints.clear();
    } else if (verb == QLatin1String("SS")) {
        m.scenes[c.args[0]] = m.crosspoints;
    } else {
        const auto scene = m.scenes.find(c.args[0]);
        if (scene == m.scenes.end())
            return QStringLiteral("no scene %1").arg(c.args[0]);
        m.crosspoints = scene->second;
    }
    m.protocol = c.protocol;
    return {};
}
