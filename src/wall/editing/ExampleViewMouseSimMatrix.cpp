// Mouse editing on the simulated matrix (processor type 2), whose windows cover whole screens:
// a body press picks the window up and the release drops it on the screen under the pointer; a
// click fits the window to the screens it overlaps; handles resize as on the other processors.

#include "wall/commands/WallCommandContext.h"
#include "wall/editing/HitZones.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/ExampleView.h"
#include "app/OperatorNotice.h"

#include <algorithm>

namespace {

constexpr int kCornerLimit = 50;
constexpr int kClickDistance2 = 900;

long long Distance2(const CPoint& a, const CPoint& b)
{
    const long long dx = a.x - b.x;
    const long long dy = a.y - b.y;
    return dx * dx + dy * dy;
}

CRect BodyArea(const CRect& r)
{
    const int inset = r.Height() > 100 ? 20 : 4;
    return {r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
}

// Whether the screens a window covers on the wall (a span of screen lines) are not the screens it
// is sent with, the screens the processor holds it on: a drawn rectangle of whole screens may
// still be held on others (an edge dragged onto a screen border).
bool HeldOnOtherScreens(const tagWallWindow& w, const tagCellSpan& span)
{
    return w.unitSpan[0] != span.nLeftLine || w.unitSpan[1] != span.nTopLine || w.unitSpan[2] != span.nRightLine - 1 ||
           w.unitSpan[3] != span.nBottomLine - 1;
}

// The window's wall rectangle, and so the position and size its labels read, becomes that of the
// screens it is sent with.
void TakeScreensToSend(tagWallWindow& w, const tagPanelConfig& record)
{
    w.rcWall = ScreensToWallRect(record, CRect(w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3]));
}

}  // namespace

void CExampleView::PressOnWallSimMatrix(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    const CRect& wall = m_wall.geometry[panel].rcWall;
    const CPoint pt{x, y};
    nHitZone = kZoneNone;
    nHitIndex = 0;
    bPressWindow = 0;
    if (wall.PtInRect(pt)) {
        nHitZone = kZoneEmptyWall;
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            if (!list[i].bSelected)
                continue;
            const int zone = PressHandleZone(list[i].rcWindow, pt);
            if (zone != kZoneNone) {
                nHitZone = zone;
                nHitIndex = i;
                bHandleHit = 1;
                // What a resize the processor does not take puts back.
                bPressWindow = 1;
                m_pressWindow = list[i];
            }
            break;
        }
    }

    int hit = -1;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && hit < 0; --i) {
        const tagWallWindow& w = list[i];
        if (CaptionButtonsArea(w.rcWindow).PtInRect(pt)) {
            hit = i;
        } else if (BodyArea(w.rcWindow).PtInRect(pt)) {
            hit = i;
            bSimDragging = 1;
            nSimDragWindow = w.nPos;
        }
    }
    if (hit >= 0) {
        nHitIndex = hit;
        nHitZone = kZoneMove;
        ptAnchor = pt;
        for (tagWallWindow& w : list) {
            w.bSelected = 0;
            w.ClearCaptionButtons();
        }
        tagWallWindow& h = list[hit];
        // What a move the processor does not take puts back.
        bPressWindow = 1;
        m_pressWindow = h;
        h.bSelected = 1;
        h.nBtnFullState = h.rcBtnFull.PtInRect(pt) ? 1 : 0;
        h.nBtnMaxState = h.rcBtnMax.PtInRect(pt) ? 1 : 0;
        h.nBtnRestoreState = h.rcBtnRestore.PtInRect(pt) ? 1 : 0;
        h.nBtnCloseState = h.rcBtnClose.PtInRect(pt) ? 1 : 0;
        bNoWindowGrabbed = 0;
        bMouseDown = 1;
    } else {
        bNoWindowGrabbed = 1;
        bMouseDown = 1;
        ptAnchor = pt;
        bRubberBand = nHitZone == kZoneEmptyWall ? 1 : 0;
        rcRubberBand = {x, y, x, y};
    }
    InvalidateView();
}

void CExampleView::ResizeByZoneSimMatrix(unsigned, int x, int y)
{
    bRectChanged = 0;
    if (bSimDragging && nCurrentCursor != kCursorMove && nCurrentCursor != kCursorNewWindow)
        SetWallCursor(kCursorArrow);
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    const CRect& wall = m_wall.geometry[panel].rcWall;
    const CPoint pt{x, y};
    if (nHitIndex < 0 || nHitIndex >= static_cast<int>(list.size()) || !list[nHitIndex].bSelected)
        return;
    tagWallWindow& w = list[nHitIndex];
    const bool onWall = wall.PtInRect(pt);
    if (onWall && nCurrentCursor != kCursorMove) {
        const int zone = WindowHoverZone(w.rcWindow, wall, pt, kCornerLimit, false);
        bRectChanged = zone != kZoneNone ? 1 : 0;
        if (zone == kZoneNone && !w.rcWindow.PtInRect(pt))
            bHandleHit = 1;
    }
    // A handle dragged past the wall's edge leaves its edge there and goes on along the other way.
    if (nHitZone < kZoneTop || nHitZone > kZoneBottomRight || !bMouseDown)
        return;
    CRect rc = w.rcWindow;
    DragHandle(rc, nHitZone, pt, wall);
    if (!w.bLocked) {
        bRectChanged = 1;
        SnapWindowEdges(w.nPos, rc.left, rc.right, rc.top, rc.bottom);
    }
    ptAnchor = pt;
    InvalidateView();
}

void CExampleView::FitWindowToItsScreens(int index, int panel)
{
    auto& list = m_wall.windows[panel];
    tagWallWindow& w = list[index];
    tagCellSpan span;
    const CRect screens = m_wall.ScreenSpanOfWindow(w.nPos, span, panel);
    if ((screens == w.rcWindow && !HeldOnOtherScreens(w, span)) || !CanOperateOnWindow(w, panel) ||
        !CommandReachesChosenWindow(panel, w.nPos))
        return;
    // A resize ends here: refused, it goes back to where the handle's press found the window, not
    // to the size it was dragged to.
    const bool pressed = bPressWindow && m_pressWindow.nPos == w.nPos;
    const tagWallWindow before = pressed ? m_pressWindow : w;
    m_wall.ScreenSpanOfWindowEx(w.nPos, span, panel);
    TakeScreensToSend(list[index], m_context->PanelConfig(panel));
    list[index].UpdateCaptionRects();
    // Fitting the window to the screens it overlaps changes its size: the send of a resize.
    if (!ModifyWindowOnDevice(index))
        PutWindowBack(before, panel, WindowCommandKind::Resize);
}

bool CExampleView::DraggingEdgeSimMatrix() const
{
    return bMouseDown && nHitZone >= kZoneTop && nHitZone <= kZoneBottomRight;
}

void CExampleView::FinishEdgeOffWallSimMatrix()
{
    const int panel = m_context->CurrentPanel();
    const int index = nHitIndex;
    nHitZone = kZoneNone;
    bHandleHit = 0;
    bMouseDown = 0;
    bNoWindowGrabbed = 0;
    if (!CWallPanels::IsPanel(panel))
        return;
    auto& list = m_wall.windows[panel];
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[index].bSelected)
        return;
    // The drag held the edge on the frame (DragHandle): the release is the one on the frame.
    list[index].ClearCaptionButtons();
    FitWindowToItsScreens(index, panel);
    InvalidateView();
}

void CExampleView::CursorCellRect(CRect& out, const CPoint& pt)
{
    const tagPanelGrid& grid = m_wall.geometry[m_context->CurrentPanel()].gridScreens;
    if (grid.vecVert.size() < 2 || grid.vecHorz.size() < 2)
        return;
    const int w = grid.vecVert[1].x1 - grid.vecVert[0].x1;
    const int h = grid.vecHorz[1].y1 - grid.vecHorz[0].y1;
    out = {pt.x - w / 8, pt.y - h / 8, pt.x + w / 8, pt.y + h / 8};
}

void CExampleView::FinishWindowEditSimMatrix(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || !CanOperateAt(x, y))
        return;
    const CRect& wall = m_wall.geometry[panel].rcWall;
    const CPoint pt{x, y};
    const bool onWall = x >= wall.left && x <= wall.right && y >= wall.top && y <= wall.bottom;
    if (!bWindowGrabbed && !onWall) {
        bMouseDown = 0;
        bNoWindowGrabbed = 0;
        return;
    }
    nHitZone = kZoneNone;
    bHandleHit = 0;
    auto& list = m_wall.windows[panel];
    const auto firstSelected = [&list]() {
        return static_cast<int>(std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) {
                                    return w.bSelected != 0;
                                }) - list.begin());
    };
    const long long d2 = Distance2(pt, ptAnchor);

    if (d2 < kClickDistance2) {
        int newlySelected = 0;
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            tagWallWindow& w = list[i];
            if (!w.rcWindow.PtInRect(pt) || (!w.bSelected && bRectChanged != 0))
                continue;
            nHitIndex = i;
            bSimDragging = 1;
            if (!w.bSelected) {
                for (tagWallWindow& other : list)
                    other.bSelected = 0;
                w.bSelected = 1;
                w.ClearCaptionButtons();
                newlySelected = 1;
            }
            break;
        }
        InvalidateView();
        const int index = firstSelected();
        if (index < static_cast<int>(list.size())) {
            tagWallWindow& w = list[index];
            const bool mayAct = !newlySelected && !w.bLocked && CanOperateOnWindow(w, panel);
            int fit = 1;
            if (w.rcWindow.PtInRect(pt)) {
                bSimDragging = 1;
                w.ClearCaptionButtons();
                if (w.rcBtnClose.PtInRect(pt)) {
                    fit = 0;
                    if (mayAct && CloseWindowOnDevice(index)) {
                        CommandContext().RemoveWindowSource(w.nPos);
                        list.erase(list.begin() + index);
                        if (!list.empty())
                            list.back().bSelected = 1;
                    }
                } else if (w.rcBtnFull.PtInRect(pt)) {
                    fit = 0;
                    if (mayAct && CommandReachesChosenWindow(panel, w.nPos)) {
                        const tagWallWindow before = w;
                        m_wall.FullScreen(w.nPos, panel);
                        if (!SendFullScreenWindow(index))
                            PutWindowBack(before, panel, WindowCommandKind::FullScreen);
                    }
                } else if (w.rcBtnMax.PtInRect(pt)) {
                    fit = 0;
                } else if (w.rcBtnRestore.PtInRect(pt)) {
                    fit = 0;
                    if (mayAct && CommandReachesChosenWindow(panel, w.nPos)) {
                        const tagWallWindow before = w;
                        if (m_wall.Restore(w.nPos, panel) && !SendRestoredWindow(index))
                            PutWindowBack(before, panel, WindowCommandKind::Restore);
                    }
                }
            }
            if (fit)
                FitWindowToItsScreens(index, panel);
        }
        bMouseDown = 0;
        bNoWindowGrabbed = 0;
        InvalidateView();
        return;
    }

    if (bSimDragging) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [](const tagWallWindow& w) { return w.bSelected && !w.bLocked; });
        if (it != list.end() && CanOperateOnWindow(*it, panel) && CommandReachesChosenWindow(panel, it->nPos)) {
            const int index = static_cast<int>(it - list.begin());
            it->ClearCaptionButtons();
            tagCellSpan span;
            m_wall.CellSpanOfWindow(it->nPos, span, panel);
            CursorCellRect(it->rcWindow, pt);
            m_wall.ScreenSpanOfWindowEx(it->nPos, span, panel);
            tagWallWindow& w = list[index];
            TakeScreensToSend(w, m_context->PanelConfig(panel));
            w.UpdateCaptionRects();
            w.SavePlacement();
            // A move the processor did not take puts the window back where the press found it.
            if (!ModifyWindowOnDevice(index) && bPressWindow && m_pressWindow.nPos == w.nPos)
                PutWindowBack(m_pressWindow, panel, WindowCommandKind::Move);
        }
        InvalidateView();
        return;
    }

    if (bMouseDown && bNoWindowGrabbed) {
        bMouseDown = 0;
        tagWallWindow item;
        item.rcWindow = {ptAnchor.x, ptAnchor.y, x, y};
        item.nPos = -1;
        int channel = 0;
        int cutMode = 0;
        // With nothing selected the tree's first input is drawn.
        if (!CommandContext().SelectedOrFirstSource(channel, cutMode))
            return;
        // Of the navigation pages only the local camera tree changes what a drawn window shows here.
        tagCameraInfo camera;
        int picture = 0;
        if (CommandContext().NavPageKind() == 3 &&
            (IsDrawnTooSmall(item.rcWindow) || !ChooseDrawnSource(item, channel, cutMode, camera, picture))) {
            InvalidateView();
            return;
        }
        const std::vector<tagSourceRecord> records = CommandContext().SourceList(0);
        const auto record = std::find_if(records.begin(), records.end(),
                                         [channel](const tagSourceRecord& r) { return r.nSlotId == channel; });
        if (record == records.end() || record->nCardType == 13) {
            InvalidateView();
            return;
        }
        item.nKind = record->nCardType;
        item.nSource = channel;
        item.nCutMode = cutMode;
        item.nGroup = panel;
        // The send says whether the window opened, and its number finds it: a read of the group
        // before the number was given may have rebuilt the list around it.
        m_nAppendedWindow = -1;
        const int nPos = SendWindowToDevice(item, 1, 0, cutMode, cutMode) ? m_nAppendedWindow : -1;
        const tagWallWindow* opened = nPos >= 0 ? m_wall.FindWindow(nPos, panel) : nullptr;
        nHitIndex = opened ? static_cast<int>(opened - list.data()) : static_cast<int>(list.size()) - 1;
        if (opened) {
            FinishDrawnCamera(channel, camera, picture);
            if (tagWallWindow* window = m_wall.FindWindow(nPos, panel))
                RestoreIpCardStreams(window, nullptr);
        }
        InvalidateView();
        return;
    }

    for (tagWallWindow& w : list)
        w.ClearCaptionButtons();
    InvalidateView();
}
