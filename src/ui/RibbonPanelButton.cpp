#include "ui/RibbonPanelButton.h"

#include "ui/FittedText.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonPanel.h"
#include "ui/UiPalette.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
// Room beside the label, each side, and the narrowest the button is laid out.
constexpr int kFoldTextMargin = 8;
constexpr int kFoldLeastWidth = 48;
constexpr int kFoldArrowRise = 10;  // the arrow's centre above the bottom edge

void DrawFoldArrow(QPainter& painter, const QPointF& centre, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF({centre + QPointF(-4, -2), centre + QPointF(4, -2), centre + QPointF(0, 2.5)}));
    painter.restore();
}
}  // namespace

CRibbonPanelButton::CRibbonPanelButton(CRibbonCategory* category, CRibbonPanel* panel)
    : QWidget(category), m_pCategory(category), m_pPanel(panel)
{
    setAttribute(Qt::WA_Hover);
    UpdateToolTip();
}

CRibbonPanelButton::~CRibbonPanelButton()
{
    // The category takes its panel back before its button goes.
    if (m_pPopup)
        m_pPopup->removeEventFilter(this);
}

int CRibbonPanelButton::GetLayoutWidth() const
{
    const QString name = m_pPanel ? m_pPanel->GetName() : QString();
    return qMax(kFoldLeastWidth, fontMetrics().horizontalAdvance(name) + 2 * kFoldTextMargin);
}

int CRibbonPanelButton::TextRoom() const
{
    return width() - 2 * kFoldTextMargin;
}

QString CRibbonPanelButton::ShownText() const
{
    const QString name = m_pPanel ? m_pPanel->GetName() : QString();
    return FittedText(name, fontMetrics(), TextRoom());
}

void CRibbonPanelButton::UpdateToolTip()
{
    // Only a shortened name needs its whole text elsewhere.
    const QString name = m_pPanel ? m_pPanel->GetName() : QString();
    setToolTip(ShownText() == name ? QString() : name);
}

bool CRibbonPanelButton::IsPopupShown() const
{
    return m_pPopup && m_pPopup->isVisible();
}

void CRibbonPanelButton::ShowPopup()
{
    if (!m_pPanel || !m_pCategory || m_pCategory->IsRemoved())
        return;
    if (!m_pPopup) {
        m_pPopup = new QFrame(this, Qt::Popup);
        m_pPopup->setFrameShape(QFrame::NoFrame);
        // The panel keeps the bar's font and colours in its own window.
        m_pPopup->setAttribute(Qt::WA_WindowPropagation);
        // A click outside only closes the popup, as it does a menu.
        m_pPopup->setAttribute(Qt::WA_NoMouseReplay);
        m_pPopup->installEventFilter(this);
    }
    CRibbonPanel* panel = m_pPanel;
    if (panel->parentWidget() != m_pPopup)
        panel->setParent(m_pPopup);
    // The panel as it would stand on a page wide enough for it, unless even the window is not.
    const QWidget* window = this->window();
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    panel->Relayout(panel->GetLayoutWidth(false) > windowRect.width());
    panel->move(0, 0);
    panel->show();
    const QSize size = panel->size();
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Inside the window where it can be, and always on the screen.
    auto keepInside = [&](const QRect& area) {
        if (at.x() + size.width() > area.x() + area.width())
            at.setX(area.x() + area.width() - size.width());
        at.setX(qMax(at.x(), area.x()));
    };
    keepInside(windowRect);
    if (const QScreen* screen = this->screen())
        keepInside(screen->availableGeometry());
    m_pPopup->setGeometry(QRect(at, size));
    m_pPopup->show();
    update();
}

void CRibbonPanelButton::ClosePopup()
{
    if (IsPopupShown())
        m_pPopup->hide();
}

void CRibbonPanelButton::ReturnPanel()
{
    ClosePopup();
    if (!m_pPanel || !m_pCategory || m_pPanel->parentWidget() == m_pCategory)
        return;
    m_pPanel->hide();
    m_pPanel->setParent(m_pCategory);
    if (!m_pCategory->IsRemoved())
        m_pCategory->ScheduleLayout();
}

bool CRibbonPanelButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPopup && event->type() == QEvent::Hide) {
        // The element whose click closed the popup may still be on the stack: the panel goes
        // back once it has returned.
        QTimer::singleShot(0, this, [this] {
            if (!IsPopupShown())
                ReturnPanel();
        });
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void CRibbonPanelButton::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool open = IsPopupShown();
    painter.setPen(m_bHot || open ? colours.clrHotBorder : colours.clrPanelBorder);
    painter.setBrush(open ? colours.clrPressedFill : (m_bHot ? colours.clrHotFill : colours.clrPanelFill));
    painter.drawRoundedRect(frame, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QColor text = isEnabled() ? colours.clrText : colours.clrTextDisabled;
    const int arrowY = height() - kFoldArrowRise;
    const QRect label(kFoldTextMargin, 0, TextRoom(), arrowY - 4);
    painter.setPen(text);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, ShownText());
    DrawFoldArrow(painter, QPointF(width() / 2.0, arrowY), text);
}

void CRibbonPanelButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (IsPopupShown())
        ClosePopup();
    else
        ShowPopup();
}

void CRibbonPanelButton::enterEvent(QEnterEvent* event)
{
    m_bHot = true;
    update();
    QWidget::enterEvent(event);
}

void CRibbonPanelButton::leaveEvent(QEvent* event)
{
    m_bHot = false;
    update();
    QWidget::leaveEvent(event);
}

void CRibbonPanelButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateToolTip();
}
