#include "wall/view/GdiPaint.h"

#include "platform/StringKey.h"
#include "ui/FittedText.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QStaticText>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace {

template <typename Fill>
void FillRectWithin(QPainter& dc, const QRect& rect, const Fill& fill, const QRegion* within)
{
    if (!within) {
        dc.fillRect(rect, fill);
        return;
    }
    for (const QRect& part : *within) {
        const QRect piece = part.intersected(rect);
        if (!piece.isEmpty())
            dc.fillRect(piece, fill);
    }
}

}  // namespace

void FillWithin(QPainter& dc, const QRect& rect, const QColor& colour, const QRegion* within)
{
    FillRectWithin(dc, rect, colour, within);
}

void GdiRectangle(QPainter& dc, const CRect& rc, const QColor& pen, const QBrush& brush, const QRegion* within)
{
    const int w = rc.Width();
    const int h = rc.Height();
    if (w < 1 || h < 1)
        return;
    if (w > 2 && h > 2)
        FillRectWithin(dc, QRect(rc.left + 1, rc.top + 1, w - 2, h - 2), brush, within);
    // The border as four fills: a pen stroke would depend on the painter's pen rules.
    FillRectWithin(dc, QRect(rc.left, rc.top, w, 1), pen, within);
    FillRectWithin(dc, QRect(rc.left, rc.bottom - 1, w, 1), pen, within);
    FillRectWithin(dc, QRect(rc.left, rc.top, 1, h), pen, within);
    FillRectWithin(dc, QRect(rc.right - 1, rc.top, 1, h), pen, within);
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
// the painted texts are laid out once per font and kept, with the font's cell height. Blending a
// text's glyphs one by one costs far more again than copying finished pixels, so each text also
// keeps its picture in each colour it is drawn in: the glyphs drawn once onto a clear image,
// which later passes lay over the wall. Over a plain opaque pen the two give the same pixels.
// Painting runs on the user-interface thread only; a font's texts are emptied when they grow
// past what a busy wall shows, and the pictures are bounded by kPictureBudget.
struct tagTextPicture {
    QRgb color = 0;
    bool bSmooth = true;  // drawn with text antialiasing
    bool bUsed = true;    // drawn since pictures were last dropped
    QImage image;         // the text's pixels, trimmed to those it sets; null for none
    QPoint offset;        // the image's top-left corner from the cell's top-left corner
};

struct tagLaidOutText {
    QStaticText text;
    QRect ink;  // every pixel the text can touch, its cell's top-left corner at (0, 0)
    std::vector<tagTextPicture> pictures;
    // The text as it last fitted a room (FittedCaption): a caption fits the same bar pass after
    // pass, and shortening it means shaping it again.
    std::optional<int> fitRoom;
    QString fitted;
};

struct tagFontTexts {
    int nCellHeight = 0;
    int nAscent = 0;
    QHash<platform::StringKey, tagLaidOutText> texts;
};

struct tagTextStore {
    QHash<QFont, tagFontTexts> fonts;
    // The font asked for last and its texts: a pass asks for one font many times in a row.
    // Only TextsOf adds fonts, and it sets these again whenever it does.
    QFont lastFont;
    tagFontTexts* pLastTexts = nullptr;
    qint64 nPictureBytes = 0;
};

tagTextStore& Store()
{
    static tagTextStore store;
    return store;
}

// A busy wall of 256 windows keeps about 6 MB of pictures.
constexpr qint64 kPictureBudget = qint64(48) << 20;

tagFontTexts& TextsOf(const QFont& font)
{
    tagTextStore& store = Store();
    if (store.pLastTexts && store.lastFont == font)
        return *store.pLastTexts;
    QHash<QFont, tagFontTexts>& cache = store.fonts;
    auto it = cache.find(font);
    if (it == cache.end()) {
        const QFontMetrics metrics(font);
        it = cache.insert(font, {std::max(1, metrics.height()), metrics.ascent(), {}});
    }
    store.lastFont = font;
    store.pLastTexts = &*it;
    return *it;
}

qint64 PictureBytes(const tagLaidOutText& laidOut)
{
    qint64 bytes = 0;
    for (const tagTextPicture& picture : laidOut.pictures)
        bytes += picture.image.sizeInBytes();
    return bytes;
}

// Glyphs may reach a little past the bounds the font reports for them (rounding, smoothing): a
// text is taken as fitting its clip only with this much room on every side.
constexpr int kInkMargin = 2;

tagLaidOutText& LaidOutText(tagFontTexts& fontTexts, const QFont& font, const QString& text)
{
    QHash<platform::StringKey, tagLaidOutText>& texts = fontTexts.texts;
    auto it = texts.find(text);
    if (it == texts.end()) {
        if (texts.size() >= 8192) {
            for (const tagLaidOutText& old : std::as_const(texts))
                Store().nPictureBytes -= PictureBytes(old);
            texts.clear();
        }
        tagLaidOutText laidOut{QStaticText(text), {}, {}};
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

// Past the budget, the pictures not drawn since the last time go; when that does not free half
// the budget, all go, so that the next pictures do not each start another sweep.
void MakeRoomForPictures()
{
    tagTextStore& store = Store();
    if (store.nPictureBytes <= kPictureBudget)
        return;
    for (bool everyOne : {false, true}) {
        for (tagFontTexts& fontTexts : store.fonts) {
            for (tagLaidOutText& laidOut : fontTexts.texts) {
                auto& pictures = laidOut.pictures;
                for (auto it = pictures.begin(); it != pictures.end();) {
                    if (everyOne || !it->bUsed) {
                        store.nPictureBytes -= it->image.sizeInBytes();
                        it = pictures.erase(it);
                    } else {
                        it->bUsed = false;
                        ++it;
                    }
                }
            }
        }
        if (store.nPictureBytes <= kPictureBudget / 2)
            return;
    }
}

// The smallest rectangle holding every pixel of the image that is not clear; empty for none.
QRect SetPixels(const QImage& image)
{
    int top = -1;
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* end = line + image.width();
        const QRgb* first = std::find_if(line, end, [](QRgb p) { return p != 0; });
        if (first == end)
            continue;
        const QRgb* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                        [](QRgb p) { return p != 0; }).base() - 1;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, static_cast<int>(first - line));
        right = std::max(right, static_cast<int>(last - line));
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

const tagTextPicture& PictureOf(tagLaidOutText& laidOut, const QFont& font, int room, QRgb color, bool smooth)
{
    for (tagTextPicture& picture : laidOut.pictures) {
        if (picture.color == color && picture.bSmooth == smooth) {
            picture.bUsed = true;
            return picture;
        }
    }
    MakeRoomForPictures();
    // Drawn with a cell of room on every side of the ink the font reports, then trimmed to the
    // pixels really set, so that nothing the glyphs reach is lost.
    const QRect canvasRect = laidOut.ink.adjusted(-room, -room, room, room);
    QImage canvas(canvasRect.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter dc(&canvas);
        dc.setRenderHint(QPainter::TextAntialiasing, smooth);
        dc.setFont(font);
        dc.setPen(QColor::fromRgba(color));
        dc.drawStaticText(-canvasRect.topLeft(), laidOut.text);
    }
    const QRect set = SetPixels(canvas);
    tagTextPicture picture{color, smooth, true, set.isEmpty() ? QImage() : canvas.copy(set), canvasRect.topLeft() + set.topLeft()};
    Store().nPictureBytes += picture.image.sizeInBytes();
    laidOut.pictures.push_back(std::move(picture));
    return laidOut.pictures.back();
}

// A picture gives the pixels of the glyphs drawn straight onto an image only where the painter
// blends them plainly: a solid opaque pen, the plain composition, no scaling or fractional move,
// one device pixel per pixel.
bool DrawsPictures(const QPainter& dc)
{
    const QPen& pen = dc.pen();
    const QTransform& transform = dc.deviceTransform();
    const QPaintDevice* device = dc.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    // Pictures are drawn at the resolution of a new image, which a font sized in points follows.
    static const QImage plain(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QImage& image = *static_cast<const QImage*>(device);
    return image.devicePixelRatio() == 1.0 && image.dotsPerMeterX() == plain.dotsPerMeterX()
           && image.dotsPerMeterY() == plain.dotsPerMeterY()
           && pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255
           && dc.compositionMode() == QPainter::CompositionMode_SourceOver && dc.opacity() == 1.0
           && transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx())
           && transform.dy() == std::floor(transform.dy());
}

}  // namespace

qint64 GdiTextPictureBytes()
{
    return Store().nPictureBytes;
}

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
    tagLaidOutText& laidOut = LaidOutText(fontTexts, font, text);
    const QRect cell(x, y, std::max(1, qRound(laidOut.text.size().width())), fontTexts.nCellHeight);
    const QRect clipRect = clip ? ToQRect(*clip) : QRect();
    if (clip && (!clipRect.isValid() || !clipRect.intersects(cell)))
        return;
    if (DrawsPictures(m_dc)) {
        // The picture is cut to the clip itself: the painter's clip stays as it was.
        if (m_bClipSet) {
            m_dc.restore();
            m_bClipSet = false;
        }
        const tagTextPicture& picture =
            PictureOf(laidOut, font, fontTexts.nCellHeight, m_dc.pen().color().rgba(),
                      m_dc.testRenderHint(QPainter::TextAntialiasing));
        const QPoint origin = cell.topLeft() + picture.offset;
        QRect target(origin, picture.image.size());
        if (clip)
            target &= clipRect;
        if (!target.isEmpty())
            m_dc.drawImage(target.topLeft(), picture.image, target.translated(-origin));
        return;
    }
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

QString FittedCaption(const QString& text, const QFont& font, int room)
{
    if (text.isEmpty())
        return text;
    tagLaidOutText& laidOut = LaidOutText(TextsOf(font), font, text);
    if (laidOut.fitRoom != room) {
        laidOut.fitted = FittedText(text, QFontMetrics(font), room);
        laidOut.fitRoom = room;
    }
    return laidOut.fitted;
}

QFont GdiFont(const QString& face, int height)
{
    QFont font;
    if (!face.isEmpty())
        font.setFamily(face);
    font.setPixelSize(std::max(1, height));
    return font;
}

QFont FontFittingHeight(const QFont& font, int height)
{
    // Every pass of the wall asks for the same caption font: the last answer is kept.
    static QFont lastAsked;
    static int lastHeight = 0;
    static QFont lastFont;
    if (lastHeight == height && lastAsked == font)
        return lastFont;
    QFont fitted = font;
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    while (size > 1 && QFontMetrics(fitted).height() > height)
        fitted.setPixelSize(--size);
    lastAsked = font;
    lastHeight = height;
    lastFont = fitted;
    return fitted;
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
