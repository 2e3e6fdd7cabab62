/*
 * Gives every ribbon and status-bar element its shared behaviour: texts, tooltip, state set by
 * update handlers, layout requests and the sending of its command. Changes of text pass through
 * SetText, which refreshes the tooltip and asks the parent for a new layout; ApplyCmdUI feeds
 * handler results into the same setters. A click goes through NotifyCommand, which closes a
 * minimised ribbon's popup and then hands the id to the router found from this widget.
 */
#include "ui/RibbonElement.h"

#include "ui/CommandRouter.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonStatusBar.h"
#include "ui/TooltipManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>

int CRibbonElement::LargeHeight(const QFontMetrics& fm)
{
    // With a font 16 px high the label needs 37 + 32 + 2 = 71 px, which wins over the 66 of three
    // rows; at 13 px it needs 65, so 66 stays.
    return qMax(kLargeHeight, kLargeLabelTop + 2 * fm.height() + 2);
}

CRibbonElement::CRibbonElement(uint id, const QString& text) : QWidget(nullptr), m_nID(id), m_strText(text)
{
    setAttribute(Qt::WA_Hover);
    UpdateToolTip();
}

void CRibbonElement::SetText(const QString& text)
{
    // An update handler may set the same text again and again; stopping here spares a layout and a
    // repaint each time.
    if (text == m_strText)
        return;
    m_strText = text;
    UpdateToolTip();
    RequestLayout();
    update();
}

void CRibbonElement::SetToolTipText(const QString& title)
{
    m_strToolTip = title;
    UpdateToolTip();
}

QString CRibbonElement::GetToolTipText() const
{
    return m_strToolTip.isEmpty() ? DisplayText() : m_strToolTip;
}

void CRibbonElement::SetDescription(const QString& description)
{
    m_strDescription = description;
    UpdateToolTip();
}

void CRibbonElement::UpdateToolTip()
{
    const QString title = GetToolTipText();
    if (title.isEmpty() && m_strDescription.isEmpty()) {
        setToolTip(QString());
        return;
    }
    // The string is rich text, so both parts are escaped to keep characters such as < literal.
    // event() passes the plain texts instead of this string.
    QString html = QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
    if (!m_strDescription.isEmpty())
        html += QStringLiteral("<br/>") + m_strDescription.toHtmlEscaped();
    setToolTip(html);
}

bool CRibbonElement::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    unsigned kind = CTooltipManager::kTooltipRibbon;
    // Any status bar among the ancestors decides the kind; without one the element counts as a
    // ribbon element.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const CRibbonStatusBar*>(w)) {
            kind = CTooltipManager::kTooltipStatusBar;
            break;
        }
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    CTooltipManager::ShowToolTip(kind, this, help->globalPos(), GetToolTipText(), m_strDescription, GetToolTipIcon(),
                                 GetToolTipLeastWidth());
    return true;
}

void CRibbonElement::SetChecked(bool bChecked)
{
    if (bChecked == m_bChecked)
        return;
    m_bChecked = bChecked;
    update();
}

void CRibbonElement::ApplyCmdUI(const CCmdUI& state)
{
    // The handler's verdict counts when it set one, or when the element greys without a handler;
    // otherwise the element stays enabled.
    const bool enabled = state.m_bEnableChanged || m_bDisableIfNoHandler ? state.m_bEnabled : true;
    if (enabled != isEnabled())
        setEnabled(enabled);
    // Any non-zero check value shows as checked, so 2 looks the same as 1.
    if (state.m_bCheckChanged)
        SetChecked(state.m_nCheck != 0);
    if (state.m_bTextChanged)
        SetText(state.m_strText);
}

QSize CRibbonElement::GetLayoutSize(bool /*bCompact*/) const
{
    return QSize(sizeHint().width(), kRowHeight);
}

QSize CRibbonElement::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(DisplayText()) + 8, kRowHeight);
}

CRibbonCategory* CRibbonElement::GetParentCategory() const
{
    return m_pPanel ? m_pPanel->GetParentCategory() : nullptr;
}

void CRibbonElement::MarkRemoved()
{
    m_bRemoved = true;
    hide();
}

void CRibbonElement::RequestLayout()
{
    updateGeometry();
    // updateGeometry() does nothing for a hidden widget, so the parent is also sent the layout
    // request directly.
    if (QWidget* parent = parentWidget())
        QCoreApplication::postEvent(parent, new QEvent(QEvent::LayoutRequest));
}

void CRibbonElement::NotifyCommand(uint id)
{
    if (m_bRemoved || id == 0)
        return;
    // The popup closes before the command goes out, so the handler runs with it already gone.
    CloseBarPopup();
    if (CCommandRouter* router = CCommandRouter::ForWidget(this))
        router->SendCommand(id);
}

void CRibbonElement::CloseBarPopup()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* bar = qobject_cast<CRibbonBar*>(w)) {
            bar->ClosePopup();
            return;
        }
    }
}

// Doubled ampersands are parked as a control character while the single ones are removed: "R&&D
// &Plan" gives "R&D Plan".
QString CRibbonElement::DisplayText() const
{
    QString text = m_strText;
    // "&&" stays one ampersand; a single one only marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}
