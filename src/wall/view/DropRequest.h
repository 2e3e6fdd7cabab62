#pragma once
// A source dropped on the wall (from a source tree, the camera tree or an input thumbnail),
// handed to the wall view by value.

#include <QString>

struct tagDropRequest {
    int nChannel = 0;        // input channel of the source
    int nSourceType = 0;     // source type of the input
    QString strSourceName;   // display name of the source; carried along
    int bShowModeName = 0;   // nonzero: the window is labelled with strModeName
    QString strModeName;     // display name of the cut mode
    int nMode = 0;           // 0 whole picture; -1 keep the window's cut; else a cut-mode id
};

// A matrix input of the monitor tree dropped (or double-clicked) into a window, with the
// processor input and sub-input the window shows.
struct tagMatrixDropRequest {
    int nMatrix = 0;           // matrix id
    int nInput = 0;            // matrix input
    int nWindow = -1;          // window number
    int nControllerInput = 0;  // processor input the window shows
    int nSubInput = 0;         // its sub-input (a quarter of a four-picture input), 0 none
};
