// A device call on the user-interface thread with the program's wait hook installed, on the
// processor library and on the program's own channel: against a silent device, how soon the status
// text is painted after the call began and how soon after an expose in the middle of the wait
// the window's picture is back on the screen; and one round trip answered at once, with the hook
// and without, also in batches taken by turns with the hook's cost as a percentage.
#include "app/DeviceWaitHook.h"
#include "devices/contrl/Contrl.h"
#include "link/NetCommucate.h"
#include "platform/DeviceWait.h"
#include "support/BenchEcho.h"
#include "support/BenchMain.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// A window with the status text, noting when that was first painted.
class WaitBenchWindow : public QWidget {
public:
    QElapsedTimer clock;
    qint64 nStatusMs = -1;  // from the call's start to the status text's paint
    QLabel status {this};

    WaitBenchWindow()
    {
        resize(600, 400);
        status.setGeometry(0, 380, 600, 20);
        status.installEventFilter(&m_statusPaint);
        m_statusPaint.window = this;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
    }

private:
    struct StatusPaint : QObject {
        WaitBenchWindow* window = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && window->nStatusMs < 0 && !window->status.text().isEmpty())
                window->nStatusMs = window->clock.elapsed();
            return false;
        }
    } m_statusPaint;
};

// The hook, noting how soon after an expose (marked from another thread) the windows' pictures
// were put back on the screen.
class ExposeTimingHook : public CDeviceWaitHook {
public:
    using CDeviceWaitHook::CDeviceWaitHook;
    QElapsedTimer* clock = nullptr;
    std::atomic<qint64> nExposedAtMs {-1};
    int nRestoresAtExpose = -1;
    qint64 nRepaintMs = -1;

    void Waiting(const char* device, int waitedMs) override
    {
        const qint64 exposed = nExposedAtMs.load();
        if (exposed >= 0 && nRestoresAtExpose < 0)
            nRestoresAtExpose = Restores();
        CDeviceWaitHook::Waiting(device, waitedMs);
        if (nRestoresAtExpose >= 0 && nRepaintMs < 0 && Restores() > nRestoresAtExpose)
            nRepaintMs = clock->elapsed() - exposed;
    }
};

// A silent call held by `call`; another thread marks an expose of the window 500 ms in.
void MeasureWaitSigns(benchmark::State& state, const std::function<void()>& call)
{
    WaitBenchWindow window;
    window.show();
    ExposeTimingHook hook([&window](const QString& text) { window.status.setText(text); });
    hook.clock = &window.clock;
    platform::SetDeviceWaitHook(&hook);
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qint64 statusMs = 0;
    qint64 repaintMs = 0;
    for (auto _ : state) {
        window.nStatusMs = -1;
        hook.nExposedAtMs = -1;
        hook.nRestoresAtExpose = -1;
        hook.nRepaintMs = -1;
        window.clock.start();
        std::thread exposer([&window, &hook] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            hook.nExposedAtMs = window.clock.elapsed();
        });
        call();
        exposer.join();
        // -1 (never during the wait) shows as such.
        statusMs = window.nStatusMs < 0 ? -1 : std::max(statusMs, window.nStatusMs);
        repaintMs = hook.nRepaintMs < 0 ? -1 : std::max(repaintMs, hook.nRepaintMs);
        QCoreApplication::processEvents();
    }
    platform::SetDeviceWaitHook(nullptr);
    state.counters["status_text_ms"] = static_cast<double>(statusMs);
    state.counters["expose_repaint_ms"] = static_cast<double>(repaintMs);
}

struct WaitBenchLink {
    WaitBenchLink()
    {
        HT_Initialize();
        if (!sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))))
            return;
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = sim.Port();
        HT_Connect(&address, &handle, 1);
    }
    ~WaitBenchLink() { HT_Uninitialize(); }
    testsupport::SimProcess sim;
    long handle = 0;
};

// A peer of the program's own channel that answers each request at once (echo) or never.
class WaitBenchPeer {
public:
    explicit WaitBenchPeer(bool answer)
    {
        sockaddr_in addr {};
        m_listen = testsupport::ListenOnLoopback(&addr);
        port = ntohs(addr.sin_port);
        m_thread = std::thread([this, answer] {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            char b[64];
            ssize_t n;
            while (fd >= 0 && (n = ::recv(fd, b, sizeof b, 0)) > 0) {
                if (answer)
                    ::send(fd, b, size_t(n), MSG_NOSIGNAL);
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~WaitBenchPeer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    int port = 0;

private:
    int m_listen = -1;
    std::thread m_thread;
};

void BM_WaitSignsOfASilentProcessor(benchmark::State& state)
{
    contrl::SetTimeouts(contrl::Timeouts());  // the receive time-out operators live with
    WaitBenchLink link;
    if (!link.handle || !link.sim.Silence()) {
        state.SkipWithError("the simulated processor did not start");
        return;
    }
    MeasureWaitSigns(state, [&link] { HT_ShutDownWindow(link.handle, 7); });
}
BENCHMARK(BM_WaitSignsOfASilentProcessor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WaitSignsOfASilentChannelPeer(benchmark::State& state)
{
    WaitBenchPeer peer(false);
    CNetCommucate channel;
    channel.SetTimeouts(1000, 2000, 1000);
    if (!channel.Connect("127.0.0.1", peer.port)) {
        state.SkipWithError("no connection");
        return;
    }
    MeasureWaitSigns(state, [&channel] {
        char reply[8];
        channel.SendData("ask", 3, 0);
        channel.ReadData(reply, sizeof reply, 0);
    });
}
BENCHMARK(BM_WaitSignsOfASilentChannelPeer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: the hook installed.
void BM_RoundTripAnsweredAtOnce(benchmark::State& state)
{
    WaitBenchLink link;
    CDeviceWaitHook hook;
    if (state.range(0))
        platform::SetDeviceWaitHook(&hook);
    if (!link.handle)
        state.SkipWithError("the simulated processor did not start");
    for (auto _ : state) {
        tagWINCONTEXT read;
        read.nWindowId = 0;
        if (!HT_ReadWindow(link.handle, &read)) {
            state.SkipWithError("no reply");
            break;
        }
    }
    platform::SetDeviceWaitHook(nullptr);
}
BENCHMARK(BM_RoundTripAnsweredAtOnce)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same over the program's own channel; argument 1: the hook installed.
void BM_ChannelRoundTripAnsweredAtOnce(benchmark::State& state)
{
    WaitBenchPeer peer(true);
    CNetCommucate channel;
    channel.SetTimeouts(1000, 2000, 1000);
    CDeviceWaitHook hook;
    if (state.range(0))
        platform::SetDeviceWaitHook(&hook);
    if (!channel.Connect("127.0.0.1", peer.port))
        state.SkipWithError("no connection");
    for (auto _ : state) {
        char reply[8];
        if (channel.SendData("ask", 3, 0) != 3 || channel.ReadData(reply, sizeof reply, 0) != 3) {
            state.SkipWithError("no reply");
            break;
        }
    }
    channel.Close();
    platform::SetDeviceWaitHook(nullptr);
}
BENCHMARK(BM_ChannelRoundTripAnsweredAtOnce)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)->UseRealTime();

// One round trip answered at once, in batches taken by turns without the hook and with it, so
// that both sides see the same load: the median time of a call on each side, the hook's cost in
// percent of the call without it, and whether that stays within the 5 % allowed (1) or not (0).
void MeasureHookCost(benchmark::State& state, const std::function<bool()>& roundTrip)
{
    constexpr int kBatch = 200;
    CDeviceWaitHook hook;
    std::vector<double> without;
    std::vector<double> with;
    for (auto _ : state) {
        for (const bool hooked : {false, true}) {
            platform::SetDeviceWaitHook(hooked ? &hook : nullptr);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kBatch; ++i) {
                if (!roundTrip()) {
                    platform::SetDeviceWaitHook(nullptr);
                    state.SkipWithError("no reply");
                    return;
                }
            }
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kBatch;
            (hooked ? with : without).push_back(us);
        }
    }
    platform::SetDeviceWaitHook(nullptr);
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double bare = median(without);
    const double hooked = median(with);
    const double cost = bare > 0 ? (hooked / bare - 1) * 100 : 0;
    state.counters["without_hook_us"] = bare;
    state.counters["with_hook_us"] = hooked;
    state.counters["hook_cost_pct"] = cost;
    state.counters["within_5pct"] = cost <= 5 ? 1 : 0;
}

void BM_HookCostOfAProcessorCall(benchmark::State& state)
{
    WaitBenchLink link;
    if (!link.handle) {
        state.SkipWithError("the simulated processor did not start");
        return;
    }
    MeasureHookCost(state, [&link] {
        tagWINCONTEXT read;
        read.nWindowId = 0;
        return HT_ReadWindow(link.handle, &read) != 0;
    });
}
BENCHMARK(BM_HookCostOfAProcessorCall)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HookCostOfAChannelCall(benchmark::State& state)
{
    WaitBenchPeer peer(true);
    CNetCommucate channel;
    channel.SetTimeouts(1000, 2000, 1000);
    if (!channel.Connect("127.0.0.1", peer.port)) {
        state.SkipWithError("no connection");
        return;
    }
    MeasureHookCost(state, [&channel] {
        char reply[8];
        return channel.SendData("ask", 3, 0) == 3 && channel.ReadData(reply, sizeof reply, 0) == 3;
    });
    channel.Close();
}
BENCHMARK(BM_HookCostOfAChannelCall)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
