// The release of an edit on the wall turned into device operations: a rubber band opens a new
// window, a caption button closes, fills, maximises or restores, and a move or resize that
// changed the window's wall rectangle is sent.

#include "app/OperatorNotice.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/editing/HitZones.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/ExampleView.h"

#include <algorithm>

namespace {

// A rubber band opens a window only when drawn this far down and right.
constexpr int kMinBandDistance2 = 900;
constexpr int kMinBandSide = 10;

bool OverlapsWall(const CRect& w, const CRect& wall)
{
    return w.left < wall.right && w.right > wall.left && w.bottom > wall.top && w.top < wall.bottom;
}

}  // namespace

void CExampleView::FinishWindowEdit(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const CRect& wall = m_wall.geometry[panel].rcWall;
    const CPoint pt{x, y};
    const bool onWall = x >= wall.left && x <= wall.right && y >= wall.top && y <= wall.bottom;
    auto& list = m_wall.windows[panel];

    if (!CanOperateAt(x, y)) {
        // A window the operator grabbed (the press was allowed) and carried off the screens is
        // still finished, so that the processor is not left with the old place; a release
        // anywhere else the operator may not act abandons the edit.
        const auto grabbed =
            std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
        if (onWall || !bWindowGrabbed || grabbed == list.end() || !CanOperateOnWindow(*grabbed, panel))
            return;
    }
    if (!bWindowGrabbed && !onWall) {
        bMouseDown = 0;
        bNoWindowGrabbed = 0;
        return;
    }
    nHitZone = kZoneNone;
    bHandleHit = 0;

    const int dx = x - ptAnchor.x;
    const int dy = y - ptAnchor.y;
    const bool band = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy > kMinBandDistance2 &&
                      dx > kMinBandSide && dy > kMinBandSide && x <= wall.right && y <= wall.bottom;
    if (band) {
        if (bMouseDown && bNoWindowGrabbed)
            OpenDrawnWindow(pt);
    } else {
        int stop = 0;
        int goOn = 1;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            if (list[i].bSelected && list[i].rcWindow.PtInRect(pt)) {
                goOn = FinishCaptionButton(i, pt, stop);
                break;
            }
        }
        if (stop)
            return;
        if (goOn && !FinishMoveOrResize())
            return;
        bMouseDown = 0;
        bNoWindowGrabbed = 0;
    }
    for (tagWallWindow& w : m_wall.windows[panel]) {
        if (w.bSelected)
            w.ClearCaptionButtons();
    }
    InvalidateView();
}

// The caption button under the release, on the selected window `index`. Returns 1 when the
// release goes on to finish a move or resize, 0 when it goes straight to the end; `stop` when
// the edit ends at once (a locked window).
int CExampleView::FinishCaptionButton(int index, const CPoint& pt, int& stop)
{
    const int panel = m_context->CurrentPanel();
    const int type = m_context->ProcessorType();
    auto& list = m_wall.windows[panel];
    tagWallWindow& w = list[index];
    // What a caption action the device does not take puts back.
    const tagWallWindow before = w;
    w.bSelected = 1;
    InvalidateView();
    // Every caption action changes the window on the device: only where the operator may act.
    const bool mayAct = CanOperateOnWindow(w, panel) != 0;

    if (w.rcBtnClose.PtInRect(pt) && type != 5 && nCurrentCursor != kCursorSizeNESW && w.nBtnCloseState) {
        if (w.bLocked || !mayAct) {
            stop = 1;
            return 0;
        }
        const int nPos = w.nPos;
        if (!CommandReachesChosenWindow(panel, nPos))
            return 0;
        if (CloseWindowOnDevice(index)) {
            CommandContext().RemoveWindowSource(nPos);
            RemoveWallWindow(list, nPos);
        }
        return 0;
    }
    if (w.rcBtnFull.PtInRect(pt)) {
        if (type == 5)
            return 0;
        if (m_context->LoginUserType() == 0) {
            if (w.bLocked) {
                stop = 1;
                return 0;
            }
            if (!CommandReachesChosenWindow(panel, w.nPos))
                return 0;
            if (m_wall.FullScreen(w.nPos, panel) && !SendFullScreenWindow(index))
                PutWindowBack(before, panel, WindowCommandKind::FullScreen);
        }
        list[index].ClearCaptionButtons();
        return 0;
    }
    if (w.rcBtnMax.PtInRect(pt)) {
        if (type == 5 || w.bMaximumFlag)
            return 1;
        if (w.bLocked || !mayAct) {
            stop = 1;
            return 0;
        }
        if (!CommandReachesChosenWindow(panel, w.nPos))
            return 0;
        CRect rc;
        m_wall.MaximizeInUnit(w.nPos, panel, rc);
        ComputeWindowWallRect(index, panel);
        if (!SendMaximizedWindow(index))
            PutWindowBack(before, panel, WindowCommandKind::Maximise);
        list[index].ClearCaptionButtons();
        return 0;
    }
    if (w.rcBtnRestore.PtInRect(pt)) {
        if (type == 5)
            return 1;
        if (w.bLocked || !mayAct) {
            stop = 1;
            return 0;
        }
        if (!CommandReachesChosenWindow(panel, w.nPos))
            return 0;
        if (!m_wall.Restore(w.nPos, panel))
            return 1;
        ComputeWindowWallRectScaled(index, 1);
        if (!SendRestoredWindow(index))
            PutWindowBack(before, panel, WindowCommandKind::Restore);
        list[index].ClearCaptionButtons();
        return 0;
    }
    if (pt.y < w.rcBtnClose.bottom)
        return 1;  // elsewhere in the caption strip
    w.ClearCaptionButtons();
    w.UpdateCaptionRects();
    return 1;
}

// The move or resize of the first selected window sent when its wall rectangle changed; a window
// carried off the wall is closed. 0 when the edit ended with the window closed.
int CExampleView::FinishMoveOrResize()
{
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    const auto it = std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    if (it == list.end())
        return 1;
    const int index = static_cast<int>(it - list.begin());
    tagWallWindow& w = *it;
    w.ClearCaptionButtons();
    InvalidateView();

    tagCellSpan span;
    const CRect cell = m_wall.CellSpanOfWindow(w.nPos, span, panel);
    w.span = span;
    w.rcGridCell = cell;
    // The place a Restore goes back to, in wall pixels too once they are worked out below.
    const bool savePlace = w.bFillGridFlag != 1 && cell.Width() > 0 && cell.Height() > 0;
    if (savePlace) {
        const float cw = static_cast<float>(cell.Width());
        const float ch = static_cast<float>(cell.Height());
        w.fFrac[0] = static_cast<float>(w.rcWindow.left - cell.left) / cw;
        w.fFrac[1] = static_cast<float>(w.rcWindow.right - cell.left) / cw;
        w.fFrac[2] = static_cast<float>(w.rcWindow.top - cell.top) / ch;
        w.fFrac[3] = static_cast<float>(w.rcWindow.bottom - cell.top) / ch;
        w.SavePlacement();
        w.rcWallSaved = w.rcWall;
    }

    // A window the press left where it was has not moved: its wall rectangle worked out again
    // from the view would differ by the zoom's rounding and send a move of a few pixels.
    const bool unmoved = bPressWindow && w.nPos == m_pressWindow.nPos && w.rcWindow == m_pressWindow.rcWindow;
    if ((bRectChanged == 1 || bWindowGrabbed) && unmoved) {
        bWindowGrabbed = 0;
    } else if (bRectChanged == 1 || bWindowGrabbed) {
        bWindowGrabbed = 0;
        if (!OverlapsWall(w.rcWindow, m_wall.geometry[panel].rcWall)) {
            const int nPos = list[index].nPos;
            if (!CommandReachesChosenWindow(panel, nPos))
                return 1;
            if (CloseWindowOnDevice(index)) {
                CommandContext().RemoveWindowSource(nPos);
                RemoveWallWindow(list, nPos);
            }
            return 0;
        }
        ComputeWindowWallRectScaled(index, 0);
        bool changed = !(list[index].rcWall == rcDragWall);
        if (m_context->ProcessorType() == 2) {
            // The simulated matrix holds whole screens (an edge let go on or past the wall's edge
            // ends here): as its click does, it fits the window to the screens it covers and sends
            // it when its rectangle was not those screens or they are not the screens the processor
            // holds it on; the wall rectangle, and so the labels, are those sent.
            tagWallWindow& fitted = list[index];
            tagCellSpan screens;
            const CRect covered = m_wall.ScreenSpanOfWindow(fitted.nPos, screens, panel);
            const CRect held(fitted.unitSpan[0], fitted.unitSpan[1], fitted.unitSpan[2], fitted.unitSpan[3]);
            changed = !(covered == fitted.rcWindow) ||
                      !(held == CRect(screens.nLeftLine, screens.nTopLine, screens.nRightLine - 1, screens.nBottomLine - 1));
            if (changed) {
                m_wall.ScreenSpanOfWindowEx(fitted.nPos, screens, panel);
                fitted.rcWall = ScreensToWallRect(m_context->PanelConfig(panel),
                                                  CRect(fitted.unitSpan[0], fitted.unitSpan[1], fitted.unitSpan[2],
                                                        fitted.unitSpan[3]));
                fitted.UpdateCaptionRects();
            }
        }
        if (savePlace)
            list[index].rcWallSaved = list[index].rcWall;
        if (changed) {
            const int nPos = list[index].nPos;
            // The place the operator gave is left unsent: what the processor lists shows.
            if (!CommandReachesChosenWindow(panel, nPos))
                return 1;
            const bool pressed = bPressWindow && m_pressWindow.nPos == nPos;
            // A moved window keeps its size: one that changed it was resized by a handle.
            const CRect& now = list[index].rcWindow;
            const CRect& then = m_pressWindow.rcWindow;
            const WindowCommandKind kind = pressed && (now.Width() != then.Width() || now.Height() != then.Height())
                                               ? WindowCommandKind::Resize
                                               : WindowCommandKind::Move;
            const int group = wallcmd::CommandGroup(m_wall, list[index], panel, m_context->ProcessorType()).Index();
            // A move the device did not take puts the window back where the press found it.
            if (!ModifyWindowOnDevice(index)) {
                if (pressed)
                    PutWindowBack(m_pressWindow, panel, kind);
                else
                    NotifyWindowCommandFailed(kind, group, nPos, wallcmd::LastFailureCause());
            }
            // Found again by its number: the list may have changed while the device was asked.
            const tagWallWindow* moved = m_wall.FindWindow(nPos, panel);
            if (!moved)
                return 1;
            rcDragWall = moved->rcWall;
            EnablePtzPadFor(*moved);
            return 1;
        }
    }
    EnablePtzPadFor(list[index]);
    return 1;
}

// A window of the source selected in the source tree, drawn from the press to the release.
void CExampleView::OpenDrawnWindow(const CPoint& pt)
{
    bMouseDown = 0;
    const int panel = m_context->CurrentPanel();
    const int type = m_context->ProcessorType();
    tagWallWindow item;
    item.rcWindow = {ptAnchor.x, ptAnchor.y, pt.x, pt.y};
    item.nPos = -1;
    int channel = 0;
    int cutMode = 0;
    // This processor opens nothing drawn: no matrix is switched and no card picture taken for it.
    if (!CommandContext().SelectedSource(channel, cutMode) || type == 5)
        return;
    // A band too small to open switches no matrix and takes no card picture either.
    if (IsDrawnTooSmall(item.rcWindow))
        return;
    tagCameraInfo camera;
    int picture = 0;
    if (!ChooseDrawnSource(item, channel, cutMode, camera, picture)) {
        InvalidateView();
        return;
    }
    const int listIndex = type == 0 ? panel : 0;
    const std::vector<tagSourceRecord> records = CommandContext().SourceList(listIndex);
    const auto record = std::find_if(records.begin(), records.end(),
                                     [channel](const tagSourceRecord& r) { return r.nSlotId == channel; });
    if (record == records.end() || record->nCardType == kNeverPlacedCardType) {
        InvalidateView();
        return;
    }
    item.nKind = record->nCardType;
    item.nSource = channel;
    item.nCutMode = cutMode;
    item.nGroup = panel;
    // The chosen mode becomes the input's current one, which the open cuts the picture by (a
    // decoder picture's window has its own cut).
    if (tagSourceModes* modes = cutMode >= 0 ? CommandContext().FindSourceModes(channel) : nullptr)
        modes->nCurMode = cutMode;
    auto& list = m_wall.windows[panel];
    // The send says whether the window opened, and its number finds it: a read of the group
    // before the number was given may have rebuilt the list around it.
    m_nAppendedWindow = -1;
    const int nPos = SendWindowToDevice(item, 1, 0, cutMode, 0) ? m_nAppendedWindow : -1;
    const tagWallWindow* opened = nPos >= 0 ? m_wall.FindWindow(nPos, panel) : nullptr;
    nHitIndex = opened ? static_cast<int>(opened - list.data()) : static_cast<int>(list.size()) - 1;
    if (opened) {
        FinishDrawnCamera(channel, camera, picture);
        if (tagWallWindow* window = m_wall.FindWindow(nPos, panel))
            RestoreIpCardStreams(window, nullptr);
    }
    InvalidateView();
}
