/*
 * Keeps a running flag per watcher and ties it to the operator's notice: a start or confirmation
 * clears the notice, a stop awaiting confirmation raises it.
 */
#include "scenes/AlarmWatch.h"

#include "app/Log.h"

// Index uses the enum value as array position, so a reordered table would give a watcher the
// other's notice.
static_assert(kAlarmWatchers[0].watcher == AlarmWatcher::Boxes && kAlarmWatchers[1].watcher == AlarmWatcher::Service,
              "the watchers' list in the order of their kinds, each once");

const tagAlarmWatcherKind& CAlarmWatch::KindOf(AlarmWatcher watcher)
{
    return kAlarmWatchers[Index(watcher)];
}

void CAlarmWatch::Started(AlarmWatcher watcher)
{
    m_running[Index(watcher)] = true;
    NotifyDeviceSucceeded(KindOf(watcher).notice, {});
}

void CAlarmWatch::Confirmed(AlarmWatcher watcher)
{
    NotifyDeviceSucceeded(KindOf(watcher).notice, {});
}

void CAlarmWatch::StoppedUntilConfirmed(AlarmWatcher watcher)
{
    bool& running = m_running[Index(watcher)];
    // A repeated stop ends here, so it is logged once.
    if (!running)
        return;
    running = false;
    WriteLog(GetLogDir(), 0, "%s", KindOf(watcher).logText);
    NotifyOperator(KindOf(watcher).notice, {});
}

void CAlarmWatch::Stopped(AlarmWatcher watcher)
{
    m_running[Index(watcher)] = false;
}
