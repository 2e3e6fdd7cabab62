/*
 * Builds and runs the navigation bar whose five tabs hold the source tree, the scenes, the matrix
 * switch, the monitor inputs and the cameras. Create prepares the bar and calls BuildPages, which
 * makes the missing windows, assembles the camera splitter and then inserts the tabs. The camera
 * page shows one of four trees, chosen from the platform login. Matrix module settings decide
 * whether two of the tabs are visible, and a language change passes through the windows before the
 * tabs are relabelled. Page changes and timer events keep the global g_nNavPageKind in step with
 * the active page.
 */
#include "frame/OutlookBar.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "frame/cameras/FrameLocalCameraTreeContext.h"
#include "frame/scenes/FrameScenesBarContext.h"
#include "frame/sources/FrameMonitorTreeContext.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QEvent>

namespace {

constexpr uint kSourceTreeId = 1142;
constexpr uint kScenesBarId = 33300;
constexpr uint kSourcesPageLabel = 1051;     // "信号源管理"
constexpr uint kMixInputsPageLabel = 1048;   // "矩阵输入"
constexpr uint kScenesPageLabel = 1052;      // "预案管理"
constexpr uint kMatrixPageLabel = 1053;      // "矩阵切换"
constexpr uint kMonitorPageLabel = 1056;     // "矩阵列表", as the pages are built
constexpr uint kMonitorPageLabelLater = 1054;  // "监视器输入列表", after a language change
constexpr uint kCameraPageLabel = 1055;      // "摄像机列表"
// Values UpdatePageKind writes to g_nNavPageKind; the source, scene and matrix switch pages share
// 0.
constexpr int kMonitorPageKind = 2;
constexpr int kCameraPageKind = 3;
constexpr int kPageImage = 5;

// The quick mode page calls the device scenes of the current link and has the frame read the
// group's windows again.
tagModeDialogContext ModeDialogContext()
{
    tagModeDialogContext context;
    // The handle is read when the page asks for it, so a later change of the global is seen.
    context.deviceHandle = [] { return g_lDeviceHandle.load(); };
    context.decoderUseI2C = [] { return g_bDecoderUseI2C != 0; };
    context.reloadGroupWindows = [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->ReloadGroupWindows();
    };
    return context;
}

}  // namespace

COutlookBar::COutlookBar()
    : CNavigationBar(QString(), nullptr, new COutlookWnd), m_wndModeDialog(ModeDialogContext())
{
    // The pages answer from the program's main frame until Create names the bar's own.
    m_wndSourceTree.SetDefaultContext(MakeFrameSourceTreeContext(nullptr));
    m_wndMonitorTree.SetDefaultContext(MakeFrameMonitorTreeContext(nullptr));
    m_wndScenesBar.SetDefaultContext(MakeFrameScenesBarContext(nullptr));
    m_wndCameraTree.SetDefaultContext(MakeFrameLocalCameraTreeContext());
    m_wndMebellTree.SetDefaultContext(MakeFrameLocalCameraTreeContext());
    m_wndMingSoftTree.SetDefaultContext(MakeFrameLocalCameraTreeContext());
    m_wndUpperTree.SetDefaultContext(MakeFrameLocalCameraTreeContext());
    tagFindCameraActions find;
    find.findCamera = [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->OnFindCamera();
    };
    find.refreshPlatform = [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->RefreshCameraPlatform();
    };
    m_wndFindCamera.SetActions(std::move(find));
}

COutlookBar::~COutlookBar() = default;

// Fails without a parent or when the tab window is not a COutlookWnd. True means the bar itself is
// set up: BuildPages returns nothing, so a page window that could not be made does not show in the
// result.
bool COutlookBar::Create(const QString& caption, QWidget* parent, const QRect& rect, uint id)
{
    if (!parent)
        return false;
    SetButtonsFont(QApplication::font(), true);
    // The caption given here stays, whatever page is active.
    EnableSetCaptionTextToTabName(false);
    CNavigationTabWnd::EnableAnimation(true);
    setParent(parent);
    SetCaption(caption);
    SetID(id);
    SetDefaultSize(rect.size());
    if (!qobject_cast<COutlookWnd*>(GetUnderlinedWindow()))
        return false;
    if (CanFloat())
        GetUnderlinedWindow()->HideSingleTab(true);
    // The tree lists the inputs of the frame the bar belongs to.
    if (auto* frame = qobject_cast<CMainFrame*>(parent))
        m_wndSourceTree.SetDefaultContext(MakeFrameSourceTreeContext(frame));
    // Runs after the source tree has received its context, because this call creates the tree.
    BuildPages(1);
    return true;
}

// Makes one window and reports whether that worked. The four page windows and the splitter are
// children of the bar; the pads and camera trees are children of the splitter, so the splitter has
// to be made before them.
bool COutlookBar::CreatePageWindow(PageWindow which)
{
    switch (which) {
    case kSourceTreeWnd:
        return m_wndSourceTree.CreateTree(this, kSourceTreeId) != 0;
    case kScenesBarWnd:
        return m_wndScenesBar.Create(this, kScenesBarId) != 0;
    case kMatrixSwitchWnd:
        // A switch, and a called layout once its routes are switched, show their new inputs on the
        // wall's windows; a view gone by then is not repainted.
        m_wndMatrixSwitch.SetWallRepaint([] {
            const CMainFrame* frame = GetMainFrame();
            if (CExampleView* view = frame ? frame->GetWallView() : nullptr)
                view->InvalidateView();
        });
        // An input renamed on the page is shown by the Monitor inputs tree and the wall's labels
        // too: they read the same record, and show it again now.
        m_wndMatrixSwitch.SetInputRenamed([this] {
            // BuildPages makes this page before the monitor tree, so the tree may still be missing
            // when an input is renamed.
            if (m_wndMonitorTree.IsCreated())
                m_wndMonitorTree.ReloadCurrentLanguage();
            const CMainFrame* frame = GetMainFrame();
            if (CExampleView* view = frame ? frame->GetWallView() : nullptr)
                view->InvalidateView();
        });
        return m_wndMatrixSwitch.Create(this);
    case kMonitorTreeWnd:
        return m_wndMonitorTree.CreateTree(this, CMonitorTree::kControlId) != 0;
    case kCameraSplitterWnd:
        // The result is kept in a flag because IsPageWindowCreated answers for the splitter from
        // it.
        m_bSplitterCreated = m_wndCameraSplitter.Create(this, QRect(), kCameraSplitterId);
        return m_bSplitterCreated;
    case kPtzPadWnd:
        // The splitter as parent is also what IsPageWindowCreated takes as the sign that this pad
        // has been made.
        m_wndPtzPad.setParent(&m_wndCameraSplitter);
        m_wndPtzPad.OnInitDialog();
        return true;
    case kFindCameraWnd:
        return m_wndFindCamera.Create(&m_wndCameraSplitter);
    case kCameraTreeWnd:
        return m_wndCameraTree.Create(&m_wndCameraSplitter, CLocalCameraPlatformTree::kTreeId) != 0;
    case kMebellTreeWnd:
        return m_wndMebellTree.Create(&m_wndCameraSplitter, CMebellSourceTree::kTreeId) != 0;
    case kMingSoftTreeWnd:
        return m_wndMingSoftTree.Create(&m_wndCameraSplitter, CMingSoftSourceTree::kTreeId) != 0;
    case kUpperTreeWnd:
        return m_wndUpperTree.Create(&m_wndCameraSplitter, CRedaduzuCameraSourceTree::kTreeId) != 0;
    }
    return false;
}

bool COutlookBar::IsPageWindowCreated(PageWindow which) const
{
    switch (which) {
    case kSourceTreeWnd: return m_wndSourceTree.IsCreated();
    case kScenesBarWnd: return m_wndScenesBar.IsCreated();
    case kMatrixSwitchWnd: return m_wndMatrixSwitch.IsCreated();
    case kMonitorTreeWnd: return m_wndMonitorTree.IsCreated();
    case kCameraSplitterWnd: return m_bSplitterCreated;
    case kPtzPadWnd: return m_wndPtzPad.parentWidget() == &m_wndCameraSplitter;
    case kFindCameraWnd: return m_wndFindCamera.IsCreated();
    case kCameraTreeWnd: return m_wndCameraTree.IsCreated();
    case kMebellTreeWnd: return m_wndMebellTree.IsCreated();
    case kMingSoftTreeWnd: return m_wndMingSoftTree.IsCreated();
    case kUpperTreeWnd: return m_wndUpperTree.IsCreated();
    }
    return false;
}

// Can be called again at any stage, since windows already made are skipped. If the first call
// fails at the monitor tree, three windows exist and no tab; a later call with 0 makes the tree
// and the camera page, finds GetTabsNum() at 0 and inserts the tabs. With bFirstTime set it ends
// there; otherwise it also activates the sources page and stores the number of visible pages.
void COutlookBar::BuildPages(int bFirstTime)
{
    // A window that cannot be made stops the building; a later call makes what is missing.
    for (const PageWindow which : {kSourceTreeWnd, kScenesBarWnd, kMatrixSwitchWnd, kMonitorTreeWnd}) {
        if (IsPageWindowCreated(which))
            continue;
        if (!CreatePageWindow(which)) {
            WriteLog(GetLogDir(), 0, "导航栏: 页面窗口 %d 创建失败", static_cast<int>(which));
            return;
        }
    }
    if (!BuildCameraPage())
        return;
    if (!qobject_cast<COutlookWnd*>(GetUnderlinedWindow()))
        return;
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    // A first building stopped by a window that could not be made inserted no page: the one
    // that makes the last window inserts them.
    if (bFirstTime || tabs->GetTabsNum() == 0)
        InsertPages();
    if (bFirstTime)
        return;
    ShowPage(kCameraPage, true);
    ApplyMatrixModule();
    // Counted after ApplyMatrixModule has shown or hidden its two tabs, so the stored number
    // reflects that setting.
    const int visible = tabs->GetVisibleTabsNum();
    tabs->SetActiveTab(kSourcesPage);
    tabs->RecalcLayout();
    // The stored workspace of the bar must know how many pages it shows now.
    if (CBCGPTessalyApp::Exists())
        theApp.WriteOutlookCustomPages(visible);
}

// Rows in the splitter mean the page is already assembled. The splitter comes first in the list
// because the other six windows are its children. After a failure the windows made so far stay and
// the grid has no rows, so the next call resumes with the missing ones.
bool COutlookBar::BuildCameraPage()
{
    if (m_wndCameraSplitter.GetRowCount() != 0)
        return true;
    for (const PageWindow which :
         {kCameraSplitterWnd, kPtzPadWnd, kFindCameraWnd, kCameraTreeWnd, kMebellTreeWnd, kMingSoftTreeWnd,
          kUpperTreeWnd}) {
        if (IsPageWindowCreated(which))
            continue;
        if (!CreatePageWindow(which)) {
            WriteLog(GetLogDir(), 0, "导航栏: 页面窗口 %d 创建失败", static_cast<int>(which));
            return false;
        }
    }
    // The pads keep their heights, the tree takes the rest; the bars between them stay put.
    SplitterCtrl& grid = m_wndCameraSplitter;
    grid.SetDragResize(false);
    // Qt hides a widget when its parent is set, so the pad must be shown explicitly.
    m_wndPtzPad.show();
    m_wndFindCamera.show();
    grid.AddColumn();
    grid.AddRow();
    grid.AddRow();
    grid.AddRow();
    grid.SetMinRowHeight(kMinCameraRowHeight);
    // Row 0 holds the PTZ pad, row 1 the find pad and row 2 the camera tree.
    grid.SetRowHeight(0, kPtzPadHeight);
    grid.SetRowHeight(1, kFindPadHeight);
    grid.SetRowHeight(2, kMinCameraRowHeight);
    grid.SetWindow(0, 0, &m_wndPtzPad);
    grid.SetWindow(1, 0, &m_wndFindCamera);
    grid.setGeometry(rect());
    grid.SetRecalcManager(nullptr);
    // Has to follow the AddRow calls, as it returns at once while the grid has no rows.
    ShowCameraTreeOfPlatform();
    return true;
}

// The order of the tests sets the priority: with nEnable 1 the upper tree wins even if a
// third-party platform of kind 3 is enabled too. An enabled third-party platform of a kind other
// than 2 or 3 falls through to the local camera tree.
QWidget* COutlookBar::ShownCameraTree()
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    if (login.nEnable == 1)
        return &m_wndUpperTree;
    if (login.n3PartyPlatformEnable && login.n3PartyPlatformKind == 3)
        return &m_wndMebellTree;
    if (login.n3PartyPlatformEnable && login.n3PartyPlatformKind == 2)
        return &m_wndMingSoftTree;
    return &m_wndCameraTree;
}

void COutlookBar::ShowCameraTreeOfPlatform()
{
    if (m_wndCameraSplitter.GetRowCount() == 0)
        return;
    QWidget* shown = ShownCameraTree();
    for (QWidget* tree : {static_cast<QWidget*>(&m_wndCameraTree), static_cast<QWidget*>(&m_wndMebellTree),
                          static_cast<QWidget*>(&m_wndMingSoftTree), static_cast<QWidget*>(&m_wndUpperTree)})
        tree->setVisible(tree == shown);
    // The platform's tree is read again each time it is put in front: after a login or a
    // processor choice the index holds another tree.
    if (shown == &m_wndUpperTree)
        m_wndUpperTree.Refresh();
    // The tree row takes the chosen widget; the other three trees were hidden above.
    m_wndCameraSplitter.SetWindow(2, 0, shown);
    m_wndCameraSplitter.Update();
    // The PTZ pad gets null for the local tree, which it knows through SetCameraTree. The cast is
    // unchecked, so any other tree ShownCameraTree returns must derive from COutsideCameraTree.
    m_wndPtzPad.SetOutsideCameraTree(shown == &m_wndCameraTree ? nullptr : static_cast<COutsideCameraTree*>(shown));
}

// Adds five tabs without looking for existing ones, so it is meant for a tab window that has none.
// The order of the table gives the tab indexes, which must agree with the constants kSourcesPage
// to kCameraPage used by ShowPage and RelabelPages.
void COutlookBar::InsertPages()
{
    CNavigationTabWnd* tabs = GetUnderlinedWindow();
    const std::pair<QWidget*, uint> pages[kPageCount] = {
        {&m_wndSourceTree, kSourcesPageLabel},   {&m_wndScenesBar, kScenesPageLabel},
        {&m_wndMatrixSwitch, kMatrixPageLabel},  {&m_wndMonitorTree, kMonitorPageLabel},
        {&m_wndCameraSplitter, kCameraPageLabel},
    };
    for (const auto& [page, label] : pages) {
        tabs->AddTab(page, LoadResourceString(label), kPageImage, false);
        // The filter lets the bar see the page's timer events, from which it refreshes the page
        // kind.
        page->installEventFilter(this);
    }
    for (QWidget* pad : {static_cast<QWidget*>(&m_wndPtzPad), static_cast<QWidget*>(&m_wndFindCamera),
                         static_cast<QWidget*>(&m_wndCameraTree), static_cast<QWidget*>(&m_wndMebellTree),
                         static_cast<QWidget*>(&m_wndMingSoftTree), static_cast<QWidget*>(&m_wndUpperTree)})
        pad->installEventFilter(this);
    ShowPage(kMatrixPage, true);
    ShowPage(kMonitorPage, true);
    ShowPage(kCameraPage, true);
    m_wndPtzPad.SetCameraTree(&m_wndCameraTree);
    m_wndCameraTree.RebuildGroupTree(1);
    // Comes last so that the module setting overrides the matrix and monitor tabs shown just
    // above.
    ApplyMatrixModule();
}

void COutlookBar::ShowPage(int nPage, bool bShow)
{
    GetUnderlinedWindow()->ShowTab(nPage, bShow, true, false);
}

// The monitor and matrix switch pages are shown or hidden together.
void COutlookBar::ApplyMatrixModule()
{
    const bool show = CModuleConfig::GetInstance().GetMatrixControl() != 0;
    ShowPage(kMonitorPage, show);
    ShowPage(kMatrixPage, show);
}

int COutlookBar::RefreshMatrixPanels()
{
    if (m_wndMatrixSwitch.IsCreated())
        m_wndMatrixSwitch.InitPanels();
    if (m_wndMonitorTree.IsCreated())
        m_wndMonitorTree.ReloadCurrentLanguage();
    return 1;
}

// Windows that do not exist yet are mostly passed over by the IsCreated tests. The tab labels are
// renewed last, through RelabelPages.
int COutlookBar::ApplyLanguage(int nLanguage)
{
    if (m_wndMatrixSwitch.IsCreated())
        m_wndMatrixSwitch.ApplyLanguage(nLanguage);
    m_wndScenesBar.RelabelColumns();
    if (m_wndSourceTree.IsCreated()) {
        // For a mixed matrix the tree is filled anew instead of being relabelled.
        if (g_nProcessorType == 5)
            m_wndSourceTree.FillTreeMixMatrix();
        else
            m_wndSourceTree.RelabelForLanguage(nLanguage);
    }
    if (m_wndMonitorTree.IsCreated())
        m_wndMonitorTree.Reload(nLanguage);
    if (m_wndCameraTree.IsCreated())
        m_wndCameraTree.RefreshFontAndTree(nLanguage);
    RelabelPages(nLanguage);
    return 1;
}

// The language number is not used: the texts come from LoadResourceString. Returns 0, with no
// label touched, when the tab window is not a COutlookWnd.
int COutlookBar::RelabelPages(int)
{
    auto* tabs = qobject_cast<COutlookWnd*>(GetUnderlinedWindow());
    if (!tabs)
        return 0;
    // The first two pages keep an empty label empty.
    if (!tabs->GetTabLabel(kSourcesPage).isEmpty())
        tabs->SetTabLabel(kSourcesPage, LoadResourceString(SourcesPageLabel()));
    if (!tabs->GetTabLabel(kScenesPage).isEmpty())
        tabs->SetTabLabel(kScenesPage, LoadResourceString(kScenesPageLabel));
    tabs->SetTabLabel(kMatrixPage, LoadResourceString(kMatrixPageLabel));
    tabs->SetTabLabel(kMonitorPage, LoadResourceString(kMonitorPageLabelLater));
    tabs->SetTabLabel(kCameraPage, LoadResourceString(kCameraPageLabel));
    if (m_wndFindCamera.IsCreated())
        m_wndFindCamera.UpdateCaptions();
    return 1;
}

// RelabelPages uses this choice; InsertPages gives the tab kSourcesPageLabel whatever the
// processor type.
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

void COutlookBar::ShowStartInputs()
{
    if (m_wndSourceTree.IsCreated())
        m_wndSourceTree.FillStartInputs();
}

bool COutlookBar::IsPage(const QWidget* hosted, const QWidget* page)
{
    // A page may hold the window in a host of its own.
    return page == hosted || page == hosted->parentWidget();
}

// Finds which window the page is or holds and sets g_nNavPageKind to match. The camera tab holds
// the splitter, and the trees match it through their parent. A page that fits none of the tests
// leaves the global unchanged, and while the local camera tree does not exist such a page counts
// as kind 0.
void COutlookBar::UpdatePageKind(const QWidget* page)
{
    // Without this test a null page would match a hosted window that has no parent.
    if (!page)
        return;
    if (IsPage(&m_wndMonitorTree, page))
        g_nNavPageKind = kMonitorPageKind;
    else if (IsPage(&m_wndSourceTree, page) || IsPage(&m_wndScenesBar, page) || IsPage(&m_wndMatrixSwitch, page))
        g_nNavPageKind = 0;
    else if (!m_wndCameraTree.IsCreated())
        g_nNavPageKind = 0;
    else if (IsPage(&m_wndCameraTree, page) || IsPage(&m_wndMebellTree, page) || IsPage(&m_wndMingSoftTree, page) ||
             IsPage(&m_wndUpperTree, page))
        g_nNavPageKind = kCameraPageKind;
}

// Updates the kind at the moment of the change, without waiting for a timer event.
void COutlookBar::OnPageChanged(int nPage)
{
    UpdatePageKind(GetUnderlinedWindow()->GetTabWnd(nPage));
}

// Timer events of the bar itself serve as a regular check of the active page; eventFilter does the
// same for those of the pages and pads. Both then hand the event to the base class, so its own
// handling still runs.
bool COutlookBar::event(QEvent* event)
{
    if (event->type() == QEvent::Timer)
        UpdatePageKind(GetUnderlinedWindow()->GetActiveWnd());
    return CNavigationBar::event(event);
}

bool COutlookBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer)
        UpdatePageKind(GetUnderlinedWindow()->GetActiveWnd());
    return CNavigationBar::eventFilter(watched, event);
}
