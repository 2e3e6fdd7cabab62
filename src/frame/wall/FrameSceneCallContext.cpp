// The scene call's context in the running program: the main frame's scene call, panel records,
// timings, window lists and window placement, and the program's scene store.
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContexts.h"
#include "wall/commands/SceneCallContext.h"

namespace {

// Passes scene calls on to one main frame, held by reference, so the frame must live longer than
// this object. The only state of its own is the flag that CallScene has the frame fill and
// LastCallUnanswered reads; it is false until a call has been made.
class CFrameSceneCallContext : public ISceneCallContext {
public:
    explicit CFrameSceneCallContext(CMainFrame& frame) : m_frame(frame) {}

    CSceneStore& Store() override { return *CSceneStore::GetInstance(); }
    int CallScene(ScreenGroup group, int sceneId) override
    {
        return m_frame.CallScene(group.Index(), sceneId, &m_bUnanswered);
    }
    bool LastCallUnanswered() const override { return m_bUnanswered; }
    void SetPanelConfig(int panel, const tagPanelConfig& cfg) override
    {
        // A panel outside 0 to 3 is ignored without notice.
        if (panel >= 0 && panel < 4)
            m_frame.m_PanelConfig[panel] = cfg;
    }
    int FindResolutionId(int panel, int width, int height, int* id) const override
    {
        return m_frame.FindTimingId(panel, width, height, id);
    }
    std::vector<tagDeviceWindow>& SceneWindows(ScreenGroup group) override
    {
        // A reference has to be returned, so a bad index can't be refused. The mask folds it into
        // 0 to 3 instead: 5 gives list 1 and -1 gives list 3. Changes by the caller go straight
        // into the frame's list.
        return m_frame.m_vecGroupWindows[group.Index() & 3];
    }
    void RegisterWallWindow(tagWallWindow& item) override { m_frame.RegisterWallWindow(item); }
    int SaveWallScene(int group, int sceneId, const QString& name, int processorType) override
    {
        return m_frame.SaveWallScene(group, sceneId, name, name, processorType);
    }

private:
    CMainFrame& m_frame;
    bool m_bUnanswered = false;
};

}  // namespace

std::unique_ptr<ISceneCallContext> MakeFrameSceneCallContext(CMainFrame& frame)
{
    return std::make_unique<CFrameSceneCallContext>(frame);
}
