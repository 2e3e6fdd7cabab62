/*
 * Simulates matrix switchers that share one line and take three kinds of command: "P... A... verb"
 * lines, the operator's own texts and PTZ texts. Load builds the world from the scenario. Cut
 * divides the incoming bytes into requests, trying templates first, then PTZ, then plain lines,
 * and Answer applies each request to the matrices and builds the reply, if the kind has one. All
 * sessions work on the same m_world, the one fed by TakeLoopOut included; requests whose source is
 * "loop-out" reach only matrices with loopOut set.
 */
#include "plugin/MatrixSwitcherRole.h"

#include "ScenarioReader.h"
#include "UdpEndpoint.h"

#include <QJsonArray>

#include <utility>

namespace {

// A command line is short; one this long without its end is no command.
constexpr qsizetype kMaxLine = 256;
// The outside makers' protocols the plug-in speaks, all in the one language.
constexpr int kFirstProtocol = 1;
constexpr int kLastProtocol = 50;

// Has to hold each call name that Cut can put into a request, from kVerbs, kTemplateKinds and
// CutPelco.
const char* const kCalls[] = {"MATRIX_SwitchChannel", "MATRIX_CloseChannel", "MATRIX_CloseAllChannel",
                              "MATRIX_CallScene",     "MATRIX_SaveScene",    "AsciiSwitchChannel",
                              "AsciiCloseChannel",    "AsciiCallScene",      "AsciiSaveScene",
                              "PelcoCommand"};

// The operator's commands a matrix may be given, in the order of Matrix::templates: the scenario
// key and the call it is counted as.
struct TemplateKind {
    const char* key;
    const char* call;
};
// ApplyTemplate tells the commands apart by index (0 switch, 1 close, 3 save, otherwise call), so
// the order must not change on its own.
const TemplateKind kTemplateKinds[4] = {
    {"switch", "AsciiSwitchChannel"},
    {"close", "AsciiCloseChannel"},
    {"callScene", "AsciiCallScene"},
    {"saveScene", "AsciiSaveScene"},
};
constexpr int kMaxPad = 5;  // the client sends nothing with a wider pad

struct Verb {
    const char* verb;
    const char* call;
    // The exact count of numbers after the verb; more than 2 would not fit Command::args.
    int arguments;
};
const Verb kVerbs[] = {
    {"SW", "MATRIX_SwitchChannel", 2}, {"CL", "MATRIX_CloseChannel", 1}, {"CA", "MATRIX_CloseAllChannel", 0},
    {"SC", "MATRIX_CallScene", 1},     {"SS", "MATRIX_SaveScene", 1},
};

// A number after its letter ("P7", "A2") or alone ("5"): decimal, 0 or more.
bool ReadNumber(const QByteArray& word, char letter, int* out)
{
    // A letter of 0 asks for a bare number. If the wanted letter is missing, the digits stay empty
    // and the word fails.
    const QByteArray digits = letter ? (word.startsWith(letter) ? word.mid(1) : QByteArray()) : word;
    // Nine digits at most, so that the largest value, 999999999, still fits an int and toInt
    // cannot overflow.
    bool ok = !digits.isEmpty() && digits.size() <= 9;
    for (const char c : digits)
        ok = ok && c >= '0' && c <= '9';
    if (ok)
        *out = digits.toInt();
    return ok;
}

// One parsed line. The verb points into the static kVerbs, so it stays valid after parsing; the
// args stand in the order written.
struct Command {
    int protocol = 0, address = 0;
    const Verb* verb = nullptr;
    int args[2] = {0, 0};
};

// "P<protocol> A<address> <verb> [numbers]" without its line end.
bool ParseCommand(const QByteArray& line, Command* command)
{
    // "P7 A2 SW 3 5" gives protocol 7, address 2 and the args 3 and 5. The split keeps empty
    // words, so a doubled space makes the line fail.
    const QList<QByteArray> words = line.split(' ');
    if (words.size() < 3 || !ReadNumber(words[0], 'P', &command->protocol) ||
        !ReadNumber(words[1], 'A', &command->address))
        return false;
    for (const Verb& v : kVerbs) {
        // The word count must fit exactly: "SW 3" matches no verb and is refused, as is "CA 1".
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

// The map is sorted by output, so the list comes out in ascending order however the switching
// went.
QJsonArray CrosspointsJson(const std::map<int, int>& crosspoints)
{
    QJsonArray list;
    for (const auto& [output, input] : crosspoints)
        list.append(QJsonObject{{QStringLiteral("output"), output}, {QStringLiteral("input"), input}});
    return list;
}

// Written as hex because these texts are raw bytes from the line and need not be printable.
QJsonArray HexList(const QList<QByteArray>& texts)
{
    QJsonArray list;
    for (const QByteArray& t : texts)
        list.append(QString::fromLatin1(t.toHex().toUpper()));
    return list;
}

}  // namespace

bool MatrixSwitcherRole::Matrix::HasTemplates() const
{
    for (const CommandTemplate& t : templates)
        if (!t.IsEmpty())
            return true;
    return false;
}

// Decides whether Cut tries the operator's commands at all; without templates or PTZ the role
// reads plain lines only.
bool MatrixSwitcherRole::AnyTemplates() const
{
    for (const auto& [address, m] : m_world.matrices)
        if (m.HasTemplates())
            return true;
    return false;
}

bool MatrixSwitcherRole::AnyPelco() const
{
    for (const auto& [address, m] : m_world.matrices)
        if (m.pelco)
            return true;
    return false;
}

bool MatrixSwitcherRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"udp", "matrices"});
    // Filled apart from m_world and taken over only at the end, so a failed load leaves the
    // running world as it was. A good one replaces everything, including saved scenes, kept texts
    // and the refused count.
    World world;
    ReadUdpEndpoint(in, false, &world.udp, &world.hasUdp);
    QJsonArray matrices;
    in.Array("matrices", &matrices);
    for (qsizetype i = 0; i < matrices.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(matrices, "matrices", i);
        item.OnlyKeys({"address", "inputs", "outputs", "loopOut", "crosspoints", "templates", "channelPad", "addrPad",
                       "startAddr", "pelco"});
        Matrix m;
        int loopOut = 0;
        item.Int("address", &m.address, true);
        item.Int("inputs", &m.inputs, true);
        item.Int("outputs", &m.outputs, true);
        item.Int("loopOut", &loopOut);
        m.loopOut = loopOut != 0;
        int pelco = 0;
        item.Int("pelco", &pelco);
        m.pelco = pelco != 0;
        QJsonObject templates;
        if (item.Object("templates", &templates)) {
            ScenarioReader t = item.Nested("templates", templates);
            t.OnlyKeys({"switch", "close", "callScene", "saveScene"});
            for (int k = 0; k < 4; ++k) {
                // A key left out keeps the text empty, and so gives a template that matches
                // nothing.
                QString text;
                t.Text(kTemplateKinds[k].key, &text);
                m.templates[k] = CommandTemplate(text);
            }
        }
        item.Int("channelPad", &m.channelPad);
        item.Int("addrPad", &m.addrPad);
        item.Int("startAddr", &m.startAddr);
        for (const auto& [key, pad] : {std::pair{"channelPad", m.channelPad}, {"addrPad", m.addrPad}})
            if (item.Ok() && (pad < 0 || pad > kMaxPad))
                item.Fail(item.Path(key), QStringLiteral("expected 0..%1").arg(kMaxPad));
        // Tested before the matrix is stored, since the map would silently let the second one
        // replace the first.
        if (item.Ok() && world.matrices.count(m.address))
            item.Fail(item.Path("address"), QStringLiteral("matrix %1 is listed twice").arg(m.address));
        // Comes before the crosspoints, whose ranges rest on these two counts.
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
            // Of two entries for one output the later wins. An entry that failed its range check
            // may land here too, but then the whole world is dropped.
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

// Leaves the endpoint untouched when the scenario has none.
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
        QJsonObject matrix{{QStringLiteral("address"), address},
                           {QStringLiteral("inputs"), m.inputs},
                           {QStringLiteral("outputs"), m.outputs},
                           {QStringLiteral("loopOut"), m.loopOut ? 1 : 0},
                           {QStringLiteral("protocol"), m.protocol},
                           {QStringLiteral("crosspoints"), CrosspointsJson(m.crosspoints)},
                           {QStringLiteral("scenes"), scenes}};
        // The template settings and texts are reported only for a matrix that has a template, and
        // the PTZ texts below only for one with pelco set.
        if (m.HasTemplates()) {
            QJsonObject templates;
            for (int k = 0; k < 4; ++k)
                if (!m.templates[k].IsEmpty())
                    templates.insert(QLatin1String(kTemplateKinds[k].key), m.templates[k].Text());
            matrix.insert(QStringLiteral("templates"), templates);
            matrix.insert(QStringLiteral("channelPad"), m.channelPad);
            matrix.insert(QStringLiteral("addrPad"), m.addrPad);
            matrix.insert(QStringLiteral("startAddr"), m.startAddr);
            matrix.insert(QStringLiteral("texts"), HexList(m.texts));
        }
        if (m.pelco) {
            QJsonArray ptz;
            for (const QByteArray& t : m.ptzTexts)
                ptz.append(QString::fromLatin1(t));
            matrix.insert(QStringLiteral("pelco"), 1);
            matrix.insert(QStringLiteral("ptzTexts"), ptz);
        }
        matrices.append(matrix);
    }
    QJsonObject state{{QStringLiteral("matrices"), matrices}, {QStringLiteral("refused"), m_world.refused}};
    // The list may be shorter than the refused count: a plain line that is turned down raises the
    // count but its text is not kept.
    if (!m_world.refusedTexts.isEmpty())
        state.insert(QStringLiteral("refusedTexts"), HexList(m_world.refusedTexts));
    if (m_world.hasUdp)
        state.insert(QStringLiteral("udp"), UdpEndpointJson(m_world.udp));
    return state;
}

Session* MatrixSwitcherRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // The role itself is the protocol handed to the session, so its Cut and Answer serve all
    // sessions.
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
    // Made on the first bytes and kept, so later calls go on with the same session. The link comes
    // first because the session is given its address; there is no parent, as the unique_ptr owns
    // the session.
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
    // The plug-in's lines start with "P"; anything else may be an operator's command or a PTZ
    // command.
    if (AnyTemplates() || AnyPelco()) {
        Session::CutResult text;
        // Preset to Reject so that, with no templates about, the bytes go straight on to the PTZ
        // reading.
        text.kind = Session::CutKind::Reject;
        text.consumed = bytes.size();
        if (AnyTemplates())
            text = CutTemplate(bytes);
        if (text.kind == Session::CutKind::Reject && AnyPelco())
            text = CutPelco(bytes);
        // This also returns a reading that waits for more bytes: what may still become an
        // operator's command is not tried as PTZ or as a plain line.
        if (text.kind != Session::CutKind::Reject)
            return text;
        // Such bytes cannot start a plain line either, so everything received is dropped. They are
        // counted here because they never reach Answer, and no reply is set.
        if (!bytes.startsWith('P')) {
            ++m_world.refused;
            m_world.refusedTexts.append(bytes);
            return text;
        }
    }
    Session::CutResult cut;
    // A plain line is read only once its line feed is there; until then nothing is consumed.
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return cut;
    // Set before parsing, so a rejected line is consumed with its end and the next one starts
    // clean.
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
    // The body goes without its line end, because Apply parses it again and a "\r" would spoil the
    // last word.
    cut.request.body = line;
    return cut;
}

QByteArray MatrixSwitcherRole::Answer(const SimRequest& request, AnswerMode mode)
{
    // PTZ commands are kept by every matrix that speaks Pelco on that line, and not answered.
    if (request.call == QLatin1String("PelcoCommand")) {
        // A refused PTZ command is kept among the refused texts and reaches no matrix.
        if (mode == AnswerMode::Refuse) {
            ++m_world.refused;
            m_world.refusedTexts.append(request.body);
            return {};
        }
        for (auto& [address, m] : m_world.matrices)
            if (m.pelco && (m.loopOut || request.source != QLatin1String("loop-out")))
                m.ptzTexts.append(request.body);
        return {};
    }
    // The operator's commands are never answered: the client reads nothing back.
    if (request.call.startsWith(QLatin1String("Ascii"))) {
        // ApplyTemplate is not called when refusing, so the matrices stay as they are. An empty
        // reason means that the command was carried out.
        const QString why = mode == AnswerMode::Refuse
                                ? QStringLiteral("refused")
                                : ApplyTemplate(request.body, request.source == QLatin1String("loop-out"));
        if (!why.isEmpty()) {
            ++m_world.refused;
            m_world.refusedTexts.append(request.body);
        }
        return {};
    }
    // The same rule as above for plain lines: an empty reason is success, and refusing skips
    // Apply.
    const QString why = mode == AnswerMode::Refuse ? QStringLiteral("refused")
                                                   : Apply(request.body, request.source == QLatin1String("loop-out"));
    if (!why.isEmpty())
        ++m_world.refused;
    const QByteArray reply = why.isEmpty() ? QByteArray("OK\r\n") : "ER " + why.toLatin1() + "\r\n";
    // Shortening touches the reply only, after the command has taken effect: of the 4 bytes
    // "OK\r\n" just "OK" is sent.
    return mode == AnswerMode::Short ? reply.left(reply.size() / 2) : reply;
}

// Carries out one plain line on the matrix at its address and returns the reason if it cannot,
// empty on success. Each check comes before the change it guards, so a refused command alters
// nothing.
QString MatrixSwitcherRole::Apply(const QByteArray& line, bool fromLoopOut)
{
    Command c;
    // The result can be ignored because Cut makes requests only of lines that parsed; this is also
    // why c.verb may be used below without a test.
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
        // The line names the input first, but the map is keyed by output: "SW 3 5" stores 3 under
        // 5. So an output has one input at most, while an input may feed several outputs.
        m.crosspoints[c.args[1]] = c.args[0];
    } else if (verb == QLatin1String("CL")) {
        if (!outputOk(c.args[0]))
            return QStringLiteral("no such output");
        // Closing an output that is not connected changes nothing and still succeeds.
        m.crosspoints.erase(c.args[0]);
    } else if (verb == QLatin1String("CA")) {
        m.crosspoints.clear();
    } else if (verb == QLatin1String("SS")) {
        // Stores a copy, so later switching does not alter the scene; saving under the same number
        // replaces the earlier one.
        m.scenes[c.args[0]] = m.crosspoints;
    } else {
        // Only "SC" is left here. The scene replaces all crosspoints, so an output connected now
        // but absent from the scene ends up closed.
        const auto scene = m.scenes.find(c.args[0]);
        if (scene == m.scenes.end())
            return QStringLiteral("no scene %1").arg(c.args[0]);
        m.crosspoints = scene->second;
    }
    // Reached only on success, so this is the protocol of the last command the matrix carried out.
    m.protocol = c.protocol;
    return {};
}

// Looks for the operator's command at the front of the bytes by trying the templates of all
// matrices, each with its own pads. It changes nothing; ApplyTemplate later works out which
// matrices act.
Session::CutResult MatrixSwitcherRole::CutTemplate(const QByteArray& bytes)
{
    Session::CutResult cut;
    bool partial = false;
    qsizetype longest = 0;
    int kind = -1;
    for (const auto& [address, m] : m_world.matrices) {
        for (int k = 0; k < 4; ++k) {
            const CommandTemplate::Match match = m.templates[k].Read(bytes, m.channelPad, m.addrPad);
            partial = partial || match.result == CommandTemplate::Result::Partial;
            if (match.result != CommandTemplate::Result::Full)
                continue;
            const auto addr = match.numbers.find(CommandTemplate::Field::Addr);
            // A text with another matrix's address does not count here; a template without "%addr"
            // fits whatever the address.
            if (addr != match.numbers.end() && addr->second != m.address)
                continue;
            // Of two readings ("%out" is the start of "%in,%out") the longer is the command.
            if (match.consumed > longest) {
                longest = match.consumed;
                kind = k;
            }
        }
    }
    // A complete reading wins over a partial one: the command is taken at once, even if another
    // template could still grow longer.
    if (kind >= 0) {
        cut.kind = Session::CutKind::Request;
        cut.consumed = longest;
        cut.request.call = QLatin1String(kTemplateKinds[kind].call);
        cut.request.body = bytes.left(longest);
        return cut;
    }
    // Nothing is complete, but more bytes may make it so; the cut goes back unfilled.
    if (partial)
        return cut;
    cut.kind = Session::CutKind::Reject;
    // No template shows where a command would end, so all the bytes are given up.
    cut.consumed = bytes.size();
    return cut;
}

// Lets every matrix on the line read the text for itself, so one command without an address may
// act on several. It succeeds if at least one takes it.
QString MatrixSwitcherRole::ApplyTemplate(const QByteArray& text, bool fromLoopOut)
{
    using Field = CommandTemplate::Field;
    // Overwritten by each later failure, so the last reason found is returned, and only if no
    // matrix took the command.
    QString why = QStringLiteral("no matrix reads the command");
    bool taken = false;
    for (auto& [address, m] : m_world.matrices) {
        if (fromLoopOut && !m.loopOut)
            continue;
        for (int k = 0; k < 4; ++k) {
            const CommandTemplate::Match match = m.templates[k].Read(text, m.channelPad, m.addrPad);
            // The reading must cover the whole text that CutTemplate cut. For "3,5" the template
            // "%out" reads just the 3, 1 byte of 3, and is passed over in favour of "%in,%out".
            if (match.result != CommandTemplate::Result::Full || match.consumed != text.size())
                continue;
            // Leaves the target alone and returns false when the template has no such field.
            const auto number = [&match](Field f, int* out) {
                const auto it = match.numbers.find(f);
                if (it != match.numbers.end())
                    *out = it->second;
                return it != match.numbers.end();
            };
            int addr = 0;
            if (number(Field::Addr, &addr) && addr != m.address)
                continue;
            // Channels and scenes count from 0 on the wire unless the start address says 1.
            const int base = m.startAddr == 0 ? 1 : 0;
            int input = 0, output = 0, scene = 0;
            const bool hasInput = number(Field::In, &input);
            const bool hasOutput = number(Field::Out, &output);
            const bool hasScene = number(Field::Id, &scene);
            // With a start address of 0, a 0 on the wire becomes channel 1. A field that is absent
            // becomes 1 too, which looks like a real channel, so the has... flags have to be
            // tested as well.
            input += base;
            output += base;
            scene += base;
            const auto outputOk = [&m](int o) { return o >= 1 && o <= m.outputs; };
            if (k == 0) {
                if (!hasInput || !hasOutput || input < 1 || input > m.inputs || !outputOk(output)) {
                    why = QStringLiteral("no such input or output");
                    // Goes on to the matrix's next template, which may still read the same text
                    // and succeed.
                    continue;
                }
                m.crosspoints[output] = input;
            } else if (k == 1) {
                if (!hasOutput || !outputOk(output)) {
                    why = QStringLiteral("no such output");
                    continue;
                }
                m.crosspoints.erase(output);
            } else if (!hasScene) {
                why = QStringLiteral("no scene number");
                continue;
            } else if (k == 3) {
                // Scene numbers have no upper bound here; saving under a known number overwrites
                // it.
                m.scenes[scene] = m.crosspoints;
            } else {
                const auto saved = m.scenes.find(scene);
                if (saved == m.scenes.end()) {
                    why = QStringLiteral("no scene %1").arg(scene);
                    continue;
                }
                m.crosspoints = saved->second;
            }
            // Reached only after a change was made or a scene saved, so texts lists the commands
            // this matrix took, in order.
            m.texts.append(text);
            taken = true;
            // One text acts once on a matrix, even if two of its templates read it.
            break;
        }
    }
    return taken ? QString() : why;
}

// Reads one PTZ text: an optional "~", any number of digits, a letter or "#", then "a". "~12La" is
// taken as 5 bytes, while "~12L" waits for its last byte.
Session::CutResult MatrixSwitcherRole::CutPelco(const QByteArray& bytes)
{
    Session::CutResult cut;
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    if (i < size && bytes.at(i) == '~')
        ++i;
    while (i < size && bytes.at(i) >= '0' && bytes.at(i) <= '9')
        ++i;
    if (i == size)
        return cut;  // the letter is still to come
    const char letter = bytes.at(i);
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') || letter == '#';
    if (isLetter && i + 1 == size)
        return cut;
    // The second byte can be read safely, since a letter at the very end has returned above. This
    // is also where "P7 A2 ..." drops out, as "7" is no "a", so that Cut goes on to read it as a
    // plain line.
    if (!isLetter || bytes.at(i + 1) != 'a') {
        cut.kind = Session::CutKind::Reject;
        cut.consumed = size;
        return cut;
    }
    cut.kind = Session::CutKind::Request;
    // Covers the letter and the "a" after it; bytes that follow are left for the next cut.
    cut.consumed = i + 2;
    cut.request.call = QStringLiteral("PelcoCommand");
    cut.request.body = bytes.left(cut.consumed);
    return cut;
}
