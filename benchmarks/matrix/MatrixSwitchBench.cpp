// Cost of an operator's switch (SwitchChannelAndRecord, what a click calls) until the simulator
// holds the new crosspoint, for a plug-in matrix over TCP and a command-template matrix over TCP,
// beside one bare loopback round trip to the same simulator measured in the same run (and one on
// a fresh connection). Target: a round trip plus under 1 ms of client work.
//
// The measured time ends when the program's driver returns: the plug-in returns once the matrix
// answered that it took the switch, the template sender once its text left (its wait after the
// bytes left does not count: its sleeper does nothing here). The route record written after the
// switch is counted apart (wholeCall_us), as is, for the template matrix, the time until the
// simulator's state shows the crosspoint (untilHeld_us, which includes the state queries).
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixDriver.h"
#include "matrix/MatrixManager.h"
#include "support/BenchTiming.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using testsupport::BenchClock;

// The program's drivers, noting when the device call returned.
class TimedDriver : public IMatrixDriver {
public:
    BenchClock::time_point done;

    int PluginSwitch(int nProtocol, int nMatrixId, int nInput, int nOutput) override
    {
        return Note(Program().PluginSwitch(nProtocol, nMatrixId, nInput, nOutput));
    }
    int PluginClose(int nProtocol, int nMatrixId, int nOutput) override
    {
        return Note(Program().PluginClose(nProtocol, nMatrixId, nOutput));
    }
    int PluginCloseAll(int nProtocol, int nMatrixId) override
    {
        return Note(Program().PluginCloseAll(nProtocol, nMatrixId));
    }
    void AsciiSwitch(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nInput, int nOutput) override
    {
        Program().AsciiSwitch(matrix, bLoopThrough, bUsePlugin, nInput, nOutput);
        Note(0);
    }
    void AsciiClose(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nOutput) override
    {
        Program().AsciiClose(matrix, bLoopThrough, bUsePlugin, nOutput);
        Note(0);
    }
    void AsciiCloseAll(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin) override
    {
        Program().AsciiCloseAll(matrix, bLoopThrough, bUsePlugin);
        Note(0);
    }
    int ProcessorConnect(const tagMatrixInfo& matrix) override { return Program().ProcessorConnect(matrix); }
    int ProcessorSwitch(const tagMatrixInfo& matrix, int nInput, int nOutput,
                        const ControllerAddress& controller) override
    {
        return Note(Program().ProcessorSwitch(matrix, nInput, nOutput, controller));
    }
    // Scenes are not measured here.
    int PluginSceneData(bool bSave, int nMatrixId, int nScene, unsigned char* pBuffer, int* pLength) override
    {
        return Program().PluginSceneData(bSave, nMatrixId, nScene, pBuffer, pLength);
    }
    void Passthrough(const unsigned char* pData, int nLength) override { Program().Passthrough(pData, nLength); }
    void SendOverLink(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength) override
    {
        Program().SendOverLink(matrix, pData, nLength);
    }
    void AsciiCallScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override
    {
        Program().AsciiCallScene(matrix, bLoopThrough, bUsePlugin, nScene);
    }
    void AsciiSaveScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override
    {
        Program().AsciiSaveScene(matrix, bLoopThrough, bUsePlugin, nScene);
    }

private:
    static IMatrixDriver& Program() { return ProgramMatrixDriver(); }
    int Note(int result)
    {
        done = BenchClock::now();
        return result;
    }
};

// A simulator with plug-in matrix 1 (address 1) and template matrix 2 (address 2), both over TCP,
// their outputs 4 and 7 wired to processor inputs 5 and 6. Made for each run of a benchmark, so
// that the simulator ends with it.
struct SwitchWorld {
    SwitchWorld()
    {
        SetLogDir(folder.Path() + "Log");
        started = sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json")));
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
        manager.SetDriver(&driver);
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::SimProcess sim;
    bool started = false;
    TimedDriver driver;
    CMatrixManager manager;
};

}  // namespace

// One plug-in command and its answer over an open connection: the loopback round trip.
static void BM_BareRoundTrip(benchmark::State& state)
{
    SwitchWorld world;
    QTcpSocket link;
    link.connectToHost(QStringLiteral("127.0.0.1"), world.sim.TcpPort(QStringLiteral("matrixSwitcher")));
    if (!world.started || !link.waitForConnected(5000)) {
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

// The same on a fresh connection each time, as the plug-in library and the template sender open
// one per command: the connection's own round trip and the simulator's accepting it come in.
static void BM_BareConnectAndRoundTrip(benchmark::State& state)
{
    SwitchWorld world;
    const quint16 port = world.sim.TcpPort(QStringLiteral("matrixSwitcher"));
    for (auto _ : state) {
        QTcpSocket link;
        link.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!world.started || !link.waitForConnected(5000)) {
            state.SkipWithError("no simulator");
            break;
        }
        link.write("P7 A1 SW 1 1\r\n");
        while (!link.canReadLine() && link.waitForReadyRead(5000)) {
        }
        link.readLine();
        link.abort();
    }
}
BENCHMARK(BM_BareConnectAndRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Switches inputs 1 to 16 in turn to the output of the matrix, recorded or not; an iteration's
// time ends where the driver returned. held, when given, waits until the simulator shows the
// switch (counted as untilHeld_us). wholeCall_us is the whole call with its route record.
static void RunSwitches(benchmark::State& state, int matrixId, int output, bool record,
                        const std::function<bool(SwitchWorld&, int input)>& held = {})
{
    SwitchWorld world;
    if (!world.started) {
        state.SkipWithError("no simulator");
        return;
    }
    int input = 1;
    double whole = 0;
    double untilHeld = 0;
    for (auto _ : state) {
        input = input % 16 + 1;
        const auto start = BenchClock::now();
        if (!(record ? world.manager.SwitchChannelAndRecord(matrixId, input, output)
                     : world.manager.SwitchChannel(matrixId, input, output))) {
            state.SkipWithError("refused");
            break;
        }
        whole += testsupport::MicrosSince(start);
        state.SetIterationTime(std::chrono::duration<double>(world.driver.done - start).count());
        if (held) {
            if (!held(world, input)) {
                state.SkipWithError("the simulator did not take the switch");
                break;
            }
            untilHeld += testsupport::MicrosSince(start);
        }
    }
    state.counters["wholeCall_us"] = benchmark::Counter(whole, benchmark::Counter::kAvgIterations);
    if (held)
        state.counters["untilHeld_us"] = benchmark::Counter(untilHeld, benchmark::Counter::kAvgIterations);
}

// The plug-in answers once the matrix took the switch: its return is the crosspoint held.
static void BM_SwitchPlugInMatrix(benchmark::State& state)
{
    RunSwitches(state, 1, 4, true);
}
BENCHMARK(BM_SwitchPlugInMatrix)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same switch to an output wired to nothing, so no route record is written: on a busy
// machine the switch that follows a record's flush to disk starts cold, which this leaves out.
static void BM_SwitchPlugInMatrixNoRecord(benchmark::State& state)
{
    RunSwitches(state, 1, 5, false);
}
BENCHMARK(BM_SwitchPlugInMatrixNoRecord)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A template matrix answers nothing: the time runs until its text left on a fresh connection.
static void BM_SwitchTemplateMatrix(benchmark::State& state)
{
    RunSwitches(state, 2, 7, true, [](SwitchWorld& world, int input) {
        return testsupport::WaitUntil([&] { return world.sim.Crosspoint(2, 7) == input; });
    });
}
BENCHMARK(BM_SwitchTemplateMatrix)->Unit(benchmark::kMicrosecond)->UseManualTime();
