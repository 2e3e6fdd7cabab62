// The monitor tree's context: the plain form tests fill, and the one over a wall view the program
// gives from its main frame.
#include "sources/MonitorTreeContext.h"

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"
#include "sources/SourceGroupStore.h"
#include "wall/view/ExampleView.h"

#include <utility>

namespace {

class CWallMonitorTreeContext : public IMonitorTreeContext {
public:
    explicit CWallMonitorTreeContext(std::function<CExampleView*()> view) : m_view(std::move(view)) {}

    int LanguageIndex() const override { return GetLanguageIndex(); }
    int LoginUserType() const override
    {
        const CExampleView* view = m_view();
        return view ? view->Context().LoginUserType() : theApp.g_nLoginUserType;
    }
    CSourceGroupStore& GroupStore() override { return CSourceGroupStore::GetInstance(); }
    // The manager the wall switches and records windows with.
    CMatrixManager& MatrixManager() override
    {
        CExampleView* view = m_view();
        return view ? view->CommandContext().MatrixManager() : CMatrixManager::GetInstance();
    }
    int DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output) override
    {
        CExampleView* view = m_view();
        return view ? view->DropMatrixInputOnMonitor(global, input, matrix, output) : 0;
    }
    int GetWindowSourceAtPoint(const QPoint& global, int* source, int* subInput, int* window) override
    {
        const CExampleView* view = m_view();
        return view ? view->GetWindowSourceAtPoint(global, view->Context().CurrentPanel(), source, subInput, window)
                    : 0;
    }
    int DropMatrixInput(int matrix, int input, int window, int source, int subInput) override
    {
        CExampleView* view = m_view();
        return view ? view->DropMatrixInput({matrix, input, window, source, subInput}) : 0;
    }
    int OpenMatrixInputOnScreen(int input, int matrix, const QPoint& global) override
    {
        CExampleView* view = m_view();
        return view ? view->OpenMatrixInputOnScreen(input, matrix, global) : 0;
    }
    int SwitchHighlightedMonitor(int input, int matrix, int* output) override
    {
        CExampleView* view = m_view();
        return view ? view->SwitchHighlightedMonitor(input, matrix, output) : 0;
    }
    int GetSelectedWindowSource(int* source, int* subInput, int* window) override
    {
        const CExampleView* view = m_view();
        return view ? view->GetSelectedWindowSource(view->Context().CurrentPanel(), source, subInput, window) : 0;
    }
    void RepaintWall() override
    {
        if (CExampleView* view = m_view())
            view->InvalidateView();
    }

private:
    std::function<CExampleView*()> m_view;
};

}  // namespace

int CMonitorTreeContext::DropMatrixInputOnMonitor(const QPoint& global, int input, int matrix, int* output)
{
    const int found = monitorAt ? monitorAt(global, matrix) : 0;
    if (found <= 0)
        return 0;
    *output = found;
    calls.push_back(QStringLiteral("OnMonitor %1 %2 %3").arg(matrix).arg(input).arg(found));
    return 1;
}

int CMonitorTreeContext::GetWindowSourceAtPoint(const QPoint& global, int* source, int* subInput, int* window)
{
    Window w;
    if (!windowAt || !windowAt(global, &w))
        return 0;
    *source = w.source;
    *subInput = w.subInput;
    *window = w.window;
    return 1;
}

int CMonitorTreeContext::DropMatrixInput(int matrix, int input, int window, int source, int subInput)
{
    calls.push_back(
        QStringLiteral("DropMatrixInput %1 %2 %3 %4 %5").arg(matrix).arg(input).arg(window).arg(source).arg(subInput));
    return 1;
}

int CMonitorTreeContext::OpenMatrixInputOnScreen(int input, int matrix, const QPoint&)
{
    calls.push_back(QStringLiteral("OnScreen %1 %2").arg(matrix).arg(input));
    return 1;
}

int CMonitorTreeContext::SwitchHighlightedMonitor(int input, int matrix, int* output)
{
    if (nHighlightedMatrix != matrix || nHighlightedOutput <= 0)
        return 0;
    *output = nHighlightedOutput;
    calls.push_back(QStringLiteral("OnHighlightedMonitor %1 %2 %3").arg(matrix).arg(input).arg(nHighlightedOutput));
    return 1;
}

int CMonitorTreeContext::GetSelectedWindowSource(int* source, int* subInput, int* window)
{
    if (!bWindowSelected)
        return 0;
    *source = selectedWindow.source;
    *subInput = selectedWindow.subInput;
    *window = selectedWindow.window;
    return 1;
}

std::unique_ptr<IMonitorTreeContext> MakeWallMonitorTreeContext(std::function<CExampleView*()> view)
{
    return std::make_unique<CWallMonitorTreeContext>(std::move(view));
}

std::unique_ptr<IMonitorTreeContext> MakeFrameMonitorTreeContext(CMainFrame* frame)
{
    return MakeWallMonitorTreeContext([frame]() -> CExampleView* {
        CMainFrame* owner = frame ? frame : GetMainFrame();
        return owner ? owner->GetWallView() : nullptr;
    });
}
