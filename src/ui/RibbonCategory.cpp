#include "ui/RibbonCategory.h"

#include "ui/RibbonBar.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonPanel.h"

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
    int natural = 0;
    for (const CRibbonPanel* panel : m_panels)
        natural += panel->GetLayoutWidth(false) + kGap;
    m_bCompact = natural - kGap > available && width() > 0;
    int x = kMargin;
    for (CRibbonPanel* panel : m_panels) {
        panel->Relayout(m_bCompact);
        panel->move(x, kMargin);
        x += panel->width() + kGap;
    }
    update();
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
    for (CRibbonPanel* panel : m_panels)
        panel->MarkRemoved();
    hide();
}

void CRibbonCategory::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CRibbonCategory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bLayoutDirty)
        RecalcLayout();
}
