#include "ui/DockingPane.h"
#include "ui/ImageStrip.h"
#include "ui/TabWnd.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where a page lies in its tab window.
QRect InTabs(const QWidget* page, const CTabWnd* tabs)
{
    return QRect(page->mapTo(tabs, QPoint(0, 0)), page->size());
}

// A frame with the preview pane docked at the bottom: two detachable tabs with labels and
// images in the pane's tab window.
struct PaneFrame {
    std::unique_ptr<QMainWindow> frame = std::make_unique<QMainWindow>();
    CDockingPane* pane = new CDockingPane("预监工作区", frame.get());
    CTabWnd* tabs = new CTabWnd;
    QLabel* first = new QLabel("card 1");
    QLabel* second = new QLabel("card 2");

    PaneFrame()
    {
        frame->setCentralWidget(new QWidget);
        pane->SetID(33403);
        pane->SetDefaultSize(QSize(600, 150));
        tabs->SetImageList(CImageStrip::DrawStrip(2, 16));
        EXPECT_EQ(0, tabs->AddTab(first, "预监编码卡1", 0, true));
        EXPECT_EQ(1, tabs->AddTab(second, "预监编码卡2", 1, true));
        pane->setWidget(tabs);
        pane->EnableDocking(Qt::BottomDockWidgetArea);
        EXPECT_TRUE(pane->DockToFrameWindow(Qt::BottomDockWidgetArea));
        frame->resize(900, 600);
        frame->show();
        QCoreApplication::processEvents();
    }
};

TEST(docking, APaneWithTwoTabsReportsFloatingAndDocked)
{
    PaneFrame f;
    QSignalSpy changed(f.pane, &CDockingPane::dockStateChanged);
    EXPECT_TRUE(f.pane->IsDocked());
    EXPECT_FALSE(f.pane->IsFloating());
    EXPECT_EQ(Qt::BottomDockWidgetArea, f.frame->dockWidgetArea(f.pane));
    EXPECT_EQ(33403u, f.pane->GetID());
    EXPECT_EQ(QSize(600, 150), f.pane->sizeHint());
    // Docked at the bottom only.
    for (Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::TopDockWidgetArea, Qt::RightDockWidgetArea})
        EXPECT_FALSE(f.pane->DockToFrameWindow(side)) << side;
    EXPECT_EQ(Qt::BottomDockWidgetArea, f.frame->dockWidgetArea(f.pane));
    EXPECT_EQ(0, changed.count());

    EXPECT_TRUE(f.pane->FloatPane(QRect(100, 100, 500, 160)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.pane->IsFloating());
    EXPECT_FALSE(f.pane->IsDocked());
    ASSERT_EQ(1, changed.count());
    EXPECT_FALSE(changed.takeFirst().at(0).toBool());
    // Both tabs travel with the pane.
    EXPECT_EQ(f.pane, f.first->window());
    EXPECT_EQ(2, f.tabs->GetVisibleTabsNum());
    EXPECT_TRUE(f.first->isVisible());

    EXPECT_TRUE(f.pane->DockToFrameWindow());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.pane->IsDocked());
    ASSERT_EQ(1, changed.count());
    EXPECT_TRUE(changed.takeFirst().at(0).toBool());
    EXPECT_EQ(f.frame.get(), f.first->window());

    // The operator's double click on the title floats the pane as well.
    f.pane->setFloating(true);
    ASSERT_EQ(1, changed.count());
    EXPECT_FALSE(changed.takeFirst().at(0).toBool());
    f.pane->setFloating(false);
    EXPECT_TRUE(changed.takeFirst().at(0).toBool());

    // A pane that may not float stays docked.
    f.pane->setFeatures(QDockWidget::NoDockWidgetFeatures);
    EXPECT_FALSE(f.pane->CanFloat());
    EXPECT_FALSE(f.pane->FloatPane());
    EXPECT_TRUE(f.pane->IsDocked());

    // Outside a frame a pane has nowhere to dock.
    CDockingPane loose("loose");
    EXPECT_FALSE(loose.DockToFrameWindow());
    EXPECT_FALSE(loose.IsDocked());
}

TEST(docking, ShowingAndHidingThePane)
{
    PaneFrame f;
    f.pane->ShowControlBar(false);
    EXPECT_FALSE(f.pane->isVisible());
    EXPECT_FALSE(f.first->isVisible());
    EXPECT_TRUE(f.pane->IsDocked());  // hidden where it was docked
    f.pane->ShowControlBar(true, false, true);
    EXPECT_TRUE(f.pane->isVisible());
    EXPECT_TRUE(f.first->isVisible());
    EXPECT_GT(f.pane->height(), CTabWnd::kTabHeight);

    // Without a gripper the pane has no title bar to drag it by.
    const int withTitle = f.tabs->mapTo(f.pane, QPoint(0, 0)).y();
    f.pane->EnableGripper(false);
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, f.pane->titleBarWidget());
    EXPECT_EQ(0, f.pane->titleBarWidget()->height());
    EXPECT_LT(f.tabs->mapTo(f.pane, QPoint(0, 0)).y(), withTitle);
    f.pane->EnableGripper(true);
    EXPECT_EQ(nullptr, f.pane->titleBarWidget());
}

TEST(docking, TabsShowLabelsAndImagesAndSwitchPages)
{
    PaneFrame f;
    QSignalSpy tabChanged(f.tabs, &CBaseTabWnd::activeTabChanged);
    const QRect tab0 = f.tabs->GetTabRect(0);
    const QRect tab1 = f.tabs->GetTabRect(1);
    ASSERT_FALSE(tab0.isNull());
    // Tabs at the bottom, side by side, wide enough for the image and the label.
    EXPECT_GE(tab0.top(), f.tabs->height() - CTabWnd::kTabHeight);
    EXPECT_LT(tab0.right(), tab1.left());
    EXPECT_GE(tab0.width(), f.tabs->fontMetrics().horizontalAdvance("预监编码卡1") + 16);
    EXPECT_LE(InTabs(f.first, f.tabs).bottom(), tab0.top());
    // The tab's image is drawn in it.
    const QImage look = f.tabs->grab().toImage();
    const QPixmap image = f.tabs->GetImageList().GetImage(0);
    ASSERT_FALSE(image.isNull());
    bool found = false;
    const QRgb centre = image.toImage().pixel(image.width() / 2, image.height() / 2);
    for (int x = tab0.left(); x < tab0.right() && !found; ++x) {
        for (int y = tab0.top(); y < tab0.bottom() && !found; ++y)
            found = look.pixel(x, y) == centre;
    }
    EXPECT_TRUE(found);

    QTest::mouseClick(f.tabs, Qt::LeftButton, {}, tab1.center());
    EXPECT_EQ(1, f.tabs->GetActiveTab());
    EXPECT_TRUE(f.second->isVisible());
    EXPECT_FALSE(f.first->isVisible());
    ASSERT_EQ(1, tabChanged.count());
    EXPECT_EQ(1, tabChanged.at(0).at(0).toInt());
    EXPECT_EQ(static_cast<CBaseTabWnd*>(f.tabs), tabChanged.at(0).at(1).value<CBaseTabWnd*>());

    // A longer label makes a wider tab.
    EXPECT_TRUE(f.tabs->SetTabLabel(0, "Preview encoder card number one"));
    EXPECT_GT(f.tabs->GetTabRect(0).width(), tab0.width());
    // At the top when asked.
    f.tabs->SetLocation(CTabWnd::Location::Top);
    EXPECT_EQ(2, f.tabs->GetTabRect(0).top());
    EXPECT_GE(InTabs(f.second, f.tabs).top(), f.tabs->GetTabRect(0).bottom());

    // One tab left among the tabs and asked to hide it: no tab row at all.
    f.tabs->HideSingleTab(true);
    EXPECT_FALSE(f.tabs->GetTabRect(0).isNull());
    f.tabs->ShowTab(0, false);
    EXPECT_TRUE(f.tabs->GetTabRect(1).isNull());
    EXPECT_EQ(f.tabs->rect(), InTabs(f.second, f.tabs));
}

TEST(docking, ADetachableTabDraggedOutGetsAWindowAndComesBackWhenItCloses)
{
    PaneFrame f;
    QSignalSpy tabChanged(f.tabs, &CBaseTabWnd::activeTabChanged);
    // Dragged out of the pane and let go above it.
    const QPoint from = f.tabs->GetTabRect(0).center();
    const QPoint outside(from.x() + 40, -80);
    QTest::mousePress(f.tabs, Qt::LeftButton, {}, from);
    QTest::mouseMove(f.tabs, outside);
    QTest::mouseRelease(f.tabs, Qt::LeftButton, {}, outside);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.tabs->IsTabDetached(0));
    QWidget* own = f.first->window();
    EXPECT_NE(f.frame.get(), own);
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(QString("预监编码卡1"), own->windowTitle());
    // The other page is the active one now; the detached page keeps its index and its count.
    EXPECT_EQ(1, f.tabs->GetActiveTab());
    EXPECT_TRUE(f.second->isVisible());
    EXPECT_TRUE(f.first->isVisible());
    ASSERT_EQ(1, tabChanged.count());
    EXPECT_EQ(1, tabChanged.at(0).at(0).toInt());
    EXPECT_EQ(f.first, f.tabs->GetTabWnd(0));
    EXPECT_EQ(2, f.tabs->GetVisibleTabsNum());
    EXPECT_TRUE(f.tabs->GetTabRect(0).isNull());
    // Asked to be active, it is raised in its window and the tabs stay as they are.
    EXPECT_TRUE(f.tabs->SetActiveTab(0));
    EXPECT_EQ(1, f.tabs->GetActiveTab());
    // Hiding the tab hides its window too; showing brings it back there.
    f.tabs->ShowTab(0, false);
    EXPECT_FALSE(own->isVisible());
    f.tabs->ShowTab(0, true);
    EXPECT_TRUE(own->isVisible());
    f.tabs->SetTabLabel(0, "Card 1");
    EXPECT_EQ(QString("Card 1"), own->windowTitle());

    // Closing the window puts the page back among the tabs, where it was.
    own->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.tabs->IsTabDetached(0));
    EXPECT_EQ(f.frame.get(), f.first->window());
    EXPECT_FALSE(f.tabs->GetTabRect(0).isNull());
    EXPECT_LT(f.tabs->GetTabRect(0).left(), f.tabs->GetTabRect(1).left());
    EXPECT_FALSE(f.first->isVisible());  // the active page stayed
    EXPECT_TRUE(f.tabs->SetActiveTab(0));
    EXPECT_TRUE(f.first->isVisible());
}

TEST(docking, TabsThatMayNotDetachStay)
{
    PaneFrame f;
    auto* fixed = new QLabel("fixed");
    EXPECT_EQ(2, f.tabs->AddTab(fixed, "Fixed", -1, false));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.tabs->DetachTab(2));
    const QPoint from = f.tabs->GetTabRect(2).center();
    QTest::mousePress(f.tabs, Qt::LeftButton, {}, from);
    QTest::mouseMove(f.tabs, QPoint(from.x(), -80));
    QTest::mouseRelease(f.tabs, Qt::LeftButton, {}, QPoint(from.x(), -80));
    EXPECT_FALSE(f.tabs->IsTabDetached(2));
    EXPECT_EQ(2, f.tabs->GetActiveTab());  // the press chose it
    // A click that ends inside the tabs detaches nothing either.
    QTest::mousePress(f.tabs, Qt::LeftButton, {}, f.tabs->GetTabRect(1).center());
    QTest::mouseMove(f.tabs, f.tabs->GetTabRect(0).center());
    QTest::mouseRelease(f.tabs, Qt::LeftButton, {}, f.tabs->GetTabRect(0).center());
    EXPECT_FALSE(f.tabs->IsTabDetached(1));
    // A hidden page cannot leave.
    f.tabs->ShowTab(0, false);
    EXPECT_FALSE(f.tabs->DetachTab(0));
    EXPECT_FALSE(f.tabs->AttachTab(0));
    EXPECT_FALSE(f.tabs->DetachTab(9));

    // A detached page deleted by its owner takes its window along.
    f.tabs->ShowTab(0, true);
    ASSERT_TRUE(f.tabs->DetachTab(0));
    QPointer<QWidget> own = f.first->window();
    delete f.first;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(own.isNull());
    EXPECT_FALSE(f.tabs->IsTabDetached(0));
    EXPECT_EQ(nullptr, f.tabs->GetTabWnd(0));
}

}  // namespace
