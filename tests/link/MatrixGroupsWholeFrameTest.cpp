// The simulated matrix of two, three and four screen groups, with the whole frame: a peer's call of
// a group-2 scene through the alarm service puts on Wall 1 what the processor's group 2 holds after
// the call (not the program's stored copy), the wall recording group 2, whichever wall the
// operator was looking at; the other walls keep their own groups. The commands and drops on Wall 1
// then change group 2 and leave group 1 alone, a drop on Wall 2 takes a number no group holds, a
// list read that is refused is named by its group, no drop opens before the processor is read, and
// the operator's Refresh of Wall 1 sends its next move to group 1 again.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/HotkeyManager.h"
#include "app/RowDialogs.h"
#include "app/LockWinTable.h"
#include "app/ModifyControlName.h"
#include "app/SignalSourceStore.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "frame/WallCommandRules.h"
#include "matrix/ScreenSynMode.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyHook.h"
#include "scenes/ModifyScence.h"
#include "scenes/ScenesBar.h"
#include "frame/OutlookBar.h"
#include "ui/NavigationTabWnd.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonPanel.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenseSavDialog.h"
#include "support/ModalScript.h"
#include "ui/CommandRouter.h"
#include "ui/PopupMenu.h"
#include "wall/commands/WallChanges.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace matrixgroupswholeframetest {

constexpr int kWaitMs = 20000;
// Scene 10, index 9 on the processor.
constexpr int kScene = 10;
// The inputs: two DVI cards and a decoder card.
constexpr int kInput = 2;
constexpr int kOtherInput = 3;
constexpr int kDecoderInput = 5;

// The group-2 scenes of the peer's call.
enum class Scene {
    Differing,         // stored for group 2 alone, the processor's copy differing from the program's
    SameIdOnGroup1,    // the same, and scene 10 stored for group 1 too, with other windows
    Empty,             // group 2's scene 10 holds no window, in the program and on the processor
    WithWindow201,     // Differing, the processor's scene also holding window 201 (another input)
    // SameIdOnGroup1, and scene 11 stored for both groups and held by the processor for both (group
    // 2: window 30 on screen 1; group 1: window 1 on screen 6), and the processor's group-1 scenes
    // of index 0, 1 and 30 (window 5 on screen 6) that the keys of a fixed scene call.
    WithRowScenes,
};

// The scene the Scenes page's rows, the caption bar's buttons and the keys act on.
constexpr int kRowScene = 11;

// Group 2's first free number once group 1 holds 200, which the processor's scene 10 of group 2
// holds too in Scene::WithWindow201.
constexpr int kWindow201 = 201;

// window number -> input, as a wall or a group of the simulator holds them.
using Windows = std::map<int, int>;

QJsonObject Window(int id, int card, std::vector<int> screens)
{
    return QJsonObject{{"id", id},
                       {"card", card},
                       {"cut", QJsonArray{0, 0, 0, 0}},
                       {"rect", QJsonArray{screens[0], screens[1], screens[2], screens[3]}}};
}

// A simulated matrix listing exactly `groups` groups of 3 x 2 screens of 1920 x 1080. Group 1 holds
// window 0 on screen 1 and window 200 (the first number of group 2's range) on screen 3; group 2
// window 20 on screen 2; groups 3 and 4 window 40 and 60 on screen 4. The processor's scene 10 of
// group 2 puts window 20 (another input) on screen 4 and window 21 on screen 6 (and window 201 of
// another input on screen 2 with Scene::WithWindow201); of group 1, window 0 on screen 5. With
// `calledWithout` group 2 holds what that scene puts there already, less the window of that number.
QByteArray Processor(int groups, Scene scene, int calledWithout = -1)
{
    QFile in(testsupport::SimScenario(QStringLiteral("processor-basic.json")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    processor[QStringLiteral("machine")] = QStringLiteral("sim_matrix");
    processor[QStringLiteral("inputCards")] = QJsonArray{
        QJsonObject{{"slot", kInput}, {"name", "DVI-2"}, {"type", 2}, {"valid", 1}, {"mask", 1}},
        QJsonObject{{"slot", kOtherInput}, {"name", "DVI-3"}, {"type", 2}, {"valid", 1}, {"mask", 1}},
        QJsonObject{{"slot", kDecoderInput}, {"name", "IPC-5"}, {"type", 14}, {"mask", 1}}};
    const QJsonObject resolution{{"mode", 3},         {"lineRate", 1125},   {"pixelRate", 2200},
                                 {"refreshRate", 60}, {"hFrontPorch", 88},  {"vFrontPorch", 4},
                                 {"height", 1080},    {"width", 1920},      {"hSyncWidth", 44},
                                 {"vSyncWidth", 5},   {"hPolarity", 1},     {"vPolarity", 1}};
    QJsonArray second = scene == Scene::Empty ? QJsonArray{}
                                              : QJsonArray{Window(20, kOtherInput, {0, 1, 0, 1}),
                                                           Window(21, kInput, {2, 1, 2, 1})};
    if (scene == Scene::WithWindow201)
        second.append(Window(kWindow201, kOtherInput, {1, 0, 1, 0}));
    QJsonArray list;
    for (int g = 0; g < groups; ++g) {
        QJsonArray windows;
        if (g == 0) {
            windows = {Window(0, kInput, {0, 0, 0, 0}), Window(200, kInput, {2, 0, 2, 0})};
        } else if (g == 1 && calledWithout >= 0) {
            for (const QJsonValue& w : second) {
                if (w.toObject().value(QStringLiteral("id")).toInt() != calledWithout)
                    windows.append(w);
            }
        } else if (g == 1) {
            windows = {Window(20, kInput, {1, 0, 1, 0})};
        } else {
            windows = {Window(20 * g, kInput, {0, 1, 0, 1})};
        }
        list.append(QJsonObject{{"group", g},       {"enabled", 1}, {"cols", 3},           {"rows", 2},
                                {"gapH", 0},        {"gapV", 0},    {"resolution", resolution},
                                {"windows", windows}});
    }
    processor[QStringLiteral("groups")] = list;
    QJsonArray scenes;
    scenes.append(QJsonObject{{"index", kScene - 1}, {"group", 1}, {"windows", second}});
    if (scene == Scene::SameIdOnGroup1 || scene == Scene::WithRowScenes)
        scenes.append(QJsonObject{
            {"index", kScene - 1}, {"group", 0}, {"windows", QJsonArray{Window(0, kOtherInput, {1, 1, 1, 1})}}});
    if (scene == Scene::WithRowScenes) {
        scenes.append(QJsonObject{
            {"index", kRowScene - 1}, {"group", 1}, {"windows", QJsonArray{Window(30, kInput, {0, 0, 0, 0})}}});
        scenes.append(QJsonObject{
            {"index", kRowScene - 1}, {"group", 0}, {"windows", QJsonArray{Window(1, kOtherInput, {2, 1, 2, 1})}}});
        for (const int index : {0, 1, 30})
            scenes.append(QJsonObject{
                {"index", index}, {"group", 0}, {"windows", QJsonArray{Window(5, kOtherInput, {2, 1, 2, 1})}}});
    }
    processor[QStringLiteral("scenes")] = scenes;
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

// The program's scene (10 unless given) of a group: one window of that number on screen 1, or none.
void StoreScene(int group, int nPos, bool empty, int sceneId = kScene, const QString& name = QString())
{
    tagSceneGroup header;
    header.no = sceneId;
    header.columncount = 3;
    header.rowcount = 2;
    header.HResolute = 1920;
    header.VResolute = 1080;
    std::vector<tagSceneWindow> windows;
    if (!empty) {
        tagSceneWindow w;
        w.nPos = nPos;
        w.signalsource = kInput;
        w.mediatype = 2;
        w.RealDataRight = 1919;
        w.RealDataBottom = 1079;
        windows.push_back(w);
    }
    ASSERT_NE(CSceneStore::GetInstance()->SaveSceneGroup(2, group, header, windows), 0);
    if (!name.isEmpty())
        CSceneStore::GetInstance()->RenameScene(sceneId, group, name);
}

class matrixGroupsWholeFrame : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        CUnreadRetry::SetSecondForTests(20);
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);
    }
    void TearDown() override
    {
        m_frame->StopAlarmServer();
        if (m_view)
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    // The simulator plays a processor of `groups` groups with the scene; the program stores its
    // scenes as `scene` says; the whole frame (shown the first time, without a Connect) is
    // connected anew to it, and the peer to its service.
    void ConnectTo(int groups, Scene scene)
    {
        if (m_view && m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("groups.json"), Processor(groups, scene)));
        if (m_sim.IsRunning()) {
            ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("groups.json"))));
        } else {
            ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("groups.json"))));
        }
        ASSERT_NO_FATAL_FAILURE(ShowFrame());
        // A store of the case's own, in a controller folder of its own as the program keeps one.
        CSceneStore::GetInstance()->SetFolder(m_folder.Path() + QStringLiteral("Controllers/%1/Layouts/").arg(++m_nStores));
        CSceneStore::GetInstance()->LoadAll();
        ASSERT_NO_FATAL_FAILURE(StoreScene(1, 22, scene == Scene::Empty));
        if (scene == Scene::SameIdOnGroup1 || scene == Scene::WithRowScenes)
            ASSERT_NO_FATAL_FAILURE(StoreScene(0, 7, false));
        if (scene == Scene::WithRowScenes) {
            ASSERT_NO_FATAL_FAILURE(StoreScene(1, 30, false, kRowScene, QStringLiteral("Noon")));
            ASSERT_NO_FATAL_FAILURE(StoreScene(0, 1, false, kRowScene, QStringLiteral("Morning")));
        }
        ASSERT_EQ(Connect(), 1);
        // The service as the communication settings' OK leaves it, on this link.
        m_peer.abort();
        m_nServicePort = ::StartServiceAndPeer(*m_frame, m_dialogs, m_folder, m_peer);
        ASSERT_NE(m_nServicePort, 0);
        m_nGroups = groups;
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsItsGroup(0));
    }
    // The frame shown (the first time) with the simulator's controller loaded, not connected.
    void ShowFrame()
    {
        UseSimController(2);
        if (!m_view)
            ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, false));
        m_frame->LoadControllerConfig(1);
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
    }

    // The operator's choice of a wall, as Basic's Wall 1 .. Wall 4 make it.
    void ChooseWall(int panel)
    {
        m_frame->OnSelectScreenGroup(panel);
        QCoreApplication::processEvents();
        ASSERT_EQ(g_nPanel, panel);
    }

    // The peer sends one call through the alarm service and is answered.
    void PeerSendsCall(const QByteArray& call)
    {
        // The service answers one message a link.
        m_peer.abort();
        ASSERT_TRUE(ConnectToService(m_peer, m_nServicePort));
        m_peer.write(call);
        QByteArray reply;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                reply += m_peer.readAll();
                return reply.endsWith("\r\n");
            },
            kWaitMs));
        ASSERT_EQ(reply, QByteArray("<OK>\r\n"));
    }

    // The peer calls group 2's scene 10 through the alarm service and is answered.
    void PeerCallsTheSecondGroupsScene()
    {
        PeerSendsCall("<CALL,9,1>");
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(0) == Held(1); }, kWaitMs))
            << "Wall 1 does not show what group 2 holds";
    }

    Windows Shown(int panel) const
    {
        Windows out;
        for (const tagWallWindow& w : m_view->m_wall.windows[panel])
            out[w.nPos] = w.nSource;
        return out;
    }
    Windows Held(int group)
    {
        Windows out;
        for (const auto& [id, values] : m_sim.WindowsById(group))
            out[id] = values.front();
        return out;
    }
    std::vector<int> Screens(int group, int nPos)
    {
        const std::vector<int> values = m_sim.WindowsById(group)[nPos];
        return values.empty() ? values : std::vector<int>(values.begin() + 1, values.end());
    }
    // Wall 1 shows exactly what the processor's group `first` holds, and records that group, and
    // every other wall from `others` on its own group.
    void ExpectEveryWallAsItsGroup(int first, int others = 1)
    {
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(0), Held(first)) << "Wall 1";
        EXPECT_EQ(m_view->m_wall.GroupShown(0).Index(), first) << "the group Wall 1 shows";
        for (int g = others; g < m_nGroups; ++g)
            EXPECT_EQ(Shown(g), Held(g)) << "Wall " << g + 1;
    }
    std::set<int> HeldNumbers()
    {
        std::set<int> out;
        for (int g = 0; g < m_nGroups; ++g) {
            for (const auto& [id, input] : Held(g))
                out.insert(id);
        }
        return out;
    }

    const tagWallWindow& On(int panel, int nPos)
    {
        static const tagWallWindow none;
        const tagWallWindow* w = m_view->m_wall.FindWindow(nPos, panel);
        if (!w)
            ADD_FAILURE() << "the wall shows no window " << nPos;
        return w ? *w : none;
    }
    int ScreenWidth() const { return m_view->m_wall.geometry[0].rcWall.Width() / 3; }
    int ScreenHeight() const { return m_view->m_wall.geometry[0].rcWall.Height() / 2; }
    void Drag(const QPoint& from, const QPoint& to)
    {
        QWidget* vp = m_view->viewport();
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(vp, from + (to - from) / 4);
        QTest::mouseMove(vp, from + (to - from) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
        QCoreApplication::processEvents();
    }
    void Choose(int panel, int nPos)
    {
        for (tagWallWindow& w : m_view->m_wall.windows[panel])
            w.bSelected = w.nPos == nPos ? 1 : 0;
        m_view->InvalidateView();
    }
    // The window's body carried by `by`.
    void DragBody(int nPos, const QPoint& by)
    {
        const CRect& rc = On(0, nPos).rcWindow;
        const QPoint from((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10);
        Drag(from, from + by);
    }
    // The chosen window's right-edge handle carried by `dx`.
    void DragRightEdge(int nPos, int dx)
    {
        Choose(0, nPos);
        const CRect& rc = On(0, nPos).rcWindow;
        const int y = (rc.top + rc.bottom) / 2 + 10;
        Drag(QPoint(rc.right, y), QPoint(rc.right + dx, y));
    }
    // A click on a caption button of the window on the wall chosen (`panel`).
    void ClickButton(int nPos, CRect tagWallWindow::*button, int panel = 0)
    {
        // Not a double click with the click before.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        Choose(panel, nPos);
        const CRect rc = On(panel, nPos).*button;
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        QCoreApplication::processEvents();
    }
    // An input opened on screen `screen` (from 0, along the rows) of the panel, as the source tree's
    // open on a screen makes it; the number it opened with, -1 when nothing opened.
    int DropOnScreen(int panel, int screen)
    {
        const std::set<int> before = Numbers(panel);
        wallreads::OpenOnScreen(*m_view, panel, 3, 2, screen, kInput);
        for (const int n : Numbers(panel)) {
            if (!before.count(n))
                return n;
        }
        return -1;
    }
    // The decoder card's window on screen 3 of Wall 1, as a camera dropped there gives it.
    int DropDecoderCard()
    {
        const std::set<int> before = Numbers(0);
        tagWallWindow item;
        item.nPos = -1;
        item.nSource = kDecoderInput;
        item.nKind = 14;
        item.nGroup = 0;
        item.rcWall = item.rcWallSaved = {3840, 0, 5759, 1079};
        m_view->m_wall.PlaceFromWallRect(item, 0);
        m_view->SendDecoderWindowToDevice(item, 1);
        for (const int n : Numbers(0)) {
            if (!before.count(n))
                return n;
        }
        return -1;
    }
    std::set<int> Numbers(int panel) const
    {
        std::set<int> out;
        for (const tagWallWindow& w : m_view->m_wall.windows[panel])
            out.insert(w.nPos);
        return out;
    }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

    // A command of the frame's ribbon.
    bool Ribbon(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }
    // The menu a right click at the point of Wall 1 opens, as the view builds it.
    std::unique_ptr<QMenu> MenuAt(const QPoint& pt) const
    {
        return CWallContextMenus(*m_view, m_view->MenuContext()).MenuAt({pt.x(), pt.y()});
    }
    QPoint Centre(int nPos)
    {
        const CRect& rc = On(0, nPos).rcWindow;
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10);
    }
    // A command of the window menu of the window, chosen as the operator chooses it: the window
    // clicked, the menu opened on it, the item's command sent to the view. False when the menu
    // has no enabled item of it.
    bool WindowMenu(int nPos, unsigned command)
    {
        Choose(0, nPos);
        const std::unique_ptr<QMenu> menu = MenuAt(Centre(nPos));
        const QAction* action = menu ? CWallContextMenus::FindAction(*menu, command) : nullptr;
        if (!action || !action->isEnabled())
            return false;
        return m_view->ViewCommands().SendCommand(command);
    }
    // The splicing settings' OK that asks for every group's windows to be reset, and the frame's
    // reset on its timer.
    void ResetEveryGroup()
    {
        m_dialogs.Fake(QStringLiteral("CPingJieSettings"), IDOK, [](tagFrameDialogIo* io) { io->output = 1; });
        ASSERT_TRUE(Ribbon(33201));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_frame->IsTimerSet(CMainFrame::kResetWindowsTimer); }, kWaitMs));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CExampleView> m_view;
    std::atomic<qint64> m_clockSeconds{0};
    testsupport::FrameDialogFakes m_dialogs;
    QTcpSocket m_peer;
    int m_nServicePort = 0;
    int m_nGroups = 0;
    int m_nStores = 0;
};

// For two, three and four groups, each group-2 scene called by a peer while the operator looks at
// Wall 1 and at Wall 2: Wall 1 shows the processor's group 2; two drops, then a move, a resize and
// a close of the window dropped and a Full Screen of the decoder card's change group 2 alone, and
// after each Wall 1 shows what group 2 holds and the walls of the other groups what theirs hold.
TEST_F(matrixGroupsWholeFrame, APeersSceneCallOnTheSecondGroupIsShownAndCommandedInThatGroup)
{
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const struct {
        const char* name;
        Scene scene;
    } scenes[] = {
        {"the stored scene the processor holds otherwise", Scene::Differing},
        {"the same scene id stored for group 1 too", Scene::SameIdOnGroup1},
        {"an empty scene", Scene::Empty},
    };
    for (const int groups : {2, 3, 4}) {
        for (const auto& scene : scenes) {
            for (const int wall : {0, 1}) {
                SCOPED_TRACE(testing::Message() << groups << " groups, " << scene.name << ", the operator on Wall "
                                                << wall + 1);
                ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, scene.scene));
                ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
                const Windows first = Held(0);
                ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
                if (wall != 0)
                    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
                ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsItsGroup(1));
                EXPECT_EQ(Held(0), first) << "the call changed group 1";

                int dropped = -1;
                int card = -1;
                const std::set<int> held = HeldNumbers();
                const Step steps[] = {
                    {"a drop on screen 2",
                     [&] {
                         dropped = DropOnScreen(0, 1);
                         ASSERT_GE(dropped, 0) << Notice().toStdString();
                         EXPECT_FALSE(held.count(dropped)) << dropped << " is held by a group";
                         EXPECT_EQ(Screens(1, dropped), (std::vector<int>{1, 0, 1, 0}));
                     }},
                    {"a decoder card's drop on screen 3",
                     [&] {
                         card = DropDecoderCard();
                         ASSERT_GE(card, 0) << Notice().toStdString();
                         EXPECT_FALSE(held.count(card)) << card << " is held by a group";
                         EXPECT_EQ(Held(1).count(card), 1u);
                     }},
                    {"a move onto screen 5",
                     [&] {
                         DragBody(dropped, QPoint(0, ScreenHeight()));
                         EXPECT_EQ(Screens(1, dropped), (std::vector<int>{1, 1, 1, 1}));
                     }},
                    {"a resize over screen 6",
                     [&] {
                         DragRightEdge(dropped, ScreenWidth() * 2 / 5);
                         EXPECT_EQ(Screens(1, dropped), (std::vector<int>{1, 1, 2, 1}));
                     }},
                    {"a close",
                     [&] {
                         ClickButton(dropped, &tagWallWindow::rcBtnClose);
                         EXPECT_EQ(Held(1).count(dropped), 0u);
                     }},
                    {"a Full Screen of the decoder card's window",
                     [&] {
                         ClickButton(card, &tagWallWindow::rcBtnFull);
                         EXPECT_EQ(Screens(1, card), (std::vector<int>{0, 0, 2, 1}));
                     }},
                };
                for (const Step& step : steps) {
                    SCOPED_TRACE(step.name);
                    ASSERT_NO_FATAL_FAILURE(step.run());
                    EXPECT_EQ(Held(0), first) << "group 1 changed";
                    // Wall 2 shows group 2 as the call left it; the walls of the others as they hold.
                    ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsItsGroup(1, 2));
                }
            }
        }
    }
}

// Group 1 holds 200, the first number of group 2's range: a drop on Wall 2 opens in group 2 at a
// number no group holds, on two, three and four groups.
TEST_F(matrixGroupsWholeFrame, ADropOnWallTwoOpensInGroupTwoWhenGroupOneHoldsTwoHundred)
{
    for (const int groups : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << groups << " groups");
        ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, Scene::Differing));
        ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
        const std::set<int> held = HeldNumbers();
        const Windows first = Held(0);
        const int nPos = DropOnScreen(1, 4);
        ASSERT_GE(nPos, 0) << Notice().toStdString();
        EXPECT_FALSE(held.count(nPos)) << nPos << " is held by a group";
        EXPECT_EQ(Screens(1, nPos), (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(Held(0), first);
        EXPECT_EQ(Shown(1), Held(1));
    }
}

// A drop on Wall 1 showing group 2 reads the list of each group whose record is not known to be the
// processor's (here the last group, whose Refresh the processor refused), once: a refused read opens
// nothing and the notice names the wall and that group, until the group is read; before any
// Connect nothing opens and the notice says the processor has not been read.
TEST_F(matrixGroupsWholeFrame, ADropNamesTheGroupWhoseReadFailedAndNeedsTheProcessorRead)
{
    ASSERT_NO_FATAL_FAILURE(ShowFrame());
    // No screen size is known yet either: the window drawn where the operator dropped it.
    tagWallWindow item;
    item.rcWindow = {60, 60, 260, 200};
    item.nPos = -1;
    item.nSource = kInput;
    item.nKind = 2;
    item.nGroup = 0;
    EXPECT_EQ(m_view->SendWindowToDevice(item, 1, 1, 0, 0), 0);
    EXPECT_TRUE(m_view->m_wall.windows[0].empty());
    EXPECT_TRUE(Notice().contains(QStringLiteral("尚未读取处理器"))) << Notice().toStdString();

    const QString lists = QStringLiteral("HT_QueryWindowList");
    for (const int groups : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << groups << " groups");
        ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, Scene::Differing));
        ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        const int failing = groups - 1;
        const Windows before = Held(1);
        // The last group's wall refreshed while the processor refuses its list: the group is left
        // unread (its retry comes later than this test looks).
        CUnreadRetry::SetSecondForTests(60000);
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/%1").arg(failing), 0));
        ASSERT_NO_FATAL_FAILURE(ChooseWall(failing));
        m_frame->ReloadGroupWindows();
        const int reads = m_sim.CallCount(lists);
        ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
        EXPECT_EQ(m_sim.CallCount(lists), reads) << "choosing a wall read a list";
        const int readsBeforeDrop = m_sim.CallCount(lists);
        EXPECT_EQ(DropOnScreen(0, 1), -1);
        EXPECT_EQ(Held(1), before);
        // The wall the window was for, and the group whose read failed.
        EXPECT_TRUE(Notice().contains(QStringLiteral("拼接墙1未能打开新窗口: 屏组%1的窗口列表未能读出").arg(failing + 1)))
            << Notice().toStdString();
        EXPECT_EQ(m_sim.CallCount(lists) - readsBeforeDrop, 1) << "not one read of the group alone";

        // The processor answers again: the next drop reads that group, and the notice goes.
        ASSERT_TRUE(m_sim.Clear());
        const int opened = DropOnScreen(0, 1);
        EXPECT_GE(opened, 0) << Notice().toStdString();
        EXPECT_FALSE(Notice().contains(QStringLiteral("窗口列表未能读出"))) << Notice().toStdString();
        CUnreadRetry::SetSecondForTests(20);
    }
}

// The processor does not give group 2's list after the peer's call: the operator is told so, and
// the walls of the groups the call did not reach keep what they show.
TEST_F(matrixGroupsWholeFrame, AReadBackTheProcessorRefusesIsToldAndTheOtherWallsKeepTheirGroups)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(4, Scene::Differing));
    const Windows third = Shown(2);
    const Windows fourth = Shown(3);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/1")));
    m_peer.write("<CALL,9,1>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notice().contains(QStringLiteral("屏组2已调用场景10")); }, kWaitMs))
        << Notice().toStdString();
    EXPECT_EQ(Shown(2), third);
    EXPECT_EQ(Shown(3), fourth);
    EXPECT_EQ(Shown(2), Held(2));
    EXPECT_EQ(Shown(3), Held(3));
}

// After the peer's call, the operator's Refresh of Wall 1 shows group 1 again, and the next move
// and drop there go to group 1.
TEST_F(matrixGroupsWholeFrame, TheOperatorsRefreshBackToGroupOneSendsTheNextMoveToGroupOne)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::Differing));
    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    m_frame->ReloadGroupWindows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(0) == Held(0); }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsItsGroup(0));
    const Windows second = Held(1);
    DragBody(0, QPoint(0, ScreenHeight()));
    EXPECT_EQ(Screens(0, 0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Held(1), second);
    // A drop there opens in group 1 too.
    const int nPos = DropOnScreen(0, 1);
    ASSERT_GE(nPos, 0) << Notice().toStdString();
    EXPECT_EQ(Screens(0, nPos), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(Held(1), second);
}

// The hot key's restore point, taken by the operator's design applied on Wall 1 showing group 1,
// refills Wall 1 from group 1 while Wall 1 shows group 2 after a peer's call and the operator is
// on Wall 2: a move on Wall 1 then goes to group 1, and group 2 keeps its windows.
TEST_F(matrixGroupsWholeFrame, TheHotKeysRestoreOfWallOneShowsGroupOneAndSendsItsMovesThere)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::Differing));
    ASSERT_TRUE(Ribbon(33346));
    ASSERT_TRUE(Ribbon(33347));
    ASSERT_EQ(g_bDesignApplied, 1);
    ASSERT_TRUE(Ribbon(33329));
    const Windows first = Held(0);
    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    const Windows second = Held(1);
    ASSERT_NO_FATAL_FAILURE(ChooseWall(1));

    m_frame->OnHotKeyScene30();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(0), first);
    EXPECT_EQ(Held(0), first);
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    DragBody(0, QPoint(0, ScreenHeight()));
    EXPECT_EQ(Screens(0, 0), (std::vector<int>{0, 1, 0, 1})) << Notice().toStdString();
    EXPECT_EQ(Held(1), second);
}

// The carry-over of Wall 1's windows to a new output size (the splicing settings' OK), with Wall 1
// showing group 2 after a peer's call: it reads group 2's list and sends a move for each of Wall
// 1's windows there; group 1 is neither read nor changed.
TEST_F(matrixGroupsWholeFrame, TheOutputSizeCarryOverWorksOnTheGroupWallOneShows)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::Differing));
    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    const Windows first = Held(0);
    const std::vector<int> window0 = Screens(0, 0);
    const std::vector<int> window200 = Screens(0, 200);
    const QString firstList = QStringLiteral("HT_QueryWindowList/0");
    const QString secondList = QStringLiteral("HT_QueryWindowList/1");
    const QString move = QStringLiteral("HT_MoveWindowEx");
    const int reads[2] = {m_sim.CallCount(firstList), m_sim.CallCount(secondList)};
    const int moves = m_sim.CallCount(move);

    m_frame->SyncWindowPositions();

    EXPECT_EQ(m_sim.CallCount(firstList), reads[0]) << "group 1's list read";
    EXPECT_EQ(m_sim.CallCount(secondList), reads[1] + 1) << "group 2's list not read";
    EXPECT_EQ(m_sim.CallCount(move), moves + 2) << "not a move for each of Wall 1's windows 20 and 21";
    EXPECT_EQ(Held(0), first);
    EXPECT_EQ(Screens(0, 0), window0);
    EXPECT_EQ(Screens(0, 200), window200);
}

// ---- Close All and the reset of every group on the group the wall shows ----------------------

class closeAllTheGroupShown : public matrixGroupsWholeFrame {
protected:
    // Close All from the window menu of a window of Wall 1, or from the ribbon.
    void CloseAll(bool bFromMenu)
    {
        if (bFromMenu) {
            ASSERT_FALSE(m_view->m_wall.windows[0].empty());
            ASSERT_TRUE(WindowMenu(m_view->m_wall.windows[0].front().nPos, wallmenu::kCloseAllWindows));
        } else {
            ASSERT_TRUE(Ribbon(33230));
        }
        QCoreApplication::processEvents();
    }
};

// On two and four groups, with Wall 1 showing group 2 after a peer's call, Close All from the
// window menu and from the ribbon closes group 2 alone, told nothing, and Wall 1 shows it empty;
// the next drop there opens in group 2, alone in it.
TEST_F(closeAllTheGroupShown, OnWallOneShowingGroupTwoClosesGroupTwoAloneAndTheNextDropOpensThere)
{
    for (const int groups : {2, 4}) {
        for (const bool bFromMenu : {true, false}) {
            SCOPED_TRACE(testing::Message() << groups << " groups, " << (bFromMenu ? "the window menu" : "the ribbon"));
            ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, Scene::Differing));
            ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
            ASSERT_FALSE(Held(1).empty());
            std::map<int, Windows> others;
            for (int g = 0; g < groups; ++g) {
                if (g != 1)
                    others[g] = Held(g);
            }

            ASSERT_NO_FATAL_FAILURE(CloseAll(bFromMenu));
            EXPECT_TRUE(Held(1).empty()) << "group 2 keeps its windows";
            for (const auto& [g, held] : others)
                EXPECT_EQ(Held(g), held) << "group " << g + 1 << " changed";
            EXPECT_TRUE(Shown(0).empty());
            EXPECT_FALSE(Notice().contains(QStringLiteral("未能关闭全部窗口"))) << Notice().toStdString();

            const int nPos = DropOnScreen(0, 1);
            ASSERT_GE(nPos, 0) << Notice().toStdString();
            EXPECT_EQ(Held(1), (Windows{{nPos, kInput}})) << "the drop opens in group 2, alone";
            EXPECT_EQ(Shown(0), Held(1));
            for (const auto& [g, held] : others)
                EXPECT_EQ(Held(g), held) << "group " << g + 1 << " changed";
        }
    }
}

// Control: with Wall 1 showing its own group, Close All from either road closes group 1.
TEST_F(closeAllTheGroupShown, OnWallOneShowingGroupOneClosesGroupOne)
{
    for (const bool bFromMenu : {true, false}) {
        SCOPED_TRACE(bFromMenu ? "the window menu" : "the ribbon");
        ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::Differing));
        const Windows second = Held(1);
        ASSERT_NO_FATAL_FAILURE(CloseAll(bFromMenu));
        EXPECT_TRUE(Held(0).empty());
        EXPECT_EQ(Held(1), second);
        EXPECT_TRUE(Shown(0).empty());
        EXPECT_EQ(Shown(1), second);
    }
}

// The reset of every group the splicing settings' OK asks for, with group 1's reset refused:
// each wall is emptied by the reset of the group it shows. Wall 1 showing group 2 and Wall 2 are
// emptied with group 2; after a Refresh has put group 1 back on Wall 1, Wall 1 keeps group 1's
// windows, which the processor still holds.
TEST_F(closeAllTheGroupShown, TheResetOfEveryGroupEmptiesEachWallByTheGroupItShows)
{
    for (const int groups : {2, 4}) {
        SCOPED_TRACE(testing::Message() << groups << " groups");
        ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, Scene::Differing));
        ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        const Windows first = Held(0);
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ResetAllWindows")));
        ASSERT_NO_FATAL_FAILURE(ResetEveryGroup());
        EXPECT_EQ(Held(0), first) << "group 1's reset was refused";
        for (int g = 1; g < groups; ++g) {
            EXPECT_TRUE(Held(g).empty()) << "group " << g + 1;
            EXPECT_TRUE(Shown(g).empty()) << "Wall " << g + 1;
        }
        EXPECT_TRUE(Shown(0).empty()) << "Wall 1 shows group 2, which was reset";

        // Group 1 on Wall 1 again: its refused reset leaves it listed there.
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(0) == Held(0); }, kWaitMs));
        ASSERT_FALSE(Shown(0).empty());
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ResetAllWindows")));
        ASSERT_NO_FATAL_FAILURE(ResetEveryGroup());
        EXPECT_EQ(Held(0), first);
        EXPECT_EQ(Shown(0), first) << "group 1's windows stay listed on the wall that shows them";
    }
}

// ---- Every wall command on Wall 1 showing group 2 -------------------------------------------

// A group's windows as the simulator lists them, bottom first: number, input and screens.
using Listed = std::vector<std::vector<int>>;

// What the processor and the program's stores hold of one group: the processor's windows (bottom
// first), its scenes (index -> window numbers) and its sync mode; the locks the lock file keeps;
// the scenes the scene files keep (id -> name, and the window numbers), as a restart loads them.
struct GroupState {
    Listed windows;
    std::map<int, std::set<int>> scenes;
    int nSyncMode = 0;
    std::set<int> locks;
    std::map<int, QString> names;
    std::map<int, std::set<int>> stored;
};

std::string Describe(const GroupState& g)
{
    std::string out = "windows:";
    for (const std::vector<int>& w : g.windows) {
        out += " [";
        for (const int v : w)
            out += std::to_string(v) + ",";
        out += "]";
    }
    const auto numbers = [](const std::set<int>& set) {
        std::string text = "{";
        for (const int n : set)
            text += std::to_string(n) + ",";
        return text + "}";
    };
    out += "\nscenes:";
    for (const auto& [index, ids] : g.scenes)
        out += " " + std::to_string(index) + numbers(ids);
    out += "\nsync mode: " + std::to_string(g.nSyncMode) + "\nlocks: " + numbers(g.locks) + "\nstored:";
    for (const auto& [id, name] : g.names)
        out += " " + std::to_string(id) + " '" + name.toStdString() + "'" + numbers(g.stored.count(id) ? g.stored.at(id) : std::set<int>{});
    return out;
}

// Where a row's command comes from, each as the program lists its actions.
enum class Door {
    WindowMenu,         // the window menu built on a window of Wall 1
    ScreenMenu,         // the menu built on an empty screen of Wall 1
    Ribbon,             // the Basic page of the ribbon, and the Splicing Settings' OK
    ScenesRowMenu,      // the Scenes page's menu built on a scene's row
    ScenesDoubleClick,  // a double click on a scene's row
    CaptionButton,      // a scene button of the caption bar
    HotKey,             // a hot key of the program's key table
};

// The group a row's command acts on.
enum class Acts {
    None,   // no group: nothing the processor or the stores hold changes
    Shown,  // the group Wall 1 shows (group 2)
    First,  // group 1, by design
    Every,  // every group
};

const char* DoorName(Door door)
{
    switch (door) {
    case Door::WindowMenu: return "the window menu";
    case Door::ScreenMenu: return "the screen menu";
    case Door::Ribbon: return "the ribbon";
    case Door::ScenesRowMenu: return "the Scenes page's row menu";
    case Door::ScenesDoubleClick: return "a double click on the Scenes page";
    case Door::CaptionButton: return "the caption bar";
    case Door::HotKey: return "the hot keys";
    }
    return "";
}

class wallCommandsInTheGroupShown : public matrixGroupsWholeFrame {
protected:
    void SetUp() override
    {
        matrixGroupsWholeFrame::SetUp();
        theApp.m_LockWinTable.SetStorePath(m_folder.File(QStringLiteral("Controllers/Config/LockWinStatus.ini")));
    }
    void TearDown() override
    {
        theApp.m_LockWinTable.SetStorePath(QString());
        CHotkeyManager::GetInstance().m_mapHotkeys.clear();
        matrixGroupsWholeFrame::TearDown();
    }

    Listed ListOf(int group)
    {
        Listed out;
        for (const QJsonValue& value : m_sim.Windows(group)) {
            const QJsonObject w = value.toObject();
            const QJsonArray rect = w.value(QStringLiteral("rect")).toArray();
            out.push_back({w.value(QStringLiteral("id")).toInt(), w.value(QStringLiteral("card")).toInt(),
                           rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt()});
        }
        return out;
    }
    // Both groups as the simulator and the stores on disk hold them.
    std::array<GroupState, 2> States()
    {
        std::array<GroupState, 2> out;
        const QJsonObject processor = m_sim.Processor();
        CLockWinTable locks;
        locks.Load(m_folder.File(QStringLiteral("Controllers/Config/LockWinStatus.ini")));
        CSceneStore disk;
        disk.SetFolder(CSceneStore::GetInstance()->GetFolder());
        disk.LoadAll();
        for (int g = 0; g < 2; ++g) {
            GroupState& state = out[static_cast<size_t>(g)];
            state.windows = ListOf(g);
            for (const QJsonValue& value : processor.value(QStringLiteral("scenes")).toArray()) {
                const QJsonObject scene = value.toObject();
                if (scene.value(QStringLiteral("group")).toInt() != g)
                    continue;
                std::set<int>& ids = state.scenes[scene.value(QStringLiteral("index")).toInt()];
                for (const QJsonValue& w : scene.value(QStringLiteral("windows")).toArray())
                    ids.insert(w.toObject().value(QStringLiteral("id")).toInt());
            }
            state.nSyncMode = processor.value(QStringLiteral("syncModes")).toArray().at(g).toInt();
            LockPair pair;
            for (int n = 0; locks.GetAt(ScreenGroup::Numbered(g), n, &pair); ++n)
                state.locks.insert(pair.nWindowKey);
            std::vector<tagSceneGroup> headers;
            disk.GetGroupHeaders(g, headers);
            for (const tagSceneGroup& h : headers) {
                if (!h.valid)
                    continue;
                state.names[h.no] = h.name;
                tagSceneGroup found;
                found.no = h.no;
                std::vector<tagSceneWindow> windows;
                disk.GetSceneGroup(g, &found, &windows);
                for (const tagSceneWindow& w : windows)
                    state.stored[h.no].insert(w.nPos);
            }
        }
        return out;
    }
    // Every wall the processor has draws exactly what the simulator holds of the group it shows.
    void ExpectEveryWallAsTheSimulator()
    {
        QCoreApplication::processEvents();
        for (int wall = 0; wall < m_nGroups; ++wall) {
            const int group = m_view->m_wall.GroupShown(wall).Index();
            EXPECT_EQ(Shown(wall), Held(group)) << "Wall " << wall + 1 << " showing group " << group + 1;
        }
    }
    // A left click on the window's body, as the operator chooses it (never a double click).
    void ClickOn(int nPos)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(nPos));
        QCoreApplication::processEvents();
        ASSERT_EQ(On(0, nPos).bSelected, 1);
    }
    // The menu the right button opens at the point of Wall 1: its press kept, the menu built.
    std::unique_ptr<QMenu> RightClickMenu(const QPoint& pt)
    {
        m_view->OnRButtonDown(0, {pt.x(), pt.y()});
        return MenuAt(pt);
    }
    // Screen 1 of Wall 1 (upper left), which shows no window of group 2.
    QPoint EmptyScreen() const
    {
        const CRect& wall = m_view->m_wall.geometry[0].rcWall;
        return QPoint(wall.left + ScreenWidth() / 2, wall.top + ScreenHeight() / 2);
    }
    static void EnabledCommands(const QMenu& menu, std::set<unsigned>& out)
    {
        for (QAction* action : menu.actions()) {
            if (const QMenu* sub = action->menu())
                EnabledCommands(*sub, out);
            else if (!action->isSeparator() && action->isEnabled())
                out.insert(action->data().toUInt());
        }
    }
    // The program's Scenes page, its row of the scene and the row's place on the screen.
    CScenesBar& Scenes() const { return *m_frame->GetScenesBar(); }
    int RowOf(int sceneId) const
    {
        for (int row = 0; row < Scenes().RowCount(); ++row) {
            if (Scenes().RowSceneId(row) == sceneId)
                return row;
        }
        return -1;
    }
    // Scrolled into the page's view first, as the operator scrolls to it.
    QPoint RowCentre(int sceneId) const
    {
        const int row = RowOf(sceneId);
        if (row < 0)
            return QPoint();
        Scenes().scrollToItem(Scenes().topLevelItem(row));
        QCoreApplication::processEvents();
        return Scenes().visualItemRect(Scenes().topLevelItem(row)).center();
    }
    // The program's pages and bars as its start makes them for the processor connected, the Scenes
    // page in front (as the operator's click on its button puts it).
    void ShowBars()
    {
        ASSERT_TRUE(m_frame->CreateRibbonBar());
        if (!m_frame->GetScenesBar())
            ASSERT_TRUE(m_frame->CreateNavigationBar());
        ASSERT_TRUE(Scenes().IsCreated());
        CNavigationTabWnd* tabs = m_frame->m_wndNavigationBar.GetUnderlinedWindow();
        ASSERT_NE(tabs, nullptr);
        tabs->SetActiveTab(COutlookBar::kScenesPage);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Scenes().isVisible(); }, kWaitMs));
        if (!m_frame->m_wndSceneCaptionBar.parentWidget())
            ASSERT_TRUE(m_frame->CreateSceneCaptionBar());
        m_frame->FollowShownGroup();
    }
    // A double click on the scene's row, as the operator's hand gives it.
    void DoubleClickRow(int sceneId)
    {
        const QPoint at = RowCentre(sceneId);
        ASSERT_FALSE(at.isNull()) << "no row of scene " << sceneId;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(Scenes().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Scenes().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // The command of the Scenes page's menu built on the scene's row, its dialogs played by `script`.
    bool RowMenu(int sceneId, unsigned command)
    {
        Scenes().SelectScene(sceneId, 0);
        const std::unique_ptr<QMenu> menu = Scenes().BuildContextMenu(sceneId);
        for (const QAction* action : menu->actions()) {
            if (action->data().toUInt() == command && action->isEnabled()) {
                Scenes().OnCommand(static_cast<int>(command));
                QCoreApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    // The table's rows of these doors played on two groups, with Wall 1 showing group 2 (below).
    void PlayDoors(const std::set<Door>& doors);
    // The Basic page as the ribbon builds it for the processor connected: its commands.
    std::set<unsigned> BasicPageCommands()
    {
        std::set<unsigned> out;
        CRibbonCategory* basic = m_frame->m_pCategories[1];
        for (int p = 0; basic && p < basic->GetPanelCount(); ++p) {
            const CRibbonPanel* panel = basic->GetPanel(p);
            for (int e = 0; e < panel->GetCount(); ++e) {
                const CRibbonElement* element = panel->GetElement(e);
                out.insert(element->GetID());
                const auto* button = dynamic_cast<const CRibbonButton*>(element);
                if (const QMenu* menu = button ? button->GetMenu() : nullptr) {
                    for (const QAction* item : menu->actions()) {
                        if (const uint id = CCommandRouter::GetActionID(item))
                            out.insert(id);
                    }
                }
            }
        }
        return out;
    }
};

// Confirms the next modal window the command opens (and one it opens in turn) with its defaults:
// its default button, else its OK, else the first button that is not Cancel.
class ConfirmDialogs {
public:
    ConfirmDialogs()
    {
        for (int n = 0; n < 2; ++n)
            m_script.Then<QDialog>([this](QDialog* d) {
                m_names << QString::fromLatin1(d->metaObject()->className());
                QPushButton* chosen = nullptr;
                for (QPushButton* b : d->findChildren<QPushButton*>()) {
                    if (b->isVisible() && b->isEnabled() && b->isDefault())
                        chosen = b;
                }
                if (!chosen)
                    chosen = d->findChild<QPushButton*>(QStringLiteral("id1"));
                if (!chosen) {
                    for (QPushButton* b : d->findChildren<QPushButton*>()) {
                        if (b->isVisible() && b->isEnabled() && b->objectName() != QStringLiteral("id2")) {
                            chosen = b;
                            break;
                        }
                    }
                }
                if (chosen)
                    chosen->click();
                if (d->isVisible())
                    d->accept();
            });
    }
    QStringList Names() const { return m_names; }

private:
    testsupport::ModalScript m_script;
    QStringList m_names;
};

// On two groups, with Wall 1 showing group 2 after a peer's call (window 20 below window 21), every
// action the program offers there: each enabled item of the window menu built on window 21 or 20
// and of the menu built on an empty screen of the wall, each command of the ribbon's Basic page and
// the Splicing Settings' OK, each scene button of the caption bar, each key of the hot key table,
// each enabled item of the Scenes page's menu built on scene 11's row and the double click on the
// row. Each row says which group the action acts on and how what the processor and the stores hold
// of each group changes; afterwards both groups are as the row says, in the simulator and on disk,
// and every wall draws exactly what the simulator holds of the group it shows. An action without a
// row fails the test. One test a door (or two), each on a processor connected anew.
void wallCommandsInTheGroupShown::PlayDoors(const std::set<Door>& doors)
{
    using namespace wallmenu;
    const std::vector<int> w20{20, kOtherInput, 0, 1, 0, 1};
    const std::vector<int> w21{21, kInput, 2, 1, 2, 1};
    const std::vector<int> w30{30, kInput, 0, 0, 0, 0};
    const Listed shown{w20, w21};
    const Listed raised{w21, w20};
    // Every other caption button or key: a scene the store holds for no group.
    constexpr unsigned kAnyOther = 0;
    using Change = std::function<void(GroupState&)>;
    const auto windows = [](Listed after) -> Change { return [after](GroupState& g) { g.windows = after; }; };
    const Change none;
    struct Row {
        Door door;
        unsigned command;  // a menu's or the ribbon's command, a caption button's scene, a key's table id
        Acts acts;
        Change change;     // what changes of the group acted on (of each, for Every)
        int chosen = -1;   // the window clicked before it; -1 none
        unsigned first = 0;  // a command of the same door given before it; 0 none
        bool undo = false;   // a toggle given again afterwards, so the next row starts alike
        bool bModule = false;  // offered only with the screen-control module
    };
    QString savedName;
    int savedId = 0;
    const Row rows[] = {
        {Door::WindowMenu, kWindowTop, Acts::Shown, windows(raised), 20},
        {Door::WindowMenu, kWindowBottom, Acts::Shown, windows(raised), 21},
        {Door::WindowMenu, kWindowProperties, Acts::Shown, none, 21},
        {Door::WindowMenu, kWindowName, Acts::Shown, none, 21},
        {Door::WindowMenu, kFullScreen, Acts::Shown, windows({w20, {21, kInput, 0, 0, 2, 1}}), 21},
        // Restore after the Full Screen given first: back to screen 6.
        {Door::WindowMenu, kRestoreWindow, Acts::Shown, windows(shown), 21, kFullScreen},
        {Door::WindowMenu, kCloseWindow, Acts::Shown, windows({w20}), 21},
        // The lock is group 2's, kept on disk under it; Close All ends it with the windows.
        {Door::WindowMenu, kWindowLock, Acts::Shown, [](GroupState& g) { g.locks = {21}; }, 21},
        {Door::WindowMenu, kCloseAllWindows, Acts::Shown,
         [](GroupState& g) {
             g.windows = {};
             g.locks = {};
         },
         21},
        {Door::WindowMenu, kOpenAudioChannels, Acts::Shown, none, 21},
        {Door::ScreenMenu, kSyncMode, Acts::Shown, [](GroupState& g) { g.nSyncMode = 1; }},
        {Door::ScreenMenu, kSetScreenName, Acts::None, none, -1, 0, false, true},
        {Door::ScreenMenu, kSetWallName, Acts::None, none},
        // New Window: the input the source tree selects (the folder has no names file, so the tree
        // lists every input under its default name) on the emptiest screen.
        {Door::Ribbon, 33206, Acts::Shown, windows({w20, w21, {200, 2, 0, 0, 0, 0}})},
        {Door::Ribbon, 33230, Acts::Shown, windows({})},
        {Door::Ribbon, 33235, Acts::Shown, [](GroupState& g) { g.locks = {21}; }, 21, 0, true},
        {Door::Ribbon, 33237, Acts::Shown, windows(raised), 20},
        {Door::Ribbon, 33238, Acts::Shown, windows(raised), 21},
        {Door::Ribbon, 33239, Acts::None, none, -1, 0, true},
        {Door::Ribbon, 33205, Acts::None, none},
        {Door::Ribbon, 33224, Acts::None, none},
        {Door::Ribbon, 33216, Acts::None, none},
        {Door::Ribbon, 33219, Acts::None, none},
        // The walls: choosing one reads nothing and changes nothing.
        {Door::Ribbon, 33321, Acts::None, none},
        {Door::Ribbon, 33322, Acts::None, none},
        {Door::Ribbon, 33323, Acts::None, none},
        {Door::Ribbon, 33324, Acts::None, none},
        {Door::Ribbon, 33213, Acts::None, none},
        // Scene Save: the processor saves group 2's scene, which holds group 2's windows, and the
        // store keeps it for group 2 under the name confirmed.
        {Door::Ribbon, 33211, Acts::Shown,
         [&](GroupState& g) {
             g.scenes[savedId - 1] = {20, 21};
             g.names[savedId] = savedName;
             g.stored[savedId] = {20, 21};
         }},
        {Door::Ribbon, 33210, Acts::None, none},
        // Refresh: Wall 1 shows its own group again, as the processor has it.
        {Door::Ribbon, 33215, Acts::None, none},
        {Door::Ribbon, 33225, Acts::None, none, -1, 0, true},
        {Door::Ribbon, 33329, Acts::None, none, -1, 0, false, true},
        {Door::Ribbon, 33330, Acts::None, none, -1, 33329, false, true},
        {Door::Ribbon, 33187, Acts::None, none, -1, 0, false, true},
        {Door::Ribbon, 33188, Acts::None, none, -1, 0, false, true},
        {Door::Ribbon, 33343, Acts::None, none, -1, 33329, false, true},
        {Door::Ribbon, 33331, Acts::None, none, -1, 0, false, true},
        {Door::Ribbon, 33332, Acts::None, none, -1, 0, false, true},
        {Door::Ribbon, 33401, Acts::None, none, -1, 0, false, true},
        // The Splicing Settings' OK resets every group.
        {Door::Ribbon, 33201, Acts::Every, [](GroupState& g) {
             g.windows = {};
             g.locks = {};
         }},
        // Scene 11 of the group Wall 1 shows: the processor's copy, window 30.
        {Door::CaptionButton, kRowScene, Acts::Shown, windows({w30})},
        {Door::CaptionButton, kScene, Acts::Shown, none},
        {Door::CaptionButton, kAnyOther, Acts::None, none},
        {Door::HotKey, kRowScene, Acts::Shown, windows({w30})},
        // The keys of a fixed scene call it on group 1, which shows on its own wall.
        {Door::HotKey, CHotkeyManager::kMaximiseAndCall, Acts::First, windows({{5, kOtherInput, 2, 1, 2, 1}})},
        {Door::HotKey, CHotkeyManager::kRestoreBeforeScene, Acts::First, windows({{5, kOtherInput, 2, 1, 2, 1}})},
        {Door::ScenesDoubleClick, kRowScene, Acts::Shown, windows({w30})},
        {Door::ScenesRowMenu, CScenesBar::ID_OPEN_SCENE, Acts::Shown, windows({w30})},
        // Save on the row of scene 11: group 2's scene 11 on the processor and in the store, under
        // the name confirmed; group 1's scene 11 ("Morning") as it was.
        {Door::ScenesRowMenu, CScenesBar::ID_SAVE_SCENE, Acts::Shown,
         [](GroupState& g) {
             g.scenes[kRowScene - 1] = {20, 21};
             g.names[kRowScene] = QStringLiteral("Evening");
             g.stored[kRowScene] = {20, 21};
         }},
        {Door::ScenesRowMenu, CScenesBar::ID_EDIT_SCENE, Acts::Shown,
         [](GroupState& g) { g.names[kRowScene] = QStringLiteral("Dusk"); }},
        {Door::ScenesRowMenu, CScenesBar::ID_DELETE_SCENE, Acts::Shown,
         [](GroupState& g) {
             g.names.erase(kRowScene);
             g.stored.erase(kRowScene);
         }},
    };

    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::WithRowScenes));
    ASSERT_NO_FATAL_FAILURE(ShowBars());
    ASSERT_EQ(States()[1].names[kRowScene], QStringLiteral("Noon"));
    ASSERT_EQ(States()[0].names[kRowScene], QStringLiteral("Morning"));
    // The key table: scene 11's key and the keys of a fixed scene.
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    keys.m_mapHotkeys.clear();
    keys.PutHotkey(CHotkeyManager::SceneKeyId(kRowScene), 0x31, CHotkeyManager::kControl | CHotkeyManager::kAlt);
    keys.PutHotkey(CHotkeyManager::kMaximiseAndCall, 0x7A, CHotkeyManager::kControl);
    keys.PutHotkey(CHotkeyManager::kRestoreBeforeScene, 0x74, CHotkeyManager::kControl);

    std::map<Door, std::set<unsigned>> offered;
    offered[Door::Ribbon] = BasicPageCommands();
    offered[Door::Ribbon].insert(33201);
    for (const auto& [id, key] : keys.m_mapHotkeys)
        offered[Door::HotKey].insert(static_cast<unsigned>(CHotkeyManager::SceneOfKeyId(id) ? CHotkeyManager::SceneOfKeyId(id) : id));
    const CMyBCGPCaptionBar& caption = m_frame->m_wndSceneCaptionBar;
    for (int i = 0; i < caption.GetSceneButtonCount(); ++i) {
        if (caption.IsButtonShown(i))
            offered[Door::CaptionButton].insert(static_cast<unsigned>(i + 1));
    }
    ASSERT_TRUE(offered[Door::CaptionButton].count(kRowScene)) << "no button of scene 11";

    const auto rowOf = [&](Door door, unsigned command) -> const Row* {
        for (const Row& r : rows) {
            if (r.door == door && r.command == command)
                return &r;
        }
        if (door == Door::CaptionButton || door == Door::HotKey) {
            for (const Row& r : rows) {
                if (r.door == door && r.command == kAnyOther)
                    return &r;
            }
        }
        return nullptr;
    };

    // One action given as the operator gives it, on Wall 1 showing group 2 after the peer's call.
    const auto run = [&](const Row& row, unsigned command) {
        SCOPED_TRACE(testing::Message() << DoorName(row.door) << ", command " << command);
        // Group 2 as the peer's call leaves it, on Wall 1 (called again when a row changed it).
        if (m_view->m_wall.GroupShown(0).Index() != 1 || ListOf(1) != shown)
            ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        if (g_nPanel != 0)
            ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
        QCoreApplication::processEvents();
        ASSERT_EQ(ListOf(1), shown);
        // The Scenes page lists the scenes of the group the wall shows.
        ASSERT_GE(RowOf(kRowScene), 0);
        if (row.door == Door::ScenesRowMenu || row.door == Door::ScenesDoubleClick) {
            ASSERT_EQ(Scenes().RowName(RowOf(kRowScene)),
                      States()[1].names.count(kRowScene) ? States()[1].names[kRowScene] : QString())
                << "not group 2's name of the scene";
        }
        const auto menuAtRow = [&] {
            return RightClickMenu(row.door == Door::WindowMenu ? Centre(row.chosen) : EmptyScreen());
        };
        const auto give = [&](unsigned id) -> bool {
            switch (row.door) {
            case Door::Ribbon:
                if (id == 33201) {
                    m_dialogs.Fake(QStringLiteral("CPingJieSettings"), IDOK, [](tagFrameDialogIo* io) { io->output = 1; });
                    if (!Ribbon(id))
                        return false;
                    return QTest::qWaitFor([this] { return !m_frame->IsTimerSet(CMainFrame::kResetWindowsTimer); },
                                           kWaitMs);
                }
                return Ribbon(id);
            case Door::WindowMenu:
            case Door::ScreenMenu: {
                const std::unique_ptr<QMenu> menu = menuAtRow();
                if (!menu)
                    return false;
                EnabledCommands(*menu, offered[row.door]);
                const QAction* action = CWallContextMenus::FindAction(*menu, id);
                if (!action || !action->isEnabled())
                    return false;
                return m_view->ViewCommands().SendCommand(id);
            }
            case Door::ScenesRowMenu: {
                Scenes().SelectScene(kRowScene, 0);
                const std::unique_ptr<QMenu> menu = Scenes().BuildContextMenu(kRowScene);
                EnabledCommands(*menu, offered[row.door]);
                const QAction* found = nullptr;
                for (const QAction* action : menu->actions()) {
                    if (action->data().toUInt() == id && action->isEnabled())
                        found = action;
                }
                if (!found)
                    return false;
                Scenes().OnCommand(static_cast<int>(id));
                return true;
            }
            case Door::ScenesDoubleClick:
                DoubleClickRow(kRowScene);
                return true;
            case Door::CaptionButton: {
                // Every press is a call, a double click's second too.
                CMyBCGPCaptionBar& bar = m_frame->m_wndSceneCaptionBar;
                QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetHotRect(static_cast<int>(id) - 1).center());
                return true;
            }
            case Door::HotKey: {
                int table = static_cast<int>(id);
                if (id <= CHotkeyManager::kLastSceneId && id != CHotkeyManager::kHelp && id != CHotkeyManager::kMaximiseAndCall
                    && id != CHotkeyManager::kRestoreBeforeScene)
                    table = CHotkeyManager::SceneKeyId(static_cast<int>(id));
                tagHotkey key;
                if (!keys.GetHotkey(table, &key))
                    return false;
                unsigned mods = 0;
                if (key.modifiers & CHotkeyManager::kAlt)
                    mods |= platform::kModAlt;
                if (key.modifiers & CHotkeyManager::kControl)
                    mods |= platform::kModControl;
                if (key.modifiers & CHotkeyManager::kShift)
                    mods |= platform::kModShift;
                platform::CHotkeyEvent pressed(table, mods, static_cast<unsigned>(key.vk));
                QCoreApplication::sendEvent(&Scenes(), &pressed);
                return true;
            }
            }
            return false;
        };
        if (row.bModule) {
            if (row.door == Door::Ribbon && !offered[Door::Ribbon].count(command))
                return;
            if (row.door == Door::ScreenMenu || row.door == Door::WindowMenu) {
                const std::unique_ptr<QMenu> menu = menuAtRow();
                if (!menu || !CWallContextMenus::FindAction(*menu, command))
                    return;
            }
        }
        if (row.chosen >= 0)
            ASSERT_NO_FATAL_FAILURE(ClickOn(row.chosen));
        if (row.first)
            ASSERT_TRUE(give(row.first)) << "the command before it";
        const std::array<GroupState, 2> before = States();
        const int reads = m_sim.CallCount(QStringLiteral("HT_QueryWindowList"));
        {
            testsupport::ModalScript script;
            std::unique_ptr<ConfirmDialogs> confirm;
            if (row.door == Door::ScreenMenu && command == kSyncMode) {
                // Synchronous, applied, then the dialog left.
                script.Then<CScreenSynMode>([](CScreenSynMode* d) {
                    d->SetChoice(0, 1);
                    d->OnApply();
                    d->reject();
                });
            } else if (row.door == Door::ScenesRowMenu
                       && (command == CScenesBar::ID_SAVE_SCENE || command == CScenesBar::ID_EDIT_SCENE)) {
                const QString name = command == CScenesBar::ID_SAVE_SCENE ? QStringLiteral("Evening") : QStringLiteral("Dusk");
                script.Then<CModifyScence>([name](CModifyScence* d) {
                    d->NameEdit()->setText(name);
                    d->accept();
                });
                confirm = std::make_unique<ConfirmDialogs>();
            } else if (row.door == Door::Ribbon && command == 33211) {
                script.Then<CScenseSavDialog>([&](CScenseSavDialog* d) {
                    savedId = d->IdEdit()->text().toInt();
                    savedName = d->NameEdit()->text();
                    d->SaveButton()->click();
                });
                confirm = std::make_unique<ConfirmDialogs>();
            } else {
                confirm = std::make_unique<ConfirmDialogs>();
            }
            ASSERT_TRUE(give(command)) << "not offered";
            QCoreApplication::processEvents();
        }
        if (row.door == Door::Ribbon && command >= 33321 && command <= 33324)
            EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList")), reads) << "choosing a wall read a list";
        // What the row says of each group, in the simulator and on disk.
        std::array<GroupState, 2> expected = before;
        if (row.change) {
            if (row.acts == Acts::Shown || row.acts == Acts::Every)
                row.change(expected[1]);
            if (row.acts == Acts::First || row.acts == Acts::Every)
                row.change(expected[0]);
        }
        const std::array<GroupState, 2> after = States();
        EXPECT_EQ(Describe(after[0]), Describe(expected[0])) << "group 1";
        EXPECT_EQ(Describe(after[1]), Describe(expected[1])) << "group 2";
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
        if (row.door == Door::WindowMenu && command == kWindowLock)
            EXPECT_EQ(On(0, 21).bLocked, 1) << "the lock does not show on Wall 2, which shows group 2 too";
        if (row.undo) {
            if (row.chosen >= 0)
                ASSERT_NO_FATAL_FAILURE(ClickOn(row.chosen));
            ConfirmDialogs again;
            ASSERT_TRUE(give(command));
            QCoreApplication::processEvents();
        }
    };

    // Every action of the doors listed before the menus are seen, then the menus' own as they are
    // built on the wall and the Scenes page.
    for (const Door door : {Door::Ribbon, Door::CaptionButton, Door::HotKey}) {
        if (!doors.count(door))
            continue;
        for (const unsigned command : std::set<unsigned>(offered[door])) {
            const Row* row = rowOf(door, command);
            ASSERT_NE(row, nullptr) << "no row for command " << command << " of " << DoorName(door);
            ASSERT_NO_FATAL_FAILURE(run(*row, command));
        }
    }
    for (const Row& row : rows) {
        if (!doors.count(row.door))
            continue;
        if (row.door == Door::WindowMenu || row.door == Door::ScreenMenu || row.door == Door::ScenesRowMenu
            || row.door == Door::ScenesDoubleClick)
            ASSERT_NO_FATAL_FAILURE(run(row, row.command));
    }
    // Each enabled item of each menu opened has its row.
    for (const auto& [door, commands] : offered) {
        if (!doors.count(door))
            continue;
        for (const unsigned command : commands)
            EXPECT_NE(rowOf(door, command), nullptr) << "no row for command " << command << " of " << DoorName(door);
    }
}

TEST_F(wallCommandsInTheGroupShown, EveryItemOfTheWallsMenusActsOnTheGroupItsRowSays)
{
    PlayDoors({Door::WindowMenu, Door::ScreenMenu});
}

TEST_F(wallCommandsInTheGroupShown, EveryCommandOfTheBasicPageAndTheSplicingOkActsOnTheGroupItsRowSays)
{
    PlayDoors({Door::Ribbon});
}

TEST_F(wallCommandsInTheGroupShown, EveryCaptionButtonAndHotKeyActsOnTheGroupItsRowSays)
{
    PlayDoors({Door::CaptionButton, Door::HotKey});
}

TEST_F(wallCommandsInTheGroupShown, EveryActionOfTheScenesPageActsOnTheGroupItsRowSays)
{
    PlayDoors({Door::ScenesRowMenu, Door::ScenesDoubleClick});
}

// ---- One record per group, whichever wall shows it -----------------------------------------

class aGroupHeldOnce : public wallCommandsInTheGroupShown {
protected:
    // The processor of `groups` groups connected, the bars shown, group 2 on Wall 1 after the
    // peer's call, Wall 1 chosen.
    void SecondGroupOnWallOne(int groups, Scene scene)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectTo(groups, scene));
        ASSERT_NO_FATAL_FAILURE(ShowBars());
        ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        if (g_nPanel != 0)
            ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
        QCoreApplication::processEvents();
    }
    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList")); }
    // The locks of the group as the lock file keeps them.
    std::set<int> LocksOf(int group) { return States()[static_cast<size_t>(group)].locks; }
    // The operator's Refresh of the wall, chosen first.
    void Refresh(int wall)
    {
        if (g_nPanel != wall)
            ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
        ASSERT_TRUE(Ribbon(33215));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(wall) == Held(m_view->m_wall.GroupShown(wall).Index()); },
                                    kWaitMs));
    }
    // A click on the window's body on the wall chosen, then the ribbon's Lock.
    void LockOn(int wall, int nPos)
    {
        if (g_nPanel != wall)
            ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const CRect& rc = On(wall, nPos).rcWindow;
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10));
        QCoreApplication::processEvents();
        ASSERT_EQ(On(wall, nPos).bSelected, 1);
        ASSERT_TRUE(Ribbon(33235));
    }
    // The window's command of its window menu on Wall 1.
    bool OnWindowMenu(int nPos, unsigned command)
    {
        ClickOn(nPos);
        const std::unique_ptr<QMenu> menu = RightClickMenu(Centre(nPos));
        const QAction* action = menu ? CWallContextMenus::FindAction(*menu, command) : nullptr;
        if (!action || !action->isEnabled())
            return false;
        return m_view->ViewCommands().SendCommand(command);
    }
};

// The Scenes page of Wall 1 showing group 2 lists group 2's scenes; its row menu's Save keeps the
// scene and its name for group 2, on the processor and on disk, whether or not group 1 has a scene
// of that number (whose name stays); the row keeps the name when another wall was chosen in between,
// offers what a stored scene offers, and its double click calls group 2's scene. On two and four
// groups.
TEST_F(aGroupHeldOnce, TheRowSaveKeepsTheSceneOfTheGroupTheWallShowsAndItsCallCallsIt)
{
    for (const int groups : {2, 4}) {
        for (const bool firstHasIt : {true, false}) {
            SCOPED_TRACE(testing::Message() << groups << " groups, group 1 " << (firstHasIt ? "has" : "has no")
                                            << " scene 11");
            ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(groups, Scene::WithRowScenes));
            if (!firstHasIt) {
                CSceneStore::GetInstance()->RemoveGroup(kRowScene, 0);
                m_frame->FollowShownGroup();
            }
            const std::array<GroupState, 2> before = States();
            ASSERT_EQ(Scenes().RowName(RowOf(kRowScene)), QStringLiteral("Noon")) << "not group 2's name";
            {
                testsupport::ModalScript script;
                script.Then<CModifyScence>([](CModifyScence* d) {
                    d->NameEdit()->setText(QStringLiteral("Evening"));
                    d->accept();
                });
                ConfirmDialogs prompts;
                ASSERT_TRUE(RowMenu(kRowScene, CScenesBar::ID_SAVE_SCENE));
            }
            // The processor's scene 11 of group 2 holds the windows Wall 1 showed; group 1's is as
            // it was, and so is its stored scene and its name, after a restart of the store.
            std::array<GroupState, 2> expected = before;
            expected[1].scenes[kRowScene - 1] = {20, 21};
            expected[1].names[kRowScene] = QStringLiteral("Evening");
            expected[1].stored[kRowScene] = {20, 21};
            const std::array<GroupState, 2> after = States();
            EXPECT_EQ(Describe(after[1]), Describe(expected[1])) << "group 2";
            EXPECT_EQ(Describe(after[0]), Describe(expected[0])) << "group 1";

            // The row names group 2's scene, and offers it as a stored scene, also after another wall.
            EXPECT_EQ(Scenes().RowName(RowOf(kRowScene)), QStringLiteral("Evening"));
            ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
            ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
            EXPECT_EQ(Scenes().RowName(RowOf(kRowScene)), QStringLiteral("Evening"));
            std::set<unsigned> offered;
            EnabledCommands(*Scenes().BuildContextMenu(kRowScene), offered);
            EXPECT_TRUE(offered.count(CScenesBar::ID_EDIT_SCENE) && offered.count(CScenesBar::ID_DELETE_SCENE));

            // Group 2 changes (window 21 closed), then the row's double click calls its scene.
            ClickButton(21, &tagWallWindow::rcBtnClose);
            ASSERT_EQ(Held(1).count(21), 0u);
            const Windows first = Held(0);
            ASSERT_NO_FATAL_FAILURE(DoubleClickRow(kRowScene));
            EXPECT_EQ(Held(1), (Windows{{20, kOtherInput}, {21, kInput}})) << "not group 2's scene 11";
            EXPECT_EQ(Held(0), first) << "group 1 changed";
            ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
        }
    }
}

// Locks are the group's: set on Wall 2 (group 2's own) they hold on Wall 1 after the peer's call
// shows group 2 there, set on Wall 1 showing group 2 they are kept under group 2 and hold on Wall 2;
// Close All on Wall 1 ends group 2's locks alone, and Refresh and scene calls keep the locks of the
// groups they leave.
TEST_F(aGroupHeldOnce, LocksHoldOnEveryWallThatShowsTheGroupAndGoWithItsWindowsOnly)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::Differing));
    ASSERT_NO_FATAL_FAILURE(ShowBars());
    // Window 0 of group 1 locked on Wall 1, window 20 of group 2 on Wall 2.
    ASSERT_NO_FATAL_FAILURE(LockOn(0, 0));
    ASSERT_NO_FATAL_FAILURE(LockOn(1, 20));
    EXPECT_EQ(LocksOf(0), (std::set<int>{0}));
    EXPECT_EQ(LocksOf(1), (std::set<int>{20}));

    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    EXPECT_EQ(On(0, 20).bLocked, 1) << "group 2's lock does not hold on Wall 1";
    // A drag of the locked window moves nothing.
    const std::vector<int> place = Screens(1, 20);
    DragBody(20, QPoint(ScreenWidth(), 0));
    EXPECT_EQ(Screens(1, 20), place);

    // A lock set on Wall 1 showing group 2 is group 2's, and holds on Wall 2.
    ASSERT_NO_FATAL_FAILURE(LockOn(0, 21));
    EXPECT_EQ(LocksOf(1), (std::set<int>{20, 21}));
    EXPECT_EQ(LocksOf(0), (std::set<int>{0}));
    EXPECT_EQ(On(1, 21).bLocked, 1) << "the lock does not hold on Wall 2";

    // A group-2 scene call (the peer's) keeps group 1's locks; Close All on Wall 1 ends group 2's.
    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    EXPECT_EQ(LocksOf(0), (std::set<int>{0}));
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    ASSERT_TRUE(Ribbon(33230));
    EXPECT_TRUE(Held(1).empty());
    EXPECT_EQ(LocksOf(1), (std::set<int>{}));
    EXPECT_EQ(LocksOf(0), (std::set<int>{0})) << "Close All on group 2 ended group 1's locks";

    // Refresh puts group 1 back on Wall 1 with its lock, and its window stays where it is.
    ASSERT_NO_FATAL_FAILURE(Refresh(0));
    EXPECT_EQ(m_view->m_wall.GroupShown(0).Index(), 0);
    EXPECT_EQ(On(0, 0).bLocked, 1);
    const std::vector<int> zero = Screens(0, 0);
    DragBody(0, QPoint(ScreenWidth(), 0));
    EXPECT_EQ(Screens(0, 0), zero);
    EXPECT_EQ(LocksOf(0), (std::set<int>{0}));
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
}

// The operator's own call of scene 10 (the Scenes page's double click and the caption bar's button,
// on Wall 2, group 2's own, and on Wall 1 showing group 2): the processor's copy differs from the
// program's (window 22), and every wall showing group 2 shows what the processor holds after it.
TEST_F(aGroupHeldOnce, TheOperatorsCallShowsWhatTheProcessorHoldsAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(2, Scene::Differing));
    const Windows first = Held(0);
    for (const bool caption : {false, true}) {
        for (const int wall : {1, 0}) {
            SCOPED_TRACE(testing::Message() << (caption ? "the caption bar" : "the Scenes page") << " on Wall "
                                            << wall + 1);
            ASSERT_NO_FATAL_FAILURE(ChooseWall(wall == 0 ? 1 : 0));
            ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
            // Group 2 changed first: window 21 closed.
            if (Held(1).count(21)) {
                ClickButton(21, &tagWallWindow::rcBtnClose, wall);
                ASSERT_EQ(Held(1).count(21), 0u);
            }
            if (caption) {
                CMyBCGPCaptionBar& bar = m_frame->m_wndSceneCaptionBar;
                QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetHotRect(kScene - 1).center());
                QCoreApplication::processEvents();
            } else {
                ASSERT_NO_FATAL_FAILURE(DoubleClickRow(kScene));
            }
            EXPECT_EQ(Held(1), (Windows{{20, kOtherInput}, {21, kInput}})) << "the processor's scene was not called";
            EXPECT_EQ(Shown(wall), Held(1)) << "the wall shows the program's copy";
            EXPECT_EQ(Shown(1 - wall), Held(1)) << "the other wall showing group 2";
            EXPECT_EQ(Held(0), first) << "group 1 changed";
            EXPECT_EQ(m_view->m_wall.GroupShown(0).Index(), 1);
        }
    }
}

// Walls showing one group agree without a read when chosen: after a scene call on Wall 2, and after
// another station's close that a Refresh of Wall 2 read, choosing Wall 1 (showing group 2) reads
// nothing and shows what group 2 holds, and a move there goes through.
TEST_F(aGroupHeldOnce, ChoosingAWallReadsNothingAndItShowsWhatItsGroupHolds)
{
    ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(2, Scene::WithRowScenes));
    // A scene call on Wall 2.
    ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
    ASSERT_NO_FATAL_FAILURE(DoubleClickRow(kRowScene));
    ASSERT_EQ(Held(1), (Windows{{30, kInput}}));
    int reads = ListReads();
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    EXPECT_EQ(ListReads(), reads) << "choosing Wall 1 read a list";
    EXPECT_EQ(Shown(0), Held(1));

    // Another station's close, read by a Refresh of Wall 2.
    ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
    const long other = ConnectLibrary();
    ASSERT_NE(other, -1);
    ASSERT_NE(HT_ShutDownWindow(other, 21), 0);
    HT_CloseConnection(other);
    ASSERT_NO_FATAL_FAILURE(Refresh(1));
    reads = ListReads();
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    EXPECT_EQ(ListReads(), reads) << "choosing Wall 1 read a list";
    EXPECT_EQ(Shown(0), Held(1)) << "Wall 1 still shows the window closed";
    // A move on Wall 1 goes to group 2's window as it stands.
    DragBody(20, QPoint(ScreenWidth(), 0));
    EXPECT_EQ(Screens(1, 20), (std::vector<int>{1, 1, 1, 1})) << Notice().toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
}

// Full Screen on a wall, a read of its group between (Refresh, here of the other wall showing it),
// then Restore: the window goes back where it was before the Full Screen. On Wall 1 showing group 2
// and on Wall 2, group 2's own.
TEST_F(aGroupHeldOnce, RestoreAfterAReadBringsTheWindowBackFromFullScreen)
{
    ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(2, Scene::Differing));
    for (const int wall : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "Wall " << wall + 1);
        ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
        ClickButton(21, &tagWallWindow::rcBtnFull, wall);
        ASSERT_EQ(Screens(1, 21), (std::vector<int>{0, 0, 2, 1}));
        ASSERT_NO_FATAL_FAILURE(Refresh(1));
        ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
        ClickButton(21, &tagWallWindow::rcBtnRestore, wall);
        EXPECT_EQ(Screens(1, 21), (std::vector<int>{2, 1, 2, 1})) << Notice().toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
    }
}

// The reset of every group (the Splicing Settings' OK) with group 1's reset refused: the operator is
// told, naming the group, in the status bar; the groups reset are not named.
TEST_F(aGroupHeldOnce, ARefusedResetIsToldNamingItsGroup)
{
    for (const int groups : {2, 4}) {
        SCOPED_TRACE(testing::Message() << groups << " groups");
        ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(groups, Scene::Differing));
        const Windows first = Held(0);
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ResetAllWindows")));
        ASSERT_NO_FATAL_FAILURE(ResetEveryGroup());
        EXPECT_EQ(Held(0), first);
        const QString texts[] = {m_frame->m_operatorNotices.Text(0), m_frame->m_operatorNotices.Text(1),
                                 m_frame->m_operatorNotices.Text(2)};
        EXPECT_TRUE(texts[0].contains(QStringLiteral("屏组1未能关闭全部窗口"))) << texts[0].toStdString();
        EXPECT_TRUE(texts[1].contains(QStringLiteral("屏組1未能關閉全部窗口"))) << texts[1].toStdString();
        EXPECT_TRUE(texts[2].contains(QStringLiteral("Screen group 1 did not close all windows"))) << texts[2].toStdString();
        EXPECT_FALSE(texts[2].contains(QStringLiteral("Screen group 2 did not close"))) << texts[2].toStdString();
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
    }
}

// The keys of a fixed scene (the 4K scene, scene 30) call it on group 1 by design, whichever wall is
// chosen: group 1 shows the scene on its own wall, and group 2's walls keep what they show; the key
// of scene 11 calls it on the group the wall chosen shows.
TEST_F(aGroupHeldOnce, TheKeysOfAFixedSceneCallGroupOneAndTheSceneKeysTheGroupShown)
{
    const int keysOf[] = {CHotkeyManager::kMaximiseAndCall, CHotkeyManager::kRestoreBeforeScene};
    for (const int key : keysOf) {
        for (const int wall : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "key " << key << " on Wall " << wall + 1);
            ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(3, Scene::WithRowScenes));
            CHotkeyManager& keys = CHotkeyManager::GetInstance();
            keys.m_mapHotkeys.clear();
            keys.PutHotkey(key, 0x74, CHotkeyManager::kControl);
            ASSERT_NO_FATAL_FAILURE(ChooseWall(wall));
            const Windows second = Held(1);
            const Windows third = Held(2);
            platform::CHotkeyEvent pressed(key, platform::kModControl, 0x74);
            QCoreApplication::sendEvent(&Scenes(), &pressed);
            QCoreApplication::processEvents();
            EXPECT_EQ(Held(0), (Windows{{5, kOtherInput}})) << "group 1 did not call the scene";
            EXPECT_EQ(Held(1), second);
            EXPECT_EQ(Held(2), third);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(0) == Held(0); }, kWaitMs)) << "Wall 1";
            ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
        }
    }
    // Scene 11's key on Wall 1 showing group 2 calls group 2's scene 11.
    ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(2, Scene::WithRowScenes));
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    keys.m_mapHotkeys.clear();
    keys.PutHotkey(CHotkeyManager::SceneKeyId(kRowScene), 0x31, CHotkeyManager::kControl);
    const Windows first = Held(0);
    platform::CHotkeyEvent pressed(CHotkeyManager::SceneKeyId(kRowScene), platform::kModControl, 0x31);
    QCoreApplication::sendEvent(&Scenes(), &pressed);
    QCoreApplication::processEvents();
    EXPECT_EQ(Held(1), (Windows{{30, kInput}}));
    EXPECT_EQ(Held(0), first);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
}

// A move of window 21 on Wall 1 showing group 2 that the processor refuses is told; the notice goes
// at the read that shows group 2: a Refresh of Wall 2, or the Connect after a Disconnect.
TEST_F(aGroupHeldOnce, ARefusedCommandsNoticeGoesAtTheReadThatShowsItsGroup)
{
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "Disconnect and Connect" : "Refresh of Wall 2");
        ASSERT_NO_FATAL_FAILURE(SecondGroupOnWallOne(2, Scene::Differing));
        const std::vector<int> place = Screens(1, 21);
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_MoveWindowEx")));
        DragBody(21, QPoint(-ScreenWidth(), 0));
        ASSERT_EQ(Screens(1, 21), place);
        const QString told = QStringLiteral("屏组2未能移动窗口21");
        ASSERT_TRUE(Notice().contains(told)) << Notice().toStdString();
        if (reconnect) {
            m_frame->Disconnect();
            EXPECT_TRUE(Notice().contains(told)) << Notice().toStdString();
            ASSERT_EQ(Connect(), 1);
        } else {
            ASSERT_NO_FATAL_FAILURE(Refresh(1));
        }
        EXPECT_FALSE(Notice().contains(told)) << Notice().toStdString();
    }
}

// Wall 1 showing group 2 after a peer's call, beside Wall 2 showing its own group 2.
class wallsShowingOneGroupAgree : public matrixGroupsWholeFrame {
protected:
    // Both walls show group 2 as the call left it, window 201 among its windows.
    void BothWallsShowTheSecondGroup()
    {
        ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::WithWindow201));
        ASSERT_NO_FATAL_FAILURE(PeerCallsTheSecondGroupsScene());
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsItsGroup(1));
        ASSERT_EQ(Held(1).count(kWindow201), 1u);
    }
    // Every number a wall shows.
    std::set<int> ShownNumbers() const
    {
        std::set<int> out;
        for (int panel = 0; panel < CWallPanels::kPanelCount; ++panel) {
            const std::set<int> numbers = Numbers(panel);
            out.insert(numbers.begin(), numbers.end());
        }
        return out;
    }
    int CountOn(int panel, int nPos) const
    {
        const auto& list = m_view->m_wall.windows[panel];
        return static_cast<int>(std::count_if(list.begin(), list.end(), [nPos](const tagWallWindow& w) { return w.nPos == nPos; }));
    }
    // The window closed by another station, on a link of its own.
    void AnotherStationCloses(int nPos)
    {
        const long other = ConnectLibrary();
        ASSERT_NE(other, -1);
        ASSERT_NE(HT_ShutDownWindow(other, nPos), 0);
        HT_CloseConnection(other);
    }
    // The processor itself no longer holds the window: its state loaded anew without it.
    void TheProcessorLoses(int nPos)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("changed.json"), Processor(2, Scene::WithWindow201, nPos)));
        ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("changed.json"))));
        ASSERT_EQ(Held(1).count(nPos), 0u);
    }
};

// Window 201 of group 2, which Wall 1 and Wall 2 both show, is closed on the other wall, by another
// station (Wall 2 refreshed, or not), or by the processor itself; then the operator drops an input
// on screen 3 of the wall: it opens there with the input dropped, at a number no group holds and no
// wall shows, and each wall showing group 2 shows exactly what group 2 holds once a read of the
// group (or the close itself) told the program. And the reverse, the drop on Wall 2. Group 1 never
// changes.
TEST_F(wallsShowingOneGroupAgree, ADropAfterAWindowClosedElsewhereOpensWhereDroppedAndTheWallsAgree)
{
    enum class Close { OnTheOtherWall, ByAnotherStation, ByTheProcessor };
    const struct {
        const char* name;
        Close close;
    } closes[] = {
        {"closed on the other wall", Close::OnTheOtherWall},
        {"closed by another station", Close::ByAnotherStation},
        {"closed by the processor itself", Close::ByTheProcessor},
    };
    for (const int dropped : {0, 1}) {
        const int other = 1 - dropped;
        for (const auto& c : closes) {
            SCOPED_TRACE(testing::Message() << c.name << ", the drop on Wall " << dropped + 1);
            ASSERT_NO_FATAL_FAILURE(BothWallsShowTheSecondGroup());
            const Windows first = Held(0);
            switch (c.close) {
            case Close::OnTheOtherWall:
                ASSERT_NO_FATAL_FAILURE(ChooseWall(other));
                ClickButton(kWindow201, &tagWallWindow::rcBtnClose, other);
                ASSERT_EQ(Held(1).count(kWindow201), 0u) << "the close went nowhere";
                EXPECT_EQ(Shown(other), Held(1)) << "the wall closed on";
                break;
            case Close::ByAnotherStation:
                ASSERT_NO_FATAL_FAILURE(AnotherStationCloses(kWindow201));
                // Wall 2 is its group's own: the operator's Refresh of it reads group 2 again.
                if (other == 1) {
                    ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
                    m_frame->ReloadGroupWindows();
                    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(1) == Held(1); }, kWaitMs));
                }
                break;
            case Close::ByTheProcessor:
                ASSERT_NO_FATAL_FAILURE(TheProcessorLoses(kWindow201));
                break;
            }
            if (g_nPanel != dropped)
                ASSERT_NO_FATAL_FAILURE(ChooseWall(dropped));
            // A close on the other wall, or one a Refresh of Wall 2 read, is in group 2's one record:
            // the wall chosen shows what group 2 holds, with no read of its own.
            const bool read = c.close == Close::OnTheOtherWall || (c.close == Close::ByAnotherStation && other == 1);
            if (read)
                EXPECT_EQ(Shown(dropped), Held(1)) << "the wall chosen after the close";

            const std::set<int> held = HeldNumbers();
            const std::set<int> shown = ShownNumbers();
            const int nPos = DropOnScreen(dropped, 2);
            ASSERT_GE(nPos, 0) << Notice().toStdString();
            EXPECT_FALSE(held.count(nPos)) << nPos << " is held by a group";
            EXPECT_FALSE(shown.count(nPos)) << nPos << " is shown on a wall";
            EXPECT_EQ(Held(1)[nPos], kInput) << "not the input dropped";
            EXPECT_EQ(Screens(1, nPos), (std::vector<int>{2, 0, 2, 0})) << "not where it was dropped";
            EXPECT_EQ(CountOn(dropped, nPos), 1);
            if (!read) {
                // Nothing has read group 2 since the window went behind the program's back: its
                // record still holds it until a read does, the operator's Refresh of Wall 2 here.
                EXPECT_EQ(CountOn(dropped, kWindow201), 1);
                ASSERT_NO_FATAL_FAILURE(ChooseWall(1));
                m_frame->ReloadGroupWindows();
                ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(1) == Held(1); }, kWaitMs));
                if (dropped != 1)
                    ASSERT_NO_FATAL_FAILURE(ChooseWall(dropped));
            }
            EXPECT_EQ(Shown(dropped), Held(1)) << "the wall dropped on";
            EXPECT_EQ(Held(0), first) << "group 1 changed";

            // The other wall, chosen, shows group 2 with the window dropped.
            ASSERT_NO_FATAL_FAILURE(ChooseWall(other));
            EXPECT_EQ(Shown(other), Held(1)) << "the other wall";
            EXPECT_EQ(m_view->m_wall.GroupShown(0).Index(), 1);
        }
    }
}

// The operator's scene Save (the ribbon's, its dialog confirmed with the id it offers) on Wall 1
// showing group 2: the processor keeps group 2's windows as group 2's scene, and so does the
// program's store, not group 1's; the scene is listed among group 2's; the peer's call of it after
// group 2 changed shows on Wall 1 what the processor holds, the windows saved.
TEST_F(wallsShowingOneGroupAgree, ASceneSaveOnAWallShowingTheSecondGroupIsThatGroupsScene)
{
    ASSERT_NO_FATAL_FAILURE(BothWallsShowTheSecondGroup());
    ASSERT_NO_FATAL_FAILURE(ChooseWall(0));
    const Windows saved = Held(1);
    const std::map<int, std::vector<int>> savedPlaces = m_sim.WindowsById(1);
    const Windows first = Held(0);
    const int id = CSceneStore::GetInstance()->FindFreeId(1);
    ASSERT_GT(id, 0);
    ASSERT_LE(id, CSceneStore::GetInstance()->GetDeviceSceneCount()) << "a scene the processor keeps";
    const bool groupOneHadIt = m_sim.Scene(id - 1, 0).value(QStringLiteral("present")).toBool();

    testsupport::ModalScript script;
    script.Then<CScenseSavDialog>([&](CScenseSavDialog* dialog) {
        EXPECT_EQ(dialog->IdEdit()->text().toInt(), id) << "not group 2's first free id";
        dialog->SaveButton()->click();
    });
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(33211));
    ASSERT_EQ(script.Done(), 1);

    // The processor's scene of group 2 holds the windows Wall 1 showed; group 1's is as it was.
    const QJsonObject scene = m_sim.Scene(id - 1, 1);
    ASSERT_TRUE(scene.value(QStringLiteral("present")).toBool()) << "group 2 has no scene " << id;
    std::map<int, std::vector<int>> onProcessor;
    for (const QJsonValue& v : scene.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject w = v.toObject();
        std::vector<int> values{w.value(QStringLiteral("card")).toInt()};
        for (const QJsonValue& r : w.value(QStringLiteral("rect")).toArray())
            values.push_back(r.toInt());
        onProcessor[w.value(QStringLiteral("id")).toInt()] = values;
    }
    EXPECT_EQ(onProcessor, savedPlaces);
    EXPECT_EQ(m_sim.Scene(id - 1, 0).value(QStringLiteral("present")).toBool(), groupOneHadIt);

    // The store: group 2's scene, the same windows on the same screens; group 1 has none.
    tagSceneGroup header;
    header.no = id;
    std::vector<tagSceneWindow> stored;
    ASSERT_EQ(CSceneStore::GetInstance()->GetSceneGroup(1, &header, &stored), 1) << "not stored for group 2";
    std::map<int, std::vector<int>> inStore;
    for (const tagSceneWindow& w : stored)
        inStore[w.nPos] = {w.signalsource, w.x0, w.y0, w.x1, w.y1};
    EXPECT_EQ(inStore, savedPlaces);
    tagSceneGroup none;
    none.no = id;
    std::vector<tagSceneWindow> unused;
    EXPECT_EQ(CSceneStore::GetInstance()->GetSceneGroup(0, &none, &unused), 0) << "stored for group 1";
    // The scenes bar lists a group's scenes from these headers.
    std::vector<tagSceneGroup> headers;
    CSceneStore::GetInstance()->GetGroupHeaders(1, headers);
    EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [id](const tagSceneGroup& h) { return h.no == id; }))
        << "not listed among group 2's scenes";

    // Group 2 changes (window 201 closed on Wall 1), then the peer calls the scene saved.
    ClickButton(kWindow201, &tagWallWindow::rcBtnClose);
    ASSERT_EQ(Held(1).count(kWindow201), 0u);
    m_peer.abort();
    ASSERT_TRUE(ConnectToService(m_peer, m_nServicePort));
    m_peer.write(QStringLiteral("<CALL,%1,1>").arg(id - 1).toLatin1());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Held(1) == saved && Shown(0) == saved; }, kWaitMs))
        << "the call did not show the windows saved";
    EXPECT_EQ(m_sim.WindowsById(1), savedPlaces);
    EXPECT_EQ(Held(0), first) << "group 1 changed";
}

// A window renamed with Set Window Name shows the name in its title at once, on the wall it was
// renamed on, which is drawn again, and on the other wall showing its group; the names file holds
// it for the next start. Window 201 of group 2, shown by Wall 1 and Wall 2.
class renamesFollowedEverywhere : public wallsShowingOneGroupAgree {
protected:
    // Counts the paints of the wall's view.
    class PaintCount : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };
    // The window's title as the wall draws it on the panel.
    QString Title(int panel, int nPos)
    {
        const tagWallWindow* w = m_view->m_wall.FindWindow(nPos, panel);
        if (!w)
            return QStringLiteral("<no window %1>").arg(nPos);
        tagWallWindow drawn = *w;
        return m_view->WindowCaptionText(drawn, panel);
    }
};

TEST_F(renamesFollowedEverywhere, AWindowRenamedShowsItsNameOnEveryWallShowingItsGroupAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(BothWallsShowTheSecondGroup());
    for (const int renamedOn : {0, 1}) {
        for (const QString& typed : {QStringLiteral("Lobby camera"), QStringLiteral("Stage left")}) {
            SCOPED_TRACE(testing::Message() << "renamed on Wall " << renamedOn + 1 << " as " << typed.toStdString());
            if (g_nPanel != renamedOn)
                ASSERT_NO_FATAL_FAILURE(ChooseWall(renamedOn));
            Choose(renamedOn, kWindow201);
            QCoreApplication::processEvents();
            PaintCount paints;
            m_view->viewport()->installEventFilter(&paints);
            {
                testsupport::ModalScript script;
                script.Then<CModifyControlName>([&](CModifyControlName* d) {
                    paints.paints = 0;
                    d->findChild<QLineEdit*>(QStringLiteral("id1872"))->setText(typed);
                    d->accept();
                });
                const std::unique_ptr<QMenu> menu = MenuAt(Centre(kWindow201));
                ASSERT_NE(menu, nullptr);
                const QAction* action = CWallContextMenus::FindAction(*menu, wallmenu::kWindowName);
                ASSERT_TRUE(action && action->isEnabled()) << "Set Window Name not offered";
                ASSERT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kWindowName));
                ASSERT_EQ(script.Done(), 1);
            }
            QCoreApplication::processEvents();
            m_view->viewport()->removeEventFilter(&paints);
            EXPECT_GT(paints.paints, 0) << "the wall was not drawn again";
            const QString title = QStringLiteral("Win-%1[%2]").arg(kWindow201).arg(typed);
            EXPECT_EQ(Title(renamedOn, kWindow201), title);
            // The other wall shows the same group: its title reads the same when it is drawn.
            const int other = 1 - renamedOn;
            ASSERT_NO_FATAL_FAILURE(ChooseWall(other));
            EXPECT_EQ(Title(other, kWindow201), title) << "Wall " << other + 1;
            CSignalSourceStore restarted;
            restarted.LoadWindowNames(theApp.g_strAppDir + QStringLiteral("Controllers/1/Config/WinName.txt"));
            tagWindowName stored;
            ASSERT_EQ(restarted.FindWindowName(renamedOn, kWindow201, &stored), 1) << "not in the names file";
            EXPECT_EQ(stored.strName, typed);
        }
    }
}


// ---- A row's dialog open while a change lands in the background ---------------------------------

class dialogsOutliveBackgroundChanges : public aGroupHeldOnce {
protected:
    void TearDown() override
    {
        SetPopupMenuHandler(m_menuBefore);
        aGroupHeldOnce::TearDown();
    }

    // A change that lands in the background, as its source makes it.
    struct Landing {
        BackgroundChange change;
        const char* name;
        std::function<void()> land;
    };
    std::vector<Landing> Landings()
    {
        // Scene 10 of group 1, the group Wall 1 shows (a Save of scene 11 leaves it as it is): the
        // processor's copy holds window 0 of the other input.
        const auto calledOnGroupOne = [this] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Held(0) == Windows{{0, kOtherInput}} && Shown(0) == Held(0); },
                                        kWaitMs))
                << "scene 10 did not land on group 1";
        };
        return {
            {BackgroundChange::SceneKey, "scene 10's hot key",
             [this, calledOnGroupOne] {
                 // As the desktop grab hands a pressed key over: posted to the page.
                 CHotkeyManager& keys = CHotkeyManager::GetInstance();
                 keys.m_mapHotkeys.clear();
                 keys.PutHotkey(CHotkeyManager::SceneKeyId(kScene), 0x31, CHotkeyManager::kControl | CHotkeyManager::kAlt);
                 QCoreApplication::postEvent(&Scenes(), new platform::CHotkeyEvent(CHotkeyManager::SceneKeyId(kScene),
                                                                                  platform::kModControl | platform::kModAlt, 0x31));
                 calledOnGroupOne();
             }},
            {BackgroundChange::FixedKey, "the key plug-in's call of scene 10",
             [this, calledOnGroupOne] {
                 // As the plug-in's request reaches the page: posted to its thread.
                 QMetaObject::invokeMethod(
                     &Scenes(), [this] { Scenes().OnHookCallScene(platform::kKeyHookCallScene, kScene); },
                     Qt::QueuedConnection);
                 calledOnGroupOne();
             }},
            {BackgroundChange::PeerCall, "a peer's call that turns Wall 1 to group 2",
             [this] { PeerCallsTheSecondGroupsScene(); }},
            {BackgroundChange::PeerCall, "a peer's call of scene 10 on group 1",
             [this, calledOnGroupOne] {
                 PeerSendsCall("<CALL,9,0>");
                 if (HasFatalFailure())
                     return;
                 calledOnGroupOne();
             }},
            {BackgroundChange::AlarmBox, "the alarm box's call of scene 10 on group 1",
             [this, calledOnGroupOne] {
                 std::atomic<bool> done{false};
                 std::thread call([this, &done] {
                     const CSceneCallerScope alarmBox(SceneCaller::AlarmBox, kScene);
                     m_view->CallSceneOnDevice(m_frame.get(), 0, kScene);
                     done = true;
                 });
                 const bool returned = QTest::qWaitFor([&] { return done.load(); }, kWaitMs);
                 call.join();
                 ASSERT_TRUE(returned) << "the alarm's call did not return";
                 calledOnGroupOne();
             }},
            {BackgroundChange::ReadRetry, "the retry's read of group 1, which another station changed",
             [this] {
                 // The processor's scene 1 of group 1 (window 5), called behind the program's back.
                 ASSERT_TRUE(HT_CallSceneByScrGroupID(g_lDeviceHandle, 0, 0));
                 tagUnreadGroup unread;
                 unread.nPanel = 0;
                 unread.nGroup = 0;
                 wallcmd::MarkGroupUnread(unread);
                 CWallChanges::Get().WantRetry(0);
                 ASSERT_TRUE(QTest::qWaitFor([&] { return !CWallChanges::Get().Unread(0) || m_view->HoldsReadOf(0); },
                                             kWaitMs))
                     << "the retry's read did not come back";
             }},
            {BackgroundChange::Restore, "the read-back of the walls after a restore",
             [this] {
                 // What the restore does once the controller it chose is connected.
                 m_frame->ReadWallsBack();
                 m_view->SelectPanel(g_nPanel, 1);
                 m_frame->FollowShownGroup();
             }},
        };
    }

    // How the operator opens the dialog on scene 11's row of group 1, and what it comes to at OK.
    struct Opening {
        unsigned command;          // the row menu's item chosen
        bool bLandsInMenu;         // the change lands while the menu is open
        int nDialogLanding;        // the change lands while this dialog of the command is open (from 0); -1 none
        // On group 1, the group it was opened for, whose windows were these at the name dialog's OK.
        std::function<void(GroupState&, const Listed& atOk)> effect;
    };
    std::map<RowDialog, Opening> Openings()
    {
        const auto renamed = [](GroupState& g, const Listed&) { g.names[kRowScene] = QStringLiteral("Dusk"); };
        // Saved: the processor's scene and the stored one hold group 1's windows as they are at OK.
        const auto saved = [](GroupState& g, const Listed& atOk) {
            std::set<int> ids;
            for (const std::vector<int>& w : atOk)
                ids.insert(w.front());
            g.scenes[kRowScene - 1] = ids;
            g.stored[kRowScene] = ids;
            g.names[kRowScene] = QStringLiteral("Evening");
        };
        const auto deleted = [](GroupState& g, const Listed&) {
            g.names.erase(kRowScene);
            g.stored.erase(kRowScene);
        };
        return {
            {RowDialog::ScenesRowMenu, {CScenesBar::ID_EDIT_SCENE, true, -1, renamed}},
            {RowDialog::ScenesSaveName, {CScenesBar::ID_SAVE_SCENE, false, 0, saved}},
            {RowDialog::ScenesSaveDone, {CScenesBar::ID_SAVE_SCENE, false, 1, saved}},
            {RowDialog::ScenesEditName, {CScenesBar::ID_EDIT_SCENE, false, 0, renamed}},
            {RowDialog::ScenesDeleteAsk, {CScenesBar::ID_DELETE_SCENE, false, 0, deleted}},
        };
    }

    // The operator opens the dialog on scene 11's row of group 1 with a right click, the change
    // lands while it is open, and OK (the name typed where one is asked) ends it.
    void Play(const Opening& opening, const Landing& landing)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::WithRowScenes));
        ASSERT_NO_FATAL_FAILURE(ShowBars());
        ASSERT_EQ(m_view->m_wall.GroupShown(0).Index(), 0);
        ASSERT_EQ(Scenes().RowName(RowOf(kRowScene)), QStringLiteral("Morning")) << "not group 1's name";
        const std::array<GroupState, 2> before = States();
        int landed = 0;
        const auto land = [&] {
            ++landed;
            landing.land();
        };
        m_menuBefore = SetPopupMenuHandler([&](QMenu& menu, const QPoint&) {
            if (opening.bLandsInMenu)
                land();
            for (const QAction* action : menu.actions()) {
                if (action->data().toUInt() == opening.command && action->isEnabled())
                    return static_cast<int>(opening.command);
            }
            ADD_FAILURE() << "the row's menu offers no command " << opening.command;
            return 0;
        });
        // The dialogs the command opens, in turn: the name dialog shows, the prompts ask the
        // program's prompt handler (the box's place while it is open).
        int opened = 0;
        Listed atOk = before[0].windows;
        const PromptHandler promptsBefore = SetPromptHandler([&](const QString&, PromptKind) {
            if (opened++ == opening.nDialogLanding)
                land();
            return true;
        });
        {
            testsupport::ModalScript script;
            script.Then<CModifyScence>([&](CModifyScence* d) {
                if (opened++ == opening.nDialogLanding)
                    land();
                atOk = ListOf(0);
                d->NameEdit()->setText(opening.command == CScenesBar::ID_SAVE_SCENE ? QStringLiteral("Evening")
                                                                                   : QStringLiteral("Dusk"));
                d->accept();
            });
            const QPoint at = RowCentre(kRowScene);
            QTest::mousePress(Scenes().viewport(), Qt::RightButton, Qt::NoModifier, at);
            QTest::mouseRelease(Scenes().viewport(), Qt::RightButton, Qt::NoModifier, at);
            QCoreApplication::processEvents();
        }
        SetPromptHandler(promptsBefore);
        SetPopupMenuHandler(m_menuBefore);
        m_menuBefore = {};
        ASSERT_EQ(landed, 1) << "the change did not land while the dialog was open";
        QCoreApplication::processEvents();

        // Group 1, which the dialog was opened for, as its command leaves it, with the windows the
        // change left it; group 2 as it was but for its windows.
        const std::array<GroupState, 2> after = States();
        std::array<GroupState, 2> expected = before;
        for (int g = 0; g < 2; ++g)
            expected[static_cast<size_t>(g)].windows = after[static_cast<size_t>(g)].windows;
        opening.effect(expected[0], atOk);
        EXPECT_EQ(Describe(after[0]), Describe(expected[0])) << "group 1";
        EXPECT_EQ(Describe(after[1]), Describe(expected[1])) << "group 2";
        ASSERT_NO_FATAL_FAILURE(ExpectEveryWallAsTheSimulator());
        // The page lists the names of the group Wall 1 shows, the operator's row still chosen.
        QCoreApplication::processEvents();
        const int shown = m_view->m_wall.GroupShown(0).Index();
        const std::map<int, QString>& names = after[static_cast<size_t>(shown)].names;
        const auto named = names.find(kRowScene);
        EXPECT_EQ(Scenes().RowName(RowOf(kRowScene)), named == names.end() ? QString() : named->second)
            << "the page shows group " << shown + 1;
        EXPECT_EQ(Scenes().RowSceneId(Scenes().SelectedRow()), kRowScene) << "the row chosen";
    }

    PopupMenuHandler m_menuBefore;
};

// Every dialog, prompt and menu the program opens from a row of a list, crossed with every change
// that can land while it is open (the program's own lists of both): the operator opens it on group
// 1's scene 11, the change lands, OK ends it. The program runs on, the command acts on group 1's
// scene 11 whatever the wall shows then, group 2's stays as it was, and the page shows the names
// of the group the wall shows with the operator's row chosen. A pair that cannot meet says why.
TEST_F(dialogsOutliveBackgroundChanges, EachRowsDialogActsOnWhatItWasOpenedForWhateverLandsMeanwhile)
{
    const std::map<RowDialog, Opening> openings = Openings();
    const std::vector<Landing> landings = Landings();
    for (const tagRowDialog& dialog : kRowDialogs) {
        const auto opening = openings.find(dialog.dialog);
        if (opening == openings.end()) {
            ADD_FAILURE() << "no case opens " << dialog.name << " of " << dialog.where;
            continue;
        }
        for (const tagBackgroundChange& change : kBackgroundChanges) {
            if (const char* why = WhyUnreachable(dialog.dialog, change.change)) {
                EXPECT_STRNE(why, "") << dialog.name << ", " << change.name;
                continue;
            }
            bool played = false;
            for (const Landing& landing : landings) {
                if (landing.change != change.change)
                    continue;
                played = true;
                SCOPED_TRACE(testing::Message() << dialog.name << " of " << dialog.where << ", " << landing.name);
                ASSERT_NO_FATAL_FAILURE(Play(opening->second, landing));
            }
            EXPECT_TRUE(played) << "no case lands " << change.name << " while " << dialog.name << " is open";
        }
    }
}


// The Scenes page sorted by name (a click on its column's title), scrolled down and a row chosen
// low in it; the store names group 1's scene 11 anew, and the operator's own call of scene 10 from
// the caption bar refills the page: it shows the new name, sorted among the others, still scrolled
// where it was and with the operator's row chosen. A call of scene 11 by the key plug-in chooses
// the row it called, and the refill after it keeps that.
TEST_F(dialogsOutliveBackgroundChanges, ARefillKeepsTheSortTheScrollAndTheRowChosen)
{
    ASSERT_NO_FATAL_FAILURE(ConnectTo(2, Scene::WithRowScenes));
    ASSERT_NO_FATAL_FAILURE(ShowBars());
    QHeaderView* titles = Scenes().header();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(titles->sectionViewportPosition(1) + 10, titles->height() / 2));
    constexpr int kLowRow = 100;
    const QPoint at = RowCentre(kLowRow);
    ASSERT_FALSE(at.isNull());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(Scenes().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(Scenes().RowSceneId(Scenes().SelectedRow()), kLowRow);
    const int scrolled = Scenes().verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0) << "the page did not scroll";
    const auto sortedByName = [&] {
        for (int row = 1; row < Scenes().RowCount(); ++row) {
            if (Scenes().RowName(row - 1).compare(Scenes().RowName(row)) > 0)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(sortedByName());

    ASSERT_TRUE(CSceneStore::GetInstance()->RenameScene(kRowScene, 0, QStringLiteral("Zenith")));
    CMyBCGPCaptionBar& bar = m_frame->m_wndSceneCaptionBar;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetHotRect(kScene - 1).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Scenes().RowName(RowOf(kRowScene)) == QStringLiteral("Zenith"); }, kWaitMs))
        << "the page was not refilled";
    EXPECT_TRUE(sortedByName()) << "the refill undid the sort";
    EXPECT_EQ(Scenes().verticalScrollBar()->value(), scrolled) << "the refill moved the page";
    EXPECT_EQ(Scenes().RowSceneId(Scenes().SelectedRow()), kLowRow) << "the refill lost the operator's row";

    ASSERT_TRUE(CSceneStore::GetInstance()->RenameScene(kRowScene, 0, QStringLiteral("Aurora")));
    QMetaObject::invokeMethod(
        &Scenes(), [this] { Scenes().OnHookCallScene(platform::kKeyHookCallScene, kRowScene); }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Scenes().RowName(RowOf(kRowScene)) == QStringLiteral("Aurora"); }, kWaitMs))
        << "the page was not refilled";
    EXPECT_TRUE(sortedByName()) << "the refill undid the sort";
    EXPECT_EQ(Scenes().RowSceneId(Scenes().SelectedRow()), kRowScene) << "the key's call did not choose its row";
}

}  // namespace matrixgroupswholeframetest
