// What a scene call of the alarm and remote road leaves when other work overtook it while the
// processor was called: the simulated matrix's routes follow the scene call the processor took
// last (a re-read changes nothing of that; a newer scene call's own matrix call stands), and a
// Refresh after a scene read-back that failed rebuilds the group with the operator's locks, as
// any Refresh does. Against the simulated processor and matrix switcher, with the whole frame.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "devices/deviceex/DeviceEx.h"
#include "frame/MyBCGPCaptionBar.h"
#include "matrix/MatrixManager.h"
#include "matrix/SimMatrixRecord.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace scenecalloutcomestest {

using wallreads::kProcessorOnlyScene;
using wallreads::WallList;

using wallreads::kSharedScene;
constexpr int kWaitMs = 20000;
// The processor's answer to the first scene call held this long: the work that overtakes the
// call comes meanwhile.
constexpr int kHeldMs = 1500;
// Output 1 of matrix 1 before any scene, in matrix scene 10 and in matrix scene 3.
constexpr int kOldInput = 7;
constexpr int kScene10Input = 5;
constexpr int kScene3Input = 6;

// The basic processor with scenes 10 and 3 on group 0, a matrix switcher at address 1 beside it.
class SceneCallFixture : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        // Long enough for every held answer.
        SetCallTimeouts(4000);
        // The retry reads nothing while a test runs: what is read is what the test reads.
        CUnreadRetry::SetSecondForTests(60000);
        CSceneStore::GetInstance()->SetFolder(m_folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
        wallreads::StoreSharedScene();
        // The matrix switcher may listen first: the processor's own port.
        UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.TcpPort(QStringLiteral("processor"))}});
        g_nPanel = 0;
        SetMainWindow(m_frame.get());
        m_frame->CreateStatusBar();
        ASSERT_TRUE(m_frame->CreateSceneCaptionBar());
        m_frame->resize(1240, 500);
        m_frame->show();
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_EQ(ViewWindows(), SimWindows());
    }

    void TearDown() override
    {
        m_first.Join();
        m_second.Join();
        m_frame->StopConnectThread();
        wallreads::ForgetScenesAndReads();
        ConnectViewTest::TearDown();
    }

    QString Scenario() override
    {
        QJsonObject root = wallreads::BasicWorldWithScene3();
        root[QStringLiteral("matrixSwitcher")] = QJsonDocument::fromJson(R"({"matrices": [
            {"address": 1, "inputs": 16, "outputs": 16, "crosspoints": [{"output": 1, "input": 1}]}]})")
                                                     .object();
        const QString name = QStringLiteral("scene-calls.json");
        return m_folder.Write(name, QJsonDocument(root).toJson()) ? m_folder.File(name) : QString();
    }

    // Matrix 1 of the controller is the simulator's, over TCP; its scenes 10 and 3 route inputs 5
    // and 6 to output 1, which shows input 7 now.
    void UseSimulatedMatrix()
    {
        DeviceExSetDevPath(1);
        ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(1, 1, 2, m_sim.TcpPort(QStringLiteral("matrixSwitcher")))),
                  1);
        CMatrixManager& matrices = CMatrixManager::GetInstance();
        matrices.SetControllerPaths(m_folder.Path(), 1);
        matrices.Reload();
        for (const auto& [scene, input] : {std::pair{kProcessorOnlyScene, kScene10Input}, {kSharedScene, kScene3Input}}) {
            ASSERT_EQ(matrices.SwitchChannel(1, input, 1), 1);
            ASSERT_EQ(matrices.SaveScene(1, scene), 1);
            ASSERT_TRUE(QTest::qWaitFor(
                [&, scene = scene, input = input] { return SimMatrixScene(scene)[1] == input; }, kWaitMs));
        }
        ASSERT_EQ(matrices.SwitchChannel(1, kOldInput, 1), 1);
        ASSERT_EQ(Output1(), kOldInput);
    }

    // The crosspoints (output -> input) of the simulated matrix's scene.
    std::map<int, int> SimMatrixScene(int scene)
    {
        std::map<int, int> out;
        for (const QJsonValue& m : m_sim.RoleState(QStringLiteral("matrixSwitcher"))["matrices"].toArray()) {
            for (const QJsonValue& s : m["scenes"].toArray()) {
                if (s["scene"].toInt() == scene) {
                    for (const QJsonValue& c : s["crosspoints"].toArray())
                        out[c["output"].toInt()] = c["input"].toInt();
                }
            }
        }
        return out;
    }
    int Output1() { return m_sim.Crosspoint(1, 1); }

    WallList ViewWindows() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList SimWindows() { return m_sim.WindowsById(0); }
    int SceneCalls() { return m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")); }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }

    // The first scene call of the remote road that comes is answered only after kHeldMs; true
    // once it has reached the processor.
    bool CallHeld(wallreads::CRemoteSceneCall& call, int sceneId)
    {
        const int calls = SceneCalls();
        if (!m_sim.Delay(QStringLiteral("HT_CallSceneByScrGroupID"), kHeldMs))
            return false;
        call.Start(*m_view, *m_frame, 0, sceneId);
        return QTest::qWaitFor([&] { return SceneCalls() > calls; }, kWaitMs);
    }

    CMyBCGPCaptionBar& Bar() { return m_frame->m_wndSceneCaptionBar; }
    void Click(int sceneId) { QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().GetHotRect(sceneId - 1).center()); }

    wallreads::CRemoteSceneCall m_first;
    wallreads::CRemoteSceneCall m_second;
};

class overtakenSceneMatrix : public SceneCallFixture {};
class refreshKeepsLocks : public SceneCallFixture {};

// Each overtaking comes while the processor holds its answer to the first call; the wall ends as
// the processor lists, and the matrix with the routes of the scene the processor took last.
TEST_F(overtakenSceneMatrix, TheMatrixFollowsTheSceneTheProcessorTookLast)
{
    struct OvertakenCase {
        const char* what;
        std::function<void()> meanwhile;
        bool secondCall;       // a second call of the remote road is made meanwhile
        int sceneOnProcessor;  // the scene group 0 shows at the end
        int input;             // what output 1 of the matrix shows at the end
    };
    const std::vector<OvertakenCase> cases = {
        {"a Refresh of the group re-reads it: the matrix takes scene 10",
         [&] {
             g_nPanel = 0;
             m_frame->ReloadGroupWindows();
         },
         false, kProcessorOnlyScene, kScene10Input},
        {"the operator calls scene 3 by its button, after the first call on the processor: the matrix call of "
         "scene 3 that came with it stands",
         [&] { Click(kSharedScene); }, false, kSharedScene, kScene3Input},
        {"a second remote call, scene 3, is overtaken by the first call's rebuild: the processor took it last, so "
         "the matrix takes scene 3",
         [&] { m_second.Start(*m_view, *m_frame, 0, kSharedScene); }, true, kSharedScene, kScene3Input},
    };
    ASSERT_NO_FATAL_FAILURE(UseSimulatedMatrix());
    for (const OvertakenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(CMatrixManager::GetInstance().SwitchChannel(1, kOldInput, 1), 1);
        const qsizetype logBefore = LogText().size();
        ASSERT_TRUE(CallHeld(m_first, kProcessorOnlyScene));
        c.meanwhile();
        ASSERT_TRUE(m_first.Finish(kWaitMs));
        if (c.secondCall) {
            ASSERT_TRUE(m_second.Finish(kWaitMs));
        }
        EXPECT_EQ(ViewWindows(), SimWindows());
        EXPECT_EQ(SimWindows().size(), c.sceneOnProcessor == kProcessorOnlyScene ? 2u : 1u);
        EXPECT_TRUE(LogText().mid(logBefore).contains(QStringLiteral("已由更新的场景调用或重建取代")))
            << "the case overtook no call";
        // The matrix calls were made as the calls were taken; a switch of another output after
        // them, once the matrix shows it, has them all behind it.
        ASSERT_EQ(CMatrixManager::GetInstance().SwitchChannel(1, c.input + 1, 2), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.Crosspoint(1, 2) == c.input + 1; }, kWaitMs));
        EXPECT_EQ(Output1(), c.input);
    }
}

// The scene's read-back is refused and the group left unread; the operator locks window 0 and
// presses Refresh: the group comes back with the lock, so a drag of window 0 moves nothing on the
// processor, while a drag of window 1 does.
TEST_F(refreshKeepsLocks, ARefreshAfterAFailedSceneReadBackKeepsTheLocks)
{
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0")));
    m_first.Start(*m_view, *m_frame, 0, kProcessorOnlyScene);
    ASSERT_TRUE(m_first.Finish(kWaitMs));
    ASSERT_TRUE(CWallChanges::Get().Unread(0));
    ASSERT_EQ(SimWindows().size(), 2u);

    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), 0, 1);
    g_nPanel = 0;
    m_frame->ReloadGroupWindows();
    ASSERT_EQ(ViewWindows(), SimWindows());
    EXPECT_FALSE(CWallChanges::Get().Unread(0));

    // A window of the top row dragged one screen down.
    const tagPanelGeometry& geometry = m_view->m_wall.geometry[0];
    const int screenHeight = geometry.rcWall.Height() / std::max(geometry.nRows, 1);
    const auto drag = [&](int nPos) {
        for (const tagWallWindow& w : m_view->m_wall.windows[0]) {
            if (w.nPos != nPos)
                continue;
            const CPoint scroll = m_view->GetScrollPosition();
            const QPoint from((w.rcWindow.left + w.rcWindow.right) / 2 - scroll.x, (w.rcWindow.top + w.rcWindow.bottom) / 2 - scroll.y);
            const QPoint to = from + QPoint(0, screenHeight);
            QWidget* viewport = m_view->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(viewport, from + QPoint(0, screenHeight / 2));
            QTest::mouseMove(viewport, to);
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
            return;
        }
        ADD_FAILURE() << "no window " << nPos;
    };
    const int moves = Moves();
    drag(0);
    EXPECT_EQ(Moves(), moves) << "the locked window moved";
    drag(1);
    EXPECT_EQ(Moves(), moves + 1) << "a drag of the window not locked moves it";
    EXPECT_EQ(ViewWindows(), SimWindows());
}

}  // namespace scenecalloutcomestest
