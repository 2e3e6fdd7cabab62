#pragma once
// The routing grid the wall view shows for output-channel processors (types 1 and 3): one line
// per named input, one per named output, and the route of each of up to 144 outputs.

#include <vector>

// One line of the grid, in view coordinates.
struct tagChannelLine {
    int nId = 0;          // 1-based position: the source's index + 1, or the output number
    int nChannel = 0;     // input channel for inputs, 0 for outputs
    int nReserved = 0;
    char16_t szName[32] = {};
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

// The route of one output.
struct tagCrosspoint {
    int nInput = 0;   // nId of the input row routed to the output
    int nOutput = 0;  // output number, from 1
    int nState = 2;   // 0 or 1: a route is shown; 2: none
};

class COutputChannelModel {
public:
    static constexpr int kCrosspoints = 144;

    // Crosspoint k (1..144) starts as input k to output k, not shown.
    COutputChannelModel();

    int nInputs = 0;
    int nOutputs = 0;
    std::vector<tagChannelLine> inputRows;
    std::vector<tagChannelLine> outputColumns;
    tagCrosspoint crosspoints[kCrosspoints];
};
