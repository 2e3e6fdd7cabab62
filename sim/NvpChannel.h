#pragma once
// The video parameters of one input, the same for the processor's input cards and the platform's
// cards: the picture size the input measures, contrast, brightness, saturation and grey level
// (0..255), and the pixels cut off the left, right, top and bottom edges (0..128). A set takes the
// picture values and crops and keeps the measured size; a reset brings back what the scenario
// gave.

#include "ScenarioReader.h"

#include <QJsonObject>

struct NvpChannel {
    enum Field { Width, Height, Contrast, Brightness, Saturation, Grey, CropLeft, CropRight, CropTop, CropBottom, kFields };

    int values[kFields] = {1920, 1080, 128, 128, 128, 128, 0, 0, 0, 0};
    int defaults[kFields] = {1920, 1080, 128, 128, 128, 128, 0, 0, 0, 0};

    // Scenario key "nvp": [width, height, contrast, brightness, saturation, grey, crop left,
    // right, top, bottom].
    bool Read(ScenarioReader& in);
    // Adds "nvp" of the current values to a card's state.
    void Write(QJsonObject* card) const;
    // Takes the picture values and, when crops is given (left, right, top, bottom), the crops, if every one is in its range.
    bool Set(int contrast, int brightness, int saturation, int grey, const int* crops);
    void Reset();
};
