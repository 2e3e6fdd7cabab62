// Cost of the scene files: loading a controller's scenes (40 files of two groups of 64 windows,
// the target being under 50 ms) and saving one group of 256 windows (under 20 ms).
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/TestSupport.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

std::vector<tagSceneWindow> Windows(int count)
{
    std::vector<tagSceneWindow> windows;
    for (int i = 0; i < count; ++i) {
        tagSceneWindow w;
        w.nPos = i;
        w.signalsource = i % 32 + 1;
        w.RealDataLeft = i * 10;
        w.RealDataRight = i * 10 + 400;
        w.RealDataTop = i * 5;
        w.RealDataBottom = i * 5 + 300;
        w.src_hsize = 1920;
        w.src_vsize = 1080;
        w.Platform_CameraName[0] = i + 1;
        windows.push_back(w);
    }
    return windows;
}

tagSceneGroup Header(int id)
{
    tagSceneGroup h;
    h.no = id;
    h.name = QStringLiteral("Scene %1").arg(id);
    return h;
}

void BM_LoadAll40Scenes(benchmark::State& state)
{
    testsupport::TempFolder folder;
    QDir().mkpath(folder.File(QStringLiteral("Layouts")));
    CSceneStore store;
    store.SetFolder(folder.Path() + "Layouts\\");
    const std::vector<tagSceneWindow> windows = Windows(64);
    for (int id = 1; id <= 40; ++id) {
        store.SaveSceneGroup(4, 0, Header(id), windows);
        store.SaveSceneGroup(4, 1, Header(id), windows);
    }
    for (auto _ : state) {
        // Every load reads the files anew, as a change of controller does.
        state.PauseTiming();
        platform::DropProfileCache();
        state.ResumeTiming();
        store.LoadAll();
    }
}
BENCHMARK(BM_LoadAll40Scenes)->Unit(benchmark::kMillisecond);

void BM_SaveSceneGroup256Windows(benchmark::State& state)
{
    testsupport::TempFolder folder;
    QDir().mkpath(folder.File(QStringLiteral("Layouts")));
    CSceneStore store;
    store.SetFolder(folder.Path() + "Layouts\\");
    std::vector<tagSceneWindow> windows = Windows(256);
    store.SaveSceneGroup(4, 1, Header(5), windows);
    int n = 0;
    for (auto _ : state) {
        // A changed window each time, so every save has something to write.
        windows[0].signalsource = ++n;
        store.SaveSceneGroup(4, 0, Header(5), windows);
    }
}
BENCHMARK(BM_SaveSceneGroup256Windows)->Unit(benchmark::kMillisecond);

}  // namespace
