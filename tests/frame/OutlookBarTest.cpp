// The navigation bar: its pages by the matrix module, the camera page's grid, the labels after a
// language change, the page kind it keeps for the wall, and page windows made again after a
// failure.
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Drives COutlookBar through a real CMainFrame that the fixture makes anew for each test and
// installs as the main window. A test first calls one of the CreateBar helpers, then changes a
// setting, sends a command or switches a page, and reads the result from the tab window under the
// bar or from the windows the bar hosts. The matrix flag, the processor type, the page kind and
// the registered dialogs are shared by the whole process, so TearDown puts them back for the next
// test.
constexpr uint kBarId = 32975;
constexpr uint kModuleConfig = 33354;

class outlookbar : public ::testing::Test {
protected:
    // The folder guards are members, so they are already in force here. The registry cache is
    // dropped first, or values cached by an earlier test could be read in place of those of the
    // new config home.
    void SetUp() override
    {
        platform::DropRegistryCache();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        CModuleConfig::GetInstance().Load(m_folder.File(QStringLiteral("Controllers/Config/AppModule.ini")));
        m_frame = std::make_unique<CMainFrame>();
        SetMainWindow(m_frame.get());
    }

    void TearDown() override
    {
        // The empty function takes the place of a test's own dialog before the usual dialogs are
        // registered again.
        SetFrameDialog(QStringLiteral("CAppModulConfig"), {});
        RegisterFrameDialogs();
        CModuleConfig::GetInstance().SetMatrixControl(0);
        // The global pointer is cleared before the frame is destroyed, so that it does not point
        // at a deleted window in between.
        SetMainWindow(nullptr);
        m_frame.reset();
        g_nProcessorType = m_nProcessorType;
        g_nNavPageKind = 0;
        platform::DropRegistryCache();
    }

    // The frame's own bar, as the frame creates it.
    void CreateBar() const { ASSERT_TRUE(m_frame->CreateNavigationBar()); }
    // Makes a bar apart from the frame's own, for tests that bring a derived class. A failed
    // assert leaves only this helper, not the test that called it.
    void CreateBar(COutlookBar& bar) const
    {
        ASSERT_TRUE(bar.Create(QStringLiteral("Shortcuts"), m_frame.get(), QRect(0, 0, 280, 280), kBarId));
    }

    COutlookBar& Bar() { return m_frame->m_wndNavigationBar; }
    // The pointer is dereferenced without a check, so a test creates the bar before it asks for
    // the tabs.
    CNavigationTabWnd& Tabs() { return *Bar().GetUnderlinedWindow(); }

    // Collects page indexes instead of labels. A hidden page stays in the tab list and keeps its
    // index, so the indexes mean the same whether the matrix module is on or off.
    std::set<int> VisiblePages()
    {
        std::set<int> pages;
        for (int i = 0; i < Tabs().GetTabsNum(); ++i)
            if (Tabs().IsTabVisible(i))
                pages.insert(i);
        return pages;
    }

    // Declared before the two guards because their initialisers take its path. Destruction runs
    // the other way, so the folder outlives both of them.
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::ScopedConfigHome m_home{m_folder.Path()};
    std::unique_ptr<CMainFrame> m_frame;
    // Taken when the fixture is constructed, before a test can change the global, and written back
    // by TearDown.
    int m_nProcessorType = g_nProcessorType;
};

TEST_F(outlookbar, TheMatrixModuleShowsTheMatrixPagesAndTheWorkspaceLearnsTheCount)
{
    CreateBar();
    // In page order. Page 3 starts with 1056 here but gets 1054 from a language change, as the
    // relabelling test checks.
    const uint labels[] = {1051, 1052, 1053, 1056, 1055};
    ASSERT_EQ(Tabs().GetTabsNum(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tabs().GetTabLabel(i), LoadResourceString(labels[i])) << i;
    // Pages 2 and 3 are hidden and not removed, which is why five tabs are counted above while
    // three are visible.
    EXPECT_EQ(VisiblePages(), (std::set<int>{0, 1, 4})) << "MatrixControl off";
    EXPECT_EQ(Bar().windowTitle(), QStringLiteral("Shortcuts"));

    theApp.m_strExeName = QStringLiteral("Tessaly");
    // The number at the end of the key is kBarId; the two have to change together.
    const QString key = QStringLiteral("Software\\Tessaly\\Examples\\tessaly\\Settings2\\BCGPOutlookBar-32975");
    platform::RegKey workspace;
    ASSERT_EQ(workspace.Create(key), platform::kRegOk);

    // The last page is put in front so that the later check for page 0 shows that the command
    // moved the selection.
    ASSERT_TRUE(Tabs().SetActiveTab(4));
    // Stands in for the module dialog: it sets the flag as a user would and returns IDOK at once,
    // so the command runs through without waiting for input.
    SetFrameDialog(QStringLiteral("CAppModulConfig"), [](CMainFrame*) {
        CModuleConfig::GetInstance().SetMatrixControl(1);
        return IDOK;
    });
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kModuleConfig));
    EXPECT_EQ(VisiblePages(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Tabs().GetActiveTab(), 0);
    QByteArray pages;
    ASSERT_EQ(workspace.QueryBinary(QStringLiteral("BCGPOutlookCustomPages"), &pages), platform::kRegOk);
    // The size is asserted before a byte is indexed. Byte 4 carries the number of visible pages: 5
    // with the module on, and 3 for pages 0, 1 and 4 once it is off.
    ASSERT_EQ(pages.size(), 8);
    EXPECT_EQ(pages[4], 5);

    // Off again: the monitor and matrix pages go.
    SetFrameDialog(QStringLiteral("CAppModulConfig"), [](CMainFrame*) {
        CModuleConfig::GetInstance().SetMatrixControl(0);
        return IDOK;
    });
    m_frame->GetCommandRouter()->SendCommand(kModuleConfig);
    EXPECT_EQ(VisiblePages(), (std::set<int>{0, 1, 4}));
    ASSERT_EQ(workspace.QueryBinary(QStringLiteral("BCGPOutlookCustomPages"), &pages), platform::kRegOk);
    EXPECT_EQ(pages[4], 3);
}

TEST_F(outlookbar, TheCameraPageKeepsItsPadsAndLetsNoBarBeDragged)
{
    CreateBar();
    // The frame reaches the trees through pointers of its own, which have to lead to the members
    // of this bar and not to other tree objects.
    EXPECT_EQ(m_frame->m_pCameraTree, &Bar().m_wndCameraTree);
    EXPECT_EQ(m_frame->m_pMonitorTree, &Bar().m_wndMonitorTree);
    Tabs().SetActiveTab(COutlookBar::kCameraPage);
    // The heights below are real pixels, so the frame needs a size, has to be shown, and its
    // pending events have to run before the grid is measured.
    m_frame->resize(1000, 900);
    m_frame->show();
    QCoreApplication::processEvents();

    SplitterCtrl& grid = Bar().m_wndCameraSplitter;
    ASSERT_EQ(Tabs().GetTabWnd(COutlookBar::kCameraPage), &grid);
    ASSERT_EQ(grid.GetRowCount(), 3);
    ASSERT_EQ(grid.GetColumnCount(), 1);
    EXPECT_EQ(grid.GetCell(0, 0)->wnd, &Bar().m_wndPtzPad);
    EXPECT_EQ(grid.GetCell(1, 0)->wnd, &Bar().m_wndFindCamera);
    EXPECT_EQ(grid.GetCell(2, 0)->wnd, &Bar().m_wndCameraTree);
    const int client = grid.GetClientRect().height();
    // The two fixed rows and the bars take 150 + 30 + 8 = 188 pixels, so more than 300 leaves the
    // tree row well above zero.
    ASSERT_GT(client, 300);
    EXPECT_EQ(Bar().m_wndPtzPad.height(), 150);
    EXPECT_EQ(Bar().m_wndFindCamera.height(), 30);
    // The default rules: bars of 4 pixels between the rows.
    EXPECT_EQ(Bar().m_wndCameraTree.height(), client - 150 - 30 - 2 * 4);

    // A bar pressed, moved and let go changes nothing.
    CRect row;
    grid.GetCellRect(0, 0, &row);
    // One pixel past the bottom of the first row, moved by the origin of the client area. The hit
    // test below makes sure that this point lies on the bar; otherwise the drag would prove
    // nothing.
    const QPoint bar = grid.GetClientRect().topLeft() + QPoint(20, row.bottom + 1);
    ASSERT_EQ(grid.HitTest(bar), SplitterCtrlBase::kHitRowBar);
    QTest::mousePress(&grid, Qt::LeftButton, {}, bar);
    // If the bar followed the mouse, the pad would shrink from 150 to 70.
    QTest::mouseMove(&grid, bar - QPoint(0, 80));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, bar - QPoint(0, 80));
    EXPECT_EQ(Bar().m_wndPtzPad.height(), 150);

    // A double click evens out the two rows next to the bar.
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, bar);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, bar);
    // The two rows share their sum: (150 + 30) / 2 = 90 each.
    EXPECT_EQ(Bar().m_wndPtzPad.height(), 90);
    EXPECT_EQ(Bar().m_wndFindCamera.height(), 90);
}

TEST_F(outlookbar, ALanguageChangeRelabelsThePagesByProcessorType)
{
    CreateBar();
    // Only the first page depends on the type. Type 4 comes last and expects the label of type 0
    // again, so a label left over from type 6 would show. With type 6 the first two pages carry
    // the same label.
    const std::pair<int, uint> cases[] = {{0, 1051}, {5, 1048}, {6, 1052}, {4, 1051}};
    for (const auto& [type, label] : cases) {
        SCOPED_TRACE(type);
        g_nProcessorType = type;
        EXPECT_EQ(Bar().ApplyLanguage(0), 1);
        EXPECT_EQ(Tabs().GetTabLabel(0), LoadResourceString(label));
        EXPECT_EQ(Tabs().GetTabLabel(1), LoadResourceString(1052));
        EXPECT_EQ(Tabs().GetTabLabel(2), LoadResourceString(1053));
        EXPECT_EQ(Tabs().GetTabLabel(3), LoadResourceString(1054)) << "not the first label, 1056";
        EXPECT_EQ(Tabs().GetTabLabel(4), LoadResourceString(1055));
    }
    EXPECT_EQ(Bar().m_wndFindCamera.FindButton()->text(), LoadResourceString(1184));
    EXPECT_EQ(Bar().m_wndFindCamera.RefreshButton()->text(), LoadResourceString(897));

    // The first two pages keep an empty label.
    Tabs().SetTabLabel(0, QString());
    Tabs().SetTabLabel(1, QString());
    Bar().RelabelPages(0);
    EXPECT_TRUE(Tabs().GetTabLabel(0).isEmpty());
    EXPECT_TRUE(Tabs().GetTabLabel(1).isEmpty());
}

TEST_F(outlookbar, PageSwitchesAndTimersSetThePageKind)
{
    // Set before the bar is created, so that the monitor and matrix pages come up visible and can
    // be switched to.
    CModuleConfig::GetInstance().SetMatrixControl(1);
    CreateBar();
    CNavigationTabWnd::EnableAnimation(false);
    // A page the bar knows nothing about. The widget is a local, so it is gone before TearDown
    // destroys the frame.
    QWidget stranger;
    const int strangerPage = Tabs().AddTab(&stranger, QStringLiteral("other"), 5, false);

    // No page sets 7, so a kind that was not written shows at once.
    g_nNavPageKind = 7;
    // The monitor page gives 2, the camera page 3 and the other pages of the bar 0. The foreign
    // page follows the monitor page and expects its 2 to be kept.
    const std::pair<int, int> switches[] = {
        {COutlookBar::kMonitorPage, 2}, {COutlookBar::kSourcesPage, 0}, {COutlookBar::kCameraPage, 3},
        {COutlookBar::kScenesPage, 0},  {COutlookBar::kCameraPage, 3},  {COutlookBar::kMatrixPage, 0},
        {COutlookBar::kMonitorPage, 2}, {strangerPage, 2},
    };
    for (const auto& [page, kind] : switches) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(Tabs().SetActiveTab(page));
        EXPECT_EQ(g_nNavPageKind, kind);
    }

    // A timer of the bar or of a window it hosts reads the page in front again.
    Tabs().SetActiveTab(COutlookBar::kCameraPage);
    // The switch above has already written 3. Overwriting it shows that the next 3 comes from the
    // timer event and not from the switch.
    g_nNavPageKind = 7;
    // The event is sent by hand and handled before sendEvent returns, so no timer has to run and
    // the id does not matter.
    QTimerEvent tick(1);
    QCoreApplication::sendEvent(&Bar().m_wndCameraTree, &tick);
    EXPECT_EQ(g_nNavPageKind, 3);
    Tabs().SetActiveTab(COutlookBar::kMonitorPage);
    g_nNavPageKind = 7;
    QCoreApplication::sendEvent(&Bar(), &tick);
    EXPECT_EQ(g_nNavPageKind, 2);
    // Other events do not.
    g_nNavPageKind = 7;
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(&Bar(), &other);
    EXPECT_EQ(g_nNavPageKind, 7);
    // The switch is static and would otherwise stay off for later tests.
    CNavigationTabWnd::EnableAnimation(true);
}

// A bar whose page windows fail to be made while told so.
class FailingBar : public COutlookBar {
public:
    // Looked up at each call, so clearing it between two builds lets the same bar succeed the
    // second time.
    std::set<PageWindow> failing;
    std::vector<PageWindow> made;

protected:
    // A window told to fail is neither recorded nor passed to the base class, so made lists just
    // the windows that the base class was asked for, in order.
    bool CreatePageWindow(PageWindow which) override
    {
        if (failing.count(which))
            return false;
        made.push_back(which);
        return COutlookBar::CreatePageWindow(which);
    }
};

// The tree row of the camera page holds the tree of the outside platform in use, whose selected
// camera the PTZ pad then names; without one the local camera tree.
TEST_F(outlookbar, TheCameraPageShowsTheTreeOfThePlatformInUse)
{
    CreateBar();
    const tagPlatformLogin saved = theApp.g_PlatformLogin;
    SplitterCtrl& grid = Bar().m_wndCameraSplitter;
    struct Case {
        int enable;
        int kind;
        QWidget* shown;
        int upper = 0;
    };
    // The kind counts only while the outside platform is enabled: kind 3 with enable 0 gives the
    // local tree. The upper platform goes before both, so the last case shows its tree although
    // kind 2 is enabled.
    const Case cases[] = {{1, 3, &Bar().m_wndMebellTree},
                          {1, 2, &Bar().m_wndMingSoftTree},
                          {0, 3, &Bar().m_wndCameraTree},
                          {1, 2, &Bar().m_wndUpperTree, 1}};
    for (const Case& c : cases) {
        theApp.g_PlatformLogin.nEnable = c.upper;
        theApp.g_PlatformLogin.n3PartyPlatformEnable = c.enable;
        theApp.g_PlatformLogin.n3PartyPlatformKind = c.kind;
        Bar().ShowCameraTreeOfPlatform();
        EXPECT_EQ(grid.GetCell(2, 0)->wnd, c.shown) << c.enable << c.kind;
        // Just the tree in the cell may be unhidden. isHidden reads the widget's own flag;
        // isVisible would be false for all four, as this test does not show the frame.
        for (QWidget* tree : {static_cast<QWidget*>(&Bar().m_wndCameraTree), static_cast<QWidget*>(&Bar().m_wndMebellTree),
                              static_cast<QWidget*>(&Bar().m_wndMingSoftTree), static_cast<QWidget*>(&Bar().m_wndUpperTree)})
            EXPECT_EQ(tree->isHidden(), tree != c.shown) << c.enable << c.kind;
    }
    // Both trees were replaced in the cell by later cases and still have to exist as windows.
    EXPECT_TRUE(Bar().m_wndMebellTree.IsCreated());
    EXPECT_TRUE(Bar().m_wndMingSoftTree.IsCreated());
    theApp.g_PlatformLogin = saved;
}

TEST_F(outlookbar, APageWindowThatFailsStopsTheBuildingAndIsMadeByTheNextOne)
{
    using P = COutlookBar;
    const P::PageWindow cases[] = {P::kMatrixSwitchWnd, P::kFindCameraWnd};
    for (const P::PageWindow failing : cases) {
        SCOPED_TRACE(static_cast<int>(failing));
        FailingBar bar;
        bar.failing = {failing};
        // Create has to report success even though a page window fails; the failure shows in the
        // missing pages.
        CreateBar(bar);
        EXPECT_EQ(bar.GetUnderlinedWindow()->GetTabsNum(), 0) << "no page inserted";
        // Counts on the windows being made in the order of the enum. The failing one must not be
        // the first, or made would be empty and back() undefined.
        EXPECT_EQ(bar.made.back(), static_cast<P::PageWindow>(failing - 1)) << "nothing after the failing one";

        bar.failing.clear();
        // Emptied so that front() is the first window of the second build, which has to go on from
        // the one that failed.
        bar.made.clear();
        bar.BuildPages(0);
        ASSERT_FALSE(bar.made.empty());
        EXPECT_EQ(bar.made.front(), failing) << "the windows made before are not made again";
        EXPECT_EQ(bar.made.back(), P::kUpperTreeWnd);
        EXPECT_EQ(bar.m_wndCameraSplitter.GetRowCount(), 3);
    }
    EXPECT_TRUE(testsupport::DailyLogs(m_folder.Path() + "Log").contains(QStringLiteral("导航栏")));
}

}  // namespace
