#pragma once
// The screen-group editor's Reset: output channels numbered anew across the walls.

#include <vector>

struct tagWallNumbering {
    int nScreens = 0;       // screens of the wall
    bool bEnabled = false;  // a disabled wall takes no numbers
};

// Channels from 1 in wall order and, within a wall, in screen-number order; only enabled walls
// take numbers. On the splicing processors (type 4) a wall after the first starts on an odd
// number: an even next number is raised by one first, at a disabled wall too. Per wall the
// channel of screen k at index k - 1; a disabled wall's list is empty.
std::vector<std::vector<int>> NumberOutputChannels(const std::vector<tagWallNumbering>& walls, int processorType);
