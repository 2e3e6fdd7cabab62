#pragma once
// The alarm polling thread's work: every box of the alarm device manager asked in turn, then one
// scan; a triggered slot calls its scene on the wall and shows it in the scene list and the
// caption bar. The wall, the list and the bar belong to the user-interface thread: the context
// reaches them with queued calls only.

#include "app/OperatorNotice.h"

#include <stop_token>

class CAlarmDeviceManager;

class IAlarmPollingContext {
public:
    virtual ~IAlarmPollingContext() = default;
    // Queued to the user-interface thread ahead of the scene call: no group's scene polling
    // replaces the alarm's scene.
    virtual void StopScenePolling() = 0;
    // From the polling thread: the scene called on the wall's group; 0 when it failed.
    virtual int CallSceneOnDevice(int group, int sceneId) = 0;
    // The same call, saying what it came to (a wall whose windows could not be read after it, or
    // newer work shown instead, is no call to show); any nonzero result counts as called unless
    // the context tells more.
    virtual SceneCallOutcome CallSceneWithOutcome(int group, int sceneId)
    {
        return CallSceneOnDevice(group, sceneId) ? SceneCallOutcome::Called : SceneCallOutcome::NotCalled;
    }
    // Queued to the user-interface thread after the call: the wall repainted, the scene selected
    // in the scene list and its quick-call button marked.
    virtual void ShowAlarmScene(int sceneId) = 0;
};

namespace alarmpolling {

constexpr unsigned kStartDelayMs = 1000;
// After a box with an active input, before the next box is asked.
constexpr unsigned kActiveBoxPauseMs = 100;
// Between cycles: without it a cycle with no box to ask would spin.
constexpr unsigned kCyclePauseMs = 200;

// Runs cycles until the stop; the manager is read afresh every cycle, so a configuration loaded
// meanwhile takes effect at the next one.
void Run(std::stop_token stop, CAlarmDeviceManager& manager, IAlarmPollingContext& context);
// One cycle; 1 when a scene was called for a triggered slot.
int Cycle(std::stop_token stop, CAlarmDeviceManager& manager, IAlarmPollingContext& context);

}  // namespace alarmpolling
