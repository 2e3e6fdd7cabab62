// Lists read in the background and the operator's work on the wall: a read that comes back while
// the operator presses, drags, uses a menu or a dialog of the wall waits for that work to end, so
// that what the hand holds and what the command acts on is still there when it is let go.
#include "wall/view/ExampleView.h"

#include "app/OperatorNotice.h"
#include "controls/DragCapture.h"
#include "platform/DeviceWait.h"
#include "wall/commands/OperatorWork.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/commands/WallChanges.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kHeldReadPanels = 4;

// The panels whose lists the operator's work on `panel` holds: on the matrices every group shows
// on panel 0, and their lists are kept under the group's own panel too.
std::vector<int> PanelsWorkedOn(int type, int panel)
{
    if (type == 2 || type == 5)
        return {0, 1, 2, 3};
    if (panel < 0 || panel >= kHeldReadPanels)
        return {};
    return {panel};
}

}  // namespace

struct CExampleView::tagHeldReads {
    struct tagHeld {
        IWallFrame* frame = nullptr;
        tagGroupReadBack read;
        bool bUnreadOnly = false;
    };
    std::vector<tagHeld> reads;
    // Panels whose take already waits for the work's end.
    std::array<bool, kHeldReadPanels> bTakeDeferred{};
};

std::shared_ptr<void> CExampleView::HoldForOperator()
{
    const std::vector<int> panels = PanelsWorkedOn(m_context->ProcessorType(), m_context->CurrentPanel());
    for (const int panel : panels) {
        BeginOperatorWorkOn(panel);
        platform::BeginOperatorWork(panel);
        CWallChanges::Get().SetHeldForOperator(panel, true);
    }
    // The end touches no view: a menu's command may outlive it.
    return std::shared_ptr<void>(nullptr, [panels](void*) {
        for (const int panel : panels) {
            COperatorWorks::Get().End(panel);
            platform::EndOperatorWork(panel);
            CWallChanges::Get().SetHeldForOperator(panel, platform::OperatorAtWork(panel));
        }
    });
}

void CExampleView::WatchDragsOverWall()
{
    // The program's one wall view watches; a view made after it takes over.
    CDragCapture::SetWatch([view = QPointer<CExampleView>(this)](const QPoint& global) -> std::shared_ptr<void> {
        if (!view || !view->IsOnViewport(global))
            return nullptr;
        return view->HoldForOperator();
    });
    // Every drop on the wall, from whichever tree or list, passes here first: with the processor
    // not connected, or not read since its last connect, nothing is opened or sent, and the
    // operator is told to connect.
    CDragCapture::SetDropGate([view = QPointer<CExampleView>(this)](const QPoint& global) {
        if (!view || !view->IsOnViewport(global) || view->CommandContext().Online())
            return true;
        NotifyDropNotConnected();
        return false;
    });
}

bool CExampleView::HoldsReadOf(int panel) const
{
    return m_pHeldReads && std::any_of(m_pHeldReads->reads.begin(), m_pHeldReads->reads.end(),
                                       [panel](const tagHeldReads::tagHeld& h) { return h.read.group.nPanel == panel; });
}

const std::vector<tagWINDOWITEM>* CExampleView::HeldListOf(int panel, int group) const
{
    if (!m_pHeldReads)
        return nullptr;
    const int type = m_context->ProcessorType();
    // On the matrices a group's list is held under panel 0 (a scene's) or under its own panel.
    const bool anyPanel = type == 2 || type == 5;
    const tagGroupReadBack* newest = nullptr;
    for (const tagHeldReads::tagHeld& h : m_pHeldReads->reads) {
        const tagUnreadGroup& g = h.read.group;
        if (g.nGroup != group || !h.read.bRead || (!anyPanel && g.nPanel != panel))
            continue;
        if (!newest || newest->stamp.nSerial < h.read.stamp.nSerial)
            newest = &h.read;
    }
    // Read before the operator's last command on the group (or a rebuild, or another link), as
    // its take would find it: it no longer says what the processor has.
    if (!newest || CWallChanges::Get().Age(newest->stamp, {newest->group.nPanel, group}) != WallStampAge::Current)
        return nullptr;
    return &newest->items;
}

void CExampleView::TakeBackgroundRead(IWallFrame* frame, tagGroupReadBack read, bool bUnreadOnly)
{
    const int panel = read.group.nPanel;
    if (panel < 0 || panel >= kHeldReadPanels || !platform::OperatorAtWork(panel)) {
        TakeReadNow(frame, read, bUnreadOnly);
        return;
    }
    if (!m_pHeldReads)
        m_pHeldReads = std::make_shared<tagHeldReads>();
    auto& held = m_pHeldReads->reads;
    // The newest of a group stands: an older one would be left out by the stamp rule anyway.
    const auto same = std::find_if(held.begin(), held.end(), [&](const tagHeldReads::tagHeld& h) {
        return h.read.group.nPanel == panel && h.read.group.nGroup == read.group.nGroup;
    });
    if (same == held.end())
        held.push_back({frame, std::move(read), bUnreadOnly});
    else if (same->read.stamp.nSerial <= read.stamp.nSerial)
        *same = {frame, std::move(read), bUnreadOnly};
    bool& deferred = m_pHeldReads->bTakeDeferred[static_cast<size_t>(panel)];
    if (deferred)
        return;
    deferred = true;
    platform::RunWhenNoDeviceWaits(this, panel, [this, panel] { TakeHeldReads(panel); });
}

void CExampleView::TakeBackgroundRebuild(int panel, std::function<void()> rebuild)
{
    platform::RunWhenNoDeviceWaits(this, panel, std::move(rebuild));
}

void CExampleView::TakeOperatorsRead(IWallFrame* frame, tagGroupReadBack read)
{
    QList<int> windows;
    TakeGroupReadBack(frame, read, windows);
}

void CExampleView::TakeReadNow(IWallFrame* frame, tagGroupReadBack& read, bool bUnreadOnly)
{
    // Something since may have shown the group.
    if (bUnreadOnly && !CWallChanges::Get().Unread(read.group.nPanel))
        return;
    QList<int> windows;
    TakeGroupReadBack(frame, read, windows);
}

void CExampleView::TakeHeldReads(int panel)
{
    if (!m_pHeldReads)
        return;
    m_pHeldReads->bTakeDeferred[static_cast<size_t>(panel)] = false;
    std::vector<tagHeldReads::tagHeld> due;
    std::erase_if(m_pHeldReads->reads, [&](tagHeldReads::tagHeld& h) {
        if (h.read.group.nPanel != panel)
            return false;
        due.push_back(std::move(h));
        return true;
    });
    CWallChanges& changes = CWallChanges::Get();
    for (tagHeldReads::tagHeld& h : due) {
        const tagUnreadGroup group = h.read.group;
        // The operator's commands went to the processor after the list was read: it shows what
        // they left only when read again, at once rather than at the retry's next turn.
        const bool stale = changes.Age(h.read.stamp, {group.nPanel, group.nGroup}) == WallStampAge::Commanded;
        TakeReadNow(h.frame, h.read, h.bUnreadOnly);
        const std::optional<tagUnreadGroup> unread = changes.Unread(group.nPanel);
        if (stale && unread && unread->nGroup == group.nGroup)
            KnowPanelWindows(group.nPanel);
    }
    InvalidateView();
}

// ---- Scene calls of the alarm, remote and polling roads ------------------------------------------

bool CExampleView::SceneTakeHeld(const std::vector<int>& panels) const
{
    return std::any_of(panels.begin(), panels.end(),
                       [](int panel) { return panel >= 0 && panel < kHeldReadPanels && platform::OperatorAtWork(panel); });
}

std::optional<CExampleView::ReadBackTaken> CExampleView::TakeSceneReadBack(IWallFrame* frame, tagGroupReadBack read,
                                                                           QList<int>& windows)
{
    if (SceneTakeHeld({read.group.nPanel})) {
        TakeBackgroundRead(frame, std::move(read), false);
        return std::nullopt;
    }
    return TakeGroupReadBack(frame, read, windows);
}

void CExampleView::TakeSceneRebuild(std::vector<int> panels, tagWallStamp stamp, std::vector<tagUnreadGroup> reread,
                                    std::function<void()> take)
{
    for (const int panel : panels) {
        if (!SceneTakeHeld({panel}))
            continue;
        platform::RunWhenNoDeviceWaits(this, panel, [this, panels, stamp, reread = std::move(reread), take = std::move(take)]() mutable {
            TakeSceneRebuild(std::move(panels), stamp, std::move(reread), std::move(take));
        });
        return;
    }
    CWallChanges& changes = CWallChanges::Get();
    bool commanded = false;
    for (const int panel : panels) {
        const WallStampAge age = changes.Age(stamp, {panel});
        // A disconnect, a connect or a newer scene call came while it waited: what they left stands.
        if (age == WallStampAge::LinkChanged || age == WallStampAge::Replaced)
            return;
        commanded = commanded || age == WallStampAge::Commanded;
    }
    if (!commanded) {
        take();
        return;
    }
    // The operator's commands went to the processor after the scene: the groups show what they
    // left only as read from it.
    for (const tagUnreadGroup& unread : reread) {
        wallcmd::MarkGroupUnread(unread);
        KnowPanelWindows(unread.nPanel);
    }
    InvalidateView();
}
