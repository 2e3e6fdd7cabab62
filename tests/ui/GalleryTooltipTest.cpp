// The gallery button's drop-down (items in rows under their group, a click checking an item and
// sending the button's id), and the program's own tooltip on the ribbon, the status bar and the
// navigation tabs once start-up has registered it.
#include "RibbonTestSupport.h"
#include "app/TessalyApp.h"
#include "controls/RibbonTooltipCtrl.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationTabWnd.h"
#include "ui/RibbonPaletteButton.h"
#include "ui/RibbonStatusPane.h"
#include "ui/TooltipManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Widgets are driven by synthesized mouse and help events, and the tests read back the state those
// events leave. The drop-down test opens a palette popup, clicks an item and then a sub-item, and
// compares the ids a command router's handler collected. The tooltip tests share a fixture that
// registers the program's tooltips before each test and resets the manager after it. Each test
// waits until its window is exposed before it sends an event, because the click and help points
// come from the laid-out geometry.
TEST(galleryButton, TheDropDownShowsAnItemPerRowAndAClickChecksIt)
{
    QWidget window;
    CCommandRouter router;
    std::vector<uint> sent;
    // One handler takes both ids, 700 for the button and 701 for the sub-item, so the order of
    // entries in sent tells which command went out when.
    router.AddCommandRange(700, 701, [&](uint id) { sent.push_back(id); });
    router.AddTarget(&window);
    auto* gallery = new CRibbonPaletteButton(700, "Shapes", 0, -1, QSize(40, 20), 1);
    gallery->setParent(&window);
    gallery->AddGroup("Basic", 3);
    gallery->SetItemCount(3);
    gallery->AddSubItem(701, "More shapes...");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(gallery, Qt::LeftButton, {}, gallery->rect().center());
    // A QPointer turns null when its object is deleted, so the check after the click can accept a
    // popup that was either hidden or destroyed on closing.
    QPointer<CRibbonPalettePopup> popup = gallery->GetPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(gallery->GetBuiltCellCount(), 3);
    ASSERT_EQ(popup->ItemCount(), 3);
    // The padding counts on both sides in each direction, so a cell is 40 + 2p wide and 20 + 2p
    // high for a padding of p.
    const QSize cell = QSize(40, 20) + 2 * QSize(CRibbonPaletteButton::kItemPadding, CRibbonPaletteButton::kItemPadding);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->ItemRect(i).size(), cell) << i;
        EXPECT_EQ(popup->ItemRect(i).left(), popup->ItemRect(0).left()) << i;
        EXPECT_EQ(popup->ItemRect(i).top(), popup->ItemRect(0).top() + cell.height() * i) << "one row per item";
    }
    EXPECT_GT(popup->ItemRect(0).top(), 0) << "under the group's title";
    ASSERT_EQ(popup->SubItemCount(), 1);
    EXPECT_GT(popup->SubItemRect(0).top(), popup->ItemRect(2).bottom()) << "the sub-items below the items";

    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->ItemRect(1).center());
    EXPECT_EQ(gallery->GetCheckedItem(), 1);
    // The command carries the button's id, not the position of the item; the choice itself is read
    // from GetCheckedItem(), which is already 1 here.
    EXPECT_EQ(sent, std::vector<uint>{700});
    EXPECT_FALSE(popup && popup->isVisible());

    gallery->ShowDropDown();
    // The pointer is fetched again because the popup closed by the first click may no longer
    // exist.
    popup = gallery->GetPopup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->SubItemRect(0).center());
    EXPECT_EQ(sent, (std::vector<uint>{700, 701}));
    // A sub-item sends its own id and leaves the checked item alone, so item 1 stays checked.
    EXPECT_EQ(gallery->GetCheckedItem(), 1);

    gallery->RemoveAll();
    EXPECT_EQ(gallery->GetBuiltCellCount(), 0);
    // RemoveAll() above is checked for the built cells and Clear() for the items; a checked item
    // of -1 means none.
    gallery->Clear();
    EXPECT_EQ(gallery->GetItemCount(), 0);
    EXPECT_EQ(gallery->GetCheckedItem(), -1);
}

class tooltipManager : public ::testing::Test {
protected:
    void SetUp() override { CBCGPTessalyApp::RegisterTooltips(); }
    // The manager is reached through static calls, so what it holds would otherwise outlast the
    // test.
    void TearDown() override { CTooltipManager::Reset(); }

    // The help event at the point of the widget; the tooltip it shows, as the program's own.
    static CRibbonTooltipCtrl* Help(QWidget* widget, const QPoint& at)
    {
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        // sendEvent() delivers synchronously, so the manager can be asked for its tooltip on the
        // next line without waiting out a hover delay.
        QCoreApplication::sendEvent(widget, &help);
        // The cast gives null both when nothing is shown and when the shown tooltip is of another
        // class, so one null check in a test covers both.
        return qobject_cast<CRibbonTooltipCtrl*>(CTooltipManager::GetShownToolTip());
    }
    static int ShownTooltips()
    {
        int shown = 0;
        // Tooltips that are hidden but not yet deleted still appear among the top-level widgets,
        // hence the visibility test.
        for (const QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<const CToolTipCtrl*>(w) && w->isVisible() ? 1 : 0;
        return shown;
    }
    static void ExpectWithinTheWidth(const CToolTipCtrl* tip)
    {
        EXPECT_LE(tip->width(), 150 + 2 * CToolTipCtrl::kMargin + 2);
        EXPECT_TRUE(tip->isVisible());
    }
};

TEST_F(tooltipManager, EveryBarShowsTheProgramsTooltipOneAtATime)
{
    const QString longText = QStringLiteral(
        "Connects to the processor named in the communication settings and reads its windows back");
    uitest::Frame frame;
    uitest::BuildRibbon(*frame.ribbon, uitest::ThreeCategories());
    auto* pane = new CRibbonStatusPane(59142, "Ready");
    frame.status->AddElement(pane, "Connection state");
    pane->SetDescription(longText);
    frame.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.window.get()));
    frame.ShowCategory(1);

    CRibbonElement* button = frame.ribbon->FindByID(33220);
    ASSERT_NE(button, nullptr);
    button->SetDescription(longText);
    QPointer<CRibbonTooltipCtrl> ribbonTip = Help(button, button->rect().center());
    ASSERT_NE(ribbonTip, nullptr);
    EXPECT_EQ(ribbonTip->GetTitle(), "Connect");
    EXPECT_EQ(ribbonTip->GetDescription(), longText);
    EXPECT_TRUE(ribbonTip->GetParams().m_bVislManagerTheme);
    ExpectWithinTheWidth(ribbonTip);
    const int line = ribbonTip->fontMetrics().height();
    EXPECT_GE(ribbonTip->height(), 4 * line) << "the title and a description wrapped over lines";
    EXPECT_GT(ribbonTip->GetIconSize().width(), 0) << "the button's picture";
    ribbonTip->grab().save(QStringLiteral(TESSALY_BINARY_DIR "/ui-tooltip.png"));

    // No leave event is sent to the button first, so the new tooltip has to displace the old one
    // by itself.
    QPointer<CRibbonTooltipCtrl> paneTip = Help(pane, pane->rect().center());
    ASSERT_NE(paneTip, nullptr);
    EXPECT_EQ(paneTip->GetTitle(), "Ready");
    ExpectWithinTheWidth(paneTip);
    EXPECT_TRUE(ribbonTip.isNull() || !ribbonTip->isVisible()) << "one at a time";
    EXPECT_EQ(ShownTooltips(), 1);

    // Leaving the pane takes its tooltip away.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pane, &leave);
    // The manager's pointer and the visible widgets are checked separately, since clearing the
    // pointer alone could leave a tooltip on the screen.
    EXPECT_EQ(CTooltipManager::GetShownToolTip(), nullptr);
    EXPECT_EQ(ShownTooltips(), 0);
}

TEST_F(tooltipManager, ASmallNavigationButtonShowsItsLabel)
{
    QMainWindow frame;
    auto* bar = new CNavigationBar("Shortcuts", &frame);
    CNavigationTabWnd* tabs = bar->GetUnderlinedWindow();
    frame.setCentralWidget(new QWidget);
    tabs->SetImageList(CImageStrip::DrawStrip(8, 16));
    const char* const labels[] = {"Sources", "Scenes", "Matrix", "Monitors", "Cameras"};
    for (const char* label : labels)
        tabs->InsertTab(new QLabel(label), label, -1, 5, false);
    frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
    frame.resize(700, 240);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // The low frame has to force the last page into a small button, or the help event below would
    // test a full-size one.
    ASSERT_TRUE(tabs->IsSmallButton(4));

    // The event goes to the tab window itself, so its position decides which button is meant:
    // index 4 is "Cameras".
    CRibbonTooltipCtrl* tip = Help(tabs, tabs->GetButtonRect(4).center());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTitle(), "Cameras");
    ExpectWithinTheWidth(tip);
    EXPECT_EQ(ShownTooltips(), 1);
}

}  // namespace
