/*
 * Keeps a range, a position and colours, and paints them as a bar with a text that changes colour
 * at the bar's edge. SendMessage translates progress-bar messages into the named methods, so both
 * routes share the same rules. Position changes go through SetPos, which clamps and repaints at
 * once; paintEvent then takes the rectangles from Layout and the text from DisplayText. In marquee
 * mode a timer calls MoveMarquee, which moves the same position back and forth, beyond the maximum
 * as far as MarqueeEnd. An empty or reversed range paints nothing.
 */
#include "controls/TextProgressCtrl.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>

#include <cmath>

// Either 1 or -1, used both as the direction and as the distance of one marquee step. As it is
// shared, a marquee that turns at its end turns the other running ones too.
int CTextProgressCtrl::s_nDirection = 1;

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent, bool vertical) : QWidget(parent), m_bVertical(vertical)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers every pixel
}

COLORREF CTextProgressCtrl::Or(COLORREF value, QPalette::ColorRole role)
{
    // The palette is consulted on every read, so an unset colour follows a later change of the
    // application palette.
    return value == CLR_DEFAULT ? QColorToColorref(QApplication::palette().color(role)) : value;
}

void CTextProgressCtrl::Repaint()
{
    // repaint() paints before it returns, where update() would wait for the event loop, so
    // progress shows even while the caller is busy in a loop. Setters must therefore have stored
    // their new state before calling this.
    repaint();
}

std::intptr_t CTextProgressCtrl::SendMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    const auto colour = static_cast<COLORREF>(lParam);
    switch (message) {
    case PBM_SETRANGE: {
        // The minimum is the low word and the maximum the high word, both unsigned: 0x00640000
        // means 0 to 100. Negative or larger limits need PBM_SETRANGE32.
        const auto packed = static_cast<std::uint32_t>(lParam);
        return SetRange32(static_cast<int>(packed & 0xFFFF), static_cast<int>(packed >> 16));
    }
    case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS: return OffsetPos(static_cast<int>(wParam));
    case PBM_SETSTEP: return SetStep(static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt();
    case PBM_SETRANGE32: return SetRange32(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: return GetRange(wParam != 0, reinterpret_cast<PBRANGE*>(lParam));
    case PBM_GETPOS: return GetPos();
    case PBM_SETBARCOLOR: return SetBarColor(colour);
    case PBM_SETMARQUEE: return SetMarquee(wParam != 0, static_cast<int>(lParam));
    case CCM_SETBKCOLOR: return SetBkColor(colour);
    case PBM_GETBARCOLOR: return GetBarColor();
    case PBM_GETBKCOLOR: return GetBkColor();
    case PBM_SETTEXTCOLOR: return SetTextColor(colour);
    case PBM_GETTEXTCOLOR: return GetTextColor();
    case PBM_SETTEXTBKCOLOR: return SetTextBkColor(colour);
    case PBM_GETTEXTBKCOLOR: return GetTextBkColor();
    case PBM_SETSHOWTEXT: return SetShowText(wParam != 0);
    case PBM_SETTEXTALIGN: return SetTextAlign(static_cast<int>(wParam));
    case PBM_SETMARQUEESIZE: return SetMarqueeSize(static_cast<int>(wParam));
    default: return 0;
    }
}

int CTextProgressCtrl::MarqueeEnd() const
{
    // With maximum 100 and size 20 the end is 120. For a range starting at 0, the segment's
    // leading edge is then 20 percent past the end and the whole segment has left the bar.
    return static_cast<int>(std::lround(m_nMax * (100.0 + m_nMarqueeSize) / 100.0));
}

int CTextProgressCtrl::SetPos(int pos)
{
    const int old = m_nPos;
    // A marquee may run past the maximum so that its segment can slide out of view. The minimum is
    // tested last, so it wins if the limits are reversed.
    const int upper = m_bMarquee ? MarqueeEnd() : m_nMax;
    if (pos > upper)
        pos = upper;
    if (pos < m_nMin)
        pos = m_nMin;
    m_nPos = pos;
    Repaint();
    return old;
}

int CTextProgressCtrl::SetStep(int step)
{
    const int old = m_nStep;
    m_nStep = step;
    return old;
}

int CTextProgressCtrl::StepIt()
{
    // The overshoot is carried to the other end: in 0 to 100, position 95 plus step 10 gives 5,
    // and position 5 with step -10 gives 95. A step longer than the range can still land outside,
    // and SetPos then clamps it.
    int value = m_nPos + m_nStep;
    if (value < m_nMin)
        value = m_nMax - (m_nMin - value);
    else if (value > m_nMax)
        value = m_nMin + (value - m_nMax);
    return SetPos(value);
}

std::uint32_t CTextProgressCtrl::SetRange32(int minimum, int maximum)
{
    // The mask stops a negative minimum from spilling into the maximum's half; the range 0 to 100
    // packs to 0x00640000. The position is left alone here and meets the new limits at the next
    // SetPos.
    const std::uint32_t old = (static_cast<std::uint32_t>(m_nMax) << 16) | (static_cast<std::uint32_t>(m_nMin) & 0xFFFF);
    m_nMin = minimum;
    m_nMax = maximum;
    return old;
}

int CTextProgressCtrl::GetRange(bool low, PBRANGE* range) const
{
    if (range) {
        range->iLow = m_nMin;
        range->iHigh = m_nMax;
    }
    return low ? m_nMin : m_nMax;
}

// Generates a setter that stores, repaints and returns the previous stored value. For a colour
// that may be CLR_DEFAULT itself, unlike the getters, which resolve it; passing it back restores
// the unset state.
#define TEXTPROGRESS_SETTER(Name, member, type)  \
    type CTextProgressCtrl::Name(type value)     \
    {                                            \
        const type old = member;                 \
        member = value;                          \
        Repaint();                               \
        return old;                              \
    }
TEXTPROGRESS_SETTER(SetBarColor, m_crBar, COLORREF)
TEXTPROGRESS_SETTER(SetBkColor, m_crBk, COLORREF)
TEXTPROGRESS_SETTER(SetTextColor, m_crText, COLORREF)
TEXTPROGRESS_SETTER(SetTextBkColor, m_crTextBk, COLORREF)
TEXTPROGRESS_SETTER(SetShowText, m_bShowText, bool)
TEXTPROGRESS_SETTER(SetTextAlign, m_nAlign, int)
#undef TEXTPROGRESS_SETTER

int CTextProgressCtrl::SetMarqueeSize(int percent)
{
    m_nMarqueeSize = percent;
    Repaint();
    return m_nMarqueeSize;
}

COLORREF CTextProgressCtrl::GetBarColor() const { return Or(m_crBar, QPalette::Highlight); }
COLORREF CTextProgressCtrl::GetBkColor() const { return Or(m_crBk, QPalette::Button); }
COLORREF CTextProgressCtrl::GetTextColor() const { return Or(m_crText, QPalette::WindowText); }
COLORREF CTextProgressCtrl::GetTextBkColor() const { return Or(m_crTextBk, QPalette::Window); }

bool CTextProgressCtrl::SetMarquee(bool on, int intervalMs)
{
    // The percentage goes off when the marquee is stopped as well, so a caller returning to a
    // normal bar has to call SetShowText(true) to see it again.
    m_bShowText = false;
    m_bMarquee = on;
    if (on)
        m_timer.start(intervalMs, this);
    else
        m_timer.stop();
    Repaint();
    return on;
}

void CTextProgressCtrl::MoveMarquee()
{
    // The direction is settled before the step, so at 120 of 120 the next position is 119.
    // Comparing with >= also turns a marquee whose end has moved below its position because the
    // size was reduced.
    if (s_nDirection > 0 && m_nPos >= MarqueeEnd())
        s_nDirection = -1;
    else if (s_nDirection < 0 && m_nPos <= m_nMin)
        s_nDirection = 1;
    SetPos(m_nPos + s_nDirection);
}

void CTextProgressCtrl::timerEvent(QTimerEvent* event)
{
    // Only the marquee's own timer moves the segment; other timers of the widget go to the base
    // class.
    if (event->timerId() == m_timer.timerId())
        MoveMarquee();
    else
        QWidget::timerEvent(event);
}

void CTextProgressCtrl::SetWindowText(const QString& text)
{
    m_strText = text;
    Repaint();
}

QString CTextProgressCtrl::DisplayText() const
{
    QString text = m_strText;
    // The range test also keeps the division below from dividing by zero. The percentage is
    // rounded and joined to the window text without a space: 2 of 3 gives 67%.
    if (m_bShowText && m_nMin < m_nMax) {
        const double fraction = double(m_nPos - m_nMin) / double(m_nMax - m_nMin);
        text += QString::asprintf("%d%%", static_cast<int>(fraction * 100.0 + 0.5));
    }
    return text;
}

CTextProgressCtrl::Areas CTextProgressCtrl::Layout() const
{
    Areas areas;
    if (m_nMin >= m_nMax)
        return areas;
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const double fraction = double(m_nPos - m_nMin) / double(m_nMax - m_nMin);
    // right and bottom lie one past the last inner pixel, while QRect built from two points
    // includes both, hence the - 1 below. In a widget 102 wide at 40 percent, the bar covers
    // columns 1 to 40 and the rest 41 to 100; at 0 percent the bar is an empty rectangle.
    const int left = inner.left(), right = inner.left() + inner.width();
    const int top = inner.top(), bottom = inner.top() + inner.height();
    if (!m_bMarquee) {
        if (m_bVertical) {
            // A vertical bar grows upwards from the bottom, so the area after it lies above.
            const int barTop = bottom - static_cast<int>(inner.height() * fraction);
            areas.bar = QRect(QPoint(left, barTop), QPoint(right - 1, bottom - 1));
            areas.after = QRect(QPoint(left, top), QPoint(right - 1, barTop - 1));
        } else {
            const int barEnd = left + static_cast<int>(inner.width() * fraction);
            areas.bar = QRect(QPoint(left, top), QPoint(barEnd - 1, bottom - 1));
            areas.after = QRect(QPoint(barEnd, top), QPoint(right - 1, bottom - 1));
        }
    } else if (m_bVertical) {
        // Adding 50 rounds to the nearest pixel: 20 percent of 33 is 6.6 and gives 7.
        const int length = (inner.height() * m_nMarqueeSize + 50) / 100;
        // The position marks the segment's upper, leading edge and the segment trails below it.
        // Clipping both edges to the frame lets it slide in at the bottom and out at the top.
        int barTop = bottom - static_cast<int>(inner.height() * fraction);
        int barBottom = barTop + length;
        barTop = qMax(barTop, top);
        barBottom = qMin(barBottom, bottom);
        areas.bar = QRect(QPoint(left, barTop), QPoint(right - 1, barBottom - 1));
        areas.before = QRect(QPoint(left, barBottom), QPoint(right - 1, bottom - 1));
        areas.after = QRect(QPoint(left, top), QPoint(right - 1, barTop - 1));
    } else {
        const int length = (inner.width() * m_nMarqueeSize + 50) / 100;
        int barEnd = left + static_cast<int>(inner.width() * fraction);
        int barStart = barEnd - length;
        // Clipped after the length is applied, so the segment shrinks at the ends instead of
        // stopping. With 100 inner pixels, size 20 and position 110 in 0 to 100, the edges 91 and
        // 111 become 91 and 101, leaving half the segment visible.
        barStart = qMax(barStart, left);
        barEnd = qMin(barEnd, right);
        areas.before = QRect(QPoint(left, top), QPoint(barStart - 1, bottom - 1));
        areas.bar = QRect(QPoint(barStart, top), QPoint(barEnd - 1, bottom - 1));
        areas.after = QRect(QPoint(barEnd, top), QPoint(right - 1, bottom - 1));
    }
    return areas;
}

void CTextProgressCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_nMin >= m_nMax)
        return;
    // The flat sunken frame: a shadow line above and left, a light line below and right.
    const QPalette& palette = this->palette();
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);

    const Areas areas = Layout();
    const QColor back = ColorrefToQColor(GetBkColor());
    painter.fillRect(areas.before, back);
    painter.fillRect(areas.after, back);
    painter.fillRect(areas.bar, ColorrefToQColor(GetBarColor()));

    const QString text = DisplayText();
    if (text.isEmpty())
        return;
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text);
    // The whole text is drawn at the same place for each area but clipped to that area, so a
    // letter crossing the bar's edge changes colour within the letter. The restore undoes the clip
    // and the rotation before the next area.
    const auto drawIn = [&](const QRect& area, const QColor& colour) {
        if (area.isEmpty())
            return;
        painter.save();
        painter.setClipRect(area);
        painter.setPen(colour);
        if (m_bVertical) {
            int start;  // where the text begins, going upwards
            if (m_nAlign == 0)
                start = inner.bottom() - 3;
            else if (m_nAlign == 2)
                start = inner.top() + textWidth + 2;
            else
                start = inner.top() + textWidth + (inner.height() - textWidth) / 2;
            // Moves the origin to the text's baseline before turning, so that drawing at 0, 0 runs
            // upwards from start. Centred in 100 pixels, a text 40 long starts 70 below the top
            // and ends at 30.
            painter.translate(inner.left() + (inner.width() + metrics.ascent() - metrics.descent()) / 2, start);
            painter.rotate(-90);
            painter.drawText(0, 0, text);
        } else {
            int x;
            if (m_nAlign == 0)
                x = inner.left() + 2;
            else if (m_nAlign == 2)
                x = inner.right() - textWidth - 3;
            else
                x = inner.left() + (inner.width() - textWidth) / 2;
            // Centres the glyphs by their baseline: with height 20, ascent 12 and descent 4 it
            // lies 14 down, leaving 2 pixels above and below.
            const int y = inner.top() + (inner.height() + metrics.ascent() - metrics.descent()) / 2;
            painter.drawText(x, y, text);
        }
        painter.restore();
    };
    const QColor textColour = ColorrefToQColor(GetTextColor());
    drawIn(areas.before, textColour);
    drawIn(areas.after, textColour);
    // The text background colour serves as the colour of the letters over the bar; nothing is
    // filled with it.
    drawIn(areas.bar, ColorrefToQColor(GetTextBkColor()));
}
