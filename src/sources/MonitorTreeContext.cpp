// The monitor tree's context: the plain form tests fill, and the program's over the main frame.
#include "sources/MonitorTreeContext.h"

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"
#include "sources/SourceGroupStore.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

namespace {

// The sub-input a window's source takes: a four-picture window (kind 9) shows one of its
// quarters, 1 when none is picked.
int SubInputOf(const tagWallWindow& w)
{
    return w.nKind == 9 ? std::max(1, w.nCutMode) : 0;
}

class CFrameMonitorTreeContext : public IMonitorTreeContext {
public:
    explicit CFrameMonitorTreeContext(CMainFrame* frame) : m_frame(frame) {}

    int LanguageIndex() const override { return GetLanguageIndex(); }
    int LoginUserType() const override { return theApp.g_nLoginUserType; }
    CSourceGroupStore& GroupStore() override { return CSourceGroupStore::GetInstance(); }
    CMatrixManager& MatrixManager() override { return CMatrixManager::GetInstance(); }
    // The wall marks no output channel for a matrix input yet: the drop goes to a window.
    int DropMatrixInputOnOutput(const QPoint&, int, int, int*) override { return 0; }
    int FindWindowAtPoint(const QPoint& global, int* source, int* subInput, int* window) override
    {
        CExampleView* view = View();
        if (!view)
            return 0;
        const int panel = view->Context().CurrentPanel();
        if (!CWallPanels::IsPanel(panel))
            return 0;
        const CPoint pt = view->ViewPointFromGlobal(global);
        const std::vector<tagWallWindow>& windows = view->m_wall.windows[panel];
        // The topmost window is the last one drawn.
        const auto hit = std::find_if(windows.rbegin(), windows.rend(), [&pt](const tagWallWindow& w) {
            return w.nPos >= 0 && w.rcWindow.PtInRect(pt);
        });
        if (hit == windows.rend())
            return 0;
        *source = hit->nSource;
        *subInput = SubInputOf(*hit);
        *window = hit->nPos;
        return 1;
    }
    // The window already shows the processor input wired to a matrix output: switching that
    // output puts the matrix input in the window without touching the processor.
    int DropMatrixInput(int matrix, int input, int, int source, int subInput) override
    {
        const int switched = MatrixManager().SwitchToWiredOutput(matrix, input, source, subInput);
        RepaintWall();
        return switched;
    }
    // Opening a window for a matrix input on a free screen is the wall's, which does not do it yet.
    int DropMatrixInputOnScreen(int, int, const QPoint&) override { return 0; }
    int SetMatrixInputOnSelectedOutput(int, int, int*) override { return 0; }
    int GetSelectedWindow(int* source, int* subInput, int* window) override
    {
        CExampleView* view = View();
        if (!view)
            return 0;
        const int panel = view->Context().CurrentPanel();
        if (!CWallPanels::IsPanel(panel))
            return 0;
        for (const tagWallWindow& w : view->m_wall.windows[panel]) {
            if (w.bSelected && w.nPos >= 0) {
                *source = w.nSource;
                *subInput = SubInputOf(w);
                *window = w.nPos;
                return 1;
            }
        }
        return 0;
    }
    void RepaintWall() override
    {
        if (CExampleView* view = View())
            view->InvalidateView();
    }

private:
    CExampleView* View() const
    {
        CMainFrame* frame = m_frame ? m_frame : GetMainFrame();
        return frame ? frame->GetWallView() : nullptr;
    }

    CMainFrame* m_frame;
};

}  // namespace

int CMonitorTreeContext::DropMatrixInputOnOutput(const QPoint& global, int input, int matrix, int* output)
{
    const int found = outputAt ? outputAt(global, matrix) : 0;
    if (found <= 0)
        return 0;
    *output = found;
    calls.push_back(QStringLiteral("OnOutput %1 %2 %3").arg(matrix).arg(input).arg(found));
    return 1;
}

int CMonitorTreeContext::FindWindowAtPoint(const QPoint& global, int* source, int* subInput, int* window)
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

int CMonitorTreeContext::DropMatrixInputOnScreen(int matrix, int input, const QPoint&)
{
    calls.push_back(QStringLiteral("OnScreen %1 %2").arg(matrix).arg(input));
    return 1;
}

int CMonitorTreeContext::SetMatrixInputOnSelectedOutput(int input, int matrix, int* output)
{
    if (nSelectedOutputMatrix != matrix || nSelectedOutput <= 0)
        return 0;
    *output = nSelectedOutput;
    calls.push_back(QStringLiteral("OnSelectedOutput %1 %2 %3").arg(matrix).arg(input).arg(nSelectedOutput));
    return 1;
}

int CMonitorTreeContext::GetSelectedWindow(int* source, int* subInput, int* window)
{
    if (!bWindowSelected)
        return 0;
    *source = selectedWindow.source;
    *subInput = selectedWindow.subInput;
    *window = selectedWindow.window;
    return 1;
}

std::unique_ptr<IMonitorTreeContext> MakeFrameMonitorTreeContext(CMainFrame* frame)
{
    return std::make_unique<CFrameMonitorTreeContext>(frame);
}
