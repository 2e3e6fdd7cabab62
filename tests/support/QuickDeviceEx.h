#pragma once
// The device plug-in library set up for a test: short time limits, so a silent simulated device
// costs half a second, and the device records of the test's own program folder.

#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"

namespace testsupport {

inline void UseQuickDeviceEx()
{
    deviceex::Timeouts t;
    t.nConnectMs = 500;
    t.nSendMs = 500;
    t.nReceiveMs = 500;
    deviceex::SetTimeouts(t);
    DeviceExSetDevPath(1);
}

}  // namespace testsupport
