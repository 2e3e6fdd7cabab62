// A device action the operator asked for that failed is told to the operator in the status bar,
// in the language they read, naming the device, while the daily log keeps its own line: a screen
// group whose link is silent, a matrix switch the simulated matrix refuses, a camera dropped on
// the wall when there is no decoder card to show it.
#include "support/QuickDeviceEx.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"
#include "matrix/SimMatrixRecord.h"

#include "app/OperatorNotice.h"
#include "cameras/LocalPlatform.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "display/ScreenCtrlSettings.h"
#include "matrix/MatrixManager.h"
#include "wall/commands/WallCommandContext.h"

#include <cstring>

namespace operatornoticestest {

constexpr uint kScreensOffCommand = 33332;

struct NoticeCase {
    const char* languageFile;
    const char* screens;
    const char* matrix;
    const char* camera;
};

const NoticeCase kNoticeCases[] = {
    {"Chinese.ini", "屏组1关屏失败", "矩阵1拒绝切换: 输入9 → 输出20", "摄像机 Gate 无法上墙: 没有 IP 解码卡"},
    {"ChineseT.ini", "屏組1關屏失敗", "矩陣1拒絕切換: 輸入9 → 輸出20", "攝像機 Gate 無法上牆: 沒有 IP 解碼卡"},
    {"English.ini", "Screen group 1 did not switch off", "Matrix 1 refused to switch input 9 to output 20",
     "Camera Gate cannot go on the wall: there is no IP decoder card"},
};

class operatorNotices : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        testsupport::UseQuickDeviceEx();
        g_nPanel = 0;
        g_nPowerOffUsed = 0;
    }
    void TearDown() override
    {
        ConnectTest::TearDown();
        DeviceExSetDevPath(m_controller);
        deviceex::SetTimeouts(deviceex::Timeouts());
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, m_protocol);
        CScreenCtrlSettings::GetInstance()->GetPowerLink(0) = m_link;
        g_nPanel = m_nPanel;
        g_nPowerOffUsed = m_used;
    }
    void UseLanguage(const NoticeCase& c) { g_strLanguageFile = m_folder.Path() + "Languages\\" + c.languageFile; }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

private:
    int m_controller = DeviceExGetDevPath();
    int m_protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(0);
    tagScreenPowerLink m_link = CScreenCtrlSettings::GetInstance()->GetPowerLink(0);
    int m_nPanel = g_nPanel;
    int m_used = g_nPowerOffUsed;
};

// The group's link leads to a display wall that has gone: nothing changes on the wall, the
// operator reads which group failed, and the log line stays as it was.
TEST_F(operatorNotices, ASilentScreenGroupIsNamed)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("screen-power.json"))));
    tagScreenDeviceConfig s;
    s.nLinkKind = 2;
    std::strcpy(s.szIP, "127.0.0.1");
    s.nPort = m_sim.TcpPort(QStringLiteral("screenWall/1"));
    ASSERT_EQ(SCREENWALL_Modify(1, s), 1);
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
    m_frame->m_PanelConfig[0].nCols = 3;
    m_frame->m_PanelConfig[0].nRows = 2;
    m_sim.Kill();
    for (const NoticeCase& c : kNoticeCases) {
        UseLanguage(c);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kScreensOffCommand));
        EXPECT_EQ(Notice(), QString::fromUtf8(c.screens)) << c.languageFile;
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("屏组1关屏失败, 协议7")));
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << "told in the status bar, not in a box";
}

// The simulated matrix has 16 outputs while the program's record says 32: it answers the switch
// to output 20 with a refusal, and no route claims otherwise.
TEST_F(operatorNotices, AMatrixRefusalIsNamedAndRecordsNoRoute)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json"))));
    tagMatrixInfo record = matrixtest::SimMatrixRecord(1, 1, 2, m_sim.TcpPort(QStringLiteral("matrixSwitcher")));
    record.nOutputCount = 32;
    ASSERT_EQ(MATRIX_Modify(record), 1);
    CMatrixManager manager;
    manager.SetControllerPaths(m_folder.Path(), 1);
    manager.Reload();
    for (const NoticeCase& c : kNoticeCases) {
        UseLanguage(c);
        EXPECT_EQ(manager.SwitchChannel(1, 9, 20), 0);
        EXPECT_EQ(Notice(), QString::fromUtf8(c.matrix)) << c.languageFile;
    }
    EXPECT_TRUE(manager.mapRoutes[1].empty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("矩阵通道切换失败 MatrixId =1 [9 ==> 20]")));

    EXPECT_EQ(manager.SwitchChannel(1, 9, 4), 1) << "the matrix still takes what it has";
    EXPECT_EQ(m_sim.Crosspoint(1, 4), 9);
}

// The processor lists no decoder card: a camera dropped on an empty screen opens nothing, and
// the operator reads which camera could not go up and why.
TEST_F(operatorNotices, ACameraWithNoDecoderCardIsNamed)
{
    SetMainWindow(m_frame.get());
    CFrameWallView view;
    m_frame->SetActiveView(&view);
    tagCameraInfo camera;
    camera.nCameraId = 12;
    camera.strName = L"Gate";
    camera.strUrl = L"rtsp://10.0.0.12:554/main";
    view.CommandContext().LocalPlatform().UpdateCamera(camera.nCameraId, camera, 0);
    for (const NoticeCase& c : kNoticeCases) {
        UseLanguage(c);
        EXPECT_EQ(view.OpenLocalCameraOnScreen(camera.nCameraId, CPoint{0, 0}), 0);
        EXPECT_EQ(Notice(), QString::fromUtf8(c.camera)) << c.languageFile;
    }
    EXPECT_TRUE(view.m_wall.windows[0].empty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("摄像机 12 无法开窗: 没有 IP 解码卡")));
    m_frame->SetActiveView(nullptr);
    SetMainWindow(nullptr);
}

}  // namespace operatornoticestest
