// Cost of rebuilding the ribbon: the categories removed from index 1 up, three categories with
// 120 elements in all added again (a stress size: the real layout has about 40), laid out and
// painted, on the offscreen platform.
#include "ui/CommandRouter.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonCheckBox.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCategories = 3;
constexpr int kPanelsPerCategory = 5;
constexpr int kElementsPerPanel = 8;  // 3 x 5 x 8 = 120

void Build(CRibbonBar& bar, const QImage& small, const QImage& large)
{
    // Numbering restarts with every build, so a rebuilt ribbon carries the same command ids, 33200
    // to 33319, as the one it replaces.
    uint id = 33200;
    for (int c = 0; c < kCategories; ++c) {
        CRibbonCategory* category = bar.AddCategory(QString("Category %1").arg(c + 1), small, large);
        for (int p = 0; p < kPanelsPerCategory; ++p) {
            CRibbonPanel* panel = category->AddPanel(QString("Panel %1").arg(p + 1));
            for (int e = 0; e < kElementsPerPanel; ++e, ++id) {
                // Keeps the index within the 74 images of the strips: id 33200 gives image 20, and
                // 69 is the highest possible.
                const int image = static_cast<int>(id % 70);
                switch (e) {
                case 0:
                case 1:
                case 2:
                    panel->Add(new CRibbonButton(id, QString("Button %1").arg(id), image, image));
                    break;
                case 3: {
                    auto* button = new CRibbonButton(id, "Drop-down", image, image);
                    // The offsets keep the entries clear of the element ids: button 33203 gets
                    // 43203 and 53203.
                    button->AddSubItem(id + 10000, "First");
                    button->AddSubItem(id + 20000, "Second");
                    panel->Add(button);
                    break;
                }
                case 4:
                case 5:
                    panel->Add(new CRibbonButton(id, QString("Small %1").arg(id), image));
                    break;
                case 6:
                    panel->Add(new CRibbonCheckBox(id, "Check"));
                    break;
                // Reached by the eighth element only; a larger kElementsPerPanel would add further
                // combo boxes.
                default: {
                    auto* combo = new CRibbonComboBox(id, true, 100);
                    for (int i = 0; i < 5; ++i)
                        combo->AddItem(QString("Item %1").arg(i), i);
                    panel->Add(combo);
                    break;
                }
                }
            }
        }
    }
}

void BM_RibbonRebuild(benchmark::State& state)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new CRibbonBar;
    layout->addWidget(bar);
    // The stretch takes up the spare height, so the bar stays at the top of the window.
    layout->addStretch(1);
    CCommandRouter router;
    bar->SetCommandRouter(&router);
    window.resize(1920, 400);
    window.show();
    const QImage small = CImageStrip::DrawStrip(74, 16);
    const QImage large = CImageStrip::DrawStrip(74, 32);
    // The first build is untimed and gives the first pass categories to remove.
    Build(*bar, small, large);

    for (auto _ : state) {
        // Removing from the end keeps the lower indexes valid. Index 0 stays, so each pass ends
        // with four categories: that one and the three new ones.
        for (int i = bar->GetCategoryCount() - 1; i >= 1; --i)
            bar->RemoveCategory(i);
        Build(*bar, small, large);
        // Index 2 is one of the categories just added, as only index 0 outlived the removal.
        bar->SetActiveCategory(bar->GetCategory(2), true);
        bar->RecalcLayout();
        router.RunIdleUpdate();
        // Objects released with deleteLater are destroyed here; processEvents alone need not do it
        // outside a running event loop. Without this they could pile up over the passes and their
        // cost would be missed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Paints at once, where update() would only queue the work, so the painting falls within
        // the pass that caused it.
        bar->repaint();
    }
    state.counters["elements"] = kCategories * kPanelsPerCategory * kElementsPerPanel;
}
BENCHMARK(BM_RibbonRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the arguments it knows, so whatever is left is a mistyped option
    // and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
