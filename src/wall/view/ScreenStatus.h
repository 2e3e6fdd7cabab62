#pragma once
// The state of one screen of a display-panel wall as the main frame keeps it (one list per
// panel, in screen-number order), stored in the controller's "ScreenColor.ini".

#include <cstdint>

struct tagScreenStatus {
    int nScreen = 0;                      // screen number, from 1
    std::uint32_t clrFill = 0;            // 0x00BBGGRR
    int nInput = 0;                       // current input code
    int nRoute[4] = {-1, -1, -1, -1};     // pass-through route values; -1 none
    int nPower = 0;                       // 1 on, 0 off
};
