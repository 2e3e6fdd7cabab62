// The scene list's context over the main frame, its wall view and the program's stores.
#include "frame/scenes/FrameScenesBarContext.h"

#include "scenes/ScenesBarContext.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixManager.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "platform/DeviceWait.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

namespace {

// Passes the scene list's requests on to the frame, its wall view and the program-wide stores.
// Calls that need the frame look it up through Frame() each time; when it or the wall view is
// missing they do nothing and answer with a neutral value: 0, false, NotCalled, or the wall's own
// group. The globals and the matrix manager are reached without a frame.
class CFrameScenesBarContext : public IScenesBarContext {
public:
    explicit CFrameScenesBarContext(CMainFrame* frame) : m_frame(frame) {}

    int ProcessorType() const override { return g_nProcessorType; }
    int CurrentPanel() const override { return g_nPanel; }
    ScreenGroup GroupShown(int wall) const override
    {
        CMainFrame* frame = Frame();
        const CExampleView* view = frame ? frame->GetWallView() : nullptr;
        // Which group a wall shows depends on the view's wall and the processor type. With no view
        // to ask, the wall counts as showing its own group.
        return view ? wallcmd::GroupShownOn(view->m_wall, wall, g_nProcessorType) : ScreenGroup::OwnGroupOf(wall);
    }
    bool ProcessorOnline() const override
    {
        const CMainFrame* frame = Frame();
        // A missing frame reads as offline.
        return frame && frame->m_bOnline;
    }
    int LoginUserType() const override { return theApp.g_nLoginUserType; }
    bool ScenePolling() const override { return g_bScenePolling != 0; }
    bool CallsMatrixScenes() const override { return g_bCallMatrixScene != 0; }
    int LanguageIndex() const override { return GetLanguageIndex(); }
    CSceneStore& Store() override { return *CSceneStore::GetInstance(); }
    std::map<int, QString> SdiSceneNames() const override
    {
        // Keyed by scene id, so the caller walks the names in ascending id order; with no scenes
        // the map is empty.
        std::map<int, QString> names;
        for (const auto& [id, scene] : CSDIMatrixScenes::GetInstance().GetScenes())
            names[id] = QString::fromStdString(scene.strSceneName);
        return names;
    }

    int CallWallScene(int sceneId, ScreenGroup group) override
    {
        CMainFrame* frame = Frame();
        CExampleView* view = frame ? frame->GetWallView() : nullptr;
        // A view can come only from a frame, so the frame handed on here is not null.
        return view ? view->CallSceneAndRebuild(sceneId, 1, 1, group, frame) : 0;
    }
    SceneCallOutcome CallWallSceneWithOutcome(int sceneId, ScreenGroup group) override
    {
        CMainFrame* frame = Frame();
        CExampleView* view = frame ? frame->GetWallView() : nullptr;
        // NotCalled tells the caller that no view was there to take the call, which the plain
        // number of CallWallScene cannot express.
        return view ? view->CallSceneWithOutcome(sceneId, 1, 1, group, frame) : SceneCallOutcome::NotCalled;
    }
    SceneCallOutcome CallKeyScene(int sceneId, ScreenGroup group) override
    {
        // Opened before the call and held until the function returns, so the whole scene call runs
        // marked as coming from a key, with this scene id.
        const CSceneCallerScope key(SceneCaller::Key, sceneId);
        CMainFrame* frame = Frame();
        CExampleView* view = frame ? frame->GetWallView() : nullptr;
        if (!view)
            return SceneCallOutcome::NotCalled;
        // A key comes whatever the hand does: while it works on the group, the wall takes the
        // scene as it takes the background's, once that work has ended.
        const int rebuild = group.IsValid() && platform::OperatorAtWork(group.Index()) ? CExampleView::kRebuildWhenFree : 1;
        // An invalid group never reaches Index(), as IsValid is tested first; it takes the plain
        // rebuild value 1, the same as CallWallSceneWithOutcome.
        return view->CallSceneWithOutcome(sceneId, 1, rebuild, group, frame);
    }
    int LoadSceneFile(int sceneId) override
    {
        CMainFrame* frame = Frame();
        CExampleView* view = frame ? frame->GetWallView() : nullptr;
        if (!view)
            return 0;
        // The directory must end with its separator, since none is added: scene 7 gives the
        // directory followed by Layouts\7.Layouts.scd. The number is filled into the literal
        // before the two are joined, so a percent sign in the directory stays untouched.
        return view->LoadSceneFile(frame->m_strControllerDir + QStringLiteral("Layouts\\%1.Layouts.scd").arg(sceneId),
                                   1, 0);
    }
    int CallScene(int group, int sceneId) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->CallScene(group, sceneId) : 0;
    }
    // The frame keeps its routing and SDI view as they are when the device read fails, and reads
    // again when a switch has overtaken the read.
    void ReadSdiMatrixMap() override
    {
        if (CMainFrame* frame = Frame())
            frame->ReadSdiMatrixMap();
    }
    void MarkCaptionButton(int sceneId) override
    {
        if (CMainFrame* frame = Frame())
            frame->m_wndSceneCaptionBar.SetActiveButton(sceneId);
    }
    bool HasCaptionBar() const override
    {
        const CMainFrame* frame = Frame();
        // The bar counts as present once it has a parent widget; the member itself exists as long
        // as the frame does.
        return frame && frame->m_wndSceneCaptionBar.parentWidget();
    }
    void MinimizeMainFrame() override
    {
        if (CMainFrame* frame = Frame())
            frame->showMinimized();
    }

    void OpenDocFolderFiles() override
    {
        if (CMainFrame* frame = Frame())
            frame->OpenDocFolderFiles();
    }
    void HotKeyScene4K() override
    {
        if (CMainFrame* frame = Frame())
            frame->OnHotKeyScene4K();
    }
    void HotKeyScene30() override
    {
        if (CMainFrame* frame = Frame())
            frame->OnHotKeyScene30();
    }
    void ShowHotkeyConflicts(const QString& text) override
    {
        if (CMainFrame* frame = Frame())
            frame->ShowHotkeyConflicts(text);
    }

    int SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew) override
    {
        CMainFrame* frame = Frame();
        // Without a frame the answer is 0 and outId is left unwritten, so a caller that reads it
        // needs a value in it beforehand.
        return frame ? frame->SaveSceneToDevice(sceneId, name, outId, isNew) : 0;
    }
    int SaveGroupSceneToDevice(ScreenGroup group, int sceneId, const QString& name, int* outId, int isNew) override
    {
        CMainFrame* frame = Frame();
        // The same frame call as SaveSceneToDevice, with the group's index as an extra last
        // argument.
        return frame ? frame->SaveSceneToDevice(sceneId, name, outId, isNew, group.Index()) : 0;
    }
    int SaveGroupScene(int wall, int sceneId, const QString& name, int processorType) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->SaveGroupScene(wall, sceneId, name, processorType) : 0;
    }
    int SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->SaveSceneOfGroup(group, sceneId, name, processorType) : 0;
    }
    int SaveOutputChannelScene(int sceneId, const QString& name, int processorType) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->SaveOutputChannelScene(sceneId, name, QString(), processorType) : 0;
    }
    int SaveSdiScene(int sceneId, const QString& name) override
    {
        CMainFrame* frame = Frame();
        return frame ? frame->SaveSdiScene(sceneId, name) : 0;
    }

    // The matrix layouts belong to the manager, so these four calls work even while there is no
    // main frame.
    int LoadMatrixLayout(int sceneId) override { return CMatrixManager::GetInstance().LoadLayout(sceneId); }
    int StartMatrixLayoutThread() override { return CMatrixManager::GetInstance().StartLayoutThread(); }
    int SaveMatrixLayoutAs(int sceneId) override { return CMatrixManager::GetInstance().SaveLayoutAs(sceneId); }
    int SetMatrixLayoutName(int sceneId, const QString& name) override
    {
        return CMatrixManager::GetInstance().SetLayoutNameForAll(sceneId, name);
    }
    void RefreshMatrixPanels() override
    {
        CMainFrame* frame = Frame();
        // Panels are refilled only once the switch window has been created; before that the
        // request is dropped.
        if (frame && frame->m_wndNavigationBar.m_wndMatrixSwitch.IsCreated())
            frame->m_wndNavigationBar.m_wndMatrixSwitch.InitPanels();
    }

private:
    // A frame given at construction wins. Otherwise the main frame is looked up at each call, so
    // the context may be made before that frame exists. The result can be null, and callers test
    // it.
    CMainFrame* Frame() const { return m_frame ? m_frame : GetMainFrame(); }

    // Not owned. A frame given here must outlive the context; null stands for the program's main
    // frame.
    CMainFrame* m_frame;
};

}  // namespace

std::unique_ptr<IScenesBarContext> MakeFrameScenesBarContext(CMainFrame* frame)
{
    return std::make_unique<CFrameScenesBarContext>(frame);
}
