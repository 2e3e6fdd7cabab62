#pragma once
// Serial port names: the program numbers ports as COM n; Linux names devices.

#include <QString>

namespace platform {

// COM n is /dev/ttyS(n-1) unless the machine-local comports.ini of the program folder maps
// "COM<n>" in section [ComPorts] to another device path.
QString ComPortDevicePath(int com);

}  // namespace platform
