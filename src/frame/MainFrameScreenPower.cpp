// The frame's screen power commands, the power-off lock, the input of the screens and the HDMI
// output of the single splicing processor.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/PowerLockOwner.h"
#include "display/PowerOffLock.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/FrameDialogs.h"
#include "wall/view/ExampleView.h"

namespace {

// The countdown window's way back to the frame: the lock ends and the frame repaints, which
// enables its all-screens power-on command again. A child of the frame, gone with it.
class CFramePowerLockOwner : public QObject, public IPowerLockOwner {
public:
    explicit CFramePowerLockOwner(QWidget* frame) : QObject(frame), m_pFrame(frame) {}
    void ReleasePowerLock() override { ClearPowerOffLock(m_pFrame); }

private:
    QWidget* m_pFrame;
};

int CurrentGroup()
{
    return g_nPanel >= 0 && g_nPanel < kScreenGroups ? g_nPanel : 0;
}

int GroupProtocol(int group)
{
    return CScreenCtrlSettings::GetInstance()->GetGroupProtocol(group);
}

void NotifyScreensFailed(int nGroup, int bOn, FailureCause cause = FailureCause::Unknown)
{
    NotifyOperator(bOn ? DeviceFailure::ScreensOn : DeviceFailure::ScreensOff, {QString::number(nGroup + 1)}, cause);
}

// What the platform's code tells of a failure: an answer that said no, or none at all.
FailureCause PlatformFailureCause(int result)
{
    switch (result) {
    case ClientSDK::CLIENT_NETWORK_ERROR:
        return FailureCause::NoAnswer;
    case ClientSDK::CLIENT_FAILED:
    case ClientSDK::CLIENT_NO_RIGHT:
    case ClientSDK::CLIENT_UNKNOWN_DEVICE:
    case ClientSDK::CLIENT_BAD_ARGUMENT:
        return FailureCause::Refused;
    default:
        return FailureCause::Unknown;
    }
}

// The group's screens on or off through the platform or the display wall; the view follows only
// when they took it, a refusal is reported (platform) and logged, and the operator is told.
void SwitchGroupScreens(CMainFrame& frame, int nGroup, int bOn)
{
    if (theApp.g_PlatformLogin.nEnable == 1) {
        const int result =
            ClientSDK::client_screens_power(g_nClientSdkHandle, theApp.g_strControlIID, nGroup, 0, bOn == 1);
        if (result != ClientSDK::CLIENT_SUCCESS) {
            WriteLog(GetLogDir(), 0, "屏组%d%s失败, 平台代码=%d", nGroup + 1, bOn ? "开屏" : "关屏", result);
            NotifyScreensFailed(nGroup, bOn, PlatformFailureCause(result));
            theApp.CheckClientSdkResult(result);
            return;
        }
    } else if (!frame.PowerAllScreens(nGroup, GroupProtocol(nGroup), bOn)) {
        NotifyScreensFailed(nGroup, bOn);
        return;
    }
    NotifyDeviceSucceeded(DeviceFailure::ScreensOn, {QString::number(nGroup + 1)});
    if (CExampleView* view = frame.GetWallView())
        view->SetSelectedScreensState(nGroup, -1, bOn);
}

}  // namespace

void CMainFrame::OnScreensOn()
{
    SwitchGroupScreens(*this, CurrentGroup(), 1);
}

void CMainFrame::OnScreensOff()
{
    const int g = CurrentGroup();
    // The lock runs from the operator's switch-off, whether the screens take it or not.
    if (g_nPowerOffUsed) {
        const bool start = g_bLockedForOneClick == 0 || g_nPowerOffState == 0;
        if (g_nPowerOffMode == 1) {
            if (!m_pTicketTimer) {
                m_pTicketTimer = new CTicketTimerDlg(this);
                m_pTicketTimer->SetOwner(new CFramePowerLockOwner(this));
            }
            if (start)
                m_pTicketTimer->StartCountdown();
        } else if (start) {
            m_wndRibbonBar.StartPowerOffCountdown();
        }
        if (start)
            g_nPowerOffState = 1;
    }
    SwitchGroupScreens(*this, g, 0);
}

int CMainFrame::PowerAllScreensOn(int nGroup, int nProtocol)
{
    return PowerAllScreens(nGroup, nProtocol, 1);
}

int CMainFrame::PowerAllScreensOff(int nGroup, int nProtocol)
{
    return PowerAllScreens(nGroup, nProtocol, 0);
}

int CMainFrame::PowerAllScreens(int nGroup, int nProtocol, int bOn)
{
    if (nGroup < 0 || nGroup >= kScreenGroups)
        return 0;
    const tagPanelConfig& panel = m_PanelConfig[nGroup];
    const unsigned char data[2] = {static_cast<unsigned char>(panel.nRows), static_cast<unsigned char>(panel.nCols)};
    const tagScreenPowerLink& link = CScreenCtrlSettings::GetInstance()->GetPowerLink(nGroup);
    WriteLog(GetLogDir(), 0, "%s", link.Link_control_send ? "通过网口发送屏幕开关机,环通" : "通过COM发送屏幕开关机");
    const int result = SCREENWALL_ControlPowerAll(nGroup + 1, nProtocol, bOn, data, 2);
    if (!result)
        WriteLog(GetLogDir(), 0, "屏组%d%s失败, 协议%d", nGroup + 1, bOn ? "开屏" : "关屏", nProtocol);
    return result;
}

void CMainFrame::SelectScreenInput(int nInput)
{
    const int g = CurrentGroup();
    const int protocol = GroupProtocol(g);
    if (!SCREENWALL_SelectInput(g + 1, protocol, nInput)) {
        WriteLog(GetLogDir(), 0, "屏组%d切换到INPUT-%d失败, 协议%d", g + 1, nInput, protocol);
        NotifyOperator(DeviceFailure::ScreenInput, {QString::number(g + 1), QString::number(nInput)});
        return;
    }
    NotifyDeviceSucceeded(DeviceFailure::ScreenInput, {QString::number(g + 1)});
}

void CMainFrame::OnMultiScrControl()
{
    if (RunFrameDialog(QStringLiteral("CMultiScrControl"), this) != IDOK)
        return;
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    if (!CScreenCtrlSettings::GetInstance()->SaveScreenCtrlParam(controller))
        WriteLog(GetLogDir(), 0, "屏幕控制参数未能保存: 控制器%d", controller);
}

void CMainFrame::OnHdmiOutput()
{
    const int next = g_nHdmiOutputState ? 0 : 1;
    if (SplitOne_HDMIStatus(g_lDeviceHandle, 0, next))
        g_nHdmiOutputState = next;
    else
        WriteLog(GetLogDir(), 0, "HDMI输出%s失败", next ? "打开" : "关闭");
}
