// The windows the main frame hands to the wall view after reading them from the processor.
#include "wall/view/ExampleView.h"

void CExampleView::RestoreIpCardStreams(const tagWallWindow*, CMainFrame*)
{
}

void CExampleView::ScrollToGroup(int group)
{
    if (group == -1) {
        for (int g = CWallPanels::kPanelCount - 1; g >= 0; --g)
            ScrollToGroup(g);
        return;
    }
    if (!CWallPanels::IsPanel(group))
        return;
    const CRect& wall = m_wall.geometry[group].rcWall;
    ScrollToPosition({wall.left, wall.top});
}
