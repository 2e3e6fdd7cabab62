/*
 * Wraps a tab window in a docking pane and keeps the pane's title at either the fixed caption or
 * the active tab's label.
 */
#include "ui/NavigationBar.h"

CNavigationBar::CNavigationBar(const QString& caption, QWidget* parent, CNavigationTabWnd* pTabWnd)
    : CDockingPane(caption, parent), m_pTabWnd(pTabWnd ? pTabWnd : new CNavigationTabWnd), m_strCaption(caption)
{
    setWidget(m_pTabWnd);
    connect(m_pTabWnd, &CNavigationTabWnd::pageChanged, this, [this](int nPage) {
        // The title is set before the hook runs, so an OnPageChanged override can still change it.
        UpdateCaption();
        OnPageChanged(nPage);
    });
    connect(m_pTabWnd, &CBaseTabWnd::activeTabChanged, this, &CNavigationBar::UpdateCaption);
}

void CNavigationBar::SetButtonsFont(const QFont& font, bool bRedraw)
{
    m_pTabWnd->SetButtonsFont(font, bRedraw);
}

void CNavigationBar::SetCaption(const QString& caption)
{
    m_strCaption = caption;
    UpdateCaption();
}

void CNavigationBar::EnableSetCaptionTextToTabName(bool bEnable)
{
    m_bCaptionFromTab = bEnable;
    UpdateCaption();
}

void CNavigationBar::OnPageChanged(int)
{
}

void CNavigationBar::UpdateCaption()
{
    const QString label = m_pTabWnd->GetTabLabel(m_pTabWnd->GetActiveTab());
    // An empty label falls back to the stored caption, so the title is not blanked.
    setWindowTitle(m_bCaptionFromTab && !label.isEmpty() ? label : m_strCaption);
}
