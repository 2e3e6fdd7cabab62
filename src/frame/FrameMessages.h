#pragma once
// The messages the main frame routes through its message map: the timer message, the private
// messages with which workers and hooks reach the frame, and the notifications of the control
// bars. A message keeps the three values it had as a window message; a record that a worker
// hands over travels by value in `data` (a pointer would outlive the worker's copy).

#include <QtGlobal>

#include <any>

using WPARAM = quintptr;
using LPARAM = qintptr;
using LRESULT = qintptr;

constexpr uint WM_TIMER = 0x0113;   // wParam: the timer id
constexpr uint WM_USER = 0x0400;

// Private messages (wParam and lParam as their handlers read them).
constexpr uint WM_SCREEN_POWER_KEY = WM_USER + 1234;  // keyboard hook: wParam 1 all screens on, else off
constexpr uint WM_REMOTE_MESSAGE = WM_USER + 2000;    // presence channel: data = the peer's record
constexpr uint WM_RECONNECT_MESSAGE = WM_USER + 2001; // connect unless already online
constexpr uint WM_FORCED_OFF_MESSAGE = WM_USER + 2002;// forced disconnect notice: data = the peer's record

struct tagFrameMessage {
    uint message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::any data;
};

// The number of a message known by its name, handed out at run time from 0xC000 up, the same
// number for the same name in the whole process (any thread).
uint RegisterFrameMessage(const char* name);

// The control bars' notifications. The active tab of a tabbed window changed: wParam = the id of
// the new tab, data = the tab window (QWidget*, may be null). The operator changed the ribbon's
// category: data = the ribbon (CRibbonBar*).
inline const uint BCGM_CHANGE_ACTIVE_TAB = RegisterFrameMessage("BCGM_CHANGE_ACTIVE_TAB");
inline const uint BCGM_ON_CHANGE_RIBBON_CATEGORY = RegisterFrameMessage("BCGM_ON_CHANGE_RIBBON_CATEGORY");
