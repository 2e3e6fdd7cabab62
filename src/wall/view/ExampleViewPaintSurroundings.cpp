// The last layers of a wall panel's paint pass: the soft shadow around the screens, the monitor
// banks beside the wall with the information box of the monitor under the cursor, and the marker
// the simulated matrix shows at the cursor while a window is carried.
#include "wall/view/ExampleView.h"

#include "wall/view/GdiPaint.h"

#include <QPainter>

#include <array>

namespace {

const QColor kSurroundOutline(0, 0, 0);
const QColor kMonitorFill(200, 200, 200);
const QColor kMonitorHighlightFill(205, 151, 205);
const QColor kMonitorTipFill(236, 244, 244);
const QString kMonitorFace = QStringLiteral("Microsoft Sans Serif");
constexpr int kMonitorTextHeight = 14;
constexpr int kMonitorTipTextHeight = 15;

// Grey levels of the shadow's lines: the top and left edges (K1, outermost line last), the
// bottom and right edges (K2, from the screens outwards).
constexpr std::array<int, 5> kShadowNearGreys = {110, 140, 175, 190, 220};
constexpr std::array<int, 7> kShadowFarGreys = {100, 120, 145, 165, 185, 195, 220};
// Darkening of the corners by the distance from the corner's inner pixel: the bottom-right one
// (K3) and the other three (K4).
constexpr std::array<int, 9> kShadowFarCorner = {170, 180, 190, 205, 220, 230, 240, 250, 255};
constexpr std::array<int, 8> kShadowNearCorners = {170, 180, 190, 205, 220, 240, 250, 255};
// Darkening along an information box's right and bottom edges (four steps outwards), then of
// its corner.
constexpr std::array<int, 11> kTipShadowSteps = {140, 170, 212, 240, 170, 205, 220, 240, 240, 250, 255};

// The box's five lines, from its top.
constexpr std::array<int, 5> kMonitorTipLineTops = {3, 20, 37, 54, 70};
constexpr int kMonitorTipTextLeft = 3;

// A one-pixel line of grey level g along a row from x0 up to, not including, x1.
void ShadowRow(QPainter& dc, int y, int x0, int x1, int grey)
{
    if (x1 > x0)
        dc.fillRect(QRect(x0, y, x1 - x0, 1), QColor(grey, grey, grey));
}

// The same along a column from y0 up to, not including, y1.
void ShadowColumn(QPainter& dc, int x, int y0, int y1, int grey)
{
    if (y1 > y0)
        dc.fillRect(QRect(x, y0, 1, y1 - y0), QColor(grey, grey, grey));
}

}  // namespace

CRect CExampleView::ScreenArea(int panel) const
{
    if (!CWallPanels::IsPanel(panel))
        return {};
    const tagPanelGeometry& geo = m_wall.geometry[panel];
    const auto& vert = geo.gridScreens.vecVert;
    if (vert.empty())
        return geo.rcWall;
    return {vert.front().x1, vert.front().y1, vert.back().x2, vert.back().y2};
}

// ---- Wall shadow -----------------------------------------------------------------------------

void CExampleView::DrawWallShadow(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const CRect area = ScreenArea(panel);
    DrawShadowFrame(dc, area.left - 4, area.top - 4, area.right + 1, area.bottom + 1);
}

void CExampleView::DrawShadowFrame(QPainter& dc, int l, int t, int r, int b)
{
    for (int p = 0; p < 5; ++p) {
        ShadowRow(dc, t + p - 1, l + 4, r + 1, kShadowNearGreys[4 - p]);
        ShadowColumn(dc, l + p - 1, t + 4, b, kShadowNearGreys[4 - p]);
    }
    for (int p = 0; p < 7; ++p)
        ShadowRow(dc, b + p, l + 5, r, kShadowFarGreys[p]);
    // The innermost right line starts a pixel higher and reaches the bottom line.
    ShadowColumn(dc, r, t + 4, b + 1, kShadowFarGreys[0]);
    for (int p = 1; p < 7; ++p)
        ShadowColumn(dc, r + p, t + 5, b, kShadowFarGreys[p]);

    // The corners fade out pixel by pixel over what lies beneath.
    CPixelDarkener darken(dc);
    for (int j = 0; j <= 6; ++j) {
        for (int i = 0; i <= 6 && j + i <= 8; ++i)
            darken.Darken(r + j, b + i, kShadowFarCorner[j + i]);
    }
    for (int j = 0; j <= 3; ++j) {
        for (int i = 0; i <= 3; ++i)
            darken.Darken(l - j + 3, t - i + 3, kShadowNearCorners[j + i]);
    }
    for (int j = 0; j <= 3; ++j) {
        for (int i = 0; i <= 6 && j + i <= 7; ++i)
            darken.Darken(l - j + 4, b + i, kShadowNearCorners[j + i]);
    }
    for (int j = 0; j <= 3; ++j) {
        for (int i = 0; i <= 6 && j + i <= 7; ++i)
            darken.Darken(r + j + 1, t - i + 4, kShadowNearCorners[j + i]);
    }
}

// ---- Monitor banks ---------------------------------------------------------------------------

void CExampleView::DrawMonitorBanks(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    if (!cfg.bBank1 && !cfg.bBank2)
        return;
    dc.save();
    dc.setFont(GdiFont(kMonitorFace, kMonitorTextHeight));
    if (cfg.bBank1) {
        for (const tagMonitorProp& monitor : m_wall.bank1[panel].monitors)
            DrawMonitor(dc, monitor);
    }
    if (cfg.bBank2) {
        for (const tagMonitorProp& monitor : m_wall.bank2[panel].monitors)
            DrawMonitor(dc, monitor);
    }
    dc.restore();
}

void CExampleView::DrawMonitor(QPainter& dc, const tagMonitorProp& monitor)
{
    const CRect& rc = monitor.rc;
    GdiRectangle(dc, rc, kSurroundOutline, monitor.bHighlight ? kMonitorHighlightFill : kMonitorFill);
    const QString label = monitor.Label();
    if (label.isEmpty())
        return;
    const CSize extent = GdiTextExtent(dc, label);
    const int x = rc.left + (rc.Width() - GdiTextWidth(dc.font(), label)) / 2;
    const int y = rc.top + (rc.Height() - extent.cy) / 3;
    const CRect clip{rc.left, rc.top, rc.right - 2, rc.bottom - 2};
    dc.setPen(kSurroundOutline);
    GdiTextOut(dc, x, y, label, &clip);
}

// ---- Information boxes -----------------------------------------------------------------------

void CExampleView::DrawMonitorTips(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    if (cfg.bBank1) {
        for (const tagMonitorProp& monitor : m_wall.bank1[panel].monitors) {
            if (monitor.bHover)
                DrawMonitorTip(dc, monitor);
        }
    }
    if (cfg.bBank2) {
        for (const tagMonitorProp& monitor : m_wall.bank2[panel].monitors) {
            if (monitor.bHover)
                DrawMonitorTip(dc, monitor);
        }
    }
}

void CExampleView::DrawMonitorTip(QPainter& dc, const tagMonitorProp& monitor)
{
    const CPoint cursor = CursorViewPoint();
    const CRect box{cursor.x, cursor.y + 20, cursor.x + 150, cursor.y + 110};
    GdiRectangle(dc, box, kSurroundOutline, kMonitorTipFill);
    DrawTipShadow(dc, box.left, box.top, box.right, box.bottom);

    const std::array<QString, 5> lines = MonitorInfoTexts(monitor);
    dc.save();
    dc.setFont(GdiFont(kMonitorFace, kMonitorTipTextHeight));
    dc.setPen(kSurroundOutline);
    for (size_t k = 0; k < lines.size(); ++k)
        GdiTextOut(dc, box.left + kMonitorTipTextLeft, box.top + kMonitorTipLineTops[k], lines[k], &box);
    dc.restore();
}

void CExampleView::DrawTipShadow(QPainter& dc, int left, int top, int right, int bottom)
{
    // The shadow falls 2 pixels right of and below the box and reaches 2 pixels further out.
    const int l = left + 2;
    const int t = top + 2;
    const int r = right + 4;
    const int b = bottom + 4;
    CPixelDarkener darken(dc);
    for (int i = 0; i < 4; ++i) {
        for (int x = l; x <= r - 5; ++x)
            darken.Darken(x, b + i - 4, kTipShadowSteps[i]);
    }
    for (int j = 0; j < 4; ++j) {
        for (int y = t; y <= b - 5; ++y)
            darken.Darken(r + j - 4, y, kTipShadowSteps[j]);
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4 && j + i < 7; ++i)
            darken.Darken(r + j - 4, b + i - 4, kTipShadowSteps[j + i + 4]);
    }
}

// ---- Drop marker -----------------------------------------------------------------------------

void CExampleView::DrawDropMarker(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelGrid& grid = m_wall.geometry[panel].gridScreens;
    if (grid.vecVert.size() < 2 || grid.vecHorz.size() < 2)
        return;
    if (CurrentCursor() != kCursorMove || m_wall.windows[panel].empty())
        return;
    const int w = grid.vecVert[1].x1 - grid.vecVert[0].x1;
    const int h = grid.vecHorz[1].y1 - grid.vecHorz[0].y1;
    const CPoint cursor = CursorViewPoint();
    const CRect marker{cursor.x - w / 8, cursor.y - h / 8, cursor.x + w / 8, cursor.y + h / 8};
    GdiRectangle(dc, marker, kSurroundOutline, Qt::NoBrush);
}
