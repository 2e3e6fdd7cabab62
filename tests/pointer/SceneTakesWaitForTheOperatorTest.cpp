// The processor's windows change under the operator's hand: the alarm box's scene lands while a
// window is dragged by its caption, while the window menu shows, while "属性" is open and while a
// source is dragged over the wall; or another station changed the processor's windows and the
// retry's read of them comes back during a drag. Each time the wall's take of what the processor
// now has waits for the hand to let go; the command of that hand goes to no window but the one it
// chose: a window replaced or gone is told and left alone, a dropped source opens at a number the
// processor leaves free, and the wall ends as the processor lists it.
#include "SceneWallFixture.h"

#include "platform/DeviceWait.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "wall/commands/WindowProp.h"
#include "wall/editing/WallMenuCommands.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace pointertest {
namespace scenetakeswaitfortheoperatortest {

class sceneTakesWaitForTheOperator : public SceneWallFixture {};

TEST_F(sceneTakesWaitForTheOperator, AWindowTheSceneReplacedOrKeptIsNotMovedWhereTheHandLetsGo)
{
    struct Case {
        const char* name;
        int window;   // dragged by its caption, or resized by its corner
        int screen;   // released over it
        bool resize;
    };
    const Case cases[] = {
        {"the window the scene replaced (another input)", kControlDesk, 6, false},
        {"the window whose number and input the scene keeps", kWeatherMap, 4, false},
        {"a resize of the window the scene replaced", kControlDesk, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene of the case before is gone: the wall as the demo starts it.
        if (m_sim.WindowsById(0).count(3))
            ASSERT_NO_FATAL_FAILURE(TheProcessorPlays(0));
        m_prompts.Forget();
        const int commands = Commands();
        WallList scene;
        const auto lands = [&] {
            ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
            scene = m_sim.WindowsById(0);
        };
        if (c.resize)
            DragByCorner(c.window, c.screen, lands);
        else
            DragByCaption(c.window, c.screen, lands);
        ExpectToldOfTheScene(c.window);
        ExpectTheWallAsTheProcessorListsIt();
        EXPECT_EQ(Commands(), commands) << "the release sent a window command";
        EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
    }
}

TEST_F(sceneTakesWaitForTheOperator, AScenePollingStepDuringADragMovesNoWindow)
{
    ASSERT_NO_FATAL_FAILURE(TheProgramKeepsTheScene());
    int commands = 0;
    WallList scene;
    DragByCaption(kControlDesk, 6, [&] {
        // As the hand shows it: the dragged window follows the pointer.
        const WallList shown = ViewList();
        EXPECT_EQ(m_frame->CallPollScene(kScene, 0), 1);
        ASSERT_EQ(m_sim.WindowsById(0).count(3), 1u) << "the processor did not take scene " << kScene;
        scene = m_sim.WindowsById(0);
        commands = Commands();
        EXPECT_EQ(ViewList(), shown) << "the polled scene was taken into the view under the hand";
    });
    ExpectTold("操作未发送: 屏组%1的窗口%2已被场景轮询调用的场景%3取代", kControlDesk, QString::number(kScene));
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
    EXPECT_EQ(Commands(), commands) << "the release sent a window command";
}

TEST_F(sceneTakesWaitForTheOperator, CloseChosenAfterTheSceneLandedClosesNothing)
{
    QPoint close;
    ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kControlDesk, wallmenu::kCloseWindow, &close));
    ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
    const WallList scene = m_sim.WindowsById(0);
    const int commands = Commands();
    m_pointer.Click(close);
    ExpectToldOfTheScene(kControlDesk);
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_EQ(Commands(), commands) << "the Close was sent";
    EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
}

TEST_F(sceneTakesWaitForTheOperator, PropertiesOkAfterTheSceneLandedChangesNothing)
{
    QPoint properties;
    ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kControlDesk, wallmenu::kWindowProperties, &properties));
    WallList scene;
    int commands = 0;
    testsupport::ModalScript script;
    script.Then<CWindowProp>([&](CWindowProp* d) {
        if (!QTest::qWaitForWindowExposed(d, kWaitMs)) {
            ADD_FAILURE() << "the dialog never showed";
            d->reject();
            return;
        }
        TheAlarmsSceneLands();
        scene = m_sim.WindowsById(0);
        commands = Commands();
        auto* left = d->findChild<QLineEdit*>(QStringLiteral("id1201"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("id1288"));
        if (!left || !ok) {
            ADD_FAILURE() << "no left or OK";
            d->reject();
            return;
        }
        left->setText(QStringLiteral("1920"));
        m_pointer.Click(GlobalCentre(ok));
    });
    m_pointer.Click(properties);
    EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() == 1 && !QApplication::activeModalWidget(); }, kWaitMs));
    ExpectToldOfTheScene(kControlDesk);
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_EQ(Commands(), commands) << "OK sent the entries";
    EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
}

TEST_F(sceneTakesWaitForTheOperator, ASourceDroppedAsTheSceneLandsOpensAtANumberTheProcessorLeavesFree)
{
    CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
    const QList<QTreeWidgetItem*> found =
        tree.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    const QPoint lobby = ItemCentre(tree, found.first());
    m_pointer.MoveTo(lobby, 4);
    m_pointer.Press();
    m_pointer.MoveTo(lobby + QPoint(40, 0), 8);
    ASSERT_TRUE(tree.IsDragging());
    m_pointer.MoveTo(ScreenCentre(6), 40);
    ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
    const WallList scene = m_sim.WindowsById(0);
    m_pointer.Release();
    // The wall under the hand leaves window 3 free; the processor's scene does not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.WindowsById(0).size() == scene.size() + 1; }, kWaitMs))
        << "the source did not open";
    WallList opened = m_sim.WindowsById(0);
    for (const auto& [id, window] : scene) {
        EXPECT_EQ(opened[id], window) << "the drop changed window " << id << " of the scene";
        opened.erase(id);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.begin()->second, (std::vector<int>{2, 3840, 1080, 5759, 2159})) << "window " << opened.begin()->first;
    ExpectTheWallAsTheProcessorListsIt();
}

TEST_F(sceneTakesWaitForTheOperator, AWindowTheProcessorsListChangedUnderADragIsNotMovedWhereTheHandLetsGo)
{
    ASSERT_NO_FATAL_FAILURE(TheProcessorChangesAndItsReadIsOnItsWay());
    const WallList changed = m_sim.WindowsById(0);
    const int commands = Commands();
    DragByCaption(kControlDesk, 6, [&] { ASSERT_NO_FATAL_FAILURE(TheRetrysReadLandsHeld()); });
    ExpectTold("操作未发送: 处理器的屏组%1的窗口%2已换了输入或位置", kControlDesk);
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_EQ(Commands(), commands) << "the release sent a window command";
    EXPECT_EQ(m_sim.WindowsById(0), changed) << "a window of the processor changed";
}

// The processor keeps what the operator's move sent aligned to 8 pixels; the retry's read, made
// after that move, lists the window unchanged and comes back during its next drag: the release
// is sent, and nothing is told.
TEST_F(sceneTakesWaitForTheOperator, AnUnchangedListAfterTheOperatorsOwnMoveLetsTheNextDragGo)
{
    ASSERT_NO_FATAL_FAILURE(TheProcessorPlays(8));
    const WallList before = m_sim.WindowsById(0);
    // Onto the empty screens 5 and 6, off a screen's centre, so that no edge lands on a line of the
    // placement grid.
    DragFrom(Caption(kWeatherMap), ScreenCentre(5) + QPoint(13, 9), [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.WindowsById(0) != before; }, kWaitMs)) << "the move was not sent";
    const WallList moved = m_sim.WindowsById(0);
    ASSERT_NE(moved, ViewList()) << "the processor kept the place as sent: nothing to align";
    ASSERT_NO_FATAL_FAILURE(TheProcessorChangesNothingAndItsReadIsOnItsWay());
    m_prompts.Forget();
    const int moves = Calls("HT_MoveWindowEx");

    DragByCaption(kWeatherMap, 3, [&] { ASSERT_NO_FATAL_FAILURE(TheRetrysReadLandsHeld()); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return Calls("HT_MoveWindowEx") == moves + 1; }, kWaitMs))
        << "the release was not sent";
    EXPECT_NE(m_sim.WindowsById(0).at(kWeatherMap), moved.at(kWeatherMap));
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(sceneTakesWaitForTheOperator, CloseOfAWindowTheProcessorsListLacksClosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(TheProcessorChangesAndItsReadIsOnItsWay());
    const WallList changed = m_sim.WindowsById(0);
    const int commands = Commands();
    QPoint close;
    // The decoder card's window 2, which the processor no longer has.
    ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(2, wallmenu::kCloseWindow, &close));
    ASSERT_NO_FATAL_FAILURE(TheRetrysReadLandsHeld());
    m_pointer.Click(close);
    ExpectTold("操作未发送: 处理器的屏组%1已没有窗口%2", 2);
    ExpectTheWallAsTheProcessorListsIt();
    EXPECT_EQ(Commands(), commands) << "the Close was sent";
    EXPECT_EQ(m_sim.WindowsById(0), changed) << "a window of the processor changed";
}

// Where the X server stacks the window among those on the screen's root, the lowest 0; -1 when
// it is not there.
int StackPlace(const Pointer& pointer, unsigned long window)
{
    const std::vector<unsigned long> order = pointer.Stacking();
    const auto it = std::find(order.begin(), order.end(), window);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The alarm's scene lands while the operator's dialog or menu `open` shows, and the alarm road
// marks it in the scenes bar, which brings the main window to the front (the display has no
// window manager). A window of another program was put over everything first: once the main
// window is over it, the front came, and `open` must be over the main window.
void TheAlarmBringsTheMainWindowToTheFront(Pointer& pointer, CMainFrame* frame, QWidget* open,
                                           const std::function<void()>& lands)
{
    const unsigned long other = pointer.OpenForeignWindow({kScreenWidth - 4, kScreenHeight - 4, 4, 4});
    const unsigned long main = frame->winId();
    ASSERT_GT(StackPlace(pointer, other), StackPlace(pointer, main));
    lands();
    frame->SelectSceneInBar(kScene);
    ASSERT_TRUE(QTest::qWaitFor([&] { return StackPlace(pointer, main) > StackPlace(pointer, other); }, kWaitMs))
        << "the scene did not bring the main window to the front";
    EXPECT_GT(StackPlace(pointer, open->winId()), StackPlace(pointer, main))
        << "the main window came over the operator's " << open->metaObject()->className();
    EXPECT_TRUE(open->isVisible());
}

TEST_F(sceneTakesWaitForTheOperator, TheDialogOrMenuOpenStaysOverTheMainWindowTheAlarmBringsToTheFront)
{
    {
        SCOPED_TRACE("\"属性\"; its OK clicked then");
        QPoint properties;
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kControlDesk, wallmenu::kWindowProperties, &properties));
        WallList scene;
        int commands = 0;
        testsupport::ModalScript script;
        script.Then<CWindowProp>([&](CWindowProp* d) {
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("id1288"));
            if (!QTest::qWaitForWindowExposed(d, kWaitMs) || !ok) {
                ADD_FAILURE() << "the dialog never showed, or has no OK";
                d->reject();
                return;
            }
            TheAlarmBringsTheMainWindowToTheFront(m_pointer, m_frame, d, [&] {
                TheAlarmsSceneLands();
                scene = m_sim.WindowsById(0);
                commands = Commands();
            });
            m_pointer.Click(GlobalCentre(ok));
            if (!QTest::qWaitFor([&] { return !d->isVisible(); }, kWaitMs)) {
                ADD_FAILURE() << "the click on OK did not reach the dialog";
                d->reject();
            }
        });
        m_pointer.Click(properties);
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() == 1 && !QApplication::activeModalWidget(); }, kWaitMs));
        ExpectToldOfTheScene(kControlDesk);
        ExpectTheWallAsTheProcessorListsIt();
        EXPECT_EQ(Commands(), commands) << "OK sent the entries";
        EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
    }
    {
        SCOPED_TRACE("the window menu; its Close clicked then");
        ASSERT_TRUE(m_sim.Load(Scenario()));
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ViewList() == m_sim.WindowsById(0); }, kWaitMs));
        m_prompts.Forget();
        QPoint close;
        ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kControlDesk, wallmenu::kCloseWindow, &close));
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        ASSERT_NO_FATAL_FAILURE(TheAlarmBringsTheMainWindowToTheFront(m_pointer, m_frame, menu, [&] {
            ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
        }));
        const WallList scene = m_sim.WindowsById(0);
        const int commands = Commands();
        m_pointer.Click(close);
        ExpectToldOfTheScene(kControlDesk);
        ExpectTheWallAsTheProcessorListsIt();
        EXPECT_EQ(Commands(), commands) << "the Close was sent";
        EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
    }
}

// A screen-group command comes while a window is dragged by its caption, the alarm's scene having
// landed under the hand: the drag's work ends there, so what it held for its end is taken at once,
// and its release, which belongs to the panel the work began on, sends nothing.
TEST_F(sceneTakesWaitForTheOperator, AScreenGroupCommandDuringADragEndsItsWorkAndItsReleaseSendsNothing)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        int back;  // the group shown again afterwards; -1 when it stayed
    };
    const Case cases[] = {
        {"the ribbon's screen group 2", [&] { m_frame->OnSelectScreenGroup(1); }, 0},
        {"the group shown selected again by the program", [&] { Wall().SelectPanel(0, 1); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_sim.WindowsById(0).count(3)) {
            ASSERT_TRUE(m_sim.Load(Scenario()));
            m_frame->ReloadGroupWindows();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ViewList() == m_sim.WindowsById(0); }, kWaitMs));
        }
        m_prompts.Forget();
        WallList scene;
        int commands = 0;
        DragByCaption(kControlDesk, 6, [&] {
            ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
            scene = m_sim.WindowsById(0);
            commands = Commands();
            c.command();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Wall().HoldsReadOf(0) && ViewList() == scene; }, kWaitMs))
                << "the scene's take still waited for the drag";
            EXPECT_FALSE(platform::OperatorAtWork(0)) << "the drag's hold on group 1 stayed";
        });
        EXPECT_EQ(Commands(), commands) << "the release sent a window command";
        EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_TRUE(m_prompts.Texts().filter(QStringLiteral("操作未发送")).isEmpty())
            << "the release was refused as a command: " << m_prompts.Texts().join(QStringLiteral(" | ")).toStdString();
        if (c.back >= 0)
            m_frame->OnSelectScreenGroup(c.back);
        ExpectTheWallAsTheProcessorListsIt();
    }
}

}  // namespace scenetakeswaitfortheoperatortest
}  // namespace pointertest
