// Calling a processor-held scene of 256 windows on the simulator until the wall view is rebuilt
// from the scene store, beside the two device round trips it makes (the call and the wall's
// output size) back to back, so the difference is the client's own work (target: under 5 ms);
// and the same rebuild with a call answered at once and no processor to ask.
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/wall/FrameWallView.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/BenchMain.h"
#include "support/BenchSim.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallCommandContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace {

// The wall is square with one window per screen, so this one number sets the grid and the window
// count: 16 * 16 = 256.
constexpr int kSide = 16;
constexpr int kWindows = kSide * kSide;
// Counted from 1, as the client does; the simulator's scenario and the direct HT_ call count from
// 0 and take kScene - 1, which is 2.
constexpr int kScene = 3;

// Row by row, with inclusive right and bottom edges, hence 1919 and 1079. Window 17 lies in column
// 1, row 1: {1920, 1080, 3839, 2159}.
CRect Cell(int i)
{
    const int left = (i % kSide) * 1920;
    const int top = (i / kSide) * 1080;
    return {left, top, left + 1919, top + 1079};
}

// The simulator's copy of the scene. Its rectangles, ids and inputs repeat what the Wall
// constructor saves to the scene store, so a change to one belongs in the other too.
QByteArray Scenario()
{
    QJsonArray windows;
    for (int i = 0; i < kWindows; ++i) {
        const CRect rc = Cell(i);
        windows.append(QJsonObject{{"id", i + 1}, {"card", 1 + i % 16}, {"cut", QJsonArray{0, 1920, 0, 1080}},
                                   {"rect", QJsonArray{rc.left, rc.top, rc.right, rc.bottom}}});
    }
    const QJsonObject resolution{{"mode", 3},         {"lineRate", 1125},   {"pixelRate", 2200}, {"refreshRate", 60},
                                 {"hFrontPorch", 88}, {"vFrontPorch", 4},   {"height", 1080},    {"width", 1920},
                                 {"hSyncWidth", 44},  {"vSyncWidth", 5},    {"hPolarity", 1},    {"vPolarity", 1}};
    // The live group starts without windows; the 256 are held by the scene alone.
    const QJsonObject group{{"group", 0}, {"enabled", 1}, {"cols", kSide}, {"rows", kSide},
                            {"resolution", resolution}, {"windows", QJsonArray{}}};
    const QJsonObject scene{{"index", kScene - 1}, {"group", 0}, {"windows", windows}};
    const QJsonObject processor{{"machine", "dual_mode"}, {"groups", QJsonArray{group}}, {"scenes", QJsonArray{scene}}};
    return QJsonDocument(QJsonObject{{"processor", processor}}).toJson(QJsonDocument::Compact);
}

// A 16 x 16 wall of a splicing processor whose scene store holds the 256 windows as scene 3.
struct Wall {
    Wall()
    {
        // The call's duration trace would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        context.nProcessorType = 4;
        tagPanelConfig& cfg = context.panelConfig[0];
        cfg.nCols = kSide;
        cfg.nRows = kSide;
        cfg.nUnitWidth = 1920;
        cfg.nUnitHeight = 1080;
        cfg.nLogSub = 2;
        view.resize(1000, 700);
        view.SetCommandContext(&commands);
        view.SetSceneCallContext(&calls);
        view.RefreshPanel(0);
        // This lambda and the one set in Connect capture this, so a Wall must stay where it was
        // built.
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        // Both contexts get the same folder, so the scene saved below through calls.store lies
        // where scenes.store looks as well.
        calls.store.SetFolder(folder.Path() + QStringLiteral("/"));
        scenes.store.SetFolder(folder.Path() + QStringLiteral("/"));
        std::vector<tagSceneWindow> windows;
        for (int i = 0; i < kWindows; ++i) {
            tagSceneWindow w;
            const CRect rc = Cell(i);
            w.nPos = i + 1;
            // Inputs cycle through 1 to 16: window 17 gets 1 + 17 % 16 = 2, the same as its card
            // in the scenario.
            w.signalsource = 1 + i % 16;
            w.mediatype = 2;
            w.src_hsize = 1920;
            w.src_vsize = 1080;
            w.RealDataLeft = rc.left;
            w.RealDataTop = rc.top;
            w.RealDataRight = rc.right;
            w.RealDataBottom = rc.bottom;
            // Alternates 0 and 1, so the rebuild meets both values, 128 windows of each.
            w.LockStatus = i % 2;
            windows.push_back(w);
        }
        tagSceneGroup header;
        header.no = kScene;
        header.columncount = kSide;
        header.rowcount = kSide;
        header.HResolute = 1920;
        header.VResolute = 1080;
        ok = calls.store.SaveSceneGroup(4, 0, header, windows) != 0;
    }
    ~Wall()
    {
        // The table belongs to the application object and outlives this wall; its entries would
        // otherwise carry over into the next benchmark.
        theApp.m_LockWinTable.Clear();
        qInstallMessageHandler(nullptr);
    }
    // Connects to the simulator and makes the call on it.
    bool Connect()
    {
        // An early return below leaves the library initialised; the Disconnect in the caller's
        // scope closes it on those paths too.
        HT_Initialize();
        if (!testsupport::StartBenchSim(sim, folder, Scenario()))
            return false;
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = sim.Port();
        long handle = 0;
        if (!HT_Connect(&address, &handle, 1))
            return false;
        // The global serves the benchmark that calls HT_ functions directly, the copy in scenes
        // serves CSceneTransfer.
        g_lDeviceHandle = handle;
        scenes.lDeviceHandle = handle;
        calls.callScene = [this](int panel, int sceneId) { return CSceneTransfer(scenes).CallScene(panel, sceneId); };
        return true;
    }
    // Calls the scene and sees the whole wall rebuilt.
    bool CallAndRebuild()
    {
        // A call that succeeds but leaves another number of windows counts as a failure, so a
        // partial rebuild is never timed as a good one.
        return view.CallSceneAndRebuild(kScene, 0, 1, ScreenGroup::Numbered(0), nullptr) &&
               view.m_wall.windows[0].size() == static_cast<size_t>(kWindows);
    }

    // Members are destroyed in reverse order: the view goes before the commands and context it
    // points to, and the simulator before the folder it was started with.
    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    CWallViewContext context;
    CWallCommandContext commands;
    CFrameWallView view{nullptr, &context};
    CSceneCallContext calls{context};
    CSceneDeviceContext scenes;
    bool ok = false;
};

// The wall connected to the simulator, or the benchmark skipped.
bool Connected(Wall& wall, benchmark::State& state)
{
    // The scene is checked first, so no simulator is started when the store could not be written.
    if (wall.ok && wall.Connect())
        return true;
    // This only marks the run as skipped; the benchmark body still has to return by itself, hence
    // the false.
    state.SkipWithError("no simulator or no scene");
    return false;
}

// Declared ahead of the Wall in a benchmark, so it is destroyed after it: the library is closed
// and the global handle reset once the view is gone.
struct Disconnect {
    ~Disconnect()
    {
        HT_Uninitialize();
        g_lDeviceHandle = 0;
    }
};

void BM_CallAndRebuild256OnSimulator(benchmark::State& state)
{
    Disconnect disconnect;
    Wall wall;
    if (!Connected(wall, state))
        return;
    for (auto _ : state) {
        if (!wall.CallAndRebuild()) {
            state.SkipWithError("the scene was not rebuilt");
            break;
        }
    }
}
// Much of the time is spent waiting for the simulator's process, which this thread's CPU time
// would not show.
BENCHMARK(BM_CallAndRebuild256OnSimulator)->UseRealTime()->Unit(benchmark::kMillisecond);

// Builds the same connected wall but leaves the view alone in the loop, so both simulator
// benchmarks start from the same state.
void BM_TheTwoRoundTripsBackToBack(benchmark::State& state)
{
    Disconnect disconnect;
    Wall wall;
    if (!Connected(wall, state))
        return;
    for (auto _ : state) {
        tagSCREEN_RESOLUTIONEX resolution;
        long mode = 0;
        if (!HT_CallSceneByScrGroupID(g_lDeviceHandle, kScene - 1, 0) ||
            !HT_GetScreenWallResolution(g_lDeviceHandle, &resolution, mode)) {
            state.SkipWithError("a call was refused");
            break;
        }
    }
}
BENCHMARK(BM_TheTwoRoundTripsBackToBack)->UseRealTime()->Unit(benchmark::kMillisecond);

// Never connects, so calls.callScene keeps its initial value and no simulator runs. Without
// another process to wait for, the default CPU time is enough.
void BM_Rebuild256ClientWork(benchmark::State& state)
{
    Wall wall;
    if (!wall.ok) {
        state.SkipWithError("no scene");
        return;
    }
    for (auto _ : state) {
        if (!wall.CallAndRebuild()) {
            state.SkipWithError("the scene was not rebuilt");
            break;
        }
    }
}
BENCHMARK(BM_Rebuild256ClientWork)->Unit(benchmark::kMillisecond);

}  // namespace

// Each Wall is local to a benchmark body because its view is a widget, and Qt allows none before
// the QApplication exists.
int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
