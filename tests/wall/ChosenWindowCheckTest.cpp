// The check of a command of the operator's work against the window the operator chose, against the
// simulated processor: it refuses only a real change. A processor that aligns what the operator's
// own move sent, a list read before the operator's own open or move, and the mixed matrix's own
// way of taking a list make no window "another input or place"; on a matrix each group is checked
// as itself; a window a scene replaced is still refused, told and left alone.
#include "MatrixSimFixture.h"

#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/WorkerCall.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WindowDevice.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <vector>

namespace chosenwindowchecktest {

using walltest::MatrixSimFixture;

// Scene 10 (index 9), which the processor alone keeps.
constexpr int kScene = 10;

// The splicing processor's group 0 (3 x 2 screens of 1920 x 1080, no gaps) with window 0 of input
// 2 on screen 1, storing what it is sent aligned to 8 pixels; scene 10 gives window 0 input 3.
constexpr const char* kSplicing = R"({"processor": {"machine": "dual_mode", "windowAlign": 8,
    "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                   {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
    "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": [
        {"id": 0, "card": 2, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]}],
    "scenes": [{"index": 9, "group": 0, "windows": [
        {"id": 0, "card": 3, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]}]}})";

// The mixed matrix: window 1 lies across screens 1 and 2 without filling them.
constexpr const char* kMixedMatrix = R"({"processor": {"machine": "mix_matrix",
    "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1}],
    "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": [
        {"id": 1, "card": 2, "cut": [0, 0, 0, 0], "rect": [100, 50, 2000, 1000]}]}]}})";

// The simulated matrix, in whole screens: window 0 on group 0 (operator's group 1), window 20 on
// group 1 (group 2), whose scene 10 gives window 20 input 3 on screen 4.
constexpr const char* kSimMatrix = R"({"processor": {"machine": "sim_matrix",
    "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                   {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
    "groups": [
        {"group": 0, "enabled": 1, "cols": 3, "rows": 2, %1, "windows": [
            {"id": 0, "card": 2, "cut": [0, 0, 0, 0], "rect": [0, 0, 0, 0]}]},
        {"group": 1, "enabled": 1, "cols": 3, "rows": 2, %1, "windows": [
            {"id": 20, "card": 2, "cut": [0, 0, 0, 0], "rect": [1, 0, 1, 0]}]}],
    "scenes": [{"index": 9, "group": 1, "windows": [
        {"id": 20, "card": 3, "cut": [0, 0, 0, 0], "rect": [0, 1, 0, 1]}]}]}})";
constexpr const char* kResolution = R"("resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200,
    "refreshRate": 60, "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920,
    "hSyncWidth": 44, "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1})";

class chosenWindowCheck : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
        m_frame = std::make_unique<CMainFrame>();
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("/"));
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        view.SetSceneCallContext(&calls);
        AddSource(3);
    }
    void TearDown() override
    {
        m_hold.reset();
        m_frame.reset();
        MatrixSimFixture::TearDown();
        // What this link left belongs to it.
        CWallChanges::Get().NewLink();
    }

    // The simulator plays the scenario (the first time, connected as the view's device); the view
    // of the processor type shows nothing yet.
    void StartSim(int type, const QString& scenario)
    {
        if (!m_sim.IsRunning()) {
            ASSERT_NO_FATAL_FAILURE(ConnectSim(scenario));
        } else {
            ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
            ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenario.json"))));
        }
        context.nProcessorType = type;
        for (auto& list : view.m_wall.windows)
            list.clear();
    }
    void AddSource(int slot)
    {
        tagSourceRecord r;
        r.nSlotId = slot;
        r.nCardType = 2;
        commands.sources[0].push_back(r);
        commands.sourceModes[slot] = {};
    }

    // The group's list, read from the processor now; a scene's read (bSceneRoad) is shown on
    // panel 0, as the matrices show their groups.
    static tagGroupReadBack ReadNow(int panel, int group, bool sceneRoad = false)
    {
        tagUnreadGroup wanted;
        wanted.nPanel = panel;
        wanted.nGroup = group;
        wanted.bSceneRoad = sceneRoad;
        return wallcmd::ReadGroupBack(g_lDeviceHandle, wanted);
    }
    // The view shows what the processor lists, as a read in the background brings it.
    void ShowList(int panel, int group, bool sceneRoad = false)
    {
        tagGroupReadBack read = ReadNow(panel, group, sceneRoad);
        ASSERT_TRUE(read.bRead);
        view.TakeOperatorsRead(nullptr, std::move(read));
        ASSERT_FALSE(view.m_wall.windows[0].empty());
    }
    // A read comes back while the operator works on panel 0: held for the work's end.
    void Lands(tagGroupReadBack read)
    {
        ASSERT_TRUE(read.bRead);
        view.TakeBackgroundRead(nullptr, std::move(read), false);
        ASSERT_TRUE(view.HoldsReadOf(0)) << "the read was taken under the hand";
    }
    // The alarm box calls scene 10 on the group, as its thread does.
    void TheAlarmCallsTheScene(int group)
    {
        const int called = RunOnWorkerThread([&] {
            const CSceneCallerScope alarmBox(SceneCaller::AlarmBox, kScene);
            return view.CallSceneOnDevice(m_frame.get(), group, kScene);
        });
        ASSERT_EQ(called, 1);
    }

    tagWallWindow* Find(int nPos) { return view.m_wall.FindWindow(nPos, 0); }
    // The middle of the window's body, below its caption.
    CPoint Body(int nPos)
    {
        const CRect& rc = Find(nPos)->rcWindow;
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10};
    }
    // The window's body pressed and carried by `by`; `lands` happens half-way.
    void DragBody(int nPos, const CPoint& by, const std::function<void()>& lands = {})
    {
        QWidget* vp = view.viewport();
        const CPoint from = Body(nPos);
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {from.x, from.y});
        QTest::mouseMove(vp, {from.x + by.x / 2, from.y + by.y / 2});
        if (lands)
            lands();
        QTest::mouseMove(vp, {from.x + by.x, from.y + by.y});
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {from.x + by.x, from.y + by.y});
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::vector<int> SimRect(int nPos)
    {
        std::vector<int> rc;
        for (const QJsonValue& v : m_sim.Window(nPos).value(QStringLiteral("rect")).toArray())
            rc.push_back(v.toInt());
        return rc;
    }
    static std::vector<int> Rect(const CRect& rc) { return {rc.left, rc.top, rc.right, rc.bottom}; }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }
    QString Told() const { return m_prompts.Texts().join(QStringLiteral(" | ")); }
    // The refusal names the window (its wording aside).
    void ExpectToldOf(int nPos)
    {
        QCoreApplication::processEvents();
        ASSERT_EQ(m_prompts.Texts().size(), 1) << Told().toStdString();
        EXPECT_TRUE(m_prompts.Texts().first().contains(QString::number(nPos))) << Told().toStdString();
    }

    testsupport::PromptRecorder m_prompts;
    CSceneCallContext calls{context};
    std::unique_ptr<CMainFrame> m_frame;
    std::shared_ptr<void> m_hold;
};

// The processor keeps the window the operator moved 8-pixel aligned: a list read after that move,
// landing during the next drag of the window, lists it unchanged, and that drag is sent.
TEST_F(chosenWindowCheck, ADragOfAWindowAnAligningProcessorListsWhereTheOperatorMovedItIsSent)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(4, QString::fromLatin1(kSplicing)));
    ASSERT_NO_FATAL_FAILURE(ShowList(0, 0));
    DragBody(0, {77, 33});
    const std::vector<int> moved = SimRect(0);
    ASSERT_NE(moved, (std::vector<int>{0, 0, 1919, 1079})) << "the move was not sent";
    ASSERT_NE(moved, Rect(Find(0)->rcWall)) << "the processor kept the place as sent: nothing to align";
    const tagGroupReadBack afterTheMove = ReadNow(0, 0);
    const int moves = Moves();

    DragBody(0, {-51, 61}, [&] { Lands(afterTheMove); });
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
    EXPECT_EQ(Moves(), moves + 1) << "the drag was not sent";
    EXPECT_NE(SimRect(0), moved);
}

// A list read before the operator's own open or move, landing during the next drag of the window
// opened or moved, is older than what the operator sent: it refuses nothing.
TEST_F(chosenWindowCheck, AListReadBeforeTheOperatorsOwnOpenOrMoveRefusesNothing)
{
    struct Case {
        const char* name;
        std::function<int()> command;  // the window it leaves to drag
    };
    const Case cases[] = {
        {"an open drawn on screen 5",
         [&] {
             Drag({470, 430}, {780, 600}, {{600, 500}});
             return view.m_wall.windows[0].back().nPos;
         }},
        {"a move", [&] {
             DragBody(0, {77, 33});
             return 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartSim(4, QString::fromLatin1(kSplicing)));
        ASSERT_NO_FATAL_FAILURE(ShowList(0, 0));
        m_prompts.Forget();
        const tagGroupReadBack before = ReadNow(0, 0);
        const auto sent = m_sim.CallCount(QStringLiteral("HT_OpenWindow")) + Moves();
        const int nPos = c.command();
        ASSERT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")) + Moves(), sent + 1) << "not sent";
        ASSERT_FALSE(m_sim.Window(nPos).isEmpty());
        const int moves = Moves();
        const std::vector<int> placed = SimRect(nPos);

        DragBody(nPos, {-40, -45}, [&] { Lands(before); });
        EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
        EXPECT_EQ(Moves(), moves + 1) << "the drag was not sent";
        EXPECT_NE(SimRect(nPos), placed);
    }
}

// The mixed matrix takes a list in whole screens: its window, listed unchanged during the work,
// is still the one the operator chose.
TEST_F(chosenWindowCheck, OnTheMixedMatrixAnUnchangedListRefusesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(5, QString::fromLatin1(kMixedMatrix)));
    ASSERT_NO_FATAL_FAILURE(ShowList(0, 0, true));
    ASSERT_EQ(Rect(Find(1)->rcWall), (std::vector<int>{0, 0, 3839, 1079}));
    m_hold = view.HoldForOperator();
    ASSERT_NO_FATAL_FAILURE(Lands(ReadNow(0, 0, true)));
    EXPECT_TRUE(view.CommandReachesChosenWindow(0, 1));
    m_hold.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
}

// Panel 0 of the simulated matrix shows group 2's list (window 20) or group 1's (window 0): a
// scene call on group 2, or a list of group 2 that gives window 20 another place, refuses a
// command of the work to window 20 and to no window of group 1.
TEST_F(chosenWindowCheck, OnAMatrixAChangeOfTheSecondGroupRefusesOnlyItsOwnWindows)
{
    struct Case {
        const char* name;
        int shown;  // the group panel 0 shows
        int nPos;   // its window the command names
        bool scene; // the change: scene 10 called on group 2, else another station's move there
    };
    const Case cases[] = {
        {"a scene call on group 2, a window of group 2", 1, 20, true},
        {"a scene call on group 2, a window of group 1", 0, 0, true},
        {"a changed list of group 2, a window of group 2", 1, 20, false},
        {"a changed list of group 2, a window of group 1", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartSim(2, QString::fromLatin1(kSimMatrix).arg(QLatin1String(kResolution))));
        ASSERT_NO_FATAL_FAILURE(ShowList(0, c.shown, true));
        ASSERT_NE(Find(c.nPos), nullptr);
        m_prompts.Forget();
        m_hold = view.HoldForOperator();
        if (c.scene) {
            ASSERT_NO_FATAL_FAILURE(TheAlarmCallsTheScene(1));
        } else {
            tagWINCONTEXT moved;
            moved.nGroup = 1;
            moved.nWindowId = 20;
            moved.nInput = 2;
            moved.nLeft = moved.nRight = 2;
            ASSERT_NE(HT_MoveWindowEx(g_lDeviceHandle, &moved), 0);
            ASSERT_NO_FATAL_FAILURE(Lands(ReadNow(0, 1, true)));
        }
        const bool refused = c.shown == 1;
        EXPECT_EQ(view.CommandReachesChosenWindow(0, c.nPos), !refused);
        if (refused) {
            ExpectToldOf(c.nPos);
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
        }
        m_hold.reset();
        QCoreApplication::processEvents();
    }
}

// The alarm's scene gives window 0 another input during its drag: nothing is sent for it, the
// operator is told, and the processor keeps the scene's window.
TEST_F(chosenWindowCheck, AWindowASceneReplacedIsRefusedToldAndNotSent)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(4, QString::fromLatin1(kSplicing)));
    ASSERT_NO_FATAL_FAILURE(ShowList(0, 0));
    const int moves = Moves();
    QJsonObject scene;
    DragBody(0, {77, 33}, [&] {
        ASSERT_NO_FATAL_FAILURE(TheAlarmCallsTheScene(0));
        scene = m_sim.Window(0);
        ASSERT_EQ(scene.value(QStringLiteral("card")).toInt(), 3);
    });
    ExpectToldOf(0);
    EXPECT_EQ(Moves(), moves) << "the drag was sent";
    EXPECT_EQ(m_sim.Window(0), scene);
}

}  // namespace chosenwindowchecktest
