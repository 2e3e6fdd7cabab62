#include "ui/ImageStrip.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationTabWnd.h"
#include "ui/TabWnd.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The owner's bar keeps every finished page switch, as the frame's navigation bar tracks the
// kind of page shown.
class RecordingNavBar : public CNavigationBar {
public:
    using CNavigationBar::CNavigationBar;
    std::vector<int> changes;

protected:
    void OnPageChanged(int nPage) override { changes.push_back(nPage); }
};

struct AnimationSwitch {
    explicit AnimationSwitch(bool bOn) { CNavigationTabWnd::EnableAnimation(bOn); }
    ~AnimationSwitch() { CNavigationTabWnd::EnableAnimation(false); }
};

const char* const kLabels[] = {"Sources", "Scenes", "Matrix", "Monitors", "Cameras"};

// A frame with the navigation bar docked at the left and five pages in it.
struct NavFrame {
    std::unique_ptr<QMainWindow> frame = std::make_unique<QMainWindow>();
    RecordingNavBar* bar = new RecordingNavBar("Shortcuts", frame.get());
    CNavigationTabWnd* tabs = bar->GetUnderlinedWindow();
    std::vector<QWidget*> pages;

    explicit NavFrame(QSize size = QSize(700, 520))
    {
        frame->setCentralWidget(new QWidget);
        bar->EnableSetCaptionTextToTabName(false);
        bar->SetDefaultSize(QSize(280, 280));
        tabs->SetImageList(CImageStrip::DrawStrip(8, 16));
        for (const char* label : kLabels) {
            auto* page = new QLabel(QString("page ") + label);
            pages.push_back(page);
            EXPECT_EQ(static_cast<int>(pages.size()) - 1, tabs->InsertTab(page, label, -1, 5, false));
        }
        frame->addDockWidget(Qt::LeftDockWidgetArea, bar);
        frame->resize(size);
        frame->show();
        QCoreApplication::processEvents();
    }

    void Click(int nTab)
    {
        const QRect button = tabs->GetButtonRect(nTab);
        ASSERT_FALSE(button.isNull()) << nTab;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, button.center());
    }

    // Only the active page's window is shown, filling the place under the title.
    void ExpectOnlyShown(int nTab)
    {
        for (int i = 0; i < static_cast<int>(pages.size()); ++i)
            EXPECT_EQ(i == nTab, pages[i]->isVisible()) << "page " << i << " with " << nTab << " active";
        if (nTab >= 0) {
            EXPECT_EQ(pages[nTab], tabs->GetActiveWnd());
            EXPECT_EQ(pages[nTab]->parentWidget()->rect(), pages[nTab]->geometry());
            EXPECT_GE(pages[nTab]->height(), CNavigationTabWnd::kMinPageHeight);
        }
    }
};

TEST(navbar, ClickingAPageButtonSwitchesPagesAndSendsTheTabId)
{
    NavFrame nav;
    QSignalSpy tabChanged(nav.tabs, &CBaseTabWnd::activeTabChanged);
    EXPECT_EQ(5, nav.tabs->GetTabsNum());
    EXPECT_EQ(5, nav.tabs->GetVisibleTabsNum());
    EXPECT_EQ(0, nav.tabs->GetActiveTab());
    nav.ExpectOnlyShown(0);
    EXPECT_EQ(QString("Shortcuts"), nav.bar->windowTitle());

    for (int page : {3, 1, 4, 0}) {
        nav.Click(page);
        EXPECT_EQ(page, nav.tabs->GetActiveTab());
        nav.ExpectOnlyShown(page);
        ASSERT_EQ(1, tabChanged.count());
        const QList<QVariant> args = tabChanged.takeFirst();
        EXPECT_EQ(page, args.at(0).toInt());
        EXPECT_EQ(static_cast<CBaseTabWnd*>(nav.tabs), args.at(1).value<CBaseTabWnd*>());
        EXPECT_EQ(page, nav.bar->changes.back());
    }
    EXPECT_EQ((std::vector<int>{3, 1, 4, 0}), nav.bar->changes);
    // The active page again: nothing changes, nothing is sent.
    nav.Click(0);
    EXPECT_EQ(0, tabChanged.count());
    EXPECT_EQ(4u, nav.bar->changes.size());
    // The caption stays the one the bar was created with.
    EXPECT_EQ(QString("Shortcuts"), nav.bar->windowTitle());

    // Calls switch as clicks do; pages that cannot be shown are refused.
    EXPECT_TRUE(nav.tabs->SetActiveTab(2));
    nav.ExpectOnlyShown(2);
    EXPECT_EQ(1, tabChanged.count());
    for (int bad : {-1, 5, 99})
        EXPECT_FALSE(nav.tabs->SetActiveTab(bad)) << bad;
    EXPECT_EQ(2, nav.tabs->GetActiveTab());
}

TEST(navbar, HiddenPagesLeaveTheButtonsAndTheCount)
{
    NavFrame nav;
    QSignalSpy tabChanged(nav.tabs, &CBaseTabWnd::activeTabChanged);
    // The module switch for matrix control off: pages 3 and 2 go.
    EXPECT_TRUE(nav.tabs->ShowTab(3, false));
    EXPECT_TRUE(nav.tabs->ShowTab(2, false));
    EXPECT_FALSE(nav.tabs->ShowTab(7, false));
    EXPECT_EQ(3, nav.tabs->GetVisibleTabsNum());
    EXPECT_EQ(5, nav.tabs->GetTabsNum());
    EXPECT_TRUE(nav.tabs->GetButtonRect(2).isNull());
    EXPECT_TRUE(nav.tabs->GetButtonRect(3).isNull());
    EXPECT_FALSE(nav.tabs->IsTabVisible(3));
    EXPECT_FALSE(nav.tabs->SetActiveTab(3));
    EXPECT_EQ(0, tabChanged.count());  // the active page stayed
    nav.ExpectOnlyShown(0);
    // The remaining buttons stack without gaps, in page order.
    EXPECT_EQ(nav.tabs->GetButtonRect(1).bottom() + 1, nav.tabs->GetButtonRect(4).top());
    EXPECT_EQ(nav.tabs->GetButtonRect(0).bottom() + 1, nav.tabs->GetButtonRect(1).top());

    // Switched on again: shown, not activated.
    EXPECT_TRUE(nav.tabs->ShowTab(3, true));
    EXPECT_TRUE(nav.tabs->ShowTab(2, true));
    EXPECT_EQ(5, nav.tabs->GetVisibleTabsNum());
    EXPECT_EQ(0, nav.tabs->GetActiveTab());
    EXPECT_EQ(0, tabChanged.count());
    EXPECT_TRUE(nav.tabs->ShowTab(4, true, true, true));
    EXPECT_EQ(4, nav.tabs->GetActiveTab());
    nav.ExpectOnlyShown(4);
}

TEST(navbar, HidingTheActivePageMovesToTheNextShownOne)
{
    struct Case {
        int active;
        std::vector<int> hide;  // in this order
        int expected;           // -1: none left
    };
    const Case cases[] = {
        {1, {1}, 2},
        {4, {4}, 3},           // the last page: the one before it
        {2, {3, 2}, 4},        // skips a hidden page
        {0, {1, 2, 3, 4, 0}, -1},
    };
    for (const Case& c : cases) {
        NavFrame nav;
        nav.tabs->SetActiveTab(c.active);
        QSignalSpy tabChanged(nav.tabs, &CBaseTabWnd::activeTabChanged);
        for (int page : c.hide)
            nav.tabs->ShowTab(page, false);
        EXPECT_EQ(c.expected, nav.tabs->GetActiveTab()) << c.active;
        nav.ExpectOnlyShown(c.expected);
        if (c.expected >= 0) {
            ASSERT_EQ(1, tabChanged.count());
            EXPECT_EQ(c.expected, tabChanged.at(0).at(0).toInt());
        } else {
            EXPECT_EQ(nullptr, nav.tabs->GetActiveWnd());
            EXPECT_EQ(0, nav.tabs->GetVisibleTabsNum());
            // Nothing shown: the first page shown again becomes the active one.
            nav.tabs->ShowTab(3, true);
            EXPECT_EQ(3, nav.tabs->GetActiveTab());
            nav.ExpectOnlyShown(3);
        }
    }
}

TEST(navbar, LabelsAreReadAndSetAndTheCaptionMayFollowThem)
{
    NavFrame nav;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QString(kLabels[i]), nav.tabs->GetTabLabel(i));
    EXPECT_EQ(QString(), nav.tabs->GetTabLabel(5));
    EXPECT_EQ(QString(), nav.tabs->GetTabLabel(-1));
    EXPECT_FALSE(nav.tabs->SetTabLabel(5, "x"));
    EXPECT_TRUE(nav.tabs->SetTabLabel(3, "监视器输入列表"));
    EXPECT_EQ(QString("监视器输入列表"), nav.tabs->GetTabLabel(3));
    EXPECT_TRUE(nav.tabs->SetTabLabel(1, QString()));
    EXPECT_TRUE(nav.tabs->GetTabLabel(1).isEmpty());
    EXPECT_EQ(5, nav.tabs->GetTabImage(0));

    // With the caption following the page, it shows the active page's label.
    nav.bar->EnableSetCaptionTextToTabName(true);
    EXPECT_EQ(QString("Sources"), nav.bar->windowTitle());
    nav.Click(3);
    EXPECT_EQ(QString("监视器输入列表"), nav.bar->windowTitle());
    nav.bar->EnableSetCaptionTextToTabName(false);
    EXPECT_EQ(QString("Shortcuts"), nav.bar->windowTitle());
}

TEST(navbar, ASingleTabIsHiddenOnlyWhenAsked)
{
    for (bool bHideSingle : {false, true}) {
        NavFrame nav;
        nav.tabs->HideSingleTab(bHideSingle);
        EXPECT_EQ(bHideSingle, nav.tabs->IsHideSingleTab());
        // With several pages the buttons are there either way.
        EXPECT_FALSE(nav.tabs->GetButtonRect(0).isNull());
        for (int page : {1, 2, 3, 4})
            nav.tabs->ShowTab(page, false);
        ASSERT_EQ(1, nav.tabs->GetVisibleTabsNum());
        QCoreApplication::processEvents();
        EXPECT_EQ(bHideSingle, nav.tabs->GetButtonRect(0).isNull());
        EXPECT_EQ(bHideSingle, nav.tabs->GetHeaderRect().isNull());
        if (bHideSingle) {  // the page takes the whole tab window
            EXPECT_EQ(nav.tabs->rect(), nav.pages[0]->parentWidget()->geometry());
        }
        nav.ExpectOnlyShown(0);
        nav.tabs->ShowTab(2, true);
        EXPECT_FALSE(nav.tabs->GetButtonRect(0).isNull());
        EXPECT_FALSE(nav.tabs->GetButtonRect(2).isNull());
    }
}

TEST(navbar, AShortBarKeepsEveryPageWithinReach)
{
    NavFrame nav(QSize(700, 240));
    const int height = nav.tabs->height();
    ASSERT_LT(height, CNavigationTabWnd::kHeaderHeight + CNavigationTabWnd::kMinPageHeight +
                          5 * CNavigationTabWnd::kButtonHeight);
    int small = 0;
    for (int i = 0; i < 5; ++i) {
        const QRect button = nav.tabs->GetButtonRect(i);
        ASSERT_FALSE(button.isNull()) << i;
        EXPECT_TRUE(nav.tabs->rect().contains(button)) << i;
        small += nav.tabs->IsSmallButton(i) ? 1 : 0;
    }
    EXPECT_GT(small, 0);
    // The last pages go small, and every one of them still switches.
    EXPECT_TRUE(nav.tabs->IsSmallButton(4));
    for (int i = 4; i >= 0; --i) {
        nav.Click(i);
        nav.ExpectOnlyShown(i);
    }
    // Taller again: all large.
    nav.frame->resize(700, 700);
    QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(nav.tabs->IsSmallButton(i)) << i;
}

TEST(navbar, WithAnimationThePageChangedHookFollowsTheFinishedSlide)
{
    AnimationSwitch animation(true);
    NavFrame nav;
    QSignalSpy tabChanged(nav.tabs, &CBaseTabWnd::activeTabChanged);
    nav.Click(2);
    // The notice goes at once; the hook waits for the page to be in place.
    EXPECT_EQ(1, tabChanged.count());
    EXPECT_EQ(2, nav.tabs->GetActiveTab());
    EXPECT_TRUE(nav.bar->changes.empty());
    QTRY_COMPARE(nav.bar->changes.size(), size_t(1));
    EXPECT_EQ(2, nav.bar->changes[0]);
    nav.ExpectOnlyShown(2);

    // A switch during a slide ends the slide first: one hook call per switch, in order.
    nav.Click(4);
    nav.Click(1);
    EXPECT_EQ((std::vector<int>{2, 4}), nav.bar->changes);
    QTRY_COMPARE(nav.bar->changes.size(), size_t(3));
    EXPECT_EQ((std::vector<int>{2, 4, 1}), nav.bar->changes);
    nav.ExpectOnlyShown(1);

    // A resize during a slide puts the page in place at once.
    nav.Click(3);
    nav.frame->resize(760, 560);
    QCoreApplication::processEvents();
    EXPECT_EQ(4u, nav.bar->changes.size());
    nav.ExpectOnlyShown(3);
}

TEST(navbar, ATabWindowInsideAPageKeepsItsOwnNotices)
{
    NavFrame nav;
    auto* inner = new CTabWnd(nullptr, CTabWnd::Location::Top);
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    inner->AddTab(first, "First", -1, false);
    inner->AddTab(second, "Second", -1, false);
    EXPECT_EQ(5, nav.tabs->InsertTab(inner, "Inner", 99, 5, false));
    QSignalSpy outer(nav.tabs, &CBaseTabWnd::activeTabChanged);
    QSignalSpy innerChanged(inner, &CBaseTabWnd::activeTabChanged);

    nav.Click(5);
    EXPECT_EQ(inner, nav.tabs->GetActiveWnd());
    EXPECT_TRUE(first->isVisible());
    QCoreApplication::processEvents();
    QTest::mouseClick(inner, Qt::LeftButton, {}, inner->GetTabRect(1).center());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(1, innerChanged.count());
    EXPECT_EQ(1, innerChanged.at(0).at(0).toInt());
    EXPECT_EQ(static_cast<CBaseTabWnd*>(inner), innerChanged.at(0).at(1).value<CBaseTabWnd*>());
    // The outer window's only notice was its own switch to the page.
    ASSERT_EQ(1, outer.count());
    EXPECT_EQ(5, outer.at(0).at(0).toInt());
    EXPECT_EQ(5, nav.tabs->GetActiveTab());
}

TEST(navbar, BadPagesAreRefusedAndADeletedPageIsSurvived)
{
    NavFrame nav;
    EXPECT_EQ(-1, nav.tabs->InsertTab(nullptr, "none", -1));
    EXPECT_EQ(-1, nav.tabs->InsertTab(nav.pages[2], "again", -1));
    EXPECT_EQ(5, nav.tabs->GetTabsNum());

    nav.Click(2);
    QSignalSpy tabChanged(nav.tabs, &CBaseTabWnd::activeTabChanged);
    delete nav.pages[2];
    nav.pages[2] = new QWidget;  // stands in for the deleted one in the checks below
    // The tab keeps its index with nothing to show; another page is shown, without a notice.
    EXPECT_EQ(5, nav.tabs->GetTabsNum());
    EXPECT_EQ(nullptr, nav.tabs->GetTabWnd(2));
    EXPECT_EQ(3, nav.tabs->GetActiveTab());
    EXPECT_EQ(0, tabChanged.count());
    EXPECT_TRUE(nav.tabs->GetButtonRect(2).isNull());
    EXPECT_FALSE(nav.tabs->SetActiveTab(2));
    nav.Click(4);
    nav.ExpectOnlyShown(4);
    delete nav.pages[2];
}

}  // namespace
