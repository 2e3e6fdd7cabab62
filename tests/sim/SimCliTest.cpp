// Starting tessaly-sim: what it prints, the ports it takes, and the scenarios it refuses.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::TempFolder;

namespace {

// Simulators that must fail go through RunToEnd, which waits for the process to end and hands back
// its exit code and both output streams in a SimRun. Those that must stay up run in a SimProcess,
// or in a bare QProcess where the printed line itself is tested, and a client connection then
// proves that the port is served. HeldSharedPorts occupies many ports at one address, so that a
// port picked elsewhere can turn out to be taken there. Exit code 2 is expected for bad arguments
// and bad scenarios, 3 for a port in use.
struct SimRun {
    // Stays -1 when the process did not end by itself; no test expects that value, so a hanging
    // simulator cannot pass for a refusal.
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the simulator to its end (for invocations that must fail).
SimRun RunToEnd(const QStringList& args)
{
    QProcess p;
    testsupport::EndWithTest(p);
    p.start(SimProcess::BinaryPath(), args);
    SimRun run;
    // Also false when the binary could not be started at all. Either way the caller gets exit code
    // -1 and a text in err that none of the expected messages match.
    if (!p.waitForFinished(10000)) {
        p.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        p.waitForFinished();
        run.err = QStringLiteral("did not end");
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Holds every other odd port of the kernel's ephemeral range at address (the kernel picks a free
// port there, odd ones first), each by a bare bound socket; closes them when it goes.
class HeldSharedPorts {
public:
    // Must be built before the simulators that are to meet the held ports, and must outlive them.
    // It never fails outright: when sockets run out it holds fewer ports, so the caller has to
    // look at Count() before relying on it.
    explicit HeldSharedPorts(const char* address)
    {
        // Used when the kernel's range cannot be read. With these bounds the loop below runs from
        // 32769 to 60997 in steps of 4, which makes 7058 ports.
        int low = 32768, high = 60999;
        QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
        if (range.open(QIODevice::ReadOnly)) {
            // The file holds two numbers parted by white space and ends in a newline; simplified()
            // leaves one blank between them, so that the split gives exactly the two bounds.
            const QList<QByteArray> bounds = range.readAll().simplified().split(' ');
            low = bounds.value(0).toInt();
            high = bounds.value(1).toInt();
        }
        // Room for a socket per held port.
        ::getrlimit(RLIMIT_NOFILE, &m_files);
        rlimit room = m_files;
        // A quarter of the range, rounded down, plus one covers each step of the loop: (60999 -
        // 32768) / 4 + 1 = 7058. It is added to the present limit to leave the descriptors already
        // in use their room, and capped at the hard limit, which an ordinary process may not
        // exceed.
        room.rlim_cur = std::min(m_files.rlim_cur + static_cast<rlim_t>((high - low) / 4 + 1), m_files.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &room);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &at.sin_addr);
        // Setting the lowest bit makes an even lower bound odd and leaves an odd one as it is.
        // Steps of 4 then skip every second odd port: 32769 is held, 32771 stays free, 32773 is
        // held. The free ones are needed, since a new pick must be able to succeed.
        for (int port = low | 1; port <= high; port += 4) {
            // Close-on-exec keeps the sockets out of the simulators started meanwhile; an
            // inherited copy would go on holding the port after this object has closed its own.
            const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (held < 0)
                break;
            at.sin_port = htons(static_cast<quint16>(port));
            // A bind fails when something else already has the port. That socket is closed and not
            // counted, and the loop goes on with the next port. The bound sockets never listen:
            // the binding alone is enough to keep the port from others.
            if (::bind(held, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0)
                m_held.push_back(held);
            else
                ::close(held);
        }
    }
    ~HeldSharedPorts()
    {
        // Frees the ports first, then puts back the limit on open files, which holds for the whole
        // process and would otherwise stay raised for the tests that follow.
        for (int held : m_held)
            ::close(held);
        ::setrlimit(RLIMIT_NOFILE, &m_files);
    }
    // A copy would close the same descriptors a second time, and by then their numbers could
    // belong to other sockets or files.
    HeldSharedPorts(const HeldSharedPorts&) = delete;
    HeldSharedPorts& operator=(const HeldSharedPorts&) = delete;

    // The ports really held, which can be far fewer than the range offers when the hard limit on
    // open files is low.
    size_t Count() const { return m_held.size(); }

private:
    // The limit as it was before the constructor raised it, kept for the destructor.
    rlimit m_files {};
    std::vector<int> m_held;
};

}  // namespace

TEST(cli, RepositoryScenarioWithPortZeroPrintsThePort)
{
    QProcess p;
    testsupport::EndWithTest(p);
    p.start(SimProcess::BinaryPath(),
            {QStringLiteral("--scenario"), SimScenario(QStringLiteral("processor-basic.json")), QStringLiteral("--port"),
             QStringLiteral("0")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForReadyRead(10000));
    // The first bytes may be only part of the line. Reading goes on until a newline is there, or
    // until a second passes with nothing new.
    while (!p.canReadLine() && p.waitForReadyRead(1000)) {
    }
    const QString line = QString::fromUtf8(p.readLine()).trimmed();
    // Anchored at both ends, so the line may hold nothing besides the role, the address and the
    // port. A line ending in ":40001" would give 40001 as the captured group.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^LISTEN processor 127\\.0\\.0\\.1:(\\d+)$")).match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const int port = m.captured(1).toInt();
    // Port 0 asks for any free port; printing the 0 back would be of no use to a client.
    EXPECT_GT(port, 0);
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    EXPECT_TRUE(client.waitForConnected(5000));
    p.kill();
    p.waitForFinished();
}

TEST(cli, KnownPortIsTakenAgainAfterARestart)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario(QStringLiteral("processor-basic.json")), {.pty = true}));
    // Read before the restart: Port() is asked again afterwards, and the two must agree.
    const int port = sim.Port();
    EXPECT_FALSE(sim.PtyPath().isEmpty());
    EXPECT_GT(sim.ControlPort(), 0);
    ASSERT_TRUE(sim.Restart());
    EXPECT_EQ(sim.Port(), port);
    // The port alone does not show that the new process can be controlled; an answered ping does.
    EXPECT_TRUE(sim.Command(QStringLiteral("ping")));
}

TEST(cli, AKilledSimulatorsPortIsKeptForItsRestart)
{
    // While it is down, a socket of anything else running beside the test (a client's own end of a
    // connection, another program's pick) cannot be bound to its port, and it comes back there.
    SimProcess sim;
    ASSERT_TRUE(sim.Start(SimScenario(QStringLiteral("processor-basic.json"))));
    const int port = sim.Port();
    sim.Kill();
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The exact address and port the simulator had, with no reuse option set on the socket, as an
    // ordinary program would bind it.
    at.sin_port = htons(static_cast<quint16>(port));
    const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(other, 0);
    // Any failure of the bind will do. The socket stays open, still unbound, over the restart, so
    // the simulator has to come back while the other party is still around.
    EXPECT_NE(::bind(other, reinterpret_cast<sockaddr*>(&at), sizeof(at)), 0);
    ASSERT_TRUE(sim.Restart());
    ::close(other);
    EXPECT_EQ(sim.Port(), port);
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    EXPECT_TRUE(client.waitForConnected(5000));
}

TEST(cli, ANamedRoleComesBackOnItsPortAfterAKill)
{
    // As in the demo, the processor is not the scenario's first role: a bare --port would go to
    // the keyboard.
    TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("demo-like.json"),
                             R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 2, "rows": 1}]},
                                 "keyboard": {"udp": {"address": "127.0.0.2", "target": "127.0.0.1:1026"}}})"));
    int port = 0;
    {
        // Port 0 lets the kernel choose. The block ends before the simulator starts because the
        // probe listens until it is destroyed, and the port would be taken by the test itself.
        QTcpServer probe;  // a port free just now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    SimProcess sim;
    // The port is tied to the role by its name, so the order of the roles in the scenario does not
    // matter.
    ASSERT_TRUE(sim.Start(folder.File(QStringLiteral("demo-like.json")), {.rolePorts = {{QStringLiteral("processor"), port}}}));
    EXPECT_EQ(sim.TcpPort(QStringLiteral("processor")), port);
    // TCP and UDP number their ports separately, so both roles could carry the same number without
    // a conflict. The comparison shows that the keyboard was not given the processor's.
    EXPECT_NE(sim.UdpPort(QStringLiteral("keyboard")), port);

    // Killed, as an operator ends the demo's simulator, then started again the same way.
    sim.Kill();
    ASSERT_TRUE(sim.Restart());
    EXPECT_EQ(sim.TcpPort(QStringLiteral("processor")), port);
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    EXPECT_TRUE(client.waitForConnected(5000));
    EXPECT_TRUE(sim.Command(QStringLiteral("ping")));
}

TEST(cli, TakenPortIsReported)
{
    SimProcess first;
    ASSERT_TRUE(first.Start(SimScenario(QStringLiteral("processor-basic.json"))));
    // The first simulator is still running and holds its port, so the second cannot get it.
    const SimRun run = RunToEnd({QStringLiteral("--scenario"), SimScenario(QStringLiteral("processor-basic.json")),
                              QStringLiteral("--port"), QString::number(first.Port())});
    // A code of its own, apart from the 2 for wrong arguments or scenarios, lets a caller tell a
    // busy port from a mistake in what was passed.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QLatin1String("cannot listen"))) << run.err.toStdString();
}

TEST(cli, APickedSharedPortHeldAtAnotherDevicesAddressIsPickedAgain)
{
    // The devices at addresses of their own share one port, picked free at the first address; the
    // other addresses are shared by every simulator the tests run at once, any of which may hold it
    // there. Here half the ports the kernel picks first are held at the second camera's address.
    TempFolder folder;
    ASSERT_TRUE(folder.Write(QStringLiteral("two-cameras.json"),
                             R"({"networkCameras": {"cameras": [{"address": "127.0.99.1"}, {"address": "127.0.99.2"}]}})"));
    // Lives until the end of the test, so the ports stay held through all the runs below.
    const HeldSharedPorts held("127.0.99.2");
    // With few ports held, the runs could all pass without one pick meeting a held port. Skipping
    // says so, where a pass would claim something that was not tried.
    if (held.Count() < 1000u)
        GTEST_SKIP() << "only " << held.Count() << " sockets may be open: too few ports held for a pick to meet one";
    // One run proves little, as its pick may be free at both addresses by luck. If each pick had
    // an even chance of meeting a held port, 12 runs would all miss them about once in 4096 times.
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        SimProcess sim;
        ASSERT_TRUE(sim.Start(folder.File(QStringLiteral("two-cameras.json"))));
        const int port = sim.TcpPort(QStringLiteral("networkCameras/127.0.99.1"));
        EXPECT_GT(port, 0);
        // Both cameras must report the same number: a simulator that moved only the second one to
        // another port would fail here.
        EXPECT_EQ(sim.TcpPort(QStringLiteral("networkCameras/127.0.99.2")), port);
        QTcpSocket client;
        // Connects at the second address, the one with the held ports, to show that the camera
        // listens there and is not merely reported.
        client.connectToHost(QStringLiteral("127.0.99.2"), static_cast<quint16>(port));
        EXPECT_TRUE(client.waitForConnected(5000));
    }
}

TEST(cli, WrongArgumentsAreRefused)
{
    const QString scenario = SimScenario(QStringLiteral("processor-basic.json"));
    // The first case passes nothing, not even a scenario. The others break one option each: a port
    // that is no number, one above the largest port 65535, a listen address that is none, and in
    // the role=port form a role that is not accepted, an empty role name and a port that is no
    // number.
    const QStringList cases[] = {
        {},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("abc")},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("70000")},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--listen"), QStringLiteral("nowhere")},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("keyboard=4000")},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("=4000")},
        {QStringLiteral("--scenario"), scenario, QStringLiteral("--port"), QStringLiteral("processor=abc")},
    };
    for (const QStringList& args : cases) {
        const SimRun run = RunToEnd(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        // Only the presence of a message is checked, so its wording may change freely.
        EXPECT_FALSE(run.err.isEmpty());
    }
}

TEST(cli, BadScenariosAreRefusedNamingThePlace)
{
    TempFolder folder;
    // One scenario with its fault, and the part of the error output that must name it. The part is
    // looked for anywhere in the output, so the file name or further words may stand around it.
    struct Case {
        const char* content;  // null: no file at all
        const char* expected;
    };
    // Most entries expect the path of the faulty value, with list positions counted from 0, and
    // then the reason. Numbers inside the scenario follow their own ranges: processor groups run
    // 0..3, those of screenWall 1..4. Duplicates are judged within their scope: window 5 may not
    // be open in two groups, while scene 3 is a duplicate only within the same group. Sections
    // must also agree: outputSources sets output 1 to input 2, so korvath may not say 3. A role
    // name may carry a suffix, as in "processor:sdi", but not an empty one.
    const Case cases[] = {
        {nullptr, "cannot read the scenario"},
        {"{\n  \"processor\": {,}\n}", "line 2"},
        {"[1, 2]", "one object of role sections"},
        {"{}", "names no role"},
        {R"({"matrix": {}})", "unknown role \"matrix\""},
        {R"({"processor": []})", "processor: expected an object"},
        {R"({"processor": {"groupz": []}})", "processor.groupz: unknown key"},
        {R"({"processor": {"machine": "octo_mode"}})", "unknown machine"},
        {R"({"processor": {"machine": "dual_mode", "hardwareType": "x"}})", "either the whole text"},
        {R"({"processor": {"models": {"ostrel": "three"}}})", "processor.models.ostrel: expected an integer"},
        {R"({"processor": {"inputCards": [{"name": "no slot"}]}})", "processor.inputCards[0].slot: missing"},
        {R"({"processor": {"inputCards": [{"slot": 1}, {"slot": 1}]}})", "slot 1 is listed twice"},
        {R"({"processor": {"inputCards": [{"slot": 1, "ip": "300.1.1.1"}]}})", "inputCards[0].ip"},
        {R"({"processor": {"inputCards": [{"slot": 1, "mac": "00-11"}]}})", "inputCards[0].mac"},
        {R"({"processor": {"inputCards": [{"slot": 1, "mask": 256}]}})", "inputCards[0].mask"},
        {R"({"processor": {"groups": [{"group": 4}]}})", "groups[0].group: expected 0..3"},
        {R"({"processor": {"groups": [{"group": 1}, {"group": 1}]}})", "group 1 is listed twice"},
        {R"({"processor": {"groups": [{"group": 0, "cols": 2.5}]}})", "groups[0].cols: expected an integer"},
        {R"({"processor": {"groups": [{"group": 0, "resolution": {"width": 1920, "heigth": 1080}}]}})",
         "groups[0].resolution.heigth: unknown key"},
        {R"({"processor": {"groups": [{"group": 0, "windows": [{"id": 1, "rect": [0, 0, 10]}]}]}})",
         "groups[0].windows[0].rect: expected 4 integers"},
        {R"({"processor": {"groups": [{"group": 0, "windows": [{"id": 1, "rect": [0, 0, 9, 9]}, {"id": 1, "rect": [0, 0, 9, 9]}]}]}})",
         "window 1 is listed twice"},
        {R"({"processor": {"groups": [{"group": 0, "windows": [7]}]}})", "groups[0].windows[0]: expected an object"},
        {R"({"processor": {"groups": [{"group": 0, "windows": [{"id": 5, "rect": [0, 0, 9, 9]}]},
                                      {"group": 1, "windows": [{"id": 5, "rect": [0, 0, 9, 9]}]}]}})",
         "groups[1].windows: window 5 is already open in group 0"},
        {R"({"processor": {"machine": "sim_matrix", "groups": [{"group": 0, "cols": 2, "rows": 2,
                           "windows": [{"id": 5, "rect": [1, 0, 2, 1]}]}]}})",
         "groups[0].windows[0].rect: expected whole screens inside the 2 x 2 grid"},
        {R"({"processor": {"groups": [{"group": 0}], "scenes": [{"index": 3, "group": 1}]}})",
         "scenes[0].group: group 1 is not listed"},
        {R"({"processor": {"groups": [{"group": 0}], "scenes": [{"index": 3, "group": 0}, {"index": 3, "group": 0}]}})",
         "scenes[1].index: scene 3 of group 0 is listed twice"},
        {R"({"processor": {"inputCards": [{"slot": 5, "urls": [{"picture": -1, "url": "x"}]}]}})",
         "inputCards[0].urls[0].picture: expected 0 or more"},
        {R"({"processor": {"outputSources": [{"output": 2}, {"output": 2}]}})", "output 2 is listed twice"},
        {R"({"processor": {"inputCards": [{"slot": 1, "edid": "00FFzz"}]}})", "inputCards[0].edid"},
        {R"({"processor": {"korvath": {"outputs": [{"output": 1}, {"output": 1}]}}})",
         "korvath.outputs[1].output: output 1 is listed twice"},
        {R"({"processor": {"korvath": {"outputs": [{"output": 0}]}}})", "korvath.outputs[0].output: expected 1 or more"},
        {R"({"processor": {"korvath": {"outputs": [{"output": 1, "resolution": {"widht": 1}}]}}})",
         "korvath.outputs[0].resolution.widht: unknown key"},
        {R"({"processor": {"korvath": {"logPhyMap": [{"logical": 1}]}}})", "korvath.logPhyMap[0].physical: missing"},
        {R"({"processor": {"sdiMatrix": {"outputs": 4}}})", "sdiMatrix.inputs: missing"},
        {R"({"processor": {"sdiMatrix": {"inputs": 4, "outputs": -1}}})", "sdiMatrix.outputs: expected 0..1024"},
        {R"({"processor": {"sdiMatrix": {"inputs": 4, "outputs": 4, "map": [{"input": 1, "output": 5}]}}})",
         "sdiMatrix.map[0].output: expected 1..4"},
        {R"({"processor": {"sdiMatrix": {"inputs": 4, "outputs": 4,
                           "map": [{"input": 1, "output": 2}, {"input": 3, "output": 2}]}}})",
         "sdiMatrix.map[1].output: output 2 shows one input only"},
        {R"({"processor": {"jpegEncoders": [{"id": 1}, {"id": 1}]}})", "jpegEncoders[1].id: encoder 1 is listed twice"},
        {R"({"processor": {"network": {"port": 5000}}})", "network.ip: missing"},
        {R"({"processor": {"network": {"ip": "10.0.0", "port": 5000}}})", "network.ip: expected a dotted IPv4"},
        {R"({"processor": {"hdmiOutputs": [1, 2]}})", "hdmiOutputs: expected a list of 0 and 1"},
        {R"({"keyboard": {"udp": {"address": "127.0.0.2"}}})", "keyboard.udp.target: missing"},
        {R"({"keyboard": {"udp": {"target": "127.0.0.1"}}})", "keyboard.udp.target: expected \"a.b.c.d:port\""},
        {R"({"peerStation": {}})", "peerStation.udp: missing"},
        {R"({"monitoringMatrix": {"protocol": 4}})", "monitoringMatrix.protocol: expected 1, 2 or 3"},
        {R"({"monitoringMatrix": {"protocol": 1, "udp": {"address": "::1"}}})", "udp.address: expected an IPv4"},
        {R"({"matrixSwitcher": {"matrices": [{"address": 1, "inputs": 4, "outputs": 4}, {"address": 1, "inputs": 4, "outputs": 4}]}})",
         "matrixSwitcher.matrices[1].address: matrix 1 is listed twice"},
        {R"({"matrixSwitcher": {"matrices": [{"address": 1, "inputs": 4, "outputs": 4, "crosspoints": [{"output": 5, "input": 1}]}]}})",
         "matrices[0].crosspoints[0].output: expected an output 1..4"},
        {R"({"screenWall": {"groups": [{"group": 0}]}})", "screenWall.groups[0].group: expected 1..4"},
        {R"({"screenWall": {}})", "screenWall.groups: missing"},
        {R"({"screenWall": {"groups": []}})", "screenWall.groups: expected at least one group"},
        {R"({"processor": {"audioCards": [{"card": 9}, {"card": 9}]}})", "audioCards[1].card: card 9 is listed twice"},
        {R"({"processor": {"audioCards": [{"card": 9, "routes": [{"input": 33, "output": 1}]}]}})",
         "audioCards[0].routes[0].input: expected a physical channel 1..32"},
        {R"({"processor": {"audioCards": [{"card": 9, "routes": [{"input": 1, "output": 4}, {"input": 2, "output": 4}]}]}})",
         "audioCards[0].routes[1].output: output 4 is fed once only"},
        {R"({"processor": {"syncModes": [0, 3, 0, 0]}})", "syncModes: expected 4 values"},
        {R"({"processor": {"outputSources": [{"output": 1, "card": 2}], "korvath": {"outputs": [{"output": 1, "input": 3}]}}})",
         "korvath.outputs[0].input: outputSources gives output 1 input 2"},
        {R"({"processor:": {}})", "unknown role \"processor:\""},
        {R"({"processor:sdi": {"sdiMatrix": {"outputs": 4}}})", "processor:sdi.sdiMatrix.inputs: missing"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file name of its own for each case, so that no case can read what an earlier one left
        // behind.
        const QString file = folder.File(QStringLiteral("case%1.json").arg(n++));
        // Without content nothing is written, yet the path is still passed on: the simulator is
        // pointed at a file that does not exist.
        if (c.content) {
            ASSERT_TRUE(folder.Write(QFileInfo(file).fileName(), QByteArray(c.content)));
        }
        const SimRun run = RunToEnd({QStringLiteral("--scenario"), file});
        EXPECT_EQ(run.exitCode, 2) << c.expected;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.expected))) << c.expected << " / " << run.err.toStdString();
        // A LISTEN line here would mean that ports were opened before the whole scenario had been
        // checked, and a caller waiting for that line would take the start for a success.
        EXPECT_TRUE(run.out.isEmpty()) << "nothing may be announced for a bad scenario";
    }
}
