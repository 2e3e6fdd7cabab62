// Calling a stored scene and rebuilding the wall from the scene store.
#include "wall/view/ExampleView.h"

#include "app/AlarmInfo.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "cameras/WindowRegistry.h"
#include "devices/contrl/Contrl.h"
#include "matrix/MatrixManager.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/WallFrame.h"

#include <algorithm>
#include <climits>
#include <set>

namespace {

// "The scene file does not match the processor's splicing".
constexpr unsigned kSceneMismatchText = 1005;
constexpr int kPictures = 9;
// The scene this client keeps as the restore point of a design apply, under this name.
constexpr int kRestorePointScene = 31;
constexpr int kRestorePointGroup = 0;

bool IsProcessorWall(int type)
{
    return type == 2 || type == 4 || type == 5;
}

// The layouts divide by the grid and the unit size a header gives.
bool IsUsableHeader(const tagSceneGroup& header)
{
    return header.rowcount >= 1 && header.columncount >= 1 && header.HResolute > 0 && header.VResolute > 0;
}

bool FitsPanel(const tagPanelConfig& cfg, const tagSceneGroup& header)
{
    return cfg.nCols == header.columncount && cfg.nRows == header.rowcount && cfg.nUnitWidth == header.HResolute &&
           cfg.nUnitHeight == header.VResolute;
}

// An item with the stored window's number, input, cut, kind and wall rectangle (the unit span
// the same rectangle), its cameras and its lock.
tagWallWindow ItemFromStored(const tagSceneWindow& w, int panel)
{
    tagWallWindow item;
    item.nPos = w.nPos;
    item.nSource = w.signalsource;
    item.nCutMode = w.sub_signal;
    item.nKind = w.mediatype;
    item.rcWall.SetRect(w.RealDataLeft, w.RealDataTop, w.RealDataRight, w.RealDataBottom);
    item.rcWallSaved = item.rcWall;
    item.rcSourceCut[0] = w.src_hstart;
    item.rcSourceCut[1] = w.src_hsize;
    item.rcSourceCut[2] = w.src_vstart;
    item.rcSourceCut[3] = w.src_vsize;
    item.unitSpan[0] = w.RealDataLeft;
    item.unitSpan[1] = w.RealDataTop;
    item.unitSpan[2] = w.RealDataRight;
    item.unitSpan[3] = w.RealDataBottom;
    for (int p = 0; p < kPictures; ++p)
        item.nCellCamera[p] = w.Platform_CameraName[p];
    item.bLocked = w.LockStatus;
    item.nGroup = panel;
    return item;
}

// The frame's entry of a rebuilt window: the rectangle as left, right, top, bottom, then kind,
// number, input and cut mode, the item's device block and the lock flag.
tagDeviceWindow SceneEntry(const tagWallWindow& item, const CRect& rc)
{
    tagDeviceWindow e;
    e.nCellLeft = rc.left;
    e.nCellRight = rc.right;
    e.nCellTop = rc.top;
    e.nCellBottom = rc.bottom;
    e.nCardType = item.nKind;
    e.nWindowId = item.nPos;
    e.nSourceCard = item.nSource;
    e.nCardChannel = item.nCutMode;
    e.nRegionX = item.rcSourceCut[0];
    e.nRegionWidth = item.rcSourceCut[1];
    e.nRegionY = item.rcSourceCut[2];
    e.nRegionHeight = item.rcSourceCut[3];
    e.nLeft = item.unitSpan[0];
    e.nTop = item.unitSpan[1];
    e.nRight = item.unitSpan[2];
    e.nBottom = item.unitSpan[3];
    for (int i = 0; i < 20; ++i)
        e.nReserved[i] = item.nDeviceSpare[i];
    e.nReserved[kDeviceWindowLock] = item.bLocked;
    return e;
}

// An item of a window stored in whole screens (x0..x1, y0..y1) placed on `panel`: its wall
// rectangle in the unit size of `cfg`, its kind from the frame's first source list, no cameras.
// False for a span no rectangle holds.
bool ScreensItemFromStored(const tagSceneWindow& w, int panel, const tagPanelConfig& cfg,
                           IWallCommandContext& commands, tagWallWindow& item)
{
    CRect wall;
    if (!wallcmd::ScreensToWall(w.x0, w.y0, w.x1, w.y1, cfg, wall))
        return false;
    item = ItemFromStored(w, panel);
    item.unitSpan[0] = w.x0;
    item.unitSpan[1] = w.y0;
    item.unitSpan[2] = w.x1;
    item.unitSpan[3] = w.y1;
    item.rcWall = wall;
    item.SaveReadPlace();
    item.nKind = wallcmd::KindOfInput(commands, w.signalsource);
    std::fill(std::begin(item.nCellCamera), std::end(item.nCellCamera), -1);
    return true;
}

bool IsInverted(const CRect& rc)
{
    return rc.left > rc.right || rc.top > rc.bottom;
}

// The cameras of the stored window's pictures, recorded for its input.
void RecordCameras(const tagSceneWindow& w)
{
    for (int p = 0; p < kPictures; ++p)
        CWindowRegistry::GetInstance()->SetChannelCamera(w.signalsource, p, w.Platform_CameraName[p]);
}

void LogSkipped(int sceneId, int panel, const tagSceneWindow& w)
{
    WriteLog(GetLogDir(), 0, "场景%d屏组%d的窗口%d未重建: 矩形颠倒 (%d,%d,%d,%d)", sceneId, panel + 1, w.nPos,
             w.RealDataLeft, w.RealDataTop, w.RealDataRight, w.RealDataBottom);
}

}  // namespace

int CExampleView::CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, ScreenGroup group, IWallFrame* frame)
{
    SceneCallOutcome outcome = SceneCallOutcome::NotStored;
    if (m_sceneCalls)
        return CallSceneOn(*m_sceneCalls, sceneId, bMessages, bRebuild, group, outcome);
    IWallFrame* owner = frame ? frame : DefaultFrame();
    const std::unique_ptr<ISceneCallContext> calls = owner ? owner->MakeSceneCalls() : nullptr;
    if (!calls)
        return 0;
    return CallSceneOn(*calls, sceneId, bMessages, bRebuild, group, outcome);
}

SceneCallOutcome CExampleView::CallSceneWithOutcome(int sceneId, int bMessages, int bRebuild, ScreenGroup group,
                                                    IWallFrame* frame)
{
    // Without the frame's tables nothing can be asked of the processor.
    SceneCallOutcome outcome = SceneCallOutcome::NotCalled;
    if (m_sceneCalls) {
        CallSceneOn(*m_sceneCalls, sceneId, bMessages, bRebuild, group, outcome);
        return outcome;
    }
    IWallFrame* owner = frame ? frame : DefaultFrame();
    const std::unique_ptr<ISceneCallContext> calls = owner ? owner->MakeSceneCalls() : nullptr;
    if (calls)
        CallSceneOn(*calls, sceneId, bMessages, bRebuild, group, outcome);
    return outcome;
}

int CExampleView::WallCalledFrom(ScreenGroup group) const
{
    const int current = m_context->CurrentPanel();
    return m_wall.Draws(current, group) ? current : group.OwnWall();
}

int CExampleView::CallSceneOn(ISceneCallContext& calls, int sceneId, int bMessages, int bRebuild, ScreenGroup group,
                              SceneCallOutcome& outcome)
{
    outcome = SceneCallOutcome::NotStored;
    if (!group.IsValid())
        return 0;
    // The processor's group, as the store and the device calls number it.
    const int panel = group.Index();
    const int type = m_context->ProcessorType();
    CSceneStore& store = calls.Store();
    const bool groupScenes = store.IsGroupSceneSupported() != 0;

    // The fit check. `header` is the header the panel's record takes (types 2 and 4). A stored
    // header no layout can divide by counts as no scene stored.
    tagSceneGroup header;
    header.no = sceneId;
    std::vector<tagSceneWindow> windows;
    if ((type == 2 || type == 4) && groupScenes) {
        if (!store.GetSceneGroup(panel, &header, &windows) || !IsUsableHeader(header))
            return 0;
        g_nGroupResolution[panel][0] = header.HResolute;
        g_nGroupResolution[panel][1] = header.VResolute;
    } else if (type == 5 && groupScenes) {
        const int current = m_context->CurrentPanel();
        tagSceneGroup found = header;
        if (!CWallPanels::IsPanel(current) || !store.GetSceneGroup(current, &found, &windows) || windows.empty())
            return 0;
    } else if (IsProcessorWall(type)) {
        bool anyGroup = false;
        bool ownHeader = false;
        for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
            const tagPanelConfig cfg = m_context->PanelConfig(p);
            tagSceneGroup found;
            found.no = sceneId;
            std::vector<tagSceneWindow> ignored;
            if (!cfg.bEnabled || !store.GetSceneGroup(p, &found, &ignored))
                continue;
            anyGroup = true;
            if (!IsUsableHeader(found))
                return 0;
            if (!FitsPanel(cfg, found)) {
                outcome = SceneCallOutcome::NotFitting;
                if (bMessages) {
                    CAlarmInfo box;
                    box.SetText(LoadResourceString(kSceneMismatchText));
                    box.DoModal();
                }
                return 0;
            }
            // The panel takes its own group's header; another panel's only when it has none.
            if (!ownHeader) {
                header = found;
                ownHeader = p == panel;
            }
        }
        if (!anyGroup)
            return 0;
    }

    // Nothing goes to any device, the processor, its decoder cards and matrices, while the
    // processor is not connected: the wall and the scenes stay as they are.
    if (!CommandContext().Online()) {
        outcome = SceneCallOutcome::NotConnected;
        return 0;
    }
    outcome = SceneCallOutcome::NotCalled;
    if (!calls.CallScene(group, sceneId)) {
        if (calls.LastCallUnanswered()) {
            // Nobody answered: the processor may have taken the call.
            std::vector<tagUnreadGroup> groups;
            for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
                const bool reached = type == 4 && !groupScenes ? p == panel || m_context->PanelConfig(p).bEnabled : p == panel;
                if (!reached)
                    continue;
                tagUnreadGroup unread;
                // On the simulated matrix the walls showing the group show what its read brings.
                unread.nPanel = type == 2 ? WallCalledFrom(group) : type == 5 ? 0 : p;
                unread.nGroup = p;
                groups.push_back(unread);
            }
            CWallChanges::Get().NoteReplaced(type == 4 && !groupScenes ? -1 : panel, true);
            LeaveUnansweredSceneUnread(groups, sceneId, CWallChanges::Get().Link());
            outcome = SceneCallOutcome::WallNotRead;
        }
        return 0;
    }
    outcome = SceneCallOutcome::Called;
    m_wall.Record(group).nSceneCalled = sceneId;
    // The processor shows this scene now: a list read back before it, or still unread, is older.
    CWallChanges& changes = CWallChanges::Get();
    changes.NoteReplaced(type == 4 && !groupScenes ? -1 : panel, true);
    if (type == 2)
        wallcmd::ForgetUnreadGroupMarks(panel);
    else
        wallcmd::ForgetUnreadGroups(type == 4 && !groupScenes ? -1 : panel);
    if (!bRebuild)
        return 1;
    if (bRebuild == kRebuildWhenFree) {
        // A step of the scene polling, from its timer: the view takes the scene once the
        // operator's work on its groups has ended.
        std::vector<int> panels;
        if (type == 4 && groupScenes)
            panels.push_back(panel);
        else
            panels = {0, 1, 2, 3};
        if (SceneTakeHeld(panels)) {
            tagUnreadGroup reread;
            reread.nPanel = type == 2 || type == 5 ? 0 : panel;
            reread.nGroup = panel;
            reread.nSceneId = sceneId;
            reread.bSceneRoad = true;
            TakeSceneRebuild(panels, changes.Stamp(), {reread}, [this, sceneId, group, header, windows] {
                std::unique_ptr<ISceneCallContext> own;
                if (ISceneCallContext* later = SceneCalls(nullptr, own))
                    RebuildAfterSceneCall(*later, sceneId, group, header, windows);
            });
            return 1;
        }
    }
    const int result = RebuildAfterSceneCall(calls, sceneId, group, header, windows);
    // On the simulated matrix the processor's copy of the scene may differ from the program's
    // (another station saved it): after the operator's own call the group shows what the processor
    // holds, as after a peer's call.
    if (type == 2 && bRebuild != kRebuildWhenFree)
        ReadBackCalledGroup(group, sceneId);
    return result;
}

void CExampleView::ReadBackCalledGroup(ScreenGroup group, int sceneId)
{
    tagUnreadGroup unread;
    unread.nPanel = WallCalledFrom(group);
    unread.nGroup = group.Index();
    unread.nSceneId = sceneId;
    unread.bSceneRoad = true;
    // Unread until the list is taken, and stamped after the mark: a list that does not come
    // leaves the stored copy shown, told and read again by the retry.
    wallcmd::MarkGroupUnread(unread);
    const tagUnreadGroup marked = CWallChanges::Get().Unread(unread.nPanel).value_or(unread);
    tagGroupReadBack read = wallcmd::ReadGroupBack(g_lDeviceHandle, marked);
    QList<int> windows;
    TakeGroupReadBack(DefaultFrame(), read, windows);
    InvalidateView();
}

int CExampleView::RebuildAfterSceneCall(ISceneCallContext& calls, int sceneId, ScreenGroup group,
                                        const tagSceneGroup& header, const std::vector<tagSceneWindow>& windows)
{
    const int type = m_context->ProcessorType();
    const int panel = group.Index();
    if (type == 2 || type == 4) {
        tagPanelConfig cfg = m_context->PanelConfig(panel);
        cfg.nCols = header.columncount;
        cfg.nRows = header.rowcount;
        cfg.nGapH = header.HGapPixsel;
        cfg.nGapV = header.VGapPixsel;
        cfg.nUnitWidth = header.HResolute;
        cfg.nUnitHeight = header.VResolute;
        tagSCREEN_RESOLUTIONEX resolution;
        resolution.nGroup = panel;
        long mode = 0;
        // An output size of nothing would leave the layouts nothing to divide by: the header's stays.
        if (HT_GetScreenWallResolution(g_lDeviceHandle, &resolution, mode) && resolution.nDeLength > 0 &&
            resolution.nDeHeight > 0) {
            g_nGroupResolution[panel][0] = resolution.nDeLength;
            g_nGroupResolution[panel][1] = resolution.nDeHeight;
            cfg.nUnitWidth = resolution.nDeLength;
            cfg.nUnitHeight = resolution.nDeHeight;
            int id = 0;
            if (calls.FindResolutionId(panel, resolution.nDeLength, resolution.nDeHeight, &id)) {
                cfg.nResolutionId = id;
                cfg.nResolutionParam = resolution.nRefreshRate;
            }
        }
        calls.SetPanelConfig(panel, cfg);
        ScrollToGroup(type == 2 ? WallCalledFrom(group) : panel);
    }

    const int result = RebuildFromScene(calls, sceneId, group, windows);

    InvalidateView();
    // The locks come from the frame's lists. On the simulated matrix the scene sets its own
    // group's locks alone, whichever wall it was called from: every other group's stay as they were.
    CLockWinTable& locks = theApp.m_LockWinTable;
    for (const ScreenGroup g : ScreenGroup::All()) {
        if (type == 2 && g != group)
            continue;
        locks.ClearGroup(g);
        for (const tagDeviceWindow& e : calls.SceneWindows(g)) {
            if (const int lock = e.nReserved[kDeviceWindowLock])
                locks.SetStatus(g, e.nWindowId, lock);
        }
    }
    return result;
}

// The result of the last send the processor took (0 when none); a refused window is told and
// left out, and the rest still come.
int CExampleView::RebuildFromScene(ISceneCallContext& calls, int sceneId, ScreenGroup group,
                                   const std::vector<tagSceneWindow>& windows)
{
    const int type = m_context->ProcessorType();
    const int panel = group.Index();
    CSceneStore& store = calls.Store();
    const bool groupScenes = store.IsGroupSceneSupported() != 0;
    IWallCommandContext& commands = CommandContext();
    const auto clear = [&](int p) {
        m_wall.WindowsOf(ScreenGroup::Numbered(p)).clear();
        calls.SceneWindows(ScreenGroup::Numbered(p)).clear();
    };
    const auto read = [&](int p, std::vector<tagSceneWindow>& out) {
        tagSceneGroup found;
        found.no = sceneId;
        return store.GetSceneGroup(p, &found, &out) != 0;
    };

    int result = 0;
    // A window the processor refused is told by the send and left out; the rest still come.
    const auto place = [&](tagWallWindow& item, const CRect& entry, int bUnitSize, ScreenGroup of) {
        if (const int sent = PlaceSceneWindow(calls, item, entry, bUnitSize, of))
            result = sent;
    };

    switch (type) {
    case 4: {
        std::vector<int> panels;
        if (groupScenes) {
            clear(panel);
            commands.MatrixManager().ClearGroupWindows(panel);
            panels.push_back(panel);
        } else {
            for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
                clear(p);
                panels.push_back(p);
            }
        }
        for (const int p : panels) {
            std::vector<tagSceneWindow> stored;
            if (groupScenes)
                stored = windows;
            else if (!read(p, stored))
                continue;
            for (const tagSceneWindow& w : stored) {
                if (groupScenes)
                    commands.UpdateWindowSource(w.signalsource, w.nPos);
                RecordCameras(w);
                tagWallWindow item = ItemFromStored(w, p);
                if (IsInverted(item.rcWall)) {
                    LogSkipped(sceneId, p, w);
                    continue;
                }
                place(item, item.rcWall, 0, ScreenGroup::Numbered(p));
            }
        }
        break;
    }
    case 2: {
        // The group's record is rebuilt, laid out on its own wall's grid: every wall showing the
        // group draws it, and what the walls show stays as it is.
        clear(panel);
        std::vector<tagSceneWindow> stored = windows;
        if (!groupScenes && !read(panel, stored))
            break;
        const int own = group.OwnWall();
        const tagPanelConfig cfg = m_context->PanelConfig(own);
        for (const tagSceneWindow& w : stored) {
            tagWallWindow item;
            if (!ScreensItemFromStored(w, own, cfg, commands, item)) {
                LogSkipped(sceneId, panel, w);
                continue;
            }
            place(item, item.rcWall, 0, group);
        }
        break;
    }
    case 5: {
        store.LoadAll();
        std::vector<tagSceneWindow> stored;
        if (!read(panel, stored))
            break;
        clear(panel);
        const tagPanelConfig cfg = m_context->PanelConfig(panel);
        CMixMatrixStore& mix = CMixMatrixStore::GetInstance();
        const long long cells = static_cast<long long>(std::max(cfg.nCols, 0)) * std::max(cfg.nRows, 0);
        for (long long k = 1; k <= cells; ++k) {
            tagPhyOutput output;
            if (!mix.FindPhyOutput(panel, static_cast<int>(k), &output))
                continue;
            const int id = output.res.nChannel;
            tagWallWindow item;
            for (const tagSceneWindow& w : stored) {
                if (w.nPos == id) {
                    mix.SetPhyOutputSize(id, w.ResolutionH, w.ResolutionV);
                    item.nSignalId = w.MixInputChannelID;
                    break;
                }
            }
            const int c = static_cast<int>((k - 1) % cfg.nCols);
            const int r = static_cast<int>((k - 1) / cfg.nCols);
            const int left = cfg.nUnitWidth * c;
            const int top = cfg.nUnitHeight * r;
            item.nPos = id;
            // The word after the output's timing names the input it shows.
            item.nSource = static_cast<int>(output.lMode);
            item.nKind = wallcmd::KindOfInput(commands, item.nSource);
            item.nCutMode = 0;
            item.nGroup = panel;
            // The right edge is the next screen's first pixel, as the processor's cells are kept.
            item.rcWall.SetRect(left, top, left + cfg.nUnitWidth, top + cfg.nUnitHeight - 1);
            item.rcWallSaved.SetRect(left, top, left + cfg.nUnitWidth, top + cfg.nUnitHeight);
            item.unitSpan[0] = left;
            item.unitSpan[1] = top;
            item.unitSpan[2] = left + cfg.nUnitWidth;
            item.unitSpan[3] = top + cfg.nUnitHeight;
            CRect entry;
            entry.SetRect(left, top, left + cfg.nUnitWidth, top + cfg.nUnitHeight);
            place(item, entry, 1, group);
        }
        break;
    }
    default:
        break;
    }
    return result;
}

int CExampleView::PlaceSceneWindow(ISceneCallContext& calls, tagWallWindow& item, const CRect& entry, int bUnitSize,
                                   ScreenGroup group)
{
    calls.SceneWindows(group).push_back(SceneEntry(item, entry));
    calls.RegisterWallWindow(item);
    ColourListedWindow(item);
    // A window the processor shows after the call goes into the group's list, whichever walls
    // show it; a cell the processor is asked to open is sent.
    int sent = 0;
    if (bUnitSize) {
        sent = SendWindowToDevice(item, 0, bUnitSize, 0, 0);
    } else if (CWallPanels::IsPanel(item.nGroup)) {
        AddToGroupList(item, group);
        sent = 1;
    }
    const std::vector<tagWallWindow>& list = m_wall.WindowsOf(group);
    const bool shown = std::any_of(list.begin(), list.end(), [&item](const tagWallWindow& w) { return w.nPos == item.nPos; });
    if (!sent && group.IsValid() && !shown) {
        // Refused and gone from the wall: its scene entry goes with it.
        std::vector<tagDeviceWindow>& entries = calls.SceneWindows(group);
        std::erase_if(entries, [&item](const tagDeviceWindow& e) { return e.nWindowId == item.nPos; });
    }
    if (sent && (item.nKind == 11 || item.nKind == 14))
        RestoreIpCardStreams(&item, nullptr);
    return sent;
}

ISceneCallContext* CExampleView::SceneCalls(IWallFrame* frame, std::unique_ptr<ISceneCallContext>& own)
{
    if (m_sceneCalls)
        return m_sceneCalls;
    if (!frame)
        return nullptr;
    own = frame->MakeSceneCalls();
    return own.get();
}

int CExampleView::SaveRestorePoint()
{
    std::unique_ptr<ISceneCallContext> own;
    if (ISceneCallContext* calls = SceneCalls(DefaultFrame(), own))
        calls->SaveWallScene(m_context->CurrentPanel(), kRestorePointScene, QStringLiteral("31"), m_context->ProcessorType());
    return 1;
}

int CExampleView::RestoreWallFromScene()
{
    std::unique_ptr<ISceneCallContext> own;
    ISceneCallContext* calls = SceneCalls(DefaultFrame(), own);
    if (!calls || !RequireUiThread("RestoreWallFromScene"))
        return 0;
    CSceneStore& store = calls->Store();
    if (!store.IsGroupSceneSupported())
        return 0;
    // The restore point is looked up before anything is emptied: without it the wall stays.
    tagSceneGroup header;
    header.no = kRestorePointScene;
    std::vector<tagSceneWindow> stored;
    if (!store.GetSceneGroup(kRestorePointGroup, &header, &stored)) {
        WriteLog(GetLogDir(), 0, "恢复: 场景%d没有屏组%d, 墙面未变", kRestorePointScene, kRestorePointGroup + 1);
        return 0;
    }
    const ScreenGroup restored = ScreenGroup::Numbered(kRestorePointGroup);
    std::vector<tagDeviceWindow>& entries = calls->SceneWindows(restored);
    entries.clear();
    // The wall shows the restore point's group now, whichever group a scene call had put there:
    // the windows rebuilt below are that group's, and so are the commands on them. The group the
    // wall showed before keeps its windows.
    m_wall.ShowGroup(kRestorePointGroup, restored);
    m_wall.WindowsOf(restored).clear();
    CWallChanges::Get().NoteReplaced(kRestorePointGroup);
    for (const tagSceneWindow& w : stored) {
        tagWallWindow item = ItemFromStored(w, kRestorePointGroup);
        RecordCameras(w);
        entries.push_back(SceneEntry(item, item.rcWall));
        calls->RegisterWallWindow(item);
        // A window not placed is told and left out; the rest still come.
        if (!SendWindowToDevice(item, 0, 0, 0, 0)) {
            std::erase_if(entries, [&item](const tagDeviceWindow& e) { return e.nWindowId == item.nPos; });
            continue;
        }
    }
    InvalidateView();
    return 0;
}

int CExampleView::RebuildFromRemoteScene(IWallFrame* frame, int panel, int sceneId, QList<int>& windows,
                                         std::vector<int>& unstored)
{
    std::unique_ptr<ISceneCallContext> own;
    ISceneCallContext* calls = SceneCalls(frame, own);
    const int type = m_context->ProcessorType();
    m_wall.WindowsOf(ScreenGroup::Numbered(panel)).clear();
    if (!calls)
        return 1;
    CSceneStore& store = calls->Store();
    const auto read = [&](int p, std::vector<tagSceneWindow>& out) {
        tagSceneGroup found;
        found.no = sceneId;
        return store.GetSceneGroup(p, &found, &out) != 0;
    };
    const auto open = [&](tagWallWindow& item) {
        calls->RegisterWallWindow(item);
        windows.append(item.nPos);
        return OpenWindowFromRemote(item, 1, frame);
    };
    switch (type) {
    case 0: {
        for (auto& list : m_wall.windows)
            list.clear();
        std::vector<tagSceneWindow> stored;
        if (!read(0, stored))
            break;
        for (const tagSceneWindow& w : stored) {
            tagWallWindow item = ItemFromStored(w, 0);
            if (!open(item))
                return 0;
        }
        break;
    }
    case 4: {
        const bool groupScenes = store.IsGroupSceneSupported() != 0;
        for (int p = 0; p < CWallPanels::kPanelCount; ++p) {
            if (groupScenes && p != panel)
                continue;
            m_wall.WindowsOf(ScreenGroup::Numbered(p)).clear();
            calls->SceneWindows(ScreenGroup::Numbered(p)).clear();
            std::vector<tagSceneWindow> stored;
            if (!read(p, stored)) {
                // A scene only the processor holds: what it shows is read back from it.
                if (p == panel || m_context->PanelConfig(p).bEnabled)
                    unstored.push_back(p);
                continue;
            }
            for (const tagSceneWindow& w : stored) {
                tagWallWindow item = ItemFromStored(w, p);
                calls->SceneWindows(ScreenGroup::Numbered(p)).push_back(SceneEntry(item, item.rcWall));
                open(item);  // a refused window stays out; the others still come
                if (item.nKind == 11 || item.nKind == 14)
                    RestoreIpCardStreams(&item, frame);
            }
        }
        break;
    }
    case 2:
    case 5: {
        for (auto& list : m_wall.windows)
            list.clear();
        std::vector<tagSceneWindow> stored;
        if (!read(m_context->CurrentPanel(), stored)) {
            // A scene only the processor holds: panel 0 shows what the called group lists.
            unstored.push_back(panel);
            break;
        }
        const tagPanelConfig cfg = m_context->PanelConfig(0);
        IWallCommandContext& commands = CommandContext();
        for (const tagSceneWindow& w : stored) {
            tagWallWindow item;
            if (!ScreensItemFromStored(w, 0, cfg, commands, item)) {
                LogSkipped(sceneId, 0, w);
                continue;
            }
            calls->SceneWindows(ScreenGroup::OwnGroupOf(0)).push_back(SceneEntry(item, item.rcWall));
            if (!open(item))
                return 0;
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

void CExampleView::TakeReadBackWindows(IWallFrame* frame, int shownOn, int group,
                                       const std::vector<tagWINDOWITEM>& items, QList<int>& windows)
{
    std::unique_ptr<ISceneCallContext> own;
    ISceneCallContext* calls = SceneCalls(frame, own);
    if (!calls || !CWallPanels::IsPanel(group) || !RequireUiThread("TakeReadBackWindows"))
        return;
    // The matrices' walls show a list in whole screens, as their stored scenes are rebuilt (the
    // mixed matrix on its one wall); the splicing processor's groups in wall pixels.
    const int type = m_context->ProcessorType();
    const bool screens = type == 2 || type == 5;
    const int panel = type == 5 ? 0 : shownOn;
    if (!CWallPanels::IsPanel(panel))
        return;
    // The wall shows the group first: the list replaced is that group's record, drawn by every
    // wall that shows the group; the group the wall showed before keeps its windows.
    m_wall.ShowGroup(panel, ScreenGroup::Numbered(group));
    const ScreenGroup drawn = m_wall.GroupDrawn(panel);
    const std::vector<tagWallWindow> before = m_wall.WindowsOf(drawn);
    m_wall.WindowsOf(drawn).clear();
    std::vector<tagDeviceWindow>& entries = calls->SceneWindows(drawn);
    entries.clear();
    IWallCommandContext& commands = CommandContext();
    const tagPanelConfig listedCfg = m_context->PanelConfig(group);
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    std::set<int> seen;
    for (const tagWINDOWITEM& listed : items) {
        CRect rc;
        rc.SetRect(listed.nLeft, listed.nTop, listed.nRight, listed.nBottom);
        CRect wall;
        const DeviceRectFault fault = wallcmd::ListedWindowPlace(type, listedCfg, cfg, rc, wall);
        if (fault != DeviceRectFault::None) {
            WriteLog(GetLogDir(), 0, "场景读回: 屏组%d的窗口%d未读入: %s (%d,%d,%d,%d)", group + 1, listed.nWindowId,
                     DeviceRectFaultText(fault), listed.nLeft, listed.nTop, listed.nRight, listed.nBottom);
            continue;
        }
        // One number is one window, as the frame reads the lists.
        if (!seen.insert(listed.nWindowId).second)
            continue;
        commands.UpdateWindowSource(listed.nSourceCard, listed.nWindowId);
        tagWallWindow item;
        item.nPos = listed.nWindowId;
        item.nSource = listed.nSourceCard;
        item.nKind = wallcmd::KindOfInput(commands, listed.nSourceCard);
        item.rcSourceCut[0] = listed.nSrcX;
        item.rcSourceCut[1] = listed.nSrcWidth;
        item.rcSourceCut[2] = listed.nSrcY;
        item.rcSourceCut[3] = listed.nSrcHeight;
        item.rcWall = wall;
        // The unit span: the screens on the matrices, the wall rectangle on the splicing processor.
        item.unitSpan[0] = rc.left;
        item.unitSpan[1] = rc.top;
        item.unitSpan[2] = rc.right;
        item.unitSpan[3] = rc.bottom;
        item.SaveReadPlace();
        item.NoteListed();
        if (screens)
            std::fill(std::begin(item.nCellCamera), std::end(item.nCellCamera), -1);
        item.nGroup = panel;
        // A lock is the group's, on every wall showing it.
        if (type == 2)
            wallcmd::ApplyGroupLock(item, drawn);
        tagDeviceWindow entry = SceneEntry(item, wall);
        entry.nSourceChannel = listed.nSourceChannel;
        entries.push_back(entry);
        calls->RegisterWallWindow(item);
        windows.append(item.nPos);
        OpenWindowFromRemote(item, 1, frame);
    }
    m_wall.KeepFullScreenRestorePoints(drawn, before);
    // The group's record is the processor's list now.
    m_wall.Record(drawn).bRead = true;
}
