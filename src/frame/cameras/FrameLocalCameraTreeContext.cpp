// The local camera tree's context in the program: the main frame, the globals and the platform.
#include "frame/cameras/FrameLocalCameraTreeContext.h"

#include "cameras/LocalCameraTreeContext.h"

#include "app/DialogResult.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModifyName.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "frame/MainFrame.h"
#include "frame/cameras/ViewCameraWall.h"
#include "frame/wall/FrameCommandContext.h"
#include "wall/view/ExampleView.h"

namespace {

// Looks up the main frame anew on each call that needs it and keeps no frame pointer, so a context
// may exist before the frame does. Without a frame the queries give false, null or an empty list,
// and the focus and repaint calls do nothing.
class CFrameLocalCameraTreeContext : public ILocalCameraTreeContext {
public:
    int LanguageIndex() const override { return GetLanguageIndex(); }
    int LoginUserType() const override { return theApp.g_nLoginUserType; }
    int ProcessorType() const override { return g_nProcessorType; }
    bool Online() const override
    {
        const CMainFrame* frame = GetMainFrame();
        return frame && frame->m_bOnline;
    }
    CLocalPlatform& Platform() override { return *CLocalPlatform::GetInstance(); }
    ICameraWall* Wall() const override
    {
        CExampleView* view = WallView();
        // The view is set even when null, so the wall keeps no pointer to an earlier view. The
        // caller gets null in that case, because CViewCameraWall uses its view unchecked. The
        // returned wall belongs to this context, and a later call may point it at another view.
        m_wall.SetView(view);
        return view ? &m_wall : nullptr;
    }
    CPTZDialog* PtzPad() const override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetPtzPad() : nullptr;
    }
    void FocusWallView() override
    {
        if (CExampleView* view = WallView())
            view->setFocus();
    }
    void RepaintWallView() override
    {
        if (CExampleView* view = WallView())
            view->viewport()->update();
    }
    bool EditName(int* id, QString* name, const std::function<QString(const QString&)>& take) override
    {
        // The id is dereferenced here, so it must not be null.
        return CModifyName::Edit(*id, name, GetMainFrame(), take);
    }
    void SetChosenCutMode(int key, int mode) override
    {
        std::map<int, tagSourceModes>& table = FrameSourceModes(0);
        // A find, not operator[], so that an unknown key adds no entry to the table. A source
        // without modes keeps its current one.
        const auto it = table.find(key);
        if (it != table.end() && !it->second.vecModes.empty())
            it->second.nCurMode = mode;
    }
    bool UpperPlatform() const override { return theApp.g_PlatformLogin.nEnable == 1; }
    std::list<tagOutsideCameraGroup> OutsideGroups() const override
    {
        const CMainFrame* frame = GetMainFrame();
        // Returned by value: changes to the result do not reach the frame's own list.
        return frame ? frame->m_listOutsideGroups : std::list<tagOutsideCameraGroup>{};
    }
    bool DropCameraOnAudioDialog(int camera) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame && frame->DropCameraOnAudioDialog(camera) != 0;
    }

private:
    CExampleView* WallView() const
    {
        const CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetWallView() : nullptr;
    }

    // Mutable because the const Wall() sets its view.
    mutable CViewCameraWall m_wall;
};

}  // namespace

std::unique_ptr<ILocalCameraTreeContext> MakeFrameLocalCameraTreeContext()
{
    return std::make_unique<CFrameLocalCameraTreeContext>();
}
