#pragma once
// The power-off lock: after the screens were switched off, the wall stays locked until the
// countdown ends.

class QWidget;

// Ends the lock (g_nPowerOffState 0) and repaints window (may be null).
void ClearPowerOffLock(QWidget* window);
