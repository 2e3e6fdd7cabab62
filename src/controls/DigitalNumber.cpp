/*
 * Draws a time as seven-segment digits into an image that painting only copies to the screen. The
 * setters store their value and call Redraw, which works out the layout, fills the image and asks
 * for a paint. The first paint creates the image and fixes the margin, and Redraw returns early
 * until then. DrawDigit and DrawColon use the unit and margin Redraw has settled, so they must run
 * from within it.
 */
#include "controls/DigitalNumber.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// Each segment's corners as factors of L from the digit's left edge and the top margin.
struct SegmentPoint {
    double kx;
    double ky;
};
struct Segment {
    int nPoints;
    SegmentPoint points[6];
};

// A digit is 1 L wide and 2 L high. With L = 40, the corner {0.8, 0.3} of segment b lies 32 pixels
// right of the digit's edge and 12 below the margin.
constexpr Segment kSegments[7] = {
    {4, {{0.1, 0}, {0.9, 0}, {0.7, 0.2}, {0.3, 0.2}}},                        // a
    {5, {{1, 0.1}, {1, 0.8}, {0.9, 0.9}, {0.8, 0.8}, {0.8, 0.3}}},            // b
    {5, {{1, 1.1}, {1, 1.8}, {0.8, 1.6}, {0.8, 1.1}, {0.9, 1}}},              // c
    {4, {{0.1, 1.9}, {0.9, 1.9}, {0.7, 1.7}, {0.3, 1.7}}},                    // d
    {5, {{0, 1.1}, {0, 1.8}, {0.2, 1.6}, {0.2, 1.1}, {0.1, 1}}},              // e
    {5, {{0, 0.1}, {0, 0.8}, {0.1, 0.9}, {0.2, 0.8}, {0.2, 0.3}}},            // f
    {6, {{0.3, 0.9}, {0.7, 0.9}, {0.8, 1}, {0.7, 1.1}, {0.3, 1.1}, {0.2, 1}}},  // g
};

// Bits a (0) to g (6) of the digits 0 to 9.
constexpr int kDigitSegments[10] = {
    0b0111111,  // 0: a b c d e f
    0b0000110,  // 1: b c
    0b1011011,  // 2: a b d e g
    0b1001111,  // 3: a b c d g
    0b1100110,  // 4: b c f g
    0b1101101,  // 5: a c d f g
    0b1111101,  // 6: a c d e f g
    0b0000111,  // 7: a b c
    0b1111111,  // 8: all
    0b1101111,  // 9: a b c d f g
};

int Scaled(double k, int unit)
{
    // The cast drops the fraction: 0.3 of 15 is 4.5 and becomes 4.
    return static_cast<int>(k * unit);
}

}  // namespace

CDigitalNumber::CDigitalNumber(QWidget* parent)
    : QWidget(parent),
      m_crSegment(QColorToColorref(palette().color(QPalette::ButtonText))),
      m_crBack(QColorToColorref(palette().color(QPalette::Button)))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CDigitalNumber::Segments(int nDigit)
{
    // The range test keeps the table index in bounds; 0 lights no segment, so such a digit is left
    // blank.
    return nDigit >= 0 && nDigit <= 9 ? kDigitSegments[nDigit] : 0;
}

void CDigitalNumber::SetTime(int nHour, int nMinute, int nSecond)
{
    m_nHour = nHour;
    m_nMinute = nMinute;
    m_nSecond = nSecond;
    Redraw();
}

void CDigitalNumber::SetSegmentColor(COLORREF cr)
{
    m_crSegment = cr;
    Redraw();
}

void CDigitalNumber::SetBackColor(COLORREF cr)
{
    m_crBack = cr;
    Redraw();
}

void CDigitalNumber::SetAlignment(int nAlign)
{
    m_nAlign = nAlign;
    Redraw();
}

void CDigitalNumber::SetGap(int nGap)
{
    m_nGap = nGap;
    Redraw();
}

void CDigitalNumber::paintEvent(QPaintEvent*)
{
    if (m_image.isNull()) {
        // Set only here, so a later resize keeps this margin: a first height of 100 gives 10.
        m_nMargin = static_cast<int>(0.1 * height());
        // At least one pixel each way, as an image of size 0 would be null and Redraw would go on
        // skipping.
        m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image, QRect(QPoint(0, 0), size()));
}

void CDigitalNumber::TwoDigits(int nValue, int* pFirst, int* pSecond)
{
    // 7 gives 0 and 7, 45 gives 4 and 5, 123 gives 1 and 2.
    if (nValue > 9) {
        const QString text = QString::number(nValue);
        *pFirst = text.at(0).digitValue();
        *pSecond = text.at(1).digitValue();
    } else {
        *pFirst = 0;
        *pSecond = nValue;
    }
}

void CDigitalNumber::Redraw()
{
    if (m_image.isNull())
        return;
    m_rcClient = rect();
    const int T = m_nMargin;
    // Two units fill the height between the margins: height 100 and margin 10 give L = 40.
    const int L = (m_rcClient.height() - 2 * T) / 2;
    const int G = m_nGap;
    m_nUnit = L;
    // Six digits, the colon and the blank before the seconds take one L each, with a gap inside
    // each pair of digits: L = 40 and G = 5 give 335.
    const int width = 8 * L + 3 * G;
    if (m_nAlign == 0)
        m_nLeft = T;
    else if (m_nAlign == 2)
        m_nLeft = m_rcClient.width() - width - T;
    else
        m_nLeft = (m_rcClient.width() - width) / 2;

    // The image keeps the size of the first paint, as the memory bitmap does.
    QPainter painter(&m_image);
    painter.fillRect(m_image.rect(), ColorrefToQColor(m_crBack));
    // DrawDigit outlines its segments with this pen and sets none itself.
    painter.setPen(QPen(ColorrefToQColor(m_crSegment), 1));
    int first = 0, second = 0;
    TwoDigits(m_nHour, &first, &second);
    DrawDigit(painter, m_nLeft, first);
    DrawDigit(painter, m_nLeft + L + G, second);
    DrawColon(painter, m_nLeft + 2 * L + G);
    TwoDigits(m_nMinute, &first, &second);
    DrawDigit(painter, m_nLeft + 3 * L + G, first);
    DrawDigit(painter, m_nLeft + 4 * L + 2 * G, second);
    const int s = m_nLeft + 6 * L + 2 * G;
    TwoDigits(m_nSecond, &first, &second);
    DrawDigit(painter, s, first);
    // Below ten the last digit starts 1.4 L after the zero instead of L + G: 56 pixels, not 45,
    // for L = 40 and G = 5.
    DrawDigit(painter, m_nSecond > 9 ? s + L + G : s + static_cast<int>(1.4 * L), second);
    painter.end();
    update();
}

void CDigitalNumber::DrawDigit(QPainter& painter, int x, int nDigit) const
{
    const int lit = Segments(nDigit);
    const int L = m_nUnit;
    const int T = m_nMargin;
    for (int k = 0; k < 7; ++k) {
        // Bit k stands for entry k of kSegments, so both tables must keep the order a to g. Digit
        // 1 has bits 1 and 2 and draws b and c.
        if (!(lit & (1 << k)))
            continue;
        QPolygon polygon;
        for (int i = 0; i < kSegments[k].nPoints; ++i) {
            const SegmentPoint& p = kSegments[k].points[i];
            polygon << QPoint(x + Scaled(p.kx, L), T + Scaled(p.ky, L));
        }
        QPainterPath path;
        path.addPolygon(polygon);
        path.setFillRule(Qt::OddEvenFill);
        painter.fillPath(path, ColorrefToQColor(m_crSegment));
        painter.drawPolygon(polygon);
    }
}

void CDigitalNumber::DrawColon(QPainter& painter, int x) const
{
    const int L = m_nUnit;
    const int T = m_nMargin;
    const QRect first(QPoint(x + Scaled(0.3, L), T + Scaled(0.4, L)), QPoint(x + Scaled(0.6, L), T + Scaled(0.7, L)));
    const QColor segment = ColorrefToQColor(m_crSegment);
    // The lower dot is the upper one moved down by 0.8 L plus the margin: 32 + 10 = 42 pixels for
    // L = 40 and T = 10.
    for (const QRect& dot : {first, first.translated(0, Scaled(0.8, L) + T)}) {
        // Saving and restoring keeps the brush out of the digits drawn after the colon.
        painter.save();
        painter.setBrush(segment);
        painter.drawEllipse(dot);
        painter.restore();
    }
}
