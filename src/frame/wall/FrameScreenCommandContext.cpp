// The screen commands' answers in the program: the platform login, the current controller's
// folder, the main frame's link and the adjustment dialogs with their sender.
#include "frame/wall/FrameWallContexts.h"
#include "wall/editing/ScreenCommandContext.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "display/adjust/RawScreenFrames.h"
#include "frame/MainFrame.h"
#include "matrix/MatrixToContrl.h"

namespace {

// Gathers what the screen commands need from the application object, the main frame and the
// adjustment dialogs. Nothing is stored between calls, so the link state and the controller's
// folder are those of the moment. Application data is read only after checking that the
// application object exists.
class CFrameScreenCommandContext : public IScreenCommandContext {
public:
    bool UpperPlatformMode() const override
    {
        // The existence check must come first, since && then keeps theApp from being read too
        // early. Only the value 1 counts as on.
        return CBCGPTessalyApp::Exists() && theApp.g_PlatformLogin.nEnable == 1;
    }
    int SdkHandle() const override { return g_nClientSdkHandle; }
    std::string SdkProcessorId() const override
    {
        return CBCGPTessalyApp::Exists() ? theApp.g_strControlIID : std::string();
    }
    QString ScreenStatusPath() const override
    {
        // Without the application object the path is empty, so callers must be ready for an empty
        // string.
        if (!CBCGPTessalyApp::Exists())
            return {};
        return CMainFrame::ControllerDir(CDeviceList::GetInstance().GetCurrentIndex()) +
               QStringLiteral("Config\\ScreenColor.ini");
    }
    bool ProcessorLinkOpen() const override
    {
        const CMainFrame* frame = GetMainFrame();
        // No main frame counts as a closed link.
        return frame && frame->IsLinkUp();
    }
    void CloseProcessorLink() override
    {
        // With no main frame there is no link to close, and the call does nothing.
        if (CMainFrame* frame = GetMainFrame())
            frame->CloseLinkForScreens();
    }
    // The adjustment dialogs' sender: frames and calls to one wall keep their order.
    CScreenFrameSender& ScreenSender() override { return display::RawFrameSender(); }
    int OpenAdjustDialog(const display::tagAdjustTarget& target, QWidget* parent) override
    {
        return display::OpenAdjustChannelProp(target, parent);
    }
    int AskScreenMemory(int memoryId, int mode, bool* save, QWidget* parent) override
    {
        return display::AskScreenMemory(memoryId, mode, save, parent);
    }
    void ShowMatrixSwitch(int routeClass, int route, QWidget* parent) override
    {
        CMatrixToContrl dialog(parent);
        // The route is set before exec, because exec returns only once the dialog is closed.
        dialog.SetParams(routeClass, route);
        dialog.exec();
    }
};

}  // namespace

std::unique_ptr<IScreenCommandContext> MakeFrameScreenCommandContext()
{
    return std::make_unique<CFrameScreenCommandContext>();
}
