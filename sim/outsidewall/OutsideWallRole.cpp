/*
 * Plays the screens of a display wall that take text commands ended by a CR, and keeps what the
 * commands set for State to show. Load fills the screens from the scenario; a session then belongs
 * to one connection and finds its screen by number. Cut takes one line from the received bytes,
 * logs it and has Check parse it; Answer parses it again and lets Apply change the screen. The
 * screens are shared under the role's lock, which is not recursive, so Find and Apply expect it to
 * be held and do not take it.
 */
#include "outsidewall/OutsideWallRole.h"

#include "ScenarioReader.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The range is also spelled out in Load's error text, and a screen number has to fit the two
// digits of the "vP" command.
constexpr int kFirstScreen = 1;
constexpr int kLastScreen = 60;

// The commands a screen takes: the word and how many numbers follow it.
struct OutsideWallWord {
    const char* word;
    int numbers;
};
// Words match by case. Apply indexes the numbers by the count given here, and a word without a
// branch there ends in its window part, which reads n[0]; a new word therefore needs its count
// and, unless it sets a window, a branch of its own.
const OutsideWallWord kOutsideWallWords[] = {
    {"Callinp", 1}, {"SyncUP", 0}, {"Pmute", 1},   {"Calldisp", 1}, {"Oenb", 1},   {"Pinp", 2},   {"UP", 0},
    {"vP", 1},      {"Oaspect", 2}, {"CallinpW", 2}, {"Ohst", 2},    {"Ovst", 2},   {"Ohsize", 2}, {"Ovsize", 2},
};

int NumbersOf(const QString& word)
{
    for (const OutsideWallWord& w : kOutsideWallWords)
        if (word == QLatin1String(w.word))
            return w.numbers;
    // -1 marks an unknown word, since 0 is a real count, as for "UP".
    return -1;
}

QByteArray OutsideWallReply(const QString& text)
{
    return text.toLatin1() + '\r';
}

}  // namespace

// One connection to one screen: cuts CR-ended lines and keeps them with the connection.
class OutsideWallRole::ScreenSession : public Session {
public:
    // The connection gets its list before it sends a line, so State also shows connections that
    // stayed silent. Without such a screen m_connection stays -1.
    ScreenSession(OutsideWallRole& role, int screen, Link* link, FaultBoard& faults, QObject* parent)
        : Session(link, faults, parent), m_role(role), m_screen(screen)
    {
        std::lock_guard<std::mutex> guard(m_role.m_lock);
        if (Screen* s = Find()) {
            m_connection = s->connections.size();
            s->connections.append(QStringList());
        }
    }

protected:
    CutResult Cut(const QByteArray& bytes) override
    {
        CutResult cut;
        const qsizetype end = bytes.indexOf('\r');
        if (end < 0)
            return cut;
        std::lock_guard<std::mutex> guard(m_role.m_lock);
        // The CR is consumed with the line but left out of it: for "0001UP" and its CR, 7 bytes
        // are consumed and the line has 6 characters.
        cut.consumed = end + 1;
        const QString line = QString::fromLatin1(bytes.left(end));
        Screen* screen = Find();
        // Logged before Check, so a refused line stands in both lines and refused. The index is
        // tested again because Load can replace the screens while this connection lives.
        if (screen) {
            screen->lines.append(line);
            if (m_connection >= 0 && m_connection < screen->connections.size())
                screen->connections[m_connection].append(line);
        }
        Command command;
        const QString problem = screen ? Check(m_screen, line, &command) : QStringLiteral("no such screen");
        if (!problem.isEmpty()) {
            if (screen)
                screen->refused.append(line);
            cut.kind = CutKind::Reject;
            cut.reply = OutsideWallReply(QStringLiteral("ER ") + problem);
            return cut;
        }
        cut.kind = CutKind::Request;
        cut.request.call = command.word;
        cut.request.body = line.toLatin1();
        return cut;
    }

    QByteArray Answer(const SimRequest& request, AnswerMode mode) override
    {
        std::lock_guard<std::mutex> guard(m_role.m_lock);
        Screen* screen = Find();
        Command command;
        // The request carries only the text, so it is parsed once more. It passed Check in Cut,
        // and Check depends on nothing but the screen number and the line, so what can fail here
        // is the screen, gone through a new Load.
        if (!screen || !Check(m_screen, QString::fromLatin1(request.body), &command).isEmpty())
            return OutsideWallReply(QStringLiteral("ER no such screen"));
        if (mode == AnswerMode::Refuse) {
            screen->refused.append(QString::fromLatin1(request.body));
            return OutsideWallReply(QStringLiteral("ER refused"));
        }
        // The command takes effect before the reply is cut, so a short reply still leaves the
        // screen changed. "OK" and its CR are 3 bytes; the chop drops 3 / 2 = 1, and "OK" goes out
        // without the CR.
        m_role.Apply(*screen, command);
        QByteArray reply = OutsideWallReply(QStringLiteral("OK"));
        if (mode == AnswerMode::Short)
            reply.chop(reply.size() / 2);
        return reply;
    }

    qsizetype MaxRequest() const override { return kMaxLine; }

private:
    // The caller holds m_lock, and the pointer is good only as long as the lock is held, since
    // Load replaces the map.
    Screen* Find()
    {
        const auto it = m_role.m_screens.find(m_screen);
        return it == m_role.m_screens.end() ? nullptr : &it->second;
    }

    OutsideWallRole& m_role;
    int m_screen;
    qsizetype m_connection = -1;
};

// Builds the new screens in a local map and moves them in under the lock at the very end, so a
// scenario with an error leaves the old screens in place.
bool OutsideWallRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"screens"});
    QJsonArray list;
    in.Array("screens", &list, true);
    if (in.Ok() && list.isEmpty())
        in.Fail(in.Path("screens"), QStringLiteral("expected at least one screen"));
    std::map<int, Screen> screens;
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "screens", i);
        item.OnlyKeys({"screen"});
        int number = 0;
        item.Int("screen", &number, true);
        if (item.Ok() && (number < kFirstScreen || number > kLastScreen))
            item.Fail(item.Path("screen"), QStringLiteral("expected 1..60"));
        else if (item.Ok() && screens.count(number))
            item.Fail(item.Path("screen"), QStringLiteral("screen %1 is listed twice").arg(number));
        if (!item.Ok())
            break;
        screens[number] = Screen();
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_screens = std::move(screens);
    return true;
}

QStringList OutsideWallRole::LineNames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QStringList lines;
    for (const auto& [number, screen] : m_screens)
        lines << QString::number(number);
    return lines;
}

// Holds the lock for the whole copy, so the values, windows and logs belong to one moment.
QJsonObject OutsideWallRole::State() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QJsonArray screens;
    for (const auto& [number, s] : m_screens) {
        QJsonArray windows;
        for (const auto& [id, w] : s.windows)
            windows.append(QJsonObject{{QStringLiteral("window"), id},
                                       {QStringLiteral("aspect"), w.aspect},
                                       {QStringLiteral("input"), w.input},
                                       {QStringLiteral("hStart"), w.hStart},
                                       {QStringLiteral("vStart"), w.vStart},
                                       {QStringLiteral("hSize"), w.hSize},
                                       {QStringLiteral("vSize"), w.vSize},
                                       {QStringLiteral("enabled"), w.enabled}});
        QJsonArray connections;
        for (const QStringList& c : s.connections)
            connections.append(QJsonArray::fromStringList(c));
        screens.append(QJsonObject{{QStringLiteral("screen"), number},
                                   {QStringLiteral("input"), s.input},
                                   {QStringLiteral("memory"), s.memory},
                                   {QStringLiteral("mute"), s.mute},
                                   {QStringLiteral("power"), s.power},
                                   {QStringLiteral("pip"), QJsonArray{s.pip[0], s.pip[1]}},
                                   {QStringLiteral("syncs"), s.syncs},
                                   {QStringLiteral("windows"), windows},
                                   {QStringLiteral("lines"), QJsonArray::fromStringList(s.lines)},
                                   {QStringLiteral("refused"), QJsonArray::fromStringList(s.refused)},
                                   {QStringLiteral("connections"), connections}});
    }
    return QJsonObject{{QStringLiteral("screens"), screens}};
}

Session* OutsideWallRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // The map is ordered by number, so this takes the lowest screen. LineNames locks by itself, so
    // this must not run with m_lock held. Without screens value(0) is an empty text, which toInt
    // turns into 0, a number Load accepts for no screen.
    return NewLineSession(LineNames().value(0), link, faults, parent);
}

Session* OutsideWallRole::NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
{
    return new ScreenSession(*this, line.toInt(), link, faults, parent);
}

QStringList OutsideWallRole::CallNames() const
{
    QStringList names;
    for (const OutsideWallWord& w : kOutsideWallWords)
        names << QLatin1String(w.word);
    return names;
}

// Tests the form first and the values last, and returns the first problem; *command may be partly
// filled by then. On screen 12, "0012vP 1" gives tens 1, units 2 and the number 1 and passes,
// while "0001vP 1" is refused.
QString OutsideWallRole::Check(int screen, const QString& line, Command* command)
{
    // "00", two digits, the word, its numbers each after one blank, and perhaps one blank more.
    static const QRegularExpression form(QStringLiteral("^00([0-9])([0-9])([A-Za-z]+)((?: -?[0-9]{1,9})*)( ?)$"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return QStringLiteral("no command");
    command->tens = m.captured(1).toInt();
    command->units = m.captured(2).toInt();
    command->word = m.captured(3);
    command->trailingBlank = !m.captured(5).isEmpty();
    command->numbers.clear();
    // At most nine digits keep the number within an int, so toInt cannot overflow.
    for (const QString& n : m.captured(4).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        command->numbers << n.toInt();
    const int expected = NumbersOf(command->word);
    if (expected < 0)
        return QStringLiteral("unknown command ") + command->word;
    if (command->numbers.size() != expected)
        return QStringLiteral("%1 takes %2 numbers").arg(command->word).arg(expected);
    // Only the two commands that disable a window end with a blank.
    if (command->trailingBlank && command->word != QLatin1String("Oenb") && command->word != QLatin1String("SyncUP"))
        return QStringLiteral("a blank ends the line");
    if (command->word == QLatin1String("vP")) {
        // The power command carries the screen's own number instead of the line's place.
        if (command->tens * 10 + command->units != screen)
            return QStringLiteral("not screen %1").arg(command->tens * 10 + command->units);
    } else if (command->tens != 0 || command->units < 1) {
        return QStringLiteral("no line number");
    }
    if ((command->word == QLatin1String("vP") || command->word == QLatin1String("Pmute")) &&
        command->numbers[0] != 0 && command->numbers[0] != 1)
        return command->word + QStringLiteral(" takes 0 or 1");
    return {};
}

// Needs a command that Check accepted: n[0] and n[1] below rely on its count of numbers.
void OutsideWallRole::Apply(Screen& screen, const Command& command)
{
    const QString& word = command.word;
    const QList<int>& n = command.numbers;
    if (word == QLatin1String("Callinp")) {
        screen.input = n[0];
    } else if (word == QLatin1String("Calldisp")) {
        screen.memory = n[0];
    } else if (word == QLatin1String("Pmute")) {
        screen.mute = n[0];
    } else if (word == QLatin1String("vP")) {
        screen.power = n[0];
    } else if (word == QLatin1String("Pinp")) {
        screen.pip[0] = n[0];
        screen.pip[1] = n[1];
    } else if (word == QLatin1String("SyncUP") || word == QLatin1String("UP")) {
        ++screen.syncs;
    } else if (word == QLatin1String("Oenb")) {
        // operator[] makes the window on first use with its fields at 0, so even a disable for a
        // new number adds an entry. "Oenb 3" sets window 3 to 1, the same with a closing blank to
        // 0.
        screen.windows[n[0]].enabled = command.trailingBlank ? 0 : 1;
    } else {
        Window& w = screen.windows[n[0]];
        if (word == QLatin1String("Oaspect"))
            w.aspect = n[1];
        else if (word == QLatin1String("CallinpW"))
            w.input = n[1];
        else if (word == QLatin1String("Ohst"))
            w.hStart = n[1];
        else if (word == QLatin1String("Ovst"))
            w.vStart = n[1];
        else if (word == QLatin1String("Ohsize"))
            w.hSize = n[1];
        else if (word == QLatin1String("Ovsize"))
            w.vSize = n[1];
    }
}
