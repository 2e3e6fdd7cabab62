// Cost of changing the interface language while ten of the program's dialogs are open: the
// string tables and translators swapped and every open dialog given its texts again, as the
// language command does. One iteration is one change, Simplified Chinese and English in turn.
// The program's main() for bench_app is here: it needs widgets and the application object.
#include "app/AboutSoft.h"
#include "app/AdvPassword.h"
#include "app/AlarmInfo.h"
#include "app/AppModulConfig.h"
#include "app/FirstAdminDialog.h"
#include "app/HotkeyPanel.h"
#include "app/InfoTip.h"
#include "app/LoadOnDialog.h"
#include "app/ModifyMatrixName.h"
#include "app/UserManagement.h"
#include "support/BenchMain.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

template <typename Dialog>
void Open(std::vector<std::unique_ptr<QWidget>>& open)
{
    open.push_back(std::make_unique<Dialog>());
    open.back()->show();
}

void BM_LanguageSwitchTenDialogs(benchmark::State& state)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    testsupport::ScopedConfigHome home(folder.Path());
    testsupport::ScopedInterfaceLanguage language(2);
    std::vector<std::unique_ptr<QWidget>> open;
    Open<LoadOnDialog>(open);
    Open<CFirstAdminDialog>(open);
    Open<CInfoTip>(open);
    Open<CAlarmInfo>(open);
    Open<CAppModulConfig>(open);
    Open<CUserManagement>(open);
    Open<CAdvPassword>(open);
    Open<CHotkeyPanel>(open);
    Open<CAboutSoft>(open);
    Open<CModifyMatrixName>(open);
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        language.Switch(next);
        QApplication::processEvents();
        next = 2 - next;
    }
    state.counters["dialogs"] = static_cast<double>(open.size());
}
BENCHMARK(BM_LanguageSwitchTenDialogs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
