/*
 * Keeps a bit mask of values for each screen group, all bound to one controller number: reads add
 * bits through Took, and Keep uses them to copy just those values over freshly loaded records.
 */
#include "link/GroupsAsRead.h"

#include <algorithm>

void CGroupsAsRead::NewLink(int controller)
{
    // Comes before the number is set, because Forget also puts the controller back to -1.
    Forget();
    m_nController = controller;
}

void CGroupsAsRead::Forget()
{
    m_nController = -1;
    std::fill(std::begin(m_nFields), std::end(m_nFields), 0u);
}

void CGroupsAsRead::Took(int group, unsigned fields)
{
    // Flags add up: kCols (2) followed by kRows (4) leaves 6. A group outside 0..3 is ignored.
    if (group >= 0 && group < kGroups)
        m_nFields[group] |= fields;
}

unsigned CGroupsAsRead::Fields(int group) const
{
    return group >= 0 && group < kGroups ? m_nFields[group] : 0u;
}

void CGroupsAsRead::Keep(int controller, const tagPanelConfig (&current)[kGroups],
                         tagPanelConfig (&loaded)[kGroups]) const
{
    if (controller != m_nController)
        return;
    for (int group = 0; group < kGroups; ++group) {
        const unsigned fields = m_nFields[group];
        const tagPanelConfig& from = current[group];
        tagPanelConfig& to = loaded[group];
        if (fields & kEnable)
            to.bEnabled = from.bEnabled;
        if (fields & kCols)
            to.nCols = from.nCols;
        if (fields & kRows)
            to.nRows = from.nRows;
        if (fields & kGaps) {
            to.nGapH = from.nGapH;
            to.nGapV = from.nGapV;
        }
        // The four values move together, so a mode never ends up beside another record's size.
        if (fields & kResolution) {
            to.nResolutionMode = from.nResolutionMode;
            to.nUnitWidth = from.nUnitWidth;
            to.nUnitHeight = from.nUnitHeight;
            to.nResolutionParam = from.nResolutionParam;
        }
        if (fields & kResolutionId)
            to.nResolutionId = from.nResolutionId;
    }
}
