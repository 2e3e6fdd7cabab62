#pragma once
// The operator's work on a panel (a press and its drag, a menu and its command, a dialog, a source
// dragged over the wall) acts on the windows the panel showed when it began. What came since may
// have put other windows under those numbers: a scene call on the group, or a list of the group
// read from the processor and held for the work's end. A command of the work goes only to a
// window that is still the one the operator chose. User-interface thread only.

#include "app/PanelConfig.h"
#include "app/Rect.h"
#include "devices/contrl/ContrlTypes.h"
#include "wall/commands/WallChanges.h"

#include <utility>
#include <vector>

struct tagWallWindow;

// A window as the work found it: its number, the processor's group, input and place (wall
// pixels; on the simulated matrix its screens). bPlaceListed: the place is the one the processor
// last listed, as the view took it; a window opened, moved or resized since has none, and the
// first list read after that gives its place.
struct tagWorkWindow {
    int nPos = 0;
    int nGroup = 0;
    int nSource = 0;
    CRect rcPlace;
    bool bPlaceListed = true;
    bool operator==(const tagWorkWindow&) const = default;
};

// When the work began and what the panel showed then.
struct tagWorkStart {
    tagWallStamp stamp;
    std::vector<tagWorkWindow> windows;
    std::vector<int> chosen;  // the numbers of the windows selected then
    // The window the operator chose that a command for window nPos stands for: nPos itself when
    // the work found it, else (the view was rebuilt under the hand) the first window selected then.
    int ChosenFor(int nPos) const;
};

// What became of the window a command of the work names.
enum class ChosenWindowFate {
    Chosen,       // still the window the operator chose
    SceneCalled,  // a scene call reached its group since the work began
    ListChanged,  // the processor's list gives its number another input or place
    Gone,         // the processor's list lacks it
};

// The window as the work keeps it: processor type 2 by its screens, the others by wall pixels.
tagWorkWindow WorkWindowOf(const tagWallWindow& window, int group, int processorType);
// The processor's list of a group (its record `listed`) as the view would take it onto a panel
// (record `shown`) and the work compares it; entries that fall off the wall are left out.
std::vector<tagWorkWindow> WorkWindowsListed(const std::vector<tagWINDOWITEM>& items, int group,
                                             const tagPanelConfig& listed, const tagPanelConfig& shown,
                                             int processorType);

// The fate of window nPos of the group: `listed` is the processor's list of the group read or held
// since the work began and after the operator's last command on the group, null when none came.
// Its place counts only where the work's start holds the place the processor listed before.
ChosenWindowFate FateOfChosenWindow(const tagWorkStart& start, int group, int nPos,
                                    const std::vector<tagWorkWindow>* listed);

// The panels the operator works on, by the works' nesting: the outermost work's start stands
// until the last of them ends.
class COperatorWorks {
public:
    static COperatorWorks& Get();
    void Begin(int panel, tagWorkStart start);
    void End(int panel);
    // The start of the work on the panel; null when the operator does not work on it.
    const tagWorkStart* Of(int panel) const;

private:
    struct tagWork {
        int nDepth = 0;
        tagWorkStart start;
    };
    std::vector<std::pair<int, tagWork>> m_works;
};
