#include "wall/view/GdiPaint.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QStaticText>
#include <QPainter>

#include <algorithm>

void GdiRectangle(QPainter& dc, const CRect& rc, const QColor& pen, const QBrush& brush)
{
    const int w = rc.Width();
    const int h = rc.Height();
    if (w < 1 || h < 1)
        return;
    if (w > 2 && h > 2)
        dc.fillRect(QRect(rc.left + 1, rc.top + 1, w - 2, h - 2), brush);
    // The border as four fills: a pen stroke would depend on the painter's pen rules.
    dc.fillRect(QRect(rc.left, rc.top, w, 1), pen);
    dc.fillRect(QRect(rc.left, rc.bottom - 1, w, 1), pen);
    dc.fillRect(QRect(rc.left, rc.top, 1, h), pen);
    dc.fillRect(QRect(rc.right - 1, rc.top, 1, h), pen);
}

void GdiLine(QPainter& dc, const CPoint& from, const CPoint& to)
{
    if (from == to)
        return;
    // Step back one pixel from the end along the line's direction.
    const int dx = (to.x > from.x) - (to.x < from.x);
    const int dy = (to.y > from.y) - (to.y < from.y);
    dc.drawLine(from.x, from.y, to.x - dx, to.y - dy);
}

namespace {

// Labels and captions repeat on every pass, and shaping a text costs far more than drawing it:
// the painted texts are laid out once per font and kept, with the font's cell height. Painting
// runs on the user-interface thread only; a font's texts are emptied when they grow past what a
// busy wall shows.
struct tagLaidOutText {
    QStaticText text;
    QRect ink;  // every pixel the text can touch, its cell's top-left corner at (0, 0)
};

struct tagFontTexts {
    int nCellHeight = 0;
    int nAscent = 0;
    QHash<QString, tagLaidOutText> texts;
};

tagFontTexts& TextsOf(const QFont& font)
{
    static QHash<QFont, tagFontTexts> cache;
    auto it = cache.find(font);
    if (it == cache.end()) {
        const QFontMetrics metrics(font);
        it = cache.insert(font, {std::max(1, metrics.height()), metrics.ascent(), {}});
    }
    return *it;
}

// Glyphs may reach a little past the bounds the font reports for them (rounding, smoothing): a
// text is taken as fitting its clip only with this much room on every side.
constexpr int kInkMargin = 2;

const tagLaidOutText& LaidOutText(tagFontTexts& fontTexts, const QFont& font, const QString& text)
{
    QHash<QString, tagLaidOutText>& texts = fontTexts.texts;
    auto it = texts.find(text);
    if (it == texts.end()) {
        if (texts.size() >= 8192)
            texts.clear();
        tagLaidOutText laidOut{QStaticText(text), {}};
        laidOut.text.setTextFormat(Qt::PlainText);
        laidOut.text.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.text.prepare(QTransform(), font);
        const QRect bounds = QFontMetrics(font).boundingRect(text).translated(0, fontTexts.nAscent);
        const QRect cell(0, 0, std::max(1, qRound(laidOut.text.size().width())), fontTexts.nCellHeight);
        laidOut.ink = bounds.united(cell).adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
        it = texts.insert(text, laidOut);
    }
    return *it;
}

}  // namespace

int GdiTextWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return qRound(LaidOutText(TextsOf(font), font, text).text.size().width());
}

CGdiTextWriter::CGdiTextWriter(QPainter& dc) : m_dc(dc)
{
}

CGdiTextWriter::~CGdiTextWriter()
{
    if (m_bClipSet)
        m_dc.restore();
}

void CGdiTextWriter::TextOut(int x, int y, const QString& text, const CRect* clip)
{
    if (text.isEmpty())
        return;
    const QFont font = m_dc.font();
    tagFontTexts& fontTexts = TextsOf(font);
    const tagLaidOutText& laidOut = LaidOutText(fontTexts, font, text);
    const QRect cell(x, y, std::max(1, qRound(laidOut.text.size().width())), fontTexts.nCellHeight);
    const QRect clipRect = clip ? ToQRect(*clip) : QRect();
    if (clip && (!clipRect.isValid() || !clipRect.intersects(cell)))
        return;
    // A clip costs the painter far more than the text it clips: a text that stays inside its
    // clip is drawn without one, and texts in a row with the same clip share one.
    const bool inside = clip && clipRect.contains(laidOut.ink.translated(x, y));
    const bool keep = m_bClipSet && clip && clipRect == m_clip;
    if (m_bClipSet && !keep) {
        m_dc.restore();
        m_bClipSet = false;
    }
    if (clip && !inside && !m_bClipSet) {
        m_dc.save();
        m_dc.setClipRect(clipRect, Qt::IntersectClip);
        m_clip = clipRect;
        m_bClipSet = true;
    }
    m_dc.drawStaticText(cell.topLeft(), laidOut.text);
}

void GdiTextOut(QPainter& dc, int x, int y, const QString& text, const CRect* clip)
{
    CGdiTextWriter(dc).TextOut(x, y, text, clip);
}

CSize GdiTextExtent(const QPainter& dc, const QString& text)
{
    const QFontMetrics fm = dc.fontMetrics();
    return {fm.horizontalAdvance(text), fm.height()};
}

QFont GdiFont(const QString& face, int height)
{
    QFont font;
    if (!face.isEmpty())
        font.setFamily(face);
    font.setPixelSize(std::max(1, height));
    return font;
}

CPixelDarkener::CPixelDarkener(QPainter& dc)
{
    QPaintDevice* device = dc.device();
    if (!device || device->devType() != QInternal::Image)
        return;
    m_image = static_cast<QImage*>(device);
    m_toDevice = dc.deviceTransform();
    const QRegion all(m_image->rect());
    m_clip = dc.hasClipping() ? m_toDevice.map(dc.clipRegion()).intersected(all) : all;
}

void CPixelDarkener::Darken(int x, int y, int f)
{
    if (!m_image)
        return;
    const QPoint p = m_toDevice.map(QPoint(x, y));
    if (!m_clip.contains(p))
        return;
    const QRgb pixel = m_image->pixel(p);
    m_image->setPixel(p, qRgba(qRed(pixel) * f / 255, qGreen(pixel) * f / 255, qBlue(pixel) * f / 255, qAlpha(pixel)));
}
