/*
 * Paints the strip and turns mouse events into overridable hooks, while tracking the hot and
 * pressed state of the close box itself. The client and close box rectangles are computed from the
 * current size, mode and border on each call, so painting and hit-testing agree without stored
 * geometry. On a plain bar the close box rectangle is null and contains no point, which switches
 * its handling off. Painting goes from background to border to close box, and the owner's hook
 * comes last.
 */
#include "ui/CaptionBar.h"

#include "ui/UiPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kCloseBoxSize = 16;
}  // namespace

CCaptionBar::CCaptionBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
}

bool CCaptionBar::Create(QWidget* parent, uint id, int nHeight, bool bIsMessageBarMode)
{
    if (!parent)
        return false;
    if (parentWidget() != parent)
        setParent(parent);
    m_nID = id;
    // Zero and negative heights both become -1, which makes GetBarHeight compute the height from
    // the font.
    m_nHeight = nHeight > 0 ? nHeight : -1;
    SetMessageBarMode(bIsMessageBarMode);
    updateGeometry();
    show();
    return true;
}

void CCaptionBar::SetMessageBarMode(bool bMessageBarMode)
{
    m_bMessageBarMode = bMessageBarMode;
    // A press begun in one mode must not close the bar in the other.
    m_bCloseHot = m_bClosePressed = false;
    update();
}

void CCaptionBar::SetFlatBorder(bool bFlat)
{
    m_bFlatBorder = bFlat;
    update();
}

int CCaptionBar::GetBarHeight() const
{
    if (m_nHeight > 0)
        return m_nHeight;
    // A font 16 pixels high needs 28 and gets the default 34; one of 30 gets 42.
    return qMax(kDefaultHeight, fontMetrics().height() + 12);
}

QRect CCaptionBar::GetCloseBoxRect() const
{
    if (!m_bMessageBarMode)
        return QRect();
    const QRect client = GetClientRect();
    // On a flat bar 400 by 34 the client rectangle ends at x 399 and has its centre at y 16, so
    // the box covers x 380 to 395 and y 9 to 24, about the middle of the 25 pixels kept free.
    return QRect(client.right() - (kCloseBoxSpace + kCloseBoxSize) / 2 + 1,
                 client.center().y() - kCloseBoxSize / 2 + 1, kCloseBoxSize, kCloseBoxSize);
}

QRect CCaptionBar::GetClientRect() const
{
    return m_bFlatBorder ? rect().adjusted(0, 0, 0, -1) : rect().adjusted(1, 1, -1, -1);
}

QSize CCaptionBar::sizeHint() const
{
    return QSize(400, GetBarHeight());
}

QSize CCaptionBar::minimumSizeHint() const
{
    return QSize(kCloseBoxSpace * 2, GetBarHeight());
}

void CCaptionBar::OnDrawAfter(QPainter&, const QRect&)
{
}

void CCaptionBar::OnMouseMove(const QPoint&)
{
}

void CCaptionBar::OnLButtonDown(const QPoint&)
{
}

void CCaptionBar::OnLButtonUp(const QPoint&)
{
}

void CCaptionBar::OnMouseLeave()
{
}

void CCaptionBar::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    const QColor& top = m_bMessageBarMode ? colours.clrMessageTop : colours.clrCaptionTop;
    const QColor& bottom = m_bMessageBarMode ? colours.clrMessageBottom : colours.clrCaptionBottom;
    const QColor& border = m_bMessageBarMode ? colours.clrMessageBorder : colours.clrCaptionBorder;
    CUiPalette::FillVertical(painter, rect(), top, bottom);
    if (m_bFlatBorder) {
        painter.setPen(border);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    } else {
        painter.setPen(top.lighter(115));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(border.darker(115));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }

    const QColor& text = m_bMessageBarMode ? colours.clrMessageText : colours.clrCaptionText;
    const QRect close = GetCloseBoxRect();
    if (!close.isNull()) {
        if (m_bCloseHot || m_bClosePressed) {
            painter.setPen(colours.clrHotBorder);
            painter.setBrush(m_bClosePressed ? colours.clrPressedFill : colours.clrHotFill);
            // A one-pixel pen draws one pixel beyond the given width and height, so the frame is
            // shrunk to stay within the box.
            painter.drawRect(close.adjusted(0, 0, -1, -1));
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_bCloseHot || m_bClosePressed ? colours.clrText : text, 1.6, Qt::SolidLine,
                            Qt::RoundCap));
        const QRectF cross = QRectF(close).adjusted(4.5, 4.5, -4.5, -4.5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    painter.setFont(font());
    painter.setPen(text);
    // The close box may have left a fill brush, which the owner's shapes would pick up.
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QRect client = GetClientRect();
    // Keeps the owner off the border; the close box lies inside the clip, so the owner has to
    // leave it free.
    painter.setClipRect(client);
    OnDrawAfter(painter, client);
}

void CCaptionBar::SetCloseHot(bool bHot)
{
    if (m_bCloseHot == bHot)
        return;
    m_bCloseHot = bHot;
    update(GetCloseBoxRect());
}

void CCaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    OnMouseMove(point);
    SetCloseHot(GetCloseBoxRect().contains(point));
}

void CCaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    OnLButtonDown(point);
    if (GetCloseBoxRect().contains(point)) {
        m_bClosePressed = true;
        update(GetCloseBoxRect());
    }
}

void CCaptionBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is one more click for the owner (a scene called twice, say).
    mousePressEvent(event);
}

void CCaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    OnLButtonUp(point);
    // The bar closes only when both the press and the release fall on the box; sliding off before
    // letting go cancels.
    const bool bClose = m_bClosePressed && GetCloseBoxRect().contains(point);
    m_bClosePressed = false;
    update(GetCloseBoxRect());
    if (bClose) {
        m_bCloseHot = false;
        hide();
        // Emitted last, with the box's state reset, so a slot may show the bar again.
        emit closed();
    }
}

void CCaptionBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    OnMouseLeave();
    SetCloseHot(false);
}
