// Connecting the main frame to the controller against the simulator: the network and serial
// link with their retries and log lines, the device reads in their order, failures before and
// after the link is up, the connecting state, the mixed matrix's two halves and the choice of
// an upper platform's processor.
#include "ConnectFixture.h"

#include "app/CameraTreeIndex.h"
#include "app/PlatformLogin.h"
#include "devices/clientsdk/ClientSDK.h"
#include "frame/FrameMessages.h"
#include "link/ProcessorType.h"
#include "matrix/SelControlPanel.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "ui/RibbonProgressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

const QString kSuccess = QStringLiteral("连接处理器成功!");
const QString kTimeout = QStringLiteral("处理器连接超时");

class connect : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json"), {.pty = true}));
    }

    QString NetworkFailureLine() const
    {
        return QStringLiteral("连接处理器,失败! IP=127.0.0.1 ,端口=%1").arg(m_sim.Port());
    }

    // The reads of the demo scenario's device state in their order: version, type, input cards,
    // then each group's enable state, grid, resolution (only after a grid) and windows; group 3
    // is not on the processor, so its grid read fails.
    static QStringList DeviceStateReads()
    {
        // The output cards, each output card of the processor asked for its signal; after the
        // input cards: the quad card's picture size, the decoder card's address and its picture
        // size for its regions.
        QStringList calls{"HT_GetHarewareVersion",   "HT_GetHarewareType",     "HT_QueryAllOutputSlotCardList",
                          "HT_GetOutputCardType",    "HT_GetOutputCardType",   "HT_QueryAllSlotCardList",
                          "HT_GetNonChannelConfig",  "HT_GetIPSlotCardIP",     "HT_GetNonChannelConfig"};
        for (int group = 0; group < 3; ++group)
            calls << "HT_GetScreenWallEnableStatus" << "HT_GetCombMode" << "HT_GetScreenWallResolution"
                  << "HT_QueryWindowList";
        calls << "HT_GetScreenWallEnableStatus" << "HT_GetCombMode" << "HT_QueryWindowList";
        return calls;
    }

    // Calls the processor received, without the greeting, in order.
    QStringList ReadsAfterGreeting()
    {
        QStringList calls = m_sim.CallOrder();
        calls.removeAll(QStringLiteral("HT_Connect"));
        return calls;
    }
};

}  // namespace

TEST_F(connect, NetworkConnectReadsTheDeviceStateInOrder)
{
    UseSimController(4);
    CRibbonProgressBar progress(59393);
    m_frame->m_pProgressBar = &progress;
    RecordingScenesBar scenes;
    m_frame->SetScenesBar(&scenes);
    g_nPanel = 2;

    EXPECT_EQ(Connect(), 1);
    g_nPanel = 0;

    EXPECT_EQ(m_frame->m_bOnline, 1);
    EXPECT_EQ(m_frame->m_bLinkUp, 1);
    EXPECT_EQ(m_frame->m_bConnectRequested, 1);
    EXPECT_FALSE(m_frame->IsConnecting());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_TRUE(LogText().contains(kSuccess));
    EXPECT_FALSE(LogText().contains(QStringLiteral("失败")));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_EQ(ReadsAfterGreeting(), DeviceStateReads());

    // The scenario's dual_mode processor with three Ostrel modules.
    EXPECT_EQ(g_nProcessorType, 4);
    EXPECT_EQ(g_nModeScreenCount, 2);
    EXPECT_EQ(g_nOstrelCount, 3);

    // Every input card, its name cut to the record's 15 bytes.
    const std::vector<tagSourceRecord>& sources = m_frame->m_vecSources[0];
    ASSERT_EQ(sources.size(), 6u);
    std::vector<int> slotIds, types, valid, masks;
    for (const tagSourceRecord& r : sources) {
        slotIds.push_back(r.nSlotId);
        types.push_back(r.nCardType);
        valid.push_back(r.nValid);
        masks.push_back(r.bySubChannelMask);
        EXPECT_EQ(r.nPictureCount, 1);
    }
    EXPECT_EQ(slotIds, (std::vector<int>{1, 2, 3, 5, 13, 65}));
    EXPECT_EQ(types, (std::vector<int>{2, 2, 9, 14, 13, 3}));
    EXPECT_EQ(valid, (std::vector<int>{1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(masks, (std::vector<int>{1, 1, 15, 15, 0, 1}));
    EXPECT_STREQ(sources[1].szName, "HDMI input of t");
    EXPECT_STREQ(sources[0].szName, "DVI-1");

    // The progress element counted the decoder cards' addresses last; the end of the reads
    // resets it.
    EXPECT_EQ(progress.GetRangeMax(), 1);
    EXPECT_EQ(progress.GetPos(), 0);
    // Without a language file the caption is the online suffix alone.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("[已连接]"));
    EXPECT_TRUE(m_frame->IsTimerSet(2031));
    EXPECT_EQ(scenes.calls, QStringList{"reload 2"});
}

TEST_F(connect, AControllerThatAnswersOnlyTheSecondGreetingConnectsWithoutALogLine)
{
    UseSimController(4);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_Connect"), 1));

    EXPECT_EQ(Connect(), 1);

    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 2);
    EXPECT_FALSE(LogText().contains(QStringLiteral("连接处理器,失败!")));
    EXPECT_TRUE(LogText().contains(kSuccess));
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(connect, ANetworkConnectThatFailsTwiceLogsPromptsAndKeepsTheFlags)
{
    struct Case {
        const char* name;
        std::function<bool(SimProcess&)> spoil;
        int nGreetings;  // greetings the simulator receives
    };
    const Case cases[] = {
        {"both greetings refused", [](SimProcess& s) { return s.Refuse(QStringLiteral("HT_Connect"), 2); }, 2},
        {"both greetings garbled", [](SimProcess& s) { return s.Garble(QStringLiteral("HT_Connect"), 2); }, 2},
        {"silent during the greeting", [](SimProcess& s) { return s.Silence(); }, 2},
        {"no processor listening", [](SimProcess& s) { s.Kill(); return true; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_sim.IsRunning() || m_sim.Restart());
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.ResetCalls());
        m_prompts.Forget();
        m_frame = std::make_unique<CMainFrame>();
        UseSimController(4);
        ASSERT_TRUE(c.spoil(m_sim));

        EXPECT_EQ(Connect(), 0);

        EXPECT_EQ(m_prompts.Texts(), QStringList{kTimeout});
        EXPECT_TRUE(LogText().contains(NetworkFailureLine()));
        EXPECT_EQ(m_frame->m_bOnline, 0);
        EXPECT_EQ(m_frame->m_bLinkUp, 0);
        EXPECT_FALSE(m_frame->IsConnecting());
        if (c.nGreetings >= 0) {
            EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), c.nGreetings);
            // Nothing is read without a link.
            EXPECT_EQ(m_sim.CallOrder().size(), c.nGreetings);
        }
    }
}

TEST_F(connect, SerialConnectOverAPty)
{
    ASSERT_TRUE(m_sim.MapComPort(7));
    UseControllers({{.nId = 1, .nType = 4, .nNetMode = 0, .nCom = 7, .nBaudRate = 115200}});

    EXPECT_EQ(Connect(), 1);

    EXPECT_EQ(m_frame->m_bOnline, 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_EQ(ReadsAfterGreeting(), DeviceStateReads());
    EXPECT_EQ(m_frame->m_vecSources[0].size(), 6u);
    EXPECT_TRUE(LogText().contains(kSuccess));
}

TEST_F(connect, AFailedSerialTryIsNotRepeatedAndClosesTheLinkInUse)
{
    ASSERT_TRUE(m_sim.MapComPort(7));
    UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()},
                    {.nId = 2, .nType = 4, .nNetMode = 0, .nCom = 7, .nBaudRate = 9600}});
    ASSERT_EQ(Connect(), 1);
    const long networkHandle = g_lDeviceHandle;

    SelectController(2);
    ASSERT_TRUE(m_sim.ResetCalls());
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_Connect"), 0));
    EXPECT_EQ(Connect(), 1);  // the flags are as they were: still online

    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("连接处理器,失败! COM7 ,BAUDRATE =9600")));
    EXPECT_EQ(g_lDeviceHandle, networkHandle);
    // The serial failure closes the link the handle names.
    char text[1024];
    EXPECT_EQ(HT_GetHarewareType(networkHandle, text, sizeof(text)), 0);
}

TEST_F(connect, AFailedReadAfterTheLinkIsUpSkipsOnlyThatRead)
{
    struct Case {
        const char* call;
        std::function<bool(SimProcess&, const QString&)> spoil;
        int nModeScreens;  // 2: the type was read
        size_t nSources;
        int bOnline = 1;   // 0: the library dropped the link, and the frame goes offline
    };
    const auto refuse = [](SimProcess& s, const QString& call) { return s.Refuse(call); };
    const auto garble = [](SimProcess& s, const QString& call) { return s.Garble(call); };
    const auto cut = [](SimProcess& s, const QString& call) { return s.Short(call); };
    const auto truncate = [](SimProcess& s, const QString& call) { return s.Truncate(call); };
    const Case cases[] = {
        {"HT_GetHarewareVersion", refuse, 2, 6},
        {"HT_GetHarewareType", refuse, 4, 6},
        {"HT_GetHarewareType", garble, 4, 6},
        {"HT_GetHarewareType", cut, 4, 6},
        {"HT_QueryAllSlotCardList", refuse, 2, 0},
        {"HT_QueryAllSlotCardList", cut, 2, 0},
        // A reply that never ends kills the link: the later reads fail at once, and with no
        // watcher to bring it back the frame ends offline.
        {"HT_GetHarewareVersion", truncate, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(m_sim.Clear());
        m_prompts.Forget();
        m_frame = std::make_unique<CMainFrame>();
        m_frame->m_vecSources[0].resize(3);
        UseSimController(4);
        g_nModeScreenCount = 0;
        ASSERT_TRUE(c.spoil(m_sim, QString::fromLatin1(c.call)));

        EXPECT_EQ(Connect(), c.bOnline);

        EXPECT_TRUE(m_prompts.Texts().isEmpty());
        EXPECT_EQ(m_frame->m_bOnline, c.bOnline);
        EXPECT_EQ(g_nProcessorType, 4);
        EXPECT_EQ(g_nModeScreenCount, c.nModeScreens);
        EXPECT_EQ(m_frame->m_vecSources[0].size(), c.nSources);
    }
}

TEST_F(connect, TheVersionReplySetsTheSceneStoreOnlyWhenBothNumbersAreThere)
{
    struct Case {
        const char* version;
        int nSceneCount;
        int bGroupScenes;
    };
    // Starting from 40 scenes and group scenes each time.
    const Case cases[] = {
        {"<The Software Version is 512,DATE is 120101>", 184, 0},  // marked firmware, 23 x 8, old date
        {"<The Software Version is 402,DATE is 20240115>", 23, 1},
        {"<The Software Version is  0x512,DATE is 120101>", 184, 0},
        {"<The Software Version is 512 ,DATE is 120101>", 40, 1},  // the comma must follow the number
        {"<The Software Version is 512>", 40, 1},
        {"<The Software Version is zz,DATE is 120101>", 40, 1},
        {"<The Software Version is 512,DATE is 1234567890>", 40, 1},
        {"", 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CSceneStore::GetInstance()->SetDeviceVersion(0x1a2, 0x130501);
        LoadScenario(QStringLiteral(R"({"processor": {"machine": "quad_mode", "version": "%1"}})")
                         .arg(QString::fromLatin1(c.version))
                         .toUtf8());
        m_frame = std::make_unique<CMainFrame>();
        UseSimController(4);

        EXPECT_EQ(Connect(), 1);

        EXPECT_EQ(CSceneStore::GetInstance()->GetDeviceSceneCount(), c.nSceneCount);
        EXPECT_EQ(CSceneStore::GetInstance()->IsGroupSceneSupported(), c.bGroupScenes);
    }
}

TEST_F(connect, ASecondConnectIsRefusedAndADisconnectWaitsForTheSequence)
{
    UseSimController(4);
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);

    m_frame->OnConnectRequest();
    ASSERT_TRUE(m_frame->IsConnecting());
    m_frame->OnConnectRequest();
    EXPECT_EQ(m_frame->OnReconnectMessage(), 0);
    m_frame->Disconnect();
    EXPECT_TRUE(m_frame->IsConnecting());
    EXPECT_FALSE(LogText().contains(QStringLiteral("断开处理器连接")));

    ASSERT_TRUE(WaitForEnd(finished));

    // The sequence ran whole and ended online; then the disconnect came.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_EQ(m_frame->m_vecSources[0].size(), 6u);
    EXPECT_EQ(m_frame->m_bOnline, 0);
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    const QString log = LogText();
    ASSERT_TRUE(log.contains(kSuccess));
    EXPECT_GT(log.indexOf(QStringLiteral("断开处理器连接")), log.indexOf(kSuccess));
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("[未连接]"));
    char text[1024];
    EXPECT_EQ(HT_GetHarewareType(g_lDeviceHandle, text, sizeof(text)), 0);
}

TEST_F(connect, AnActionForTheEndOfTheSequenceThatConnectsAgainHoldsTheRestBack)
{
    UseSimController(4);
    QStringList order;
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    m_frame->OnConnectRequest();
    m_frame->WhenConnectIdle([&] {
        order << "first";
        m_frame->Disconnect();
        m_frame->OnConnectRequest();
    });
    m_frame->WhenConnectIdle([&] { order << QStringLiteral("second online=%1").arg(m_frame->m_bOnline); });

    ASSERT_TRUE(WaitForEnd(finished));
    ASSERT_TRUE(finished.size() == 2 || finished.wait(kHangGuardMs));

    EXPECT_EQ(order, (QStringList{"first", "second online=1"}));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 2);
}

TEST_F(connect, AFrameThatEndsDuringASequenceStopsItWithoutAPrompt)
{
    UseSimController(4);
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_GetHarewareVersion"), 200));

    m_frame->OnConnectRequest();
    m_frame.reset();

    // The reads that need the frame are not made, and nothing reaches a frame that is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryAllSlotCardList")), 0);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(connect, TheReconnectMessageConnectsOnlyWhenOffline)
{
    UseSimController(4);
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);

    EXPECT_EQ(m_frame->SendMessage(WM_RECONNECT_MESSAGE), 0);
    ASSERT_TRUE(WaitForEnd(finished));
    EXPECT_EQ(m_frame->m_bOnline, 1);

    EXPECT_EQ(m_frame->SendMessage(WM_RECONNECT_MESSAGE), 1);
    EXPECT_FALSE(m_frame->IsConnecting());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
}

TEST_F(connect, TheProgressCallbackMovesTheElementTheFrameNames)
{
    CRibbonProgressBar progress(59393);
    struct Step {
        int nPos, nRange;
        int nMax, nShown;  // the element afterwards
    };
    const Step steps[] = {{3, 10, 10, 3}, {7, 0, 10, 7}, {40, 50, 50, 40}, {60, 0, 50, 50}};

    ConnectProgressCallback(3, 10, nullptr);  // no frame: nothing to do
    ConnectProgressCallback(3, 10, m_frame.get());  // no element yet
    m_frame->m_pProgressBar = &progress;
    for (const Step& s : steps) {
        ConnectProgressCallback(s.nPos, s.nRange, m_frame.get());
        EXPECT_EQ(progress.GetRangeMax(), s.nMax);
        EXPECT_EQ(progress.GetPos(), s.nShown);
    }
}

TEST_F(connect, TheMixedMatrixGoesOnlineWhenTheOutputQueryHasEnded)
{
    ASSERT_TRUE(m_sim.Load(SimScenario("processor-korvath.json")));
    UseSimController(5);
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);

    m_frame->OnConnectRequest();
    EXPECT_TRUE(m_frame->IsTimerSet(2032));
    EXPECT_EQ(m_frame->m_bOnline, 0);
    ASSERT_TRUE(WaitForEnd(finished));

    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
    EXPECT_EQ(m_frame->m_bLinkUp, 1);
    EXPECT_FALSE(m_frame->IsTimerSet(2032));
    EXPECT_EQ(g_nProcessorType, 5);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_TRUE(LogText().contains(kSuccess));
}

TEST_F(connect, AFailedMixedMatrixConnectStopsItsTimerAndPrompts)
{
    UseSimController(5);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_Connect"), 2));

    EXPECT_EQ(Connect(), 0);

    EXPECT_FALSE(m_frame->IsTimerSet(2032));
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    EXPECT_EQ(m_prompts.Texts(), QStringList{kTimeout});
    EXPECT_TRUE(LogText().contains(NetworkFailureLine()));
}

namespace {

class connectPlatform : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        JoinPlatform();
        if (HasFatalFailure())
            return;
        m_nPosition = theApp.g_PlatformLogin.nRedaduzuControlIID;
        theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        m_devices.assign(CCameraTreeIndex::GetInstance()->m_DevList.devices.begin(),
                         CCameraTreeIndex::GetInstance()->m_DevList.devices.end());
        ASSERT_GE(m_devices.size(), 2u);
        theApp.g_PlatformLogin.nEnable = 1;
    }

    void TearDown() override
    {
        LeavePlatform();
        theApp.g_PlatformLogin.nRedaduzuControlIID = m_nPosition;
        ConnectTest::TearDown();
    }

    // Answers the chooser once it shows: picks entry `index` (-1: none) and presses OK, or
    // cancels. OK cannot be pressed without an entry: the chooser is then cancelled.
    void AnswerChooser(int index, bool accept)
    {
        QTimer::singleShot(0, [index, accept] {
            auto* dlg = qobject_cast<CSelControlPanel*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->ProcessorBox()->setCurrentIndex(index);
            EXPECT_EQ(dlg->OkButton()->isEnabled(), index >= 0);
            if (accept)
                dlg->OkButton()->click();
            if (dlg->isVisible())
                dlg->reject();
        });
    }

    QString StoredPosition() const
    {
        return platform::GetPrivateProfileString(QStringLiteral("TOPPLANT"), QStringLiteral("RedaduzuControlIID"),
                                                 QString(), TopPlantIniPath());
    }

    std::vector<tagClientDevice> m_devices;
    int m_nPosition = 0;
};

}  // namespace

TEST_F(connectPlatform, TheChosenProcessorBecomesTheCurrentOne)
{
    AnswerChooser(1, true);

    EXPECT_EQ(Connect(), 1);  // nothing is opened directly, but the chosen processor is shown: online

    EXPECT_EQ(theApp.g_strControlIID, m_devices[1].strId);
    EXPECT_EQ(theApp.m_CurClientDevice.strName, m_devices[1].strName);
    EXPECT_EQ(g_bPlatformDeviceChosen, 1);
    EXPECT_EQ(StoredPosition(), QStringLiteral("2"));
    EXPECT_EQ(m_frame->m_bConnectRequested, 1);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(connectPlatform, APlatformThatCannotBeReadKeepsTheProcessorAndSaysSo)
{
    const std::string before = theApp.g_strControlIID;
    theApp.LogoutClientSdk();
    AnswerChooser(1, true);

    Connect();

    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("当前没有活动的处理器")});
    EXPECT_EQ(theApp.g_strControlIID, before);
    EXPECT_EQ(g_bPlatformDeviceChosen, 0);
}

TEST_F(connectPlatform, CancellingOrChoosingNothingChangesNoProcessor)
{
    const std::string before = theApp.g_strControlIID;
    AnswerChooser(1, false);
    Connect();
    EXPECT_EQ(theApp.g_strControlIID, before);
    EXPECT_TRUE(StoredPosition().isEmpty());

    AnswerChooser(-1, true);
    Connect();
    EXPECT_EQ(theApp.g_strControlIID, before);
    EXPECT_TRUE(StoredPosition().isEmpty()) << "no position without a choice";
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}
