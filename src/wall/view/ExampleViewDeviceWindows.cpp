// The windows the main frame hands to the wall view after reading them from the processor.
#include "wall/view/ExampleView.h"

#include <algorithm>

void CExampleView::SendWindowToDevice(tagWallWindow item, int bMove, int bResize, int x, int y)
{
    (void)x;
    (void)y;
    if (bMove || bResize)
        return;  // Placing a window on the processor comes with the window commands.
    const int panel = item.nGroup;
    if (!CWallPanels::IsPanel(panel))
        return;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    item.UpdateCaptionRects();
    const auto same = std::find_if(windows.begin(), windows.end(),
                                   [&item](const tagWallWindow& w) { return w.nPos == item.nPos; });
    if (same != windows.end())
        windows.erase(same);
    windows.push_back(item);
    InvalidateView();
}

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
