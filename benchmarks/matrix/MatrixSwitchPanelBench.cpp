// Cost of filling the matrix switching page (InitPanels), which the navigation bar repeats on
// every refresh and language change: six matrices of 1,024 named inputs, each with a few named
// layouts. Target: under 50 ms.
#include "app/Log.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kInputs = 1024;

void BM_InitPanelsSixLargeMatrices(benchmark::State& state)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    SetLogDir(folder.Path() + "Log");
    CMatrixManager manager;
    manager.SetControllerPaths(folder.Path(), 1);
    manager.Reload();
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    for (int id = 1; id <= 6; ++id) {
        tagMatrixInfo m;
        m.nMatrixId = id;
        m.bEnable = 1;
        m.nInputCount = kInputs;
        m.nOutputCount = kInputs;
        manager.vecFactories[0].vecMatrix.push_back(m);
        tagMatrixKindInfo& names = manager.mapMatrixNames[id];
        for (int channel = 1; channel <= kInputs; ++channel)
            names.mapChannelNames[channel].SetAll(QStringLiteral("Matrix %1 input %2").arg(id).arg(channel));
        for (int layout = 1; layout <= 8; ++layout)
            manager.SetLayoutName(id, layout, QStringLiteral("Layout %1").arg(layout));
    }
    CAudioCardLayout cards;
    CAudioVideoSyncMap audio(manager, cards);
    CMatrixSwitch panel(nullptr, &manager, &audio);
    panel.show();
    for (auto _ : state)
        panel.InitPanels();
}
BENCHMARK(BM_InitPanelsSixLargeMatrices)->Unit(benchmark::kMillisecond);

}  // namespace
