// Cost of one full repaint of the SDI matrix view's output panel at its largest: 1,024 ports, each
// named and fed, with the inputs' numbers shown on the ports, drawn at the top of the content and
// scrolled to its end. Target: under 8 ms a repaint.
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/OutputPanel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPorts = 1024;

class SdiPanelScene {
public:
    SdiPanelScene()
    {
        SetLogDir(m_folder.Path() + "Log");
        const QDir pictures(QStringLiteral(TESSALY_BINARY_DIR "/home-template/pictures"));
        QDir().mkpath(m_folder.File(QStringLiteral("pictures")));
        for (const QString& file : pictures.entryList(QDir::Files))
            QFile::copy(pictures.filePath(file), m_folder.File(QStringLiteral("pictures/") + file));
        m_folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                       "<device_list selected=\"1\">\n<device id=\"1\" enable=\"1\" name=\"SDI\" type=\"6\" "
                       "NetModeType=\"1\" ip=\"127.0.0.1\" port=\"1\" com=\"COM1\" baudrate=\"9600\" />\n"
                       "</device_list>\n");
        CDeviceList::GetInstance().Load(m_folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml")));
        CDeviceList::GetInstance().SetCurrentIndex(1);
        m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ROOT></ROOT>\n");
        CSignalSourceStore& names = CSignalSourceStore::GetInstance();
        names.LoadSourceNames(m_folder.File(QStringLiteral("Controllers/Config/SpM_Name.xml")));
        for (int port = 1; port <= kPorts; ++port)
            names.SetMixOutputName(1, port, QStringLiteral("Studio output %1").arg(port));

        // Every output fed, by inputs 1..64 in turn.
        std::vector<_SDI_MATRIX_ITEM> routes;
        for (int port = 1; port <= kPorts; ++port)
            routes.push_back({(port - 1) % 64 + 1, port});
        CSDIMatrixRouting::GetInstance().Rebuild(kPorts, kPorts, routes);

        panel.resize(2 * 17 + 488, 700);
        panel.SetPortCount(kPorts, true);
        panel.SetShowMapping(true);
        panel.show();
    }

    // One repaint of the whole viewport into an image, as a paint event draws it.
    void Repaint(QImage& target) { panel.viewport()->render(&target); }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    COutputPanel panel;
};

void RepaintAt(benchmark::State& state, bool atEnd)
{
    SdiPanelScene scene;
    if (atEnd)
        scene.panel.ScrollToPosition({0, scene.panel.GetTotalSize().cy});
    QImage target(scene.panel.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        scene.Repaint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["scroll_y"] = scene.panel.GetScrollPosition().y;
}

void BM_SdiOutputPanelRepaintAtTop(benchmark::State& state)
{
    RepaintAt(state, false);
}
BENCHMARK(BM_SdiOutputPanelRepaintAtTop)->Unit(benchmark::kMillisecond);

void BM_SdiOutputPanelRepaintAtEnd(benchmark::State& state)
{
    RepaintAt(state, true);
}
BENCHMARK(BM_SdiOutputPanelRepaintAtEnd)->Unit(benchmark::kMillisecond);

}  // namespace
