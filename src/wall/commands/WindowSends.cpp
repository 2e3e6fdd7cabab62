// A window's wall-pixel rectangle worked out from where it sits on the placement grid, and the
// sends after a maximise, a full screen and a restore.
#include "wall/commands/DeviceCalls.h"
#include "wall/view/ExampleView.h"

#include <cmath>
#include <cstdlib>

using wallcmd::ConvertedConfig;
using wallcmd::WindowAt;

void CExampleView::ComputeWindowWallRect(int index, int panel)
{
    tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return;
    const tagPanelConfig cfg = ConvertedConfig(Context().PanelConfig(panel), Context().ProcessorType());
    const int s = std::max(cfg.nLogSub, 1);
    const tagPanelGrid& grid = m_wall.geometry[panel].gridPlacement;
    // An edge on no line keeps 0: callers only ask this of windows that were just put on lines.
    CRect r{0, 0, 0, 0};
    for (int k = 0; k < static_cast<int>(grid.vecVert.size()); ++k) {
        const int x = grid.vecVert[k].x1;
        if (std::abs(x - item->rcWindow.left) <= 2)
            r.left = cfg.nUnitWidth * k / s;
        if (std::abs(x - item->rcWindow.right) <= 2)
            r.right = cfg.nUnitWidth * k / s - 1;
    }
    for (int k = 0; k < static_cast<int>(grid.vecHorz.size()); ++k) {
        const int y = grid.vecHorz[k].y1;
        if (std::abs(y - item->rcWindow.top) <= 2)
            r.top = cfg.nUnitHeight * k / s;
        if (std::abs(y - item->rcWindow.bottom) <= 2)
            r.bottom = cfg.nUnitHeight * k / s - 1;
    }
    item->rcWall = r;
}

int CExampleView::ComputeWindowWallRectScaled(int index, int bRestore)
{
    const int panel = Context().CurrentPanel();
    tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    const tagPanelConfig cfg = ConvertedConfig(Context().PanelConfig(panel), Context().ProcessorType());
    const tagPanelGeometry& geo = m_wall.geometry[panel];
    const std::vector<tagGridLine>& vert = geo.gridPlacement.vecVert;
    const std::vector<tagGridLine>& horz = geo.gridPlacement.vecHorz;
    const int s = std::max(cfg.nLogSub, 1);
    const int uW = cfg.nUnitWidth;
    const int uH = cfg.nUnitHeight;
    const int x0 = item->span.nLeftLine;
    const int x1 = item->span.nRightLine;
    const int y0 = item->span.nTopLine;
    const int y1 = item->span.nBottomLine;
    // Lines the grid does not have read as 0, so a damaged span gives a rectangle, not a crash.
    const auto X = [&vert](int k) { return k >= 0 && k < static_cast<int>(vert.size()) ? vert[k].x1 : 0; };
    const auto Y = [&horz](int k) { return k >= 0 && k < static_cast<int>(horz.size()) ? horz[k].y1 : 0; };
    const CRect& rw = item->rcWindow;

    if (item->bMaximumFlag || item->bFillGridFlag) {
        int left = x0 * uW / s;
        int width = (x1 - x0) * uW / s;
        if (std::abs(X(x0) - rw.left) > 2) {
            const int q = s * cfg.nCols != 0 ? geo.rcWall.Width() / (s * cfg.nCols) : 0;
            if (q != 0) {
                const int off = (uW / s) * (rw.left - X(x0)) / q;
                left += off;
                width = (uW / s) * (rw.right - X(x0)) / q - off;
            }
        }
        int top = y0 * uH / s;
        int height = (y1 - y0) * uH / s;
        // The vertical tolerance is one pixel, the horizontal one two.
        if (std::abs(Y(y0) - rw.top) >= 2) {
            const int q = s * cfg.nRows != 0 ? geo.rcWall.Height() / (s * cfg.nRows) : 0;
            if (q != 0) {
                const int off = (uH / s) * (rw.top - Y(y0)) / q;
                top += off;
                height = (uH / s) * (rw.bottom - Y(y0)) / q - off;
            }
        }
        if (width == 0)
            width = uW;
        if (height == 0)
            height = uH;
        item->bFillGridFlag = 1;
        item->rcWall = {left, top, left + width - 1, top + height - 1};
        return 1;
    }

    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int sw = X(1) - X(0);
    const int sh = Y(1) - Y(0);
    // The fractions are single precision: an edge that lies on a whole wall pixel comes out a
    // hair below it (0.9f of 1920 is 1727.99995), and cutting that off would lose the pixel.
    const auto edge = [s](int d, float f, int unit, int line0) {
        const double v = d * static_cast<double>(f) * unit / s + (line0 * unit / s);
        const double whole = std::round(v);
        return static_cast<int>(std::abs(v - whole) < 1e-3 ? whole : std::trunc(v));
    };
    int left, right, top, bottom;
    if (sw != 0 && sh != 0 && rw.Width() % sw == 0 && rw.Height() % sh == 0) {
        left = edge(dx, item->fFrac[0], uW, x0);
        right = left + (rw.Width() / sw) * uW / s - 1;
        top = edge(dy, item->fFrac[2], uH, y0);
        bottom = top + (rw.Height() / sh) * uH / s - 1;
    } else {
        left = edge(dx, item->fFrac[0], uW, x0);
        top = edge(dy, item->fFrac[2], uH, y0);
        // The right and bottom fractions give the line after the window's last pixel; rcWall
        // holds the last pixel itself, as the open of a drawn window sends it.
        const int rightEnd = edge(dx, item->fFrac[1], uW, x0);
        const int bottomEnd = edge(dy, item->fFrac[3], uH, y0);
        right = rightEnd - 1;
        bottom = bottomEnd - 1;
        // An edge held by a snap keeps the window's size from its other edge.
        const int ww = item->rcWall.Width();
        const int wh = item->rcWall.Height();
        if (item->snap[0].nState == 1)
            right = left + ww;
        else if (item->snap[1].nState == 1)
            left = rightEnd - ww - 1;
        if (item->snap[2].nState == 1)
            bottom = top + wh;
        else if (item->snap[3].nState == 1)
            top = bottomEnd - wh - 1;
        item->ResetEdgeSnaps();
    }
    item->rcWall = {left, top, right, bottom};
    if (bRestore)
        item->rcWall = item->rcWallSaved;
    return 1;
}

int CExampleView::SendMaximizedWindow(int index)
{
    const int panel = Context().CurrentPanel();
    const tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item || Context().ProcessorType() != 4)
        return 1;
    const int mode = Context().PanelMode(panel);
    if (!wallcmd::PlatformMode() && mode != 0)
        return 1;  // the panel's mode sends nothing
    const tagPanelConfig cfg = Context().PanelConfig(panel);
    return wallcmd::SendWindowRect(*item, panel, mode, wallcmd::WithGaps(item->rcWall, cfg), "最大化") ? 1 : 0;
}

int CExampleView::SendFullScreenWindow(int index)
{
    const int panel = Context().CurrentPanel();
    tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    const int type = Context().ProcessorType();
    const tagPanelConfig cfg = ConvertedConfig(Context().PanelConfig(panel), type);
    item->rcWall = {0, 0, cfg.nCols * cfg.nUnitWidth - 1, cfg.nRows * cfg.nUnitHeight - 1};
    const int group = wallcmd::CommandGroup(m_wall, *item, panel, type).Index();
    return wallcmd::SendWindowPlace(*item, group, type, Context().PanelMode(panel), item->rcWall, cfg, "全屏")
               ? 1
               : 0;
}

int CExampleView::SendRestoredWindow(int index)
{
    const int panel = Context().CurrentPanel();
    const tagWallWindow* item = WindowAt(m_wall, panel, index);
    if (!item)
        return 1;
    const int type = Context().ProcessorType();
    const int group = wallcmd::CommandGroup(m_wall, *item, panel, type).Index();
    return wallcmd::SendWindowPlace(*item, group, type, Context().PanelMode(panel), item->rcWall,
                                    Context().PanelConfig(panel), "还原")
               ? 1
               : 0;
}
