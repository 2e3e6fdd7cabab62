/*
 * Builds a dock pane with two preview strips as tabs and stands between those strips and the main
 * frame. Create wires the strips to the pane as their host; their requests then come back through
 * the host methods, which pass them to the frame or its wall view. Tab handling depends on
 * m_bBuilt, which is set only after both strips exist and have their tabs.
 */
#include "frame/WorkspaceBar.h"

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "wall/view/ExampleView.h"

#include <QHideEvent>
#include <QShowEvent>

namespace {

constexpr uint kFirstPageLabel = 1203;   // "预监编码卡1"
constexpr uint kSecondPageLabel = 1204;  // "预监编码卡2"

}  // namespace

CWorkspaceBar::CWorkspaceBar() = default;

bool CWorkspaceBar::Create(const QString& caption, QWidget* parent, QSize size, uint id)
{
    if (!parent)
        return false;
    setParent(parent);
    setWindowTitle(caption);
    SetID(id);
    SetDefaultSize(size);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable);
    setWidget(&m_wndTabs);

    // Card slots count from 1 while pages count from 0, so page 0 carries card 1 and page 1
    // carries card 2.
    m_wndPreview1.nCardSlot = 1;
    m_wndPreview2.nCardSlot = 2;
    m_wndPreview1.nRows = 1;
    m_wndPreview2.nRows = 1;
    // The cast gives null for a parent that is not a CMainFrame. The pane still gets built then,
    // and the host methods test the pointer before using it.
    m_pFrame = qobject_cast<CMainFrame*>(parent);
    m_wndPreview1.SetHost(this);
    m_wndPreview2.SetHost(this);
    // When the first strip fails, the second is not attempted. Either failure returns before
    // m_bBuilt is set, so ShowPages and ShowTabs leave the tabs alone.
    if (!m_wndPreview1.Create(&m_wndTabs) || !m_wndPreview2.Create(&m_wndTabs))
        return false;
    m_wndTabs.AddTab(&m_wndPreview1, LoadResourceString(kFirstPageLabel), 0, true);
    m_wndTabs.AddTab(&m_wndPreview2, LoadResourceString(kSecondPageLabel), 1, true);
    m_bBuilt = true;
    return true;
}

CInput64Image* CWorkspaceBar::GetPage(int bSecond)
{
    return bSecond ? &m_wndPreview2 : &m_wndPreview1;
}

void CWorkspaceBar::ShowPages(int bSecond)
{
    if (m_bBuilt) {
        m_wndTabs.SetActiveTab(bSecond ? 1 : 0);
        m_wndTabs.RecalcLayout();
    }
    update();
}

void CWorkspaceBar::StopPreview()
{
    for (CInput64Image* page : {&m_wndPreview1, &m_wndPreview2}) {
        // This can run before Create, or after a Create that failed halfway, so each strip is
        // checked by itself rather than through m_bBuilt.
        if (page->IsCreated())
            page->OnStop();
    }
}

void CWorkspaceBar::UpdatePageButtons()
{
    m_wndPreview1.UpdateButtons();
    m_wndPreview2.UpdateButtons();
}

void CWorkspaceBar::ApplyLanguage()
{
    // The indices rely on the order in which Create added the tabs.
    m_wndTabs.SetTabLabel(0, LoadResourceString(kFirstPageLabel));
    m_wndTabs.SetTabLabel(1, LoadResourceString(kSecondPageLabel));
}

void CWorkspaceBar::showEvent(QShowEvent* event)
{
    CDockingPane::showEvent(event);
    // The window system's own mapping changes (a minimised frame) leave the tabs as they are.
    if (!event->spontaneous())
        ShowTabs(true);
}

void CWorkspaceBar::hideEvent(QHideEvent* event)
{
    CDockingPane::hideEvent(event);
    if (!event->spontaneous())
        ShowTabs(false);
}

// Hiding notes the active tab before the loop hides them; showing brings the tabs back and then
// activates the noted one. If no tab is active at a hide, the earlier note stays, and before any
// note the -1 leaves the choice to the tab control.
void CWorkspaceBar::ShowTabs(bool bShow)
{
    if (!m_bBuilt)
        return;
    // Floating or docking the pane hides and shows it again: the page in front stays in front.
    if (!bShow && m_wndTabs.GetActiveTab() >= 0)
        m_nActiveBeforeHide = m_wndTabs.GetActiveTab();
    for (int tab = 0; tab < m_wndTabs.GetTabsNum(); ++tab)
        m_wndTabs.ShowTab(tab, bShow, true, false);
    if (bShow && m_nActiveBeforeHide >= 0)
        m_wndTabs.SetActiveTab(m_nActiveBeforeHide);
}

void CWorkspaceBar::RefreshEncoderBar()
{
    if (m_pFrame)
        m_pFrame->RefreshEncoderBar();
}

QWidget* CWorkspaceBar::GetWallView()
{
    return m_pFrame ? m_pFrame->GetWallView() : nullptr;
}

std::vector<int> CWorkspaceBar::SourceChannels()
{
    std::vector<int> channels;
    if (!m_pFrame)
        return channels;
    // The frame keeps one list per platform device; the client's own in upper-platform mode.
    int list = 0;
    if (theApp.g_PlatformLogin.nEnable == 1) {
        list = theApp.GetClientDeviceIndex();
        // The index goes straight into a fixed array, so one outside it yields an empty channel
        // list.
        if (list < 0 || list >= static_cast<int>(std::size(m_pFrame->m_vecSources)))
            return channels;
    }
    for (const tagSourceRecord& source : m_pFrame->m_vecSources[list])
        channels.push_back(source.nSlotId);
    return channels;
}

void CWorkspaceBar::DropSourceOnWall(int channel, const QPoint& global)
{
    CExampleView* view = m_pFrame ? m_pFrame->GetWallView() : nullptr;
    if (!view || !view->IsOnViewport(global))
        return;
    // The call is queued and runs later from the event loop, when the view may be gone; the
    // guarded pointer is null by then. The global point is converted only at that moment, against
    // the view as it then stands.
    QPointer<CExampleView> target(view);
    QMetaObject::invokeMethod(
        view,
        [target, channel, global] {
            if (target)
                target->OnSourceDropMessage(channel, target->ViewPointFromGlobal(global));
        },
        Qt::QueuedConnection);
}
