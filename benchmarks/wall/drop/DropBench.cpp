// A source dropped on an empty screen until the window is open on the simulated processor (audio
// off, a splicing processor, an input with a cut-mode entry, no decoder card), against one bare
// round trip of the processor library, and the client's own work with a device that answers at
// once. And the same drop on the simulated matrix of two groups, its wall showing the second
// group: the number comes from the lists of both groups, read once each.
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "frame/wall/FrameWallView.h"
#include "support/BenchMain.h"
#include "support/SimProcess.h"
#include "wall/commands/WallCommandContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Answers without any library call, so a drop on it costs only the client's own work. It keeps no
// windows, and the reads and queries leave the structures they are given untouched.
class InstantDevice : public IWindowDevice {
public:
    int OpenWindow(const tagWINCONTEXT&) override { return 1; }
    int MoveWindowEx(const tagWINCONTEXT&) override { return 1; }
    int ReadWindow(tagWINCONTEXT&) override { return 1; }
    int ChangeWindowSignalSource(const tagSIGNAL_INNER_DEPA&) override { return 1; }
    int QueryWindow(int, int, ClientSDK::_source_&) override { return 0; }
    int ModifySource(int, int, const ClientSDK::_source_&) override { return 0; }
    int SetIPSlotCardURL(const tagIPSLOTCARD_URL&) override { return 1; }
    int ModifyWindow(int, const ClientSDK::_source_&, const ClientSDK::_windows_&) override { return 0; }
    int SetCardUrl(int, int, const std::string&) override { return 0; }
};

// A 4 x 2 wall of 1920 x 1080 screens, gap 10, cells of 200 view pixels from (100, 50).
struct Wall {
    explicit Wall(IWindowDevice* device) : commands(device)
    {
        context.nProcessorType = 4;
        context.panelConfig[0].nCols = 4;
        context.panelConfig[0].nRows = 2;
        context.panelConfig[0].nUnitWidth = 1920;
        context.panelConfig[0].nUnitHeight = 1080;
        context.panelConfig[0].nGapH = 10;
        // Two placement cells each way in a screen, so each is 100 view pixels wide and high on
        // this wall.
        context.panelConfig[0].nLogSub = 2;
        tagPanelGeometry& geo = view.m_wall.geometry[0];
        geo.nCols = 4;
        geo.nRows = 2;
        // Set by hand instead of by a layout pass: 800 x 400 pixels over 4 x 2 screens gives the
        // 200-pixel cells. RebuildGrid works from these values, so it has to follow them.
        geo.rcWall = {100, 50, 900, 450};
        view.m_wall.RebuildGrid(0);
        view.SetCommandContext(&commands);
        tagSourceRecord record;
        record.nSlotId = 3;
        record.nCardType = 2;
        commands.sources[0].push_back(record);
        // An empty entry is enough to give input 3 a place in the cut-mode table. The number must
        // match the record's slot above and the request's channel below.
        commands.sourceModes[3] = {};
        request.nChannel = 3;
        request.nSourceType = 2;
    }
    // The point lies in the second column and second row of screens: (450 - 100) / 200 and (350 -
    // 50) / 200 both come to 1. That screen must be empty, so callers clear the wall's windows
    // after each drop.
    int Drop() { return view.DropSourceOnWall(request, {450, 350}); }

    // The view holds pointers to both contexts and is declared after them, so it is destroyed
    // first.
    CWallViewContext context;
    CWallCommandContext commands;
    CFrameWallView view{nullptr, &context};
    tagDropRequest request;
};

struct Simulator {
    Simulator()
    {
        HT_Initialize();
        if (!sim.Start(testsupport::SimScenario(QStringLiteral("processor-wall-4x2.json"))))
            return;
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = sim.Port();
        long handle = 0;
        // The device object is built without a handle, and the calls in the benchmarks read this
        // global. If the simulator does not start or the connection fails, it is left as it was.
        if (HT_Connect(&address, &handle, 1))
            g_lDeviceHandle = handle;
    }
    ~Simulator()
    {
        HT_Uninitialize();
        // Cleared so that the next benchmark in this process does not start with the handle of a
        // closed connection.
        g_lDeviceHandle = 0;
    }
    testsupport::SimProcess sim;
};

void BM_DropUntilOpenOnSimulator(benchmark::State& state)
{
    // Declared before the device and the wall, so the connection is there when they are built and
    // outlasts them.
    Simulator simulator;
    CProcessorWindowDevice device;
    Wall wall(&device);
    for (auto _ : state) {
        wall.Drop();
        // Checking and tidying up are kept out of the measured time; only the drop itself counts.
        state.PauseTiming();
        // Closing window 0 relies on the drop having taken that number. It does so on every pass
        // only because the window is closed on the processor here and taken off the wall below.
        if (wall.view.m_wall.windows[0].size() != 1 || !HT_ShutDownWindow(g_lDeviceHandle, 0)) {
            state.SkipWithError("the window was not opened");
            break;
        }
        wall.view.m_wall.windows[0].clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DropUntilOpenOnSimulator)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The simulated matrix of two groups of 4 x 2 screens of 1920 x 1080, each with a window in the
// other's range.
constexpr const char* kTwoGroups = R"({"processor": {"machine": "sim_matrix",
    "inputCards": [{"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
    "groups": [
        {"group": 0, "enabled": 1, "cols": 4, "rows": 2, "resolution": {"mode": 3, "lineRate": 1125,
            "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080,
            "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1}, "windows": [
            {"id": 200, "card": 3, "cut": [0, 0, 0, 0], "rect": [0, 0, 0, 0]}]},
        {"group": 1, "enabled": 1, "cols": 4, "rows": 2, "resolution": {"mode": 3, "lineRate": 1125,
            "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080,
            "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1}, "windows": [
            {"id": 0, "card": 3, "cut": [0, 0, 0, 0], "rect": [1, 0, 1, 0]}]}]}})";

void BM_DropOnTwoGroupMatrix(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile scenario(folder.filePath(QStringLiteral("two-groups.json")));
    if (!scenario.open(QIODevice::WriteOnly) || scenario.write(kTwoGroups) < 0) {
        state.SkipWithError("no scenario");
        return;
    }
    // Closing flushes the buffered text, so the simulator's process finds the whole scenario when
    // it opens the file.
    scenario.close();
    HT_Initialize();
    testsupport::SimProcess sim;
    long handle = 0;
    if (sim.Start(scenario.fileName())) {
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = sim.Port();
        if (HT_Connect(&address, &handle, 1))
            g_lDeviceHandle = handle;
    }
    CProcessorWindowDevice device;
    Wall wall(&device);
    // Overrides what Wall set up for the other benchmarks. The gap is changed before the panel is
    // copied, so both panels get the same settings.
    wall.context.nProcessorType = 2;
    wall.context.panelConfig[0].nGapH = 0;
    wall.context.panelConfig[1] = wall.context.panelConfig[0];
    // As the connect leaves it: both groups found, and the wall showing the second.
    wall.view.SetGroupsTheProcessorHas(0x3);
    wall.view.m_wall.ShowGroup(0, ScreenGroup::Numbered(1));
    // Taken after connecting and setting up, so that only the list reads made by the drops are
    // counted.
    const int readsBefore = sim.CallCount(QStringLiteral("HT_QueryWindowList"));
    long long drops = 0;
    for (auto _ : state) {
        wall.Drop();
        state.PauseTiming();
        ++drops;
        const std::vector<tagWallWindow>& shown = wall.view.m_wall.windows[0];
        // The number is read from the wall, not assumed to be 0, because the scenario's own
        // windows already hold 0 and 200.
        if (shown.size() != 1 || !HT_ShutDownWindow(g_lDeviceHandle, shown[0].nPos)) {
            state.SkipWithError("the window was not opened");
            break;
        }
        wall.view.m_wall.windows[0].clear();
        state.ResumeTiming();
    }
    const int reads = sim.CallCount(QStringLiteral("HT_QueryWindowList")) - readsBefore;
    // Reads per drop, with 0 reported if no drop was made: 100 drops with 200 reads give 2.
    state.counters["list_reads_per_drop"] = drops ? static_cast<double>(reads) / static_cast<double>(drops) : 0.0;
    // Two groups allow two reads a drop, so 201 reads in 100 drops would fail the run.
    if (drops && reads > 2 * drops)
        state.SkipWithError("more than one list read per group");
    // Called while sim is still in scope, so the library closes its connection before the
    // simulator object is destroyed.
    HT_Uninitialize();
    g_lDeviceHandle = 0;
}
BENCHMARK(BM_DropOnTwoGroupMatrix)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OneRoundTrip(benchmark::State& state)
{
    Simulator simulator;
    tagWINCONTEXT context;
    context.nInput = 3;
    context.nRight = 1919;
    context.nBottom = 1079;
    // Gives the reads below a window to report, one full screen with inclusive edges.
    HT_OpenWindow(g_lDeviceHandle, &context);
    for (auto _ : state) {
        // A fresh structure each pass, so nothing from the previous reply is sent along.
        tagWINCONTEXT read;
        read.nWindowId = 0;
        if (!HT_ReadWindow(g_lDeviceHandle, &read)) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(BM_OneRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DropClientWork(benchmark::State& state)
{
    InstantDevice device;
    Wall wall(&device);
    for (auto _ : state) {
        wall.Drop();
        state.PauseTiming();
        // Only the wall has to be emptied, as the instant device remembers no window.
        wall.view.m_wall.windows[0].clear();
        state.ResumeTiming();
    }
}
// CPU time serves here, unlike in the benchmarks above, because the drop waits for no other
// process.
BENCHMARK(BM_DropClientWork)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
