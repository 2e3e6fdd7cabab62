#include "frame/FrameDialogs.h"

#include "app/AboutSoft.h"
#include "app/AppModulConfig.h"
#include "app/DialogResult.h"
#include "frame/MainFrame.h"
#include "settings/PingJieSettings.h"

#include <map>

namespace {

std::map<QString, FrameDialogRunner>& Runners()
{
    static std::map<QString, FrameDialogRunner> runners;
    return runners;
}

template <class Dialog>
int RunModal(CMainFrame* pFrame)
{
    Dialog dialog(pFrame);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace

void SetFrameDialog(const QString& className, FrameDialogRunner runner)
{
    if (runner)
        Runners()[className] = std::move(runner);
    else
        Runners().erase(className);
}

bool HasFrameDialog(const QString& className)
{
    return Runners().count(className) != 0;
}

int RunFrameDialog(const QString& className, CMainFrame* pFrame)
{
    const auto it = Runners().find(className);
    if (it == Runners().end())
        return IDCANCEL;
    // A copy: the dialog may register others while it runs.
    const FrameDialogRunner runner = it->second;
    return runner(pFrame);
}

void RegisterFrameDialogs()
{
    if (!HasFrameDialog(QStringLiteral("CAppModulConfig")))
        SetFrameDialog(QStringLiteral("CAppModulConfig"), &RunModal<CAppModulConfig>);
    if (!HasFrameDialog(QStringLiteral("CAboutSoft")))
        SetFrameDialog(QStringLiteral("CAboutSoft"), &RunModal<CAboutSoft>);
    if (!HasFrameDialog(QStringLiteral("CPingJieSettings"))) {
        SetFrameDialog(QStringLiteral("CPingJieSettings"), [](CMainFrame* pFrame) {
            if (!pFrame)
                return IDCANCEL;
            CFrameSplicingContext context(*pFrame);
            CPingJieSettings dialog(context, pFrame);
            return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
}
