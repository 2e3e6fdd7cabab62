// Window commands on a two-group simulated matrix, against the simulator: once a scene called on the
// second group puts that group's windows on the wall, a move, a resize, a Full Screen, a layer
// change, a close and a drop there go to the second group, and are counted and told against it;
// once the operator reads the first group back, they go to the first group again.
#include "MatrixSimFixture.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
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
#include <QTest>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace matrixgroupcommandstest {

using walltest::MatrixSimFixture;

// Scene 10 (index 9), which the processor alone keeps.
constexpr int kScene = 10;

// The simulated matrix, in whole screens of 1920 x 1080: group 0 (the operator's group 1) holds
// window 0 on screen 1 and window 200, the first number of group 1's own range, on screen 3;
// group 1 (group 2) holds window 20 on screen 2, which its scene 10 puts on screen 4 with input 3.
// The processor's numbers name a window whatever its group.
constexpr const char* kTwoGroups = R"({"processor": {"machine": "sim_matrix",
    "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                   {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
    "groups": [
        {"group": 0, "enabled": 1, "cols": 3, "rows": 2, %1, "windows": [
            {"id": 0, "card": 2, "cut": [0, 0, 0, 0], "rect": [0, 0, 0, 0]},
            {"id": 200, "card": 2, "cut": [0, 0, 0, 0], "rect": [2, 0, 2, 0]}]},
        {"group": 1, "enabled": 1, "cols": 3, "rows": 2, %1, "windows": [
            {"id": 20, "card": 2, "cut": [0, 0, 0, 0], "rect": [1, 0, 1, 0]}]}],
    "scenes": [{"index": 9, "group": 1, "windows": [
        {"id": 20, "card": 3, "cut": [0, 0, 0, 0], "rect": [0, 1, 0, 1]}]}]}})";
constexpr const char* kResolution = R"("resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200,
    "refreshRate": 60, "hFrontPorch": 88, "vFrontPorch": 4, "height": 1080, "width": 1920,
    "hSyncWidth": 44, "vSyncWidth": 5, "hPolarity": 1, "vPolarity": 1})";

// What the wall shows on panel 0 when the command comes.
enum class Shown {
    SecondGroupsScene,  // the scene called on group 2
    FirstGroupAgain,    // after that scene, the operator's own read of group 1
};

class matrixGroupCommands : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
        m_frame = std::make_unique<CMainFrame>();
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("/"));
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        view.SetSceneCallContext(&calls);
        tagSourceRecord r;
        r.nSlotId = 3;
        r.nCardType = 2;
        commands.sources[0].push_back(r);
        commands.sourceModes[3] = {};
        m_noticesBefore = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (notice.failure == DeviceFailure::WindowCommand && !notice.args.isEmpty())
                (bSucceeded ? m_taken : m_failed).push_back(notice.args.first().toInt());
        });
    }
    void TearDown() override
    {
        SetOperatorNoticeHandler(m_noticesBefore);
        m_frame.reset();
        MatrixSimFixture::TearDown();
        // What this link left belongs to it.
        CWallChanges::Get().NewLink();
    }

    // The simulator plays the two groups anew; panel 0 shows what `shown` says, nothing selected,
    // nothing told.
    void Start(Shown shown, SceneCaller caller = SceneCaller::AlarmBox)
    {
        const QString scenario = QString::fromLatin1(kTwoGroups).arg(QLatin1String(kResolution));
        if (!m_sim.IsRunning()) {
            ASSERT_NO_FATAL_FAILURE(ConnectSim(scenario));
        } else {
            ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
            ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenario.json"))));
        }
        context.nProcessorType = 2;
        for (auto& list : view.m_wall.windows)
            list.clear();
        ASSERT_NO_FATAL_FAILURE(OperatorReads(0));
        ASSERT_NO_FATAL_FAILURE(SceneCalledOnTheSecondGroup(caller));
        if (shown == Shown::FirstGroupAgain)
            ASSERT_NO_FATAL_FAILURE(OperatorReads(0));
        for (tagWallWindow& w : view.m_wall.windows[0])
            w.bSelected = 0;
        m_taken.clear();
        m_failed.clear();
        m_prompts.Forget();
    }
    // The operator's own read of the group onto panel 0.
    void OperatorReads(int group)
    {
        tagUnreadGroup wanted;
        wanted.nPanel = 0;
        wanted.nGroup = group;
        wanted.bSceneRoad = group != 0;
        tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, wanted);
        ASSERT_TRUE(read.bRead);
        view.TakeOperatorsRead(nullptr, std::move(read));
        ASSERT_NE(Find(group == 0 ? 0 : 20), nullptr);
    }
    // Scene 10 called on group 2 by the caller's thread; panel 0 then shows window 20 on screen 4.
    void SceneCalledOnTheSecondGroup(SceneCaller caller)
    {
        const int called = RunOnWorkerThread([&] {
            const CSceneCallerScope scope(caller, kScene);
            return view.CallSceneOnDevice(m_frame.get(), 1, kScene);
        });
        ASSERT_EQ(called, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Find(20) && !Find(0); })) << "the wall does not show the scene";
    }

    tagWallWindow* Find(int nPos) { return view.m_wall.FindWindow(nPos, 0); }
    tagWallWindow& Chosen(int nPos)
    {
        for (tagWallWindow& w : view.m_wall.windows[0])
            w.bSelected = w.nPos == nPos ? 1 : 0;
        return *Find(nPos);
    }
    // The window's body carried by `by` view pixels.
    void DragBody(int nPos, const CPoint& by)
    {
        const CRect& rc = Find(nPos)->rcWindow;
        const CPoint from{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 20};
        Drag(from, {from.x + by.x, from.y + by.y}, {{from.x + by.x / 4, from.y + by.y / 4}, {from.x + by.x / 2, from.y + by.y / 2}});
        QCoreApplication::processEvents();
    }
    // The chosen window's right-edge handle carried by `dx` view pixels.
    void DragRightEdge(int nPos, int dx)
    {
        const CRect& rc = Chosen(nPos).rcWindow;
        const int y = (rc.top + rc.bottom) / 2 + 10;
        Drag({rc.right, y}, {rc.right + dx, y}, {{rc.right + dx / 4, y}, {rc.right + dx / 2, y}});
        QCoreApplication::processEvents();
    }
    void ClickButton(int nPos, CRect tagWallWindow::*button)
    {
        const CRect rc = Chosen(nPos).*button;
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        QCoreApplication::processEvents();
    }
    // A window of the input given to screen `screen` (from 1) as the source tree's open gives it;
    // the number it opened with, -1 when it did not.
    int OpenOnScreen(int screen, int input)
    {
        const int col = (screen - 1) % 3;
        const int row = (screen - 1) / 3;
        tagWallWindow item;
        item.rcWindow = {40 + 400 * col + 50, 175 + 225 * row + 50, 40 + 400 * col + 350, 175 + 225 * row + 175};
        item.nPos = -1;
        item.nSource = input;
        item.nKind = 2;
        item.nGroup = 0;
        return view.SendWindowToDevice(item, 1, 1, 0, 0) ? view.m_wall.windows[0].back().nPos : -1;
    }

    // The processor's windows of the group: number and screens.
    std::map<int, std::vector<int>> Group(int group)
    {
        std::map<int, std::vector<int>> out;
        for (const QJsonValue& v : m_sim.Windows(group)) {
            std::vector<int> rc;
            for (const QJsonValue& e : v.toObject().value(QStringLiteral("rect")).toArray())
                rc.push_back(e.toInt());
            out[v.toObject().value(QStringLiteral("id")).toInt()] = rc;
        }
        return out;
    }
    static std::array<unsigned, 4> Commanded() { return CWallChanges::Get().Stamp().commanded; }
    QString Told() const { return m_prompts.Texts().join(QStringLiteral(" | ")); }

    testsupport::PromptRecorder m_prompts;
    CSceneCallContext calls{context};
    std::unique_ptr<CMainFrame> m_frame;
    OperatorNoticeHandler m_noticesBefore;
    std::vector<int> m_taken;   // the groups (from 1) a window command was taken on, as told
    std::vector<int> m_failed;  // the groups a window command failed on, as told
};

// A move, a resize and a Full Screen of the window the wall shows change that window in the group
// the wall shows, and only there; each is counted and told against that group.
TEST_F(matrixGroupCommands, AMoveAResizeAndAFullScreenChangeTheGroupTheWallShows)
{
    struct Command {
        const char* name;
        std::function<void(int nPos)> run;
        std::vector<int> screens;  // where the window then is, from screen 4 or screen 1
        std::vector<int> screensOfFirst;
    };
    const Command commands[] = {
        {"a move onto the next screen", [this](int n) { DragBody(n, {400, 0}); },
         {1, 1, 1, 1}, {1, 0, 1, 0}},
        {"a resize over the next screen", [this](int n) { DragRightEdge(n, 160); },
         {0, 1, 1, 1}, {0, 0, 1, 0}},
        {"a Full Screen", [this](int n) { ClickButton(n, &tagWallWindow::rcBtnFull); },
         {0, 0, 2, 1}, {0, 0, 2, 1}},
    };
    struct Case {
        const char* name;
        Shown shown;
        SceneCaller caller;
    };
    const Case cases[] = {
        {"the alarm box's scene on group 2", Shown::SecondGroupsScene, SceneCaller::AlarmBox},
        {"a peer's scene on group 2", Shown::SecondGroupsScene, SceneCaller::Peer},
        {"the polling's scene on group 2", Shown::SecondGroupsScene, SceneCaller::Polling},
        {"group 1 read again after the alarm box's scene", Shown::FirstGroupAgain, SceneCaller::AlarmBox},
    };
    for (const Case& c : cases) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + command.name);
            ASSERT_NO_FATAL_FAILURE(Start(c.shown, c.caller));
            const bool second = c.shown == Shown::SecondGroupsScene;
            const int group = second ? 1 : 0;
            const int nPos = second ? 20 : 0;
            auto expected = Group(group);
            const auto other = Group(1 - group);
            expected[nPos] = second ? command.screens : command.screensOfFirst;
            const auto before = Commanded();

            command.run(nPos);

            EXPECT_EQ(Group(group), expected);
            EXPECT_EQ(Group(1 - group), other);
            EXPECT_GT(Commanded()[group], before[group]) << "not counted on its group";
            EXPECT_EQ(Commanded()[1 - group], before[1 - group]) << "counted on the other group";
            EXPECT_EQ(m_taken, std::vector<int>{group + 1});
            EXPECT_TRUE(m_failed.empty());
            EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
        }
    }
}

// A close or a layer change goes by the window's number alone: it is counted and told against the
// group whose window the wall shows.
TEST_F(matrixGroupCommands, ACloseAndALayerChangeAreCountedAndToldAgainstTheGroupTheWallShows)
{
    struct Command {
        const char* name;
        std::function<void(int nPos)> run;
        bool closes;
    };
    const Command commands[] = {
        {"the caption's close",
         [this](int n) { ClickButton(n, &tagWallWindow::rcBtnClose); }, true},
        {"to the top", [this](int n) { EXPECT_EQ(view.BringWindowToTop(*Find(n)), 1); },
         false},
        {"to the bottom",
         [this](int n) { EXPECT_EQ(view.SendWindowToBottom(*Find(n)), 1); }, false},
    };
    for (const Shown shown : {Shown::SecondGroupsScene, Shown::FirstGroupAgain}) {
        for (const Command& command : commands) {
            const bool second = shown == Shown::SecondGroupsScene;
            SCOPED_TRACE(std::string(second ? "group 2 shown, " : "group 1 shown again, ") + command.name);
            ASSERT_NO_FATAL_FAILURE(Start(shown));
            const int group = second ? 1 : 0;
            const int nPos = second ? 20 : 0;
            const auto other = Group(1 - group);
            const auto before = Commanded();

            command.run(nPos);

            EXPECT_EQ(Group(group).count(nPos), command.closes ? 0u : 1u);
            EXPECT_EQ(Find(nPos) == nullptr, command.closes);
            EXPECT_EQ(Group(1 - group), other);
            EXPECT_GT(Commanded()[group], before[group]) << "not counted on its group";
            EXPECT_EQ(Commanded()[1 - group], before[1 - group]) << "counted on the other group";
            EXPECT_EQ(m_taken, std::vector<int>{group + 1});
            EXPECT_TRUE(m_failed.empty());
        }
    }
}

// An input dropped on a free screen of the wall opens there in the group the wall shows, with a
// number of that group's own range that no group of the processor holds (window 200 is group 1's);
// the new window's next move goes to that group too.
TEST_F(matrixGroupCommands, ADropOpensInTheGroupTheWallShowsWithANumberNoGroupHolds)
{
    for (const Shown shown : {Shown::SecondGroupsScene, Shown::FirstGroupAgain}) {
        const bool second = shown == Shown::SecondGroupsScene;
        SCOPED_TRACE(second ? "group 2 shown" : "group 1 shown again");
        ASSERT_NO_FATAL_FAILURE(Start(shown));
        const int group = second ? 1 : 0;
        const auto before = Group(group);
        const auto other = Group(1 - group);
        std::set<int> held;
        for (int g = 0; g < 2; ++g) {
            for (const auto& [id, rc] : Group(g))
                held.insert(id);
        }

        // Screen 5 is free on either wall.
        const int nPos = OpenOnScreen(5, 3);
        ASSERT_GE(nPos, 0) << "not opened; told: " << Told().toStdString();
        EXPECT_FALSE(held.count(nPos)) << nPos << " is held already";
        if (second)
            EXPECT_TRUE(nPos >= 200 && nPos < 456) << nPos << " is not of group 2's range";
        auto expected = before;
        expected[nPos] = {1, 1, 1, 1};
        EXPECT_EQ(Group(group), expected);
        EXPECT_EQ(Group(1 - group), other);
        EXPECT_EQ(m_taken, std::vector<int>{group + 1});

        m_taken.clear();
        DragBody(nPos, {400, 0});
        expected[nPos] = {2, 1, 2, 1};
        EXPECT_EQ(Group(group), expected);
        EXPECT_EQ(Group(1 - group), other);
        EXPECT_EQ(m_taken, std::vector<int>{group + 1});
        EXPECT_TRUE(m_failed.empty());
        EXPECT_TRUE(m_prompts.Texts().isEmpty()) << Told().toStdString();
    }
}

}  // namespace matrixgroupcommandstest
