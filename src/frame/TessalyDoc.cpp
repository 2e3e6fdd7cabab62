#include "frame/TessalyDoc.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "matrix/sdi/SDIMatrixFormView.h"

namespace {

// The framework's close-file command: the document is never closed.
constexpr uint ID_FILE_CLOSE = 57602;
constexpr int kDocSdiMatrixType = 6;

}  // namespace

CBCGPTessalyDoc::CBCGPTessalyDoc(QObject* parent) : QObject(parent)
{
}

bool CBCGPTessalyDoc::CreateViews(CMainFrame* pFrame)
{
    QWidget* area = pFrame ? pFrame->GetClientArea() : nullptr;
    if (!area)
        return false;
    for (int i = 0; i < kViewCount; ++i) {
        QWidget* view = i == 0 ? static_cast<QWidget*>(new CFrameWallView(area)) : new CSDIMatrixFormView(area);
        SetDlgCtrlID(view, kFirstViewId + i);
        view->hide();
        m_pViews[i] = view;
    }
    pFrame->GetCommandRouter()->AddCommand(ID_FILE_CLOSE, [] {});
    m_pViews[0]->show();
    return true;
}

bool CBCGPTessalyDoc::OnNewDocument()
{
    if (m_nCurView == -1)
        SwitchView(ViewIndexOfProcessorType(g_nProcessorType));
    return true;
}

int CBCGPTessalyDoc::ViewIndexOfProcessorType(int nProcessorType)
{
    return nProcessorType == kDocSdiMatrixType ? 1 : 0;
}

QWidget* CBCGPTessalyDoc::GetView(int index) const
{
    return index >= 0 && index < kViewCount ? m_pViews[index].data() : nullptr;
}

void CBCGPTessalyDoc::SwitchView(int index)
{
    if (index == m_nCurView)
        return;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    QWidget* active = frame->GetActiveView();
    if (!active)
        active = GetDescendantWindow(frame->GetClientArea(), AFX_IDW_PANE_FIRST);

    m_nCurView = index;
    QWidget* view = GetView(index);
    if (view != active) {
        // The shown view always carries the first-pane id: the frame lays out that one.
        const int shownId = active ? GetDlgCtrlID(active) : AFX_IDW_PANE_FIRST;
        SetDlgCtrlID(active, GetDlgCtrlID(view));
        SetDlgCtrlID(view, shownId);
        if (active)
            active->hide();
        // The other view too: the document shows its first view while the frame is made, and
        // the first switch may be to the second.
        for (const QPointer<QWidget>& other : m_pViews) {
            if (other && other != view)
                other->hide();
        }
        if (view)
            view->show();
        frame->SetActiveView(view);
        frame->RecalcLayout();
        frame->GetCommandRouter()->RunIdleUpdate();
        frame->update();
    }
    m_strTitle = QStringLiteral("1234");
}
