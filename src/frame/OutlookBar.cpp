#include "frame/OutlookBar.h"

#include "app/ControlId.h"
#include "app/Language.h"

#include <QApplication>

namespace {

constexpr uint kScenesBarId = 33300;
constexpr uint kScenesPageLabel = 1052;  // "预案管理"
constexpr int kPageImage = 5;

}  // namespace

COutlookBar::COutlookBar() = default;

bool COutlookBar::Create(const QString& caption, QWidget* parent, const QRect& rect, uint id)
{
    if (!parent)
        return false;
    SetButtonsFont(QApplication::font(), true);
    CNavigationTabWnd::EnableAnimation(true);
    // The caption given here stays, whatever page is active.
    EnableSetCaptionTextToTabName(false);
    setParent(parent);
    SetCaption(caption);
    SetID(id);
    SetDefaultSize(rect.size());
    BuildPages(1);
    return true;
}

void COutlookBar::BuildPages(int bFirstTime)
{
    if (!m_bScenesBarCreated) {
        m_wndScenesBar.setParent(this);
        SetDlgCtrlID(&m_wndScenesBar, kScenesBarId);
        m_bScenesBarCreated = true;
    }
    if (bFirstTime)
        GetUnderlinedWindow()->AddTab(&m_wndScenesBar, LoadResourceString(kScenesPageLabel), kPageImage, false);
}

int COutlookBar::ApplyLanguage(int)
{
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        if (tabs->GetTabWnd(i) == &m_wndScenesBar && !tabs->GetTabLabel(i).isEmpty())
            tabs->SetTabLabel(i, LoadResourceString(kScenesPageLabel));
    }
    return 1;
}
