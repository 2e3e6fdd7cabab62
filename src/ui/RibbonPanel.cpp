/*
 * Keeps a panel's list of elements and works out where each one stands. A change to the list or
 * the name only asks the category for a new layout; the elements get their places when Relayout is
 * called. Plan does the arithmetic for both measuring (GetLayoutWidth) and placing (Relayout), so
 * the width the panel reports is the width it then takes. Painting covers the frame and the
 * caption alone, because the elements are child widgets.
 */
#include "ui/RibbonPanel.h"

#include "ui/RibbonBar.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonSeparator.h"
#include "ui/UiPalette.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kSideMargin = 3;
constexpr int kGap = 2;
}  // namespace

CRibbonPanel::CRibbonPanel(CRibbonCategory* category, const QString& name, const QIcon& icon)
    : QWidget(category), m_pCategory(category), m_strName(name), m_icon(icon)
{
}

void CRibbonPanel::SetName(const QString& name)
{
    m_strName = name;
    ElementsChanged();
}

CRibbonElement* CRibbonPanel::Add(CRibbonElement* element)
{
    return Insert(element, -1);
}

void CRibbonPanel::AddSeparator()
{
    Add(new CRibbonSeparator());
}

CRibbonElement* CRibbonPanel::Insert(CRibbonElement* element, int index)
{
    if (!element)
        return nullptr;
    // An index equal to the count passes this test and appends as well.
    if (index < 0 || index > m_elements.size())
        index = static_cast<int>(m_elements.size());
    element->setParent(this);
    element->SetParentPanel(this);
    m_elements.insert(index, element);
    // Qt hides a widget when it is given a new parent, so the element has to be shown again.
    element->show();
    ElementsChanged();
    return element;
}

bool CRibbonPanel::Remove(int index)
{
    if (index < 0 || index >= m_elements.size())
        return false;
    CRibbonElement* element = m_elements.takeAt(index);
    // The element is off the list before it is marked, and deleteLater keeps the object alive
    // until control is back in the event loop, so a handler still running in it can finish.
    element->MarkRemoved();
    element->deleteLater();
    ElementsChanged();
    return true;
}

void CRibbonPanel::RemoveAll()
{
    while (!m_elements.isEmpty())
        Remove(static_cast<int>(m_elements.size()) - 1);
}

CRibbonElement* CRibbonPanel::GetElement(int index) const
{
    return (index >= 0 && index < m_elements.size()) ? m_elements[index] : nullptr;
}

int CRibbonPanel::GetIndex(const CRibbonElement* element) const
{
    for (int i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i] == element)
            return i;
    }
    return -1;
}

CRibbonElement* CRibbonPanel::FindByID(uint id) const
{
    // Separators carry id 0, so 0 stands for no id and must not find one of them.
    if (id == 0)
        return nullptr;
    for (CRibbonElement* element : m_elements) {
        if (element->GetID() == id)
            return element;
    }
    return nullptr;
}

void CRibbonPanel::GetElementsByID(uint id, QList<CRibbonElement*>& elements) const
{
    if (id == 0)
        return;
    for (CRibbonElement* element : m_elements) {
        if (element->GetID() == id)
            elements.append(element);
    }
}

QRect CRibbonPanel::GetRect() const
{
    const CRibbonBar* bar = m_pCategory ? m_pCategory->GetParentRibbonBar() : nullptr;
    // isAncestorOf is also false across windows, as when the panel stands in the popup of its
    // folded button. mapTo needs a real ancestor, so the rectangle is then relative to the panel's
    // own parent.
    if (!bar || !bar->isAncestorOf(this))
        return geometry();
    return QRect(mapTo(bar, QPoint(0, 0)), size());
}

int CRibbonPanel::GetCaptionHeight(const QFontMetrics& fm)
{
    return qMax(kCaptionHeight, fm.height() + 2);
}

int CRibbonPanel::GetLayoutHeight(const QFontMetrics& fm)
{
    return kTopMargin + CRibbonElement::LargeHeight(fm) + 2 + GetCaptionHeight(fm);
}

// Walks the elements from left to right; x is the next free column. Small elements stack in the
// open column, which becomes as wide as its widest element. Rows 40 and 60 wide in a column at 3
// move x to 3 + 60 + 2 = 65.
QList<CRibbonPanel::Placement> CRibbonPanel::Plan(bool bCompact, int* width) const
{
    QList<Placement> plan;
    plan.reserve(m_elements.size());
    int x = kSideMargin;
    int columnX = x;
    int columnWidth = 0;
    int row = 0;
    int rowTop = kTopMargin;
    auto closeColumn = [&] {
        if (row > 0) {
            x = columnX + columnWidth + kGap;
            row = 0;
        }
    };
    for (CRibbonElement* element : m_elements) {
        const bool separator = qobject_cast<CRibbonSeparator*>(element) != nullptr;
        // A separator keeps its full height in compact layout; other large elements become rows.
        const bool large = element->IsLarge() && (!bCompact || separator);
        if (large) {
            closeColumn();
            const QSize size = element->GetLayoutSize(false);
            plan.append({element, QRect(x, kTopMargin, size.width(), CRibbonElement::LargeHeight(fontMetrics())), false});
            x += size.width() + kGap;
            continue;
        }
        const QSize size = element->GetLayoutSize(bCompact);
        if (row == 0) {
            columnX = x;
            columnWidth = 0;
            rowTop = kTopMargin;
        }
        // A row is as high as the rows were made for, unless its element needs more (a combo box
        // in a taller font).
        const int rowHeight = element->IsLarge() ? CRibbonElement::kRowHeight : qMax(CRibbonElement::kRowHeight, size.height());
        plan.append({element, QRect(columnX, rowTop, size.width(), rowHeight), bCompact && element->IsLarge()});
        rowTop += rowHeight;
        columnWidth = qMax(columnWidth, size.width());
        if (++row == CRibbonElement::kRows)
            closeColumn();
    }
    closeColumn();
    // x is one gap past the last column, so that gap comes off before the margin goes on: 65 - 2 +
    // 3 = 66. An empty panel gives 4, and the caption or the least width of 26 decides.
    const int contentWidth = x - kGap + kSideMargin;
    const int captionWidth = fontMetrics().horizontalAdvance(m_strName) + 16;
    const int total = qMax(qMax(contentWidth, captionWidth), 2 * kSideMargin + 20);
    // A caption wider than the elements centres them.
    const int shift = (total - contentWidth) / 2;
    // Content 66 wide in a panel of 100 moves right by 17.
    if (shift > 0) {
        for (Placement& p : plan)
            p.rect.translate(shift, 0);
    }
    if (width)
        *width = total;
    return plan;
}

int CRibbonPanel::GetLayoutWidth(bool bCompact) const
{
    int width = 0;
    Plan(bCompact, &width);
    return width;
}

void CRibbonPanel::Relayout(bool bCompact)
{
    int width = 0;
    const QList<Placement> plan = Plan(bCompact, &width);
    for (const Placement& p : plan) {
        // The look is set before the geometry, so the element is already in the right mode when
        // its resize arrives.
        p.element->SetCompact(p.compact);
        p.element->setGeometry(p.rect);
    }
    // Only the size is set here; the caller places the panel.
    resize(width, GetLayoutHeight(fontMetrics()));
}

void CRibbonPanel::MarkRemoved()
{
    for (CRibbonElement* element : m_elements)
        element->MarkRemoved();
}

void CRibbonPanel::ElementsChanged()
{
    if (m_pCategory)
        m_pCategory->ScheduleLayout();
}

bool CRibbonPanel::event(QEvent* event)
{
    // An element whose text or size changed asks its parent for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        ElementsChanged();
    return QWidget::event(event);
}

void CRibbonPanel::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased one-pixel border on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colours.clrPanelBorder);
    painter.setBrush(colours.clrPanelFill);
    painter.drawRoundedRect(frame, 3, 3);

    const int captionHeight = GetCaptionHeight(fontMetrics());
    const QRectF caption(frame.left() + 1, frame.bottom() - captionHeight, frame.width() - 2, captionHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.clrPanelCaption);
    painter.drawRoundedRect(caption, 2, 2);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colours.clrPanelCaptionText);
    painter.drawText(caption, Qt::AlignCenter, m_strName);
}
