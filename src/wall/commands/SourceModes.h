#pragma once
// The cut modes of an input: the regions of its picture an operator can choose to show, and the
// one chosen last. Kept per input channel of the current controller.

#include <vector>

struct tagCutMode {
    int nId = 0;
    int nX = 0;       // horizontal start
    int nY = 0;       // vertical start
    int nWidth = 0;   // horizontal width
    int nHeight = 0;  // vertical height

    // The region in the order of a window's cut: x, width, y, height.
    void CopyTo(int (&cut)[4]) const
    {
        cut[0] = nX;
        cut[1] = nWidth;
        cut[2] = nY;
        cut[3] = nHeight;
    }
};

struct tagSourceModes {
    int nCurMode = 0;  // 0: the whole picture
    std::vector<tagCutMode> vecModes;

    // The mode with that id; null when the input has none.
    const tagCutMode* Find(int id) const
    {
        for (const tagCutMode& mode : vecModes) {
            if (mode.nId == id)
                return &mode;
        }
        return nullptr;
    }
};
