#pragma once
// Whether the program still watches for alarms on its own: the polling of the alarm boxes and the
// alarm and remote-control service that alarm hosts send their commands to. Some stops last until
// the operator confirms a dialog again (the alarm configuration's OK starts the boxes' polling,
// the communication settings' OK the service), and nothing else starts them: a box whose input
// rises meanwhile calls nothing. Such a stop of a watcher that ran is told in the status bar, and
// the notice stands until the watcher starts again or its dialog is confirmed. A watcher that
// never ran tells nothing: nothing was watched that the operator could miss.
//
// User-interface thread only.

#include "app/OperatorNotice.h"

#include <array>
#include <cstddef>

enum class AlarmWatcher {
    Boxes,    // the alarm boxes' polling; the alarm configuration's OK starts it
    Service,  // the alarm and remote-control service; the communication settings' OK starts it
};

struct tagAlarmWatcherKind {
    AlarmWatcher watcher;
    DeviceFailure notice;  // told while it waits for its confirmation
    const char* logText;   // the daily log's line of the stop
};

// Every watcher, once.
inline constexpr tagAlarmWatcherKind kAlarmWatchers[] = {
    {AlarmWatcher::Boxes, DeviceFailure::AlarmBoxesNotWatched, "报警设备停止查询, 直到报警配置按确定"},
    {AlarmWatcher::Service, DeviceFailure::AlarmServiceStopped, "报警服务停止, 直到通讯设置按确定"},
};

class CAlarmWatch {
public:
    // The watcher runs (started, or started again): its notice goes.
    void Started(AlarmWatcher watcher);
    // The operator confirmed the watcher's dialog: nothing waits for a confirmation any more,
    // whether or not the watcher runs afterwards (no box configured, the service switched off),
    // so its notice goes.
    void Confirmed(AlarmWatcher watcher);
    // Stopped, and only the watcher's dialog confirmed starts it again: told, and logged, when it
    // ran up to now; a notice already standing stays.
    void StoppedUntilConfirmed(AlarmWatcher watcher);
    // Stopped at the operator's wish or for good (the service switched off, the program's end):
    // nothing is told.
    void Stopped(AlarmWatcher watcher);
    bool Runs(AlarmWatcher watcher) const { return m_running[Index(watcher)]; }

    static const tagAlarmWatcherKind& KindOf(AlarmWatcher watcher);

private:
    static std::size_t Index(AlarmWatcher watcher) { return static_cast<std::size_t>(watcher); }

    std::array<bool, std::size(kAlarmWatchers)> m_running{};
};
