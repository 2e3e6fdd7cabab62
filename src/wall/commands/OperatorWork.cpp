/*
 * Keeps what a panel showed when the operator's work began and judges later whether a window
 * number still means the same window. The view's windows and the processor's list are first
 * brought into one comparable form, then matched by number and group. The starts are held per
 * panel in one shared object, where every Begin needs its own End.
 */
#include "wall/commands/OperatorWork.h"

#include "wall/commands/DeviceCalls.h"
#include "wall/view/WallWindow.h"

#include <algorithm>

tagWorkWindow WorkWindowOf(const tagWallWindow& window, int group, int processorType)
{
    tagWorkWindow w;
    w.nPos = window.nPos;
    w.nGroup = group;
    w.nSource = window.nSource;
    // The unit used here must match the one WorkWindowsListed picks for the same processor type,
    // or equal windows would compare as moved.
    w.rcPlace = processorType == 2
                    ? CRect{window.unitSpan[0], window.unitSpan[1], window.unitSpan[2], window.unitSpan[3]}
                    : window.rcWall;
    w.bPlaceListed = window.StandsAsListed();
    return w;
}

std::vector<tagWorkWindow> WorkWindowsListed(const std::vector<tagWINDOWITEM>& items, int group,
                                             const tagPanelConfig& listed, const tagPanelConfig& shown,
                                             int processorType)
{
    std::vector<tagWorkWindow> windows;
    for (const tagWINDOWITEM& item : items) {
        CRect rc(item.nLeft, item.nTop, item.nRight, item.nBottom);
        CRect wall;
        // The call both filters and converts. On type 2 the converted rectangle is not used, but
        // an entry with a fault is still dropped.
        if (wallcmd::ListedWindowPlace(processorType, listed, shown, rc, wall) != DeviceRectFault::None)
            continue;
        windows.push_back({item.nWindowId, group, item.nSourceCard, processorType == 2 ? rc : wall});
    }
    return windows;
}

ChosenWindowFate FateOfChosenWindow(const tagWorkStart& start, int group, int nPos,
                                    const std::vector<tagWorkWindow>* listed)
{
    // A scene call outranks the list: even a window listed with the same input and place counts as
    // replaced.
    if (CWallChanges::Get().SceneCalledSince(start.stamp, {group}))
        return ChosenWindowFate::SceneCalled;
    const auto byNumber = [&](const std::vector<tagWorkWindow>& windows) {
        return std::find_if(windows.begin(), windows.end(),
                            [&](const tagWorkWindow& w) { return w.nPos == nPos && w.nGroup == group; });
    };
    const auto chosen = byNumber(start.windows);
    // A window the work did not find is none the operator chose: the view was rebuilt under it.
    if (chosen == start.windows.end())
        return ChosenWindowFate::ListChanged;
    if (!listed)
        return ChosenWindowFate::Chosen;
    const auto now = byNumber(*listed);
    if (now == listed->end())
        return ChosenWindowFate::Gone;
    // Take a window chosen at (0,0,100,100) and now listed at (0,0,200,100) with the same input:
    // it is ListChanged if its place was listed, but Chosen if bPlaceListed is false. A different
    // input gives ListChanged either way.
    const bool placeKept = !chosen->bPlaceListed || now->rcPlace == chosen->rcPlace;
    return now->nSource == chosen->nSource && placeKept ? ChosenWindowFate::Chosen : ChosenWindowFate::ListChanged;
}

int tagWorkStart::ChosenFor(int nPos) const
{
    const bool found = std::any_of(windows.begin(), windows.end(), [nPos](const tagWorkWindow& w) { return w.nPos == nPos; });
    // With windows 3 and 5 found and 5 selected, 3 stays 3 and 9 becomes 5; with nothing selected,
    // 9 comes back unchanged.
    return found || chosen.empty() ? nPos : chosen.front();
}

COperatorWorks& COperatorWorks::Get()
{
    static COperatorWorks works;
    return works;
}

void COperatorWorks::Begin(int panel, tagWorkStart start)
{
    const auto it = std::find_if(m_works.begin(), m_works.end(), [panel](const auto& w) { return w.first == panel; });
    if (it != m_works.end()) {
        // An inner work only deepens the count and its own start is discarded, so two Begins need
        // two Ends before the entry goes.
        ++it->second.nDepth;
        return;
    }
    m_works.push_back({panel, {1, std::move(start)}});
}

void COperatorWorks::End(int panel)
{
    const auto it = std::find_if(m_works.begin(), m_works.end(), [panel](const auto& w) { return w.first == panel; });
    // An End for a panel without an entry does nothing.
    if (it != m_works.end() && --it->second.nDepth <= 0)
        m_works.erase(it);
}

const tagWorkStart* COperatorWorks::Of(int panel) const
{
    const auto it = std::find_if(m_works.begin(), m_works.end(), [panel](const auto& w) { return w.first == panel; });
    // The pointer leads into the vector, so it must not be kept across a Begin or End, which can
    // move or erase the entry.
    return it == m_works.end() ? nullptr : &it->second.start;
}
