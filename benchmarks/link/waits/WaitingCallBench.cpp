// A device call on the user-interface thread with the program's wait hook installed: the longest
// gap between two paints of a window while a window close waits its whole receive time-out on a
// silenced simulated processor, and one round trip answered at once, with the hook and without.
#include "app/DeviceWaitHook.h"
#include "devices/contrl/Contrl.h"
#include "platform/DeviceWait.h"
#include "support/BenchMain.h"
#include "support/SimProcess.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

// Notes the longest time between two of its paints.
class GapMeasuringWidget : public QWidget {
public:
    qint64 nLongestGapMs = 0;
    void Restart()
    {
        nLongestGapMs = 0;
        m_clock.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::darkBlue);
        if (m_clock.isValid())
            nLongestGapMs = std::max(nLongestGapMs, m_clock.restart());
    }

private:
    QElapsedTimer m_clock;
};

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

void BM_LongestPaintGapWhileACloseWaits(benchmark::State& state)
{
    contrl::SetTimeouts(contrl::Timeouts());  // the receive time-out operators live with
    WaitBenchLink link;
    CDeviceWaitHook hook;
    platform::SetDeviceWaitHook(&hook);
    GapMeasuringWidget widget;
    widget.resize(400, 300);
    widget.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &widget, [&widget] { widget.update(); });
    repaint.start(16);
    if (!link.handle || !link.sim.Silence())
        state.SkipWithError("the simulated processor did not start");
    qint64 longest = 0;
    for (auto _ : state) {
        widget.Restart();
        HT_ShutDownWindow(link.handle, 7);
        longest = std::max(longest, widget.nLongestGapMs);
    }
    platform::SetDeviceWaitHook(nullptr);
    state.counters["longest_paint_gap_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_LongestPaintGapWhileACloseWaits)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
