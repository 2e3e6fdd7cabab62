// What the operator's hand does with the processor not connected: after Disconnect, and after a
// change of controller whose connect failed (the processor held its greeting past the limit), a
// source or a camera dragged onto the wall, from whichever list, tells "Connect first" and the
// simulator receives nothing, neither the processor nor the decoder card; a scene called from
// the Scenes page sends nothing to any device, marks nothing current and tells to connect;
// Refresh tells to connect; and the connect's progress pane is empty once a failed connect ended.
// Each on the demo's splicing processor (type 4) and on the simulated matrix (type 2).
#include "ProgramFixture.h"

#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/OperatorNotice.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "frame/MyBCGPCaptionBar.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "sources/SignalSourceTree.h"
#include "support/SharedScene.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonProgressBar.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace pointertest {
namespace notconnectedistoldtest {

constexpr uint kRefreshButton = 33215;
constexpr uint kControllerCombo = 33337;
// Longer than the processor library waits for any reply.
constexpr int kGreetingHeldMs = 30000;

bool OnTheSimulatedMatrix()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info && QString::fromLatin1(info->name()).contains(QStringLiteral("SimulatedMatrix"));
}

// The lists an operator drags onto the wall from, each reaching the wall by its own door.
enum class Door {
    SourceTree,  // the Signal sources page's tree: an input onto an empty screen
    CameraList,  // the Camera page's list: a camera onto the decoder card's window
};
constexpr std::array kDoors = {Door::SourceTree, Door::CameraList};

const char* DoorName(Door door)
{
    switch (door) {
    case Door::SourceTree: return "the source tree";
    case Door::CameraList: return "the camera list";
    }
    return "";
}

// What the program was left in when the hand comes.
enum class NotConnected {
    Disconnect,    // the operator pressed Disconnect
    FailedSwitch,  // the operator chose another controller, whose processor held its greeting
};

class notConnectedIsTold : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Beside the frame's own handler, which shows them.
        m_previousNotices = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (!bSucceeded) {
                std::lock_guard<std::mutex> lock(m_noticesLock);
                m_notices.push_back(notice);
            }
            if (m_previousNotices)
                m_previousNotices(notice, bSucceeded);
        });
        m_bHandlerSet = true;
    }
    void TearDown() override
    {
        if (m_bHandlerSet)
            SetOperatorNoticeHandler(m_previousNotices);
        ProgramFixture::TearDown();
    }

    QString Scenario() override
    {
        if (!OnTheSimulatedMatrix())
            return ProgramFixture::Scenario();
        // The demo's wall in whole screens: Control desk PC over screens 1 and 2, Weather map on
        // screen 3, the decoder card's window on screen 4.
        return WallScenarioWithWindows(QJsonArray{SimWindowJson(0, 1, {0, 0, 1, 0}), SimWindowJson(1, 3, {2, 0, 2, 0}),
                                                  SimWindowJson(2, kDecoderCard, {0, 1, 0, 1})},
                                       QStringLiteral("sim_matrix"));
    }

    // Two controllers of the test's processor type, both at the simulator's processor: the one
    // connected at the start, and the one the operator changes to.
    void Configure() override
    {
        const int type = OnTheSimulatedMatrix() ? 2 : 4;
        const int port = m_sim.TcpPort(QStringLiteral("processor"));
        const QString device = QStringLiteral(
                                   "    <device id=\"%1\" enable=\"1\" name=\"%2\" type=\"%3\" NetModeType=\"1\" "
                                   "ip=\"127.0.0.1\" port=\"%4\" com=\"COM1\" baudrate=\"9600\" />\n");
        const QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<device_list selected=\"1\">\n") +
                             device.arg(1).arg(QStringLiteral("Demo wall")).arg(type).arg(port) +
                             device.arg(2).arg(QStringLiteral("Second wall")).arg(type).arg(port) +
                             QStringLiteral("</device_list>\n");
        ASSERT_TRUE(m_home.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), list.toUtf8()));
        // Scene 1 of group 1 as the program keeps it once saved there: Lobby camera on screen 1.
        CSceneStore store;
        store.SetFolder(m_home.File(QStringLiteral("Controllers/1/Layouts/")));
        store.SetDeviceVersion(0x0000, 0x130501);
        ASSERT_TRUE(testsupport::SaveSceneOne(store, type, 5));
    }

    std::vector<tagOperatorNotice> TakeNotices()
    {
        std::lock_guard<std::mutex> lock(m_noticesLock);
        return std::exchange(m_notices, {});
    }
    // Whether a notice of that failure was told since the last take; waits for one.
    bool Told(DeviceFailure failure)
    {
        bool told = false;
        QTest::qWaitFor(
            [&] {
                std::lock_guard<std::mutex> lock(m_noticesLock);
                for (const tagOperatorNotice& n : m_notices)
                    told = told || n.failure == failure;
                return told;
            },
            kWaitMs);
        return told;
    }

    // What the simulator received: the processor's calls, the decoder card's connections.
    struct Received {
        qsizetype calls = 0;
        qsizetype cardConnections = 0;
        bool operator==(const Received&) const = default;
    };
    Received WhatTheSimulatorReceived()
    {
        const QJsonObject card = m_sim.Control(QStringLiteral("cardconnections %1").arg(kDecoderCard));
        EXPECT_TRUE(card.value(QStringLiteral("ok")).toBool());
        return {m_sim.CallOrder().size(), card.value(QStringLiteral("connections")).toArray().size()};
    }

    // The operator shows the ribbon's tab that holds the button and clicks it.
    void ClickRibbon(uint id)
    {
        for (int c = 0; c < m_frame->m_wndRibbonBar.GetCategoryCount() && !ShownRibbonButton(id); ++c) {
            m_frame->ActivateCategory(c);
            QTest::qWaitFor([&] { return ShownRibbonButton(id) != nullptr; }, 1000);
        }
        ASSERT_NE(ShownRibbonButton(id), nullptr) << "no button " << id;
        m_pointer.Click(GlobalCentre(ShownRibbonButton(id)));
    }
    void ShowPageOnce(int page)
    {
        CNavigationTabWnd* tabs = m_frame->m_wndNavigationBar.GetUnderlinedWindow();
        ASSERT_NE(tabs, nullptr);
        if (tabs->GetActiveTab() != page)
            ASSERT_NO_FATAL_FAILURE(ShowPage(page));
    }
    void Disconnect()
    {
        ASSERT_NO_FATAL_FAILURE(ClickRibbon(kDisconnectButton));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->windowTitle().endsWith(QStringLiteral("[Disconnected]")); },
                                    kWaitMs));
        ASSERT_EQ(m_frame->m_bOnline, 0);
    }
    // Connect pressed; what the connect ended with.
    int Connect()
    {
        QSignalSpy ended(m_frame, &CMainFrame::connectFinished);
        ClickRibbon(kConnectButton);
        EXPECT_TRUE(ended.wait(4 * kWaitMs)) << "no connect ended";
        return ended.isEmpty() ? -1 : ended.first().at(0).toInt();
    }
    // The operator chooses the second controller, whose processor holds its greeting past the
    // limit; once its connect has failed.
    void SwitchFails()
    {
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_Connect"), kGreetingHeldMs, 2));
        auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(kControllerCombo));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->SelectItem(QStringLiteral("Second wall")));
        QSignalSpy ended(m_frame, &CMainFrame::connectFinished);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kControllerCombo));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty() && !m_frame->IsConnecting(); }, 4 * kWaitMs))
            << "the switch's connect did not end";
        ASSERT_EQ(ended.last().at(0).toInt(), 0) << "the switch's connect took";
        QCoreApplication::processEvents();
        ASSERT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 2);
        ASSERT_TRUE(m_sim.Clear());
    }
    void ExpectTheProgressPaneEmpty()
    {
        ASSERT_FALSE(m_frame->m_pProgressBar.isNull());
        EXPECT_EQ(m_frame->m_pProgressBar->GetPos(), 0) << "the progress pane stays filled";
    }

    // The hand drags from the door's list onto the wall and lets go there.
    void DropThrough(Door door)
    {
        QPoint from;
        QPoint onto;
        switch (door) {
        case Door::SourceTree: {
            ASSERT_NO_FATAL_FAILURE(ShowPageOnce(COutlookBar::kSourcesPage));
            CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
            const QList<QTreeWidgetItem*> found =
                tree.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << "no Lobby camera in the source tree";
            from = ItemCentre(tree, found.first());
            onto = ScreenCentre(6);
            break;
        }
        case Door::CameraList: {
            ASSERT_NO_FATAL_FAILURE(ShowPageOnce(COutlookBar::kCameraPage));
            CLocalCameraPlatformTree& tree = m_frame->m_wndNavigationBar.m_wndCameraTree;
            tree.expandAll();
            const QList<QTreeWidgetItem*> found =
                tree.findItems(QStringLiteral("Corridor"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1) << "no Corridor in the camera list";
            from = ItemCentre(tree, found.first());
            // The decoder card's window, screen 4.
            onto = ScreenCentre(4);
            break;
        }
        }
        m_pointer.MoveTo(from, 4);
        m_pointer.Press();
        m_pointer.MoveTo(from + QPoint(30, 0), 6);
        m_pointer.MoveTo(onto, 30);
        m_pointer.Release();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // Each door's drop tells the operator to connect; the simulator receives nothing and the
    // wall adds no window.
    void ExpectDropsTellConnectFirst()
    {
        for (const Door door : kDoors) {
            SCOPED_TRACE(DoorName(door));
            TakeNotices();
            const Received before = WhatTheSimulatorReceived();
            const std::size_t shown = Wall().m_wall.windows[0].size();
            ASSERT_NO_FATAL_FAILURE(DropThrough(door));
            EXPECT_TRUE(Told(DeviceFailure::ProcessorNotRead)) << "not told to connect";
            // The status bar shows it, in the operator's language.
            const QString connectFirst = DeviceFailureText({DeviceFailure::ProcessorNotRead, {}}, GetLanguageIndex());
            EXPECT_TRUE(m_frame->GetOperatorNotice().contains(connectFirst)) << m_frame->GetOperatorNotice().toStdString();
            QCoreApplication::processEvents();
            EXPECT_EQ(WhatTheSimulatorReceived(), before) << "the simulator received something";
            EXPECT_EQ(Wall().m_wall.windows[0].size(), shown) << "a window was added";
        }
    }

    // The table: after Disconnect, then after a switch whose connect failed, every door.
    void ExpectDropsTellConnectFirstWhenNotConnected()
    {
        for (const NotConnected how : {NotConnected::Disconnect, NotConnected::FailedSwitch}) {
            SCOPED_TRACE(how == NotConnected::Disconnect ? "after Disconnect" : "after a switch whose connect failed");
            if (how == NotConnected::Disconnect) {
                ASSERT_NO_FATAL_FAILURE(Disconnect());
            } else {
                ASSERT_EQ(Connect(), 1) << "Connect did not take";
                ASSERT_NO_FATAL_FAILURE(ExpectTheProgressPaneEmpty());
                ASSERT_NO_FATAL_FAILURE(SwitchFails());
                ASSERT_NO_FATAL_FAILURE(ExpectTheProgressPaneEmpty());
            }
            ASSERT_NO_FATAL_FAILURE(ExpectDropsTellConnectFirst());
        }
    }

    // After Disconnect: a scene called from the Scenes page reaches no device and marks nothing
    // current, and tells to connect; Refresh tells to connect.
    void ExpectSceneCallAndRefreshTellConnectFirst()
    {
        ASSERT_NO_FATAL_FAILURE(ShowPageOnce(COutlookBar::kScenesPage));
        CScenesBar& bar = m_frame->m_wndNavigationBar.m_wndScenesBar;
        ASSERT_GE(bar.RowCount(), 1) << "the demo has scenes";
        ASSERT_NO_FATAL_FAILURE(Disconnect());
        const auto captionStates = [this] {
            std::vector<int> states;
            for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i)
                states.push_back(m_frame->m_wndSceneCaptionBar.GetButton(i).nState);
            return states;
        };
        const auto current = [] {
            int scene = -1;
            CSceneStore::GetInstance()->GetCurrentScene(0, &scene);
            return scene;
        };
        const std::vector<int> caption = captionStates();
        const int currentBefore = current();
        const int calledBefore = Wall().m_wall.Record(ScreenGroup::Numbered(0)).nSceneCalled;
        const Received before = WhatTheSimulatorReceived();
        const QJsonArray cardCommands =
            m_sim.Control(QStringLiteral("cardcommands %1").arg(kDecoderCard)).value(QStringLiteral("commands")).toArray();
        TakeNotices();
        m_pointer.DoubleClick(ItemCentre(bar, bar.topLevelItem(0)));
        EXPECT_TRUE(Told(DeviceFailure::SceneNotConnected))
            << "the scene call did not tell to connect: " << m_frame->GetOperatorNotice().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(WhatTheSimulatorReceived(), before) << "the scene call reached the simulator";
        EXPECT_EQ(m_sim.Control(QStringLiteral("cardcommands %1").arg(kDecoderCard)).value(QStringLiteral("commands")).toArray(),
                  cardCommands)
            << "the decoder card was sent the scene";
        EXPECT_EQ(captionStates(), caption) << "a scene button was marked current";
        EXPECT_EQ(current(), currentBefore) << "the store took a current scene";
        EXPECT_EQ(Wall().m_wall.Record(ScreenGroup::Numbered(0)).nSceneCalled, calledBefore);
        for (const tagOperatorNotice& n : TakeNotices())
            EXPECT_NE(n.failure, DeviceFailure::SceneNotCalled) << "told as a call the processor refused";

        ASSERT_NO_FATAL_FAILURE(ClickRibbon(kRefreshButton));
        EXPECT_TRUE(Told(DeviceFailure::RefreshNotConnected)) << "Refresh did not tell to connect";
        EXPECT_EQ(WhatTheSimulatorReceived(), before) << "Refresh reached the simulator";
    }

    std::mutex m_noticesLock;
    std::vector<tagOperatorNotice> m_notices;
    OperatorNoticeHandler m_previousNotices;
    bool m_bHandlerSet = false;
};

// Connected, a drop that opens nothing for another reason says which. A user who may look at
// the wall but not change it logs in as the program's login takes any user; every door's drop
// then opens nothing, sends nothing and tells the operator so.
class dropsThatOpenNothingAreTold : public notConnectedIsTold {
protected:
    QString LoginName() const override { return QStringLiteral("viewer"); }
    // The demo's users and a viewer of the first wall, with the demo's password.
    void Configure() override
    {
        ASSERT_NO_FATAL_FAILURE(notConnectedIsTold::Configure());
        const QString registry = QStringLiteral("config/Tessaly/registry.reg");
        QByteArray text = m_home.Read(registry);
        const QByteArray demoKey = "[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\demo]";
        const qsizetype at = text.indexOf(demoKey);
        ASSERT_GE(at, 0) << "the demo has no user demo";
        qsizetype end = text.indexOf("\n[", at + 1);
        if (end < 0)
            end = text.size();
        QByteArray viewer = text.mid(at, end - at);
        viewer.replace("USERLIST\\demo]", "USERLIST\\viewer]");
        ASSERT_TRUE(viewer.contains("\"type\"=dword:00000000") && viewer.contains("\"scr_ctrl\"=dword:ffffffff"));
        viewer.replace("\"type\"=dword:00000000", "\"type\"=dword:00000001");
        viewer.replace("\"scr_ctrl\"=dword:ffffffff", "\"scr_ctrl\"=dword:00000001");
        ASSERT_TRUE(m_home.Write(registry, text + "\n" + viewer + "\n"));
    }

    // Whether the drops' notice told that outcome since the last take; waits for one.
    bool ToldDrop(DropOutcome outcome)
    {
        const QString number = QString::number(static_cast<int>(outcome));
        return QTest::qWaitFor(
            [&] {
                std::lock_guard<std::mutex> lock(m_noticesLock);
                return std::any_of(m_notices.begin(), m_notices.end(), [&](const tagOperatorNotice& n) {
                    return n.failure == DeviceFailure::DropOpenedNothing && n.args.value(0) == number;
                });
            },
            kWaitMs);
    }

    // What the simulator received besides the connection watcher's poll, which goes on while the
    // processor is connected.
    Received WhatTheSimulatorReceivedBesidesThePoll()
    {
        const QJsonObject card = m_sim.Control(QStringLiteral("cardconnections %1").arg(kDecoderCard));
        EXPECT_TRUE(card.value(QStringLiteral("ok")).toBool());
        const QStringList calls = m_sim.CallOrder();
        return {calls.size() - calls.count(QStringLiteral("HT_QueryAllSlotCardList")),
                card.value(QStringLiteral("connections")).toArray().size()};
    }

    // Each door's drop, and why it opens nothing.
    void ExpectDropsTellWhy()
    {
        ASSERT_EQ(theApp.g_nLoginUserType, 1) << "the viewer did not log in";
        ASSERT_EQ(m_frame->m_bOnline, 1);
        // The connect's last read, of the preview encoders, goes out after the connect has ended.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_sim.CallOrder().contains(QStringLiteral("HT_GetJPGEncoderIP")); },
                                    kWaitMs));
        struct Case {
            Door door;
            DropOutcome told;
        };
        const Case cases[] = {
            {Door::SourceTree, DropOutcome::ViewOnly},
            {Door::CameraList, DropOutcome::ViewOnly},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(DoorName(c.door));
            TakeNotices();
            const Received before = WhatTheSimulatorReceivedBesidesThePoll();
            const std::size_t shown = Wall().m_wall.windows[0].size();
            ASSERT_NO_FATAL_FAILURE(DropThrough(c.door));
            EXPECT_TRUE(ToldDrop(c.told)) << "not told why nothing opened";
            const QString why =
                DeviceFailureText({DeviceFailure::DropOpenedNothing, {QString::number(static_cast<int>(c.told))}},
                                  GetLanguageIndex());
            EXPECT_FALSE(why.isEmpty());
            EXPECT_TRUE(m_frame->GetOperatorNotice().contains(why)) << m_frame->GetOperatorNotice().toStdString();
            QCoreApplication::processEvents();
            EXPECT_EQ(WhatTheSimulatorReceivedBesidesThePoll(), before) << "the simulator received something";
            EXPECT_EQ(Wall().m_wall.windows[0].size(), shown) << "a window was added";
        }
    }
};

TEST_F(dropsThatOpenNothingAreTold, ByAViewerOnTheSplicingProcessor)
{
    ASSERT_EQ(g_nProcessorType, 4);
    ExpectDropsTellWhy();
}

TEST_F(dropsThatOpenNothingAreTold, ByAViewerOnTheSimulatedMatrix)
{
    ASSERT_EQ(g_nProcessorType, 2);
    ExpectDropsTellWhy();
}

TEST_F(notConnectedIsTold, DropsOnTheSplicingProcessor)
{
    ASSERT_EQ(g_nProcessorType, 4);
    ExpectDropsTellConnectFirstWhenNotConnected();
}

TEST_F(notConnectedIsTold, DropsOnTheSimulatedMatrix)
{
    ASSERT_EQ(g_nProcessorType, 2);
    ExpectDropsTellConnectFirstWhenNotConnected();
}

TEST_F(notConnectedIsTold, SceneCallAndRefreshOnTheSplicingProcessor)
{
    ASSERT_EQ(g_nProcessorType, 4);
    ExpectSceneCallAndRefreshTellConnectFirst();
}

TEST_F(notConnectedIsTold, SceneCallAndRefreshOnTheSimulatedMatrix)
{
    ASSERT_EQ(g_nProcessorType, 2);
    ExpectSceneCallAndRefreshTellConnectFirst();
}

}  // namespace notconnectedistoldtest
}  // namespace pointertest
