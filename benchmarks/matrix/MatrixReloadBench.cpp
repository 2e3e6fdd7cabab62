// Cost of loading a controller's matrices, which the frame does at every change of controller:
// the plug-in library's records file, the link flags of setting.ini and a route document with
// one matrix of 1,024 inputs x 1,024 outputs (1,024 named channels, channel map entries, wired
// processor inputs and routes) beside five small matrices. Target: under 50 ms.
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "support/BenchMain.h"
#include "support/TestSupport.h"

#include <string>

namespace {

std::string RouteDocument()
{
    std::string names, map, wiring, routes;
    const auto matrix = [&](int id, int channels, int firstInput) {
        names += "<matrix id=\"" + std::to_string(id) + "\" name=\"矩阵 " + std::to_string(id) + "\">\n";
        routes += "<matrix id=\"" + std::to_string(id) + "\">\n";
        for (int c = 1; c <= channels; ++c) {
            const std::string n = std::to_string(c);
            names += "<channel id=\"" + n + "\" name=\"摄像机 " + n + "\"/>\n";
            map += "<logch matrixId=\"" + std::to_string(id) + "\" matrixLogId=\"" + n + "\" matrixPhyId=\"" +
                   std::to_string(channels + 1 - c) + "\"/>\n";
            wiring += "<channel ctl_input_id=\"" + std::to_string(firstInput + c - 1) +
                      "\" input_sub_id=\"0\" matrix_id=\"" + std::to_string(id) + "\" matrix_output_id=\"" + n +
                      "\"/>\n";
            routes += "<channel output_id=\"" + n + "\" input_id=\"" + std::to_string(channels + 1 - c) + "\"/>\n";
        }
        names += "</matrix>\n";
        routes += "</matrix>\n";
    };
    matrix(1, 1024, 1);
    for (int id = 2; id <= 6; ++id)
        matrix(id, 16, 1024 + (id - 2) * 16 + 1);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<matrixs>\n" + names + "<matrix_log_phy>\n" + map +
           "</matrix_log_phy>\n<RouteMap>\n<MatrixOutput2CTLInput>\n<ctrl>\n" + wiring +
           "</ctrl>\n</MatrixOutput2CTLInput>\n<MatrixMap>\n" + routes + "</MatrixMap>\n</RouteMap>\n</matrixs>\n";
}

}  // namespace

static void BM_ReloadLargeMatrix(benchmark::State& state)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    SetLogDir(folder.Path() + "Log");
    folder.Write("Controllers/1/Config/Matrix-Route.xml", QByteArray::fromStdString(RouteDocument()));
    QByteArray ini;
    for (int id = 1; id <= 6; ++id)
        ini += QByteArray("[Matrix-") + QByteArray::number(id) + "]\r\nCLS_LINK=0\r\nHexProType=" +
               QByteArray::number(id % 2) + "\r\n";
    folder.Write("Controllers/1/Config/setting.ini", ini);
    DeviceExSetDevPath(1);
    for (int id = 1; id <= 6; ++id) {
        tagMatrixInfo m;
        m.nMatrixId = id;
        m.bEnable = 1;
        m.nInputCount = id == 1 ? 1024 : 16;
        m.nOutputCount = m.nInputCount;
        MATRIX_Modify(m);
    }
    CMatrixManager manager;
    manager.SetControllerPaths(folder.Path(), 1);
    for (auto _ : state) {
        if (manager.Reload() != 1 || manager.mapRoutes[1].size() != 1024 || manager.GetMatrixCount() != 6)
            state.SkipWithError("the document did not load whole");
    }
}
BENCHMARK(BM_ReloadLargeMatrix)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
