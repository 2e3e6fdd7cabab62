#include "scenes/AlarmPolling.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/Threads.h"
#include "scenes/AlarmDeviceManager.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <exception>

// The traces of every cycle, off unless asked for (QT_LOGGING_RULES="tessaly.scenes.alarm.debug=true").
Q_LOGGING_CATEGORY(lcAlarmPolling, "tessaly.scenes.alarm", QtWarningMsg)

namespace alarmpolling {

int Cycle(std::stop_token stop, CAlarmDeviceManager& manager, IAlarmPollingContext& context)
{
    qCDebug(lcAlarmPolling).noquote() << QStringLiteral("\n报警线程[ %1 ]开始运行 ").arg(QCoreApplication::applicationPid(), 0, 16);
    const int devices = manager.GetDeviceCount();
    for (int i = 0; i < devices && !stop.stop_requested(); ++i) {
        if (manager.QueryDevice(manager.GetDeviceKeyAt(i), stop) == 1 && !SleepFor(stop, kActiveBoxPauseMs))
            return 0;
    }
    if (stop.stop_requested())
        return 0;
    int input = 0, group = 0, slot = 0;
    if (manager.ScanChannels(&input, &group, &slot) != 1)
        return 0;
    const int sceneId = slot + 1;
    qCDebug(lcAlarmPolling).noquote() << QStringLiteral("\nTriggerAlarmStatus = [ channelId=%1 ,groupID= %2 ,scene_id=%3] ")
                              .arg(input)
                              .arg(group)
                              .arg(sceneId);
    context.StopScenePolling();
    // A scene the processor did not call, or one whose windows could not be read after it, is
    // told and marked nowhere as called.
    const SceneCallOutcome outcome = context.CallSceneWithOutcome(group, sceneId);
    // Ended with the link (a disconnect): the operator let the wall go, nothing of the call is
    // told. A stop that keeps the link (the Alarm configuration dialog) let the call finish: it is
    // told as any other.
    if (CurrentWorkerLinkStop().stop_requested() || (stop.stop_requested() && !WorkerStoppedKeepingLink()))
        return 0;
    if (outcome == SceneCallOutcome::NotSent) {
        // The stop came before the call was sent: nothing happened to tell. The channel states are
        // reset at the dialog's OK, and the box's next answer calls the scene again while the
        // input stays active.
        WriteLog(GetLogDir(), 0, "报警: 场景ID=%d的调用未发出 (报警线程被停止)", sceneId - 1);
        return 0;
    }
    NotifySceneOutcome(group, sceneId, outcome);
    if (outcome == SceneCallOutcome::Called)
        context.ShowAlarmScene(sceneId);
    return 1;
}

void Run(std::stop_token stop, CAlarmDeviceManager& manager, IAlarmPollingContext& context)
{
    if (!SleepFor(stop, kStartDelayMs))
        return;
    while (!stop.stop_requested()) {
        try {
            Cycle(stop, manager, context);
        } catch (const std::exception& e) {
            // One failed cycle must not end the alarms: the next one starts.
            WriteLog(GetLogDir(), 0, "Alarm polling: a cycle failed: %s", e.what());
        }
        if (!SleepFor(stop, kCyclePauseMs))
            return;
    }
}

}  // namespace alarmpolling
