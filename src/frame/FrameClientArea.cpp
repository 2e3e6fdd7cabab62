/*
 * Keeps each direct child that has the id AFX_IDW_PANE_FIRST and is not a separate window
 * stretched over the whole area whenever the size changes.
 */
#include "frame/FrameClientArea.h"

#include "app/ControlId.h"

CFrameClientArea::CFrameClientArea(QWidget* parent) : QWidget(parent)
{
}

void CFrameClientArea::RecalcLayout()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(child) == AFX_IDW_PANE_FIRST && !child->isWindow())
            child->setGeometry(rect());
    }
}

void CFrameClientArea::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first; rect() already gives the new size here, so the children are
    // fitted to it.
    QWidget::resizeEvent(event);
    RecalcLayout();
}
