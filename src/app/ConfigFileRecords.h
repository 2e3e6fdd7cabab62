#pragma once
// Records the main frame fills from the controller's smaller configuration files (screen
// colours, signal modes, projectors), the processor names and the machine's serial ports.

#include <QString>

#include <map>
#include <vector>

// One screen of a panel, from ScreenColor.ini: "%d,%d,%d,%d,%d,%d".
struct tagScreenColorEntry {
    int nScreen = 0;    // 1..256 within the panel
    int nReserved = 0;
    // In text order. Values 1 to 4 (second to fifth) are screen numbers of the same panel or -1;
    // the first and the last are set by the screen menus and the display settings.
    int nValues[6] = {};
};
static_assert(sizeof(tagScreenColorEntry) == 32);

// One named region (cut mode) of an input's picture, in the input's pixels.
struct tagSignalMode {
    int id = 0;               // mode number: the key it was read from
    char16_t name[64] = {};
    int hstart = 0;           // x
    int vstart = 0;           // y
    int hsize = 0;            // width
    int vsize = 0;            // height
};
static_assert(sizeof(tagSignalMode) == 148);

// The regions of one input (or input card).
struct tagSourceRegions {
    int nMark = 0;
    std::vector<tagSignalMode> vecModes;

    // The first mode of that number; null when the input has none.
    const tagSignalMode* FindMode(int id) const
    {
        for (const tagSignalMode& mode : vecModes) {
            if (mode.id == id)
                return &mode;
        }
        return nullptr;
    }
};

// One projector of ProjectorList.ini.
struct tagProjectorEntry {
    int nIndex = 0;      // 1..count
    QString strIP;       // up to 31 characters
    int nPort = 0;
    int nDelayTime = 0;  // ms; the list's common value
};

// A processor's name in the six interface languages (the language index orders them).
struct tagProcessorName {
    static constexpr int kChars = 256;
    int nIndex = 0;
    char16_t szNames[6][kChars] = {};
};

// One serial port of the machine.
struct tagComPortEntry {
    int nPort = 0;   // COM number
    QString strName; // "COM<n>"

    friend bool operator==(const tagComPortEntry&, const tagComPortEntry&) = default;
};
