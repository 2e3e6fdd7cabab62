// The frame's timers and the work each runs, and the keyboard hook's screen power key.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/FrameMessages.h"
#include "scenes/SceneStore.h"
#include "platform/LogCategories.h"

namespace {

constexpr uint kPlatformStartTimer = 1000;
constexpr uint kEncoderBarTimer = 2031;
constexpr int kGroups = 4;

}  // namespace

void CMainFrame::InitTimerMessages()
{
    const auto once = [this](uint id, std::function<void()> work) {
        m_messageMap.AddRange(WM_TIMER, id, id, [this, id, work](const tagFrameMessage&) {
            KillTimer(id);
            if (work)
                work();
            return LRESULT(0);
        });
    };
    once(kPlatformStartTimer, {});
    once(kEncoderBarTimer, [this] { RefreshEncoderBar(); });
    // The reset the splicing settings asked for.
    once(kResetWindowsTimer, [this] { ResetAllWindows(); });
    // A polling step, then the next one after the interval the group has now: a changed interval
    // counts from the step after.
    m_messageMap.AddRange(WM_TIMER, kScenePollTimer, kScenePollTimer + kGroups - 1, [this](const tagFrameMessage& msg) {
        const uint id = static_cast<uint>(msg.wParam);
        const int g = static_cast<int>(id - kScenePollTimer);
        KillTimer(id);
        PollSceneStep(g);
        tagScenePoll poll;
        CSceneStore::GetInstance()->GetPollSettings(&poll, g);
        SetTimer(id, static_cast<uint>(poll.interval) * 1000u);
        return LRESULT(0);
    });
    m_messageMap.AddRange(WM_TIMER, kTimedPowerTimer, kTimedPowerTimer, [this](const tagFrameMessage&) {
        CheckTimedPower();
        return LRESULT(0);
    });
    m_messageMap.Add(WM_SCREEN_POWER_KEY, [this](const tagFrameMessage& msg) {
        return OnScreenPowerKey(msg.wParam, msg.lParam);
    });
}

bool CMainFrame::IsTimeInWindow(const QTime& now, int targetHour, int targetMinute)
{
    const int nowSeconds = now.hour() * 3600 + now.minute() * 60;
    const int target = targetHour * 3600 + targetMinute * 60;
    return target <= nowSeconds && nowSeconds < target + 60;
}

void CMainFrame::CheckTimedPower()
{
    const QTime now = TimeOfDay();
    qCDebug(lcFrame, "timed power check");
    for (int g = 0; g < kGroups; ++g) {
        const tagTimedPower& entry = g_TimedPower[g];
        if (!entry.nEnable)
            continue;
        // Each group's screens speak the group's own protocol.
        const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g);
        if (IsTimeInWindow(now, entry.stPowerOn.wHour, entry.stPowerOn.wMinute)) {
            PowerAllScreensOn(g, protocol);
            qCDebug(lcFrame, "timed power: screens on");
        }
        if (IsTimeInWindow(now, entry.stPowerOff.wHour, entry.stPowerOff.wMinute)) {
            PowerAllScreensOff(g, protocol);
            qCDebug(lcFrame, "timed power: screens off");
        }
    }
}
