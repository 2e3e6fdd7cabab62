// Painting the windows of a panel: bodies, captions, caption buttons, picture dividers, the
// live preview and the audio mark.
#include "wall/view/ExampleView.h"

#include "app/Colorref.h"
#include "cameras/JpegFrameCache.h"
#include "devices/cximage/CxImage.h"
#include "wall/view/GdiPaint.h"

#include <QPainter>

namespace {

const QColor kWindowBlack(0, 0, 0);
const QColor kWindowWhite(255, 255, 255);
const QColor kCaptionIdle(130, 130, 150);
const QColor kLockedBody(0, 0, 200, 100);
const QColor kDivider(64, 64, 64);

constexpr int kCaption = tagWallWindow::kCaptionHeight;
constexpr int kButton = tagWallWindow::kButtonWidth;
constexpr int kStripWidth = 4 * kButton;

bool IsQuarterKind(int kind)
{
    return kind == 6 || kind == 15 || kind == 17;
}

bool IsCardKind(int kind)
{
    return kind == 11 || kind == 14;
}

QPen DividerPen()
{
    return QPen(kDivider, 1, Qt::DashLine);
}

CPoint CentreOf(const CRect& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// The pixels a window body fills: a plain one from one pixel below the window's top to its
// bottom edge, a locked one from its top; both take in the right edge.
QRect BodyPixelsOfWindow(const tagWallWindow& window, bool locked)
{
    const CRect& rc = window.rcWindow;
    if (locked)
        return rc.Width() > 0 && rc.Height() > 0 ? QRect(rc.left, rc.top, rc.Width() + 1, rc.Height() + 1) : QRect();
    return ToQRect({rc.left, rc.top + 1, rc.right + 1, rc.bottom + 1});
}

// Whether a pass over the part of the view within `clip` (empty: all of it) draws the window:
// a drag step's pass leaves out the windows that do not reach into it.
bool PassReachesWindow(const QRectF& clip, const CRect& r)
{
    return clip.isEmpty() || clip.intersects(QRectF(r.left - 4, r.top - 4, r.Width() + 9, r.Height() + 9));
}

}  // namespace

// ---- Window parts --------------------------------------------------------------------------

void CExampleView::DrawWindowBody(QPainter& dc, const tagWallWindow& window, const QRegion* part)
{
    const tagPassLook look = PassLook();
    const COLORREF fill = look.bWindowBackColor ? look.crWindowBackColor : window.clrFill;
    const CRect& rc = window.rcWindow;
    GdiRectangle(dc, {rc.left, rc.top + 1, rc.right + 1, rc.bottom + 1}, kWindowBlack, ColorrefToQColor(fill), part);
}

void CExampleView::DrawLockedWindowBody(QPainter& dc, const tagWallWindow& window, const QRegion* part)
{
    const CRect& rc = window.rcWindow;
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    // Half-transparent, so the grid under the window shows through; the outline covers one
    // pixel more than the fill on the right and at the bottom.
    FillWithin(dc, QRect(rc.left, rc.top, rc.Width(), rc.Height()), kLockedBody, part);
    FillWithin(dc, QRect(rc.left, rc.top, rc.Width() + 1, 1), kWindowBlack, part);
    FillWithin(dc, QRect(rc.left, rc.bottom, rc.Width() + 1, 1), kWindowBlack, part);
    FillWithin(dc, QRect(rc.left, rc.top, 1, rc.Height() + 1), kWindowBlack, part);
    FillWithin(dc, QRect(rc.right, rc.top, 1, rc.Height() + 1), kWindowBlack, part);
    if (!m_bitmaps.imgLock.isNull())
        dc.drawImage(rc.left + 2, rc.top + 15, m_bitmaps.imgLock);
}

void CExampleView::DrawCaptionButtons(QPainter& dc, const tagWallWindow& window)
{
    const CRect& rc = window.rcWindow;
    const int width = rc.Width();
    const QImage& strip = m_bitmaps.imgButtons;
    if (!strip.isNull()) {
        if (width >= kStripWidth) {
            dc.drawImage(rc.right - kStripWidth, rc.top + 2, strip);
        } else if (width - 1 > 0) {
            // A narrow window shows the right end of the strip: the close button first.
            dc.drawImage(QPoint(rc.right - width + 1, rc.top + 2), strip,
                         QRect(kStripWidth - (width - 1), 0, width - 1, kButton));
        }
    }
    const struct {
        int state;
        const QImage& image;
        int offset;
    } pressed[] = {
        {window.nBtnRestoreState, m_bitmaps.imgRestoreDown, 4 * kButton},
        {window.nBtnMaxState, m_bitmaps.imgMaxDown, 3 * kButton},
        {window.nBtnFullState, m_bitmaps.imgFullDown, 2 * kButton},
        {window.nBtnCloseState, m_bitmaps.imgCloseDown, kButton},
    };
    for (const auto& button : pressed) {
        if (button.state && !button.image.isNull())
            dc.drawImage(QRect(rc.right - button.offset, rc.top + 3, kButton, kButton), button.image);
    }
}

void CExampleView::DrawAudioMark(QPainter& dc, const tagWallWindow& window)
{
    const CRect& rc = window.rcWindow;
    if (rc.Width() < 42 || m_bitmaps.imgAudioMark.isNull())
        return;
    tagMixOutput output;
    int device = 0;
    if (!m_paint->FindLogicalOutput(window.nPos, output) || !m_paint->DeviceOutputOfWindow(output.nPhysical, device))
        return;
    dc.drawImage(QPoint(rc.right - 16, rc.top + 1), m_bitmaps.imgAudioMark, QRect(0, 0, kButton, kButton));
}

void CExampleView::DrawPreviewFrame(QPainter& dc, const tagWallWindow& window)
{
    const CJpegFrameCache* cache = m_paint->FrameCache();
    if (!cache || window.nSource < 1 || window.nSource > CJpegFrameCache::kMaxChannel)
        return;
    const CRect& rc = window.rcWindow;
    const QRect target(rc.left + 2, rc.top + kCaption, (rc.right - 1) - (rc.left + 2), (rc.bottom - 1) - (rc.top + kCaption));
    if (target.width() <= 0 || target.height() <= 0)
        return;
    // The picture is drawn inside WithFrame: no preview worker can free it in the middle of the
    // stretch. The part's width and height are right - left and bottom - top, one pixel short of
    // the part, as preview pictures have always been stretched.
    cache->WithFrame(window.nSource, [&](const CxImage& image, const CRect& part) {
        image.Stretch(&dc, target.x(), target.y(), target.width(), target.height(), part.left, part.top, part.Width(),
                      part.Height(), SRCCOPY);
    });
}

int CExampleView::FindCameraCellOfWindow(const tagWallWindow& window, int* picture) const
{
    const int* cut = window.rcSourceCut;
    return FindCameraCellOfRect(window.nSource, cut[0], cut[1], cut[2], cut[3], picture);
}

int CExampleView::FindCameraCellOfRect(int input, int x, int width, int y, int height, int* picture) const
{
    const std::vector<tagPictureRegion> regions = m_paint->PictureRegions(input);
    for (size_t i = 0; i < regions.size(); ++i) {
        const tagPictureRegion& r = regions[i];
        if (r.x == x && r.cx == width && r.y == y && r.cy == height) {
            if (picture)
                *picture = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

void CExampleView::DrawCardSplitLines(QPainter& dc, const tagWallWindow& window)
{
    int picture = 0;
    if (FindCameraCellOfWindow(window, &picture))
        return;
    DrawCardSplitLinesAlways(dc, window);
}

void CExampleView::DrawCardSplitLinesAlways(QPainter& dc, const tagWallWindow& window)
{
    const CRect& rc = window.rcWindow;
    const int l = rc.left;
    const int t = rc.top;
    const int w = rc.Width();
    const int h = rc.Height();
    dc.save();
    dc.setPen(DividerPen());
    switch (m_paint->SourceSplitCount(window.nSource)) {
    case 9:
        for (int i = 1; i <= 2; ++i)
            GdiLine(dc, {l + (w * i) / 3, t + kCaption}, {l + (w * i) / 3, t + h});
        for (int j = 1; j <= 2; ++j)
            GdiLine(dc, {l, t + (h * j) / 3}, {rc.right, t + (h * j) / 3});
        break;
    case 4:
        GdiLine(dc, {l + w / 2, t + kCaption}, {l + w / 2, t + h});
        GdiLine(dc, {l, t + h / 2}, {rc.right, t + h / 2});
        break;
    case 2:
        GdiLine(dc, {l, t + h / 2}, {rc.right, t + h / 2});
        break;
    default:
        break;
    }
    dc.restore();
}

void CExampleView::DrawQuadCross(QPainter& dc, const tagWallWindow& window)
{
    const CRect& rc = window.rcWindow;
    dc.save();
    dc.setPen(DividerPen());
    GdiLine(dc, {rc.left + rc.Width() / 2, rc.top + kCaption}, {rc.left + rc.Width() / 2, rc.bottom});
    GdiLine(dc, {rc.left, rc.top + rc.Height() / 2}, {rc.right, rc.top + rc.Height() / 2});
    dc.restore();
}

// ---- Captions ------------------------------------------------------------------------------

namespace {

void DrawCaptionStrip(QPainter& dc, const tagWallWindow& window)
{
    const QColor fill = window.bSelected ? ColorrefToQColor(window.clrCaption) : kCaptionIdle;
    GdiRectangle(dc, window.rcCaption, kWindowBlack, fill);
}

}  // namespace

// White text at the window's top-left in the window font, made smaller where its lines are
// higher than the caption bar, clipped to the window; the pen and font go back as they were.
// A caption longer than the bar leaves it (up to the buttons, when the window shows them) ends
// in an ellipsis, and the view keeps it whole for the window's tool tip.
void CExampleView::DrawCaptionText(QPainter& dc, const tagWallWindow& window, const QString& text, bool buttons)
{
    const QFont font = dc.font();
    dc.setFont(FontFittingHeight(font, kCaption));
    dc.setPen(kWindowWhite);
    const int left = window.rcWindow.left + 3;
    const int room = (buttons ? window.rcWindow.right - kStripWidth : window.rcWindow.right) - 2 - left;
    const QString shown = FittedCaption(text, dc.font(), room);
    if (shown == text)
        m_shortenedCaptions.erase(window.nPos);
    else
        m_shortenedCaptions[window.nPos] = text;
    GdiTextOut(dc, left, window.rcWindow.top, shown, &window.rcWindow);
    dc.setPen(kWindowBlack);
    dc.setFont(font);
}

QString CExampleView::ShortenedCaptionAt(const CPoint& point) const
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return QString();
    // The topmost window's caption bar under the point: the last drawn.
    const auto& windows = m_wall.windows[panel];
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const CRect& r = it->rcWindow;
        if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom)
            continue;
        if (point.y >= r.top + kCaption)
            return QString();
        const auto found = m_shortenedCaptions.find(it->nPos);
        return found == m_shortenedCaptions.end() ? QString() : found->second;
    }
    return QString();
}

void CExampleView::DrawQuarterWindow(QPainter& dc, tagWallWindow& window, const QRegion* part)
{
    if (window.bLocked)
        DrawLockedWindowBody(dc, window, part);
    else
        DrawWindowBody(dc, window, part);
    const CRect& rc = window.rcWindow;
    dc.save();
    dc.setPen(DividerPen());
    for (int k = 1; k <= 3; ++k) {
        const int x = rc.left + k * (rc.Width() / 4);
        GdiLine(dc, {x, rc.top}, {x, rc.bottom});
    }
    dc.restore();
    DrawCaptionStrip(dc, window);
    DrawCaptionText(dc, window, WindowCaptionText(window, window.nGroup), true);
    DrawQuarterWindowLabels(dc, window, window.nGroup);
}

// ---- Window passes -------------------------------------------------------------------------

std::vector<CBodyCover::tagLayer> CExampleView::PaintedWindowLayers(int panel, bool outputWindows,
                                                                    const QRectF& clip) const
{
    std::vector<CBodyCover::tagLayer> layers;
    if (!CWallPanels::IsPanel(panel))
        return layers;
    // The mixed matrix's pass draws every body plain; the output windows lock only the quarter
    // ones; the processor's pass leaves out the windows away from the part it paints.
    const bool mix = !outputWindows && m_context->ProcessorType() == 5;
    const auto& windows = m_wall.windows[panel];
    layers.reserve(windows.size());
    for (const tagWallWindow& window : windows) {
        bool locked = window.bLocked != 0;
        if (mix)
            locked = false;
        else if (outputWindows)
            locked = locked && (window.nKind == 6 || window.nKind == 15);
        CBodyCover::tagLayer layer;
        layer.body = BodyPixelsOfWindow(window, locked);
        layer.opaque = !locked;
        layer.caption = ToQRect(window.rcCaption);
        layer.drawn = mix || outputWindows || PassReachesWindow(clip, window.rcWindow);
        layers.push_back(layer);
    }
    return layers;
}

std::optional<QRegion> CExampleView::BodyPartOf(size_t index, const tagWallWindow& window, bool locked) const
{
    if (!m_bodyCover)
        return std::nullopt;
    return m_bodyCover->BodyPart(index, BodyPixelsOfWindow(window, locked));
}

int CExampleView::ScreenUnderCentre(const tagWallWindow& window) const
{
    int row = 0;
    int col = 0;
    int screen = 0;
    const CPoint centre = CentreOf(window.rcWindow);
    HitTestScreen(centre.x, centre.y, row, col, screen);
    return screen;
}

namespace {

// The window font of a pass: the interface face at the window text height for the zoom.
QFont WindowFont(const IWallPaintContext& paint)
{
    return GdiFont(paint.InterfaceFace(), paint.ScaleSize(paint.DisplaySettings().nWindowFontHeight));
}

}  // namespace

void CExampleView::DrawProcessorWindows(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const int type = m_context->ProcessorType();
    const bool echo = m_paint->WindowEcho() != 0;
    dc.save();
    dc.setFont(WindowFont(*m_paint));
    dc.setPen(kWindowBlack);
    // A pass over part of the viewport (a drag step) draws only the windows reaching into it;
    // every window's kind is still taken from its input.
    const QRectF clip = dc.hasClipping() ? dc.clipBoundingRect() : QRectF();
    auto& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        tagWallWindow& window = windows[i];
        if (type == 4) {
            tagPaintSource source;
            if (m_paint->FindSource(window.nSource, source))
                window.nKind = source.nType;
        }
        if (!PassReachesWindow(clip, window.rcWindow))
            continue;
        const std::optional<QRegion> part = BodyPartOf(i, window, window.bLocked != 0);
        const QRegion* body = part ? &*part : nullptr;
        if (IsQuarterKind(window.nKind)) {
            DrawQuarterWindow(dc, window, body);
            if (echo)
                DrawPreviewFrame(dc, window);
        } else {
            if (window.bLocked)
                DrawLockedWindowBody(dc, window, body);
            else
                DrawWindowBody(dc, window, body);
            if (IsCardKind(window.nKind))
                DrawCardSplitLines(dc, window);
            DrawCaptionStrip(dc, window);
            DrawCaptionText(dc, window, WindowCaptionText(window, panel), true);
            if (type == 2 || type == 4) {
                DrawWindowLabels(dc, window, panel);
                if (echo)
                    DrawPreviewFrame(dc, window);
            }
        }
        DrawCaptionButtons(dc, window);
    }
    dc.restore();
}

void CExampleView::DrawMixMatrixWindows(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    dc.save();
    dc.setFont(WindowFont(*m_paint));
    dc.setPen(kWindowBlack);
    auto& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        tagWallWindow& window = windows[i];
        int kind = window.nKind;
        const std::optional<QRegion> part = BodyPartOf(i, window, false);
        DrawWindowBody(dc, window, part ? &*part : nullptr);
        const int screen = ScreenUnderCentre(window);

        tagMixOutput record;
        if (m_paint->FindOutputRecord2(window.nSignalId, record)) {
            window.nSource = record.nPhysical;
            tagPaintSource source;
            if (m_paint->FindSource(window.nSource, source))
                kind = source.nType;
        }
        window.nKind = kind;
        if (IsCardKind(kind))
            DrawCardSplitLinesAlways(dc, window);

        DrawCaptionStrip(dc, window);
        DrawCaptionText(dc, window, QStringLiteral("Channel %1").arg(screen), false);

        int physical = window.nSource;
        tagMixOutput logical;
        if (m_paint->FindLogicalOutput(screen, logical)) {
            window.nSource = logical.nPhysical;
            physical = logical.nPhysical;
        }
        DrawMixWindowLabels(dc, window, physical, screen);
        DrawAudioMark(dc, window);
    }
    dc.restore();
}

void CExampleView::DrawOutputModeWindows(QPainter& dc, int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const int type = m_context->ProcessorType();
    dc.save();
    dc.setFont(WindowFont(*m_paint));
    dc.setPen(kWindowBlack);
    auto& windows = m_wall.windows[panel];
    for (size_t i = 0; i < windows.size(); ++i) {
        tagWallWindow& window = windows[i];
        const bool quarter = window.nKind == 6 || window.nKind == 15;
        const std::optional<QRegion> part = BodyPartOf(i, window, quarter && window.bLocked);
        if (quarter) {
            DrawQuarterWindow(dc, window, part ? &*part : nullptr);
        } else {
            DrawWindowBody(dc, window, part ? &*part : nullptr);
            DrawCaptionStrip(dc, window);
            const int screen = ScreenUnderCentre(window);
            QString caption = window.Name();
            if (type == 5) {
                caption = QStringLiteral("Channel %1").arg(screen);
                tagMixOutput logical;
                if (m_paint->FindLogicalOutput(screen, logical))
                    caption = QStringLiteral("Channel %1").arg(logical.nPhysical);
            }
            DrawCaptionText(dc, window, caption, type != 5);
            if (window.nKind == 9 && (type == 2 || type == 4))
                DrawQuadCross(dc, window);
            DrawOutputModeLabels(dc, window, panel);
        }
        if (type == 5)
            DrawAudioMark(dc, window);
        else
            DrawCaptionButtons(dc, window);
    }
    dc.restore();
}
