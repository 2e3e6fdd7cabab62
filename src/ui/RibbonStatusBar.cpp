/*
 * Lays status bar elements out in two lists: main elements run from the left, extended ones are
 * packed against the right. Adding, removing and resizing all end in RecalcLayout, which sets the
 * geometry of the elements that are not hidden and records where the lines between the extended
 * ones go; paintEvent then draws those lines. Removed elements leave their list at once but are
 * deleted by the event loop.
 */
#include "ui/RibbonStatusBar.h"

#include "ui/CommandRouter.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonSeparator.h"
#include "ui/UiPalette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace {
constexpr int kBarMargin = 4;
constexpr int kItemGap = 4;
}  // namespace

CRibbonStatusBar::CRibbonStatusBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CRibbonStatusBar::SetCommandRouter(CCommandRouter* router)
{
    // Retarget needs the old router as well, so it runs before the member is overwritten.
    CCommandRouter::Retarget(this, m_pRouter, router);
    m_pRouter = router;
}

void CRibbonStatusBar::Adopt(CRibbonElement* element, const QString& label, bool bIsVisible)
{
    element->setParent(this);
    element->SetDisableIfNoHandler(false);
    // The label serves as tooltip only for an element that brings neither a tooltip nor a
    // description.
    if (element->GetToolTipText().isEmpty() && element->GetDescription().isEmpty())
        element->SetToolTipText(label);
    // Visibility is set after setParent, which hides the widget, and before the caller's
    // RecalcLayout, which skips hidden elements.
    element->setVisible(bIsVisible);
}

void CRibbonStatusBar::AddElement(CRibbonElement* element, const QString& label, bool bIsVisible)
{
    if (!element)
        return;
    Adopt(element, label, bIsVisible);
    m_main.append({element, label});
    RecalcLayout();
}

void CRibbonStatusBar::AddExtendedElement(CRibbonElement* element, const QString& label, bool bIsVisible)
{
    if (!element)
        return;
    Adopt(element, label, bIsVisible);
    m_extended.append({element, label});
    RecalcLayout();
}

void CRibbonStatusBar::AddSeparator()
{
    AddElement(new CRibbonSeparator(), QString());
}

bool CRibbonStatusBar::RemoveElement(CRibbonElement* element)
{
    for (QList<Item>* list : {&m_main, &m_extended}) {
        for (int i = 0; i < list->size(); ++i) {
            if ((*list)[i].element == element) {
                // The list changes while it is being walked, which works because the function
                // returns straight after.
                list->removeAt(i);
                element->MarkRemoved();
                element->deleteLater();
                RecalcLayout();
                return true;
            }
        }
    }
    return false;
}

void CRibbonStatusBar::RemoveAll()
{
    for (QList<Item>* list : {&m_main, &m_extended}) {
        for (const Item& item : std::as_const(*list)) {
            item.element->MarkRemoved();
            item.element->deleteLater();
        }
        // The lists are emptied before the layout runs, so it no longer places elements waiting
        // for deletion.
        list->clear();
    }
    RecalcLayout();
}

CRibbonElement* CRibbonStatusBar::GetElement(int index) const
{
    return (index >= 0 && index < m_main.size()) ? m_main[index].element : nullptr;
}

CRibbonElement* CRibbonStatusBar::GetExElement(int index) const
{
    return (index >= 0 && index < m_extended.size()) ? m_extended[index].element : nullptr;
}

QString CRibbonStatusBar::GetLabel(const CRibbonElement* element) const
{
    for (const QList<Item>* list : {&m_main, &m_extended}) {
        for (const Item& item : *list) {
            if (item.element == element)
                return item.label;
        }
    }
    return QString();
}

CRibbonElement* CRibbonStatusBar::FindByID(uint id) const
{
    if (id == 0)
        return nullptr;
    for (const QList<Item>* list : {&m_main, &m_extended}) {
        for (const Item& item : *list) {
            if (item.element->GetID() == id)
                return item.element;
        }
    }
    return nullptr;
}

void CRibbonStatusBar::RecalcLayout()
{
    // Two pixels stay free above and below; BarHeight adds the same 4.
    const int inner = height() - 4;
    auto place = [&](CRibbonElement* element, int x, int width) {
        const QSize size = element->GetLayoutSize(true);
        const int h = qMin(size.height(), inner);
        element->setGeometry(x, (height() - h) / 2, width, h);
    };
    // The extended elements take their room from the right first; the main elements share what
    // is left, and one that would run past it is narrowed to it (a text pane then shortens its
    // text) rather than drawn under them or past the bar.
    m_separatorsX.clear();
    int right = width() - kBarMargin - 12;  // room for the size grip corner
    int mainEnd = right;
    // Going from last to first keeps the extended elements in their order from left to right. In a
    // bar 400 wide, right starts at 384; an element 50 wide goes to 334, the main elements must
    // end by 330, the line stands at 331 and the next element ends at 325.
    for (int i = static_cast<int>(m_extended.size()) - 1; i >= 0; --i) {
        CRibbonElement* element = m_extended[i].element;
        // isHidden, unlike isVisible, is false for an element that merely waits for the bar itself
        // to be shown, so a layout before the first show still counts it.
        if (element->isHidden())
            continue;
        const int w = element->GetLayoutSize(true).width();
        right -= w;
        place(element, right, w);
        mainEnd = right - kItemGap;
        right -= kItemGap + 1;
        m_separatorsX.append(right + kItemGap / 2);
        right -= kItemGap;
    }
    int x = kBarMargin;
    for (const Item& item : std::as_const(m_main)) {
        if (item.element->isHidden())
            continue;
        // With an end of 330, two elements wanting 200 each get 200 at 4 and 122 at 208. One after
        // them would start past the end, and the lower bound of 0 keeps its width from going
        // negative.
        const int w = qMax(qMin(item.element->GetLayoutSize(true).width(), mainEnd - x), 0);
        place(item.element, x, w);
        x += w + kItemGap;
    }
    // The bar paints the separator lines itself, so moving the elements alone would leave old
    // lines standing.
    update();
}

// Hidden elements count too, so showing one later does not change the height.
int CRibbonStatusBar::BarHeight() const
{
    // The bar grows past its height for elements its font makes higher than their row.
    int tallest = 0;
    for (const QList<Item>* list : {&m_main, &m_extended}) {
        for (const Item& item : *list)
            tallest = qMax(tallest, item.element->GetLayoutSize(true).height());
    }
    return qMax(kHeight, tallest + 4);
}

QSize CRibbonStatusBar::sizeHint() const
{
    return QSize(400, BarHeight());
}

QSize CRibbonStatusBar::minimumSizeHint() const
{
    return QSize(50, BarHeight());
}

bool CRibbonStatusBar::event(QEvent* event)
{
    // An element whose text or width changed asks its parent for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        RecalcLayout();
    // A new font (the interface language's) may change the height the elements need.
    // The elements take it after the bar: the new layout waits for them.
    if (event->type() == QEvent::FontChange) {
        // The vertical policy is fixed, so the height follows sizeHint, and a parent layout asks
        // for that again only when told.
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::event(event);
}

void CRibbonStatusBar::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    CUiPalette::FillVertical(painter, rect(), colours.clrStatusTop, colours.clrStatusBottom);
    painter.setPen(colours.clrStatusSeparator);
    painter.drawLine(0, 0, width(), 0);
    for (int x : std::as_const(m_separatorsX))
        painter.drawLine(x, 4, x, height() - 5);
}

void CRibbonStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the right-hand positions and the vertical centring depend on the bar's size.
    RecalcLayout();
}
