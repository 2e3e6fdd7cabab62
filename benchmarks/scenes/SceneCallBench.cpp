// Cost of calling a scene against the simulator: a client-held scene of 256 windows (the wall
// timing, the reset and 256 opens) and a processor-held scene, each beside the same library calls
// made back to back, so the difference is the client's own work (target: under 5 ms).
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/BenchSim.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kWindows = 256;
constexpr int kPcScene = 41;      // above the processor's 40
constexpr int kDeviceScene = 3;
// One string serves both sides of the comparison: the Bench constructor writes it into the scene
// file, and the back-to-back benchmark sends it as raw data.
const char kTiming[] = "<sset,0,1125,2200,4,1080,88,1920,44,5,60,3,1,1>";

const QByteArray kScenario = R"({"processor": {"machine": "dual_mode", "groups": [
    {"group": 0, "enabled": 1, "cols": 16, "rows": 16,
     "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                    "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                    "hPolarity": 1, "vPolarity": 1},
     "windows": []}]}})";

// Lays the windows out 16 to a row, so 256 of them fill the scenario's 16 x 16 screens without
// overlap. Right and bottom are inclusive, hence 1919 and 1079: window 17 gets left 1920, top
// 1080, right 3839, bottom 2159 and source 2.
tagSceneWindow Window(int i)
{
    tagSceneWindow w;
    w.nPos = i;
    w.signalsource = 1 + i % 16;
    w.src_hsize = 1920;
    w.src_vsize = 1080;
    w.RealDataLeft = (i % 16) * 1920;
    w.RealDataTop = (i / 16) * 1080;
    w.RealDataRight = w.RealDataLeft + 1919;
    w.RealDataBottom = w.RealDataTop + 1079;
    return w;
}

// The scene window as the library takes it, so that the back-to-back calls open the same
// rectangles and sources that the stored scene describes.
tagWINCONTEXT Context(const tagSceneWindow& w)
{
    tagWINCONTEXT c;
    c.nInput = w.signalsource;
    c.nWindowId = w.nPos;
    c.nSrcWidth = w.src_hsize;
    c.nSrcHeight = w.src_vsize;
    c.nLeft = w.RealDataLeft;
    c.nTop = w.RealDataTop;
    c.nRight = w.RealDataRight;
    c.nBottom = w.RealDataBottom;
    return c;
}

// The simulator, the link and a context whose store holds the client's scene, for one benchmark.
struct Bench {
    // Members are destroyed in reverse order, so the simulator object goes before the folder it
    // was started with.
    testsupport::TempFolder folder;
    testsupport::SimProcess sim;
    CSceneDeviceContext context;
    std::vector<tagSceneWindow> windows;
    // Stays false on every early return below; each benchmark checks it before it uses the handle
    // or the scene.
    bool ok = false;

    Bench()
    {
        // The call's duration trace would flood the output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        if (!testsupport::StartBenchSim(sim, folder, kScenario))
            return;
        HT_Initialize();
        tagIPPort address;
        std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
        address.nPort = sim.Port();
        long handle = 0;
        if (!HT_Connect(&address, &handle, 1))
            return;
        context.lDeviceHandle = handle;
        context.nProcessorType = 4;
        // The folder is made before the store is pointed at it, because the scene is saved into it
        // further down.
        QDir().mkpath(folder.File(QStringLiteral("Layouts")));
        context.store.SetFolder(folder.Path() + QStringLiteral("Layouts\\"));
        context.store.SetDeviceVersion(0, 0x130501);
        for (int i = 0; i < kWindows; ++i)
            windows.push_back(Window(i));
        tagSceneGroup header;
        header.no = kPcScene;
        // The timing goes into the file of the scene just saved, and only if that save succeeded.
        // A failure of either write leaves ok false, so no benchmark measures a scene without its
        // timing.
        ok = context.store.SaveSceneGroup(4, 0, header, windows) &&
             platform::WritePrivateProfileString(QStringLiteral("background"), QStringLiteral("RawResolution0"),
                                                 QLatin1String(kTiming), context.store.ScenePath(kPcScene));
    }
    ~Bench()
    {
        // Runs before the members are destroyed, so the library is shut down while the simulator
        // object still exists. The null handler below gives Qt its default message output back.
        HT_Uninitialize();
        qInstallMessageHandler(nullptr);
    }
};

void BM_CallPcScene256Windows(benchmark::State& state)
{
    // Built outside the loop, so starting the simulator, connecting and saving the scene are not
    // timed.
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no simulator or no scene");
        return;
    }
    CSceneTransfer transfer(b.context);
    for (auto _ : state) {
        if (!transfer.CallScene(0, kPcScene))
            state.SkipWithError("a window was refused");
    }
}
// Wall-clock time is needed because much of a call is spent waiting for the simulator's process,
// which this process's CPU time would not show.
BENCHMARK(BM_CallPcScene256Windows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SameCallsBackToBack256Windows(benchmark::State& state)
{
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no simulator or no scene");
        return;
    }
    const long h = b.context.lDeviceHandle;
    for (auto _ : state) {
        // Timing first, then the reset, then the opens, as in the client's scene. The reset is
        // skipped if the timing is refused, but the opens below still run.
        bool all = HT_SendRawData(h, kTiming, static_cast<int>(std::strlen(kTiming))) && HT_ResetAllWindows(h, 0);
        for (const tagSceneWindow& w : b.windows) {
            const tagWINCONTEXT c = Context(w);
            // The call stands left of the && so that one refused window does not skip the
            // remaining opens; every pass makes all 256 calls.
            all = HT_OpenWindow(h, &c) && all;
        }
        if (!all)
            state.SkipWithError("a call was refused");
    }
}
BENCHMARK(BM_SameCallsBackToBack256Windows)->UseRealTime()->Unit(benchmark::kMillisecond);

// A processor-held scene of the same 256 windows.
bool StoreDeviceScene(Bench& b)
{
    const long h = b.context.lDeviceHandle;
    for (const tagSceneWindow& w : b.windows) {
        const tagWINCONTEXT c = Context(w);
        if (!HT_OpenWindow(h, &c))
            return false;
    }
    // The library's scene number is one below the client's: scene 3 for CallScene is 2 here and in
    // the back-to-back call.
    return HT_SaveSceneByScrGroupID(h, kDeviceScene - 1, 0);
}

void BM_CallDeviceScene(benchmark::State& state)
{
    Bench b;
    // The order matters: storing the scene needs the connected handle and the window list, which
    // are there only when ok is set.
    if (!b.ok || !StoreDeviceScene(b)) {
        state.SkipWithError("no simulator or no scene");
        return;
    }
    CSceneTransfer transfer(b.context);
    for (auto _ : state) {
        if (!transfer.CallScene(0, kDeviceScene))
            state.SkipWithError("the call was refused");
    }
}
BENCHMARK(BM_CallDeviceScene)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SameCallBackToBackDeviceScene(benchmark::State& state)
{
    Bench b;
    if (!b.ok || !StoreDeviceScene(b)) {
        state.SkipWithError("no simulator or no scene");
        return;
    }
    for (auto _ : state) {
        // A single library call is the whole baseline here, since the processor holds the windows
        // itself.
        if (!HT_CallSceneByScrGroupID(b.context.lDeviceHandle, kDeviceScene - 1, 0))
            state.SkipWithError("the call was refused");
    }
}
BENCHMARK(BM_SameCallBackToBackDeviceScene)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
