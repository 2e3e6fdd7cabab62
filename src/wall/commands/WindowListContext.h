#pragma once
// What laying a panel out as a grid needs of the main frame: its window records per panel and the
// rebuild of the wall from them. The program answers from the frame (MakeFrameWindowListContext, in frame/wall/);
// tests fill a CWindowListContext.

#include "app/DeviceRecords.h"

#include <memory>
#include <vector>

class IWindowListContext {
public:
    virtual ~IWindowListContext() = default;
    // The frame's records of the windows on the panel (0..3).
    virtual std::vector<tagDeviceWindow>& FrameWindows(int panel) = 0;
    // The scroll sizes of every panel set again, then the wall view's windows built from the
    // records.
    virtual void RebuildFromFrameWindows() = 0;
};

class CWindowListContext : public IWindowListContext {
public:
    std::vector<tagDeviceWindow>& FrameWindows(int panel) override { return records[panel & 3]; }
    void RebuildFromFrameWindows() override { ++nRebuilds; }

    std::vector<tagDeviceWindow> records[4];
    int nRebuilds = 0;
};
