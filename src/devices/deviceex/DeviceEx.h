#pragma once
// The device plug-in library: drivers of outside makers' matrix switchers (MATRIX_) and
// display-panel walls (SCREENWALL_). The plug-ins keep their settings per controller, so the
// program tells the library which controller is current before anything else is asked of it.
//
// Any thread may call.

// Binds the plug-ins to controller n (its folder Controllers\<n>\ below the program folder).
// Always 1; callers do not look at it.
int DeviceExSetDevPath(int nController);

// The controller the plug-ins are bound to; 0 before the first DeviceExSetDevPath.
int DeviceExGetDevPath();
