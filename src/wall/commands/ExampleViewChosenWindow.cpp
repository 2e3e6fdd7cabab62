// A command of the operator's work goes only to the window the operator chose: one a scene call
// or the processor's list replaced since the work began is left alone, the operator is told, and
// the view shows what the processor lists once the work is over.
#include "app/Globals.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "platform/DeviceWait.h"
#include "wall/commands/ChosenWindowRefusal.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/OperatorWork.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <set>
#include <utility>

int CExampleView::GroupOfWindow(const tagWallWindow& window, int panel) const
{
    const int type = m_context->ProcessorType();
    // The matrices' panel 0 shows the group whose list it took (the mixed matrix's windows opened
    // since count as its own group's); the splicing processors a group per panel.
    if (type == 2)
        return wallcmd::CommandGroup(m_wall, panel, type).Index();
    if (type == 5)
        return window.bListed ? m_wall.GroupShown(panel).Index() : window.nGroup;
    return panel;
}

void CExampleView::BeginOperatorWorkOn(int panel)
{
    tagWorkStart start;
    start.stamp = CWallChanges::Get().Stamp();
    if (CWallPanels::IsPanel(panel)) {
        const int type = m_context->ProcessorType();
        for (const tagWallWindow& w : m_wall.windows[panel]) {
            start.windows.push_back(WorkWindowOf(w, GroupOfWindow(w, panel), type));
            if (w.bSelected)
                start.chosen.push_back(w.nPos);
        }
    }
    COperatorWorks::Get().Begin(panel, std::move(start));
}

bool CExampleView::TakeHeldDuringWork(int panel, int group) const
{
    const tagWorkStart* start = COperatorWorks::Get().Of(panel);
    return HoldsReadOf(panel) || (start && CWallChanges::Get().SceneCalledSince(start->stamp, {group}));
}

bool CExampleView::CommandReachesChosenWindow(int panel, int nPos)
{
    const tagWorkStart* start = COperatorWorks::Get().Of(panel);
    if (!start || !CWallPanels::IsPanel(panel) || m_context->PanelMode(panel) == 4)
        return true;
    const tagWallWindow* window = m_wall.FindWindow(nPos, panel);
    const int group = window ? GroupOfWindow(*window, panel) : panel;
    const int type = m_context->ProcessorType();
    std::vector<tagWorkWindow> listed;
    const std::vector<tagWINDOWITEM>* held = HeldListOf(panel, group);
    if (held)
        listed = WorkWindowsListed(*held, group, m_context->PanelConfig(group), m_context->PanelConfig(panel), type);
    const ChosenWindowFate fate = FateOfChosenWindow(*start, group, nPos, held ? &listed : nullptr);
    if (fate == ChosenWindowFate::Chosen)
        return true;
    TellChosenWindowChanged(group, start->ChosenFor(nPos), fate);
    ShowProcessorListAfterWork(panel, group);
    return false;
}

void CExampleView::TellChosenWindowChanged(int group, int nPos, ChosenWindowFate fate)
{
    const tagSceneCalled scene = CWallChanges::Get().LastSceneCalled(group);
    if (fate == ChosenWindowFate::SceneCalled) {
        WriteLog(GetLogDir(), 0, "窗口操作: 屏组%d的窗口%d已被场景%d取代(调用者%d), 未发送", group + 1, nPos,
                 scene.nSceneId, static_cast<int>(scene.caller));
    } else if (fate == ChosenWindowFate::Gone) {
        WriteLog(GetLogDir(), 0, "窗口操作: 处理器的屏组%d已没有窗口%d, 未发送", group + 1, nPos);
    } else {
        WriteLog(GetLogDir(), 0, "窗口操作: 处理器的屏组%d的窗口%d已是另一个窗口, 未发送", group + 1, nPos);
    }
    const QString text = ChosenWindowRefusalText(group, nPos, fate, scene);
    // Told once the handler of the release, the menu or the dialog has returned.
    PostToThreadOf(this, [text] { ShowPrompt(text); });
}

void CExampleView::TellPressOvertaken()
{
    const int panel = m_context->CurrentPanel();
    if (CSceneCallerScope::Current().caller == SceneCaller::Unknown || !bPressWindow || !CWallPanels::IsPanel(panel))
        return;
    const tagWorkStart* start = COperatorWorks::Get().Of(panel);
    const int group = GroupOfWindow(m_pressWindow, panel);
    if (!start || !CWallChanges::Get().SceneCalledSince(start->stamp, {group}))
        return;
    TellChosenWindowChanged(group, start->ChosenFor(m_pressWindow.nPos), ChosenWindowFate::SceneCalled);
    // The window the road put there is not put back as the press found it when the press ends.
    bPressWindow = 0;
}

void CExampleView::ShowProcessorListAfterWork(int panel, int group)
{
    // A list held for the work's end shows the processor's windows then.
    if (HeldListOf(panel, group))
        return;
    platform::RunWhenNoDeviceWaits(this, panel, [this, panel, group] {
        tagUnreadGroup wanted;
        wanted.nPanel = panel;
        wanted.nGroup = group;
        // A matrix panel showing another group's list shows it as a scene's.
        wanted.bSceneRoad = panel != group;
        TakeBackgroundRead(DefaultFrame(), wallcmd::ReadGroupBack(g_lDeviceHandle, wanted), false);
        InvalidateView();
    });
}

int CExampleView::NumberTheProcessorLeavesFree(int kind, int panel, int group)
{
    std::vector<tagWINDOWITEM> items;
    if (!wallcmd::ReadWindowList(g_lDeviceHandle, group, &items)) {
        WriteLog(GetLogDir(), 0, "开窗: 屏组%d的窗口列表未能读出, 不分配窗口号", group + 1);
        return kWindowListUnread;
    }
    std::set<int> taken;
    for (const tagWINDOWITEM& item : items)
        taken.insert(item.nWindowId);
    return AllocWindowNumber(kind, panel, std::move(taken));
}

int CExampleView::NumberNoGroupHolds(int kind, int group)
{
    if (!CWallPanels::IsPanel(group))
        return -1;
    std::set<int> taken;
    // Only the groups the processor answered for: a record enabled by the settings file names no
    // group the processor has. A group whose list was taken since the link came up and that no
    // mark names is as its record holds it (every command and read of it went there); any other
    // is read once, and what is read is taken into its record, so the walls showing it agree.
    CWallChanges& changes = CWallChanges::Get();
    for (int other = 0; other < CWallPanels::kPanelCount; ++other) {
        if (other != group && !(m_nGroupsTheProcessorHas & (1u << other)))
            continue;
        const ScreenGroup each = ScreenGroup::Numbered(other);
        if (m_wall.Record(each).bRead && !changes.UnreadGroup(other))
            continue;
        tagUnreadGroup unread;
        unread.nPanel = -1;  // for no wall: what each wall shows stays
        unread.nGroup = other;
        tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, unread);
        if (!read.bRead) {
            WriteLog(GetLogDir(), 0, "开窗: 屏组%d的窗口列表未能读出, 不分配屏组%d的窗口号", other + 1, group + 1);
            m_nUnreadAtOpen = other;
            return kWindowListUnread;
        }
        for (const tagWINDOWITEM& item : read.items)
            taken.insert(item.nWindowId);
        QList<int> windows;
        TakeGroupReadBack(DefaultFrame(), read, windows);
    }
    // Nor one a group's record holds: a wall showing it would take a second window of the number
    // for the first.
    for (const ScreenGroup each : ScreenGroup::All()) {
        for (const tagWallWindow& w : m_wall.WindowsOf(each))
            taken.insert(w.nPos);
    }
    return AllocWindowNumber(kind, group, std::move(taken));
}
