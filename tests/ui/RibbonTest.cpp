/*
 * Drives a ribbon bar with mouse, keyboard and idle passes and checks the states, geometry, pixels
 * and command counts that result. Typically a test builds the ribbon from a table of rows, shows
 * the frame, and acts on elements it looks up by command id, while commands and update handlers go
 * through the frame's router. The builder leaves a hidden category at ribbon index 0, so row n of
 * the table sits at ribbon index n + 1. Enabled and checked states are refreshed by an idle pass,
 * and removed objects are deleted by the event loop, so a test runs the one or the other before it
 * looks. Rebuilding replaces the elements, so pointers must be looked up again afterwards.
 */
#include "RibbonTestSupport.h"

#include "ui/BarFonts.h"
#include "ui/RibbonPanelButton.h"
#include "ui/RibbonSeparator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace uitest;

namespace {

// Commands counted per id, every id of the table handled.
struct Counter {
    // Reading runs[id] adds a zero entry for an id that has not run. A test that compares size()
    // therefore counts the ids it asked about as well as those that ran.
    std::map<uint, int> runs;

    // The handlers capture this, so the counter has to stay at one address for as long as the
    // router can run them.
    void HandleAll(CCommandRouter& router, const std::vector<CategoryRow>& table)
    {
        for (const CategoryRow& c : table) {
            for (const PanelRow& p : c.panels) {
                for (const ElementRow& e : p.elements) {
                    // Separators carry id 0 and have no command to handle.
                    if (e.id != 0)
                        router.AddCommand(e.id, [this, id = e.id] { ++runs[id]; });
                    // A combo's sub-items hold item data, such as 4 for "Korean", and not command
                    // ids. Registering them would add handlers for unrelated small numbers.
                    if (e.kind != Kind::Combo) {
                        for (const SubItem& item : e.menu)
                            router.AddCommand(item.id, [this, id = item.id] { ++runs[id]; });
                    }
                }
            }
        }
    }
};

// The three categories built and shown, every id of the table counted when its command runs.
struct CountingFrame : Frame {
    // The base Frame is constructed before these members, and the members before the constructor's
    // body, so the ribbon, the router and the table all exist when BuildRibbon runs.
    const std::vector<CategoryRow> table = ThreeCategories();
    std::vector<CRibbonCategory*> categories;
    Counter counter;

    CountingFrame()
    {
        categories = BuildRibbon(*ribbon, table);
        counter.HandleAll(router, table);
        Show();
    }
};

// Handles pending events, then deletes what was handed to deleteLater, then handles what the
// deletions posted in turn. The middle step is needed because processEvents called outside a
// running event loop does not carry out deferred deletes, so QPointers to removed widgets would
// stay set.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

TEST(ribbon, BuildsFromATableOfThreeCategories)
{
    Frame frame;
    const std::vector<CategoryRow> table = ThreeCategories();
    const std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, table);
    frame.Show();

    // Three rows plus the hidden category at index 0. The count is asserted because the loop below
    // uses the categories without a null check.
    ASSERT_EQ(4, frame.ribbon->GetCategoryCount());
    EXPECT_EQ(3, frame.ribbon->GetVisibleCategoryCount());
    EXPECT_FALSE(frame.ribbon->GetCategory(0)->IsTabVisible());
    EXPECT_TRUE(frame.ribbon->GetTabRect(0).isNull());
    // Valid indexes are 0 to 3 here, so 4 and -1 lie just outside on either side.
    EXPECT_EQ(nullptr, frame.ribbon->GetCategory(4));
    EXPECT_EQ(nullptr, frame.ribbon->GetCategory(-1));
    EXPECT_EQ(categories[0], frame.ribbon->GetActiveCategory());

    for (size_t c = 0; c < table.size(); ++c) {
        // Row c of the table is ribbon index c + 1: the first row is category 1 because 0 is the
        // hidden one.
        CRibbonCategory* category = frame.ribbon->GetCategory(static_cast<int>(c) + 1);
        ASSERT_EQ(categories[c], category);
        EXPECT_EQ(QString::fromUtf8(table[c].name), category->GetName());
        EXPECT_FALSE(frame.ribbon->GetTabRect(static_cast<int>(c) + 1).isNull());
        ASSERT_EQ(static_cast<int>(table[c].panels.size()), category->GetPanelCount());
        for (size_t p = 0; p < table[c].panels.size(); ++p) {
            const CRibbonPanel* panel = category->GetPanel(static_cast<int>(p));
            EXPECT_EQ(QString::fromUtf8(table[c].panels[p].name), panel->GetName());
            // A wrong count stops the test here, before GetElement could return null for a row and
            // be dereferenced.
            ASSERT_EQ(static_cast<int>(table[c].panels[p].elements.size()), panel->GetCount());
            for (size_t e = 0; e < table[c].panels[p].elements.size(); ++e) {
                const ElementRow& row = table[c].panels[p].elements[e];
                const CRibbonElement* element = panel->GetElement(static_cast<int>(e));
                EXPECT_EQ(row.id, element->GetID());
                if (row.kind == Kind::Separator) {
                    EXPECT_NE(nullptr, qobject_cast<const CRibbonSeparator*>(element));
                    // Separators share id 0, which FindByID does not find, so the lookups below
                    // cannot apply to them.
                    continue;
                }
                EXPECT_EQ(element, frame.ribbon->FindByID(row.id));
                EXPECT_EQ(element, category->FindByID(row.id));
                EXPECT_EQ(panel, element->GetParentPanel());
                EXPECT_EQ(category, element->GetParentCategory());
            }
        }
    }

    // The combo element: edit part, width, item data, no label.
    auto* combo = qobject_cast<CRibbonComboBox*>(frame.ribbon->FindByID(33118));
    ASSERT_NE(nullptr, combo);
    EXPECT_TRUE(combo->HasEditBox());
    EXPECT_EQ(120, combo->GetWidth());
    EXPECT_TRUE(combo->GetText().isEmpty());
    ASSERT_EQ(3, combo->GetCount());
    EXPECT_EQ(QString("Korean"), combo->GetItem(1));
    // Item 1 carries data 4, so an index returned in place of the data would be noticed.
    EXPECT_EQ(4u, combo->GetItemData(1));
    // Filling the combo from the table selects nothing; -1 means no selection.
    EXPECT_EQ(-1, combo->GetCurSel());
    // Not combos: a missing element is null, the caller tests for it.
    EXPECT_EQ(nullptr, qobject_cast<CRibbonComboBox*>(frame.ribbon->FindByID(33220)));
    EXPECT_EQ(nullptr, frame.ribbon->FindByID(33337));
    EXPECT_EQ(nullptr, frame.ribbon->FindByID(0));
    EXPECT_EQ(nullptr, categories[1]->GetPanel(5));
    EXPECT_EQ(nullptr, categories[1]->GetPanel(0)->GetElement(99));
}

TEST(ribbon, ElementsOfEachCategoryAreLaidOutInsideTheirPanelsWithoutOverlap)
{
    Frame frame;
    const std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.Show();
    for (CRibbonCategory* category : categories) {
        frame.ribbon->SetActiveCategory(category);
        // Lays the newly active page out at once, so the rectangles read below belong to this
        // category.
        frame.ribbon->RecalcLayout();
        EXPECT_FALSE(category->IsCompact());
        // A null rectangle intersects nothing, so the first panel passes. After that each panel is
        // compared with the one before it.
        QRect previousPanel;
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            const CRibbonPanel* panel = category->GetPanel(p);
            const QRect panelRect = panel->GetRect();
            EXPECT_TRUE(frame.ribbon->rect().contains(panelRect)) << panel->GetName().toStdString();
            EXPECT_FALSE(panelRect.intersects(previousPanel));
            previousPanel = panelRect;
            for (int i = 0; i < panel->GetCount(); ++i) {
                const CRibbonElement* a = panel->GetElement(i);
                EXPECT_TRUE(panel->rect().contains(a->geometry())) << a->GetID();
                const auto* button = qobject_cast<const CRibbonButton*>(a);
                if (button) {
                    // The expected height of a large button depends on the font, as it has to hold
                    // the label, while a small one takes exactly one row.
                    EXPECT_EQ(button->IsLarge() ? CRibbonElement::LargeHeight(button->fontMetrics()) : CRibbonElement::kRowHeight,
                              a->height()) << a->GetID();
                }
                // Starting at i + 1 compares each pair once: four elements give six comparisons.
                for (int j = i + 1; j < panel->GetCount(); ++j)
                    EXPECT_FALSE(a->geometry().intersects(panel->GetElement(j)->geometry()))
                        << a->GetID() << " and " << panel->GetElement(j)->GetID();
            }
        }
    }
    // A label changed while its category is not shown is laid out when it shows.
    auto* screen = qobject_cast<CRibbonButton*>(frame.ribbon->FindByID(33329));
    // The loop ended on the last category, so this button is on a page that is not shown while its
    // text changes.
    const int before = screen->width();
    screen->SetText("A much longer wall name");
    // Pending events are handled while the page is still hidden, so that the new width has to
    // survive until, or be worked out when, the category is activated.
    Settle();
    frame.ribbon->SetActiveCategory(categories[1]);
    Settle();
    EXPECT_GT(screen->width(), before);
    EXPECT_FALSE(screen->geometry().intersects(frame.ribbon->FindByID(33330)->geometry()));
    EXPECT_TRUE(screen->GetParentPanel()->rect().contains(screen->geometry()));

    // Three small buttons share one column.
    const CRibbonElement* closeAll = frame.ribbon->FindByID(33230);
    const CRibbonElement* toTop = frame.ribbon->FindByID(33237);
    EXPECT_EQ(closeAll->x(), toTop->x());
    // Two row heights between the first and the last leave exactly one row for the button in the
    // middle.
    EXPECT_EQ(closeAll->y() + 2 * CRibbonElement::kRowHeight, toTop->y());
}

// The width a page's panels take side by side, as made or compact, with the category's margins.
int PageWidth(const CRibbonCategory& category, bool compact)
{
    // Two margins of 2, less one gap of 3, because the loop adds a gap after every panel including
    // the last. Panels of 100 and 80 give 1 + 103 + 83 = 187, which is 4 for margins, 180 for
    // panels and 3 for the single gap.
    int width = 2 * 2 - 3;
    for (int p = 0; p < category.GetPanelCount(); ++p)
        width += category.GetPanel(p)->GetLayoutWidth(compact) + 3;
    return width;
}

TEST(ribbon, ANarrowBarLaysLargeButtonsOutAsRows)
{
    Frame frame;
    const std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.Show();
    frame.ShowCategory(1);
    // Too narrow for the four large buttons side by side, wide enough for them as rows.
    CRibbonCategory* software = categories[0];
    // Checks the premise first: if compact were not narrower, the resize below could not tell the
    // two layouts apart.
    ASSERT_LT(PageWidth(*software, true), PageWidth(*software, false));
    // This is exactly the compact width, the smallest at which the page still fits. The panels
    // must turn compact, yet none may fold into a button.
    frame.window->resize(PageWidth(*software, true), 300);
    Settle();
    EXPECT_TRUE(software->IsCompact());
    EXPECT_EQ(software->GetFoldedCount(), 0);
    EXPECT_EQ(CRibbonElement::kRowHeight, frame.ribbon->FindByID(33220)->height());
}

TEST(ribbon, AClickRunsItsHandlerOnce)
{
    CountingFrame frame;
    Counter& counter = frame.counter;

    struct Case {
        uint id;
        int category;
    };
    // The second number is the ribbon index given to ShowCategory, counted from 1 because of the
    // hidden category. An element has to be on the shown page to be clicked.
    const Case cases[] = {{33220, 1}, {33223, 1}, {33206, 2}, {33235, 2}, {33225, 2}, {33116, 3}};
    for (const Case& c : cases) {
        frame.ShowCategory(c.category);
        CRibbonElement* element = frame.ribbon->FindByID(c.id);
        ASSERT_NE(nullptr, element);
        QTest::mouseClick(element, Qt::LeftButton, {}, element->rect().center());
        EXPECT_EQ(1, counter.runs[c.id]) << c.id;
        // The count stays at 1 after the right click, so only the left button runs the command.
        QTest::mouseClick(element, Qt::RightButton, {}, element->rect().center());
        EXPECT_EQ(1, counter.runs[c.id]) << c.id;
    }
    // Pressed on the button but released elsewhere: no command.
    frame.ShowCategory(1);
    CRibbonElement* connect = frame.ribbon->FindByID(33220);
    QTest::mousePress(connect, Qt::LeftButton, {}, connect->rect().center());
    // The position is in the button's own coordinates, so (-5, -5) lies outside it, above and to
    // the left.
    QTest::mouseRelease(connect, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(1, counter.runs[33220]);
    // The six cases have six different ids, and each was read from the map above. A larger size
    // would mean that a click ran some other command as well.
    EXPECT_EQ(static_cast<size_t>(std::size(cases)), counter.runs.size());
}

TEST(ribbon, AnUpdateHandlerThatDisablesAnElementGreysItWithinOneIdlePass)
{
    CountingFrame frame;
    Counter& counter = frame.counter;
    frame.router.SetIdleInterval(200);
    frame.router.RunIdleUpdate();

    CRibbonElement* connect = frame.ribbon->FindByID(33220);
    ASSERT_TRUE(connect->isEnabled());
    // Taken after an idle pass, so it shows the settled enabled look. It is compared twice below:
    // it must differ while greyed and match again afterwards.
    const QImage enabledLook = connect->grab().toImage();
    bool linkUp = false;
    // The handler captures the flag by reference, so changing linkUp is enough to change the
    // answer on the next pass, without registering the handler again.
    frame.router.AddUpdate(33220, [&](CCmdUI* pCmdUI) { pCmdUI->Enable(!linkUp); });
    linkUp = true;

    frame.router.RunIdleUpdate();
    EXPECT_FALSE(connect->isEnabled());
    EXPECT_NE(enabledLook, connect->grab().toImage());  // drawn greyed
    // A click on the greyed button must not reach the handler, so the count for 33220 stays at 0.
    QTest::mouseClick(connect, Qt::LeftButton, {}, connect->rect().center());
    EXPECT_EQ(0, counter.runs[33220]);

    linkUp = false;
    frame.router.RunIdleUpdate();
    EXPECT_TRUE(connect->isEnabled());
    EXPECT_EQ(enabledLook, connect->grab().toImage());
}

TEST(ribbon, CheckedStateFollowsTheUpdateHandler)
{
    Frame frame;
    BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.ribbon->SetActiveCategory(frame.ribbon->GetCategory(2));
    frame.Show();
    bool barShown = false;
    // The command only flips the flag. The checked state is then read back through the update
    // handlers, which is why an idle pass follows the click.
    frame.router.AddCommand(33225, [&] { barShown = !barShown; });
    frame.router.AddUpdate(33225, [&](CCmdUI* pCmdUI) { pCmdUI->SetCheck(barShown); });
    frame.router.AddCommand(33235, [] {});
    // The large button 33235 follows the same flag as the check box 33225, so one click on the
    // check box has to change the look of both.
    frame.router.AddUpdate(33235, [&](CCmdUI* pCmdUI) { pCmdUI->SetCheck(barShown); });

    CRibbonElement* check = frame.ribbon->FindByID(33225);
    CRibbonElement* lock = frame.ribbon->FindByID(33235);
    frame.router.RunIdleUpdate();
    EXPECT_FALSE(check->IsChecked());
    // Taken after a pass with the flag still false, as the unchecked look to compare with.
    const QImage clear = lock->grab().toImage();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    frame.router.RunIdleUpdate();
    EXPECT_TRUE(check->IsChecked());
    EXPECT_TRUE(lock->IsChecked());
    EXPECT_NE(clear, lock->grab().toImage());
}

TEST(ribbon, TheDropDownFaceSendsItsOwnIdAndTheMenuItemsTheirs)
{
    CountingFrame frame;
    Counter& counter = frame.counter;
    // Registered before any menu opens, because the state of the items is taken at opening and
    // item 33188 is expected greyed then.
    frame.router.AddUpdate(33188, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });

    struct Case {
        int category;
        uint button;
        uint item;
        uint greyedItem;  // 0: none
    };
    const Case cases[] = {
        {2, 33330, 33187, 33188},  // large split button
        {2, 33332, 33401, 0},      // small split button
        {3, 33207, 33167, 0},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty map, so that the size checked at the end counts this
        // case's ids only.
        counter.runs.clear();
        frame.ShowCategory(c.category);
        auto* button = qobject_cast<CRibbonButton*>(frame.ribbon->FindByID(c.button));
        ASSERT_NE(nullptr, button);
        ASSERT_TRUE(button->HasMenu());

        // A split button has two parts: the face, which runs the button's own command and opens
        // nothing, and the menu part, which opens the menu and runs nothing. The two clicks test
        // one part each.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->GetFaceRect().center());
        EXPECT_EQ(1, counter.runs[c.button]) << c.button;
        EXPECT_FALSE(button->IsDropDownShown());

        QTest::mouseClick(button, Qt::LeftButton, {}, button->GetMenuRect().center());
        ASSERT_TRUE(button->IsDropDownShown()) << c.button;
        // Still 1 from the click on the face; opening the menu must not add to it.
        EXPECT_EQ(1, counter.runs[c.button]);
        QMenu* menu = button->GetMenu();
        QAction* item = nullptr;
        for (QAction* action : menu->actions()) {
            if (CCommandRouter::GetActionID(action) == c.item)
                item = action;
            // A greyedItem of 0 skips the check, so it is not compared with actions whose id may
            // be 0.
            if (c.greyedItem && CCommandRouter::GetActionID(action) == c.greyedItem) {
                EXPECT_FALSE(action->isEnabled());  // its state was taken before the menu opened
            }
        }
        // Without this the geometry below would be asked for a null action and the click would
        // land nowhere useful.
        ASSERT_NE(nullptr, item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_EQ(1, counter.runs[c.item]) << c.item;
        EXPECT_EQ(1, counter.runs[c.button]);
        EXPECT_FALSE(button->IsDropDownShown());
        // The button and the chosen item are the two entries. A third would mean that another
        // command ran, for instance the greyed item's.
        EXPECT_EQ(2u, counter.runs.size());
    }
}

TEST(ribbon, RemovingFromIndexOneUpLeavesTheHiddenCategoryAndNothingElse)
{
    Frame frame;
    const std::vector<CategoryRow> table = ThreeCategories();
    std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, table);
    frame.Show();
    // A QPointer turns null when its object is destroyed, which lets the test see the moment of
    // deletion without touching a dead object.
    QPointer<CRibbonElement> oldConnect = frame.ribbon->FindByID(33220);
    QPointer<CRibbonCategory> hidden = frame.ribbon->GetCategory(0);

    RemoveFromIndexOneUp(*frame.ribbon);
    EXPECT_EQ(1, frame.ribbon->GetCategoryCount());
    EXPECT_EQ(hidden, frame.ribbon->GetCategory(0));
    EXPECT_EQ(0, frame.ribbon->GetVisibleCategoryCount());
    // With only the hidden category left there is nothing that can be active, so the result is
    // null and not category 0.
    EXPECT_EQ(nullptr, frame.ribbon->GetActiveCategory());
    // The hidden category refuses removal and stays at index 0.
    EXPECT_FALSE(frame.ribbon->RemoveCategory(0));
    // The elements cannot be found straight after the removal, although the objects live on until
    // Settle runs the deferred deletes.
    EXPECT_EQ(nullptr, frame.ribbon->FindByID(33220));
    EXPECT_EQ(nullptr, frame.ribbon->FindByID(33118));
    Settle();
    EXPECT_TRUE(oldConnect.isNull());  // taken off and deleted by the event loop

    // A rebuild gives three categories again; the caller's categories[1] is the ribbon's index 2.
    categories = BuildRibbon(*frame.ribbon, table);
    ASSERT_EQ(4, frame.ribbon->GetCategoryCount());
    EXPECT_EQ(categories[1], frame.ribbon->GetCategory(2));
    EXPECT_EQ(categories[0], frame.ribbon->GetActiveCategory());
    // Makes the last category active before the second removal, so that taking off an active
    // category other than the first is covered too.
    EXPECT_TRUE(frame.ribbon->SetActiveCategory(categories[2], true));
    RemoveFromIndexOneUp(*frame.ribbon);
    categories = BuildRibbon(*frame.ribbon, table);
    EXPECT_EQ(4, frame.ribbon->GetCategoryCount());
}

TEST(ribbon, RemovingCategoriesWhileAMenuIsOpenIsSafe)
{
    Frame frame;
    const std::vector<CategoryRow> table = ThreeCategories();
    BuildRibbon(*frame.ribbon, table);
    frame.Show();
    int rebuilds = 0;
    // Does inside a command handler what the other tests do from outside: the element that sent
    // the command is taken off while its own event is still being handled. It must therefore be
    // deleted later by the event loop and not on the spot.
    auto rebuild = [&] {
        ++rebuilds;
        RemoveFromIndexOneUp(*frame.ribbon);
        BuildRibbon(*frame.ribbon, table);
    };
    // A menu item, the face of its button and the combo all rebuild the ribbon they sit on.
    frame.router.AddCommand(33166, rebuild);
    frame.router.AddCommand(33207, rebuild);
    frame.router.AddCommand(33118, rebuild);

    // Looks the button up anew each time, because every rebuild replaces it and the earlier
    // pointer goes null or stale.
    auto showTools = [&] {
        frame.ShowCategory(3);
        return qobject_cast<CRibbonButton*>(frame.ribbon->FindByID(33207));
    };

    // The item's own handler removes the button that opened the menu.
    QPointer<CRibbonButton> edid = showTools();
    edid->ShowDropDown();
    QPointer<QMenu> menu = edid->GetMenu();
    // The first item's command is 33166, which rebuilds the ribbon while the menu is still
    // handling the click. Both the button and its menu must be gone once events have settled.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
    Settle();
    EXPECT_EQ(1, rebuilds);
    EXPECT_TRUE(edid.isNull());
    EXPECT_TRUE(menu.isNull());

    // Removed from outside while the menu is open.
    edid = showTools();
    edid->ShowDropDown();
    menu = edid->GetMenu();
    ASSERT_TRUE(menu->isVisible());
    // The menu is hidden by the removal itself, before any event is handled, and is destroyed only
    // in Settle.
    RemoveFromIndexOneUp(*frame.ribbon);
    EXPECT_FALSE(menu->isVisible());
    Settle();
    EXPECT_TRUE(menu.isNull());
    // Called directly and not through the lambda, so rebuilds does not count it and stands at 2
    // after the next click.
    BuildRibbon(*frame.ribbon, table);

    // The face of the button removes itself.
    edid = showTools();
    // Aims at the face, as the menu part would open the menu and not send 33207.
    QTest::mouseClick(edid, Qt::LeftButton, {}, edid->GetFaceRect().center());
    Settle();
    EXPECT_EQ(2, rebuilds);
    EXPECT_TRUE(edid.isNull());

    // The combo's choice removes the combo.
    showTools();
    QPointer<CRibbonComboBox> combo = qobject_cast<CRibbonComboBox*>(frame.ribbon->FindByID(33118));
    QLineEdit* edit = combo->GetComboBox()->lineEdit();
    ASSERT_NE(nullptr, edit);
    // The typed text and the Return go to the edit part. Return commits "Korean", which sends
    // 33118 and so runs the third rebuild from inside the combo's own key handling.
    edit->setFocus();
    QTest::keyClicks(edit, "Korean");
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
    EXPECT_EQ(3, rebuilds);
    EXPECT_TRUE(combo.isNull());
    // Four again: the hidden category and the three from the last rebuild.
    EXPECT_EQ(4, frame.ribbon->GetCategoryCount());
}

TEST(ribbon, ActivatingACategoryWithAndWithoutRestoringAMinimisedRibbon)
{
    struct Case {
        bool minimised;
        bool forceRestore;
        int target;  // ribbon index
        bool result;
        bool minimisedAfter;
        int changes;
    };
    // The third row, for example, starts minimised and does not force a restore: category 2
    // becomes active with one signal and the ribbon stays minimised. With forceRestore, as in the
    // fourth row, it opens as well.
    const Case cases[] = {
        {false, false, 2, true, false, 1}, {false, true, 3, true, false, 1},
        {true, false, 2, true, true, 1},   {true, true, 2, true, false, 1},
        {false, false, 1, true, false, 0},  // already active
        {true, true, 1, true, false, 0},    // restored, no change of category
        {false, false, 0, false, false, 0}, // the hidden category
    };
    for (const Case& c : cases) {
        // Each row gets a frame of its own, so it starts expanded on category 1 whatever the row
        // before did.
        Frame frame;
        BuildRibbon(*frame.ribbon, ThreeCategories());
        frame.Show();
        frame.ribbon->SetMinimized(c.minimised);
        // Created after SetMinimized, so it records only what SetActiveCategory emits.
        QSignalSpy changed(frame.ribbon, &CRibbonBar::categoryChanged);
        CRibbonCategory* target = frame.ribbon->GetCategory(c.target);
        CRibbonCategory* before = frame.ribbon->GetActiveCategory();

        EXPECT_EQ(c.result, frame.ribbon->SetActiveCategory(target, c.forceRestore)) << c.target;
        // A refused call leaves the earlier category active.
        EXPECT_EQ(c.result ? target : before, frame.ribbon->GetActiveCategory());
        EXPECT_EQ(c.minimisedAfter, frame.ribbon->IsMinimized());
        // The size hint must agree with the state: only a minimised ribbon asks for just the
        // height of its tabs.
        EXPECT_EQ(c.minimisedAfter, frame.ribbon->sizeHint().height() == CRibbonBar::kTabHeight);
        // Stops here on a wrong count, because at(0) below needs a recorded signal.
        ASSERT_EQ(c.changes, changed.count());
        if (c.changes) {
            EXPECT_EQ(target, changed.at(0).at(0).value<CRibbonCategory*>());
        }
        // Activating by code on a minimised ribbon opens no popup, unlike a click on a tab.
        EXPECT_FALSE(frame.ribbon->IsPopupShown());
    }
    // A category of another ribbon is not this one's.
    Frame a;
    Frame b;
    BuildRibbon(*a.ribbon, ThreeCategories());
    BuildRibbon(*b.ribbon, ThreeCategories());
    EXPECT_FALSE(a.ribbon->SetActiveCategory(b.ribbon->GetCategory(2)));
    EXPECT_FALSE(a.ribbon->SetActiveCategory(nullptr));
}

TEST(ribbon, TheOperatorChangesCategoriesAndTheMinimisedState)
{
    CountingFrame frame;
    Counter& counter = frame.counter;
    const std::vector<CRibbonCategory*>& categories = frame.categories;
    QSignalSpy changed(frame.ribbon, &CRibbonBar::categoryChanged);
    QSignalSpy minimised(frame.ribbon, &CRibbonBar::minimizedChanged);
    // Kept to show that restoring brings back the very same height.
    const int fullHeight = frame.ribbon->height();

    QTest::mouseClick(frame.ribbon, Qt::LeftButton, {}, frame.ribbon->GetTabRect(3).center());
    EXPECT_EQ(categories[2], frame.ribbon->GetActiveCategory());
    ASSERT_EQ(1, changed.count());
    EXPECT_EQ(categories[2], changed.at(0).at(0).value<CRibbonCategory*>());

    // Tab 3 is already active, so the double click minimises the ribbon and does not change the
    // category.
    QTest::mouseDClick(frame.ribbon, Qt::LeftButton, {}, frame.ribbon->GetTabRect(3).center());
    EXPECT_TRUE(frame.ribbon->IsMinimized());
    // The window gives the bar its new height while handling events, so height() is read only
    // after this.
    Settle();
    EXPECT_EQ(CRibbonBar::kTabHeight, frame.ribbon->height());
    EXPECT_LT(frame.ribbon->height(), fullHeight);

    // A tab of the minimised ribbon shows its category in a popup; a click there runs the
    // command and closes it.
    QTest::mouseClick(frame.ribbon, Qt::LeftButton, {}, frame.ribbon->GetTabRect(2).center());
    EXPECT_EQ(categories[1], frame.ribbon->GetActiveCategory());
    ASSERT_TRUE(frame.ribbon->IsPopupShown());
    EXPECT_TRUE(frame.ribbon->IsMinimized());
    CRibbonElement* newWindow = frame.ribbon->FindByID(33206);
    ASSERT_TRUE(newWindow->isVisible());
    // The click runs the command once and closes the popup, but the ribbon itself stays minimised.
    QTest::mouseClick(newWindow, Qt::LeftButton, {}, newWindow->rect().center());
    EXPECT_EQ(1, counter.runs[33206]);
    EXPECT_FALSE(frame.ribbon->IsPopupShown());
    Settle();
    EXPECT_TRUE(frame.ribbon->IsMinimized());
    EXPECT_FALSE(newWindow->isVisible());

    QTest::mouseClick(frame.ribbon, Qt::LeftButton, {}, frame.ribbon->GetMinimizeButtonRect().center());
    EXPECT_FALSE(frame.ribbon->IsMinimized());
    Settle();
    EXPECT_EQ(fullHeight, frame.ribbon->height());
    EXPECT_TRUE(newWindow->isVisible());
    // One signal for the double click and one for the minimise button. Opening and closing the
    // popup does not count as a change of state.
    EXPECT_EQ(2, minimised.count());
}

TEST(ribbon, ANewRibbonStartsWithTheDefaultArrangement)
{
    // Nothing of the last run is kept: a ribbon starts expanded on its first category.
    for (int run = 0; run < 2; ++run) {
        Frame frame;
        const std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, ThreeCategories());
        frame.Show();
        EXPECT_FALSE(frame.ribbon->IsMinimized());
        EXPECT_EQ(categories[0], frame.ribbon->GetActiveCategory());
        // Leaves this ribbon minimised and on its third category, so the second round would start
        // differently if any of that were remembered.
        frame.ribbon->SetMinimized(true);
        frame.ribbon->SetActiveCategory(categories[2]);
    }
}

TEST(ribbon, ComboItemsSelectionAndCommands)
{
    Frame frame;
    BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.ribbon->SetActiveCategory(frame.ribbon->GetCategory(3));
    frame.Show();
    int runs = 0;
    int chosen = -1;
    auto* combo = qobject_cast<CRibbonComboBox*>(frame.ribbon->FindByID(33118));
    // The handler reads the combo itself, so the selection has to be in place before the command
    // is sent.
    frame.router.AddCommand(33118, [&] {
        ++runs;
        chosen = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    });

    // Selecting by code sends nothing.
    EXPECT_TRUE(combo->SelectItem(QString("Simplified Chinese")));
    // The items are English, Korean and Simplified Chinese, so the last has index 2. The failed
    // search for "Spanish" must leave this selection as it was.
    EXPECT_EQ(2, combo->GetCurSel());
    EXPECT_FALSE(combo->SelectItem(QString("Spanish")));
    EXPECT_EQ(2, combo->GetCurSel());
    // Index 7 is past the three items and is refused, while -1 is accepted and clears the
    // selection.
    EXPECT_FALSE(combo->SelectItem(7));
    EXPECT_TRUE(combo->SelectItem(-1));
    EXPECT_EQ(-1, combo->GetCurSel());
    EXPECT_EQ(0, runs);

    // Out of range reads.
    EXPECT_EQ(QString(), combo->GetItem(3));
    // Reading outside the list gives an empty text or 0, so a handler that asks with no selection
    // gets 0, which can also be an item's real data.
    EXPECT_EQ(0u, combo->GetItemData(-1));

    // Picking from the list sends the id once; the handler reads the choice.
    combo->GetComboBox()->showPopup();
    QAbstractItemView* view = combo->GetComboBox()->view();
    // The keys below need the list on screen, so the test waits for it and stops if it does not
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    const QModelIndex korean = view->model()->index(1, 0);
    // Moving the current row alone is not the choice; Return makes it.
    view->setCurrentIndex(korean);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(1, runs);
    // The data of "Korean" is 4 while its index is 1, which shows that the handler got the data.
    EXPECT_EQ(4, chosen);

    combo->RemoveAllItems();
    EXPECT_EQ(0, combo->GetCount());
    EXPECT_EQ(-1, combo->GetCurSel());
    // The return value is the new item's index, 0 in the emptied list. A plain QComboBox would
    // make the first item added to it current, so the combo has to prevent that to keep -1.
    EXPECT_EQ(0, combo->AddItem("English", 2));
    EXPECT_EQ(-1, combo->GetCurSel());  // adding selects nothing by itself
}

TEST(ribbon, TooltipsShowTitleAndDescription)
{
    struct Case {
        const char* text;
        const char* title;
        const char* description;
        const char* expected;
    };
    // The title falls back to the label when none is set. A single "&" marks the shortcut letter
    // and is dropped, "&&" stands for one ampersand, and the result is escaped for rich text:
    // "R&&D" becomes "R&D" and then "R&amp;D".
    const Case cases[] = {
        {"&Connect", "", "", "<b>Connect</b>"},
        {"Connect", "", "Connect to the controller", "<b>Connect</b><br/>Connect to the controller"},
        {"Connect", "Link", "a < b", "<b>Link</b><br/>a &lt; b"},
        {"R&&D", "", "", "<b>R&amp;D</b>"},
    };
    for (const Case& c : cases) {
        CRibbonButton button(1, QString::fromUtf8(c.text), 0, 0);
        // Empty strings skip the setters, so those rows test a button on which the title or
        // description was never set.
        if (*c.title)
            button.SetToolTipText(QString::fromUtf8(c.title));
        if (*c.description)
            button.SetDescription(QString::fromUtf8(c.description));
        EXPECT_EQ(QString::fromUtf8(c.expected), button.toolTip()) << c.text;
    }
}

TEST(ribbon, ImagesComeFromTheCategoryStripsAndGreyWhenDisabled)
{
    // Strips of plain colours: image i is colour i.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // Draws three squares side by side, 48 by 16 pixels for size 16, so that the colour found in a
    // picture tells which image was taken.
    auto strip = [&](int size) {
        QImage image(3 * size, size, QImage::Format_ARGB32);
        QPainter painter(&image);
        for (int i = 0; i < 3; ++i)
            painter.fillRect(i * size, 0, size, size, colours[i]);
        return image;
    };
    const CImageStrip small(strip(16), QSize(16, 16));
    EXPECT_EQ(3, small.GetCount());
    EXPECT_TRUE(small.GetImage(3).isNull());
    EXPECT_TRUE(small.GetImage(-1).isNull());
    // Pixel (8, 8) is the middle of a 16-pixel image. The alpha bits are forced on so that the
    // comparison with an opaque colour depends on red, green and blue alone.
    EXPECT_EQ(QColor(Qt::blue).rgb(), small.GetImage(2).toImage().pixel(8, 8) | 0xff000000);

    Frame frame;
    // The first strip holds the small images and the second the large ones, as the sizes 16 and 32
    // show.
    CRibbonCategory* category = frame.ribbon->AddCategory("Images", strip(16), strip(32));
    CRibbonPanel* panel = category->AddPanel("Panel");
    auto* large = new CRibbonButton(7, "Large", 1, 1);
    auto* smallButton = new CRibbonButton(8, "Small", 2);
    // Index 5 is beyond the three images of each strip. The button is added and shown like the
    // others to prove that it is harmless.
    auto* noImage = new CRibbonButton(9, "None", 5, 5);  // outside the strip: no image, no crash
    panel->Add(large);
    panel->Add(smallButton);
    panel->Add(noImage);
    frame.router.AddCommand(7, [] {});
    frame.router.AddCommand(8, [] {});
    frame.router.AddCommand(9, [] {});
    frame.Show();
    frame.router.RunIdleUpdate();

    const QImage largeLook = large->grab().toImage();
    // Row 19 is 3 pixels of space above the image plus half of its 32 pixels, so the sample lies
    // inside the image. Image 1 of the strip is green.
    EXPECT_EQ(QColor(Qt::green).rgb(), largeLook.pixel(large->width() / 2, 3 + 16));
    const QImage smallLook = smallButton->grab().toImage();
    // For a small button the image is at the left: column 11 is 3 pixels of space plus half of 16.
    // Image 2 is blue.
    EXPECT_EQ(QColor(Qt::blue).rgb(), smallLook.pixel(3 + 8, smallButton->height() / 2));

    frame.router.AddUpdate(7, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
    frame.router.RunIdleUpdate();
    // Samples the same spot as before, so the difference comes from the disabled state.
    const QColor greyed = large->grab().toImage().pixel(large->width() / 2, 3 + 16);
    EXPECT_NE(QColor(Qt::green), greyed);
    EXPECT_LE(qAbs(greyed.red() - greyed.green()), 8);  // grey: no colour of its own
    EXPECT_LE(qAbs(greyed.green() - greyed.blue()), 8);
}

// The owner's drawing lands on top of everything, elements included.
class CMarkedRibbon : public CRibbonBar {
public:
    // In the ribbon's own coordinates. It is empty until a test sets it, and an empty rectangle
    // paints nothing.
    QRect mark;

protected:
    void OnDrawAfter(QPainter& painter, const QRect& rectClient) override
    {
        // The hook is handed the whole bar and not just the area being repainted.
        EXPECT_EQ(rect(), rectClient);
        painter.fillRect(mark, Qt::magenta);
    }
};

TEST(ribbon, ThePaintAfterHookDrawsOverTheFinishedBar)
{
    // This ribbon has no frame around it and is a window of its own, so the test must give it a
    // size, show it and lay it out itself.
    CMarkedRibbon ribbon;
    BuildRibbon(ribbon, ThreeCategories());
    ribbon.resize(900, ribbon.sizeHint().height());
    ribbon.show();
    ribbon.RecalcLayout();
    CRibbonElement* connect = ribbon.FindByID(33220);
    const QPoint centre = connect->mapTo(&ribbon, connect->rect().center());
    // Two pixels to each side of the centre make a 5 by 5 square over the button. The point
    // checked last, 8 pixels away each way, lies outside it.
    ribbon.mark = QRect(centre - QPoint(2, 2), QSize(5, 5));
    const QImage look = ribbon.grab().toImage();
    EXPECT_EQ(QColor(Qt::magenta).rgb(), look.pixel(centre));
    EXPECT_NE(QColor(Qt::magenta).rgb(), look.pixel(centre + QPoint(8, 8)));
}

TEST(ribbon, ApplicationMenuItemsSendTheirIds)
{
    Frame frame;
    BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.Show();
    // The application button exists only while its menu has items: the rectangle is null before
    // the first is added and again after all are removed.
    EXPECT_TRUE(frame.ribbon->GetApplicationButtonRect().isNull());
    const QRect firstTab = frame.ribbon->GetTabRect(1);
    frame.ribbon->AddApplicationMenuItem(33336, "Controllers");
    frame.ribbon->AddApplicationMenuItem(33354, "Modules");
    ASSERT_FALSE(frame.ribbon->GetApplicationButtonRect().isNull());
    EXPECT_GT(frame.ribbon->GetTabRect(1).left(), firstTab.left());  // the tabs make room
    std::vector<uint> sent;
    frame.router.AddCommand(33336, [&] { sent.push_back(33336); });
    frame.router.AddCommand(33354, [&] { sent.push_back(33354); });
    // Registered before the menu opens, because the item's state is expected to be greyed as soon
    // as it is visible.
    frame.router.AddUpdate(33354, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });

    QTest::mouseClick(frame.ribbon, Qt::LeftButton, {}, frame.ribbon->GetApplicationButtonRect().center());
    QMenu* menu = frame.ribbon->GetApplicationMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->actions().at(1)->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
    // Comparing the whole list shows that 33336 was sent exactly once and 33354 not at all.
    EXPECT_EQ(std::vector<uint>{33336}, sent);
    frame.ribbon->RemoveAllApplicationMenuItems();
    EXPECT_TRUE(frame.ribbon->GetApplicationButtonRect().isNull());
}

}  // namespace

namespace ribbonlabels {

// Rows of the image that hold any ink.
int InkRows(const QImage& image, int top, int bottom)
{
    // Both ends are clamped to the image and bottom is exclusive, so rows beyond the edge count as
    // empty. For top 40 and bottom 60 in an image 50 high, rows 40 to 49 are looked at and the
    // result is at most 10.
    int rows = 0;
    for (int y = qMax(0, top); y < qMin(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++rows;
                // One pixel is enough for the row; going on would count it more than once.
                break;
            }
        }
    }
    return rows;
}

// The bars' fonts as the languages set them: the Chinese face at 16 pixels, the western one at 18.
struct BarFont {
    const char* face;
    int pixels;
};

}  // namespace ribbonlabels

TEST(ribbon, TwoLineLabelsShowBothLinesAtTheLanguagesDefaultFonts)
{
    using namespace ribbonlabels;
    // The bars' font is shared by all ribbons, so it is kept here and put back at the end for the
    // tests that follow.
    const QFont before = GetBarsRegularFont();
    for (const BarFont& barFont : {BarFont{"宋体", 16}, BarFont{"Times New Roman", 18}}) {
        QFont font(QString::fromUtf8(barFont.face));
        font.setPixelSize(barFont.pixels);
        // Set before the frame is built, so that the ribbon is made and laid out with this font
        // from the start.
        SetBarsRegularFont(font);
        Frame frame;
        const std::vector<CategoryRow> table = {
            {"Basic",
             {{"Screen control",
               {{Kind::Large, 33401, "Screen parameters", 33, {}},
                {Kind::Large, 33347, "Apply the design", 34, {{33187, "INPUT-1"}}},
                {Kind::Large, 33402, "应用 设计模式", 35, {}},
                {Kind::Small, 33331, "On", 36, {}}}}}},
        };
        BuildRibbon(*frame.ribbon, table);
        frame.Show();
        Settle();
        // The three large buttons only, one of them with a menu. The small button 33331 has a
        // one-line label and is left out.
        for (const uint id : {33401u, 33347u, 33402u}) {
            const auto* button = qobject_cast<const CRibbonButton*>(frame.ribbon->FindByID(id));
            ASSERT_NE(nullptr, button);
            const QFontMetrics fm = button->fontMetrics();
            const QStringList lines = button->LabelLines();
            // The checks below read lines[1] and compute with two lines, so any other number of
            // lines ends the test here.
            ASSERT_EQ(2, lines.size()) << barFont.face << " " << id;
            const CRibbonPanel* panel = button->GetParentPanel();
            // The label's two lines lie inside the button, and the button above the panel's caption.
            EXPECT_LE(CRibbonElement::kLargeLabelTop + 2 * fm.height(), button->height()) << barFont.face << " " << id;
            EXPECT_LE(button->geometry().bottom(), panel->height() - CRibbonPanel::GetCaptionHeight(fm))
                << barFont.face << " " << id;
            EXPECT_TRUE(frame.ribbon->rect().contains(panel->GetRect())) << barFont.face;

            // Drawn, the second line shows at least as many rows of ink as the line drawn on its own
            // (a line cut by the button's edge shows fewer).
            QImage drawn(button->size(), QImage::Format_ARGB32_Premultiplied);
            // The ink count takes every pixel that is not fully transparent as ink, so both images
            // have to start out transparent.
            drawn.fill(Qt::transparent);
            // Empty render flags leave out the window background that the default flags would
            // paint. With it every row would count as ink. The cast is needed because render is
            // not const.
            const_cast<CRibbonButton*>(button)->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
            QImage alone(button->width(), fm.height(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            {
                // The inner block ends the painter before the image is read.
                QPainter painter(&alone);
                painter.setFont(button->font());
                painter.setPen(Qt::black);
                painter.drawText(QRect(0, 0, alone.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, lines[1]);
            }
            const int secondTop = CRibbonElement::kLargeLabelTop + fm.height();
            // A line cut off at the button's lower edge loses rows and falls below the count of
            // the line drawn alone. More rows are allowed, since the button may draw other things
            // at that height.
            EXPECT_LE(InkRows(alone, 0, fm.height()), InkRows(drawn, secondTop, secondTop + fm.height()))
                << barFont.face << " " << id << " " << lines[1].toStdString();
        }
    }
    SetBarsRegularFont(before);
}

// A page too wide for its bar even compact folds its last panels into buttons, each labelled with
// its panel's name, that open the panel itself below them: its commands run from there (closing
// the popup), take the same update rules, and the panel comes back on the page as the bar widens.
TEST(ribbon, APageTooWideEvenCompactFoldsItsLastPanelsIntoButtonsThatOpenThem)
{
    CountingFrame frame;
    CRibbonCategory* basic = frame.categories[1];
    frame.ShowCategory(2);
    CRibbonPanel* settings = basic->GetPanel(0);
    CRibbonPanel* screens = basic->GetPanel(1);
    // One pixel short of both panels, as made or compact: the last one folds.
    frame.window->resize(std::min(PageWidth(*basic, false), PageWidth(*basic, true)) - 1, 360);
    Settle();
    ASSERT_EQ(basic->GetFoldedCount(), 1);
    CRibbonPanelButton* button = basic->GetFoldedButton(1);
    ASSERT_NE(button, nullptr);
    // A panel that is still on the page has no button, so the result is null; callers test for it.
    EXPECT_EQ(basic->GetFoldedButton(0), nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(screens->isVisible());
    EXPECT_TRUE(button->isVisible());
    // A panel's place is where it or the button standing for it lies on the page, so this holds
    // for the folded panel as well.
    EXPECT_TRUE(frame.ribbon->rect().contains(basic->GetPanelPlace(1)));
    EXPECT_FALSE(basic->GetPanelPlace(1).intersects(basic->GetPanelPlace(0)));
    EXPECT_EQ(button->ShownText(), QStringLiteral("Screen control"));
    // The name is shown in full, so there is nothing for a tooltip to add.
    EXPECT_TRUE(button->toolTip().isEmpty());

    // The button opens the panel, laid out as on a page wide enough for it.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(button->IsPopupShown());
    // The popup borrows the panel itself and not a copy, so the panel's window is now the popup
    // and FindByID still finds the same elements.
    EXPECT_EQ(screens->window(), button->GetPopup());
    CRibbonElement* on = frame.ribbon->FindByID(33331);
    CRibbonElement* off = frame.ribbon->FindByID(33332);
    EXPECT_TRUE(on->isVisible());
    // The popup has room of its own, so the panel is not compact in it even though the page is.
    EXPECT_FALSE(frame.ribbon->FindByID(33329)->IsCompact());
    QTest::mouseClick(on, Qt::LeftButton, {}, on->rect().center());
    EXPECT_EQ(frame.counter.runs[33331], 1);
    EXPECT_FALSE(button->IsPopupShown());
    // The panel is checked for its return to the category only after pending events have been
    // handled.
    Settle();
    EXPECT_EQ(screens->parentWidget(), basic);
    EXPECT_FALSE(screens->isVisible());

    // The elements in the popup are the page's: the same update rules grey and check them.
    frame.router.AddUpdate(33332, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });
    frame.router.AddUpdate(33331, [](CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(button->IsPopupShown());
    frame.router.RunIdleUpdate();
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(on->IsChecked());
    QTest::mouseClick(off, Qt::LeftButton, {}, off->rect().center());
    EXPECT_EQ(frame.counter.runs[33332], 0);
    // A second click on the button closes its popup.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_FALSE(button->IsPopupShown());
    Settle();

    // Wider again: the panel is back in its place, as before.
    frame.window->resize(1100, 360);
    Settle();
    EXPECT_EQ(basic->GetFoldedCount(), 0);
    EXPECT_FALSE(basic->IsCompact());
    EXPECT_TRUE(screens->isVisible());
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(frame.ribbon->rect().contains(screens->GetRect()));
}

// Narrower than the folded buttons: they share the width and shorten their names, whose whole
// text is in their tooltips; taking the categories off while a popup is open is safe.
TEST(ribbon, FoldedButtonsShareABarTooNarrowForThemAndGoWithTheirCategory)
{
    CountingFrame frame;
    CRibbonCategory* basic = frame.categories[1];
    frame.ShowCategory(2);
    // At 90 pixels even the buttons do not fit at their full width, so every panel is folded.
    frame.window->resize(90, 360);
    Settle();
    ASSERT_EQ(basic->GetFoldedCount(), basic->GetPanelCount());
    for (int p = 0; p < basic->GetPanelCount(); ++p) {
        const CRibbonPanelButton* button = basic->GetFoldedButton(p);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(frame.ribbon->rect().contains(basic->GetPanelPlace(p))) << p;
        // U+2026 is the ellipsis that ends a shortened name.
        EXPECT_TRUE(button->ShownText().endsWith(QChar(0x2026))) << button->ShownText().toStdString();
        EXPECT_EQ(button->toolTip(), basic->GetPanel(p)->GetName());
    }
    CRibbonPanelButton* button = basic->GetFoldedButton(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(button->IsPopupShown());
    // The popup keeps inside the window's width where it can, and on the screen.
    const QRect popup = button->GetPopup()->geometry();
    EXPECT_TRUE(button->screen()->availableGeometry().contains(popup));
    // The open popup holds a panel of the category being removed, so both have to go without
    // either being deleted twice. Afterwards only the hidden category is left.
    RemoveFromIndexOneUp(*frame.ribbon);
    Settle();
    EXPECT_EQ(frame.ribbon->GetCategoryCount(), 1);
}
