// The scene save dialog's context in the running program: the platform's scene table and the main
// frame's save of the wall's windows.
#include "frame/scenes/FrameSceneSaveContext.h"

#include "app/SchemeListTable.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "scenes/ScenseSavDialog.h"

namespace {

class CFrameSceneSaveContext : public ISceneSaveContext {
public:
    explicit CFrameSceneSaveContext(CMainFrame* frame) : m_frame(frame) {}

    bool UpperPlatformMode() const override { return theApp.g_PlatformLogin.nEnable == 1; }
    int PlatformSceneCount(int wall) const override
    {
        return wall >= 0 && wall < 4 ? static_cast<int>(GetSchemeListTable()->m_Scenes[wall].size()) : 0;
    }
    int SaveWallScene(int group, int sceneId, const QString& name, int processorType) override
    {
        CMainFrame* frame = m_frame ? m_frame : GetMainFrame();
        return frame ? frame->SaveWallScene(group, sceneId, name, QString(), processorType) : 0;
    }

private:
    CMainFrame* m_frame;
};

}  // namespace

std::unique_ptr<ISceneSaveContext> MakeFrameSceneSaveContext(CMainFrame* frame)
{
    return std::make_unique<CFrameSceneSaveContext>(frame);
}
