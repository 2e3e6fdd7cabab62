#pragma once
// What the wall view asks of the main frame it belongs to: the frame's user-interface thread for
// the remote and alarm operations, the split count of an input, the scene calls and window lists
// over the frame's tables, and the frame's placement of a window on its own wall view. The main
// frame is one; a view the frame makes also falls back on the frame of the moment
// (CFrameWallView). Tests pass null where the frame is not read.

#include "devices/contrl/ContrlTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CExampleView;
class ISceneCallContext;
class IWindowListContext;
struct tagWallWindow;

class IWallFrame {
public:
    virtual ~IWallFrame() = default;
    // Runs fn on the frame's user-interface thread and waits for it; false (fn not run) once the
    // frame stops.
    virtual bool RunOnUi(const std::function<void()>& fn) = 0;
    // The number of pictures a window of the input shows (1 unless the input is split).
    virtual int GetSourceSplitCount(int channel) const = 0;
    // The scene calls over the frame's tables; null without a frame.
    virtual std::unique_ptr<ISceneCallContext> MakeSceneCalls() = 0;
    // The frame's window records per panel; null without a frame.
    virtual std::unique_ptr<IWindowListContext> MakeWindowLists() = 0;
    // When the view is the frame's wall view: the frame places the item (its wall rectangle set)
    // as it places windows, and true comes back. False leaves the placement to the view.
    virtual bool PlaceViewWindow(const CExampleView& view, tagWallWindow& item) = 0;
    // The processor's list of a group (from 0), read when nothing came between: the frame's records
    // of the group replaced and the group's windows rebuilt from them as after a connect, the
    // other groups left as they are; with bOwnWall the group's own wall shows it again (else what
    // each wall shows stays). False when the frame has no wall view to show them.
    virtual bool TakeGroupList(int group, const std::vector<tagWINDOWITEM>& items, bool bOwnWall) = 0;
    // The processor listed the group's windows on the scene road (a scene call's read-back): it is
    // one of the groups the processor has, read again at the link's return.
    virtual void NoteGroupListed(int /*group*/) {}
    // The wall chosen now shows another group, or another scene was called on the group it shows:
    // what follows the group shown (the scene list, the caption bar's scene buttons) follows.
    virtual void ShownGroupChanged() {}
};
