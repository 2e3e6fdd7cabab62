#pragma once
// A PTZ or keyboard request and the locked queue the control-keyboard bridge and the PTZ pad
// share: any thread pushes; the bridge's send thread takes the newest while it runs, the PTZ
// pad's worker only when no bridge sender does.

#include "app/Threads.h"

#include <list>

struct tagPtzCommand {
    int nGroup = 0;
    int nReserved1 = 0;  // keyboard records: the monitor
    int nCamera = 0;
    int nCommand = 0;    // PTZ 0..17, keyboard switching 101..115, matrix login 103 and logout 104
    int nStop = 0;       // 1: stop the movement
    int nSpeed = 0;
    int nReserved2 = 0;  // keyboard records: the value
};

class CCommandQueue {
public:
    // Appends a request at the end; any thread may call it.
    void Push(tagPtzCommand cmd)
    {
        CAutoCritSec lock(&m_cs);
        m_list.push_back(cmd);
    }

    // Takes the newest request and drops the older ones: the matrix only follows the last
    // position of a joystick. 0 when the queue is empty (out untouched), else 1.
    int PopLast(tagPtzCommand* out)
    {
        CAutoCritSec lock(&m_cs);
        if (m_list.empty())
            return 0;
        *out = m_list.back();
        m_list.clear();
        return 1;
    }

    // The bridge's send thread says while it runs: every request then goes to the matrix, and
    // the PTZ pad's worker leaves them to it. Counted, so that a sender still ending while the
    // next one starts keeps the queue the bridge's.
    void BridgeSenderStarted()
    {
        CAutoCritSec lock(&m_cs);
        ++m_nBridgeSenders;
    }
    void BridgeSenderEnded()
    {
        CAutoCritSec lock(&m_cs);
        --m_nBridgeSenders;
    }
    // PopLast for the PTZ pad's worker: 0 while a bridge sender runs. Decided under the same
    // lock as the take, so no request goes to a camera that the bridge should send on.
    int PopLastForPad(tagPtzCommand* out)
    {
        CAutoCritSec lock(&m_cs);
        return m_nBridgeSenders > 0 ? 0 : PopLast(out);
    }

    CCriticalSection m_cs;
    std::list<tagPtzCommand> m_list;

private:
    int m_nBridgeSenders = 0;
};
