#include "ui/RibbonCategory.h"

#include "ui/RibbonBar.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonPanelButton.h"

#include <QTimer>

namespace {
constexpr int kMargin = 2;
constexpr int kGap = 3;
}  // namespace

CRibbonCategory::CRibbonCategory(CRibbonBar* bar, const QString& name, const CImageStrip& smallImages,
                                 const CImageStrip& largeImages, bool bTabVisible)
    : QWidget(nullptr)
    , m_pBar(bar)
    , m_strName(name)
    , m_smallImages(smallImages)
    , m_largeImages(largeImages)
    , m_bTabVisible(bTabVisible)
{
}

CRibbonCategory::~CRibbonCategory()
{
    // A panel open in its button's popup goes down with the category, not with the button.
    m_bRemoved = true;
    for (CRibbonPanelButton* button : m_buttons)
        button->ReturnPanel();
}

void CRibbonCategory::SetName(const QString& name)
{
    m_strName = name;
    if (m_pBar)
        m_pBar->RecalcLayout();
}

CRibbonPanel* CRibbonCategory::AddPanel(const QString& name, const QIcon& icon)
{
    auto* panel = new CRibbonPanel(this, name, icon);
    m_panels.append(panel);
    panel->show();
    ScheduleLayout();
    return panel;
}

CRibbonPanel* CRibbonCategory::GetPanel(int index) const
{
    return (index >= 0 && index < m_panels.size()) ? m_panels[index] : nullptr;
}

int CRibbonCategory::GetPanelIndex(const CRibbonPanel* panel) const
{
    for (int i = 0; i < m_panels.size(); ++i) {
        if (m_panels[i] == panel)
            return i;
    }
    return -1;
}

bool CRibbonCategory::RemovePanel(int index)
{
    if (index < 0 || index >= m_panels.size())
        return false;
    CRibbonPanel* panel = m_panels.takeAt(index);
    DropButton(panel);
    panel->MarkRemoved();
    panel->hide();
    panel->deleteLater();
    ScheduleLayout();
    return true;
}

void CRibbonCategory::RemoveAllPanels()
{
    while (!m_panels.isEmpty())
        RemovePanel(static_cast<int>(m_panels.size()) - 1);
}

CRibbonElement* CRibbonCategory::FindByID(uint id) const
{
    for (const CRibbonPanel* panel : m_panels) {
        if (CRibbonElement* element = panel->FindByID(id))
            return element;
    }
    return nullptr;
}

void CRibbonCategory::GetElementsByID(uint id, QList<CRibbonElement*>& elements) const
{
    for (const CRibbonPanel* panel : m_panels)
        panel->GetElementsByID(id, elements);
}

QRect CRibbonCategory::GetRect() const
{
    if (!m_pBar || !m_pBar->isAncestorOf(this))
        return geometry();
    return QRect(mapTo(m_pBar, QPoint(0, 0)), size());
}

void CRibbonCategory::RecalcLayout()
{
    m_bLayoutDirty = false;
    const int available = width() - 2 * kMargin;
    const int count = static_cast<int>(m_panels.size());
    // The panels side by side as they were made, or else compact (large buttons as rows); when
    // neither fits, the last panels fold into buttons, as few as it takes: a command drawn past
    // the window's edge could not be reached at all.
    QList<int> natural;
    QList<int> compact;
    for (const CRibbonPanel* panel : m_panels) {
        natural << panel->GetLayoutWidth(false);
        compact << panel->GetLayoutWidth(true);
    }
    auto needed = [&](int folded, const QList<int>& widths) {
        int total = (count - 1) * kGap;
        for (int i = 0; i < count; ++i)
            total += i < count - folded ? widths[i] : ButtonFor(m_panels[i])->GetLayoutWidth();
        return total;
    };
    m_bCompact = false;
    m_nFolded = 0;
    int buttonWidth = -1;  // -1: each button as wide as its name
    if (width() > 0) {
        for (; m_nFolded <= count; ++m_nFolded) {
            if (needed(m_nFolded, natural) <= available)
                break;
            if (needed(m_nFolded, compact) <= available) {
                m_bCompact = true;
                break;
            }
        }
        // Not even the buttons fit: they share the width alike and shorten their names.
        if (m_nFolded > count) {
            m_nFolded = count;
            buttonWidth = qMax(1, (available - (count - 1) * kGap) / qMax(count, 1));
        }
    }

    const int height = CRibbonPanel::GetLayoutHeight(fontMetrics());
    int x = kMargin;
    for (int i = 0; i < count; ++i) {
        CRibbonPanel* panel = m_panels[i];
        if (i < count - m_nFolded) {
            if (CRibbonPanelButton* button = FindButton(panel)) {
                button->ReturnPanel();
                button->hide();
            }
            panel->Relayout(m_bCompact);
            panel->move(x, kMargin);
            panel->show();
            x += panel->width() + kGap;
            continue;
        }
        CRibbonPanelButton* button = ButtonFor(panel);
        button->setGeometry(x, kMargin, buttonWidth > 0 ? buttonWidth : button->GetLayoutWidth(), height);
        button->UpdateToolTip();
        button->show();
        // A panel open in its popup stays there.
        if (panel->parentWidget() == this)
            panel->hide();
        x += button->width() + kGap;
    }
    update();
}

CRibbonPanelButton* CRibbonCategory::FindButton(const CRibbonPanel* panel) const
{
    for (CRibbonPanelButton* button : m_buttons) {
        if (button->GetPanel() == panel)
            return button;
    }
    return nullptr;
}

CRibbonPanelButton* CRibbonCategory::ButtonFor(CRibbonPanel* panel)
{
    if (CRibbonPanelButton* button = FindButton(panel))
        return button;
    auto* button = new CRibbonPanelButton(this, panel);
    button->hide();
    m_buttons.append(button);
    return button;
}

void CRibbonCategory::DropButton(const CRibbonPanel* panel)
{
    CRibbonPanelButton* button = FindButton(panel);
    if (!button)
        return;
    m_buttons.removeOne(button);
    button->ReturnPanel();
    button->hide();
    button->deleteLater();
}

CRibbonPanelButton* CRibbonCategory::GetFoldedButton(int index) const
{
    if (index < 0 || index >= m_panels.size() || index < m_panels.size() - m_nFolded)
        return nullptr;
    return FindButton(m_panels[index]);
}

QRect CRibbonCategory::GetPanelPlace(int index) const
{
    const CRibbonPanel* panel = GetPanel(index);
    if (!panel)
        return QRect();
    const CRibbonPanelButton* button = GetFoldedButton(index);
    if (!button)
        return panel->GetRect();
    if (!m_pBar || !m_pBar->isAncestorOf(button))
        return button->geometry();
    return QRect(button->mapTo(m_pBar, QPoint(0, 0)), button->size());
}

void CRibbonCategory::ClosePanelPopups()
{
    for (CRibbonPanelButton* button : m_buttons)
        button->ClosePopup();
}

void CRibbonCategory::ScheduleLayout()
{
    m_bLayoutDirty = true;
    if (m_bLayoutQueued || m_bRemoved)
        return;
    m_bLayoutQueued = true;
    // Adding many elements lays the category out once, when the caller is done.
    QTimer::singleShot(0, this, [this] {
        m_bLayoutQueued = false;
        if (m_bLayoutDirty && isVisible())
            RecalcLayout();
    });
}

void CRibbonCategory::MarkRemoved()
{
    m_bRemoved = true;
    ClosePanelPopups();
    for (CRibbonPanel* panel : m_panels)
        panel->MarkRemoved();
    hide();
}

void CRibbonCategory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A page not shown is laid out when it shows, in the size it shows in. Qt hands a hidden
    // page its resize when it renders the window (a grab for a drag's picture) with the page's
    // updates off for the while: a folded panel's button made or shown then would keep its
    // updates off for good, standing where a click reaches it but never drawn.
    if (!isVisible()) {
        m_bLayoutDirty = true;
        return;
    }
    RecalcLayout();
}

void CRibbonCategory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bLayoutDirty)
        RecalcLayout();
}
