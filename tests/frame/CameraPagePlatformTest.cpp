// The camera page while the upper platform is on: it shows the platform's camera tree, the PTZ pad
// steers the camera selected there by its resource id, and the find bar's pick is located there.
#include "link/ConnectFixture.h"

#include "app/CameraTreeIndex.h"
#include "app/DialogResult.h"
#include "frame/FrameDialogs.h"
#include "support/FrameDialogFakes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace camerapageplatform {

constexpr uint kFindCamera = 33126;

class cameraPagePlatform : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        JoinPlatform();
        theApp.g_PlatformLogin.nEnable = 1;
        theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
        ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
        ASSERT_TRUE(m_frame->CreateNavigationBar());
    }
    void TearDown() override
    {
        LeavePlatform();
        CCameraTreeIndex::GetInstance()->Clear();
        theApp.m_CurClientDevice = {};
        theApp.g_PlatformLogin = m_savedLogin;
        SetMainWindow(nullptr);
        ConnectTest::TearDown();
    }
    COutlookBar& Bar() { return m_frame->m_wndNavigationBar; }
    QTreeWidgetItem* ItemOf(const QString& text)
    {
        const QList<QTreeWidgetItem*> found =
            Bar().m_wndUpperTree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    testsupport::FrameDialogFakes m_dialogs;
    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

TEST_F(cameraPagePlatform, ThePageShowsThePlatformsTreeWhosePadAndFindBarActOnIt)
{
    EXPECT_EQ(Bar().ShownCameraTree(), &Bar().m_wndUpperTree);
    QTreeWidgetItem* gate = ItemOf(QStringLiteral("Gate"));
    ASSERT_NE(gate, nullptr);

    // The pad steers the selected dome camera through the platform, named by its resource id.
    Bar().m_wndUpperTree.setCurrentItem(gate);
    Bar().m_wndPtzPad.SendPtzStart(1);
    const auto ptz = [this] {
        return m_sim.RoleState(QStringLiteral("platform")).value(QStringLiteral("ptz")).toObject();
    };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !ptz().isEmpty(); }));
    EXPECT_EQ(ptz().keys(), QStringList{QStringLiteral("cam-P@10.0.0.1")});

    // A find-bar pick names the camera by its resource id; the local tree's camera of the same
    // row number is not the one.
    m_dialogs.Fake(QStringLiteral("CRedaduzuFindCameraDlg"), IDOK, [](tagFrameDialogIo* io) {
        io->output = tagFindCameraPick{QStringLiteral("cam-R@10.0.0.3"), QStringLiteral("Lobby dome"), 1};
    });
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kFindCamera));
    ASSERT_NE(Bar().m_wndUpperTree.currentItem(), nullptr);
    EXPECT_EQ(Bar().m_wndUpperTree.currentItem()->text(0), QStringLiteral("Lobby dome"));
    EXPECT_TRUE(Bar().m_wndUpperTree.IsBlinking());
    EXPECT_EQ(Bar().m_wndCameraTree.GetSelectedCameraId(), 0);
}

}  // namespace camerapageplatform
