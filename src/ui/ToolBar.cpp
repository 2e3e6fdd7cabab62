/*
 * The bar owns its buttons in m_buttons, whose order is their order along the bar. Inserting or
 * removing a button or turning the bar runs AdjustLayout, which gives each button its rectangle
 * and records the total size; paintEvent and sizeHint only read those results. Each bar also
 * enters itself in a shared list for its lifetime, which the static lookups walk.
 */
#include "ui/ToolBar.h"

#include "ui/UiPalette.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// A local static is built at the first call, so the list exists before the first bar registers,
// whatever the order of static initialisation.
QList<CToolBar*>& Toolbars()
{
    static QList<CToolBar*> toolbars;
    return toolbars;
}

}  // namespace

CToolBar::CToolBar(QWidget* parent) : QWidget(parent)
{
    Toolbars().push_back(this);
}

CToolBar::~CToolBar()
{
    // The buttons let go of their windows while the bar still exists.
    RemoveAllButtons();
    // Without this the static lookups would follow a pointer to a destroyed bar.
    Toolbars().removeAll(this);
}

int CToolBar::InsertButton(std::unique_ptr<CToolbarButton> button, int index)
{
    if (!button)
        return -1;
    // An index equal to the count is valid and appends: with three buttons, both -1 and 3 put the
    // new one at 3.
    if (index < 0 || index > GetCount())
        index = GetCount();
    // The plain pointer is taken first, since the move below leaves button empty.
    CToolbarButton* added = button.get();
    m_buttons.insert(m_buttons.begin() + index, std::move(button));
    added->OnChangeParentWnd(this);
    AdjustLayout();
    return index;
}

bool CToolBar::RemoveButton(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    // The button leaves the list before it is told that it has no window, so a lookup made during
    // that call no longer finds it. It is deleted when this function returns.
    std::unique_ptr<CToolbarButton> button = std::move(m_buttons[static_cast<size_t>(index)]);
    m_buttons.erase(m_buttons.begin() + index);
    button->OnChangeParentWnd(nullptr);
    AdjustLayout();
    return true;
}

void CToolBar::RemoveAllButtons()
{
    // Taking buttons from the back avoids shifting the rest, and testing for empty at each turn
    // keeps no index or iterator across the calls.
    while (!m_buttons.empty()) {
        std::unique_ptr<CToolbarButton> button = std::move(m_buttons.back());
        m_buttons.pop_back();
        button->OnChangeParentWnd(nullptr);
    }
}

CToolbarButton* CToolBar::GetButton(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].get() : nullptr;
}

int CToolBar::CommandToIndex(uint id) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[static_cast<size_t>(i)]->GetID() == id)
            return i;
    }
    return -1;
}

void CToolBar::SetHorizontal(bool bHorizontal)
{
    if (bHorizontal == m_bHorizontal)
        return;
    m_bHorizontal = bHorizontal;
    AdjustLayout();
}

void CToolBar::AdjustLayout()
{
    const QSize sizeDefault(kDefaultButtonWidth, kDefaultButtonHeight);
    int along = 0;
    // Starting from the default size keeps an empty bar 22 pixels high, or 23 wide when vertical.
    // Example: horizontal buttons of 23x22 and 60x26 start at 0 and 23, and the bar becomes 83x26.
    int across = m_bHorizontal ? sizeDefault.height() : sizeDefault.width();
    for (const auto& button : m_buttons) {
        const QSize size = button->OnCalculateSize(nullptr, sizeDefault, m_bHorizontal);
        const QRect rect = m_bHorizontal ? QRect(along, 0, size.width(), size.height())
                                         : QRect(0, along, size.width(), size.height());
        along += m_bHorizontal ? size.width() : size.height();
        across = std::max(across, m_bHorizontal ? size.height() : size.width());
        button->SetRect(rect);
    }
    m_sizeLaidOut = m_bHorizontal ? QSize(along, across) : QSize(across, along);
    // Tells the parent's layout that sizeHint has changed; update alone would only repaint.
    updateGeometry();
    update();
}

QSize CToolBar::sizeHint() const
{
    return m_sizeLaidOut;
}

QList<CToolbarButton*> CToolBar::GetCommandButtons(uint id)
{
    QList<CToolbarButton*> buttons;
    for (const CToolBar* bar : Toolbars()) {
        for (const auto& button : bar->m_buttons) {
            if (button->GetID() == id)
                buttons.push_back(button.get());
        }
    }
    return buttons;
}

QList<CToolBar*> CToolBar::GetAllToolbars()
{
    // The caller gets its own copy, so bars made or destroyed while it loops do not disturb its
    // iteration, though a destroyed bar's pointer stays in that copy.
    return Toolbars();
}

void CToolBar::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    CUiPalette::FillVertical(painter, rect(), colours.clrBarTop, colours.clrBarBottom);
    for (const auto& button : m_buttons) {
        if (button->IsVisible() && !button->IsHidden())
            button->OnDraw(&painter, button->Rect(), m_bHorizontal);
    }
}
