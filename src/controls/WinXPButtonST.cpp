/*
 * Paints the button's face as a filled rectangle with a black outline while it is hovered or
 * pressed, and draws no border.
 */
#include "controls/WinXPButtonST.h"

#include <QPainter>

CWinXPButtonST::CWinXPButtonST(QWidget* parent) : CButtonST(parent) {}

void CWinXPButtonST::SetRoundCorners(bool bRound, bool bRepaint)
{
    m_bRoundCorners = bRound;
    if (bRepaint)
        update();
}

void CWinXPButtonST::PaintBackground(QPainter* dc, const QRect& rect)
{
    if (!(m_bHover || m_bIsPressed) || rect.width() < 1 || rect.height() < 1)
        return;
    // The painter belongs to the caller, so the pen, brush and antialiasing hint set here are
    // undone by restore before it is used again.
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setPen(QPen(Qt::black, 0));
    dc->setBrush(ColorrefToQColor(m_crColors[BTNST_COLOR_BK_IN]));
    // The outline runs on the rectangle's outer pixels; corners of 8 x 8 ellipses when rounded.
    const QRect outline = rect.adjusted(0, 0, -1, -1);
    if (m_bRoundCorners)
        dc->drawRoundedRect(outline, 4, 4);
    else
        dc->drawRect(outline);
    dc->restore();
}

void CWinXPButtonST::PaintBorder(QPainter* /*dc*/, const QRect& /*rect*/) {}
