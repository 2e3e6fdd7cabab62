#pragma once
// What the bridge and the peer link share on Linux: local ports and the end of their threads.

#include "app/Threads.h"

// Linux lets no ordinary program bind a port below 1024. The monitoring matrix and the peer
// stations read no source port, so the system's choice serves as well: 0 then (the system
// picks), with a log line naming what the port was for; else the port itself.
int UsableLocalPort(int nPort, const char* szWhat);

// Stops the thread and waits for it (EndThreadWhileWaiting, the window painting): nMs, as the
// design allows, and on a machine too slow for that (logged) until it has ended. Every wait inside
// the keyboard threads is bounded, and a thread must never outlive the object it works on. Then
// the handle is null.
void EndKeyboardThread(ThreadHandle* phThread, unsigned nMs);
