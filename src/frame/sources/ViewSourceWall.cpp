/*
 * Passes the source trees' wall calls on to the view that was set last. Most go to the view's
 * method of the same name, while the panel questions go to its Context(). Each method dereferences
 * the view, so a non-null one must be set before the first call; CFrameSourceTreeContext::Wall
 * keeps to this by handing out null when it has no view.
 */
#include "frame/sources/ViewSourceWall.h"

#include "wall/commands/WallCommandContext.h"
#include "wall/view/ExampleView.h"

bool CViewSourceWall::IsOnViewport(const QPoint& global) const
{
    return m_view->IsOnViewport(global);
}

CPoint CViewSourceWall::ViewPointFromGlobal(const QPoint& global) const
{
    return m_view->ViewPointFromGlobal(global);
}

int CViewSourceWall::CurrentPanel() const
{
    return m_view->Context().CurrentPanel();
}

tagPanelConfig CViewSourceWall::PanelConfig(int panel) const
{
    return m_view->Context().PanelConfig(panel);
}

// A reference to the view's own panels, not a copy: it lasts no longer than the view.
const CWallPanels& CViewSourceWall::Panels() const
{
    return m_view->m_wall;
}

int CViewSourceWall::CanOperateAt(int x, int y) const
{
    return m_view->CanOperateAt(x, y);
}

int CViewSourceWall::ScreenUnderCentre(const tagWallWindow& window) const
{
    return m_view->ScreenUnderCentre(window);
}

int CViewSourceWall::DropSourceOnWall(const tagDropRequest& request, const CPoint& ptView)
{
    return m_view->DropSourceOnWall(request, ptView);
}

int CViewSourceWall::ChangeWindowSource(const tagDropRequest& request)
{
    return m_view->ChangeWindowSource(request);
}

void CViewSourceWall::ShowMixSignalAtPoint(int controller, int signal, const QString& text, int screen,
                                           int useSelection, int x, int y)
{
    m_view->ShowMixSignalAtPoint(controller, signal, text, screen, useSelection, x, y);
}

void CViewSourceWall::ShowMixSignalOnWindow(int controller, int signal, const QString& text, int nPos)
{
    m_view->ShowMixSignalOnWindow(controller, signal, text, nPos);
}

void CViewSourceWall::SwitchFollowAudio(int input, int cutMode, int nPos)
{
    // Goes through the view's command context, so the switch is made by whatever context the view
    // works with, not directly by the main frame.
    m_view->CommandContext().SwitchFollowAudio(input, cutMode, nPos);
}

void CViewSourceWall::InvalidateView()
{
    m_view->InvalidateView();
}
