// Speed of a connect of the main frame against tessaly-sim on loopback, on the demo scenario.
//
// Figures: the median time from the connect request to the end of the connect sequence (its
// completion signal), and the median time of the same processor library calls made back to
// back without the client (greeting, version, hardware type, input slot cards), in the same run.
// Target: the sequence within 3 x the calls back to back.

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "support/PromptRecorder.h"
#include "support/BenchTiming.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

testsupport::SimProcess* g_sim = nullptr;
CMainFrame* g_frame = nullptr;
std::vector<double> g_callsUs, g_sequenceUs;

void Progress(int, int, void*)
{
}

// The library calls of the connect sequence on the demo scenario; the handle, or -1.
long CallsBackToBack()
{
    HT_SetProcessCallBackEx(nullptr, Progress);
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = g_sim->Port();
    long h = -1;
    if (!HT_Connect(&address, &h, 1))
        return -1;
    char text[1024] = {};
    HT_GetHarewareVersion(h, 0, 0, text);
    HT_GetHarewareType(h, text, sizeof(text));
    tagINPUTSOURCE_LIST* inputs = nullptr;
    if (HT_QueryAllSlotCardList(h, &inputs))
        HT_DestroySlotCardList(&inputs);
    return h;
}

void BM_LibraryCallsBackToBack(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const long h = CallsBackToBack();
        g_callsUs.push_back(MicrosSince(start));
        if (h == -1)
            state.SkipWithError("no connect");
        HT_CloseConnection(h);
    }
}
BENCHMARK(BM_LibraryCallsBackToBack)->UseRealTime()->Unit(benchmark::kMicrosecond);

// From the connect request to the sequence's completion signal.
void BM_ConnectSequence(benchmark::State& state)
{
    for (auto _ : state) {
        QEventLoop loop;
        int online = -1;
        const auto finished = QObject::connect(g_frame, &CMainFrame::connectFinished, &loop, [&](int bOnline) {
            online = bOnline;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        const Clock::time_point start = Clock::now();
        g_frame->OnConnectRequest();
        if (g_frame->IsConnecting())
            loop.exec();
        g_sequenceUs.push_back(MicrosSince(start));
        QObject::disconnect(finished);
        if (online != 1)
            state.SkipWithError("the connect did not end online");
        g_frame->Disconnect();
    }
}
BENCHMARK(BM_ConnectSequence)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CBCGPTessalyApp::Create();
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    SetLogDir(folder.Path() + "Log");
    testsupport::PromptRecorder prompts;

    testsupport::SimProcess sim;
    if (!sim.Start(testsupport::SimScenario("processor-basic.json"))) {
        std::fprintf(stderr, "tessaly-sim did not start\n");
        return 1;
    }
    g_sim = &sim;
    folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"1\">\r\n"
                                "<device id=\"1\" enable=\"1\" name=\"Demo\" type=\"4\" NetModeType=\"1\" "
                                "ip=\"127.0.0.1\" port=\"%1\" com=\"COM1\" baudrate=\"115200\" />\r\n</device_list>\r\n")
                     .arg(sim.Port())
                     .toUtf8());
    CDeviceList::GetInstance().Load(folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml")));
    // The files of an installation that a connect reads and writes: the settings, the language's
    // caption names and the controller's input modes.
    folder.Write(QStringLiteral("Controllers/Config/setting.ini"), "[SoftWare]\r\nLanguage=Chinese\r\nSkin=2\r\n");
    folder.Write(QStringLiteral("Languages/Chinese.ini"),
                 "[Setting]\r\nCaptionName=Tessaly\r\nQuorlinCaptionName=Tessaly Quorlin\r\n");
    folder.Write(QStringLiteral("Controllers/1/Config/SignalMode.ini"),
                 "[1]\r\n1=Q1,0,0,624,496\r\n5=Left half,0,0,960,1080\r\n[3]\r\n5=Top,0,0,1248,496\r\n");
    g_nProcessorType = 4;
    HT_Initialize();
    {
        CMainFrame frame;
        g_frame = &frame;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_frame = nullptr;
    }
    HT_Uninitialize();

    const double calls = Median(g_callsUs), sequence = Median(g_sequenceUs);
    std::printf("\nlibrary calls back to back, median:           %8.1f us\n", calls);
    std::printf("connect request to end of sequence, median:   %8.1f us (%.2f x)\n", sequence,
                calls > 0 ? sequence / calls : 0.0);
    std::printf("target: within 3 x the calls = %.1f us: %s\n", 3.0 * calls, sequence <= 3.0 * calls ? "met" : "NOT met");
    CBCGPTessalyApp::Destroy();
    return 0;
}
