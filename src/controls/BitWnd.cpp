/*
 * Shows one cell of a strip according to the mouse state and hands the mouse events on to the
 * parent. The handlers pick the state, SetState repaints only on a change, and paintEvent draws
 * the cell of that number.
 */
#include "controls/BitWnd.h"

#include "controls/BitmapStrip.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

CBitWnd::CBitWnd(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only with a button held, and hover would never start.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setGeometry(0, 0, 0, 0);
    // Only the cell paints; the window has nothing behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBitWnd::~CBitWnd()
{
    if (bOwnStrip)
        delete pStrip;
}

void CBitWnd::SetStrip(CBitmapStrip* strip, bool bOwn)
{
    // Setting the same strip again must not delete it; only its ownership changes.
    if (bOwnStrip && strip != pStrip)
        delete pStrip;
    pStrip = strip;
    bOwnStrip = bOwn;
    if (pStrip)
        setGeometry(0, 0, pStrip->nCellWidth, pStrip->nCellHeight);
    update();
}

int CBitWnd::CellCount() const
{
    return pStrip ? static_cast<int>(pStrip->nCells) : 0;
}

void CBitWnd::SetState(int state)
{
    if (state == nState)
        return;
    nState = state;
    update();
}

void CBitWnd::paintEvent(QPaintEvent*)
{
    if (!pStrip)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    pStrip->DrawCell(&painter, static_cast<unsigned>(nState));
}

void CBitWnd::Forward(QMouseEvent* event)
{
    QWidget* slider = parentWidget();
    if (!bForwardMouse || !slider)
        return;
    // The parent expects its own coordinates: with the thumb at (35, 0), a point (5, 4) in it
    // becomes (40, 4).
    const QPointF at = mapToParent(event->position());
    QMouseEvent forwarded(event->type(), at, slider->mapToGlobal(at), event->button(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(slider, &forwarded);
}

void CBitWnd::mouseMoveEvent(QMouseEvent* event)
{
    // The first move over the thumb is its hover; it lasts until the mouse leaves.
    if (!bTracking) {
        // Later moves skip this, so dragging does not turn the pressed cell back into the hover
        // cell.
        bTracking = true;
        SetState(CellCount() >= 2 ? 1 : 0);
    }
    Forward(event);
}

void CBitWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetState(CellCount() >= 3 ? 2 : 0);
    Forward(event);
}

void CBitWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The state is capped by the cell count because DrawCell draws nothing for a missing cell.
        SetState(CellCount() >= 2 ? 1 : 0);
        emit command(m_nControlId);
    }
    Forward(event);
}

void CBitWnd::leaveEvent(QEvent* event)
{
    bTracking = false;
    SetState(0);
    QWidget::leaveEvent(event);
}
