/*
 * Cuts equal-sized pictures out of one wide strip and hands them out as pixmaps by index. GetImage
 * copies a cell on first request and keeps it in one of two caches, normal or disabled, which
 * serve later requests. SetImageSize empties both because an index then covers other pixels, while
 * AddStrip can keep them because whole images stay where they were. DrawStrip uses none of this
 * state: it paints a new strip from simple geometry.
 */
#include "ui/ImageStrip.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

CImageStrip::CImageStrip(const QImage& strip, QSize imageSize)
    : m_strip(strip.convertToFormat(QImage::Format_ARGB32_Premultiplied)), m_size(imageSize)
{
}

int CImageStrip::GetCount() const
{
    // This check also keeps the division below from a zero width. A strip lower than one image
    // counts as empty.
    if (m_strip.isNull() || m_size.width() <= 0 || m_size.height() <= 0 ||
        m_strip.height() < m_size.height())
        return 0;
    // Columns left over at the right do not count: 100 pixels at 16 each give 6 images.
    return m_strip.width() / m_size.width();
}

void CImageStrip::SetImageSize(QSize imageSize)
{
    m_size = imageSize;
    m_normal.clear();
    m_disabled.clear();
}

void CImageStrip::AddStrip(const QImage& strip)
{
    if (strip.isNull())
        return;
    const QImage added = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_strip.isNull()) {
        m_strip = added;
        return;
    }
    // The new images start right after the last whole image.
    const int at = m_size.width() > 0 ? GetCount() * m_size.width() : m_strip.width();
    // For a 100-pixel strip of 16-pixel images, at is 6 * 16 = 96, so the 4 spare columns are
    // given up; adding 32 pixels makes 128, or 8 images. Were they kept, each new image would sit
    // 4 pixels off its cell. The transparent fill covers the rows below the lower of the two
    // strips.
    QImage joined(at + added.width(), std::max(m_strip.height(), added.height()), QImage::Format_ARGB32_Premultiplied);
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_strip, QRect(0, 0, at, m_strip.height()));
    painter.drawImage(at, 0, added);
    painter.end();
    m_strip = joined;
}

QPixmap CImageStrip::GetImage(int index, bool bDisabled) const
{
    if (index < 0 || index >= GetCount())
        return QPixmap();
    QHash<int, QPixmap>& cache = bDisabled ? m_disabled : m_normal;
    auto it = cache.constFind(index);
    if (it != cache.constEnd())
        return *it;

    QImage image = m_strip.copy(index * m_size.width(), 0, m_size.width(), m_size.height());
    if (bDisabled) {
        // Grey and faded, so a disabled element reads as unavailable at a glance.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Grey runs from 128 for black to 128 + 255 / 3 = 213 for white, and full alpha
                // drops to 255 * 2 / 5 = 102. The image has to be plain ARGB32 here, as a
                // premultiplied channel may not exceed its alpha.
                const int gray = 128 + qGray(line[x]) / 3;
                line[x] = qRgba(gray, gray, gray, qAlpha(line[x]) * 2 / 5);
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    cache.insert(index, pixmap);
    return pixmap;
}

QImage CImageStrip::DrawStrip(int count, int size)
{
    QImage strip(qMax(count, 0) * size, size, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    // An empty size gives a null image, which a painter cannot paint on, so it is returned before
    // one is opened.
    if (count <= 0 || size <= 0)
        return strip;

    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Each tile is drawn from its own left edge; save and restore keep the shifts from adding up.
    for (int i = 0; i < count; ++i) {
        painter.save();
        painter.translate(i * s, 0);
        // Neighbouring indexes get clearly different hues and figures.
        const QColor base = QColor::fromHsv((i * 47) % 360, 150, 205);
        QLinearGradient fill(0, 0, 0, s);
        fill.setColorAt(0, base.lighter(125));
        fill.setColorAt(1, base.darker(125));
        const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
        painter.setPen(QPen(base.darker(160), qMax<qreal>(1, s / 24)));
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, s * 0.18, s * 0.18);

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 235));
        const qreal c = s / 2;
        const qreal r = s * 0.24;
        // Figures repeat every 8 indexes but hues only after 360, since 47 and 360 share no
        // factor. Index 8 has the circle of index 0 again, at hue 376 % 360 = 16 instead of 0.
        switch (i % 8) {
        case 0:
            painter.drawEllipse(QPointF(c, c), r, r);
            break;
        case 1: {
            const QPolygonF triangle({QPointF(c, c - r), QPointF(c + r, c + r * 0.8),
                                      QPointF(c - r, c + r * 0.8)});
            painter.drawPolygon(triangle);
            break;
        }
        case 2:
            painter.drawRect(QRectF(c - r * 0.85, c - r * 0.85, r * 1.7, r * 1.7));
            break;
        case 3:
            painter.drawRect(QRectF(c - r, c - r * 0.28, r * 2, r * 0.56));
            painter.drawRect(QRectF(c - r * 0.28, c - r, r * 0.56, r * 2));
            break;
        case 4:
            // The bars are 0.8, 1.4 and 2 times r high, and each top is measured up from c + r so
            // that they share a base line. Steps of 0.75 r and a width of 0.5 r span exactly 2 r.
            for (int b = 0; b < 3; ++b)
                painter.drawRect(QRectF(c - r + b * r * 0.75, c + r - r * (0.8 + b * 0.6),
                                        r * 0.5, r * (0.8 + b * 0.6)));
            break;
        case 5: {
            const QPolygonF diamond({QPointF(c, c - r), QPointF(c + r, c), QPointF(c, c + r),
                                     QPointF(c - r, c)});
            painter.drawPolygon(diamond);
            break;
        }
        case 6: {
            const QPolygonF arrow({QPointF(c - r, c - r * 0.3), QPointF(c, c - r * 0.3),
                                   QPointF(c, c - r), QPointF(c + r, c), QPointF(c, c + r),
                                   QPointF(c, c + r * 0.3), QPointF(c - r, c + r * 0.3)});
            painter.drawPolygon(arrow);
            break;
        }
        default: {
            // A painter path fills by the odd-even rule by default, so the inner circle stays a
            // hole that shows the tile.
            QPainterPath ring;
            ring.addEllipse(QPointF(c, c), r, r);
            ring.addEllipse(QPointF(c, c), r * 0.5, r * 0.5);
            painter.drawPath(ring);
            break;
        }
        }
        painter.restore();
    }
    return strip;
}
