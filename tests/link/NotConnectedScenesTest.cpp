// A scene called from the Scenes page with the processor not connected, on the processors whose
// scenes are files (types 1 and 3) and on the SDI matrix (type 6): nothing reaches the simulator,
// no scene button is marked, and the operator is told to connect, as on the processors with
// screen groups.
// Against the simulated processor, with the whole frame and its own Scenes page.
#include "link/ConnectFixture.h"

#include "app/OperatorNotice.h"
#include "frame/MyBCGPCaptionBar.h"
#include "frame/OutlookBar.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "support/SharedScene.h"
#include "ui/NavigationTabWnd.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>

#include <mutex>
#include <vector>

namespace notconnectedscenestest {

constexpr int kWaitMs = 20000;

class notConnectedIsTold : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (!bSucceeded) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_told.push_back(notice.failure);
            }
            if (m_previous)
                m_previous(notice, bSucceeded);
        });
        m_bHandlerSet = true;
    }
    void TearDown() override
    {
        if (m_bHandlerSet)
            SetOperatorNoticeHandler(m_previous);
        ConnectViewTest::TearDown();
    }

    CScenesBar& Scenes() const { return *m_frame->GetScenesBar(); }
    // The program's pages and bars, the Scenes page in front.
    void ShowBars()
    {
        m_frame->show();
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
        // The page lists the scenes of the group the wall shows, as the frame's start lists them.
        m_frame->FollowShownGroup();
    }
    std::vector<int> CaptionStates() const
    {
        std::vector<int> states;
        for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i)
            states.push_back(m_frame->m_wndSceneCaptionBar.GetButton(i).nState);
        return states;
    }
    std::vector<DeviceFailure> Told()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_told;
    }

    // The program started on a controller of that type, Connect not pressed (a processor's own
    // hardware-type text never names these types: only the controller list does, until a
    // connect reads the processor). The operator opens the first scene from its row's menu on
    // the Scenes page.
    void ExpectSceneCallTellsConnectFirst(int type)
    {
        UseSimController(type);
        // Scene 1 of group 1 as the program keeps it once saved there.
        CSceneStore& store = *CSceneStore::GetInstance();
        store.SetFolder(m_folder.File(QStringLiteral("Controllers/1/Layouts/")));
        ASSERT_TRUE(testsupport::SaveSceneOne(store, type, 1));
        ASSERT_NO_FATAL_FAILURE(ShowBars());
        ASSERT_EQ(m_frame->m_bOnline, 0);
        ASSERT_EQ(g_nProcessorType, type);
        ASSERT_GE(Scenes().RowCount(), 1);
        const int sceneId = 1;
        const qsizetype calls = m_sim.CallOrder().size();
        const std::vector<int> caption = CaptionStates();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_told.clear();
        }
        Scenes().SelectScene(sceneId, 0);
        const std::unique_ptr<QMenu> menu = Scenes().BuildContextMenu(sceneId);
        const QList<QAction*> actions = menu->actions();
        ASSERT_TRUE(std::any_of(actions.begin(), actions.end(), [](const QAction* a) {
            return a->data().toUInt() == CScenesBar::ID_OPEN_SCENE && a->isEnabled();
        })) << "the row's menu offers no Open";
        Scenes().OnCommand(CScenesBar::ID_OPEN_SCENE);
        QCoreApplication::processEvents();

        const std::vector<DeviceFailure> told = Told();
        EXPECT_NE(std::find(told.begin(), told.end(), DeviceFailure::SceneNotConnected), told.end())
            << "not told to connect";
        EXPECT_EQ(std::find(told.begin(), told.end(), DeviceFailure::SceneNotCalled), told.end())
            << "told as a call the processor refused";
        EXPECT_EQ(m_sim.CallOrder().size(), calls) << "the scene call reached the simulator";
        EXPECT_EQ(CaptionStates(), caption) << "a scene button was marked current";
    }

    std::mutex m_lock;
    std::vector<DeviceFailure> m_told;
    OperatorNoticeHandler m_previous;
    bool m_bHandlerSet = false;
};

TEST_F(notConnectedIsTold, SceneCallOnAProcessorOfSceneFilesType1)
{
    ExpectSceneCallTellsConnectFirst(1);
}

TEST_F(notConnectedIsTold, SceneCallOnAProcessorOfSceneFilesType3)
{
    ExpectSceneCallTellsConnectFirst(3);
}

TEST_F(notConnectedIsTold, SceneCallOnTheSdiMatrix)
{
    ExpectSceneCallTellsConnectFirst(6);
}

}  // namespace notconnectedscenestest
