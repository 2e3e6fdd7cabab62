// Cost of an operator's switch (SwitchChannelAndRecord, what a click calls) until the simulator
// holds the new crosspoint, for a plug-in matrix over TCP and a command-template matrix over TCP,
// beside one bare loopback round trip to the same simulator measured in the same run. Target: a
// round trip plus under 1 ms of client work. The template sender's wait after the bytes left
// does not count: its sleeper does nothing here.
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixManager.h"
#include "support/BenchTiming.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QTcpSocket>

#include <benchmark/benchmark.h>

namespace {

struct SwitchWorld {
    SwitchWorld()
    {
        SetLogDir(folder.Path() + "Log");
        sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json")));
        folder.Write("Controllers/Config/setting.ini", "[VGA_Matrix]\r\nCostomeredSwitchCommand=%inV%out.\r\n");
        CAsciiMatrixProtocol::GetInstance().Load(folder.File("Controllers/Config/setting.ini"));
        CAsciiMatrixProtocol::GetInstance().SetSleeper([](int) {});
        folder.Write("Controllers/1/Config/setting.ini", "[Matrix-2]\r\nHexProType=0\r\n");
        DeviceExSetDevPath(1);
        for (int id : {1, 2}) {
            tagMatrixInfo m;
            m.nMatrixId = id;
            m.bEnable = 1;
            m.nProtocol = 7;
            m.nMatrixType = id;  // 1 DVI, 2 VGA
            m.nAddress = id;
            m.nLinkType = 2;
            SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
            m.nTcpPort = sim.TcpPort(QStringLiteral("matrixSwitcher"));
            m.nInputCount = 16;
            m.nOutputCount = 16;
            MATRIX_Modify(m);
        }
        manager.SetControllerPaths(folder.Path(), 1);
        manager.Reload();
        manager.SetWiring(5, 0, 1, 4);
        manager.SetWiring(6, 0, 2, 7);
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::SimProcess sim;
    CMatrixManager manager;
};

SwitchWorld& World()
{
    static SwitchWorld* world = new SwitchWorld;
    return *world;
}

}  // namespace

// One plug-in command and its answer over an open connection: the loopback round trip.
static void BM_BareRoundTrip(benchmark::State& state)
{
    QTcpSocket link;
    link.connectToHost(QStringLiteral("127.0.0.1"), World().sim.TcpPort(QStringLiteral("matrixSwitcher")));
    if (!link.waitForConnected(5000)) {
        state.SkipWithError("no simulator");
        return;
    }
    for (auto _ : state) {
        link.write("P7 A1 SW 1 1\r\n");
        while (!link.canReadLine() && link.waitForReadyRead(5000)) {
        }
        link.readLine();
    }
}
BENCHMARK(BM_BareRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The plug-in answers once the matrix took the switch: the call's end is the crosspoint held.
static void BM_SwitchPlugInMatrix(benchmark::State& state)
{
    int input = 1;
    for (auto _ : state) {
        input = input % 16 + 1;
        World().manager.SwitchChannelAndRecord(1, input, 4);
    }
}
BENCHMARK(BM_SwitchPlugInMatrix)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A template matrix answers nothing: the time is the client's, from the click until its text
// left on a fresh connection. The counter untilHeld_us runs on until the simulator's state shows
// the crosspoint; it includes the state queries (each a loopback round trip of its own).
static void BM_SwitchTemplateMatrix(benchmark::State& state)
{
    int input = 1;
    double held = 0;
    for (auto _ : state) {
        input = input % 16 + 1;
        const auto start = testsupport::BenchClock::now();
        World().manager.SwitchChannelAndRecord(2, input, 7);
        state.SetIterationTime(testsupport::MicrosSince(start) / 1e6);
        while (World().sim.Crosspoint(2, 7) != input) {
        }
        held += testsupport::MicrosSince(start);
    }
    state.counters["untilHeld_us"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwitchTemplateMatrix)->Unit(benchmark::kMicrosecond)->UseManualTime();
