#pragma once
// The main frame connecting to a simulated processor: a program folder of the test's own with a
// controller list, the processor library with short time limits, the daily log and the prompts
// caught, and the process-wide values the connect changes put back afterwards.

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/LockWinTable.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "frame/MainFrame.h"
#include "frame/scenes/FrameScenesBarContext.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/ScenesBar.h"
#include "support/FrameDialogFakes.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

// Connects the socket to the frame's alarm service on that port. The service listens once its
// worker is up, so a refused try is tried again; false when it never listens.
inline bool ConnectToService(QTcpSocket& socket, int port)
{
    for (int tries = 0; tries < 50; ++tries) {
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (socket.waitForConnected(2000))
            return true;
        socket.abort();
        QTest::qWait(100);
    }
    return false;
}

// Starts the alarm and remote-control service on a free port of the loopback with the remote
// protocol, as the communication settings' OK leaves it, and connects peer to it; returns the
// port, or 0 once a fatal failure is recorded.
inline int StartServiceAndPeer(CMainFrame& frame, testsupport::FrameDialogFakes& dialogs,
                               const testsupport::TempFolder& folder, QTcpSocket& peer)
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        ADD_FAILURE() << "no free port on the loopback";
        return 0;
    }
    const int port = probe.serverPort();
    probe.close();
    dialogs.Fake(QStringLiteral("CCommunicateSetting"), IDOK, [&folder, port](tagFrameDialogIo*) {
        ASSERT_TRUE(folder.Write(QStringLiteral("Controllers/Config/setting.ini"),
                                 QStringLiteral("[CtlSet]\r\nLocalListenPortFlag=1\r\nLocalUDPort=%1\r\n"
                                                "AlarmLinkProtocal=3\r\nAlarmBindAddress=127.0.0.1\r\n")
                                     .arg(port)
                                     .toLatin1()));
        platform::DropProfileCache();
    });
    frame.OpenCommunicationSettings();
    if (!frame.m_hAlarmServiceThread) {
        ADD_FAILURE() << "the communication settings' OK started no service";
        return 0;
    }
    if (!ConnectToService(peer, port)) {
        ADD_FAILURE() << "the service does not listen";
        return 0;
    }
    return port;
}

// One controller of the list.
struct TestController {
    int nId = 1;
    int nType = 4;
    int nNetMode = 1;
    int nPort = 0;
    int nCom = 1;
    int nBaudRate = 115200;
};

// The scene list of the navigation bar, keeping what the frame asked of it.
class RecordingScenesBar : public CScenesBar {
public:
    RecordingScenesBar() { SetDefaultContext(MakeFrameScenesBarContext(nullptr)); }
    int ReloadScenes(int group) override
    {
        calls << QStringLiteral("reload %1").arg(group);
        return 1;
    }
    int SelectScene(int sceneId, int clearFirst) override
    {
        calls << QStringLiteral("select %1 %2").arg(sceneId).arg(clearFirst);
        return 1;
    }
    int ReloadSdiScenes() override
    {
        calls << QStringLiteral("refill");
        return 0;
    }
    QStringList calls;
};

class ConnectTest : public ::testing::Test {
protected:
    // Only keeps a sequence that never ends from stalling the suite: the library's own time
    // limits end every connect long before.
    static constexpr int kHangGuardMs = 30000;
    // Likewise for the connection watcher's noticing a link lost or back.
    static constexpr int kLinkWaitMs = 20000;

    // The library's time limits of a test: a connect, a send and a reconnect as short as the
    // simulator allows, an answer awaited `receiveMs`.
    static void SetCallTimeouts(int receiveMs)
    {
        contrl::Timeouts t;
        t.nConnectMs = 1000;
        t.nSendMs = 500;
        t.nReceiveMs = receiveMs;
        t.nReconnectMs = 50;
        contrl::SetTimeouts(t);
    }

    void SetUp() override
    {
        SetCallTimeouts(500);
        HT_Initialize();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        g_strLanguageFile = m_folder.Path() + "Languages\\Chinese.ini";
        m_frame = std::make_unique<CMainFrame>();
    }

    void TearDown() override
    {
        m_frame.reset();
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
        g_nProcessorType = m_nProcessorType;
        g_nModeScreenCount = m_nModeScreenCount;
        g_nOstrelCount = m_nOstrelCount;
        g_lDeviceHandle = 0;
        g_bDecoderUseI2C = 0;
        g_bPlatformDeviceChosen = 0;
        g_strLanguageFile = m_strLanguageFile;
        theApp.g_PlatformLogin.nEnable = 0;
    }

    // Writes the controller list with these controllers, makes `current` the current one and
    // takes its type as the processor type, as loading the settings does.
    void UseControllers(const std::vector<TestController>& controllers, int current = 1)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"%1\">\r\n")
                          .arg(current);
        for (const TestController& c : controllers)
            xml += QStringLiteral("<device id=\"%1\" enable=\"1\" name=\"C%1\" type=\"%2\" NetModeType=\"%3\" "
                                  "ip=\"127.0.0.1\" port=\"%4\" com=\"COM%5\" baudrate=\"%6\" />\r\n")
                       .arg(c.nId)
                       .arg(c.nType)
                       .arg(c.nNetMode)
                       .arg(c.nPort)
                       .arg(c.nCom)
                       .arg(c.nBaudRate);
        xml += QStringLiteral("</device_list>\r\n");
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), xml.toUtf8()));
        CDeviceList::GetInstance().Load(ListPath());
        SelectController(current);
    }

    void SelectController(int id)
    {
        CDeviceList::GetInstance().SetCurrentIndex(id);
        g_nProcessorType = StoredType(id);
    }

    QString ListPath() const { return m_folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml")); }

    static int StoredType(int id)
    {
        std::map<int, tagControllerInfo> devices;
        CDeviceList::GetInstance().GetDeviceMap(devices);
        return devices.count(id) ? devices[id].nType : -1;
    }

    // One network controller of the given type at the simulator.
    void UseSimController(int type = 4) { UseControllers({{.nId = 1, .nType = type, .nPort = m_sim.Port()}}); }

    // Loads a processor scenario written here.
    void LoadScenario(const QByteArray& json)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), json));
        ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenario.json"))));
    }

    // The network SDK with short time limits, the simulator on the demo platform and "op" logged
    // in to it; LeavePlatform undoes it.
    void JoinPlatform()
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 1000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        ClientSDK::client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("platform-basic.json")));
        ASSERT_GE(theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), QStringLiteral("op"),
                                        QStringLiteral("secret")),
                  0);
    }

    void LeavePlatform()
    {
        theApp.LogoutClientSdk();
        ClientSDK::client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
    }

    // Runs the event loop until the running sequence ends; false when it never does.
    bool WaitForEnd(QSignalSpy& spy) const { return !spy.isEmpty() || spy.wait(kHangGuardMs); }

    // A connect request run to the end of its sequence; the online value it ended with, or -1
    // when it did not end.
    int Connect()
    {
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        m_frame->OnConnectRequest();
        if (!WaitForEnd(spy))
            return -1;
        return spy.takeFirst().at(0).toInt();
    }

    // The period a timer of the frame runs with; 0 when it does not run.
    int TimerPeriod(uint id) const
    {
        if (!m_frame->IsTimerSet(id))
            return 0;
        // A timer killed a moment ago waits for its deletion under the same name.
        for (const QTimer* timer : m_frame->findChildren<QTimer*>(QStringLiteral("timer %1").arg(id))) {
            if (timer->isActive())
                return timer->interval();
        }
        return -1;
    }

    // Until the connection watcher has noticed the link down, by a failed poll, and then back up;
    // `meanwhile` runs while it is down.
    void LoseTheLinkUntil(const std::function<void()>& meanwhile)
    {
        ASSERT_TRUE(m_sim.Silence());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
        meanwhile();
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 1; }, kLinkWaitMs));
    }

    // A link of the library's own to the simulator, beside the frame's (another station's); -1
    // when it failed.
    long ConnectLibrary() const
    {
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long h = -1;
        return HT_Connect(&address, &h, 1) ? h : -1;
    }

    // Everything the daily log holds, in the order written.
    QString LogText() const
    {
        QString text;
        const QDir dir(m_folder.Path() + "Log");
        for (const QString& name : dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
            text += QString::fromUtf8(m_folder.Read("Log/" + name));
        return text;
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::PromptRecorder m_prompts;
    testsupport::SimProcess m_sim;
    std::unique_ptr<CMainFrame> m_frame;

private:
    int m_nProcessorType = g_nProcessorType;
    int m_nModeScreenCount = g_nModeScreenCount;
    int m_nOstrelCount = g_nOstrelCount;
    QString m_strLanguageFile = g_strLanguageFile;
};

// A connect against the basic processor with a wall view in front of the frame, so the windows the
// processor reports land in the view.
class ConnectViewTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        ASSERT_TRUE(m_sim.Start(Scenario()));
        SetMainWindow(m_frame.get());
        m_view = std::make_unique<CFrameWallView>();
        m_frame->SetActiveView(m_view.get());
        for (tagPanelConfig& record : m_frame->m_PanelConfig)
            record.nLogSub = 2;
    }

    void TearDown() override
    {
        m_frame->SetActiveView(nullptr);
        m_view.reset();
        SetMainWindow(nullptr);
        theApp.m_LockWinTable.Clear();
        g_nGroupResolution[0][0] = g_nGroupResolution[0][1] = 0;
        ConnectTest::TearDown();
    }

    // The scenario the simulator starts with.
    virtual QString Scenario() { return testsupport::SimScenario("processor-basic.json"); }

    // As in the program, the wall view is shown (1280 x 800) and has had its first update before
    // the operator connects: the connect lays the wall out for the screens the processor reports.
    // The connect's result.
    int ShowWallAndConnect()
    {
        ShowWall();
        return Connect();
    }
    void ShowWall()
    {
        m_view->resize(1280, 800);
        m_view->show();
        QCoreApplication::processEvents();
        m_view->OnInitialUpdate();
        m_frame->InitialUpdateFrame();
    }

    std::unique_ptr<CExampleView> m_view;
};

// The wall view with the connection watcher on a quick clock (its poll every 12 of its 10 ms
// seconds), the unread groups' retry on a second of the test's choosing (a long one keeps it from
// reading while the test runs) and the status bar: what the link's loss and return leave on the
// wall and in the notices.
class QuickLinkViewTest : public ConnectViewTest {
protected:
    void SetUpQuickLink(unsigned retrySecondMs)
    {
        ConnectViewTest::SetUp();
        CConnectionWatcher::SetSecondForTests(10);
        CUnreadRetry::SetSecondForTests(retrySecondMs);
        m_frame->m_nPollTime = 12;
        m_frame->CreateStatusBar();
    }

    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        CUnreadRetry::SetSecondForTests(0);
        CWallChanges::Get().NewLink();
        ConnectViewTest::TearDown();
    }
};
