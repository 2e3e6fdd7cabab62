// Sources dropped on the wall.
#include "wall/view/ExampleView.h"

#include "controls/DragCapture.h"

#include <QCursor>
#include <QScrollBar>

int CExampleView::OnSourceDropMessage(int channel, const CPoint& ptView)
{
    int sourceType = 0;
    if (!m_context->FindSourceType(channel, sourceType))
        return 1;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || !m_wall.geometry[panel].rcWall.PtInRect(ptView))
        return 1;
    tagDropRequest request;
    request.nChannel = channel;
    request.nSourceType = sourceType;
    request.strSourceName = m_context->SourceName(channel);
    DropSourceOnWall(request, ptView);
    InvalidateView();
    return 1;
}

CPoint CExampleView::CursorViewPoint() const
{
    return ViewPointFromGlobal(CursorGlobalPos());
}

CPoint CExampleView::ViewPointFromGlobal(const QPoint& global) const
{
    const QPoint client = viewport()->mapFromGlobal(global);
    const CPoint scroll = GetScrollPosition();
    return {client.x() + scroll.x, client.y() + scroll.y};
}

bool CExampleView::IsOnViewport(const QPoint& global) const
{
    // A window over the view there, the program's own or another program's, is what the
    // operator let go on.
    return CDragCapture::ShowsAt(viewport(), global);
}
