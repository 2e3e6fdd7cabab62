// A device action the operator asked for that failed is told to the operator in the status bar,
// in the language they read, naming the device, while the daily log keeps its own line: a screen
// group whose link is silent, a matrix switch the simulated matrix refuses, a camera dropped on
// the wall when there is no decoder card to show it, a scene the processor did not call, the
// processor's link while it is lost. A notice goes when its device next succeeds, follows a
// change of language and says only what the call reported.
#include "support/MatrixDriverFake.h"
#include "support/QuickDeviceEx.h"
#include "frame/RibbonFrameSupport.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"
#include "matrix/SimMatrixRecord.h"

#include "app/OperatorNotice.h"
#include "cameras/LocalPlatform.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "display/ScreenCtrlSettings.h"
#include "link/ConnectionWatcher.h"
#include "matrix/MatrixManager.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonStatusPane.h"
#include "wall/commands/WallCommandContext.h"

#include <QRegularExpression>
#include <QTcpServer>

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
    {"Chinese.ini", "屏组1关屏失败", "矩阵1未能切换: 输入9 → 输出20", "摄像机 Gate 无法上墙: 没有 IP 解码卡"},
    {"ChineseT.ini", "屏組1關屏失敗", "矩陣1未能切換: 輸入9 → 輸出20", "攝像機 Gate 無法上牆: 沒有 IP 解碼卡"},
    {"English.ini", "Screen group 1 did not switch off", "Matrix 1 did not take the switch of input 9 to output 20",
     "Camera Gate cannot go on the wall: there is no IP decoder card"},
};

// A port nothing listens on: a link to it is refused at once.
int ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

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

    // The simulated matrix has 16 outputs while the program's record of matrix 1 says 32: it
    // answers a switch to an output above 16 with a refusal.
    void UseSimulatedMatrix(CMatrixManager& manager)
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("matrix-switching.json"))));
        tagMatrixInfo record = matrixtest::SimMatrixRecord(1, 1, 2, m_sim.TcpPort(QStringLiteral("matrixSwitcher")));
        record.nOutputCount = 32;
        ASSERT_EQ(MATRIX_Modify(record), 1);
        manager.SetControllerPaths(m_folder.Path(), 1);
        manager.Reload();
    }

    // Screen group 1 on a TCP link that is refused, with a wall of 3 x 2 screens.
    void UseUnreachableScreens()
    {
        tagScreenDeviceConfig s;
        s.nLinkKind = 2;
        std::strcpy(s.szIP, "127.0.0.1");
        s.nPort = ClosedPort();
        ASSERT_EQ(SCREENWALL_Modify(1, s), 1);
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
        m_frame->m_PanelConfig[0].nCols = 3;
        m_frame->m_PanelConfig[0].nRows = 2;
    }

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
    CMatrixManager manager;
    ASSERT_NO_FATAL_FAILURE(UseSimulatedMatrix(manager));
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

// Two devices fail one after the other: both are told, the newest first; the matrix's next
// switch that takes clears its own notice and leaves the screens'.
TEST_F(operatorNotices, ANoticeGoesWhenTheSameDeviceNextSucceeds)
{
    CMatrixManager manager;
    ASSERT_NO_FATAL_FAILURE(UseSimulatedMatrix(manager));
    UseUnreachableScreens();
    const QString matrix = QStringLiteral("矩阵1未能切换: 输入9 → 输出20");
    const QString screens = QStringLiteral("屏组1关屏失败");

    EXPECT_EQ(manager.SwitchChannel(1, 9, 20), 0);
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kScreensOffCommand));
    EXPECT_EQ(Notice(), screens + QStringLiteral("  |  ") + matrix);

    EXPECT_EQ(manager.SwitchChannel(1, 9, 4), 1);
    EXPECT_EQ(Notice(), screens) << "the screens did not succeed";
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kScreensOffCommand));
    EXPECT_EQ(Notice(), screens) << "a failure told again is told once";
}

// The notices stand one per device; each goes by its own time, a newer one of the same device
// replacing the older and its time; the lost link has none.
TEST_F(operatorNotices, NoticesStandOnePerDeviceAndExpireByTheirOwnTime)
{
    COperatorNotices notices;
    const quint64 first = notices.Tell({DeviceFailure::MatrixSwitch, {"1", "9", "20"}});
    const quint64 screens = notices.Tell({DeviceFailure::ScreensOff, {"2"}});
    EXPECT_EQ(notices.Tell({DeviceFailure::ProcessorLinkLost, {"C1 (10.0.0.5)", "21:40:07"}}), 0u);
    const quint64 second = notices.Tell({DeviceFailure::MatrixSwitch, {"1", "9", "21"}});
    EXPECT_EQ(notices.Text(2), QStringLiteral("The link to processor C1 (10.0.0.5) was lost at 21:40:07; the program "
                                              "connects again when the processor answers  |  "
                                              "Matrix 1 did not take the switch of input 9 to output 21  |  "
                                              "Screen group 2 did not switch off"));
    EXPECT_FALSE(notices.Expire(first)) << "the matrix's newer notice keeps its own time";
    EXPECT_TRUE(notices.Expire(screens));
    EXPECT_FALSE(notices.Expire(0));
    EXPECT_TRUE(notices.Expire(second));
    EXPECT_EQ(notices.Text(0), QStringLiteral("与处理器 C1 (10.0.0.5) 的连接已于 21:40:07 中断, 处理器恢复应答后自动重新连接"));
    EXPECT_TRUE(notices.Clear(NoticeDevice(DeviceFailure::ProcessorLinkLost, {})));
    EXPECT_TRUE(notices.IsEmpty());
}

// Where the call reports only that it failed the notice says so; where the answer tells a refusal
// from silence, or the matrix's link did not open, it says which.
TEST_F(operatorNotices, TheWordingSaysWhatTheCallReported)
{
    struct WordingCase {
        tagOperatorNotice notice;
        const char* simplified;
        const char* traditional;
        const char* english;
    };
    const WordingCase cases[] = {
        {{DeviceFailure::MatrixUnreachable, {"3", "2", "5"}},
         "矩阵3无法连接: 输入2 → 输出5 未切换",
         "矩陣3無法連接: 輸入2 → 輸出5 未切換",
         "Matrix 3 could not be reached: input 2 was not switched to output 5"},
        {{DeviceFailure::ScreensOn, {"2"}, FailureCause::Refused},
         "屏组2开屏失败: 被拒绝",
         "屏組2開屏失敗: 被拒絕",
         "Screen group 2 did not switch on: refused"},
        {{DeviceFailure::ScreensOff, {"1"}, FailureCause::NoAnswer},
         "屏组1关屏失败: 没有应答",
         "屏組1關屏失敗: 沒有應答",
         "Screen group 1 did not switch off: no answer"},
        {{DeviceFailure::SceneNotCalled, {"1", "6"}},
         "屏组1调用场景6失败",
         "屏組1調用場景6失敗",
         "Screen group 1 did not take scene 6"},
    };
    for (const WordingCase& c : cases) {
        EXPECT_EQ(DeviceFailureText(c.notice, 0), QString::fromUtf8(c.simplified));
        EXPECT_EQ(DeviceFailureText(c.notice, 1), QString::fromUtf8(c.traditional));
        EXPECT_EQ(DeviceFailureText(c.notice, 2), QString::fromUtf8(c.english));
    }

    // A matrix processor whose link does not open, then one that answers the switch with a no.
    testsupport::MatrixDriverFake driver;
    CMatrixManager manager;
    manager.SetDriver(&driver);
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    tagMatrixInfo m;
    m.nMatrixId = 3;
    m.bEnable = 1;
    m.nMatrixType = 8;
    m.nOutputCount = 16;
    manager.vecFactories[0].vecMatrix.push_back(m);
    driver.connectResult = 0;
    EXPECT_EQ(manager.SwitchChannel(3, 2, 5), 0);
    EXPECT_EQ(Notice(), QStringLiteral("矩阵3无法连接: 输入2 → 输出5 未切换"));
    driver.connectResult = 1;
    driver.switchResult = 0;
    EXPECT_EQ(manager.SwitchChannel(3, 2, 5), 0);
    EXPECT_EQ(Notice(), QStringLiteral("矩阵3未能切换: 输入2 → 输出5"));
}

// The operator changes the language on the ribbon while a notice shows: the status bar reads it
// in the new language.
TEST_F(operatorNotices, ANoticeFollowsAChangeOfLanguage)
{
    frametest::ScopedLayoutInputs inputs;
    inputs.Set({.userType = 0, .processorType = 4});
    m_frame->CreateRibbonBar();
    m_frame->CreateStatusBar();
    UseUnreachableScreens();
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kScreensOffCommand));
    ASSERT_EQ(Notice(), QStringLiteral("屏组1关屏失败"));

    auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(33118));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->SelectItem(QStringLiteral("English")));
    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(33118));
    EXPECT_EQ(Notice(), QStringLiteral("Screen group 1 did not switch off"));
    ASSERT_TRUE(m_frame->m_pNoticePane);
    EXPECT_EQ(m_frame->m_pNoticePane->GetText(), Notice());
}

// A scene the processor did not call lights no scene button, by the frame's hot keys or the scene
// list's; the operator is told which. The next call that the processor takes lights its button
// and clears the notice.
TEST_F(operatorNotices, AFailedSceneCallLightsNoButton)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
    UseSimController(4);
    SetMainWindow(m_frame.get());
    CFrameWallView view;
    m_frame->SetActiveView(&view);
    ASSERT_TRUE(m_frame->CreateSceneCaptionBar());
    const auto lit = [this] {
        std::vector<int> buttons;
        for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i) {
            if (m_frame->m_wndSceneCaptionBar.GetButton(i).nState == 1)
                buttons.push_back(i + 1);
        }
        return buttons;
    };
    g_nPanel = 0;
    const int b4KMode = g_b4KMode;
    g_b4KMode = 0;
    m_frame->m_wndSceneCaptionBar.SetActiveButton(3);

    // Not connected: nothing is called, and the operator is told to connect.
    m_frame->OnHotKeyScene4K();
    EXPECT_EQ(lit(), std::vector<int>{3});
    EXPECT_EQ(Notice(), QStringLiteral("屏组1未调用场景1: 处理器未连接, 请先连接"));
    // The program holds no scene 5: the key says so rather than blame the processor.
    RecordingScenesBar scenes;
    EXPECT_EQ(scenes.CallSceneByHotkey(5), 0);
    EXPECT_EQ(lit(), std::vector<int>{3});
    EXPECT_EQ(Notice(), QStringLiteral("屏组1没有保存场景5"));

    g_b4KMode = b4KMode;
    ASSERT_EQ(Connect(), 1);
    ASSERT_NE(HT_SaveSceneByScrGroupID(g_lDeviceHandle, 4, 0), 0);
    m_frame->CallSceneOnCurrentGroup(4);
    EXPECT_EQ(lit(), std::vector<int>{5});
    EXPECT_EQ(Notice(), QString());
    m_frame->SetActiveView(nullptr);
    SetMainWindow(nullptr);
}

// The processor is killed and started again on the same ports, three times: while its link is
// lost a notice names it and the time it went, and the notice goes when the link is back.
TEST_F(operatorNotices, ALostLinkIsToldWhileItLastsAndClearedWhenBack)
{
    constexpr int kWaitMs = 20000;
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
    SetMainWindow(m_frame.get());
    CFrameWallView view;
    m_frame->SetActiveView(&view);
    CConnectionWatcher::SetSecondForTests(10);
    UseSimController(4);
    m_frame->m_bAutoCheckSourceList = 1;
    m_frame->m_nPollTime = 12;
    ASSERT_EQ(Connect(), 1);
    const QRegularExpression lost(QStringLiteral("^与处理器 C1 \\(127\\.0\\.0\\.1\\) 的连接已于 \\d\\d:\\d\\d:\\d\\d 中断, 处理器恢复应答后自动重新连接$"));
    for (int round = 0; round < 3; ++round) {
        m_sim.Kill();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lost.match(Notice()).hasMatch(); }, kWaitMs)) << Notice().toStdString();
        EXPECT_EQ(m_frame->m_bOnline, 0);
        ASSERT_TRUE(m_sim.Restart());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Notice().isEmpty(); }, kWaitMs)) << round;
        EXPECT_EQ(m_frame->m_bOnline, 1);
    }
    m_frame->StopConnectThread();
    CConnectionWatcher::SetSecondForTests(0);
    m_frame->SetActiveView(nullptr);
    SetMainWindow(nullptr);
}

}  // namespace operatornoticestest
