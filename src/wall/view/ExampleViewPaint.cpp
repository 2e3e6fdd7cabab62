// The paint pass of the wall view: the back buffer, the zoom factor of the texts and the order
// of the layers.
#include "wall/view/ExampleView.h"

#include "wall/view/GdiPaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

int g_bWindowEcho = 0;

namespace {

const QColor kBackground(220, 220, 220);

}  // namespace

void CExampleView::SetPaintContext(IWallPaintContext* context)
{
    m_paint = context ? context : m_defaults.paint.get();
}

CExampleView::tagPassLook CExampleView::ReadPassLook() const
{
    const tagDisplaySettings settings = m_paint->DisplaySettings();
    const int height = settings.nWindowFontHeight;
    return {settings.nWindowBackColorEnable, settings.crWindowBackColor,
            {m_paint->ScaleSize(height), height, m_paint->MatrixControl()}};
}

int CExampleView::GetZoomRatio(const tagZoomSteps& zoom, float& ratio)
{
    ratio = 1.0f;
    const int n = static_cast<int>(zoom.steps.size());
    if (n > 0) {
        const int i = std::clamp(zoom.nCurrent, 0, n - 1);
        // A damaged ladder (a base level outside it, or of no width) keeps the texts' own size
        // instead of dividing by nothing.
        if (zoom.nBase >= 0 && zoom.nBase < n && zoom.steps[zoom.nBase].szScroll.cx != 0)
            ratio = static_cast<float>(static_cast<double>(zoom.steps[i].szScroll.cx) / zoom.steps[zoom.nBase].szScroll.cx);
    }
    return 1;
}

void CExampleView::paintEvent(QPaintEvent* event)
{
    if (!m_bInitialised)
        return;
    PaintWall(event->region());
    QPainter screen(viewport());
    for (const QRect& rect : event->region())
        screen.drawImage(rect, m_backBuffer, rect);
}

void CExampleView::PaintWall(const QRegion& exposed)
{
    if (!m_bInitialised)
        return;
    const int type = m_context->ProcessorType();
    const int panel = m_context->CurrentPanel();
    const tagPanelConfig cfg = m_context->PanelConfig(panel);

    // The zoom level of the panel's present layout sets how large the texts of this pass are.
    float ratio = 1.0f;
    if (CWallPanels::IsPanel(panel))
        GetZoomRatio(m_layout.ZoomSteps(panel, CWallLayout::LayoutKind(cfg)), ratio);
    m_paint->SetZoomFactor(ratio);
    const tagPassLook look = ReadPassLook();
    m_pass = &look;
    struct PassEnd {
        const tagPassLook*& pass;
        const CBodyCover*& cover;
        ~PassEnd()
        {
            pass = nullptr;
            cover = nullptr;
        }
    } passEnd{m_pass, m_bodyCover};

    const QSize client = viewport()->size();
    if (client.isEmpty())
        return;
    if (m_backBuffer.size() != client)
        m_backBuffer = QImage(client, QImage::Format_RGB32);

    QPainter dc(&m_backBuffer);
    const QRegion area = exposed.intersected(QRect(QPoint(0, 0), client));
    dc.setClipRegion(area);
    const CPoint scroll = GetScrollPosition();
    const bool wall = (type == 0 || type == 2 || type == 4 || type == 5) && CWallPanels::IsPanel(panel);
    const int mode = wall ? m_context->PanelMode(panel) : 0;
    const bool outputWindows = wall && m_paint->MatrixControl() && mode == 2;
    // Opaque windows hide what lies under them: neither the background, the screen ground nor a
    // body under one is filled.
    std::optional<CBodyCover> cover;
    if (wall && !m_bPaintWholeLayers && (mode == 0 || mode == 4 || outputWindows)) {
        const QRectF clip = QRectF(area.boundingRect()).translated(scroll.x, scroll.y);
        cover.emplace(PaintedWindowLayers(panel, outputWindows, clip));
        m_bodyCover = &*cover;
    }
    // The screen area is filled by the screen layer: the background goes only around it.
    QRegion background = area;
    if (wall)
        background -= ToQRect(ScreenArea(panel)).translated(-scroll.x, -scroll.y);
    if (cover)
        background -= cover->Opaque().translated(-scroll.x, -scroll.y);
    for (const QRect& rect : background)
        dc.fillRect(rect, kBackground);
    dc.translate(-scroll.x, -scroll.y);

    switch (type) {
    case 0:
    case 2:
    case 4:
    case 5: {
        if (!wall)
            break;
        DrawScreens(dc, panel);
        if (mode == 0 || mode == 4) {
            if (type == 5)
                DrawMixMatrixWindows(dc, panel);
            else
                DrawProcessorWindows(dc, panel);
        }
        if (outputWindows)
            DrawOutputModeWindows(dc, panel);
        if (mode != 2 && m_paint->ShowScreenNames(panel))
            DrawScreenNames(dc, panel);
        DrawWallShadow(dc, panel);
        DrawMonitorBanks(dc, panel);
        DrawMonitorTips(dc, panel);
        if (type == 2)
            DrawDropMarker(dc, panel);
        DrawRubberBand(dc);
        break;
    }
    case 1:
    case 3:
        DrawOutputChannelGrid(dc, CursorViewPoint());
        DrawOutputChannelRoutes(dc);
        DrawOutputChannelHeaders(dc);
        break;
    default:
        break;
    }
}

void CExampleView::DrawRubberBand(QPainter& dc)
{
    if (!bRubberBand)
        return;
    CRect band = rcRubberBand;
    band.NormalizeRect();
    dc.save();
    dc.setPen(QPen(Qt::white, 1, Qt::DashLine));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(band.left, band.top, band.Width(), band.Height());
    dc.restore();
}
