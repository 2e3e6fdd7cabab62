#include "wall/view/GdiPaint.h"

#include <QFontMetrics>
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

void GdiTextOut(QPainter& dc, int x, int y, const QString& text, const CRect* clip)
{
    if (text.isEmpty())
        return;
    const QFontMetrics fm = dc.fontMetrics();
    const QRect cell(x, y, std::max(1, fm.horizontalAdvance(text)), std::max(1, fm.height()));
    if (clip) {
        const QRect clipRect = ToQRect(*clip);
        if (!clipRect.isValid() || !clipRect.intersects(cell))
            return;
        dc.save();
        dc.setClipRect(clipRect, Qt::IntersectClip);
        dc.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        dc.restore();
        return;
    }
    dc.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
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
