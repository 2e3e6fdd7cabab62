// The processor's windows change under the operator's hand: the alarm box's scene lands while a
// window is dragged by its caption, while the window menu shows, while "属性" is open and while a
// source is dragged over the wall; or another station changed the processor's windows and the
// retry's read of them comes back during a drag. Each time the wall's take of what the processor
// now has waits for the hand to let go; the command of that hand goes to no window but the one it
// chose: a window replaced or gone is told and left alone, a dropped source opens at a number the
// processor leaves free, and the wall ends as the processor lists it.
#include "RetryReadFixture.h"

#include "scenes/SceneStore.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WindowProp.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace pointertest {
namespace scenetakeswaitfortheoperatortest {

// Scene 10 (index 9) of group 0, which the processor alone keeps: Lobby camera on screen 1 as
// window 0 (where the wall has Control desk PC over screens 1 and 2), Weather map over screens 2
// and 3 as window 1 (its number and input kept, its place not), Control desk PC on screen 4 as
// window 3 (a number the wall leaves free); the decoder card's window 2 goes.
constexpr int kScene = 10;
constexpr const char* kSceneWindows = R"([{"index": 9, "group": 0, "windows": [
    {"id": 0, "card": 2, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
    {"id": 1, "card": 3, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [1920, 0, 5759, 1079]},
    {"id": 3, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 1080, 1919, 2159]}]}])";
constexpr int kControlDesk = 0;
constexpr int kWeatherMap = 1;
class sceneTakesWaitForTheOperator : public RetryReadFixture {
protected:
    void TearDown() override
    {
        if (m_call.joinable())
            m_call.join();
        RetryReadFixture::TearDown();
    }
    QString Scenario() override
    {
        QFile in(ProgramFixture::Scenario());
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
        QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
        processor[QStringLiteral("scenes")] = QJsonDocument::fromJson(kSceneWindows).array();
        root[QStringLiteral("processor")] = processor;
        const QString name = QStringLiteral("scene-wall.json");
        return m_home.Write(name, QJsonDocument(root).toJson()) ? m_home.File(name) : QString();
    }

    int Calls(const char* call) { return m_sim.CallCount(QString::fromLatin1(call)); }
    // Every window command the processor was sent.
    int Commands()
    {
        int count = 0;
        for (const char* call : {"HT_MoveWindowEx", "HT_ShutDownWindow", "HT_OpenWindow", "HT_TorbWindow",
                                 "HT_ChangeWindowSignalSource", "HT_ResetAllWindows"})
            count += Calls(call);
        return count;
    }
    // On the caption, left of its buttons.
    QPoint Caption(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({rc.left + 30, rc.top + 7});
    }

    // The alarm box's call of scene 10 on group 0, made as its polling thread makes it, while the
    // hand holds on: it has landed once the call returned and what it handed over has run. The
    // wall's take of it waits for the hand: the view still shows what it showed, and the take is
    // held.
    void TheAlarmsSceneLands()
    {
        const WallList shown = ViewList();
        std::atomic<bool> done{false};
        m_call = std::thread([this, &done] {
            const CSceneCallerScope alarmBox(SceneCaller::AlarmBox, kScene);
            Wall().CallSceneOnDevice(m_frame, 0, kScene);
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kWaitMs)) << "the scene call did not return";
        m_call.join();
        QCoreApplication::processEvents();
        ASSERT_EQ(m_sim.WindowsById(0).count(3), 1u) << "the processor did not take scene " << kScene;
        EXPECT_TRUE(Wall().HoldsReadOf(0)) << "the scene's take was not held for the hand";
        EXPECT_EQ(ViewList(), shown) << "the scene was taken into the view under the hand";
    }

    // Another station calls scene 10 behind the program's back; a refused Refresh leaves group 0
    // to the retry, whose read the simulator holds back: the hand takes hold meanwhile.
    void TheProcessorChangesAndItsReadIsOnItsWay()
    {
        ASSERT_TRUE(HT_CallSceneByScrGroupID(g_lDeviceHandle, kScene - 1, 0));
        ASSERT_NO_FATAL_FAILURE(StartARetryReadHeldBack());
    }
    void TheRetrysReadLandsHeld() { ASSERT_TRUE(TheRetrysReadCameBack()) << "the retry's read was not held for the hand"; }

    // The operator was told that window nPos of group 1 changed, with this text of the view.
    void ExpectTold(const char* text, int nPos, const QString& scene = QString())
    {
        QString told = QCoreApplication::translate("CExampleView", text).arg(QStringLiteral("1"), QString::number(nPos));
        if (!scene.isEmpty())
            told = told.arg(scene);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_prompts.Texts().contains(told); }, kWaitMs))
            << "not told \"" << told.toStdString() << "\": " << m_prompts.Texts().join(QStringLiteral(" | ")).toStdString();
    }
    void ExpectToldOfTheScene(int nPos)
    {
        ExpectTold("操作未发送: 屏组%1的窗口%2已被报警设备调用的场景%3取代", nPos, QString::number(kScene));
    }

    void ExpectTheWallAsTheProcessorListsIt()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ViewList() == m_sim.WindowsById(0) && !CWallChanges::Get().Unread(0) && !Wall().HoldsReadOf(0); },
            kWaitMs));
        EXPECT_EQ(ViewList(), m_sim.WindowsById(0));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // The window menu opened on the window's body: where its item of that command is.
    void OpenWindowMenu(int pos, unsigned command, QPoint* item)
    {
        m_pointer.Click(Body(pos));
        ASSERT_EQ(Find(pos)->bSelected, 1);
        QMenu* menu = RightClickForMenu(Body(pos), kWaitMs);
        ASSERT_NE(menu, nullptr) << "no window menu";
        QAction* action = CWallContextMenus::FindAction(*menu, command);
        ASSERT_NE(action, nullptr);
        *item = menu->mapToGlobal(menu->actionGeometry(action).center());
    }

    // A caption drag of the window, during which `lands` happens, released on the screen.
    void DragByCaption(int pos, int screen, const std::function<void()>& lands)
    {
        const QPoint grab = Caption(pos);
        m_pointer.MoveTo(grab, 4);
        m_pointer.Press();
        m_pointer.MoveTo(grab + QPoint(20, 20), 4);
        lands();
        m_pointer.MoveTo(ScreenCentre(screen), 8);
        m_pointer.Release();
    }

    std::thread m_call;
};

TEST_F(sceneTakesWaitForTheOperator, AWindowTheSceneReplacedOrKeptIsNotMovedWhereTheHandLetsGo)
{
    struct Case {
        const char* name;
        int window;  // dragged by its caption
        int screen;  // released over it
    };
    const Case cases[] = {
        {"the window the scene replaced (another input)", kControlDesk, 6},
        {"the window whose number and input the scene keeps", kWeatherMap, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (m_sim.WindowsById(0).count(3)) {
            // The scene of the case before is gone: the wall as the demo starts it.
            ASSERT_TRUE(m_sim.Load(Scenario()));
            m_frame->ReloadGroupWindows();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ViewList() == m_sim.WindowsById(0); }, kWaitMs));
        }
        m_prompts.Forget();
        const int commands = Commands();
        WallList scene;
        DragByCaption(c.window, c.screen, [&] {
            ASSERT_NO_FATAL_FAILURE(TheAlarmsSceneLands());
            scene = m_sim.WindowsById(0);
        });
        ExpectToldOfTheScene(c.window);
        ExpectTheWallAsTheProcessorListsIt();
        EXPECT_EQ(Commands(), commands) << "the release sent a window command";
        EXPECT_EQ(m_sim.WindowsById(0), scene) << "a window of the scene changed";
    }
}

TEST_F(sceneTakesWaitForTheOperator, AScenePollingStepDuringADragMovesNoWindow)
{
    // Scene 10 as the program keeps it too, so that the polling step rebuilds from it.
    tagSceneGroup header;
    header.no = kScene;
    header.columncount = 3;
    header.rowcount = 2;
    header.HResolute = 1920;
    header.VResolute = 1080;
    std::vector<tagSceneWindow> stored;
    for (const auto& [id, card, l, t, r, b] : {std::array<int, 6>{0, 2, 0, 0, 1919, 1079},
                                               std::array<int, 6>{1, 3, 1920, 0, 5759, 1079},
                                               std::array<int, 6>{3, 1, 0, 1080, 1919, 2159}}) {
        tagSceneWindow w;
        w.nPos = id;
        w.signalsource = card;
        w.mediatype = 9;
        w.RealDataLeft = l;
        w.RealDataTop = t;
        w.RealDataRight = r;
        w.RealDataBottom = b;
        w.src_hsize = 1920;
        w.src_vsize = 1080;
        stored.push_back(w);
    }
    ASSERT_TRUE(CSceneStore::GetInstance()->SaveSceneGroup(4, 0, header, stored));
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

}  // namespace scenetakeswaitfortheoperatortest
}  // namespace pointertest
