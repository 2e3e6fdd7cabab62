#pragma once
// The simulator of the device benchmarks, playing a scenario the benchmark writes itself.

#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QByteArray>

#include <cstdio>

namespace testsupport {

// Writes the scenario into the folder and starts the simulator on it; false, said on stderr,
// when it did not start.
inline bool StartBenchSim(SimProcess& sim, const TempFolder& folder, const QByteArray& scenario)
{
    const QString name = QStringLiteral("bench.json");
    if (folder.Write(name, scenario) && sim.Start(folder.File(name)))
        return true;
    std::fprintf(stderr, "tessaly-sim did not start\n");
    return false;
}

}  // namespace testsupport
