#pragma once
// Serial port names: the program numbers ports as COM n; Linux names devices.
//
// COM n is /dev/ttyS(n-1) unless the machine-local file comports.ini in the program folder maps
// "COM<n>" in section [ComPorts] to another device path ("COM3=/dev/ttyUSB0"). The file lies
// outside Controllers/, so restoring a backup of the configuration does not replace it.

#include <QString>

namespace platform {

// The device path of COM n; empty for n < 1.
QString ComPortDevicePath(int com);

// The COM number of a device path (the reverse of ComPortDevicePath), 0 when it has none.
int ComPortNumber(const QString& devicePath);

// The machine-local map file, as its path is given to the profile functions.
QString ComPortMapPath();

}  // namespace platform
