/*
 * Plays up to four display walls, the groups, which hear plug-in calls and raw screen frames on
 * one byte stream. GroupProtocol::Cut splits the stream into requests; Answer logs them, changes
 * the group's screens and builds the reply, and State reports the outcome. Load fills the groups,
 * and because a GroupProtocol looks its group up by number while it works, a later Load also holds
 * for sessions already open. Bytes of the serial loop-out take the same path through an internal
 * link and session for each group that hears it.
 */
#include "plugin/ScreenWallRole.h"

#include "ScenarioReader.h"
#include "devices/deviceex/DeviceExWire.h"
#include "plugin/ScreenFrameRules.h"

#include <QJsonArray>

#include <cctype>

namespace {

// Load repeats this number in its local array and in its range message, so they have to change
// together.
constexpr int kGroups = 4;
// One frame or call; anything longer is no screen command.
constexpr qsizetype kMaxFrame = 64 * 1024;
// Block frames carry a row or column in half a byte, so 15 is the highest they can name.
constexpr int kMaxGrid = 15;
constexpr int kLastProtocol = 50;

const char kPowerCall[] = "SCREENWALL_ControlPowerAll";
const char kInputCall[] = "SCREENWALL_SelectInput";
const char kControlCall[] = "SCREENWALL_GeneralControls";
const char kSaveSceneCall[] = "SCREENWALL_SaveScene";
const char kCallSceneCall[] = "SCREENWALL_CallScene";
// Control codes 0 to 21 choose an input; ApplyRangeCall takes 24 and 25 as power on and off, and
// refuses 22 and 23.
constexpr int kLastInputCode = 21;
constexpr int kLastScene = 256;

// The call a text of the plug-in stands for, by its verb.
QString CallOf(const QByteArray& text)
{
    // The space is part of each match: a bare POWER or an unknown verb falls through to
    // SCREENWALL_Call, which is logged but neither applied nor answered.
    if (text.startsWith("POWER "))
        return QLatin1String(kPowerCall);
    if (text.startsWith("INPUT "))
        return QLatin1String(kInputCall);
    if (text.startsWith("CONTROL "))
        return QLatin1String(kControlCall);
    if (text.startsWith("SAVESCENE "))
        return QLatin1String(kSaveSceneCall);
    if (text.startsWith("CALLSCENE "))
        return QLatin1String(kCallSceneCall);
    return QStringLiteral("SCREENWALL_Call");
}

// Callers must test the result, as a failed parse leaves 0 in *out. A number that is accepted is
// never negative, because a leading minus is refused.
bool ReadNumber(const QByteArray& word, int base, int* out)
{
    bool ok = false;
    *out = word.toInt(&ok, base);
    // No sign and no spaces: "+7" or "07 " is no number of the plug-in's.
    return ok && !word.isEmpty() && std::isxdigit(static_cast<unsigned char>(word.front()));
}

const QByteArray& Envelope()
{
    static const QByteArray envelope(deviceex::wire::kScreenEnvelope.data(),
                                     static_cast<qsizetype>(deviceex::wire::kScreenEnvelope.size()));
    return envelope;
}

}  // namespace

ScreenWallRole::ScreenWallRole()
{
    // Sessions are given a reference to these objects, so they are made once here and kept by the
    // role.
    for (int g = 0; g < kGroups; ++g)
        m_protocols[g] = std::make_unique<GroupProtocol>(*this, g + 1);
}

bool ScreenWallRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"groups"});
    // Filled aside and copied to m_groups only at the end, so a refused section leaves the groups
    // as they were.
    std::array<Group, 4> groups;
    QJsonArray list;
    in.Array("groups", &list, true);
    if (in.Ok() && list.isEmpty())
        in.Fail(in.Path("groups"), QStringLiteral("expected at least one group"));
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "groups", i);
        item.OnlyKeys({"group", "loopOut", "protocol", "protocols", "cols", "rows"});
        int group = 0, loopOut = 0, protocol = 0, cols = 0, rows = 0;
        QJsonArray protocols;
        item.Int("group", &group, true);
        item.Int("loopOut", &loopOut);
        item.Int("protocol", &protocol);
        item.Array("protocols", &protocols);
        // A wall that reads its frames needs its grid; a grid is both its sides.
        item.Int("cols", &cols, item.Has("rows") || item.Has("protocol"));
        item.Int("rows", &rows, item.Has("cols") || item.Has("protocol"));
        // The range test has to come before the one that indexes by group. A protocol left out
        // stays 0, which means raw frames without framing, while a protocol written as 0 is
        // refused.
        if (item.Ok() && (group < 1 || group > kGroups))
            item.Fail(item.Path("group"), QStringLiteral("expected 1..4"));
        else if (item.Ok() && groups[group - 1].present)
            item.Fail(item.Path("group"), QStringLiteral("group %1 is listed twice").arg(group));
        else if (item.Ok() && item.Has("protocol") && !screenframes::KnownProtocol(protocol))
            item.Fail(item.Path("protocol"), QStringLiteral("expected 1, 2, 3, 6, 7, 8, 9, 21, 23 or 47"));
        else if (item.Ok() && item.Has("cols") && (cols < 1 || cols > kMaxGrid || rows < 1 || rows > kMaxGrid))
            item.Fail(item.Path("cols"), QStringLiteral("expected a grid of 1..15 columns and rows"));
        // This list is separate from protocol: it names the protocols the plug-in's calls may use,
        // while protocol sets how raw frames are read. A fraction such as 3.5 fails, as toInt()
        // gives 0 for it.
        for (const QJsonValue& v : protocols) {
            if (item.Ok() && (!v.isDouble() || v.toInt() < 1 || v.toInt() > kLastProtocol || v.toDouble() != v.toInt()))
                item.Fail(item.Path("protocols"), QStringLiteral("expected screen protocols 1..50"));
        }
        if (!item.Ok())
            break;
        Group& g = groups[group - 1];
        g.present = true;
        g.loopOut = loopOut != 0;
        g.protocol = protocol;
        for (const QJsonValue& v : protocols)
            g.protocols << v.toInt();
        g.cols = cols;
        g.rows = rows;
        // Screens lie row by row, screen n at index n - 1; without a grid the list is empty.
        g.screens = QList<ScreenState>(cols * rows);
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
        QJsonObject o{{QStringLiteral("group"), g + 1},
                      {QStringLiteral("loopOut"), group.loopOut ? 1 : 0},
                      {QStringLiteral("frames"), frames},
                      {QStringLiteral("calls"), QJsonArray::fromStringList(group.calls)}};
        if (group.cols > 0) {
            QJsonArray screens;
            for (qsizetype i = 0; i < group.screens.size(); ++i) {
                const ScreenState& screen = group.screens[i];
                QJsonArray commands;
                for (const auto& [a, c] : screen.commands)
                    commands.append(QJsonObject{{QStringLiteral("a"), a},
                                                {QStringLiteral("b"), c.b},
                                                {QStringLiteral("value"), c.value},
                                                {QStringLiteral("count"), c.count}});
                QJsonObject entry{{QStringLiteral("screen"), static_cast<int>(i + 1)},
                                  {QStringLiteral("power"), screen.power},
                                  {QStringLiteral("input"), screen.input},
                                  {QStringLiteral("commands"), commands}};
                if (screenframes::IsCorvane(group.protocol))
                    entry.insert(QStringLiteral("selected"), screen.selected ? 1 : 0);
                screens.append(entry);
            }
            o.insert(QStringLiteral("cols"), group.cols);
            o.insert(QStringLiteral("rows"), group.rows);
            o.insert(QStringLiteral("screens"), screens);
            QJsonArray scenes;
            for (const auto& [scene, kept] : group.scenes)
                scenes.append(scene);
            o.insert(QStringLiteral("scenes"), scenes);
        }
        // Refused frames are reported only when a protocol is set, as without one no frame is
        // judged.
        if (group.protocol != 0) {
            QJsonArray refused;
            for (const QByteArray& f : group.refused)
                refused.append(QString::fromLatin1(f.toHex().toUpper()));
            o.insert(QStringLiteral("protocol"), group.protocol);
            o.insert(QStringLiteral("refused"), refused);
        }
        groups.append(o);
    }
    return QJsonObject{{QStringLiteral("groups"), groups}};
}

Session* ScreenWallRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return NewLineSession(QStringLiteral("1"), link, faults, parent);
}

Session* ScreenWallRole::NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
{
    // Text that is no number reads as 0 and lands on group 1, and 9 lands on group 4.
    const int group = qBound(1, line.toInt(), kGroups);
    return new ProtocolSession(*m_protocols[group - 1], link, faults, parent);
}

QStringList ScreenWallRole::CallNames() const
{
    return {QStringLiteral("SCREENWALL_SendRawData"), QStringLiteral("SCREENWALL_Call"), QLatin1String(kPowerCall),
            QLatin1String(kInputCall),        QLatin1String(kControlCall),         QLatin1String(kSaveSceneCall),
            QLatin1String(kCallSceneCall)};
}

void ScreenWallRole::TakeLoopOut(const QByteArray& bytes)
{
    // Each block the loop-out sends is one frame for every group hung on it.
    for (int g = 0; g < kGroups; ++g) {
        if (!m_groups[g].present || !m_groups[g].loopOut)
            continue;
        // The session is made at the first block and kept for later ones. Its link must exist
        // first, as the session is given a pointer to it.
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
    // True both for a whole envelope and for bytes that are so far only its beginning. The latter,
    // like a call without its LF, return an untouched cut and wait for more; one differing byte
    // sends the data to the frame handling below.
    if (envelope.startsWith(bytes.left(envelope.size()))) {
        // The plug-in's own call: the envelope, a space, the call, LF.
        if (bytes.size() <= envelope.size())
            return cut;
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0)
            return cut;
        // Even a malformed call is dropped through its LF, so reading resumes at the next line.
        cut.consumed = end + 1;
        if (bytes.at(envelope.size()) != ' ') {
            cut.kind = Session::CutKind::Reject;
            return cut;
        }
        cut.kind = Session::CutKind::Request;
        cut.request.body = bytes.mid(envelope.size() + 1, end - envelope.size() - 1);
        cut.request.call = CallOf(cut.request.body);
        return cut;
    }
    const qsizetype next = bytes.indexOf(envelope, 1);
    Group& group = m_role.m_groups[m_group - 1];
    if (group.protocol != 0) {
        // The protocol's own framing, up to the next call of the plug-in.
        const QByteArray frame = next < 0 ? bytes : bytes.left(next);
        qsizetype length = 0;
        // Only the bytes before the next call are checked, so a broken frame cannot swallow it.
        // With protocol 1, D5 EE 01 02 03 A8 D5 consumes six bytes and leaves the last D5 for the
        // next cut.
        switch (screenframes::CheckFrame(group.protocol, frame, &length)) {
        case screenframes::Check::NeedMore:
            if (next < 0)
                return cut;
            // A call follows: what came before it is all the frame there will be.
            length = frame.size();
            // Recorded here, as a reject carries no request body that Answer could log.
            group.refused.append(frame);
            cut.kind = Session::CutKind::Reject;
            cut.consumed = length;
            return cut;
        case screenframes::Check::Bad:
            group.refused.append(frame.left(length));
            cut.kind = Session::CutKind::Reject;
            cut.consumed = length;
            return cut;
        case screenframes::Check::Ok:
            cut.kind = Session::CutKind::Request;
            cut.consumed = length;
            cut.request.call = QStringLiteral("SCREENWALL_SendRawData");
            cut.request.body = frame.left(length);
            return cut;
        }
    }
    // Raw frames have no framing of their own: what arrived up to the next call is one frame.
    cut.kind = Session::CutKind::Request;
    // Two frames that arrive together count as one here, while a call behind them is left for the
    // next cut.
    cut.consumed = next < 0 ? bytes.size() : next;
    cut.request.call = QStringLiteral("SCREENWALL_SendRawData");
    cut.request.body = bytes.left(cut.consumed);
    return cut;
}

QByteArray ScreenWallRole::GroupProtocol::Answer(const SimRequest& request, AnswerMode mode)
{
    // Every call of the plug-in but an unknown one is answered.
    const bool answered = request.call != QLatin1String("SCREENWALL_Call") &&
                          request.call != QLatin1String("SCREENWALL_SendRawData");
    // Refusing returns before the group is touched, so the request is neither logged nor applied;
    // raw frames get no reply even here.
    if (mode == AnswerMode::Refuse)
        return answered ? QByteArray("ER refused\r\n") : QByteArray();
    Group& group = m_role.m_groups[m_group - 1];
    if (request.call == QLatin1String("SCREENWALL_SendRawData")) {
        // The frame is logged before it is applied, so one that Apply refuses shows up in both
        // frames and refused.
        group.frames.append(request.body);
        if (group.protocol != 0)
            Apply(group, request.body);
        return {};
    }
    // Logged before the verb is judged, so unknown and failing calls are in the list too.
    group.calls.append(QString::fromLatin1(request.body));
    if (!answered)
        return {};
    const QString why = ApplyCall(group, request.body);
    const QByteArray reply = why.isEmpty() ? QByteArray("OK\r\n") : "ER " + why.toLatin1() + "\r\n";
    // The short reply is cut only after the call has taken full effect: OK CR LF becomes just OK.
    return mode == AnswerMode::Short ? reply.left(reply.size() / 2) : reply;
}

QString ScreenWallRole::ApplyCall(Group& group, const QByteArray& call)
{
    // Splitting keeps an empty word between two spaces, so a doubled space before the protocol
    // fails the call.
    const QList<QByteArray> words = call.split(' ');
    int protocol = 0;
    if (words.size() < 3 || !ReadNumber(words[1], 10, &protocol))
        return QStringLiteral("bad call");
    if (!group.protocols.contains(protocol))
        return QStringLiteral("no protocol %1").arg(protocol);
    if (words[0] == "CONTROL" || words[0] == "SAVESCENE" || words[0] == "CALLSCENE")
        return ApplyRangeCall(group, words);
    if (words[0] == "INPUT") {
        int input = 0;
        if (words.size() != 3 || !ReadNumber(words[2], 10, &input) || input < 1)
            return QStringLiteral("bad input");
        // INPUT 3 5 puts every screen on input 5 if the group lists protocol 3. A wall without a
        // grid has no screens, so the call is answered OK and changes nothing.
        for (ScreenState& screen : group.screens)
            screen.input = input;
        return {};
    }
    // Only POWER gets this far, as Answer stops unknown verbs.
    if (words[2] != "ON" && words[2] != "OFF")
        return QStringLiteral("bad power");
    // The data bytes must be two hex digits each. They are all checked before a screen changes,
    // and kept only as part of the logged call.
    for (qsizetype i = 3; i < words.size(); ++i) {
        int byte = 0;
        if (words[i].size() != 2 || !ReadNumber(words[i], 16, &byte))
            return QStringLiteral("bad data");
    }
    for (ScreenState& screen : group.screens)
        screen.power = words[2] == "ON" ? 1 : 0;
    return {};
}

QString ScreenWallRole::ApplyRangeCall(Group& group, const QList<QByteArray>& words)
{
    // The verb, the protocol, the seven ints of the range record, the control or the memory.
    constexpr qsizetype kWords = 10;
    // v[i] is the number in words[i]; v[0] stands for the verb and stays 0.
    int v[kWords] = {};
    if (words.size() != kWords)
        return QStringLiteral("bad call");
    for (qsizetype i = 1; i < kWords; ++i) {
        if (!ReadNumber(words[i], 10, &v[i]))
            return QStringLiteral("bad call");
    }
    const int cols = v[3], rows = v[4], firstRow = v[5], lastRow = v[6], firstCol = v[7], lastCol = v[8];
    const int last = v[9];
    // This test and the two after it keep the indexes built below within group.screens.
    if (group.cols == 0)
        return QStringLiteral("no grid");
    // Screens are addressed by row and column of the wall's own grid: another grid names others.
    if (cols != group.cols || rows != group.rows)
        return QStringLiteral("grid %1x%2 is not this wall's").arg(cols).arg(rows);
    if (firstRow < 1 || firstRow > lastRow || lastRow > rows || firstCol < 1 || firstCol > lastCol || lastCol > cols)
        return QStringLiteral("bad range");
    // On a wall of 4 columns and 3 rows, CONTROL 3 0 4 3 2 3 1 2 24 covers rows 2 to 3 and columns
    // 1 to 2, which gives indexes 4, 5, 8 and 9 and turns those screens on.
    QList<int> indexes;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = firstCol; col <= lastCol; ++col)
            indexes << (row - 1) * cols + col - 1;
    if (words[0] == "CONTROL") {
        if (last < 0 || (last > kLastInputCode && last != 24 && last != 25))
            return QStringLiteral("bad control");
        for (const int i : indexes) {
            if (last == 24 || last == 25)
                group.screens[i].power = last == 24 ? 1 : 0;
            else
                group.screens[i].input = last;
        }
        return {};
    }
    if (last < 1 || last > kLastScene)
        return QStringLiteral("bad memory");
    if (words[0] == "SAVESCENE") {
        std::map<int, Group::Kept>& kept = group.scenes[last];
        // Saving replaces the whole memory, so screens outside the new range are gone from it even
        // if an earlier save held them. Power and input are kept, not the frame commands or the
        // selection.
        kept.clear();
        for (const int i : indexes)
            kept[i] = {group.screens[i].power, group.screens[i].input};
        return {};
    }
    // find() matters here: operator[] would create the missing memory, and State would then list
    // it.
    const auto scene = group.scenes.find(last);
    if (scene == group.scenes.end())
        return QStringLiteral("no memory %1").arg(last);
    // The screens of the range the memory holds take their saved states; the others keep theirs.
    for (const int i : indexes) {
        const auto it = scene->second.find(i);
        if (it == scene->second.end())
            continue;
        group.screens[i].power = it->second.power;
        group.screens[i].input = it->second.input;
    }
    return {};
}

void ScreenWallRole::Apply(Group& group, const QByteArray& frame)
{
    if (screenframes::IsCorvane(group.protocol)) {
        ApplyCorvane(group, frame);
        return;
    }
    QList<int> screens;
    const screenframes::Command command = screenframes::Decode(group.protocol, frame, group.cols, group.rows, &screens);
    if (screens.isEmpty()) {
        group.refused.append(frame);
        return;
    }
    for (const int screen : screens) {
        // Decode names only screens of the grid, so the index holds. One entry per a keeps the
        // latest b and value and counts the frames: a 5 with b 1, then with b 2, leaves b 2 and
        // count 2. Power and input stay untouched, as only calls set them.
        ScreenCommand& last = group.screens[screen - 1].commands[command.a];
        last.b = command.b;
        last.value = command.value;
        ++last.count;
    }
}

void ScreenWallRole::ApplyCorvane(Group& group, const QByteArray& frame)
{
    using screenframes::CorvaneAction;
    const screenframes::CorvaneFrame decoded = screenframes::DecodeCorvane(frame);
    const bool inGrid = decoded.screen >= 1 && decoded.screen <= group.screens.size();
    switch (decoded.action) {
    case CorvaneAction::Select:
    case CorvaneAction::Release:
        if (!inGrid) {
            group.refused.append(frame);
            return;
        }
        group.screens[decoded.screen - 1].selected = decoded.action == CorvaneAction::Select;
        return;
    case CorvaneAction::SelectAll:
    case CorvaneAction::ReleaseAll:
    case CorvaneAction::ReleaseSelected:
        // ReleaseAll and ReleaseSelected end the same, since clearing an unselected screen changes
        // nothing.
        for (ScreenState& screen : group.screens)
            screen.selected = decoded.action == CorvaneAction::SelectAll;
        return;
    case CorvaneAction::Command:
        break;
    }
    // The selection comes from earlier frames and outlasts the command: after 2 and 5 are
    // selected, each command reaches both until one is released. The order of the frames therefore
    // matters.
    bool reached = false;
    for (ScreenState& screen : group.screens) {
        if (!screen.selected)
            continue;
        reached = true;
        ScreenCommand& last = screen.commands[decoded.command.a];
        last.b = decoded.command.b;
        last.value = decoded.command.value;
        ++last.count;
    }
    // A command while no screen is selected reaches none.
    if (!reached)
        group.refused.append(frame);
}
