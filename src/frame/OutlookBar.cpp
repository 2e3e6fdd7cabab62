#include "frame/OutlookBar.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

constexpr uint kSourceTreeId = 1142;
constexpr uint kScenesBarId = 33300;
constexpr uint kSourcesPageLabel = 1051;     // "信号源管理"
constexpr uint kMixInputsPageLabel = 1048;   // "矩阵输入"
constexpr uint kScenesPageLabel = 1052;      // "预案管理"
constexpr uint kMatrixPageLabel = 1053;      // "矩阵切换"
constexpr uint kCameraPageId = 150;
constexpr uint kCameraPageLabel = 1055;      // "摄像机列表"
constexpr int kPtzPadHeight = 150;
constexpr uint kMonitorPageLabel = 1056;     // "矩阵列表"
constexpr uint kMonitorPageLabelLater = CMonitorTree::kRootNameString;  // after a language change
constexpr int kMonitorPageKind = 2;
constexpr int kCameraPageKind = 3;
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
    // The tree lists the inputs of the frame the bar belongs to.
    if (auto* frame = qobject_cast<CMainFrame*>(parent))
        m_wndSourceTree.SetFrame(frame);
    BuildPages(1);
    return true;
}

void COutlookBar::BuildPages(int bFirstTime)
{
    // A page that cannot be made stops the building; a later call tries again.
    if (!m_wndSourceTree.IsCreated() && !m_wndSourceTree.CreateTree(this, kSourceTreeId))
        return;
    if (!m_bScenesBarCreated) {
        if (!m_wndScenesBar.Create(this, kScenesBarId))
            return;
        m_bScenesBarCreated = true;
    }
    if (!m_wndMatrixSwitch.IsCreated()) {
        // A switch shows its new input on the wall's windows.
        m_wndMatrixSwitch.SetWallRepaint([] {
            const CMainFrame* frame = GetMainFrame();
            if (CExampleView* view = frame ? frame->GetWallView() : nullptr)
                view->InvalidateView();
        });
        if (!m_wndMatrixSwitch.Create(this))
            return;
    }
    if (!m_wndMonitorTree.IsCreated() && !m_wndMonitorTree.CreateTree(this, CMonitorTree::kControlId))
        return;
    if (!BuildCameraPage())
        return;
    if (bFirstTime) {
        CNavigationTabWnd* tabs = GetUnderlinedWindow();
        tabs->AddTab(&m_wndSourceTree, LoadResourceString(kSourcesPageLabel), kPageImage, false);
        tabs->AddTab(&m_wndScenesBar, LoadResourceString(kScenesPageLabel), kPageImage, false);
        tabs->AddTab(&m_wndMatrixSwitch, LoadResourceString(kMatrixPageLabel), kPageImage, false);
        tabs->AddTab(&m_wndMonitorTree, LoadResourceString(kMonitorPageLabel), kPageImage, false);
        tabs->AddTab(&m_wndCameraPage, LoadResourceString(kCameraPageLabel), kPageImage, false);
        m_wndPtzPad.SetCameraTree(&m_wndCameraTree);
        m_wndCameraTree.RebuildGroupTree(1);
        ApplyMatrixModule();
        return;
    }
    ApplyMatrixModule();
    // The stored workspace of the bar must know how many pages it shows now.
    if (CBCGPTessalyApp::Exists())
        theApp.WriteOutlookCustomPages(GetUnderlinedWindow()->GetVisibleTabsNum());
}

void COutlookBar::ApplyMatrixModule()
{
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    const bool show = CModuleConfig::GetInstance().GetMatrixControl() != 0;
    for (int i = 0; i < tabs->GetTabsNum(); ++i)
        if (tabs->GetTabWnd(i) == &m_wndMatrixSwitch)
            tabs->ShowTab(i, show, true, false);
}

int COutlookBar::RefreshMatrixPanels()
{
    if (m_wndMatrixSwitch.IsCreated())
        m_wndMatrixSwitch.InitPanels();
    m_wndMonitorTree.ReloadCurrentLanguage();
    return 1;
}

bool COutlookBar::BuildCameraPage()
{
    if (m_wndCameraTree.IsCreated())
        return true;
    m_wndCameraPage.setParent(this);
    SetDlgCtrlID(&m_wndCameraPage, kCameraPageId);
    if (!m_wndCameraTree.Create(&m_wndCameraPage, CLocalCameraPlatformTree::kTreeId))
        return false;
    m_wndPtzPad.setParent(&m_wndCameraPage);
    m_wndPtzPad.setFixedHeight(kPtzPadHeight);
    m_wndPtzPad.OnInitDialog();
    auto* rows = new QVBoxLayout(&m_wndCameraPage);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(&m_wndPtzPad);
    rows->addWidget(&m_wndCameraTree, 1);
    if (auto* frame = qobject_cast<CMainFrame*>(parentWidget()))
        frame->m_pCameraTree = &m_wndCameraTree;
    return true;
}

int COutlookBar::ApplyLanguage(int nLanguage)
{
    if (m_wndMatrixSwitch.IsCreated())
        m_wndMatrixSwitch.ApplyLanguage(nLanguage);
    m_wndScenesBar.RelabelColumns();
    if (m_wndSourceTree.IsCreated()) {
        if (g_nProcessorType == 5)
            m_wndSourceTree.FillTreeMixMatrix();
        else
            m_wndSourceTree.RelabelForLanguage(nLanguage);
    }
    m_wndMonitorTree.Reload(nLanguage);
    if (m_wndCameraTree.IsCreated())
        m_wndCameraTree.RefreshFontAndTree(nLanguage);
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        if (tabs->GetTabLabel(i).isEmpty())
            continue;
        if (tabs->GetTabWnd(i) == &m_wndScenesBar)
            tabs->SetTabLabel(i, LoadResourceString(kScenesPageLabel));
        else if (tabs->GetTabWnd(i) == &m_wndSourceTree)
            tabs->SetTabLabel(i, LoadResourceString(SourcesPageLabel()));
        else if (tabs->GetTabWnd(i) == &m_wndMatrixSwitch)
            tabs->SetTabLabel(i, LoadResourceString(kMatrixPageLabel));
        else if (tabs->GetTabWnd(i) == &m_wndMonitorTree)
            tabs->SetTabLabel(i, LoadResourceString(kMonitorPageLabelLater));
        else if (tabs->GetTabWnd(i) == &m_wndCameraPage)
            tabs->SetTabLabel(i, LoadResourceString(kCameraPageLabel));
    }
    return 1;
}

uint COutlookBar::SourcesPageLabel()
{
    // A mixed matrix lists its matrix inputs there; a processor of type 6 its scenes.
    if (g_nProcessorType == 5)
        return kMixInputsPageLabel;
    if (g_nProcessorType == 6)
        return kScenesPageLabel;
    return kSourcesPageLabel;
}

void COutlookBar::RefillSourceTree()
{
    m_wndSourceTree.Refill();
}

void COutlookBar::OnPageChanged(int nPage)
{
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    const QWidget* page = tabs ? tabs->GetTabWnd(nPage) : nullptr;
    if (page == &m_wndMonitorTree)
        g_nNavPageKind = kMonitorPageKind;
    else if (page == &m_wndCameraPage)
        g_nNavPageKind = kCameraPageKind;
    else if (page == &m_wndSourceTree || page == &m_wndScenesBar || page == &m_wndMatrixSwitch)
        g_nNavPageKind = 0;
}
