// Upper-platform mode as an operator meets it: logged in to the simulated platform, Connect offers
// its processors; the chosen one's wall, inputs (with the platform's names) and cameras are shown,
// a camera goes onto its decoder window, and another processor chosen after a disconnect replaces
// all of it.
#include "link/ConnectFixture.h"

#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "devices/clientsdk/ClientSDK.h"
#include "frame/OutlookBar.h"
#include "frame/wall/FrameLabelContext.h"
#include "matrix/SelControlPanel.h"
#include "sources/SignalSourceTree.h"
#include "support/PlatformWall.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>

#include <map>

namespace platformmodetest {

// The simulated platform (platform-basic.json): processor P-001 ("Hall") with inputs 1, 3 and the
// decoder card 5 of four pictures, windows 0 (input 1), 1 (input 3) and 7 (input 5) on wall 0;
// processor P-002 with input 2 and window 4. Cameras are numbered Door 1, Lobby dome 2, Gate 3,
// Yard 4.
constexpr int kDecoderCard = 5;
constexpr int kDecoderWindow = 7;
constexpr int kPlainWindow = 0;
const char* const kOnline = "[已连接]";
const char* const kOffline = "[未连接]";

class platformMode : public ConnectViewTest {
protected:
    QString Scenario() override { return testsupport::SimScenario("platform-basic.json"); }

    void SetUp() override
    {
        ConnectViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // As the platform's start-up login leaves the client.
        clientsdk::Timeouts t;
        t.nConnectMs = 1000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        ClientSDK::client_init();
        ASSERT_GE(theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), QStringLiteral("op"),
                                        QStringLiteral("secret")),
                  0);
        theApp.g_PlatformLogin.nEnable = 1;
        theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
        g_nProcessorType = 4;
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        testsupport::UsePlatformHallWall(m_frame->m_PanelConfig[0]);
        ASSERT_TRUE(m_frame->CreateNavigationBar());
        // The wall stands beside the navigation bar, as on the screen: a release over the camera
        // tree's rows drops nothing.
        m_view->setGeometry(1400, 0, 1280, 800);
        m_view->show();
        QCoreApplication::processEvents();
        m_view->OnInitialUpdate();
        m_frame->InitialUpdateFrame();
        // As the program's start leaves the caption.
        m_frame->SetCaptionByLanguage(GetLanguageIndex());
    }

    void TearDown() override
    {
        m_view->SetCursorSource(nullptr);
        theApp.LogoutClientSdk();
        ClientSDK::client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
        CCameraTreeIndex::GetInstance()->Clear();
        CCameraTreeIndex::GetInstance()->ClearChannelMap(0);
        theApp.m_CurClientDevice = {};
        theApp.g_PlatformLogin = m_savedLogin;
        ConnectViewTest::TearDown();
    }

    // Connect pressed, and processor `index` of the picker chosen with OK; the online value the
    // connect ended with.
    int ConnectTo(int index)
    {
        QTimer::singleShot(0, [index] {
            auto* dlg = qobject_cast<CSelControlPanel*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->ProcessorBox()->setCurrentIndex(index);
            dlg->OkButton()->click();
        });
        return Connect();
    }

    COutlookBar& Bar() { return m_frame->m_wndNavigationBar; }

    // The inputs the source tree lists, by their names, in the tree's order.
    QStringList TreeInputs()
    {
        QStringList names;
        CSignalSourceTree& tree = Bar().m_wndSourceTree;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            for (int k = 0; k < tree.topLevelItem(i)->childCount(); ++k)
                names << tree.topLevelItem(i)->child(k)->text(0);
        }
        return names;
    }

    // Window number -> input of the wall's first screen group, as the view shows them.
    std::map<int, int> WallWindows() const
    {
        std::map<int, int> windows;
        for (const tagWallWindow& w : m_view->m_wall.windows[0])
            windows[w.nPos] = w.nSource;
        return windows;
    }

    tagWallWindow* ViewWindow(int number)
    {
        for (tagWallWindow& w : m_view->m_wall.windows[0]) {
            if (w.nPos == number)
                return &w;
        }
        return nullptr;
    }

    // The label name of an input, as the wall's windows show it.
    static QString LabelName(int input)
    {
        CFrameLabelContext labels;
        QString name;
        labels.SourceName(labels.CurrentController(), GetLanguageIndex(), input, name);
        return name;
    }

    QString CardUrl(const char* device, int card, int picture) const
    {
        std::string url;
        ClientSDK::client_get_cardurl(g_nClientSdkHandle, device, card, picture, url);
        return QString::fromStdString(url);
    }

    // The camera of that text in the platform's tree dragged and released over the middle of a
    // window of the wall.
    void DragCameraOnto(const QString& camera, int window)
    {
        const tagWallWindow* target = ViewWindow(window);
        ASSERT_NE(target, nullptr);
        const CRect& rc = target->rcWindow;
        const QPoint global =
            m_view->viewport()->mapToGlobal(QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        m_view->SetCursorSource([global] { return global; });
        CRedaduzuCameraSourceTree& tree = Bar().m_wndUpperTree;
        const QList<QTreeWidgetItem*> found = tree.findItems(camera, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << camera.toStdString();
        ASSERT_TRUE(tree.OnBeginDrag(found.first()));
        tree.OnLButtonUp(global);
    }

    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

TEST_F(platformMode, ConnectShowsTheChosenProcessorsWallInputsAndCameras)
{
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QString::fromUtf8(kOffline)));

    ASSERT_EQ(ConnectTo(0), 1);

    EXPECT_EQ(theApp.g_strControlIID, "P-001");
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QString::fromUtf8(kOnline))) << m_frame->windowTitle().toStdString();
    EXPECT_EQ(m_frame->m_bLinkUp, 1);
    EXPECT_EQ(WallWindows(), (std::map<int, int>{{0, 1}, {1, 3}, {kDecoderWindow, kDecoderCard}}));
    EXPECT_EQ(TreeInputs(), (QStringList{QStringLiteral("DVI-1"), QStringLiteral("四画面卡"),
                                         QStringLiteral("IP decoder")}));
    EXPECT_EQ(LabelName(kDecoderCard), QStringLiteral("IP decoder"));
    EXPECT_EQ(m_frame->IsIPDecoderSlot(kDecoderCard), 1);
    EXPECT_EQ(Bar().ShownCameraTree(), &Bar().m_wndUpperTree);
    for (const char* camera : {"Gate", "Yard", "Lobby dome", "Door"}) {
        EXPECT_FALSE(Bar().m_wndUpperTree.findItems(QString::fromUtf8(camera), Qt::MatchExactly | Qt::MatchRecursive)
                         .isEmpty())
            << camera;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(QLatin1Char('|')).toStdString();
}

// A camera released over the decoder window plays on the picture under the point; one released
// over a window of another input moves that window to the decoder input that shows the camera,
// and a camera no decoder picture shows is refused there with the operator told.
TEST_F(platformMode, ACameraDroppedOnTheWallPlaysOnTheDecoderCard)
{
    ASSERT_EQ(ConnectTo(0), 1);

    // The middle of the window is in no quarter of the four pictures: picture 0.
    DragCameraOnto(QStringLiteral("Yard"), kDecoderWindow);
    EXPECT_EQ(CardUrl("P-001", kDecoderCard, 0), QStringLiteral("rtsp://10.0.0.2/main"));
    ASSERT_NE(ViewWindow(kDecoderWindow), nullptr);
    EXPECT_EQ(ViewWindow(kDecoderWindow)->nCellCamera[0], 4);
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join(QLatin1Char('|')).toStdString();

    // No picture of a decoder card shows the Lobby dome camera.
    const QJsonArray before = m_sim.PlatformWindows(QStringLiteral("P-001"), 0);
    DragCameraOnto(QStringLiteral("Lobby dome"), kPlainWindow);
    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("该摄像机没有 映射到 解码卡")});
    EXPECT_EQ(m_sim.PlatformWindows(QStringLiteral("P-001"), 0), before);
}

TEST_F(platformMode, AnotherProcessorChosenAfterADisconnectReplacesAllOfIt)
{
    ASSERT_EQ(ConnectTo(0), 1);
    m_frame->Disconnect();
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QString::fromUtf8(kOffline)));
    EXPECT_TRUE(WallWindows().empty());

    ASSERT_EQ(ConnectTo(1), 1);

    EXPECT_EQ(theApp.g_strControlIID, "P-002");
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QString::fromUtf8(kOnline)));
    EXPECT_EQ(WallWindows(), (std::map<int, int>{{4, 2}}));
    EXPECT_EQ(TreeInputs(), QStringList{QStringLiteral("HDMI-2")});
    EXPECT_EQ(LabelName(2), QStringLiteral("HDMI-2"));
    // The first processor's inputs are gone: its input 5 shows under the names store's default
    // name, which a names file that does not load gives every input.
    EXPECT_EQ(LabelName(kDecoderCard), QStringLiteral("信号源5")) << "the first processor's inputs are gone";
    EXPECT_EQ(m_frame->IsIPDecoderSlot(kDecoderCard), 0);
}

// A platform whose processors' cards cannot be read leaves the client offline with the platform's
// notice, the wall and inputs as they were; the next connect, the platform answering again, works.
TEST_F(platformMode, AProcessorWhoseCardsCannotBeReadLeavesTheClientOffline)
{
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_get_cardlist -1")));

    EXPECT_EQ(ConnectTo(0), 0);

    EXPECT_EQ(m_prompts.Texts(), QStringList{QStringLiteral("当前没有活动的处理器")});
    EXPECT_TRUE(m_frame->windowTitle().endsWith(QString::fromUtf8(kOffline)));
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    EXPECT_TRUE(WallWindows().empty());

    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_get_cardlist 0")));
    m_prompts.Forget();
    ASSERT_EQ(ConnectTo(0), 1);
    EXPECT_EQ(WallWindows().size(), 3u);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

}  // namespace platformmodetest
