// The window and panel menu commands' answers in the program: the signal-source store, the
// interface texts of the current controller and the main frame.
#include "frame/wall/FrameWallContexts.h"
#include "wall/editing/WindowMenuContext.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "app/WindowName.h"
#include "frame/MainFrame.h"
#include "matrix/PCAudioMngDlg.h"

namespace {

class CFrameWindowMenuContext : public IWindowMenuContext {
public:
    QString WindowName(int panel, int window) const override
    {
        tagWindowName entry;
        return CSignalSourceStore::GetInstance().FindWindowName(panel, window, &entry) ? entry.strName : QString();
    }
    QString SetWindowName(int panel, int window, const QString& name) override
    {
        return StoreValueRefusalText(CSignalSourceStore::GetInstance().SetWindowName(panel, window, name));
    }
    bool ScreenNames(int panel, int screen, tagNameSet& out) const override
    {
        return CSignalSourceStore::GetInstance().GetWallChannelRecord(panel, screen, &out) != 0;
    }
    QString SetScreenName(int panel, int screen, const QString& name) override
    {
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        CSignalSourceStore::GetInstance().SetWallChannelName(panel, screen, name, &fault);
        return StoreValueRefusalText(fault);
    }
    QString WallName(int panel) const override
    {
        const int n = CDeviceList::GetInstance().GetCurrentIndex();
        if (!CBCGPTessalyApp::Exists() || n < 1 || n > CBCGPTessalyApp::kInterfaceTextControllers || panel < 0
            || panel >= 4)
            return QString();
        return FixedText(theApp.m_szInterfaceTexts[n - 1][panel]);
    }
    QString SaveWallName(int panel, const QString& name) override
    {
        // The first four interface texts of a controller are its wall names.
        CMainFrame* frame = GetMainFrame();
        return frame && panel >= 0 && panel < 4 ? frame->SetInterfaceText(panel, name) : QString();
    }
    void RebuildRibbon(int active) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RebuildRibbon(active);
    }
    void RefreshIPCardConfig(int slot, int mode) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->RefreshIPCardConfig(slot, mode);
    }
    void RunAudioManagement() override
    {
        // Not the frame's own window: that one is modeless and clears the lists when shown.
        CPCAudioMngDlg dialog(GetMainFrame());
        dialog.exec();
    }
};

}  // namespace

std::unique_ptr<IWindowMenuContext> MakeFrameWindowMenuContext()
{
    return std::make_unique<CFrameWindowMenuContext>();
}
