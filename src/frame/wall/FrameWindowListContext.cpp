// The window records of laying a panel out as a grid, in the running program: the main frame's.
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContexts.h"
#include "wall/commands/WindowListContext.h"

namespace {

class CFrameWindowListContext : public IWindowListContext {
public:
    explicit CFrameWindowListContext(CMainFrame& frame) : m_frame(frame) {}
    std::vector<tagDeviceWindow>& FrameWindows(int panel) override { return m_frame.m_vecGroupWindows[panel & 3]; }
    void RebuildFromFrameWindows() override
    {
        m_frame.ScrollWallToGroup(-1);
        m_frame.RebuildWallWindows();
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

std::unique_ptr<IWindowListContext> MakeFrameWindowListContext(CMainFrame& frame)
{
    return std::make_unique<CFrameWindowListContext>(frame);
}
