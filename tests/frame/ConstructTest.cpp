// The main frame's construction and its window (bars, panes, presence channel), and the document
// that switches the client area between the wall view and the SDI matrix view.
#include "SavedFrameGlobals.h"
#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/presence/QueryConnectionState.h"
#include "frame/MainFrame.h"
#include "frame/TessalyDoc.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "support/TestSupport.h"
#include "ui/RibbonProgressBar.h"
#include "wall/view/ExampleView.h"

#include <QDir>
#include <QSignalSpy>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

namespace {

const char kSettingFile[] = "Controllers/Config/setting.ini";
const char kPeerFile[] = "Controllers/Config/ClientsIPList.ini";

// A local UDP port free at the time of asking.
quint16 FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

class FrameTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        // Every frame here takes its presence port from the folder, never the shared 2048.
        WritePeerList(FreeUdpPort());
    }
    void TearDown() override
    {
        frame.reset();
        SetMainWindow(nullptr);
        // A frame whose window was created ends the processor library; the next test needs it.
        HT_Initialize();
        std::copy(std::begin(savedTimedPower), std::end(savedTimedPower), g_TimedPower);
    }

    void WritePeerList(quint16 localPort)
    {
        ASSERT_TRUE(folder.Write(kPeerFile, QString("[IPLIST]\r\n1=192.168.7.20,%1,%2\r\n")
                                                .arg(FreeUdpPort())
                                                .arg(localPort)
                                                .toUtf8()));
    }

    // The frame as the program makes it: constructed, the main window, its window created.
    CBCGPTessalyDoc* CreateFrame(int processorType = 4)
    {
        frame = std::make_unique<CMainFrame>();
        SetMainWindow(frame.get());
        g_nProcessorType = processorType;
        auto* doc = new CBCGPTessalyDoc(frame.get());
        created = frame->LoadFrame(doc);
        return doc;
    }

    QString LogText() const
    {
        QString text;
        for (const QString& name : QDir(folder.Path() + "Log").entryList(QDir::Files))
            text += QString::fromUtf8(folder.Read("Log/" + name));
        return text;
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    testsupport::ScopedConfigHome configHome{folder.Path() + "config"};
    SavedFrameGlobals saved;
    tagTimedPower savedTimedPower[kTimedPowerGroups] = {g_TimedPower[0], g_TimedPower[1], g_TimedPower[2],
                                                        g_TimedPower[3]};
    std::unique_ptr<CMainFrame> frame;
    bool created = false;
};

class construct : public FrameTestBase {};
class document : public FrameTestBase {};

// What the constructor reads from setting.ini, from a file without the keys and from one with
// them.
TEST_F(construct, SettingsReadByTheConstructor)
{
    struct Case {
        const char* content;
        int showNames[4];
        int deviceCount;
        int fourK;
    };
    const Case cases[] = {
        {"", {1, 1, 1, 1}, 4, 1},
        {"[RunStatus]\r\n4kmode=0\r\nShowName_0=0\r\nShowName_2=0\r\nShowName_4=0\r\n[DeviceCount]\r\nCount=2\r\n",
         {0, 1, 0, 1},
         2,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ASSERT_TRUE(folder.Write(kSettingFile, c.content));
        g_nOstrelCount = 7;
        g_nModeScreenCount = 2;
        CMainFrame constructed;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.showNames[i], g_bShowScreenName[i]) << i;
        EXPECT_EQ(c.deviceCount, constructed.m_nDeviceCount);
        EXPECT_EQ(c.fourK, g_b4KMode);
        // Until a connect detects the processor.
        EXPECT_EQ(1, g_nOstrelCount);
        EXPECT_EQ(4, g_nModeScreenCount);
        EXPECT_EQ(0, constructed.m_bOnline);
        EXPECT_EQ(CMainFrame::ControllerDir(CDeviceList::GetInstance().GetCurrentIndex()), constructed.m_strControllerDir);
    }
}

TEST_F(construct, ShowNameFlagsComeBackAtTheNextStart)
{
    {
        CMainFrame first;
        const int flags[4] = {0, 1, 1, 0};
        std::copy(std::begin(flags), std::end(flags), g_bShowScreenName);
        first.SaveShowNameFlags();
    }
    std::fill(std::begin(g_bShowScreenName), std::end(g_bShowScreenName), 1);
    CMainFrame second;
    EXPECT_EQ(0, g_bShowScreenName[0]);
    EXPECT_EQ(1, g_bShowScreenName[1]);
    EXPECT_EQ(1, g_bShowScreenName[2]);
    EXPECT_EQ(0, g_bShowScreenName[3]);
}

// The order of the window's creation shows in what exists when the caption is first set: the
// ribbon and the navigation bar, not yet the progress element or the workspace pane.
TEST_F(construct, BarsAndPanesInTheirOrder)
{
    frame = std::make_unique<CMainFrame>();
    SetMainWindow(frame.get());
    g_nProcessorType = 4;
    struct Seen {
        bool ribbon = false;
        bool navigation = false;
        bool progress = true;
        bool workspace = true;
    };
    std::optional<Seen> atCaption;
    QObject::connect(frame.get(), &QWidget::windowTitleChanged, frame.get(), [&] {
        if (atCaption)
            return;
        Seen seen;
        seen.ribbon = frame->m_wndRibbonBar.parentWidget() != nullptr;
        seen.navigation = frame->m_wndNavigationBar.parentWidget() == frame.get();
        seen.progress = !frame->m_pProgressBar.isNull();
        seen.workspace = frame->m_wndWorkspace.IsBuilt();
        atCaption = seen;
    });
    ASSERT_TRUE(frame->LoadFrame(new CBCGPTessalyDoc(frame.get())));

    ASSERT_TRUE(atCaption.has_value());
    EXPECT_TRUE(atCaption->ribbon);
    EXPECT_TRUE(atCaption->navigation);
    EXPECT_FALSE(atCaption->progress);
    EXPECT_FALSE(atCaption->workspace);

    ASSERT_FALSE(frame->m_pProgressBar.isNull());
    EXPECT_EQ(frame->m_wndStatusBar.GetExCount(), 1);
    EXPECT_TRUE(frame->m_wndWorkspace.IsBuilt());
    EXPECT_TRUE(frame->m_wndWorkspace.isHidden());
    EXPECT_EQ(Qt::BottomDockWidgetArea, frame->dockWidgetArea(&frame->m_wndWorkspace));
    EXPECT_EQ(Qt::LeftDockWidgetArea, frame->dockWidgetArea(&frame->m_wndNavigationBar));
    EXPECT_EQ(&frame->m_wndNavigationBar.m_wndScenesBar, frame->GetScenesBar());
    EXPECT_TRUE(frame->m_wndOnlineMessage.IsCreated());
    EXPECT_TRUE(frame->m_wndOnlineMessage.isHidden());
    EXPECT_NE(QString("1234"), frame->windowTitle());
}

TEST_F(construct, SceneCaptionBarByProcessorType)
{
    for (int type : {0, 2, 4, 5, 6}) {
        SCOPED_TRACE(type);
        CreateFrame(type);
        EXPECT_TRUE(created);
        EXPECT_EQ(type != 5, frame->m_wndSceneCaptionBar.parentWidget() != nullptr);
        frame.reset();
        HT_Initialize();
    }
}

TEST_F(construct, TimedPowerTimer)
{
    for (int enabledGroup : {-1, 2}) {
        SCOPED_TRACE(enabledGroup);
        for (int g = 0; g < kTimedPowerGroups; ++g)
            g_TimedPower[g].nEnable = g == enabledGroup ? 1 : 0;
        CreateFrame();
        EXPECT_EQ(enabledGroup >= 0, frame->IsTimerSet(CMainFrame::kTimedPowerTimer));
        frame.reset();
        HT_Initialize();
    }
}

// The presence server takes the port the peer list names. A port another program holds is
// logged and the frame still comes up; the frame gives its sockets back when it goes.
TEST_F(construct, PresencePortFromThePeerList)
{
    const quint16 freePort = FreeUdpPort();
    WritePeerList(freePort);
    CreateFrame();
    ASSERT_TRUE(created);
    EXPECT_EQ(freePort, frame->m_nUdpServerPort);
    EXPECT_EQ(freePort, GetUDPServerPort());
    EXPECT_TRUE(IsUDPClientInitialized());
    EXPECT_EQ(frame.get(), SCREENWALL_GetScreenCallBackOwner());
    frame.reset();
    EXPECT_EQ(0, GetUDPServerPort());
    EXPECT_FALSE(IsUDPClientInitialized());
    EXPECT_EQ(nullptr, SCREENWALL_GetScreenCallBackOwner());
    HT_Initialize();

    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    WritePeerList(holder.localPort());
    CreateFrame();
    EXPECT_TRUE(created);
    EXPECT_EQ(0, GetUDPServerPort());
    EXPECT_TRUE(LogText().contains(QString("UDP port %1 cannot be taken").arg(holder.localPort()))) << LogText().toStdString();
}

// A plug-in hands what a display wall sent on its own thread; the frame gets it on the
// user-interface thread, and nothing arrives once the frame has gone.
TEST_F(construct, PlugInDataReachesTheUserInterfaceThread)
{
    CreateFrame();
    QThread* receivedOn = nullptr;
    QByteArray received;
    QObject::connect(frame.get(), &CMainFrame::screenWallDataReceived, frame.get(),
                     [&](int nType, int nId, const QByteArray& data) {
                         receivedOn = QThread::currentThread();
                         received = QByteArray::number(nType) + "/" + QByteArray::number(nId) + ":" + data;
                     });
    QSignalSpy spy(frame.get(), &CMainFrame::screenWallDataReceived);
    std::thread plugIn([] {
        const unsigned char bytes[] = {'O', 'K', 0, 0x7f};
        EXPECT_TRUE(DeviceExDeliverScreenData(3, 12, bytes, 4));
    });
    plugIn.join();
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(QCoreApplication::instance()->thread(), receivedOn);
    EXPECT_EQ(QByteArray("3/12:OK\0\x7f", 9), received);

    frame.reset();
    std::thread late([] {
        const unsigned char bytes[] = {1};
        EXPECT_FALSE(DeviceExDeliverScreenData(3, 12, bytes, 1));
    });
    late.join();
}

// A peer list entry that does not name an address and two ports is left out; the entries after
// it still count.
TEST_F(construct, PeerListEntries)
{
    const quint16 port = FreeUdpPort();
    ASSERT_TRUE(folder.Write(kPeerFile, QString("[IPLIST]\r\n1=10.0.0.5,3000,2100\r\n2=10.0.0.300,3000,2101\r\n"
                                                "3=10.0.6,3000,2102\r\n4=10.0.0.7,70000,2103\r\n"
                                                "5=10.0.0.8,3001,%1\r\n7=10.0.0.9,3002,2104\r\n")
                                            .arg(port)
                                            .toUtf8()));
    CreateFrame();
    ASSERT_EQ(2u, frame->m_vecPeerClients.size());
    EXPECT_STREQ("10.0.0.5", frame->m_vecPeerClients[0].szIP);
    EXPECT_EQ(3000, frame->m_vecPeerClients[0].nPort);
    EXPECT_STREQ("10.0.0.8", frame->m_vecPeerClients[1].szIP);
    // The local port of the last entry read; reading stops at the missing key 6.
    EXPECT_EQ(port, frame->m_nUdpServerPort);
}

// The first document shows the wall view under the first-pane id and hides the placeholder.
TEST_F(document, FirstDocumentShowsTheWallView)
{
    CBCGPTessalyDoc* doc = CreateFrame();
    ASSERT_TRUE(created);
    QWidget* placeholder = GetDescendantWindow(frame->GetClientArea(), AFX_IDW_PANE_FIRST);
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(-1, doc->GetViewIndex());
    ASSERT_TRUE(qobject_cast<CExampleView*>(doc->GetView(0)));
    ASSERT_TRUE(qobject_cast<CSDIMatrixFormView*>(doc->GetView(1)));

    EXPECT_TRUE(doc->OnNewDocument());
    frame->resize(1280, 720);
    frame->show();
    frame->InitialUpdateFrame();
    QCoreApplication::processEvents();
    testsupport::WriteWindowPicture(*frame, "frame-created.png");

    EXPECT_EQ(0, doc->GetViewIndex());
    EXPECT_EQ(doc->GetView(0), frame->GetActiveView());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, GetDlgCtrlID(doc->GetView(0)));
    EXPECT_EQ(CBCGPTessalyDoc::kFirstViewId, GetDlgCtrlID(placeholder));
    EXPECT_EQ(CBCGPTessalyDoc::kFirstViewId + 1, GetDlgCtrlID(doc->GetView(1)));
    EXPECT_TRUE(doc->GetView(0)->isVisible());
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_FALSE(doc->GetView(1)->isVisible());
    EXPECT_EQ(frame->GetClientArea()->rect(), doc->GetView(0)->geometry());
    EXPECT_NE(QString("1234"), frame->windowTitle());
}

TEST_F(document, SwitchingViews)
{
    CBCGPTessalyDoc* doc = CreateFrame();
    doc->OnNewDocument();
    frame->show();
    const QString caption = frame->windowTitle();

    // The view already shown: not even the title changes.
    doc->SetTitle("kept");
    doc->SwitchView(0);
    EXPECT_EQ(QString("kept"), doc->GetTitle());
    EXPECT_EQ(doc->GetView(0), frame->GetActiveView());

    doc->SwitchView(1);
    EXPECT_EQ(1, doc->GetViewIndex());
    EXPECT_EQ(doc->GetView(1), frame->GetActiveView());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, GetDlgCtrlID(doc->GetView(1)));
    EXPECT_EQ(CBCGPTessalyDoc::kFirstViewId + 1, GetDlgCtrlID(doc->GetView(0)));
    EXPECT_TRUE(doc->GetView(1)->isVisible());
    EXPECT_FALSE(doc->GetView(0)->isVisible());
    EXPECT_EQ(frame->GetClientArea()->rect(), doc->GetView(1)->geometry());

    doc->SwitchView(0);
    EXPECT_EQ(doc->GetView(0), frame->GetActiveView());
    EXPECT_EQ(AFX_IDW_PANE_FIRST, GetDlgCtrlID(doc->GetView(0)));
    EXPECT_EQ(CBCGPTessalyDoc::kFirstViewId + 1, GetDlgCtrlID(doc->GetView(1)));
    // The document's title is its own; the window keeps the processor's caption.
    EXPECT_EQ(caption, frame->windowTitle());
    EXPECT_NE(QString("1234"), frame->windowTitle());
}

TEST_F(document, WithoutAFrameNothingHappens)
{
    CBCGPTessalyDoc doc;
    EXPECT_FALSE(doc.CreateViews(nullptr));
    doc.SwitchView(0);
    EXPECT_EQ(-1, doc.GetViewIndex());
    EXPECT_EQ(nullptr, doc.GetView(0));
    EXPECT_EQ(nullptr, doc.GetView(2));
}

}  // namespace
