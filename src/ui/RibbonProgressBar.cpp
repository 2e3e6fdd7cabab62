/*
 * Holds a position within a range and paints it as a filled part of a framed bar. SetRange and
 * SetPos keep the minimum at or below the maximum and the position between them, and GetChunkRect
 * relies on that when it turns the position into pixels. The bar is centred vertically when the
 * widget is higher than the bar.
 */
#include "ui/RibbonProgressBar.h"

#include "ui/UiPalette.h"

#include <QPainter>

CRibbonProgressBar::CRibbonProgressBar(uint id, int nWidth, int nHeight)
    : CRibbonElement(id, QString()), m_nWidth(qMax(nWidth, 8)), m_nHeight(qMax(nHeight, 6))
{
}

void CRibbonProgressBar::SetRange(int nMin, int nMax)
{
    // Sorting the ends first matters because qBound needs its lower bound first.
    m_nMin = qMin(nMin, nMax);
    m_nMax = qMax(nMin, nMax);
    m_nPos = qBound(m_nMin, m_nPos, m_nMax);
    update();
}

void CRibbonProgressBar::SetPos(int nPos, bool bRedraw)
{
    m_nPos = qBound(m_nMin, nPos, m_nMax);
    if (bRedraw)
        update();
}

QRect CRibbonProgressBar::BarRect() const
{
    const int h = qMin(m_nHeight, height());
    return QRect(0, (height() - h) / 2, width(), h);
}

QRect CRibbonProgressBar::GetChunkRect() const
{
    const QRect inner = BarRect().adjusted(2, 2, -2, -2);
    if (m_nMax <= m_nMin || inner.width() <= 0)
        return QRect();
    // 64 bits hold the span of even the widest int range and the product below. At 90 wide the
    // inside is 86, so position 50 of 0 to 100 fills 86 * 50 / 100 = 43 pixels; position 1 rounds
    // down to none.
    const qint64 span = static_cast<qint64>(m_nMax) - m_nMin;
    const qint64 done = static_cast<qint64>(m_nPos) - m_nMin;
    const int w = static_cast<int>(inner.width() * done / span);
    return w > 0 ? QRect(inner.left(), inner.top(), w, inner.height()) : QRect();
}

QSize CRibbonProgressBar::GetLayoutSize(bool) const
{
    return QSize(m_nWidth, m_nHeight);
}

QSize CRibbonProgressBar::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonProgressBar::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    const QRect bar = BarRect();
    painter.setPen(colours.clrProgressFrame);
    painter.setBrush(colours.clrProgressBack);
    // A one-pixel pen draws one pixel beyond the rectangle's right and bottom, hence the
    // shrinking.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QRect chunk = GetChunkRect();
    if (chunk.isEmpty())
        return;
    const QColor base = isEnabled() ? colours.clrProgressChunk : colours.clrTextDisabled;
    QLinearGradient fill(0, chunk.top(), 0, chunk.bottom());
    fill.setColorAt(0, base.lighter(130));
    fill.setColorAt(0.5, base);
    fill.setColorAt(1, base.darker(110));
    painter.fillRect(chunk, fill);
}
