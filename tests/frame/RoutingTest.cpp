/*
 * Exercises how messages, timers and commands reach their handlers, first with CFrameMessageMap
 * alone, then with a bare CMainFrame, then with a frame joined to a ribbon, a document and a tab
 * window. The bare-frame tests add handlers to the frame's message map and reach them by posting,
 * sending or setting timers, partly from worker threads, while the test thread runs the event loop
 * inside qWaitFor. The ribbon tests push category changes, tab changes and command ids through the
 * frame, then read back its page number, the document's view index and the ribbon's active
 * category. Process-wide state touched on the way, such as the send timeout and the main window,
 * is reset afterwards.
 */
#include "app/DialogResult.h"
#include "app/TessalyApp.h"
#include "frame/FrameDialogs.h"
#include "frame/FrameMessageMap.h"
#include "frame/MainFrame.h"
#include "frame/TessalyDoc.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonCategory.h"
#include "ui/TabWnd.h"
#include "ui/UiPalette.h"

#include <QImage>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace {

// A record a worker hands over with its message.
struct PeerRecord {
    int nType = 0;
    std::string strText;
};

TEST(routing, TheFirstMatchingEntryTakesAMessageThenTheBaseMap)
{
    std::string ran;
    // Builds a handler that notes its name and returns a fixed result. The inner lambda holds name
    // and result by value because it outlives this call, and ran by reference because the test
    // reads it after each dispatch.
    auto mark = [&ran](const char* name, LRESULT result) {
        return [&ran, name, result](const tagFrameMessage&) {
            ran = name;
            return result;
        };
    };
    // own is given the address of base, so base is declared first and destroyed last.
    CFrameMessageMap base;
    base.Add(WM_USER + 5, mark("base +5", 50));
    base.Add(WM_USER + 6, mark("base +6", 60));
    CFrameMessageMap own;
    own.SetBase(&base);
    // The order of these three entries is the point. Timer 2023 matches the range 2022 to 2025
    // first and gives 1, so the narrower entry further down is not reached; 2026 misses the range
    // and falls to the entry for any timer, giving 2.
    own.AddRange(WM_TIMER, 2022, 2025, mark("scene polling timers", 1));
    own.Add(WM_TIMER, mark("other timers", 2));
    own.AddRange(WM_TIMER, 2023, 2023, mark("never: a range before covers it", 3));
    own.Add(WM_USER + 5, mark("own +5", 5));

    struct Case {
        uint message;
        WPARAM wParam;
        const char* handler;  // null: nothing takes it
        LRESULT result;
    };
    const Case cases[] = {
        {WM_TIMER, 2022, "scene polling timers", 1},
        {WM_TIMER, 2023, "scene polling timers", 1},
        {WM_TIMER, 2025, "scene polling timers", 1},
        {WM_TIMER, 2026, "other timers", 2},
        {WM_TIMER, 1, "other timers", 2},
        {WM_USER + 5, 0, "own +5", 5},
        {WM_USER + 6, 0, "base +6", 60},
        {WM_USER + 7, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        ran.clear();
        // Starts at -1 so that the unmatched case shows Dispatch writing 0 to the result even when
        // it returns false.
        LRESULT result = -1;
        const bool taken = own.Dispatch({c.message, c.wParam, 0, {}}, &result);
        EXPECT_EQ(c.handler != nullptr, taken) << c.message << " " << c.wParam;
        // ran was cleared for this case, so an empty string means that no handler ran.
        EXPECT_EQ(c.handler ? c.handler : "", ran) << c.message << " " << c.wParam;
        EXPECT_EQ(c.result, result) << c.message << " " << c.wParam;
    }
}

TEST(routing, AHandlerMayAddEntriesWhileItRuns)
{
    CFrameMessageMap map;
    int added = 0;
    // The handler adds a hundred entries to the map that is dispatching it and only then returns.
    // Storage that moves while the entries grow must not take the running handler or its message
    // away, which the result 42 checks.
    map.Add(WM_USER + 1, [&](const tagFrameMessage& msg) {
        for (int i = 0; i < 100; ++i)
            map.Add(WM_USER + 100 + i, [&added](const tagFrameMessage&) { return ++added; });
        return static_cast<LRESULT>(msg.wParam);
    });
    LRESULT result = 0;
    EXPECT_TRUE(map.Dispatch({WM_USER + 1, 42, 0, {}}, &result));
    EXPECT_EQ(42, result);
    // The last entry added is WM_USER + 100 + 99. Its handler returns the raised counter, so 1
    // shows that it ran, and ran once.
    EXPECT_TRUE(map.Dispatch({WM_USER + 199, 0, 0, {}}, &result));
    EXPECT_EQ(1, added);
}

TEST(routing, RegisteredMessagesKeepTheirNumberPerName)
{
    EXPECT_NE(BCGM_CHANGE_ACTIVE_TAB, BCGM_ON_CHANGE_RIBBON_CATEGORY);
    EXPECT_EQ(BCGM_CHANGE_ACTIVE_TAB, RegisterFrameMessage("BCGM_CHANGE_ACTIVE_TAB"));
    // 0xC000 is where Windows begins the numbers of messages registered by name, well above the
    // WM_USER range the tests use for their private messages.
    EXPECT_GE(BCGM_CHANGE_ACTIVE_TAB, 0xC000u);
    EXPECT_GE(BCGM_ON_CHANGE_RIBBON_CATEGORY, 0xC000u);
}

// Messages and timers the frame itself does not handle, so the tests' own handlers get them.
constexpr uint kPostedMessage = WM_USER + 3901;
constexpr uint kSentMessage = WM_USER + 3902;
constexpr uint kOneShotTimer = 3911;
constexpr uint kRepeatingTimer = 3912;
constexpr uint kLaterTimer = 3913;

// Gives each test a fresh frame, so handlers added to its message map do not carry over. The send
// timeout belongs to the class and not to the frame, so TearDown resets it even when an ASSERT
// ended the test early.
class routing_frame : public ::testing::Test {
protected:
    void TearDown() override { CMainFrame::SetSendTimeout(CMainFrame::kDefaultSendTimeout); }
    CMainFrame frame;
};

TEST_F(routing_frame, APostedMessageFromAWorkerRunsOnTheUserInterfaceThread)
{
    QThread* handlerThread = nullptr;
    std::vector<PeerRecord> records;
    std::vector<WPARAM> wParams;
    frame.GetMessageMap().Add(kPostedMessage, [&](const tagFrameMessage& msg) {
        handlerThread = QThread::currentThread();
        wParams.push_back(msg.wParam);
        // The pointer form of any_cast gives null for a message with other or no data, where the
        // reference form would throw.
        if (const PeerRecord* rec = std::any_cast<PeerRecord>(&msg.data))
            records.push_back(*rec);
        return LRESULT(0);
    });

    std::thread worker([&] {
        for (WPARAM i = 1; i <= 3; ++i) {
            PeerRecord rec{3, "10.0.0." + std::to_string(i)};
            frame.PostMessage(kPostedMessage, i, 0, rec);
            rec.strText = "changed after posting";
        }
    });
    // Joining before any event is processed means that all three posts are made while nothing can
    // deliver them, so the records must still be empty.
    worker.join();
    EXPECT_TRUE(records.empty()) << "a posted message runs from the event loop, not in the poster";

    // qWaitFor runs the event loop until the condition holds or the time is up; this is where the
    // posted messages get delivered, in the order they were posted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return records.size() == 3; }, 10000));
    EXPECT_EQ(QThread::currentThread(), handlerThread);
    EXPECT_EQ((std::vector<WPARAM>{1, 2, 3}), wParams);
    EXPECT_EQ("10.0.0.1", records[0].strText);
    EXPECT_EQ("10.0.0.3", records[2].strText);
}

TEST_F(routing_frame, ASendFromAWorkerReturnsTheHandlersResult)
{
    QThread* handlerThread = nullptr;
    frame.GetMessageMap().Add(kSentMessage, [&](const tagFrameMessage& msg) {
        handlerThread = QThread::currentThread();
        const PeerRecord* rec = std::any_cast<PeerRecord>(&msg.data);
        return LRESULT(rec && rec->nType == 3 ? 1 : 0);
    });
    // No handler here returns -1, so it marks a send that has not come back. unknown is assigned
    // last in the worker, which lets the wait below watch it alone.
    std::atomic<LRESULT> handled{-1};
    std::atomic<LRESULT> ignored{-1};
    std::atomic<LRESULT> unknown{-1};
    std::thread worker([&] {
        handled = frame.SendMessage(kSentMessage, 0, 0, PeerRecord{3, "peer"});
        ignored = frame.SendMessage(kSentMessage, 0, 0, PeerRecord{1, "peer"});
        // No entry takes this number, and the send then returns 0 just as a handler returning 0
        // would.
        unknown = frame.SendMessage(WM_USER + 3999);
    });
    // The wait has to come before the join. The worker is blocked in SendMessage until this
    // thread's event loop serves it, so joining first would leave each send to run into its
    // timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unknown != -1; }, 10000));
    worker.join();
    EXPECT_EQ(1, handled);
    EXPECT_EQ(0, ignored);
    EXPECT_EQ(0, unknown);
    EXPECT_EQ(QThread::currentThread(), handlerThread);

    // On the user-interface thread a send runs at once.
    EXPECT_EQ(1, frame.SendMessage(kSentMessage, 0, 0, PeerRecord{3, "peer"}));
}

TEST_F(routing_frame, ASendTheUserInterfaceThreadCannotServeIsGivenUp)
{
    // The user-interface thread waits for the worker (as when it stops it) instead of running
    // its event loop: the worker's send must not hang both, and its handler must not run later.
    int runs = 0;
    frame.GetMessageMap().Add(WM_RECONNECT_MESSAGE, [&](const tagFrameMessage&) { return LRESULT(++runs); });

    // The join below keeps this thread out of its event loop, so this send can end only by its
    // timeout, kept short for that reason.
    CMainFrame::SetSendTimeout(50);
    LRESULT timedOut = -1;
    std::thread byTimeout([&] { timedOut = frame.SendMessage(WM_RECONNECT_MESSAGE); });
    byTimeout.join();
    EXPECT_EQ(0, timedOut);

    // A timeout this long cannot end the send within the test, which leaves the stop request as
    // the only way out.
    CMainFrame::SetSendTimeout(60 * 60 * 1000);
    std::stop_source stop;
    std::atomic<bool> sending{false};
    LRESULT stopped = -1;
    std::thread byStop([&] {
        sending = true;
        stopped = frame.SendMessage(WM_RECONNECT_MESSAGE, 0, 0, {}, stop.get_token());
    });
    // The flag is raised just before the send, so the stop may arrive shortly before the send
    // starts waiting or while it waits. Either way it must return 0.
    while (!sending)
        std::this_thread::yield();
    stop.request_stop();
    byStop.join();
    EXPECT_EQ(0, stopped);

    // Gives anything still queued by the two abandoned sends a chance to arrive; runs staying 0
    // shows that neither is delivered late.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(0, runs);
}

TEST_F(routing_frame, TimersSendTheirIdUntilKilled)
{
    std::vector<WPARAM> fired;
    frame.GetMessageMap().Add(WM_TIMER, [&](const tagFrameMessage& msg) {
        fired.push_back(msg.wParam);
        // One-shot timers kill themselves in their handler.
        if (msg.wParam == kOneShotTimer)
            frame.KillTimer(kOneShotTimer);
        return LRESULT(0);
    });
    frame.SetTimer(kOneShotTimer, 10);
    frame.SetTimer(kRepeatingTimer, 10);
    EXPECT_TRUE(frame.IsTimerSet(kOneShotTimer));
    // Both timers have the same interval, so by the third repeat a one-shot timer that had not
    // been killed would have fired again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::count(fired.begin(), fired.end(), WPARAM(kRepeatingTimer)) >= 3; }, 10000));
    EXPECT_EQ(1, std::count(fired.begin(), fired.end(), WPARAM(kOneShotTimer)));
    EXPECT_FALSE(frame.IsTimerSet(kOneShotTimer));

    // KillTimer tells whether the timer was set, so the second call on the same id returns false.
    EXPECT_TRUE(frame.KillTimer(kRepeatingTimer));
    EXPECT_FALSE(frame.KillTimer(kRepeatingTimer));
    EXPECT_FALSE(frame.IsTimerSet(kRepeatingTimer));
    fired.clear();
    // A killed timer stays quiet; one set again runs again.
    frame.SetTimer(kLaterTimer, 10);
    // The later timer keeps the event loop running for a while, time in which a repeating timer
    // still alive would add its id to the emptied list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fired.empty(); }, 10000));
    EXPECT_EQ(0, std::count(fired.begin(), fired.end(), WPARAM(kRepeatingTimer)));
    frame.KillTimer(kLaterTimer);
}

TEST_F(routing_frame, CommandRangesLeaveTheirSingleEntriesToThemselves)
{
    CCommandRouter* router = frame.GetCommandRouter();
    // 33401 and 33402 open their own dialogs; the empty range around them does nothing.
    std::vector<uint> ran;
    // The two dialogs are replaced by functions that note the command id and report a cancel, so
    // the commands can be sent without a window waiting for input.
    SetFrameDialog("CMultiScrControl", [&](CMainFrame*) {
        ran.push_back(33401);
        return IDCANCEL;
    });
    SetFrameDialog("CAlarmConfig", [&](CMainFrame*) {
        ran.push_back(33402);
        return IDCANCEL;
    });

    struct Case {
        uint id;
        bool handled;
    };
    // The range takes 33400 to 33431 with both ends included; 33399 and 33432 lie just outside and
    // are not handled.
    const Case cases[] = {
        {33399, false}, {33400, true}, {33401, true}, {33402, true},
        {33403, true},  {33431, true}, {33432, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.handled, router->SendCommand(c.id)) << c.id;
    // The other ids of the range were reported as handled too but added nothing here, and each
    // dialog opened once.
    EXPECT_EQ((std::vector<uint>{33401, 33402}), ran);
    // The functions refer to the local list ran, so they are removed before it goes out of scope.
    SetFrameDialog("CMultiScrControl", {});
    SetFrameDialog("CAlarmConfig", {});
}

// Joins a frame to three categories, a document and five navigation pages. The frame is also made
// the main window, since the document switches views through that; TearDown clears the pointer
// before the frame is destroyed.
class routing_ribbon : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            frame.m_pCategories[i] = ribbon.AddCategory(QString("Category %1").arg(i + 1), QImage(), QImage());
        frame.AttachRibbonBar(&ribbon);
        frame.SetActiveDocument(&doc);
        for (int i = 0; i < 5; ++i)
            navigationTabs.AddTab(new QWidget, QString("Page %1").arg(i));
        frame.SetNavigationTabWindow(&navigationTabs);
        // The document switches views of the program's frame only.
        SetMainWindow(&frame);
    }
    void TearDown() override { SetMainWindow(nullptr); }

    CRibbonBar ribbon;
    CMainFrame frame;
    CBCGPTessalyDoc doc;
    CTabWnd navigationTabs;
};

TEST_F(routing_ribbon, TheRibbonsCategoryChoosesThePageAndShowsTheWall)
{
    struct Case {
        int category;  // index into m_pCategories, -1: a category of no page
        int pageBefore;
        int page;
    };
    // Categories 0 to 2 lead to the page of the same index. A fourth one leads to page 2 as well,
    // and a category the frame does not hold leaves the page at 1. The view goes back to 0 in all
    // five cases.
    const Case cases[] = {{0, 2, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 2}, {-1, 1, 1}};
    CRibbonBar other;
    CRibbonCategory* stray = other.AddCategory("Stray", QImage(), QImage());
    frame.m_pCategories[3] = ribbon.AddCategory("Category 4", QImage(), QImage());
    for (const Case& c : cases) {
        // The page and the view are first moved away from the expected values where the case calls
        // for a change, so that a call doing nothing would fail.
        frame.m_nRibbonPage = c.pageBefore;
        doc.SwitchView(1);
        frame.SelectCategoryPage(c.category >= 0 ? frame.m_pCategories[c.category] : stray);
        EXPECT_EQ(c.page, frame.m_nRibbonPage) << c.category;
        EXPECT_EQ(0, doc.GetViewIndex()) << c.category;
    }

    // The operator's change of category arrives as the ribbon's notification.
    doc.SwitchView(1);
    // SelectCategoryPage is not called here: the attached ribbon itself has to tell the frame
    // about the change.
    ASSERT_TRUE(ribbon.SetActiveCategory(frame.m_pCategories[2]));
    EXPECT_EQ(2, frame.m_nRibbonPage);
    EXPECT_EQ(0, doc.GetViewIndex());
}

TEST_F(routing_ribbon, OnlyTheFramesOwnRibbonIsFollowed)
{
    CRibbonBar other;
    other.AddCategory("Elsewhere", QImage(), QImage());
    frame.m_nRibbonPage = 2;
    doc.SwitchView(1);
    // The message carries the address of its ribbon, which is not the attached one. The frame
    // answers 0 and leaves page 2 and view 1 as they were.
    EXPECT_EQ(0, frame.SendMessage(BCGM_ON_CHANGE_RIBBON_CATEGORY, 0, 0, std::any(&other)));
    EXPECT_EQ(2, frame.m_nRibbonPage);
    EXPECT_EQ(1, doc.GetViewIndex());
}

TEST_F(routing_ribbon, TheNavigationBarsPagesShowTheBasicCategory)
{
    // Another tab window of the frame (the workspace pane's, say) also reports its pages.
    CTabWnd otherTabs;
    for (int i = 0; i < 3; ++i)
        otherTabs.AddTab(new QWidget, QString("Other %1").arg(i));
    frame.AttachTabWindow(&otherTabs);

    struct Case {
        CTabWnd* tabWnd;  // null: a notice without a tab window
        int fromTab;
        int toTab;
        bool basicShown;
    };
    // Moving the navigation bar to a page other than 0 shows category 1, as from 1 to 4. Moving it
    // to page 0, or moving the other tab window at all, leaves category 0 active.
    const Case cases[] = {
        {&navigationTabs, 0, 1, true},
        {&navigationTabs, 1, 4, true},
        {nullptr, 0, 2, true},  // taken as the navigation bar's
        {&navigationTabs, 3, 0, false},
        {&otherTabs, 0, 1, false},
        {&otherTabs, 2, 0, false},
    };
    for (const Case& c : cases) {
        // Setting the starting tab can itself bring up category 1, so it comes before the category
        // is put back to 0.
        if (c.tabWnd)
            c.tabWnd->SetActiveTab(c.fromTab);
        ASSERT_TRUE(ribbon.SetActiveCategory(frame.m_pCategories[0]));
        ASSERT_EQ(0, frame.m_nRibbonPage);
        if (c.tabWnd)
            ASSERT_TRUE(c.tabWnd->SetActiveTab(c.toTab));
        else
            frame.NotifyActiveTabChanged(c.toTab, nullptr);
        EXPECT_EQ(c.basicShown ? frame.m_pCategories[1] : frame.m_pCategories[0], ribbon.GetActiveCategory())
            << c.fromTab << " to " << c.toTab << (c.tabWnd == &otherTabs ? " (other)" : "");
        EXPECT_EQ(c.basicShown ? 1 : 0, frame.m_nRibbonPage);
    }
}

TEST_F(routing_ribbon, LookCommandsChooseTheLook)
{
    // The look lives in theApp and in the palette, both shared by the whole process, so the two
    // are saved here and restored at the end.
    const int savedLook = theApp.m_nApplicationLook;
    const UiLook savedPalette = CUiPalette::CurrentLook();
    struct Case {
        uint id;
        int index;
        UiLook look;
    };
    // The index is the id less 32969, so 32971 gives 2 and Black. Blue comes before Aqua so that
    // going to index 0 is a real change.
    const Case cases[] = {
        {32970, 1, UiLook::Blue},
        {32969, 0, UiLook::Aqua},
        {32971, 2, UiLook::Black},
        {32972, 3, UiLook::Silver},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(frame.GetCommandRouter()->SendCommand(c.id)) << c.id;
        EXPECT_EQ(c.index, theApp.m_nApplicationLook) << c.id;
        EXPECT_EQ(c.look, CUiPalette::CurrentLook()) << c.id;
    }
    // Start-up applies 32969 + Skin; a Skin outside 0..3 gives the first look.
    for (const uint id : {32969u + 7, 32969u - 1}) {
        // The ids stand for Skin 7 and Skin -1. The loop above ended on index 3, so the first of
        // them has to bring the look back to 0.
        frame.OnApplicationLook(id);
        EXPECT_EQ(0, theApp.m_nApplicationLook) << id;
        EXPECT_EQ(UiLook::Aqua, CUiPalette::CurrentLook()) << id;
    }
    EXPECT_FALSE(frame.GetCommandRouter()->SendCommand(32973));
    theApp.m_nApplicationLook = savedLook;
    CUiPalette::ApplyLook(savedPalette);
}

TEST_F(routing_ribbon, CategoryCommandsActivateTheirCategory)
{
    CCommandRouter* router = frame.GetCommandRouter();
    doc.SwitchView(1);
    // The category index is the id less 33100, here 2.
    EXPECT_TRUE(router->SendCommand(33102));
    EXPECT_EQ(frame.m_pCategories[2], ribbon.GetActiveCategory());
    EXPECT_EQ(2, frame.m_nRibbonPage);
    EXPECT_EQ(0, doc.GetViewIndex());

    // A minimised ribbon keeps its tab and only follows the page.
    ribbon.SetMinimized(true);
    doc.SwitchView(1);
    // Index 0 moves the page to 0 while the ribbon, being minimised, keeps category 2 active.
    EXPECT_TRUE(router->SendCommand(33100));
    EXPECT_EQ(frame.m_pCategories[2], ribbon.GetActiveCategory());
    EXPECT_EQ(0, frame.m_nRibbonPage);
    EXPECT_EQ(0, doc.GetViewIndex());

    // Ids past the frame's categories change nothing but the page number.
    ribbon.SetMinimized(false);
    // Index 5 has no category, yet the command still counts as handled.
    EXPECT_TRUE(router->SendCommand(33105));
    EXPECT_EQ(frame.m_pCategories[2], ribbon.GetActiveCategory());

    // The command of the view shown is disabled; without a document the rule says nothing.
    EXPECT_FALSE(router->QueryState(33100).m_bEnabled);
    EXPECT_TRUE(router->QueryState(33101).m_bEnabled);
    frame.SetActiveDocument(nullptr);
    EXPECT_TRUE(router->QueryState(33100).m_bEnabled);
}

}  // namespace
