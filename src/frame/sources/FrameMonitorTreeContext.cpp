// The monitor tree's context in the running program: a wall view's answers.
#include "frame/sources/FrameMonitorTreeContext.h"

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"
#include "sources/MonitorTreeContext.h"
#include "sources/SourceGroupStore.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

#include <utility>

namespace {

// Asks m_view for the wall at each call instead of keeping the pointer, so the view may appear or
// go between calls. Without a view the wall actions return 0 or OffTheWall and leave their output
// parameters unwritten.
class CWallMonitorTreeContext : public IMonitorTreeContext {
public:
    explicit CWallMonitorTreeContext(std::function<CExampleView*()> view) : m_view(std::move(view)) {}

    int LanguageIndex() const override { return GetLanguageIndex(); }
    // The view's own context answers first, so a view that runs with a context of its own decides
    // the operator; the program-wide value serves when there is no wall.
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
        // The panel is read from the view at the moment of the call, so the hit test follows a
        // panel change.
        return view ? view->GetWindowSourceAtPoint(global, view->Context().CurrentPanel(), source, subInput, window)
                    : 0;
    }
    int DropMatrixInput(int matrix, int input, int window, int source, int subInput) override
    {
        CExampleView* view = m_view();
        // The five ints go in by position: two swapped values would still compile and would send
        // the wrong input or window.
        return view ? view->DropMatrixInput({matrix, input, window, source, subInput}) : 0;
    }
    DropOutcome OpenMatrixInputOnScreen(int input, int matrix, const QPoint& global) override
    {
        CExampleView* view = m_view();
        return view ? view->OpenMatrixInputOnScreen(input, matrix, global) : DropOutcome::OffTheWall;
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
    void MatrixInputRenamed() override
    {
        // The wall is repainted even if there is no main frame. The switch panels are rebuilt only
        // once their window is created, and they belong to the program's main frame, not to the
        // owner of m_view.
        RepaintWall();
        CMainFrame* frame = GetMainFrame();
        if (frame && frame->m_wndNavigationBar.m_wndMatrixSwitch.IsCreated())
            frame->m_wndNavigationBar.m_wndMatrixSwitch.BuildPanels(GetLanguageIndex());
    }

private:
    // Must hold a callable: calling an empty std::function throws std::bad_function_call.
    std::function<CExampleView*()> m_view;
};

}  // namespace

std::unique_ptr<IMonitorTreeContext> MakeWallMonitorTreeContext(std::function<CExampleView*()> view)
{
    return std::make_unique<CWallMonitorTreeContext>(std::move(view));
}

std::unique_ptr<IMonitorTreeContext> MakeFrameMonitorTreeContext(CMainFrame* frame)
{
    // The lambda captures the frame pointer, not the view, so a wall view made or replaced later
    // is still found. A frame passed in must outlive the context; null is resolved again at each
    // call.
    return MakeWallMonitorTreeContext([frame]() -> CExampleView* {
        CMainFrame* owner = frame ? frame : GetMainFrame();
        return owner ? owner->GetWallView() : nullptr;
    });
}
