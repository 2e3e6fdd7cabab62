#pragma once
// Upper-platform mode against the simulated platform, as the login dialog leaves the client:
// logged in as "op" with one of the platform's processors chosen; and back to direct mode.

#include "support/SimProcess.h"

namespace testsupport {

// Logs in to the simulator's platform role with short time limits and chooses the processor;
// false when the login failed.
bool EnterPlatformMode(const SimProcess& sim, const char* device);
// Logs out, ends the SDK and leaves upper-platform mode (the enable flag 0).
void LeavePlatformMode();

}  // namespace testsupport
