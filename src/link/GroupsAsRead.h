#pragma once
// Which values of each screen group the processor gave over the link, so that a reload of the
// global settings file keeps them. The file holds only what the splicing pages wrote (or nothing,
// and then its defaults); the processor holds what its screens show, and a window is placed by
// that. What the processor did not give, for a group it did not list among others, stays the
// file's.

#include "app/PanelConfig.h"

class CGroupsAsRead {
public:
    static constexpr int kGroups = 4;
    // The values a read of a group gave, one flag each.
    enum Field : unsigned {
        kEnable = 1u << 0,
        kCols = 1u << 1,
        kRows = 1u << 2,
        kGaps = 1u << 3,
        kResolution = 1u << 4,    // mode, screen size and refresh rate
        kResolutionId = 1u << 5,  // the timing entry the read size matched
    };

    // A link to `controller` is up and is read now: what an earlier link gave no longer counts.
    void NewLink(int controller);
    // The link is let go: the wall no longer stands for the processor.
    void Forget();
    // The processor gave these values of the group; they add to what it gave before on this link.
    void Took(int group, unsigned fields);
    unsigned Fields(int group) const;

    // The records `loaded` from the files of `controller` take back what the processor gave of
    // each group from `current`, the records as the program held them before the load: what was
    // read, and what the program sent the processor since. For another controller nothing is kept.
    void Keep(int controller, const tagPanelConfig (&current)[kGroups], tagPanelConfig (&loaded)[kGroups]) const;

private:
    int m_nController = -1;
    unsigned m_nFields[kGroups] = {};
};
