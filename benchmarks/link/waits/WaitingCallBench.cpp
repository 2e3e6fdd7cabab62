// A device call on the user-interface thread with the program's wait hook installed, on the
// processor library and on the program's own channel: against a silent device, how soon the status
// text is painted after the call began and how soon the window repaints what it is asked to
// (posted from another thread in the middle of the wait, as the window system's expose reaches
// it); and one round trip answered at once, with the hook and without.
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
#include <cstring>
#include <functional>
#include <thread>

namespace {

// A window that notes when it painted, and the status text that notes when it first showed.
class WaitBenchWindow : public QWidget {
public:
    QElapsedTimer clock;
    std::atomic<qint64> nAskedAtMs {-1};
    qint64 nRepaintMs = -1;  // from the request to its paint
    qint64 nStatusMs = -1;   // from the call's start to the status text's paint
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
        const qint64 asked = nAskedAtMs.load();
        if (asked >= 0 && nRepaintMs < 0)
            nRepaintMs = clock.elapsed() - asked;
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

// A silent call held by `call`; the window is asked to repaint from another thread 500 ms in.
void MeasureWaitSigns(benchmark::State& state, const std::function<void()>& call)
{
    WaitBenchWindow window;
    window.show();
    CDeviceWaitHook hook([&window](const QString& text) { window.status.setText(text); });
    platform::SetDeviceWaitHook(&hook);
    for (int i = 0; i < 200 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    qint64 statusMs = 0;
    qint64 repaintMs = 0;
    for (auto _ : state) {
        window.nStatusMs = window.nRepaintMs = -1;
        window.nAskedAtMs = -1;
        window.clock.start();
        std::thread asker([&window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            window.nAskedAtMs = window.clock.elapsed();
            QCoreApplication::postEvent(&window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        });
        call();
        asker.join();
        statusMs = std::max(statusMs, window.nStatusMs);
        repaintMs = std::max(repaintMs, window.nRepaintMs);
        QCoreApplication::processEvents();
    }
    platform::SetDeviceWaitHook(nullptr);
    state.counters["status_text_ms"] = static_cast<double>(statusMs);
    state.counters["repaint_ms"] = static_cast<double>(repaintMs);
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

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
