/*
 * Checks both directions of command routing: ids go in through SendCommand, clicks and menu
 * actions, and enabled, checked and text state comes back through update rules. The earlier tests
 * use a bare CCommandRouter to pin down lookup, default state and changes to the table during a
 * call. The later ones put a Frame, a QMenu or a lone ribbon around it to see the state reach
 * widgets. Handlers capture the test's locals by reference, so a flag changed in the test body
 * steers a rule already registered, and a counter records what ran.
 */
#include "RibbonTestSupport.h"

#include "ui/CmdUI.h"
#include "ui/CommandRouter.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

TEST(routing, ExecuteRunsTheHandlerOnceAndUnknownIdsAreIgnored)
{
    CCommandRouter router;
    int runs = 0;
    router.AddCommand(33220, [&] { ++runs; });
    QSignalSpy executed(&router, &CCommandRouter::commandExecuted);

    // SendCommand's result says whether a handler ran. Of the sends below only the first finds
    // one, so the counter and the signal both have to stay at one.
    EXPECT_TRUE(router.SendCommand(33220));
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(router.SendCommand(33221));
    EXPECT_FALSE(router.SendCommand(0));
    EXPECT_EQ(1, runs);
    // ASSERT rather than EXPECT, because the next line reads the first record and needs it to
    // exist.
    ASSERT_EQ(1, executed.count());
    EXPECT_EQ(33220u, executed.at(0).at(0).toUInt());
}

// Both ends of a range belong to it: 33400 and 33431 are handled, while their neighbours 33399 and
// 33432 are not. An empty expected string means that no handler may run and that SendCommand
// returns false.
TEST(routing, TheFirstEntryThatCoversAnIdWins)
{
    // Single entries added before a range take their ids out of it; a range added first keeps
    // them, as the order of a message table decides.
    struct Case {
        bool singleFirst;
        uint id;
        std::string expected;
    };
    const Case cases[] = {
        {true, 33401, "single 33401"}, {true, 33400, "range 33400"}, {true, 33431, "range 33431"},
        {false, 33401, "range 33401"}, {true, 33432, ""},            {true, 33399, ""},
    };
    for (const Case& c : cases) {
        // A new router for each case, since the order of adding is what is being compared and
        // entries left from the case before would come first.
        CCommandRouter router;
        std::string ran;
        auto addSingle = [&] { router.AddCommand(33401, [&] { ran = "single 33401"; }); };
        auto addRange = [&] {
            router.AddCommandRange(33400, 33431, [&](uint id) { ran = "range " + std::to_string(id); });
        };
        if (c.singleFirst) {
            addSingle();
            addRange();
        } else {
            addRange();
            addSingle();
        }
        EXPECT_EQ(!c.expected.empty(), router.SendCommand(c.id)) << c.id;
        EXPECT_EQ(c.expected, ran) << c.id << " single first " << c.singleFirst;
    }
}

// The starting state is enabled exactly when an execute handler exists, and a rule then may
// override it. With no execute handler and Rule::Enable the id starts greyed and ends enabled;
// with Rule::Nothing it stays greyed.
TEST(routing, StateFollowsTheUpdateRuleOrTheExecuteHandler)
{
    enum class Rule { None, Nothing, Enable, Disable, Check };
    struct Case {
        bool execute;
        Rule rule;
        bool enabled;
        bool checkChanged;
    };
    const Case cases[] = {
        {true, Rule::None, true, false},     // execute only: the framework enables it
        {false, Rule::None, false, false},   // no handler at all: greyed
        {true, Rule::Nothing, true, false},  // a rule that leaves it alone
        {false, Rule::Nothing, false, false},
        {false, Rule::Enable, true, false},  // update-only ids enabled by their rule
        {true, Rule::Disable, false, false},
        {true, Rule::Check, true, true},
    };
    for (const Case& c : cases) {
        CCommandRouter router;
        if (c.execute)
            router.AddCommand(500, [] {});
        if (c.rule != Rule::None) {
            // The rule is captured by value and the id is checked inside, so a call made for
            // another id would fail here.
            router.AddUpdate(500, [rule = c.rule](CCmdUI* pCmdUI) {
                EXPECT_EQ(500u, pCmdUI->m_nID);
                if (rule == Rule::Enable)
                    pCmdUI->Enable(true);
                else if (rule == Rule::Disable)
                    pCmdUI->Enable(false);
                else if (rule == Rule::Check)
                    pCmdUI->SetCheck(1);
            });
        }
        const CCmdUI state = router.QueryState(500);
        // The cast is there because a scoped enum has no stream output of its own.
        EXPECT_EQ(c.enabled, state.m_bEnabled) << static_cast<int>(c.rule) << " execute " << c.execute;
        // Tells a rule that set the check mark from one that never touched it; only the Check case
        // does.
        EXPECT_EQ(c.checkChanged, state.m_bCheckChanged);
    }
}

// One rule serves six ids and tells them apart by m_nID. For 33101 the difference is 1, equal to
// viewIndex, so it is disabled; 33100 gives 0 and stays enabled. The ids start at 33100, so the
// unsigned subtraction can't wrap.
TEST(routing, RangeUpdateRuleSeesEachId)
{
    CCommandRouter router;
    router.AddCommandRange(33100, 33105, [](uint) {});
    const uint viewIndex = 1;
    router.AddUpdateRange(33100, 33105,
                          [&](CCmdUI* pCmdUI) { pCmdUI->Enable(pCmdUI->m_nID - 33100 != viewIndex); });
    for (uint id = 33100; id <= 33105; ++id)
        EXPECT_EQ(id != 33101, router.QueryState(id).m_bEnabled) << id;
}

// SendCommand asks the update rule at the moment of sending instead of relying on a state worked
// out earlier. That is why flipping the flag is enough, with no idle pass or new registration
// between the two sends.
TEST(routing, ADisabledCommandArrivingAnywayDoesNothing)
{
    CCommandRouter router;
    int runs = 0;
    bool online = false;
    router.AddCommand(33221, [&] { ++runs; });
    router.AddUpdate(33221, [&](CCmdUI* pCmdUI) { pCmdUI->Enable(online); });

    EXPECT_FALSE(router.SendCommand(33221));
    EXPECT_EQ(0, runs);
    online = true;
    EXPECT_TRUE(router.SendCommand(33221));
    EXPECT_EQ(1, runs);
}

// Sending 1 finds the first handler, then runs the rule, which swaps the table, then runs that
// first handler, which swaps it again. The replacement command 1 therefore never runs, and
// afterwards only 3 is known.
TEST(routing, HandlersMayChangeTheTableWhileTheyRun)
{
    CCommandRouter router;
    int first = 0;
    int second = 0;
    router.AddUpdate(1, [&](CCmdUI* pCmdUI) {
        // This drops the rule that is running, and the lines after it still use its captures. The
        // router must keep a callable alive until it returns; the same holds for the command
        // handler below.
        router.RemoveAllHandlers();
        router.AddCommand(1, [&] { ++second; });
        pCmdUI->Enable(true);
    });
    router.AddCommand(1, [&] {
        ++first;
        router.RemoveAllHandlers();
        router.AddCommand(3, [&] { ++second; });
    });
    // The update rule replaced the table under the command; the handler found first still runs.
    EXPECT_TRUE(router.SendCommand(1));
    EXPECT_EQ(1, first);
    EXPECT_EQ(0, second);
    // What the handler left in the table holds.
    EXPECT_FALSE(router.SendCommand(1));
    EXPECT_TRUE(router.SendCommand(3));
    EXPECT_EQ(1, second);
}

TEST(routing, OneIdlePassRunsEachRuleOnceForAllElementsWithTheId)
{
    Frame frame;
    BuildRibbon(*frame.ribbon, ThreeCategories());
    // A second element with the id of "Connect" on another category.
    frame.ribbon->GetCategory(3)->GetPanel(0)->Add(new CRibbonButton(33220, "Connect again", 4, 4));
    frame.Show();
    int calls = 0;
    // With an execute handler present the elements would be enabled by default, so the disabled
    // state seen below comes from the rule.
    frame.router.AddCommand(33220, [] {});
    frame.router.AddUpdate(33220, [&](CCmdUI* pCmdUI) {
        ++calls;
        pCmdUI->Enable(false);
        pCmdUI->SetCheck(1);
    });

    // Called directly, so the count doesn't depend on timing.
    frame.router.RunIdleUpdate();
    // One call although two elements share the id: the rule's answer is worked out once and
    // applied to both.
    EXPECT_EQ(1, calls);
    const QList<CRibbonElement*> elements = frame.ribbon->GetElementsByID(33220);
    ASSERT_EQ(2, elements.size());
    for (CRibbonElement* element : elements) {
        EXPECT_FALSE(element->isEnabled());
        EXPECT_TRUE(element->IsChecked());
    }
}

TEST(routing, IdlePassesRunByThemselves)
{
    Frame frame;
    BuildRibbon(*frame.ribbon, ThreeCategories());
    frame.Show();
    EXPECT_LE(frame.router.GetIdleInterval(), 250);
    // A request for 1000 has to be held to 250 or less, so a slow setting can't leave elements
    // stale for long.
    frame.router.SetIdleInterval(1000);
    EXPECT_LE(frame.router.GetIdleInterval(), 250);
    // Keeps the waits below short.
    frame.router.SetIdleInterval(10);

    frame.router.AddCommand(33221, [] {});
    bool online = true;
    frame.router.AddUpdate(33221, [&](CCmdUI* pCmdUI) { pCmdUI->Enable(online); });
    CRibbonElement* disconnect = frame.ribbon->FindByID(33221);
    ASSERT_NE(nullptr, disconnect);
    // qWaitFor runs the event loop until the condition holds or its timeout passes, and that lets
    // the passes happen. This wait may end at once if the element is already enabled; the second
    // one needs a pass to grey it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return disconnect->isEnabled(); }));
    online = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !disconnect->isEnabled(); }));
}

TEST(routing, MenuItemsTakeTheirStateBeforeTheMenuOpensAndSendTheirIds)
{
    CCommandRouter router;
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    QMenu menu(&owner);
    // Attached while still empty: the actions and their ids come afterwards, so the router has to
    // look at them when the menu opens.
    router.AttachMenu(&menu);
    QAction* edid128 = menu.addAction("EDID(128)");
    QAction* edid256 = menu.addAction("EDID(256)");
    QAction* plain = menu.addAction("no command");
    CCommandRouter::SetActionID(edid128, 33166);
    CCommandRouter::SetActionID(edid256, 33167);
    std::vector<uint> sent;
    router.AddCommand(33166, [&] { sent.push_back(33166); });
    router.AddCommand(33167, [&] { sent.push_back(33167); });
    router.AddUpdate(33167, [](CCmdUI* pCmdUI) {
        pCmdUI->Enable(false);
        pCmdUI->SetCheck(1);
    });

    // popup returns at once, where exec would block in a loop of its own and the checks below
    // would never be reached.
    menu.popup(owner.mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(menu.isVisible());
    // It has no update rule; its execute handler alone enables it.
    EXPECT_TRUE(edid128->isEnabled());
    EXPECT_FALSE(edid256->isEnabled());
    EXPECT_TRUE(edid256->isChecked());
    EXPECT_TRUE(plain->isEnabled());  // no id: the menu's own business

    // The click goes to the menu widget at the action's rectangle, taking the same path as a
    // user's click.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(edid128).center());
    ASSERT_EQ(std::vector<uint>{33166}, sent);
    edid256->trigger();  // greyed, but arriving anyway
    plain->trigger();
    // The list is unchanged: the disabled command was refused, and the action without an id has
    // nothing to send.
    EXPECT_EQ(std::vector<uint>{33166}, sent);
}

// The bar stands alone, without a Frame, so SetCommandRouter is never called and its elements have
// nowhere to send an id.
TEST(routing, AnElementWithoutARouterIgnoresItsClick)
{
    CRibbonBar bar;
    BuildRibbon(bar, ThreeCategories());
    bar.resize(900, bar.sizeHint().height());
    bar.show();
    bar.RecalcLayout();
    CRibbonElement* connect = bar.FindByID(33220);
    ASSERT_NE(nullptr, connect);
    QTest::mouseClick(connect, Qt::LeftButton, {}, connect->rect().center());
    // There is no state to compare; the test passes by getting here without a crash.
    SUCCEED();
}

}  // namespace
