// The commands of the window menu and of the panel menu: which window, screen or wall each one
// acts on, the model changes and the sends. Layering, lock and close all are the frame's ribbon
// commands too (src/wall/commands/WindowGroupCommands.cpp).
#include "app/DialogResult.h"
#include "app/FixedText.h"
#include "app/ModifyControlName.h"
#include "app/ModifyName.h"
#include "app/NameSet.h"
#include "app/TessalyApp.h"
#include "matrix/ScreenSynMode.h"
#include "ui/CommandRouter.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WindowMenuContext.h"
#include "wall/view/ExampleView.h"
#include "app/OperatorNotice.h"
#include "wall/view/WallPaintContext.h"

namespace {

// The position of the first selected window of the panel's list (bottom-most first) that
// `accept` takes; -1 when none.
template <class Accept>
int FirstSelectedIndex(const std::vector<tagWallWindow>& list, Accept accept)
{
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[i].bSelected && accept(list[i]))
            return i;
    }
    return -1;
}

bool AnyWindow(const tagWallWindow&)
{
    return true;
}

// The position of the window a command acts on: the first selected window of the panel that
// `accept` takes, when the operator may act on it; -1 otherwise.
template <class Accept>
int TargetIndex(const CExampleView& view, int panel, Accept accept)
{
    if (!CWallPanels::IsPanel(panel))
        return -1;
    const std::vector<tagWallWindow>& list = view.m_wall.windows[panel];
    const int index = FirstSelectedIndex(list, accept);
    return index >= 0 && view.CanOperateOnWindow(list[index], panel) ? index : -1;
}

}  // namespace

void CExampleView::BindWindowMenuCommands()
{
    using namespace wallmenu;
    CCommandRouter& map = ViewCommands();
    map.AddCommand(kWindowTop, [this] { OnWindowTop(); });
    map.AddCommand(kWindowBottom, [this] { OnWindowBottom(); });
    map.AddCommand(kEchoOff, [this] { OnEchoOff(); });
    map.AddCommand(kEchoOn, [this] { OnEchoOn(); });
    map.AddCommand(kWindowProperties, [this] { OnWindowProperties(); });
    map.AddCommand(kWindowName, [this] { OnWindowName(); });
    map.AddCommand(kFullScreen, [this] { OnFullScreen(); });
    map.AddCommand(kMaximizeInUnit, [this] { OnMaximizeInUnit(); });
    map.AddCommand(kRestoreWindow, [this] { OnRestoreWindow(); });
    map.AddCommand(kCloseWindow, [this] { OnCloseWindow(); });
    map.AddCommand(kWindowLock, [this] {
        OnWindowLock();
        InvalidateView();
    });
    map.AddCommand(kCloseAllWindows, [this] { OnCloseAllWindows(); });
    map.AddCommand(kCloseCamera, [this] { OnCloseCamera(); });
    map.AddCommand(kStopIpCardStream, [this] { OnStopIpCardStream(); });
    map.AddCommand(kIpCardMode1, [this] { OnIpCardMode1(); });
    map.AddCommand(kIpCardMode2, [this] { OnIpCardMode2(); });
    map.AddCommand(kIpCardMode4, [this] { OnIpCardMode4(); });
    map.AddCommand(kIpCardMode9, [this] { OnIpCardMode9(); });
    map.AddCommand(kSyncMode, [this] { OnSyncMode(); });
    map.AddCommand(kSetScreenName, [this] { OnSetScreenName(); });
    map.AddCommand(kSetWallName, [this] { OnSetWallName(); });
    map.AddCommand(kOpenAudioChannels, [this] { OnOpenAudioChannels(); });
}

void CExampleView::SetWindowMenuContext(IWindowMenuContext* context)
{
    m_windowMenus = context ? context : m_defaults.windowMenus.get();
}

void CExampleView::OnOpenAudioChannels()
{
    const int panel = Context().CurrentPanel();
    if (CWallPanels::IsPanel(panel) && FirstSelectedIndex(m_wall.windows[panel], AnyWindow) >= 0)
        m_windowMenus->RunAudioManagement();
}

void CExampleView::OnEchoOff()
{
    g_bWindowEcho = 0;
}

void CExampleView::OnEchoOn()
{
    g_bWindowEcho = 1;
}

void CExampleView::OnWindowProperties()
{
    const int type = Context().ProcessorType();
    if (type != 0 && type != 2 && type != 4)
        return;
    const int index = TargetIndex(*this, Context().CurrentPanel(), AnyWindow);
    if (index < 0)
        return;
    // The dialog edits the window it opened for: the panel stays as it is until it has closed,
    // from whichever command it came.
    const std::shared_ptr<void> hold = HoldForOperator();
    ShowWindowProperties(index);
}

void CExampleView::OnWindowName()
{
    const int type = Context().ProcessorType();
    const int panel = Context().CurrentPanel();
    const int index = TargetIndex(*this, panel, AnyWindow);
    if ((type != 2 && type != 4) || index < 0)
        return;
    const int nPos = m_wall.windows[panel][index].nPos;
    CModifyControlName dialog(this);
    dialog.SetIdAndName(nPos, m_windowMenus->WindowName(panel, nPos));
    // The name is stored as OK is chosen; a refusal is told with the dialog open.
    dialog.m_fnTake = [this, panel, nPos](const QString& typed) {
        return m_windowMenus->SetWindowName(panel, nPos, typed);
    };
    if (dialog.DoModal() != IDOK)
        return;
    // The window's title reads the name on the next paint: it shows at once.
    InvalidateView();
}

void CExampleView::OnFullScreen()
{
    const int panel = Context().CurrentPanel();
    const int index = TargetIndex(*this, panel, AnyWindow);
    if (index < 0)
        return;
    const tagWallWindow before = m_wall.windows[panel][index];
    if (!CommandReachesChosenWindow(panel, before.nPos))
        return;
    if (m_wall.FullScreen(before.nPos, panel) && !SendFullScreenWindow(index))
        PutWindowBack(before, panel, WindowCommandKind::FullScreen);
    InvalidateView();
}

void CExampleView::OnMaximizeInUnit()
{
    const int panel = Context().CurrentPanel();
    const int index =
        TargetIndex(*this, panel, [](const tagWallWindow& w) { return !w.bFillGridFlag && !w.bMaximumFlag; });
    if (index < 0)
        return;
    const tagWallWindow before = m_wall.windows[panel][index];
    if (!CommandReachesChosenWindow(panel, before.nPos))
        return;
    CRect rc;
    m_wall.MaximizeInUnit(before.nPos, panel, rc);
    ComputeWindowWallRect(index, panel);
    if (!SendMaximizedWindow(index))
        PutWindowBack(before, panel, WindowCommandKind::Maximise);
    InvalidateView();
}

void CExampleView::OnRestoreWindow()
{
    const int panel = Context().CurrentPanel();
    const int index = TargetIndex(*this, panel, AnyWindow);
    if (index < 0)
        return;
    const tagWallWindow before = m_wall.windows[panel][index];
    if (!CommandReachesChosenWindow(panel, before.nPos))
        return;
    if (m_wall.Restore(before.nPos, panel)) {
        ComputeWindowWallRectScaled(index, 1);
        if (!SendRestoredWindow(index))
            PutWindowBack(before, panel, WindowCommandKind::Restore);
    }
    InvalidateView();
}

void CExampleView::OnCloseWindow()
{
    const int panel = Context().CurrentPanel();
    const int index = TargetIndex(*this, panel, AnyWindow);
    if (index >= 0) {
        auto& list = m_wall.windows[panel];
        const int nPos = list[index].nPos;
        if (CommandReachesChosenWindow(panel, nPos) && CloseWindowOnDevice(index)) {
            theApp.m_LockWinTable.Remove(m_wall.GroupDrawn(panel), nPos);
            RemoveWallWindow(list, nPos);
        }
    }
    InvalidateView();
}

void CExampleView::OnSyncMode()
{
    // The group the wall shows: another wall's on the simulated matrix after a peer's call.
    const ScreenGroup group = m_wall.GroupDrawn(Context().CurrentPanel());
    CScreenSynMode dialog(this);
    dialog.SetGroup(group);
    dialog.exec();
    // What the processor answered or took, -1 when it did neither.
    m_wall.Record(group).nSyncMode = dialog.ValueKnown();
}

int CExampleView::ScreenCellAt(const CPoint& pt) const
{
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const tagPanelGeometry& geo = m_wall.geometry[panel];
    if (geo.nCols < 1 || geo.nRows < 1)
        return 0;
    const CRect& wall = geo.rcWall;
    const int cellWidth = wall.Width() / geo.nCols;
    const int cellHeight = wall.Height() / geo.nRows;
    if (cellWidth < 1 || cellHeight < 1 || pt.x < wall.left || pt.y < wall.top)
        return 0;
    // The remainder of the integer cells at the right and bottom belongs to no cell.
    const int column = (pt.x - wall.left) / cellWidth;
    const int row = (pt.y - wall.top) / cellHeight;
    if (column >= geo.nCols || row >= geo.nRows)
        return 0;
    return row * geo.nCols + column + 1;
}

void CExampleView::OnSetScreenName()
{
    const int panel = Context().CurrentPanel();
    const int screen = ScreenCellAt(g_ptRButtonDown);
    if (screen < 1)
        return;
    tagNameSet names;
    m_windowMenus->ScreenNames(panel, screen, names);
    CModifyName dialog(this);
    dialog.SetName(screen, names.Text(0));
    // The name is stored as OK is chosen; a refused one keeps the dialog open. The record's slots
    // are fixed fields: a longer name is cut to each of them.
    dialog.m_fnTake = [this, panel, screen](const QString& typed) {
        return m_windowMenus->SetScreenName(panel, screen, typed);
    };
    // The screen's name on the wall is read when it is drawn: it shows at once.
    if (dialog.DoModal() == IDOK)
        InvalidateView();
}

void CExampleView::OnSetWallName()
{
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || !m_wall.geometry[panel].rcWall.PtInRect(g_ptRButtonDown))
        return;
    CModifyName dialog(this);
    dialog.SetName(panel, m_windowMenus->WallName(panel));
    // The name is stored as OK is chosen; one refused, or one its file did not take, keeps the
    // dialog open. Wall names are interface texts, fields of 259 characters: the name is what
    // fits.
    dialog.m_fnTake = [this, panel](const QString& typed) {
        return m_windowMenus->SaveWallName(panel, CutWholeCharacters(typed, CBCGPTessalyApp::kInterfaceTextChars - 1));
    };
    if (dialog.DoModal() != IDOK)
        return;
    m_windowMenus->RebuildRibbon(1);
}
