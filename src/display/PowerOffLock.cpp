/*
 * Clears the shared lock state before update(), so the repaint finds it ended.
 */
#include "display/PowerOffLock.h"

#include "app/Globals.h"

#include <QWidget>

void ClearPowerOffLock(QWidget* window)
{
    g_nPowerOffState = 0;
    if (window)
        window->update();
}
