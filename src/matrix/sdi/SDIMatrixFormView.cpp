#include "matrix/sdi/SDIMatrixFormView.h"

#include "app/ControlId.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

int g_bShowSdiChannelMap = 0;

CSDIMatrixFormView::CSDIMatrixFormView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The content fills the view and grows no smaller than the scroll size: the bars come only
    // when the view is smaller than the panels need.
    setWidgetResizable(true);
    m_pContent = new QWidget;
    m_pContent->setMouseTracking(true);
    m_pContent->installEventFilter(this);
    m_pInputPanel = new CInputPanel(m_pContent);
    m_pOutputPanel = new COutputPanel(m_pContent);
    SetDlgCtrlID(m_pInputPanel, kInputPanelId);
    SetDlgCtrlID(m_pOutputPanel, kOutputPanelId);
    m_pInputPanel->SetOutputPanel(m_pOutputPanel);
    m_pOutputPanel->SetInputPanel(m_pInputPanel);
    // Until the first layout the panels hold their grids unseen.
    m_pInputPanel->hide();
    m_pOutputPanel->hide();
    setWidget(m_pContent);
}

CSDIMatrixFormView::~CSDIMatrixFormView() = default;

void CSDIMatrixFormView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (m_bLaidOut || m_bLayoutQueued)
        return;
    // The view is shown before whoever shows it gives it its size: the layout waits for that.
    m_bLayoutQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bLayoutQueued = false;
            OnInitialUpdate();
        },
        Qt::QueuedConnection);
}

void CSDIMatrixFormView::OnInitialUpdate()
{
    if (m_bLaidOut)
        return;
    m_bLaidOut = true;
    const QSize client = maximumViewportSize();
    const int w = client.width();
    const int h = client.height();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int rows = h / kRowHeight;
    const int panelWidth = 2 * bar + CSdiPortPanel::kContentWidth;
    const int panelHeight = rows * kRowHeight + kPanelMargin;
    // A view too small for the panels lays them out from its top left corner and scrolls.
    const int free = std::max(w - 2 * panelWidth, 0);
    const int gap = free / 5;
    const int left = 2 * free / 5;
    const int top = std::max((h - panelHeight) / 2, 0);

    int inputs = 0, outputs = 0;
    CSDIMatrixRouting::GetInstance().GetCounts(inputs, outputs);
    m_pInputPanel->setGeometry(left, top, panelWidth, panelHeight);
    m_pInputPanel->SetPortCount(inputs);
    m_pOutputPanel->setGeometry(left + panelWidth + gap, top, panelWidth, panelHeight);
    m_pOutputPanel->SetPortCount(outputs, false);
    m_pInputPanel->show();
    m_pOutputPanel->show();

    m_sizeScroll = QSize(2 * (gap / 2 + left + panelWidth), top + panelHeight);
    m_pContent->setMinimumSize(m_sizeScroll);

    // Once more: the first grids gave the panels their bars, which the pitch must leave out.
    m_pInputPanel->SetPortCount(inputs);
    m_pOutputPanel->SetPortCount(outputs, false);
}

void CSDIMatrixFormView::SetPortCounts(int inputs, int outputs)
{
    m_pInputPanel->SetPortCount(inputs);
    m_pOutputPanel->SetPortCount(outputs, true);
}

void CSDIMatrixFormView::MarkAllOutputs()
{
    m_pOutputPanel->MarkAll(kPortSelected);
    m_pInputPanel->viewport()->update();
}

void CSDIMatrixFormView::ShowChannelMap(bool bOn)
{
    m_pOutputPanel->SetShowMapping(bOn);
    m_pInputPanel->SetShowNumber(bOn);
}

void CSDIMatrixFormView::OnMouseMoveOutside()
{
    m_pInputPanel->ClearHover();
    m_pOutputPanel->RefreshHover();
}

bool CSDIMatrixFormView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pContent && event->type() == QEvent::MouseMove)
        OnMouseMoveOutside();
    return QScrollArea::eventFilter(watched, event);
}

void CSDIMatrixFormView::wheelEvent(QWheelEvent* event)
{
    // Only a view with a vertical bar scrolls by the wheel.
    if (verticalScrollBar()->isVisible())
        QScrollArea::wheelEvent(event);
    else
        event->ignore();
}
