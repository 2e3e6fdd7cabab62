// The numbered scene buttons of the caption bar, and the scene hot keys beside them, against the
// simulated processor: every click or key tells what its call came to. A scene the processor
// refuses or does not answer is told and lights no button; a scene the program does not hold is
// told as such, without asking the processor; a call that takes, even one that leaves the wall
// with nothing to rebuild, lights its button and clears the group's scene notice.
#include "frame/RibbonFrameSupport.h"

#include "app/OperatorNotice.h"
#include "devices/contrl/Contrl.h"
#include "frame/MyBCGPCaptionBar.h"
#include "frame/scenes/FrameScenesBarContext.h"
#include "frame/wall/FrameWallView.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "scenes/ScenesBarContext.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallChanges.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scenebuttonstest {

constexpr unsigned kScenesOneBankOf40 = 0x0000;
constexpr unsigned kScenesGroupDate = 0x130501;

// Scene 2 is held by both, with no window; scene 3 only by the program; scene 5 only by the
// processor; scene 4 by neither.
constexpr int kEmptyScene = 2;
constexpr int kProgramOnlyScene = 3;
constexpr int kUnheldScene = 4;
constexpr int kProcessorOnlyScene = 5;

class sceneButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        inputs.Set({.userType = 0, .processorType = 4});
        savedPanel = g_nPanel;
        savedPolling = g_bScenePolling;
        g_nPanel = 0;
        g_bScenePolling = 0;
        CSceneStore::GetInstance()->SetDeviceVersion(kScenesOneBankOf40, kScenesGroupDate);
        calls.store.SetDeviceVersion(kScenesOneBankOf40, kScenesGroupDate);
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("/"));
        for (const int scene : {kEmptyScene, kProgramOnlyScene}) {
            tagSceneGroup header;
            header.no = scene;
            header.columncount = 4;
            header.rowcount = 2;
            header.HResolute = 1920;
            header.VResolute = 1080;
            ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, header, {}));
        }
        // The program's scene call, as the frame makes it: the group's scene on the processor.
        calls.callScene = [](int panel, int sceneId) {
            return HT_CallSceneByScrGroupID(g_lDeviceHandle, sceneId - 1, panel);
        };
        const QByteArray scenario = R"({"processor": {"machine": "dual_mode", "groups": [
            {"group": 0, "cols": 4, "rows": 2, "windows": [
                {"id": 3, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]}],
            "scenes": [{"index": 1, "group": 0, "windows": []},
                       {"index": 4, "group": 0, "windows": [
                           {"id": 9, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]}]}})";
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());

        frame = frametest::BuildFrame();
        // The processor connected, as the frame's connect leaves it: a scene call asks nothing of
        // a processor the frame does not count connected.
        frame->m_bOnline = 1;
        frame->resize(1240, 500);
        frame->show();
        QCoreApplication::processEvents();
        SetMainWindow(frame.get());
        view.SetSceneCallContext(&calls);
        frame->SetActiveView(&view);
        scenesContext = MakeFrameScenesBarContext(frame.get());
        keys.SetContext(scenesContext.get());
    }
    void TearDown() override
    {
        if (frame)
            frame->SetActiveView(nullptr);
        SetMainWindow(nullptr);
        CSceneStore::GetInstance()->SetDeviceVersion(kScenesOneBankOf40, kScenesGroupDate);
        g_nPanel = savedPanel;
        g_bScenePolling = savedPolling;
    }

    CMyBCGPCaptionBar& Bar() { return frame->m_wndSceneCaptionBar; }
    void Click(int sceneId)
    {
        QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().GetHotRect(sceneId - 1).center());
        QCoreApplication::processEvents();
    }
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i) {
            if (Bar().GetButton(i).nState == 1)
                lit.push_back(i + 1);
        }
        return lit;
    }
    QString Notice() const { return frame->GetOperatorNotice(); }
    static QString Told(DeviceFailure failure, int sceneId)
    {
        return DeviceFailureText({failure, {QStringLiteral("1"), QString::number(sceneId)}}, GetLanguageIndex());
    }
    int SceneCalls() { return m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")); }

    frametest::ScopedLayoutInputs inputs;
    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CWallViewContext callsWall;
    CSceneCallContext calls{callsWall};
    CFrameWallView view;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<IScenesBarContext> scenesContext;
    CScenesBar keys;
    int savedPanel = 0;
    int savedPolling = 0;
};

// Each case by button, then by hot key: what the operator reads, which button is lit after it
// (button 1 was lit before), and whether the processor was asked.
TEST_F(sceneButtons, EveryClickAndKeyTellsWhatItsCallCameTo)
{
    struct OutcomeCase {
        const char* what;
        int sceneId;
        QString notice;
        std::vector<int> lit;
        int processorCalls;
    };
    const std::vector<OutcomeCase> cases = {
        {"refused by the processor", kProgramOnlyScene, Told(DeviceFailure::SceneNotCalled, kProgramOnlyScene), {1}, 1},
        {"held by neither", kUnheldScene, Told(DeviceFailure::SceneNotStored, kUnheldScene), {1}, 0},
        {"held only by the processor", kProcessorOnlyScene, Told(DeviceFailure::SceneNotStored, kProcessorOnlyScene),
         {1}, 0},
        {"taken, nothing to rebuild", kEmptyScene, QString(), {kEmptyScene}, 1},
    };
    for (const bool byKey : {false, true}) {
        for (const OutcomeCase& c : cases) {
            Bar().SetActiveButton(1);
            // A notice standing from before, which only a call that takes clears.
            NotifyOperator(DeviceFailure::SceneNotCalled, {QStringLiteral("1"), QStringLiteral("7")});
            QCoreApplication::processEvents();
            ASSERT_TRUE(m_sim.ResetCalls());
            if (byKey)
                keys.CallSceneByHotkey(c.sceneId);
            else
                Click(c.sceneId);
            QCoreApplication::processEvents();
            const char* way = byKey ? "key" : "button";
            EXPECT_EQ(Notice(), c.notice) << way << ": " << c.what;
            EXPECT_EQ(Lit(), c.lit) << way << ": " << c.what;
            EXPECT_EQ(SceneCalls(), c.processorCalls) << way << ": " << c.what;
        }
    }
}

// The processor does not answer the call in time: the button stays dark. The processor may have
// taken the call, so nothing says the group did not take it: the group is left unread, and the
// operator reads that its windows could not be read.
TEST_F(sceneButtons, ASilentProcessorLightsNoButtonAndIsTold)
{
    Bar().SetActiveButton(1);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_CallSceneByScrGroupID"), 2000));
    Click(kEmptyScene);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Notice().contains(QStringLiteral("屏组1")); }, 5000)) << Notice().toStdString();
    EXPECT_NE(Notice(), Told(DeviceFailure::SceneNotCalled, kEmptyScene));
    EXPECT_TRUE(CWallChanges::Get().Unread(0));
    EXPECT_EQ(Lit(), std::vector<int>{1});
}

}  // namespace scenebuttonstest
