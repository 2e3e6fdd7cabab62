/*
 * Runs the simulator as a child process, reads the address lines it prints up to READY, then
 * drives it by one-line commands, each answered by a line of JSON. Start and Restart both stop the
 * previous run and go through Launch, which fills the endpoints that the port, pty and control
 * calls rely on. Faults and queries go through Control, so an unanswered command reaches callers
 * as false, zero, an empty result or the error object itself. When a run ends, its TCP ports stay
 * held by bound sockets until a later launch, Attach or the destructor lets them go.
 */
#include "support/SimProcess.h"

#include "platform/Profile.h"
#include "platform/SerialPorts.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr int kStartMs = 10000;
// Applies separately to connecting, writing and waiting for the answer, so one command can take up
// to three times this long before it fails.
constexpr int kReplyMs = 5000;
constexpr int kQuitMs = 3000;

}  // namespace

QString SimScenario(const QString& name)
{
    return QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/") + name;
}

void EndWithTest(QProcess& process)
{
    // Taken before the fork, so that the child can compare its parent with it. The kernel ties the
    // death signal to the thread that started the child, so that thread must outlive the process.
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The signal is sent only for a parent that dies after prctl. If the test ended between
        // the fork and that call, the child already has another parent and leaves here by itself.
        if (::getppid() != test)
            ::_exit(127);
    });
}

bool WaitUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        // The condition is asked once more after the limit, so a result that arrived during the
        // last sleep still counts. With ms = 0 a false condition is therefore asked twice.
        if (elapsed.elapsed() >= ms)
            return condition();
        // This sleeps without running an event loop, so a condition that depends on queued events
        // of this thread has to process them itself.
        QThread::msleep(10);
    }
    return true;
}

QString SimProcess::BinaryPath()
{
    return QStringLiteral(TESSALY_BINARY_DIR "/sim/tessaly-sim");
}

SimProcess::~SimProcess()
{
    // Stop takes hold of the ports again when it ends a run, so the release has to come after it
    // or the sockets would stay open.
    Stop();
    ReleasePorts();
}

bool SimProcess::Start(const QString& scenario, const Options& options)
{
    Stop();
    m_scenario = scenario;
    m_options = options;
    return Launch();
}

bool SimProcess::Start(const QString& scenario)
{
    return Start(scenario, Options());
}

bool SimProcess::Restart()
{
    Stop();
    // Stop leaves m_port and m_endpoints as the last run set them, and Launch clears them, so the
    // numbers must be copied into the options in between.
    m_options.port = m_port;
    // Each role on its own port, as the bare --port reaches the first role only.
    for (const auto& [role, endpoints] : m_endpoints) {
        // A processor on TCP 40123 and a keyboard on UDP 40200 give processor=40123 and
        // keyboard=40200. A role with both keeps its TCP number, and names with a slash are left
        // out.
        if (!role.contains(QLatin1Char('/')) && (endpoints.tcp || endpoints.udp))
            m_options.rolePorts[role] = endpoints.tcp ? endpoints.tcp : endpoints.udp;
    }
    return Launch();
}

bool SimProcess::Launch()
{
    // TakeAnnouncement sets m_port only while it is 0 and m_ptyPath only while it is empty, so
    // values left from the last run would hide the new ones. The old control connection led to the
    // ended simulator and goes too.
    m_announced.clear();
    m_endpoints.clear();
    m_ptyPath.clear();
    m_port = 0;
    m_controlPort = 0;
    m_control.reset();
    // The simulator's complaints go straight to the test's output (its standard error is the test's).
    m_process = std::make_unique<ChildProcess>();
    QStringList args{QStringLiteral("--scenario"), m_scenario, QStringLiteral("--port"), QString::number(m_options.port)};
    for (const auto& [role, port] : m_options.rolePorts)
        args << QStringLiteral("--port") << QStringLiteral("%1=%2").arg(role).arg(port);
    if (m_options.pty)
        args << QStringLiteral("--pty");
    args << m_options.extraArgs;
    // In a ThreadSanitizer build the simulator is instrumented too. It stands in for the outside
    // world, and what the sanitizer says of it (mostly Qt's own threads, whose locks it cannot see)
    // would stop it under the test; the test program's own findings still fail the test.
    if (!m_process->Start(BinaryPath(), args, {QStringLiteral("TSAN_OPTIONS=report_bugs=0")})) {
        ADD_FAILURE() << "tessaly-sim did not start: " << BinaryPath().toStdString();
        return false;
    }

    // One deadline covers the whole start, not each line, so a simulator that keeps printing
    // cannot stretch the wait.
    QDeadlineTimer deadline(kStartMs);
    bool ready = false;
    QByteArray text;
    while (!ready && m_process->ReadLine(&text, deadline)) {
        const QString line = QString::fromUtf8(text).trimmed();
        if (line == QLatin1String("READY"))
            ready = true;
        else
            TakeAnnouncement(line);
    }
    // Listening (or given up): the ports held since the last stop are its own or free again.
    ReleasePorts();
    if (!ready) {
        ADD_FAILURE() << "tessaly-sim did not become ready with " << m_scenario.toStdString();
        // Kill takes hold of whatever ports were announced before the failure, so they are
        // released once more after it.
        Kill();
        ReleasePorts();
        return false;
    }
    return true;
}

void SimProcess::HoldPorts()
{
    for (const QString& line : std::as_const(m_announced)) {
        // "LISTEN processor 127.0.0.1:40123"; not the devices at addresses of their own
        // ("LISTEN processor/card/3 ..."), which pick anew, nor a UDP port ("LISTEN keyboard udp
        // ..."): the simulator binds that one alone, so a socket held there would keep it out.
        const QStringList words = line.split(QLatin1Char(' '));
        // The control port is not held either, because its line does not begin with LISTEN; after
        // a restart it can differ and is read anew from the output.
        if (words.size() != 3 || words[0] != QLatin1String("LISTEN") || words[1].contains(QLatin1Char('/')))
            continue;
        const QString& where = words[2];
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<quint16>(where.section(QLatin1Char(':'), -1).toInt()));
        if (at.sin_port == 0 ||
            ::inet_pton(AF_INET, where.section(QLatin1Char(':'), 0, -2).toLatin1().constData(), &at.sin_addr) != 1)
            continue;
        // Close-on-exec keeps this socket out of the simulator launched while it is held; an
        // inherited copy would stay bound there after ReleasePorts closes this one.
        const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int reuse = 1;
        // Address reuse only helps when set before bind. A port that cannot be bound is passed
        // over without a failure, so holding is an attempt and not a guarantee.
        if (held >= 0 && ::setsockopt(held, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) == 0 &&
            ::bind(held, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0)
            m_heldPorts.push_back(held);
        else if (held >= 0)
            ::close(held);
    }
}

void SimProcess::ReleasePorts()
{
    for (int held : m_heldPorts)
        ::close(held);
    m_heldPorts.clear();
}

void SimProcess::TakeAnnouncement(const QString& line)
{
    m_announced << line;
    const QStringList words = line.split(QLatin1Char(' '));
    const int port = words.value(words.size() - 1).section(QLatin1Char(':'), -1).toInt();
    // This also makes an entry for a CONTROL line, keyed by its second word. Its ports stay 0, so
    // Restart passes over it.
    Endpoints& role = m_endpoints[words.value(1)];
    if (words.value(0) == QLatin1String("LISTEN"))
        (words.value(2) == QLatin1String("udp") ? role.udp : role.tcp) = port;
    else if (words.value(0) == QLatin1String("PTY"))
        role.pty = words.value(2);
    // The first LISTEN line decides Port(), be it TCP or UDP, and the first PTY line decides the
    // plain PtyPath(); later ones are found by role only.
    if (words.value(0) == QLatin1String("LISTEN") && m_port == 0)
        m_port = port;
    else if (words.value(0) == QLatin1String("CONTROL"))
        m_controlPort = port;
    else if (words.value(0) == QLatin1String("PTY") && m_ptyPath.isEmpty())
        m_ptyPath = words.value(2);
}

bool SimProcess::Attach(const QStringList& printed)
{
    Stop();
    ReleasePorts();
    m_announced.clear();
    m_endpoints.clear();
    m_ptyPath.clear();
    m_port = 0;
    m_controlPort = 0;
    for (const QString& line : printed) {
        if (line.trimmed() == QLatin1String("READY"))
            break;
        TakeAnnouncement(line.trimmed());
    }
    // m_process stays null for an attached simulator, so this flag alone makes IsRunning true and
    // lets Control through.
    m_attached = m_controlPort != 0;
    return m_attached;
}

void SimProcess::Stop()
{
    // A simulator someone else started is theirs to end.
    m_attached = false;
    if (!m_process)
        return;
    if (m_process->IsRunning()) {
        // The quit needs the process and its connection, so both are dropped only afterwards. Its
        // reply is ignored: what counts is whether the process ends within kQuitMs.
        Control(QStringLiteral("quit"));
        if (!m_process->WaitFinished(kQuitMs))
            m_process->Kill();
    }
    m_control.reset();
    m_process.reset();
    // Comes last because a port can be bound only when the simulator no longer listens on it.
    HoldPorts();
}

void SimProcess::Kill()
{
    m_attached = false;
    m_control.reset();
    if (!m_process)
        return;
    // No quit is sent, so the simulator cannot wind anything down. The ports are taken after its
    // end, as in Stop.
    m_process->Kill();
    m_process.reset();
    HoldPorts();
}

bool SimProcess::IsRunning() const
{
    // An attached simulator counts as running until Stop or Kill clears the flag, since there is
    // no process here to ask. If it has gone, Control finds out when it cannot connect.
    return m_attached || (m_process && m_process->IsRunning());
}

QJsonObject SimProcess::Control(const QString& line)
{
    const auto failure = [](const QString& text) {
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
    };
    if (!IsRunning())
        return failure(QStringLiteral("the simulator is not running"));
    // From another thread (a fault a test injects while the user-interface thread waits in a
    // call): a connection of that thread's own, for this one command.
    std::unique_ptr<QTcpSocket> own;
    QTcpSocket* control = m_control.get();
    // A QTcpSocket may be used only in the thread it belongs to, so the kept connection serves the
    // application's thread. A socket made for another thread closes when this call returns.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()) {
        own = std::make_unique<QTcpSocket>();
        control = own.get();
    } else if (!m_control || m_control->state() != QAbstractSocket::ConnectedState) {
        m_control = std::make_unique<QTcpSocket>();
        control = m_control.get();
    }
    if (control->state() != QAbstractSocket::ConnectedState) {
        control->connectToHost(Host(), static_cast<quint16>(m_controlPort));
        if (!control->waitForConnected(kReplyMs))
            return failure(QStringLiteral("cannot reach the control interface"));
    }
    control->write(line.toUtf8() + '\n');
    control->waitForBytesWritten(kReplyMs);
    QDeadlineTimer deadline(kReplyMs);
    // One read may bring only part of a reply, so this waits until a full line is there, within
    // one deadline for all the parts.
    while (!control->canReadLine()) {
        if (deadline.hasExpired() || !control->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return failure(QStringLiteral("no answer to \"%1\"").arg(line));
    }
    const QJsonDocument doc = QJsonDocument::fromJson(control->readLine());
    return doc.isObject() ? doc.object() : failure(QStringLiteral("unreadable answer"));
}

bool SimProcess::Refuse(const QString& call, int count)
{
    return Command(QStringLiteral("fault refuse %1 %2").arg(call).arg(count));
}

bool SimProcess::Delay(const QString& call, int ms, int count)
{
    // The milliseconds come before the count: a delay of 300 for HT_SendRawData with the default
    // count sends "fault delay HT_SendRawData 300 1".
    return Command(QStringLiteral("fault delay %1 %2 %3").arg(call).arg(ms).arg(count));
}

bool SimProcess::Garble(const QString& call, int count)
{
    return Command(QStringLiteral("fault garble %1 %2").arg(call).arg(count));
}

bool SimProcess::Short(const QString& call, int count)
{
    return Command(QStringLiteral("fault short %1 %2").arg(call).arg(count));
}

bool SimProcess::Truncate(const QString& call, int count)
{
    return Command(QStringLiteral("fault truncate %1 %2").arg(call).arg(count));
}

QJsonObject SimProcess::State()
{
    return Control(QStringLiteral("state")).value(QStringLiteral("state")).toObject();
}

QJsonArray SimProcess::Windows(int group)
{
    // An error reply has no "windows", so an unanswered command looks the same as a group without
    // windows. A test that must tell them apart has to look at Control's "ok".
    return Control(QStringLiteral("windows %1").arg(group)).value(QStringLiteral("windows")).toArray();
}

std::map<int, std::vector<int>> SimProcess::WindowsById(int group)
{
    std::map<int, std::vector<int>> out;
    for (const QJsonValue& v : Windows(group)) {
        const QJsonObject w = v.toObject();
        // A window with id 7, card 2 and rect [0, 0, 1919, 1079] becomes out[7] = {2, 0, 0, 1919,
        // 1079}. Should an id occur twice, the later window replaces the earlier.
        std::vector<int> values{w.value(QStringLiteral("card")).toInt()};
        for (const QJsonValue& x : w.value(QStringLiteral("rect")).toArray())
            values.push_back(x.toInt());
        out[w.value(QStringLiteral("id")).toInt()] = values;
    }
    return out;
}

QJsonObject SimProcess::Window(int id)
{
    const QJsonObject reply = Control(QStringLiteral("window %1").arg(id));
    if (!reply.value(QStringLiteral("present")).toBool())
        return {};
    QJsonObject window = reply.value(QStringLiteral("window")).toObject();
    window.insert(QStringLiteral("group"), reply.value(QStringLiteral("group")));
    return window;
}

QJsonObject SimProcess::Scene(int index, int group)
{
    // The whole reply comes back, errors included; an error has no "present", which then reads as
    // false.
    return Control(QStringLiteral("scene %1 %2").arg(index).arg(group));
}

QJsonObject SimProcess::Url(int slot, int picture)
{
    return Control(QStringLiteral("url %1 %2").arg(slot).arg(picture));
}

QJsonArray SimProcess::PlatformWindows(const QString& device, int wall)
{
    return Control(QStringLiteral("platform windows %1 %2").arg(device).arg(wall))
        .value(QStringLiteral("windows")).toArray();
}

QJsonObject SimProcess::Edid(int slot)
{
    return Control(QStringLiteral("edid %1").arg(slot));
}

QStringList SimProcess::Received(const QString& command)
{
    QStringList received;
    for (const QJsonValue& v : Control(command).value(QStringLiteral("received")).toArray())
        received << v.toString();
    return received;
}

QStringList SimProcess::Passthrough()
{
    return Received(QStringLiteral("passthrough"));
}

QStringList SimProcess::RawData(const QString& role)
{
    // The first processor answers the plain command; a further one is named.
    return Received(role == QLatin1String("processor") ? QStringLiteral("rawdata") : role + QStringLiteral(" rawdata"));
}

QJsonArray SimProcess::OverlayRequests()
{
    return Control(QStringLiteral("overlays")).value(QStringLiteral("requests")).toArray();
}

int SimProcess::CallCount(const QString& call)
{
    // The "calls" reply wraps an object of the same name that holds "counts", "order" and
    // "rejected". A name never received gives 0.
    return Control(QStringLiteral("calls"))
        .value(QStringLiteral("calls")).toObject()
        .value(QStringLiteral("counts")).toObject()
        .value(call).toInt();
}

QStringList SimProcess::CallOrder()
{
    QStringList order;
    const QJsonArray a = Control(QStringLiteral("calls"))
                             .value(QStringLiteral("calls")).toObject()
                             .value(QStringLiteral("order")).toArray();
    for (const QJsonValue& v : a)
        order << v.toString();
    return order;
}

int SimProcess::TcpPort(const QString& role) const
{
    // Looks up without adding an entry, so asking for an unknown role leaves the list that Restart
    // walks unchanged.
    const auto it = m_endpoints.find(role);
    return it == m_endpoints.end() ? 0 : it->second.tcp;
}

int SimProcess::UdpPort(const QString& role) const
{
    const auto it = m_endpoints.find(role);
    return it == m_endpoints.end() ? 0 : it->second.udp;
}

QString SimProcess::PtyPath(const QString& role) const
{
    const auto it = m_endpoints.find(role);
    return it == m_endpoints.end() ? QString() : it->second.pty;
}

bool SimProcess::KeyboardSend(const QByteArray& frame)
{
    // The frame travels as hexadecimal text because a command is one line: the bytes A0 01 are
    // sent as "keyboard send a001".
    return Command(QStringLiteral("keyboard send ") + QString::fromLatin1(frame.toHex()));
}

bool SimProcess::StationSend(const QByteArray& frame)
{
    return Command(QStringLiteral("station send ") + QString::fromLatin1(frame.toHex()));
}

QStringList SimProcess::KeyboardReplies()
{
    QStringList replies;
    for (const QJsonValue& v : RoleState(QStringLiteral("keyboard")).value(QStringLiteral("replies")).toArray())
        replies << v.toString();
    return replies;
}

QJsonArray SimProcess::StationReceived()
{
    return RoleState(QStringLiteral("peerStation")).value(QStringLiteral("received")).toArray();
}

int SimProcess::Crosspoint(int address, int output)
{
    for (const QJsonValue& m : RoleState(QStringLiteral("matrixSwitcher")).value(QStringLiteral("matrices")).toArray()) {
        if (m[QStringLiteral("address")].toInt() != address)
            continue;
        for (const QJsonValue& c : m[QStringLiteral("crosspoints")].toArray())
            if (c[QStringLiteral("output")].toInt() == output)
                return c[QStringLiteral("input")].toInt();
    }
    // Reached for an unknown address, an output not listed, or no answer from the simulator.
    return 0;
}

namespace {

QStringList GroupTexts(const QJsonObject& wall, int group, const QString& key)
{
    QStringList texts;
    for (const QJsonValue& g : wall.value(QStringLiteral("groups")).toArray())
        if (g[QStringLiteral("group")].toInt() == group)
            for (const QJsonValue& v : g[key].toArray())
                texts << v.toString();
    return texts;
}

}  // namespace

QStringList SimProcess::ScreenFrames(int group)
{
    return GroupTexts(RoleState(QStringLiteral("screenWall")), group, QStringLiteral("frames"));
}

QStringList SimProcess::ScreenCalls(int group)
{
    return GroupTexts(RoleState(QStringLiteral("screenWall")), group, QStringLiteral("calls"));
}

QList<int> SimProcess::ScreenValues(int group, const QString& key)
{
    QList<int> values;
    for (const QJsonValue& g : RoleState(QStringLiteral("screenWall")).value(QStringLiteral("groups")).toArray())
        if (g[QStringLiteral("group")].toInt() == group)
            for (const QJsonValue& screen : g[QStringLiteral("screens")].toArray())
                values << screen[key].toInt();
    return values;
}

int SimProcess::Rejected()
{
    return Control(QStringLiteral("calls"))
        .value(QStringLiteral("calls")).toObject()
        .value(QStringLiteral("rejected")).toInt();
}

bool SimProcess::MapComPort(int com) const
{
    return MapPty(com, m_ptyPath);
}

bool SimProcess::MapComPort(int com, const QString& role) const
{
    return MapPty(com, PtyPath(role));
}

bool SimProcess::MapPty(int com, const QString& path)
{
    // An empty path, as after a start without a pty, writes nothing and gives false. Otherwise COM
    // 3 on /dev/pts/5 becomes COM3=/dev/pts/5. The path changes with a restart, so the mapping has
    // to be made again then.
    return !path.isEmpty() &&
           platform::WritePrivateProfileString(QStringLiteral("ComPorts"), QStringLiteral("COM%1").arg(com), path,
                                               platform::ComPortMapPath());
}

QJsonObject SimProcess::ProcessorGroup(int group)
{
    for (const QJsonValue& g : Processor().value(QStringLiteral("groups")).toArray())
        if (g.toObject().value(QStringLiteral("group")).toInt() == group)
            return g.toObject();
    return {};
}

QStringList SimProcess::CallsStartingWith(const QString& prefix)
{
    QStringList calls;
    // CallOrder is asked once for the whole loop, so the result is one moment's list; an empty
    // prefix returns all of it.
    for (const QString& call : CallOrder())
        if (call.startsWith(prefix))
            calls << call;
    return calls;
}

}  // namespace testsupport
