// Speed of a connect of the main frame against tessaly-sim on loopback, on the demo scenario.
//
// Figures: the median time from the connect request to the end of the connect sequence (its
// completion signal), and the median time of the same device calls made back to back on this
// thread without the client, in the same run: every call the sequence makes, with its arguments
// and in its order (the link's connect, version, hardware type, output cards and the signal kind
// of those that ask for it, input cards, the quad cards' picture sizes, the decoder cards'
// addresses, the exchange with each decoder card's own channel, their picture sizes, then each of
// the four groups' state, grid, resolution and windows), without its hand-overs, tables and
// wall.
// Target: the sequence within 3 x the calls back to back.
//
// The same for a connect in upper-platform mode, on the basic platform scenario: from OK in the
// processor picker until the chosen processor's wall and inputs are filled, against the network
// SDK's calls that connect makes, back to back (the platform's processors and, for each, its cards
// and per wall its windows, splicing mode, resolution and status; then the chosen processor's
// decoder cards' streams and its current wall's windows).

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardReplies.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "matrix/SelControlPanel.h"
#include "support/BenchController.h"
#include "support/BenchTiming.h"
#include "support/PromptRecorder.h"
#include "support/PlatformWall.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = testsupport::BenchClock;
using testsupport::Median;
using testsupport::MicrosSince;

testsupport::SimProcess* g_sim = nullptr;
CMainFrame* g_frame = nullptr;
std::vector<double> g_callsUs, g_sequenceUs;
std::vector<double> g_platformCallsUs, g_platformConnectUs;
long g_previousHandle = 0;  // the last handle the calls back to back connected

void Progress(int, int, void*)
{
}

constexpr int kOutputCardAsked = 7;
constexpr int kQuadCardType = 9;
constexpr int kDecoderCardType = 14;
constexpr int kGroups = 4;

// One connect sequence's device calls on the demo scenario, with its arguments and in its order;
// the handle, or -1. `previous` is the handle of the last connect, closed by then: the sequence
// lets go of it once the new link is up, as the frame does.
long CallsBackToBack(long previous)
{
    HT_SetProcessCallBackEx(nullptr, Progress);
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = g_sim->Port();
    long h = -1;
    if (!HT_Connect(&address, &h, 1))
        return -1;
    if (previous != 0 && previous != h)
        HT_CloseConnection(previous);
    char text[1024] = {};
    HT_GetHarewareVersion(h, 0, 0, text);
    char type[1024] = {};
    HT_GetHarewareType(h, type, sizeof(type));
    tagOUTPUTSOURCE_LIST* outputs = nullptr;
    if (HT_QueryAllOutputSlotCardList(h, &outputs) && outputs) {
        // The signal kind of the cards whose type says to ask.
        for (int n = 0; n < outputs->nCount; ++n) {
            int kind = 0;
            if (outputs->pItems[n].nCardType == kOutputCardAsked)
                HT_GetOutputCardType(h, outputs->pItems[n].nSlotId, &kind);
        }
        HT_DestroyOutputSlotCardList(&outputs);
    }
    std::vector<tagINPUTSOURCE> inputs;
    tagINPUTSOURCE_LIST* list = nullptr;
    if (HT_QueryAllSlotCardList(h, &list)) {
        inputs.assign(list->pItems, list->pItems + list->nCount);
        HT_DestroySlotCardList(&list);
    }
    // The picture sizes of the inputs of one card type: the quad cards', and the decoder cards'
    // after their URLs.
    const auto readPictureSizes = [&](int cardType) {
        for (const tagINPUTSOURCE& input : inputs) {
            if (input.nCardType != cardType)
                continue;
            tagNonVGAVisualRect rect;
            rect.nChannel = input.nSlotId;
            HT_GetNonChannelConfig(h, &rect);
        }
    };
    readPictureSizes(kQuadCardType);
    // The decoder cards: their addresses, the exchange with each card's own channel that asks for
    // its stream URLs (made by a worker of the round in the sequence, here in line), their
    // picture sizes.
    std::vector<std::pair<int, std::string>> decoders;
    for (const tagINPUTSOURCE& input : inputs) {
        if (input.nCardType != kDecoderCardType)
            continue;
        tagIPSLOTCARD_IP card;
        card.nChannel = input.nSlotId;
        if (HT_GetIPSlotCardIP(h, &card))
            decoders.emplace_back(input.nSlotId, ipcard::FormatAddress(card.dwIP));
    }
    for (const auto& [slot, ip] : decoders) {
        CDecoderCardLink link;
        if (link.Open(ip, 2000, 2000, 2000)) {
            std::string reply;
            if (link.Send(ipcard::UrlsCommand(slot)))
                link.Receive(1024, &reply);
            link.Close();
        }
    }
    readPictureSizes(kDecoderCardType);
    // The groups' state: enabled, grid, resolution (with a grid only), windows.
    for (int group = 0; group < kGroups; ++group) {
        int enable = 0;
        HT_GetScreenWallEnableStatus(h, group, &enable);
        tagSCREEN_COMB_MODE mode;
        mode.nGroup = group;
        if (HT_GetCombMode(h, &mode)) {
            tagSCREEN_RESOLUTIONEX resolution;
            resolution.nGroup = group;
            long resolutionMode = 0;
            HT_GetScreenWallResolution(h, &resolution, &resolutionMode);
        }
        tagWINCONTEXTLIST* windows = nullptr;
        if (HT_QueryWindowList(h, group, &windows) && windows)
            HT_DestroyWindowList(&windows);
    }
    return h;
}

void BM_LibraryCallsBackToBack(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const long h = CallsBackToBack(g_previousHandle);
        g_callsUs.push_back(MicrosSince(start));
        if (h == -1)
            state.SkipWithError("no connect");
        HT_CloseConnection(h);
        g_previousHandle = h;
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

// ---- Upper-platform mode -------------------------------------------------------------------------

constexpr int kPlatformSlots = CBCGPTessalyApp::kClientSdkSlots;
constexpr int kPlatformWalls = 4;
const char* const kChosenProcessor = "P-001";

// The network SDK's calls of a platform connect, in its order; false when the platform answered
// none of them.
bool PlatformCallsBackToBack()
{
    const int h = g_nClientSdkHandle;
    ClientSDK::Group group;
    if (ClientSDK::client_query_devlist(h, group) != 0)
        return false;
    std::list<ClientSDK::_card_info_> chosenCards;
    int position = 0;
    for (const auto& device : group.devices) {
        if (position++ >= kPlatformSlots)
            break;
        std::list<ClientSDK::_card_info_> cards;
        if (ClientSDK::client_get_cardlist(h, device.strId, cards) != 0)
            continue;
        for (int wall = 0; wall < kPlatformWalls; ++wall) {
            std::list<ClientSDK::_window_info_> windows;
            ClientSDK::client_query_all_windows(h, device.strId, wall, windows);
            ClientSDK::_screen_mode_ mode;
            ClientSDK::client_get_screen(h, device.strId, wall, mode);
            ClientSDK::_resolution_info_ resolution;
            ClientSDK::client_get_resolution(h, device.strId, wall, resolution);
            int status = 0;
            ClientSDK::client_screen_status(h, device.strId, wall, status);
        }
        if (device.strId == kChosenProcessor)
            chosenCards = std::move(cards);
    }
    for (const ClientSDK::_card_info_& card : chosenCards) {
        std::string url;
        if (card.nCardType == kDecoderCardType)
            ClientSDK::client_get_cardurl(h, kChosenProcessor, card.nCardId, 0, url);
    }
    std::list<ClientSDK::_window_info_> windows;
    return ClientSDK::client_query_all_windows(h, kChosenProcessor, 0, windows) == 0;
}

void BM_PlatformCallsBackToBack(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!PlatformCallsBackToBack())
            state.SkipWithError("the platform did not answer");
        g_platformCallsUs.push_back(MicrosSince(start));
    }
}
BENCHMARK(BM_PlatformCallsBackToBack)->UseRealTime()->Unit(benchmark::kMicrosecond);

// From OK in the processor picker until the connect has shown the chosen processor.
void BM_PlatformConnect(benchmark::State& state)
{
    // The platform's windows are read onto a wall view, laid out on the processor's wall.
    SetMainWindow(g_frame);
    CFrameWallView view;
    g_frame->SetActiveView(&view);
    const tagPanelConfig saved = g_frame->m_PanelConfig[0];
    testsupport::UsePlatformHallWall(g_frame->m_PanelConfig[0]);
    theApp.g_PlatformLogin.nEnable = 1;
    for (auto _ : state) {
        Clock::time_point start;
        QTimer::singleShot(0, [&start] {
            auto* dlg = qobject_cast<CSelControlPanel*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            dlg->ProcessorBox()->setCurrentIndex(0);
            start = Clock::now();
            dlg->OkButton()->click();
        });
        int online = -1;
        const auto finished =
            QObject::connect(g_frame, &CMainFrame::connectFinished, g_frame, [&](int bOnline) { online = bOnline; });
        g_frame->OnConnectRequest();
        g_platformConnectUs.push_back(MicrosSince(start));
        QObject::disconnect(finished);
        if (online != 1 || g_frame->m_vecSources[0].empty() || g_frame->m_vecGroupWindows[0].empty())
            state.SkipWithError("the platform's processor was not shown");
        g_frame->Disconnect();
    }
    theApp.g_PlatformLogin.nEnable = 0;
    g_frame->m_PanelConfig[0] = saved;
    g_frame->SetActiveView(nullptr);
    SetMainWindow(nullptr);
}
BENCHMARK(BM_PlatformConnect)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Logged in to the simulated platform as its start-up login leaves the client; false when not.
bool JoinBenchPlatform(const testsupport::SimProcess& platform)
{
    ClientSDK::client_init();
    theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
    if (theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), platform.Port(), QStringLiteral("op"),
                              QStringLiteral("secret")) < 0)
        return false;
    return theApp.SyncClientSdkDevice() == 1;
}

void PrintAgainstTarget(const char* calls, const char* sequence, const std::vector<double>& callsUs,
                        const std::vector<double>& sequenceUs)
{
    const double c = Median(callsUs), s = Median(sequenceUs);
    std::printf("\n%-46s %8.1f us\n", calls, c);
    std::printf("%-46s %8.1f us (%.2f x)\n", sequence, s, c > 0 ? s / c : 0.0);
    std::printf("target: within 3 x the calls = %.1f us: %s\n", 3.0 * c, s <= 3.0 * c ? "met" : "NOT met");
}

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
    if (!testsupport::StartBenchController(sim, folder))
        return 1;
    g_sim = &sim;
    // The other files of an installation that a connect reads and writes: the language's caption
    // names and the controller's input modes.
    folder.Write(QStringLiteral("Languages/Chinese.ini"),
                 "[Setting]\r\nCaptionName=Tessaly\r\nQuorlinCaptionName=Tessaly Quorlin\r\n");
    folder.Write(QStringLiteral("Controllers/1/Config/SignalMode.ini"),
                 "[1]\r\n1=Q1,0,0,624,496\r\n5=Left half,0,0,960,1080\r\n[3]\r\n5=Top,0,0,1248,496\r\n");
    HT_Initialize();
    testsupport::SimProcess platform;
    if (!platform.Start(testsupport::SimScenario("platform-basic.json")) || !JoinBenchPlatform(platform)) {
        std::fprintf(stderr, "the simulated platform did not start or let the operator in\n");
        return 1;
    }
    {
        CMainFrame frame;
        g_frame = &frame;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_frame = nullptr;
    }
    theApp.LogoutClientSdk();
    ClientSDK::client_uninit();
    HT_Uninitialize();

    if (!g_callsUs.empty())
        PrintAgainstTarget("library calls back to back, median:", "connect request to end of sequence, median:",
                           g_callsUs, g_sequenceUs);
    if (!g_platformCallsUs.empty())
        PrintAgainstTarget("platform calls back to back, median:", "platform connect from OK to shown, median:",
                           g_platformCallsUs, g_platformConnectUs);
    CBCGPTessalyApp::Destroy();
    return 0;
}
