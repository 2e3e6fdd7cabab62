// The frame's members for the SDI matrix line: its view shown in the client area while the
// processor type is the SDI matrix, the routing read into the model and the view, the scene call
// of the scene poller, and the ribbon's SDI commands.
#include "frame/MainFrame.h"

#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "frame/TessalyDoc.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "ui/RibbonProgressBar.h"

#include <QPointer>

namespace {

constexpr int kFrameSdiMatrixType = 6;
constexpr int kFrameSdiViewIndex = 1;
// The ribbon's category that carries the SDI commands.
constexpr int kFrameSdiCategory = 1;

// The status bar's progress element as the SDI routing model moves it.
class CFrameSdiProgress : public ISdiProgressElement {
public:
    explicit CFrameSdiProgress(CRibbonProgressBar* bar) : m_bar(bar) {}
    void SetProgressPos(int nPos) override
    {
        if (m_bar)
            m_bar->SetPos(nPos);
    }

private:
    QPointer<CRibbonProgressBar> m_bar;
};

}  // namespace

CSDIMatrixFormView* CMainFrame::GetSdiView() const
{
    if (const CBCGPTessalyDoc* doc = GetActiveDocument())
        return qobject_cast<CSDIMatrixFormView*>(doc->GetView(kFrameSdiViewIndex));
    return qobject_cast<CSDIMatrixFormView*>(GetActiveView());
}

bool CMainFrame::IsSdiViewShown() const
{
    CSDIMatrixFormView* view = GetSdiView();
    if (!view)
        return false;
    if (const CBCGPTessalyDoc* doc = GetActiveDocument())
        return doc->GetViewIndex() == kFrameSdiViewIndex;
    return GetActiveView() == view;
}

void CMainFrame::ShowViewOfProcessorType()
{
    if (CBCGPTessalyDoc* doc = GetActiveDocument())
        doc->SwitchView(CBCGPTessalyDoc::ViewIndexOfProcessorType(g_nProcessorType));
}

void CMainFrame::FollowProcessorType()
{
    const bool sdi = g_nProcessorType == kFrameSdiMatrixType;
    if (sdi != m_bRibbonForSdiLine) {
        // The SDI line opens on the category with its commands; leaving it keeps the page.
        RebuildRibbon(sdi ? kFrameSdiCategory : m_nRibbonPage);
    }
    ShowViewOfProcessorType();
}

void CMainFrame::ReadSdiMatrixMap()
{
    tagSdiRouteRead read;
    if (!CSDIMatrixRouting::GetInstance().ReadFromDevice(g_lDeviceHandle, &read))
        return;
    RunOnUi([&] { TakeSdiRouteRead(read); });
}

void CMainFrame::TakeSdiRouteRead(const tagSdiRouteRead& read)
{
    switch (CSDIMatrixRouting::GetInstance().TakeRead(read)) {
    case CSDIMatrixRouting::ReadTaken::Stale:
        // The routes are read again, here, where no switch can come in between.
        ReadSdiMatrixMap();
        return;
    case CSDIMatrixRouting::ReadTaken::BadCounts:
        // Counts no processor reports leave the model, and so the view, as they were.
        return;
    case CSDIMatrixRouting::ReadTaken::Taken:
        m_bSdiRoutesRead = true;
        break;
    }
    // Laid out whether shown or not: the view shows the routes as soon as it comes to front.
    if (CSDIMatrixFormView* view = GetSdiView())
        view->SetPortCounts(read.nInputs, read.nOutputs);
}

int CMainFrame::CallSdiMatrixScene(int sceneId)
{
    if (!CSDIMatrixRouting::CallScene(sceneId))
        return 0;
    const unsigned changes = CSDIMatrixRouting::GetInstance().Changes();
    std::vector<_SDI_MATRIX_ITEM> pairs;
    if (!SDI_MATRIX_GetInputOutputMap(g_lDeviceHandle, pairs))
        return 1;
    RunOnUi([&] {
        CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
        // As in ReadSdiMatrixMap: a switch since the read has the routes read again.
        if (routing.Changes() != changes) {
            ReadSdiMatrixMap();
            return;
        }
        int inputs = 0, outputs = 0;
        routing.GetCounts(inputs, outputs);
        routing.Rebuild(inputs, outputs, pairs);
        if (CSDIMatrixFormView* view = GetSdiView())
            view->GetOutputPanel()->SetPortCount(outputs, true);
    });
    return 1;
}

void CMainFrame::OnSdiSwitchToAll()
{
    // With the wall view in front there is no selection to switch.
    if (!IsSdiViewShown())
        return;
    CSDIMatrixFormView* view = GetSdiView();
    int first = 0, columns = 0, rows = 0;
    if (!view->GetInputPanel()->GetSelectionBlock(first, columns, rows))
        return;
    if (CSDIMatrixRouting::GetInstance().OneToAll(first))
        view->MarkAllOutputs();
}

void CMainFrame::OnSdiOneToOne()
{
    CFrameSdiProgress progress(m_pProgressBar);
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    routing.SetProgressElement(&progress);
    const int done = routing.OneToOne();
    routing.SetProgressElement(nullptr);
    if (done)
        ReadSdiMatrixMap();
}

void CMainFrame::OnSdiDisplayOption()
{
    if (!IsSdiViewShown())
        return;
    g_bShowSdiChannelMap = g_bShowSdiChannelMap ? 0 : 1;
    GetSdiView()->ShowChannelMap(g_bShowSdiChannelMap != 0);
}
