#pragma once
// A PTZ request and the locked queue the control-keyboard bridge and the PTZ pad share.

#include "app/Threads.h"

#include <list>

struct tagPtzCommand {
    int nGroup = 0;
    int nReserved1 = 0;
    int nCamera = 0;
    int nCommand = 0;  // 0..13
    int nStart = 0;    // start (1) or stop (0)
    int nSpeed = 0;
    int nReserved2 = 0;
};

class CCommandQueue {
public:
    // Appends a request at the end; any thread may call it.
    void Push(tagPtzCommand cmd)
    {
        CAutoCritSec lock(&m_cs);
        m_list.push_back(cmd);
    }

    CCriticalSection m_cs;
    std::list<tagPtzCommand> m_list;
};
