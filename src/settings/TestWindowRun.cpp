/*
 * Fills a wall with numbered test windows, screen by screen, through a device interface that lets
 * the run work without a real processor. Run clears the walls, asks ScreenWindows for the
 * rectangles of each screen, adds input, wall and window number, and reports progress after each
 * window. The job is passed and returned by value, so its counters reach the next run only if the
 * caller keeps the returned copy.
 */
#include "settings/TestWindowRun.h"

#include "app/Globals.h"
#include "app/PanelConfig.h"
#include "devices/contrl/Contrl.h"

#include <algorithm>

// Run only reads the flag it is given. A flag still set from an earlier stop ends the next run
// before its first window, though after the walls have been reset.
std::atomic<bool> g_bStopTestWindows{false};

int CTestWindowDevice::ResetAllWindows(int nWall)
{
    return HT_ResetAllWindows(g_lDeviceHandle, nWall);
}

int CTestWindowDevice::OpenWindow(const tagWINCONTEXT& window)
{
    return HT_OpenWindow(g_lDeviceHandle, &window);
}

namespace {

// Right and bottom are the last pixels inside the window: left 1920 and width 960 give right 2879,
// and the next window starts at 2880.
tagWINCONTEXT Rect(int left, int top, int width, int height)
{
    tagWINCONTEXT w;
    w.nLeft = left;
    w.nTop = top;
    w.nRight = left + width - 1;
    w.nBottom = top + height - 1;
    return w;
}

}  // namespace

int CTestWindowRun::ProgressRange(const tagTestWindowJob& job)
{
    const int screens = PanelGridScreens(job.nCols, job.nRows);
    switch (job.nLayout) {
        // On a wall of 2 by 2 screens the three cases give 3, 16 and 8.
        case kOneWindow: return std::max(0, screens - 1);
        case kFourWindows: return 4 * screens;
        default: return 2 * screens;
    }
}

std::vector<tagWINCONTEXT> CTestWindowRun::ScreenWindows(const tagTestWindowJob& job, int nRow, int nCol)
{
    const int w = job.nUnitWidth;
    const int h = job.nUnitHeight;
    const int x = w * nCol;
    const int y = h * nRow;
    const int w2 = w / 2;
    const int h2 = h / 2;
    switch (job.nLayout) {
        case kSideBySide: return {Rect(x, y, w2, h), Rect(x + w2, y, w2, h)};
        case kAboveBelow: return {Rect(x, y, w, h2), Rect(x, y + h2, w, h2)};
        case kFourWindows:
            return {Rect(x, y, w2, h2), Rect(x + w2, y, w2, h2), Rect(x, y + h2, w2, h2), Rect(x + w2, y + h2, w2, h2)};
        default: break;
    }
    tagWINCONTEXT one = Rect(x, y, w, h);
    // The matrix processor places its windows on whole screens.
    if (job.nProcessorType == 2) {
        // Here the four edges hold column and row numbers instead of pixels: row 1, column 2 gives
        // left and right 2, top and bottom 1.
        one.nLeft = one.nRight = nCol;
        one.nTop = one.nBottom = nRow;
    }
    return {one};
}

tagTestWindowJob CTestWindowRun::Run(tagTestWindowJob job, ITestWindowDevice& device, const std::atomic<bool>& stop,
                                     const std::function<void(int)>& onWindow, bool* pComplete)
{
    if (pComplete)
        *pComplete = false;
    // Without an input there is nothing to show: the dialog offers no run then.
    if (job.channels.empty())
        return job;
    // A negative index would make the remainder below negative and point before the first channel.
    job.nSourceIndex = std::max(0, job.nSourceIndex);
    for (int wall = 0; wall < 4; ++wall)
        device.ResetAllWindows(wall);
    const int inputs = static_cast<int>(job.channels.size());
    const int range = ProgressRange(job);
    // Windows per screen, for the bar's start at a later output.
    const int perScreen = job.nLayout == kOneWindow ? 1 : job.nLayout == kFourWindows ? 4 : 2;
    // Starting at output 3 with four windows per screen, the bar begins at 8, as if the two
    // skipped screens were done.
    int position = std::max(0, job.nFirstOutput - 1) * perScreen;
    // A grid too large to be a wall's opens nothing.
    const int rows = PanelGridScreens(job.nCols, job.nRows, "test windows") > 0 ? job.nRows : 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < job.nCols; ++c) {
            // Outputs count from 1 along the rows: row 1, column 0 of a wall with 3 columns is
            // output 4.
            if (r * job.nCols + c + 1 < job.nFirstOutput)
                continue;
            for (tagWINCONTEXT window : ScreenWindows(job, r, c)) {
                if (stop.load())
                    return job;
                // The index wraps round the inputs: with 5 inputs, index 7 shows channel 2.
                window.nInput = job.channels[static_cast<size_t>(job.nSourceIndex % inputs)];
                window.nGroup = job.nWall;
                window.nWindowId = job.nWindowNo;
                // One window per screen is opened only where the processor takes its rectangle.
                const bool open =
                    job.nLayout != kOneWindow || job.nProcessorType == 2 || job.nProcessorType == 4;
                if (open)
                    device.OpenWindow(window);
                // The one-window range is one less than the number of screens, so four screens
                // report 1, 2, 3, 3. The position and the counters advance even when the window
                // was not opened.
                position = std::min(position + 1, range);
                if (onWindow)
                    onWindow(position);
                ++job.nWindowNo;
                ++job.nProgress;
                if (job.bIncrement)
                    ++job.nSourceIndex;
            }
        }
    }
    // Reached after a whole run only. A stop returns earlier and keeps the counters, so the next
    // run can continue the numbering.
    job.nProgress = 0;
    job.nSourceIndex = 0;
    job.nWindowNo = 0;
    if (pComplete)
        *pComplete = true;
    return job;
}
