/*
 * Builds the main frame's wall view by handing the base view a full set of contexts that answer
 * from the running program. The view doesn't hold the frame directly: CCurrentFrame looks it up on
 * every call and forwards to it, so the view can exist before or without a frame. Scene calls and
 * window lists travel from the view through CCurrentFrame to CMainFrame, whose methods at the end
 * create contexts bound to that frame.
 */
#include "frame/wall/FrameWallView.h"

#include "frame/MainFrame.h"
#include "frame/wall/FrameLabelContext.h"
#include "frame/wall/FrameOutputChannelContext.h"
#include "frame/wall/FramePaintContext.h"
#include "frame/wall/FrameWallContext.h"
#include "frame/wall/FrameWallContexts.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/commands/WindowListContext.h"
#include "wall/editing/ScreenCommandContext.h"
#include "wall/editing/WallMenuContext.h"
#include "wall/editing/WindowMenuContext.h"

namespace {

// The frame of the moment: the main frame while there is one. Without it the scene calls and
// window lists are missing, an input shows one picture and the view places its windows itself.
class CCurrentFrame : public IWallFrame {
public:
    bool RunOnUi(const std::function<void()>& fn) override
    {
        CMainFrame* frame = GetMainFrame();
        // Without a frame fn isn't run, and false tells the caller so.
        return frame && frame->RunOnUi(fn);
    }
    int GetSourceSplitCount(int channel) const override
    {
        const CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetSourceSplitCount(channel) : 1;
    }
    std::unique_ptr<ISceneCallContext> MakeSceneCalls() override
    {
        CMainFrame* frame = GetMainFrame();
        // Null means there is no frame, so the caller must test the pointer before using it.
        return frame ? frame->MakeSceneCalls() : nullptr;
    }
    std::unique_ptr<IWindowListContext> MakeWindowLists() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->MakeWindowLists() : nullptr;
    }
    bool PlaceViewWindow(const CExampleView& view, tagWallWindow& item) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->PlaceViewWindow(view, item);
    }
    bool TakeGroupList(int group, const std::vector<tagWINDOWITEM>& items, bool bOwnWall) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->TakeGroupList(group, items, bOwnWall);
    }
    void ShownGroupChanged() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->FollowShownGroup();
    }
};

}  // namespace

CFrameWallView::CFrameWallView(QWidget* parent, IWallViewContext* context)
    : CExampleView(parent, context, context ? nullptr : std::make_shared<CFrameWallContext>())
{
    tagWallViewDefaults defaults;
    defaults.paint = std::make_shared<CFramePaintContext>();
    defaults.labels = std::make_shared<CFrameLabelContext>();
    // viewport() belongs to the base view, so this context can only be made in the body, after the
    // base has been constructed.
    defaults.channels = std::make_shared<CFrameOutputChannelContext>(viewport());
    defaults.commands = MakeFrameCommandContext();
    defaults.menus = MakeFrameMenuContext();
    defaults.windowMenus = MakeFrameWindowMenuContext();
    defaults.screenCommands = MakeFrameScreenCommandContext();
    defaults.frame = std::make_shared<CCurrentFrame>();
    // defaults is moved from here, so anything to be added to it must be set before this call.
    SetDefaultContexts(std::move(defaults));
}

std::unique_ptr<ISceneCallContext> CMainFrame::MakeSceneCalls()
{
    // The result keeps a reference to this frame and must be dropped before the frame is
    // destroyed.
    return MakeFrameSceneCallContext(*this);
}

std::unique_ptr<IWindowListContext> CMainFrame::MakeWindowLists()
{
    return MakeFrameWindowListContext(*this);
}

bool CMainFrame::PlaceViewWindow(const CExampleView& view, tagWallWindow& item)
{
    // Compared by address: only the frame's own wall view has its windows registered with the
    // frame. For another view, item is left unchanged and false is returned.
    if (GetWallView() != &view)
        return false;
    RegisterWallWindow(item);
    return true;
}
