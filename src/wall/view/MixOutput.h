#pragma once
// One output of the mixed-matrix wall: which physical output shows a logical position of the
// wall. The wall builds these for the mix-matrix store's output maps.

#include <cstdint>

struct tagMixOutput {
    int nLogical = 1;   // position on the wall, 1-based, row by row
    int nPhysical = 1;  // output of the processor that shows it
    int nValue = 0;     // 0 in the configured map; the processor's value in the processor's map
    std::uint8_t reserved[128] = {};
};
