#pragma once
// The main() of a benchmark program that needs widgets and the application object: a
// QApplication on the offscreen platform unless one is named, then the benchmarks, then the
// program's own summary (after, when given).

#include "app/TessalyApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace testsupport {

inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& after = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CBCGPTessalyApp::Create();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    CBCGPTessalyApp::Destroy();
    return 0;
}

}  // namespace testsupport
