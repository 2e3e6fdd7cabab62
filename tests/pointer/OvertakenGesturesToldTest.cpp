// Every gesture of the operator's hand on a window (a drag by its caption, a drag of its edge, its
// menu, a source dropped onto it) that a background road overtakes, each road the program lists
// (a scene call by the alarm box, a peer, the polling or a key; a list read back; the restore's
// read-back): the command of the gesture is not sent, the operator is told once which road
// replaced the window, and the wall ends as the processor lists it. And every drop the program
// does not carry out tells why.
#include "SceneWallFixture.h"

#include "app/HotkeyManager.h"
#include "app/OperatorNotice.h"
#include "app/UserStore.h"
#include "platform/HotkeyRegistrar.h"
#include "scenes/ScenesBar.h"
#include "sources/MonitorTree.h"
#include "sources/SignalSourceTree.h"
#include "wall/commands/ChosenWindowRefusal.h"
#include "wall/commands/OperatorWork.h"
#include "wall/editing/WallMenuCommands.h"

#include <functional>

namespace pointertest {
namespace overtakengesturestoldtest {

// The simulator's matrix "Studio", its output 10 cabled to processor input 2.
constexpr int kMatrix = 1;
constexpr int kMatrixAddress = 2;
constexpr int kCabledOutput = 10;
constexpr int kCabledInput = 2;
// The virtual key of F9, which the test gives scene 10 with Ctrl and Shift (no key of the
// program's has them).
constexpr int kF9 = 0x78;

// The gestures of the hand on a window.
enum class Gesture {
    CaptionDrag,  // the window dragged by its caption
    EdgeDrag,     // its bottom right corner dragged: a resize
    WindowMenu,   // its menu, whose Close is clicked
    SourceDrop,   // an input of the source tree dropped onto it
};
constexpr Gesture kGestures[] = {Gesture::CaptionDrag, Gesture::EdgeDrag, Gesture::WindowMenu, Gesture::SourceDrop};

const char* GestureName(Gesture gesture)
{
    switch (gesture) {
    case Gesture::CaptionDrag: return "a drag by the caption";
    case Gesture::EdgeDrag: return "a drag of the corner";
    case Gesture::WindowMenu: return "the window menu's Close";
    case Gesture::SourceDrop: return "a source dropped onto the window";
    }
    return "";
}

const char* CallerName(SceneCaller caller)
{
    switch (caller) {
    case SceneCaller::AlarmBox: return "the alarm box's scene";
    case SceneCaller::Peer: return "a peer's scene";
    case SceneCaller::Polling: return "the polling's scene";
    case SceneCaller::Key: return "a scene key";
    case SceneCaller::ReadBack: return "the retry's read-back";
    case SceneCaller::Restore: return "the restore's read-back";
    case SceneCaller::Unknown: break;
    }
    return "a caller the test does not know";
}

class overtakenGesturesTold : public SceneWallFixture {
protected:
    void Configure() override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigureAMatrixCabledToTheProcessor(kMatrix, kMatrixAddress, kCabledOutput, kCabledInput));
    }

    // How a background road lands: what comes before the hand takes hold, and what lands under it.
    struct Landing {
        std::function<void()> before;
        std::function<void()> under;
        ChosenWindowFate fate = ChosenWindowFate::SceneCalled;
    };
    Landing LandingOf(SceneCaller caller)
    {
        switch (caller) {
        case SceneCaller::AlarmBox:
        case SceneCaller::Peer:
            return {{}, [this, caller] { TheSceneLandsFrom(caller); }};
        case SceneCaller::Polling:
            return {{}, [this] {
                        EXPECT_EQ(m_frame->CallPollScene(kScene, 0), 1);
                        EXPECT_EQ(m_sim.WindowsById(0).count(3), 1u) << "the processor did not take the scene";
                    }};
        case SceneCaller::Key:
            return {{}, [this] { PressTheScenesKey(); }};
        case SceneCaller::ReadBack:
            return {[this] { TheProcessorChangesAndItsReadIsOnItsWay(); }, [this] { TheRetrysReadLandsHeld(); },
                    ChosenWindowFate::ListChanged};
        case SceneCaller::Restore:
            // The backup selected another controller, whose connect has ended: the restore
            // reads the walls back now.
            return {[this] { TheProcessorChangesBehindTheProgram(); }, [this] { m_frame->ReadBackRestoredWalls({}); }};
        case SceneCaller::Unknown:
            break;
        }
        ADD_FAILURE() << "the test has no landing of " << CallerName(caller);
        return {};
    }

    // Ctrl+Shift+F9, the key of scene 10, as the key grab hands it to the scene list.
    void PressTheScenesKey()
    {
        CHotkeyManager::GetInstance().m_mapHotkeys[kScene] = {CHotkeyManager::kControl | CHotkeyManager::kShift, kF9};
        CScenesBar* bar = m_frame->GetScenesBar();
        ASSERT_NE(bar, nullptr);
        platform::CHotkeyEvent key(kScene, platform::kModControl | platform::kModShift, kF9);
        QCoreApplication::sendEvent(bar, &key);
        EXPECT_EQ(m_sim.WindowsById(0).count(3), 1u) << "the processor did not take the scene";
    }

    // The gesture on the window, during which `under` lands. The window the command names.
    int Perform(Gesture gesture, const std::function<void()>& under)
    {
        switch (gesture) {
        case Gesture::CaptionDrag:
            DragByCaption(kControlDesk, 6, under);
            return kControlDesk;
        case Gesture::EdgeDrag:
            DragByCorner(kControlDesk, 5, under);
            return kControlDesk;
        case Gesture::WindowMenu: {
            QPoint close;
            OpenWindowMenu(kControlDesk, wallmenu::kCloseWindow, &close);
            under();
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the road closed the window menu";
            m_pointer.Click(close);
            return kControlDesk;
        }
        case Gesture::SourceDrop: {
            CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
            const QList<QTreeWidgetItem*> found =
                tree.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
            if (found.size() != 1) {
                ADD_FAILURE() << "no Lobby camera in the source tree";
                return -1;
            }
            const QPoint lobby = ItemCentre(tree, found.first());
            m_pointer.MoveTo(lobby, 4);
            m_pointer.Press();
            m_pointer.MoveTo(lobby + QPoint(40, 0), 8);
            EXPECT_TRUE(tree.IsDragging());
            // Weather map, window 1, shows on screen 3; the scene keeps its number there.
            m_pointer.MoveTo(ScreenCentre(3), 40);
            under();
            m_pointer.Release();
            return kWeatherMap;
        }
        }
        return -1;
    }

    // The gesture, each background road overtaking it in turn: nothing is sent for the window the
    // road replaced, the operator is told once which road replaced it, and the wall ends as the
    // processor lists it.
    void ExpectEveryRoadToldUnder(Gesture gesture)
    {
        ASSERT_NO_FATAL_FAILURE(TheProgramKeepsTheScene());
        for (const SceneCaller caller : kBackgroundCallers) {
            SCOPED_TRACE(std::string(CallerName(caller)) + " under " + GestureName(gesture));
            // The wall as the test starts it, the scene of the case before gone.
            ASSERT_NO_FATAL_FAILURE(TheProcessorPlays(0));
            m_prompts.Forget();
            const Landing landing = LandingOf(caller);
            if (landing.before)
                ASSERT_NO_FATAL_FAILURE(landing.before());
            int commands = 0;
            WallList replaced;
            const int window = Perform(gesture, [&] {
                ASSERT_NO_FATAL_FAILURE(landing.under());
                commands = Commands();
                replaced = m_sim.WindowsById(0);
            });
            const QString told = ChosenWindowRefusalText(0, window, landing.fate, tagSceneCalled{caller, kScene});
            ExpectToldText(told);
            ExpectTheWallAsTheProcessorListsIt();
            EXPECT_EQ(m_prompts.Texts().count(told), 1) << m_prompts.Texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(Commands(), commands) << "the gesture's command was sent";
            EXPECT_EQ(m_sim.WindowsById(0), replaced) << "a window the road put there changed";
        }
    }

    // The drop notice of that outcome stands in the status bar.
    bool ToldDrop(DropOutcome outcome)
    {
        const QString why =
            DeviceFailureText({DeviceFailure::DropOpenedNothing, {QString::number(static_cast<int>(outcome))}},
                              GetLanguageIndex());
        return !why.isEmpty() && QTest::qWaitFor([&] { return m_frame->GetOperatorNotice().contains(why); }, kWaitMs);
    }
    // The operator who logs in now may look at the wall but not change it.
    static void AViewerLogsIn()
    {
        tagUserInfo viewer;
        const QString name = QStringLiteral("viewer");
        std::copy(name.utf16(), name.utf16() + name.size(), viewer.szName);
        viewer.nType = 1;
        viewer.nScrCtrl = 1;
        theApp.SetLoginUser(viewer);
    }
    CMonitorTree& MonitorTree() { return m_frame->m_wndNavigationBar.m_wndMonitorTree; }
    QPoint TreeItem(QTreeWidget& tree, const QString& name)
    {
        tree.expandAll();
        const QList<QTreeWidgetItem*> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() != 1) {
            ADD_FAILURE() << "no " << name.toStdString() << " in the tree";
            return {};
        }
        return ItemCentre(tree, found.first());
    }
};

TEST_F(overtakenGesturesTold, ACaptionDragEveryBackgroundRoadOvertakesSendsNothingAndIsToldOnce)
{
    ExpectEveryRoadToldUnder(Gesture::CaptionDrag);
}

TEST_F(overtakenGesturesTold, AnEdgeDragEveryBackgroundRoadOvertakesSendsNothingAndIsToldOnce)
{
    ExpectEveryRoadToldUnder(Gesture::EdgeDrag);
}

TEST_F(overtakenGesturesTold, AWindowMenuEveryBackgroundRoadOvertakesSendsNothingAndIsToldOnce)
{
    ExpectEveryRoadToldUnder(Gesture::WindowMenu);
}

TEST_F(overtakenGesturesTold, ASourceDropEveryBackgroundRoadOvertakesSendsNothingAndIsToldOnce)
{
    ExpectEveryRoadToldUnder(Gesture::SourceDrop);
}

TEST_F(overtakenGesturesTold, EveryDropThatOpensNothingTellsWhy)
{
    // The wall view's grey margin, left of the wall, half way down.
    const CRect& wall = Wall().m_wall.geometry[0].rcWall;
    const QPoint margin = WallGlobal({wall.left - 12, (wall.top + wall.bottom) / 2});
    ASSERT_TRUE(Wall().IsOnViewport(margin)) << "the wall view shows no margin left of the wall";
    struct Case {
        const char* name;
        bool viewer;    // logged in as a user who may only look
        int page;       // the navigation bar's page the drag starts from
        const char* item;
        QPoint onto;
        DropOutcome told;
    };
    // Nothing is chosen in the source tree until the margin's case drags an input of it.
    const Case cases[] = {
        {"a matrix input onto a free screen, no input chosen in the source tree", false, COutlookBar::kMonitorPage,
         "Input 12", ScreenCentre(6), DropOutcome::NoSourceChosen},
        {"a viewer's matrix input onto a window", true, COutlookBar::kMonitorPage, "Input 12", ScreenCentre(3),
         DropOutcome::ViewOnly},
        {"a viewer's matrix input onto a free screen", true, COutlookBar::kMonitorPage, "Input 12", ScreenCentre(6),
         DropOutcome::ViewOnly},
        {"an audio card onto a free screen", false, COutlookBar::kSourcesPage, "Audio card 5", ScreenCentre(6),
         DropOutcome::NeverPlaced},
        {"an input onto the wall view's margin", false, COutlookBar::kSourcesPage, "Lobby camera", margin,
         DropOutcome::OffTheScreens},
    };
    const tagUserInfo demo = [] {
        tagUserInfo user;
        user.nIndex = theApp.g_nLoginUserId;
        std::copy(std::begin(theApp.g_szLoginUserName), std::end(theApp.g_szLoginUserName), user.szName);
        user.nType = theApp.g_nLoginUserType;
        user.nScrCtrl = theApp.g_nLoginUserWall;
        return user;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.viewer)
            AViewerLogsIn();
        else
            theApp.SetLoginUser(demo);
        CNavigationTabWnd* tabs = m_frame->m_wndNavigationBar.GetUnderlinedWindow();
        ASSERT_NE(tabs, nullptr);
        if (tabs->GetActiveTab() != c.page)
            ASSERT_NO_FATAL_FAILURE(ShowPage(c.page));
        QTreeWidget& tree = c.page == COutlookBar::kMonitorPage
                                ? static_cast<QTreeWidget&>(MonitorTree())
                                : static_cast<QTreeWidget&>(m_frame->m_wndNavigationBar.m_wndSourceTree);
        const QPoint from = TreeItem(tree, QString::fromUtf8(c.item));
        const int commands = Commands();
        const int crosspoint = m_sim.Crosspoint(kMatrixAddress, kCabledOutput);
        const WallList shown = ViewList();
        m_pointer.MoveTo(from, 4);
        m_pointer.Press();
        m_pointer.MoveTo(from + QPoint(40, 0), 8);
        m_pointer.MoveTo(c.onto, 40);
        m_pointer.Release();
        EXPECT_TRUE(ToldDrop(c.told)) << "not told why: " << m_frame->GetOperatorNotice().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(Commands(), commands) << "the processor was sent a window command";
        EXPECT_EQ(m_sim.Crosspoint(kMatrixAddress, kCabledOutput), crosspoint) << "the matrix was switched";
        EXPECT_EQ(ViewList(), shown) << "the wall changed";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
    theApp.SetLoginUser(demo);
}

}  // namespace overtakengesturestoldtest
}  // namespace pointertest
