#include "Simulator.h"

#include "ControlServer.h"
#include "Listener.h"

#include "platform/HandedCall.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

// A scenario is a hand-written file; anything this large is not one.
constexpr qint64 kMaxScenarioBytes = 16 * 1024 * 1024;

// How often the simulator picks the devices' shared port again when another program holds the
// one it picked on one of their addresses; each pick is the kernel's, at random.
constexpr int kSharedPortAttempts = 20;

// How long the simulator waits for a line's own thread: for work handed to it, and for its end.
constexpr int kLineThreadWaitMs = 10000;

QJsonObject Ok(QJsonObject reply = {})
{
    reply.insert(QStringLiteral("ok"), true);
    return reply;
}

QJsonObject Error(const QString& text)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

QString LineAndColumn(const QByteArray& text, int offset)
{
    int line = 1, column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

}  // namespace

Simulator::Simulator(QObject* parent) : QObject(parent)
{
}

Simulator::~Simulator()
{
    // The lines served apart end on their own threads, before the roles they serve: each
    // listener is deleted on its thread as that thread finishes, and says so (the wait for the
    // thread is Qt's, which the sanitizer does not see) before the roles go.
    for (QThread* thread : std::as_const(m_lineThreads)) {
        thread->quit();
        if (!thread->wait(QDeadlineTimer(kLineThreadWaitMs))) {
            // A line stuck in a call of the system: the simulator ends without it, and says so.
            std::fprintf(stderr, "tessaly-sim: the thread of %s did not end\n", qPrintable(thread->objectName()));
            continue;
        }
        delete thread;
    }
    (void)m_nLinesEnded.load(std::memory_order_acquire);
}

bool Simulator::OnListenerThread(Listener* listener, const std::function<void()>& work)
{
    if (listener->thread() == QThread::currentThread()) {
        work();
        return true;
    }
    // Waited for under a lock of the standard library rather than through Qt's blocking call:
    // what the work wrote is then seen here, by the sanitizer too, once the wait ends. The state
    // outlives a wait given up: the work, when its turn comes after that, does nothing.
    struct HandOff {
        std::mutex lock;
        std::condition_variable ran;
        bool bStarted = false;
        bool bDone = false;
        bool bGivenUp = false;
    };
    const auto handOff = std::make_shared<HandOff>();
    QMetaObject::invokeMethod(listener,
                              CHandedCall([handOff, &work] {
                                  {
                                      std::lock_guard<std::mutex> guard(handOff->lock);
                                      if (handOff->bGivenUp)
                                          return;
                                      handOff->bStarted = true;
                                  }
                                  work();
                                  std::lock_guard<std::mutex> guard(handOff->lock);
                                  handOff->bDone = true;
                                  handOff->ran.notify_one();
                              }),
                              Qt::QueuedConnection);
    std::unique_lock<std::mutex> guard(handOff->lock);
    const auto done = [&] { return handOff->bDone; };
    if (handOff->ran.wait_for(guard, std::chrono::milliseconds(kLineThreadWaitMs), done))
        return true;
    if (!handOff->bStarted) {
        handOff->bGivenUp = true;
        return false;
    }
    // The work (a listen, a pty, closing connections) makes no call that waits: begun, it ends at
    // once. Should it not, the simulator stops rather than hang its caller.
    if (!handOff->ran.wait_for(guard, std::chrono::milliseconds(kLineThreadWaitMs), done))
        qFatal("tessaly-sim: work on the thread of %s did not end", qPrintable(listener->thread()->objectName()));
    return true;
}

bool Simulator::ReadScenario(const QString& path, QList<QPair<QString, QJsonObject>>* sections, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read the scenario: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxScenarioBytes) {
        *error = QStringLiteral("%1: the scenario is larger than %2 bytes").arg(path).arg(kMaxScenarioBytes);
        return false;
    }
    const QByteArray text = file.readAll();
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2: %3").arg(path, LineAndColumn(text, parse.offset), parse.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("%1: the scenario must be one object of role sections").arg(path);
        return false;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!MakeRole(it.key())) {
            *error = QStringLiteral("%1: unknown role \"%2\" (known: %3)")
                         .arg(path, it.key(), RoleNames().join(QStringLiteral(", ")));
            return false;
        }
        if (!it.value().isObject()) {
            *error = QStringLiteral("%1: %2: expected an object").arg(path, it.key());
            return false;
        }
        sections->append({it.key(), it.value().toObject()});
    }
    if (sections->isEmpty()) {
        *error = QStringLiteral("%1: the scenario names no role").arg(path);
        return false;
    }
    return true;
}

bool Simulator::Start(const Options& options, QStringList* addresses, QString* error)
{
    QList<QPair<QString, QJsonObject>> sections;
    if (!ReadScenario(options.scenario, &sections, error))
        return false;
    for (const auto& [name, section] : sections) {
        std::unique_ptr<Role> role = MakeRole(name);
        QString problem;
        if (!role->Load(section, &problem)) {
            *error = QStringLiteral("%1: %2").arg(options.scenario, problem);
            return false;
        }
        m_roles.push_back(std::move(role));
    }
    for (auto it = options.rolePorts.begin(); it != options.rolePorts.end(); ++it) {
        if (!FindRole(it.key())) {
            *error = QStringLiteral("--port %1=%2: %3 names no role \"%1\"").arg(it.key()).arg(it.value()).arg(options.scenario);
            return false;
        }
    }

    const auto loopOut = [this](const QByteArray& bytes) {
        for (const auto& role : m_roles)
            role->TakeLoopOut(bytes);
    };
    for (const auto& role : m_roles)
        role->Connect(&m_faults, loopOut);
    for (size_t i = 0; i < m_roles.size(); ++i) {
        Role& role = *m_roles[i];
        // --port goes to the role's first socket: TCP, or UDP for a role without TCP. A bare
        // --port is the first role's.
        quint16 port = static_cast<quint16>(options.rolePorts.value(role.Name(), i == 0 ? options.port : 0));
        const QStringList lines = role.LineNames();
        if (lines.isEmpty())
            port = OpenLines(role, QString(), port, options, addresses, error);
        for (const QString& line : lines)
            port = OpenLines(role, line, port, options, addresses, error);
        if (!error->isEmpty())
            return false;
    }
    if (!OpenSharedPort(options.cardPort, addresses, error))
        return false;

    m_control = new ControlServer([this](const QString& line) { return Command(line); }, this);
    if (!m_control->Listen(static_cast<quint16>(options.controlPort), error))
        return false;
    addresses->append(QStringLiteral("CONTROL 127.0.0.1:%1").arg(m_control->Port()));
    return true;
}

quint16 Simulator::OpenLines(Role& role, const QString& line, quint16 port, const Options& options,
                             QStringList* addresses, QString* error)
{
    if (!error->isEmpty())
        return 0;
    const bool apart = role.ServesLinesApart() && !line.isEmpty();
    auto* listener = new Listener(role, m_faults, apart ? nullptr : this);
    m_listeners.append(listener);
    listener->SetLine(line);
    const QString label = line.isEmpty() ? role.Name() : role.Name() + QLatin1Char('/') + line;
    if (apart) {
        auto* thread = new QThread;
        thread->setObjectName(label);
        m_lineThreads.append(thread);
        listener->moveToThread(thread);
        connect(
            thread, &QThread::finished, listener,
            [this, listener] {
                delete listener;
                m_nLinesEnded.fetch_add(1, std::memory_order_release);
            },
            Qt::DirectConnection);
        thread->start();
    }
    // An opening made on the line's own thread; false, *error set, when it failed there or that
    // thread did not take it.
    const auto openOnLine = [&](const std::function<bool()>& open) {
        bool opened = false;
        if (OnListenerThread(listener, [&] { opened = open(); }))
            return opened;
        *error = QStringLiteral("%1: the line's thread did not answer").arg(label);
        return false;
    };
    if (role.SpeaksTcp()) {
        if (!openOnLine([&] { return listener->ListenTcp(options.address, port, error); }))
            return 0;
        addresses->append(QStringLiteral("LISTEN %1 %2:%3").arg(label, options.address.toString()).arg(listener->Port()));
        port = 0;
    }
    Role::UdpEndpoint udp;
    if (line.isEmpty() && role.Udp(&udp)) {
        if (!listener->ListenUdp(udp, port, error))
            return 0;
        addresses->append(QStringLiteral("LISTEN %1 udp %2:%3").arg(label, udp.address.toString()).arg(listener->UdpPort()));
        port = 0;
    }
    if (options.pty && role.SpeaksSerial()) {
        if (!openOnLine([&] { return listener->OpenPty(error); }))
            return 0;
        addresses->append(QStringLiteral("PTY %1 %2").arg(label, listener->PtyPath()));
    }
    return port;
}

bool Simulator::OpenSharedPort(int cardPort, QStringList* addresses, QString* error)
{
    // The port the first address was free on may be held on another one: every simulator running
    // beside this one (the tests run many at once) puts its devices on a few shared loopback
    // addresses, each group on a port of its own. A port this one picked is then given up on all
    // its addresses and another picked; a port it was given is the caller's to keep free.
    const qsizetype listenersBefore = m_listeners.size();
    const qsizetype addressesBefore = addresses->size();
    for (int attempt = 1;; ++attempt) {
        int port = cardPort;
        bool taken = false;
        for (const auto& role : m_roles) {
            port = OpenAddressLines(*role, port, cardPort == 0, addresses, &taken, error);
            if (!error->isEmpty())
                break;
        }
        if (error->isEmpty())
            return true;
        if (!taken || attempt == kSharedPortAttempts)
            return false;
        while (m_listeners.size() > listenersBefore)
            delete m_listeners.takeLast();
        addresses->resize(addressesBefore);
        error->clear();
    }
}

int Simulator::OpenAddressLines(Role& role, int port, bool picked, QStringList* addresses, bool* taken,
                                QString* error)
{
    for (const Role::AddressLine& line : role.AddressLines()) {
        auto* listener = new Listener(role, m_faults, this);
        m_listeners.append(listener);
        listener->SetLine(line.line);
        if (!listener->ListenTcp(line.address, line.port ? line.port : static_cast<quint16>(port), error)) {
            *taken = picked && !line.port && port != 0 && listener->AddressInUse();
            return port;
        }
        if (!line.port)
            port = listener->Port();
        addresses->append(QStringLiteral("LISTEN %1/%2 %3:%4")
                              .arg(role.Name(), line.line, line.address.toString())
                              .arg(listener->Port()));
    }
    return port;
}

Role* Simulator::FindRole(const QString& name) const
{
    for (const auto& role : m_roles)
        if (role->Name() == name)
            return role.get();
    return nullptr;
}

QJsonObject Simulator::Command(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == QLatin1String("ping"))
        return Ok();
    if (verb == QLatin1String("state")) {
        QJsonObject state;
        for (const auto& role : m_roles)
            state.insert(role->Name(), role->State());
        return Ok({{QStringLiteral("state"), state}});
    }
    if (verb == QLatin1String("calls")) {
        if (words.size() == 2 && words[1] == QLatin1String("reset")) {
            m_faults.ResetCalls();
            return Ok();
        }
        if (words.size() != 1)
            return Error(QStringLiteral("usage: calls [reset]"));
        return Ok({{QStringLiteral("calls"), m_faults.Calls()}});
    }
    if (verb == QLatin1String("fault"))
        return FaultCommand(words);
    if (verb == QLatin1String("silence") || verb == QLatin1String("resume")) {
        m_faults.SetSilent(verb == QLatin1String("silence"));
        return Ok();
    }
    if (verb == QLatin1String("drop")) {
        bool answered = true;
        for (Listener* l : std::as_const(m_listeners))
            answered = OnListenerThread(l, [l] { l->DropAll(); }) && answered;
        return answered ? Ok() : Error(QStringLiteral("a line's thread did not answer: its links may stay"));
    }
    if (verb == QLatin1String("clear")) {
        m_faults.Clear();
        return Ok();
    }
    if (verb == QLatin1String("load"))
        return LoadCommand(line.mid(line.indexOf(QLatin1String("load")) + 4).trimmed());
    if (verb == QLatin1String("quit")) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return Ok();
    }
    // "processor:sdi rawdata": a role's own command to one of several roles of a kind.
    if (Role* role = verb.contains(QLatin1Char(':')) ? FindRole(verb) : nullptr) {
        QJsonObject reply;
        if (role->Control(words.mid(1), &reply))
            return reply;
        return Error(QStringLiteral("%1 has no command \"%2\"").arg(verb, words.value(1)));
    }
    for (const auto& role : m_roles) {
        QJsonObject reply;
        if (role->Control(words, &reply))
            return reply;
    }
    return Error(QStringLiteral("unknown command \"%1\"").arg(verb));
}

QJsonObject Simulator::FaultCommand(const QStringList& words)
{
    static const QString usage = QStringLiteral(
        "usage: fault refuse|garble|short|truncate|flood|trickle CALL [COUNT] | fault delay CALL MS [COUNT]");
    const FaultKind kind = FaultBoard::KindByName(words.value(1));
    const QString call = words.value(2);
    if (kind == FaultKind::None || call.isEmpty())
        return Error(usage);
    bool known = call == QLatin1String("*");
    // "CALL/QUALIFIER" names the calls of one qualifier (the group of a window list); some calls
    // have a "/" of their own ("VSMS/Camera").
    const QString unqualified = call.section(u'/', 0, -2);
    for (const auto& role : m_roles)
        known = known || role->CallNames().contains(call) || role->CallNames().contains(unqualified);
    if (!known)
        return Error(QStringLiteral("no role answers a call named \"%1\"").arg(call));

    int next = 3;
    int delayMs = 0;
    bool ok = true;
    if (kind == FaultKind::Delay) {
        delayMs = words.value(next++).toInt(&ok);
        if (!ok || delayMs <= 0)
            return Error(usage);
    }
    int count = 1;
    if (words.size() > next)
        count = words.value(next++).toInt(&ok);
    if (!ok || count < 0 || words.size() > next)
        return Error(usage);
    m_faults.Add(kind, call, count, delayMs);
    return Ok();
}

QJsonObject Simulator::LoadCommand(const QString& path)
{
    QList<QPair<QString, QJsonObject>> sections;
    QString error;
    if (!ReadScenario(path, &sections, &error))
        return Error(error);
    // Check every section before changing anything, so a bad file leaves the world whole.
    for (const auto& [name, section] : sections) {
        if (!FindRole(name))
            return Error(QStringLiteral("%1: role \"%2\" is not running").arg(path, name));
        std::unique_ptr<Role> probe = MakeRole(name);
        if (!probe->Load(section, &error))
            return Error(QStringLiteral("%1: %2").arg(path, error));
    }
    for (const auto& [name, section] : sections)
        FindRole(name)->Load(section, &error);
    return Ok();
}
