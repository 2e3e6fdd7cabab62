#pragma once
// One port of the SDI matrix's port panels: its look and its cell on the panel's grid, in content
// coordinates.

#include "app/Rect.h"

// The looks of a port; each has its picture.
enum SdiPortState : int {
    kPortNormal = 0,    // input: normal; output: fed, or not marked
    kPortHover = 1,     // under the cursor
    kPortSelected = 2,  // input: selected; output: fed by the selected input, or just switched
    kPortClosed = 3,    // output: fed by no input
    kPortTicked = 4,    // output: ticked for a reset
};
inline constexpr int kPortStateCount = 5;

struct tagPortCell {
    int nState = kPortNormal;
    // The look a ticked output had before its tick.
    int nSavedState = kPortNormal;
    CRect rcCell;

    friend bool operator==(const tagPortCell&, const tagPortCell&) = default;
};
