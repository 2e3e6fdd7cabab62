#pragma once
// tessaly-sim run by a test: started with a scenario, driven through its control interface,
// stopped at the end of the test (docs/simulator.md).

#include "support/ChildProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QProcess;

namespace testsupport {

// sim/scenarios/<name> of the repository.
QString SimScenario(const QString& name);

// A simulator a test runs through QProcess (to read its standard error and exit code too) ends
// with the test's process, as one SimProcess starts does. Call before start().
void EndWithTest(QProcess& process);

// Asks again until the condition holds or the wait is over (the simulator works on its own time:
// what a datagram or a line brings shows a moment later); the condition's last answer.
bool WaitUntil(const std::function<bool()>& condition, int ms = 5000);

class SimProcess {
public:
    struct Options {
        int port = 0;      // TCP port of the first role; 0 lets the simulator pick one
        std::map<QString, int> rolePorts;  // the port of a named role (--port ROLE=PORT)
        bool pty = false;  // also open a pty line for the serial roles
        QStringList extraArgs;
    };

    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts the simulator and waits until it is ready. On failure the test gets a failure
    // with the simulator's complaint, and false comes back.
    bool Start(const QString& scenario, const Options& options);
    bool Start(const QString& scenario);
    // Asks the simulator to quit; ends it when it does not.
    void Stop();
    // Ends it at once, as a crash or a pulled plug would.
    void Kill();
    // Starts it again with the same scenario, every role on the port it had (a pty gets a new
    // path), as an operator brings a simulated device back after killing it. From its stop to
    // its start again its TCP ports stay held for it, so that nothing running beside the test
    // (another simulator picking a port, a client's own end of a connection) takes one meanwhile.
    bool Restart();
    bool IsRunning() const;
    // Speaks to a simulator another program started, from the lines it printed (its standard
    // output, up to READY). Stop and Kill leave that one running. False when the lines name no
    // control address.
    bool Attach(const QStringList& printed);

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return m_port; }
    QString PtyPath() const { return m_ptyPath; }
    int ControlPort() const { return m_controlPort; }
    // The simulator's process id, when this object started it; -1 otherwise.
    pid_t Pid() const { return m_process ? m_process->Pid() : -1; }
    // The address lines the simulator printed ("LISTEN processor 127.0.0.1:40123", ...).
    QStringList Announced() const { return m_announced; }
    // What one role was given: its TCP port, UDP port and pty (0 or empty when it has none).
    int TcpPort(const QString& role) const;
    int UdpPort(const QString& role) const;
    QString PtyPath(const QString& role) const;

    // One command of the control interface and its reply; {"ok": false, "error": ...} when
    // the simulator does not answer.
    QJsonObject Control(const QString& line);
    bool Command(const QString& line) { return Control(line).value(QStringLiteral("ok")).toBool(); }

    // Named faults: the next count calls of that name ("*" any) are spoiled; 0 spoils every
    // one until Clear.
    bool Refuse(const QString& call, int count = 1);
    bool Delay(const QString& call, int ms, int count = 1);
    bool Garble(const QString& call, int count = 1);
    bool Short(const QString& call, int count = 1);
    bool Truncate(const QString& call, int count = 1);
    bool Silence() { return Command(QStringLiteral("silence")); }
    bool Resume() { return Command(QStringLiteral("resume")); }
    bool Drop() { return Command(QStringLiteral("drop")); }
    bool Clear() { return Command(QStringLiteral("clear")); }
    bool Load(const QString& scenario) { return Command(QStringLiteral("load ") + scenario); }

    // The world as the simulator holds it: {"processor": {...}}.
    QJsonObject State();
    QJsonObject Processor() { return State().value(QStringLiteral("processor")).toObject(); }
    // One group of the processor as the simulator holds it; empty when it lists no such group.
    QJsonObject ProcessorGroup(int group);
    QJsonArray Windows(int group);
    // The same by window number: the card, then the rectangle's four numbers.
    std::map<int, std::vector<int>> WindowsById(int group);
    // The open window of that number with its "group" added; empty when no group has it open.
    QJsonObject Window(int id);
    // {"present": bool, "windows": [...]}: the processor's saved scene of that index and group.
    QJsonObject Scene(int index, int group);
    // {"present": bool, "url": text}: the stream line of a decoder card's picture.
    QJsonObject Url(int slot, int picture);
    // The platform role's world, and the windows of one wall of one of its processors.
    QJsonObject Platform() { return State().value(QStringLiteral("platform")).toObject(); }
    QJsonArray PlatformWindows(const QString& device, int wall);
    // {"present": bool, "edid": hexadecimal text}: the EDID last written to an input.
    QJsonObject Edid(int slot);
    // Every block the processor's serial loop-out received, in order, as hexadecimal text.
    QStringList Passthrough();
    // Every block HT_SendRawData gave the processor of that section, likewise.
    QStringList RawData(const QString& role = QStringLiteral("processor"));
    // The text-overlay history requests received, each [controller, slot, picture].
    QJsonArray OverlayRequests();
    // One role's world, as "state" shows it.
    QJsonObject RoleState(const QString& role) { return State().value(role).toObject(); }
    // The control keyboard and the peer station send a frame; what each has received (the
    // keyboard's replies as hexadecimal, the station's datagrams as {"source", "bytes"}).
    bool KeyboardSend(const QByteArray& frame);
    bool StationSend(const QByteArray& frame);
    QStringList KeyboardReplies();
    QJsonArray StationReceived();
    // The input the matrix switcher at that address shows on the output; 0 when none.
    int Crosspoint(int address, int output);
    // What screen group 1..4 of the display wall received: its raw frames as hexadecimal, and
    // the plug-in's own calls.
    QStringList ScreenFrames(int group);
    QStringList ScreenCalls(int group);
    // The power (1 on) or the input ("power" or "input") of every screen of group 1..4's grid,
    // in screen-number order; empty when the group has no grid.
    QList<int> ScreenValues(int group, const QString& key);
    // How many calls of that name the simulator has received; the order of all of them.
    int CallCount(const QString& call);
    QStringList CallOrder();
    // Those of CallOrder() whose names begin with prefix, in order.
    QStringList CallsStartingWith(const QString& prefix);
    // How many byte sequences no role could read as a request.
    int Rejected();
    bool ResetCalls() { return Command(QStringLiteral("calls reset")); }

    // Maps COM com to the simulator's pty in comports.ini of the program folder (a test sets
    // it with ScopedAppDir).
    bool MapComPort(int com) const;
    // The same for the pty of a role (or of a line of it: "screenWall/2").
    bool MapComPort(int com, const QString& role) const;

    // The built simulator (TESSALY_BINARY_DIR/sim/tessaly-sim).
    static QString BinaryPath();

private:
    bool Launch();
    // One address line the simulator printed before READY.
    void TakeAnnouncement(const QString& line);
    // The "received" list of a sink command.
    QStringList Received(const QString& command);
    static bool MapPty(int com, const QString& path);
    // Holds the roles' TCP ports of the simulator that has just ended, each by a socket bound
    // there (address reuse, as the simulator's listeners, and never listening: they bind beside
    // it); lets them go.
    void HoldPorts();
    void ReleasePorts();

    std::unique_ptr<ChildProcess> m_process;
    std::unique_ptr<QTcpSocket> m_control;
    QString m_scenario;
    Options m_options;
    int m_port = 0;
    int m_controlPort = 0;
    bool m_attached = false;
    QString m_ptyPath;
    QStringList m_announced;
    struct Endpoints {
        int tcp = 0, udp = 0;
        QString pty;
    };
    std::map<QString, Endpoints> m_endpoints;
    std::vector<int> m_heldPorts;  // sockets
};

}  // namespace testsupport
