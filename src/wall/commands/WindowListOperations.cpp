// The wall view's window-list operations for the frame and the source tree: the current panel's
// list kept and put back around design mode, panel 0 laid out as a grid, a window moved to the
// emptiest screen with a source, and the cuts re-sent after an input's picture size changed.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/commands/WindowListContext.h"
#include "wall/commands/WindowLists.h"
#include "wall/view/WallFrame.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

void CExampleView::SaveCurrentPanelWindows()
{
    const int panel = Context().CurrentPanel();
    if (CWallPanels::IsPanel(panel))
        m_vecSavedWindows[panel] = m_wall.windows[panel];
}

void CExampleView::RestoreCurrentPanelWindows()
{
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    m_wall.windows[panel] = m_vecSavedWindows[panel];
    InvalidateView();
}

const std::vector<tagWallWindow>& CExampleView::DesignBackup(int panel) const
{
    static const std::vector<tagWallWindow> none;
    return CWallPanels::IsPanel(panel) ? m_vecSavedWindows[panel] : none;
}

void CExampleView::TakeBesideDesigns(const std::function<void()>& take)
{
    // A design goes to the processor only at Apply; until then what the processor shows belongs
    // to the list Window mode gives back. The lists are swapped, not copied, so a window of the
    // design the operator holds (a drag, a dialog) stays where it is.
    std::vector<int> designs;
    for (int panel = 0; panel < CWallPanels::kPanelCount; ++panel) {
        if (m_context->PanelMode(panel) == 4)
            designs.push_back(panel);
    }
    // What a backup holds, to see whether the take changed it.
    const auto key = [](const std::vector<tagWallWindow>& list) {
        std::vector<std::array<int, 6>> out;
        for (const tagWallWindow& w : list)
            out.push_back({w.nPos, w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom});
        return out;
    };
    std::vector<std::vector<std::array<int, 6>>> before;
    for (const int panel : designs)
        before.push_back(key(m_vecSavedWindows[panel]));
    struct DesignsBack {
        CExampleView& view;
        const std::vector<int>& panels;
        void Swap()
        {
            for (const int panel : panels)
                std::swap(view.m_wall.windows[panel], view.m_vecSavedWindows[panel]);
        }
        ~DesignsBack() { Swap(); }
    };
    {
        DesignsBack back{*this, designs};
        back.Swap();
        take();
    }
    for (size_t i = 0; i < designs.size(); ++i) {
        if (key(m_vecSavedWindows[designs[i]]) == before[i])
            continue;
        const int panel = designs[i];
        m_bTakenBesideDesign[static_cast<size_t>(panel)] = true;
        // The processor shows what the applied design no longer shows: the operator is told.
        if (TakenBesideAppliedDesign(panel)) {
            WriteLog(GetLogDir(), 0, "设计模式: 应用设计后屏组%d的窗口列表已改变, 按开窗模式显示", panel + 1);
            NotifyOperator(DeviceFailure::DesignTakeStands, {QString::number(panel + 1)});
        }
    }
}

bool CExampleView::TakenBesideDesign(int panel) const
{
    return CWallPanels::IsPanel(panel) && m_bTakenBesideDesign[static_cast<size_t>(panel)];
}

bool CExampleView::DesignApplied(int panel) const
{
    return CWallPanels::IsPanel(panel) && m_bDesignApplied[static_cast<size_t>(panel)];
}

bool CExampleView::TakenBesideAppliedDesign(int panel) const
{
    return TakenBesideDesign(panel) && DesignApplied(panel) && m_context->PanelMode(panel) == 4;
}

void CExampleView::NoteDesignStage(int panel, bool bApplied)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    const bool told = TakenBesideAppliedDesign(panel);
    m_bTakenBesideDesign[static_cast<size_t>(panel)] = false;
    m_bDesignApplied[static_cast<size_t>(panel)] = bApplied;
    // The processor holds the design now: a list that still gives it is no change.
    if (bApplied)
        m_vecSavedWindows[panel] = m_wall.windows[panel];
    if (!told)
        return;
    // What the notice said beside the design is over: what is still unread is told as such.
    if (const std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(panel))
        TellUnreadGroupAsShown(*unread);
    else
        NotifyDeviceSucceeded(DeviceFailure::DesignTakeStands, {QString::number(panel + 1)});
}

void CExampleView::LayoutGridWindows(int pattern)
{
    IWallCommandContext& commands = CommandContext();
    int channel = 0;
    int cutMode = 0;
    if (!commands.SelectedSource(channel, cutMode))
        return;
    std::unique_ptr<IWindowListContext> own;
    IWindowListContext* lists = m_windowLists;
    if (!lists) {
        if (IWallFrame* frame = DefaultFrame())
            own = frame->MakeWindowLists();
        lists = own.get();
        if (!lists)
            return;
    }
    for (int panel = 0; panel < 4; ++panel) {
        m_wall.windows[panel].clear();
        lists->FrameWindows(panel).clear();
    }
    lists->FrameWindows(0) = wallcmd::MakeGridRecords(pattern, m_context->PanelConfig(0),
                                                      commands.SourceList(commands.SourceListIndex()));
    lists->RebuildFromFrameWindows();
    InvalidateView();
}

int CExampleView::ReplaceWindowOnEmptiestScreen(int input)
{
    // The window leaves and comes back on one panel: the one the operator works on.
    const int panel = Context().CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    std::vector<tagWallWindow>& list = m_wall.windows[panel];
    if (list.empty()) {
        if (input >= 0)
            OpenSourceOnEmptiestScreen(input, -1);
        return 0;
    }
    auto taken = std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    if (taken == list.end())
        taken = list.end() - 1;  // the top-most
    const int number = taken->nPos;
    const int ownSource = taken->nSource;
    // A number the view holds on a group it may not show as the processor has it may be another
    // window there: the group's list is read first, and without it nothing is reopened.
    if (CWallChanges::Get().Unread(panel)) {
        if (!KnowPanelWindows(panel)) {
            TellWindowListUnread(panel, input == -1 ? ownSource : input);
            return 0;
        }
        taken = std::find_if(list.begin(), list.end(), [number](const tagWallWindow& w) { return w.nPos == number; });
        if (taken == list.end()) {
            WriteLog(GetLogDir(), 0, "全屏置顶: 屏组%d的窗口%d已不在处理器的窗口列表中, 未重开", panel + 1, number);
            return 0;
        }
    }
    const int source = input == -1 ? taken->nSource : input;
    list.erase(taken);
    OpenSourceOnEmptiestScreen(source, number);
    InvalidateView();
    return 1;
}

void CExampleView::OpenSourceOnEmptiestScreen(int input, int windowNumber)
{
    IWallCommandContext& commands = CommandContext();
    int kind = 0;
    for (const tagSourceRecord& record : commands.SourceList(commands.SourceListIndex())) {
        if (record.nSlotId == input) {
            kind = record.nCardType;
            break;
        }
    }
    if (kind == 13 || m_context->LoginUserType() == 3)
        return;
    const int panel = Context().CurrentPanel();
    CRect cell;
    if (!FindEmptiestScreen(cell, panel) && !FindCellInRect(cell, panel))
        return;
    tagWallWindow item;
    item.rcWindow = cell;
    item.nPos = windowNumber;
    item.nSource = input;
    item.nKind = kind;
    item.nGroup = panel;
    SendWindowToDevice(item, 1, 1, 0, 0);
}

void CExampleView::ResendInputCuts(int input, int height, int width)
{
    IWallCommandContext& commands = CommandContext();
    const tagSourceModes* modes = commands.FindSourceModes(input);
    for (int panel = 0; panel < 4; ++panel) {
        for (const tagWallWindow& w : m_wall.windows[panel]) {
            if (w.nSource != input)
                continue;
            const int mode = modes && modes->Find(w.nCutMode) ? w.nCutMode : 0;
            tagSIGNAL_INNER_DEPA change;
            change.nWindowId = w.nPos;
            change.nInput = input;
            if (wallcmd::CutOfMode(mode, width, height, change))
                commands.Device().ChangeWindowSignalSource(change);
        }
    }
    InvalidateView();
}
