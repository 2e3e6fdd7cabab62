#pragma once
// The sampling of one analogue (VGA) input, the same for the processor's input cards and the
// platform's cards: contrast, brightness, sampling frequency and phase (in eighths), the sampled
// area as first and last pixel and line (inclusive), and the signal form (0 VGA, 2 YPbPr). A
// reset brings back the values the scenario gave; the signal form stays.

#include "ScenarioReader.h"

#include <QJsonObject>

struct VgaChannel {
    enum Field { Contrast, Brightness, Frequency, Phase, Left, Right, Top, Bottom, kFields };

    bool present = false;  // the input answers the VGA calls at all
    int values[kFields] = {128, 128, 1344, 128, 0, 0, 0, 0};
    int defaults[kFields] = {128, 128, 1344, 128, 0, 0, 0, 0};
    int mode = 0;

    // Scenario keys "vga" ([first pixel, last pixel, first line, last line]; its presence makes
    // the input a VGA input), "vgaSampling" ([contrast, brightness, frequency, phase in
    // eighths]) and "vgaMode" (0 or 2).
    bool Read(ScenarioReader& in);
    // Adds "vga", "vgaSampling" and "vgaMode" of the current values to a card's state.
    void Write(QJsonObject* card) const;
    // Takes the values when they are a sampling the card can do.
    bool Set(const int (&next)[kFields]);
    void Reset();
    bool SetMode(int next);
};
