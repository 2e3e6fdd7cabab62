#pragma once
// One run of the test-window module, apart from its dialog: close every window of the processor,
// then open one, two or four windows on each screen of the current wall from a first output on,
// showing one input or each window the next. The run checks its stop flag before every window,
// so a stop ends it before the next window and leaves the windows already opened.

#include "devices/contrl/ContrlTypes.h"

#include <atomic>
#include <functional>
#include <vector>

// Asks a running test-window run to stop.
extern std::atomic<bool> g_bStopTestWindows;

// Where the windows go.
class ITestWindowDevice {
public:
    virtual ~ITestWindowDevice() = default;
    virtual int ResetAllWindows(int nWall) = 0;
    virtual int OpenWindow(const tagWINCONTEXT& window) = 0;
};

// The processor library on g_lDeviceHandle.
class CTestWindowDevice : public ITestWindowDevice {
public:
    int ResetAllWindows(int nWall) override;
    int OpenWindow(const tagWINCONTEXT& window) override;
};

// Windows per screen: the item data of the count box.
enum TestWindowLayout { kOneWindow = 1, kSideBySide = 2, kAboveBelow = 3, kFourWindows = 4 };

struct tagTestWindowJob {
    int nCols = 0;
    int nRows = 0;
    int nUnitWidth = 0;
    int nUnitHeight = 0;
    int nLayout = kOneWindow;
    int nFirstOutput = 1;       // screens before it are left alone (1-based, row by row)
    bool bIncrement = false;    // each window shows the next input
    int nProcessorType = 0;
    int nWall = 0;              // g_nPanel: the wall the windows are opened on
    std::vector<int> channels;  // the inputs, in the frame's order
    // Counters carried from run to run: the input the next window shows (the first input's
    // index when a run starts), the next window number and the windows opened so far.
    int nSourceIndex = 0;
    int nWindowNo = 0;
    int nProgress = 0;
};

class CTestWindowRun {
public:
    // The progress bar's end: windows of the whole wall for the layout.
    static int ProgressRange(const tagTestWindowJob& job);
    // The windows of one screen (row r, column c) in their order, in wall pixels (inclusive).
    static std::vector<tagWINCONTEXT> ScreenWindows(const tagTestWindowJob& job, int nRow, int nCol);

    // Runs the job to its end or to a stop; onWindow gets the progress position after each
    // window. Returns the job's counters as the run leaves them: back to 0 after a whole run,
    // as they stood after a stopped one. True in *pComplete for a whole run. A job without
    // inputs does nothing.
    static tagTestWindowJob Run(tagTestWindowJob job, ITestWindowDevice& device, const std::atomic<bool>& stop,
                                const std::function<void(int)>& onWindow, bool* pComplete);
};
