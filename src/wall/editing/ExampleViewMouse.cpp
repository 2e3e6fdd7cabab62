// The left button on the wall view: press, drag and release, and the drag state they share.
//
// The handlers run on every move, whatever buttons the event reports: bMouseDown says whether a
// press is being tracked. A rubber band is tracked here too (bRubberBand), not in a loop of its
// own, and the real release finishes it.

#include "app/Globals.h"
#include "wall/editing/HitZones.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Presses this close to a System User's area still count: a window's handles reach outside it.
constexpr int kPressTolerance = 5;

bool IsHandleZone(int zone)
{
    return zone >= kZoneTop && zone <= kZoneBottomRight;
}

// A window's edges left on the wall's edge by a pointer past it: that is no line the operator
// put them on, so they do not hold there, and a pointer coming back onto the wall takes them
// along at once however far it comes in one step.
void LetGoOfWallEdges(tagWallWindow& w, int (&hold)[4], int edges)
{
    for (int e = 0; e < 4; ++e) {
        if (edges & (1 << e)) {
            w.snap[e] = {0, -1};
            hold[e] = 0;
        }
    }
}
}  // namespace

// ---- Qt events ------------------------------------------------------------------------------

void CExampleView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        OnRButtonDown(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_bPressEnded = 0;
    OnLButtonDown(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
    // What the press took hold of stays as it is until the release: a list read meanwhile waits.
    if (bMouseDown && !m_pressHold)
        m_pressHold = HoldForOperator();
}

void CExampleView::mouseMoveEvent(QMouseEvent* event)
{
    // The release of a press went where the view could not see it (a dialog took the mouse, or
    // the program lost it): the pointer must not go on carrying a window.
    if (bMouseDown && !(event->buttons() & Qt::LeftButton)) {
        CancelMouseEdit();
        return;
    }
    const QPoint p = event->position().toPoint();
    OnMouseMove(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
}

void CExampleView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && bMouseDown) {
        CancelMouseEdit();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CExampleView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && bMouseDown)
        CancelMouseEdit();
    QAbstractScrollArea::changeEvent(event);
}

void CExampleView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        OnRButtonUp(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
        const QPoint global = event->globalPosition().toPoint();
        OnContextMenu(this, {global.x(), global.y()});
    }
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // The press's work ended on the panel it began on: the release acts on no other panel.
    if (m_bPressEnded) {
        m_bPressEnded = 0;
        EndMouseTracking();
        return;
    }
    OnLButtonUp(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
    // Once what the release sent has returned.
    m_pressHold.reset();
}

CPoint CExampleView::ToViewPoint(const CPoint& client) const
{
    const CPoint scroll = GetScrollPosition();
    CPoint pt{client.x + scroll.x, client.y + scroll.y};
    // The pointer cannot be confined on every platform, so the point is held inside instead.
    if (bCursorClipped) {
        pt.x = std::clamp(pt.x, rcCursorClip.left, std::max(rcCursorClip.left, rcCursorClip.right - 1));
        pt.y = std::clamp(pt.y, rcCursorClip.top, std::max(rcCursorClip.top, rcCursorClip.bottom - 1));
    }
    return pt;
}

// ---- Press ----------------------------------------------------------------------------------

int CExampleView::PressAllowedAt(const CPoint& pt)
{
    if (CanOperateAt(pt.x, pt.y))
        return 1;
    // Only a System User with screens of this panel has an area whose edges get the tolerance;
    // any other press the operator may not make is ignored.
    const int panel = m_context->CurrentPanel();
    tagUserScreenRights user;
    if (m_context->LoginUserType() != 3 || !CWallPanels::IsPanel(panel) || !m_context->FindLoginUserRights(user) ||
        user.vecScreens[panel].empty())
        return 0;
    CRect areaWall;
    CRect areaView;
    if (!GetUserScreenArea(areaWall, areaView))
        return 0;
    const CRect grown{areaView.left - kPressTolerance, areaView.top - kPressTolerance,
                      areaView.right + kPressTolerance, areaView.bottom + kPressTolerance};
    return grown.PtInRect(pt) ? 1 : 0;
}

void CExampleView::OnLButtonDown(unsigned flags, const CPoint& point)
{
    g_bWindowRefreshAllowed = 0;
    const CPoint pt = ToViewPoint(point);
    if (!PressAllowedAt(pt))
        return;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    ptPress = pt;
    bDragBegun = 0;
    bPressWindow = 0;
    const int type = m_context->ProcessorType();
    const int mode = m_context->PanelMode(panel);
    HighlightBankMonitor(panel, pt);
    if (m_wall.geometry[panel].rcWall.PtInRect(pt)) {
        if (type == 0 || type == 4 || type == 5) {
            if (mode == 1) {
                BeginScreenDrag(flags, pt.x, pt.y);
            } else if (mode == 0 || mode == 2 || mode == 4) {
                if (g_bQuickTop && nCurrentCursor == kCursorArrow && !IsTopWindowSelectedAt(pt.x, pt.y))
                    BringWindowAtPointToTop(flags, pt.x, pt.y);
                PressOnWall(flags, pt.x, pt.y);
            }
        } else if (type == 2) {
            if (g_bQuickTop && nCurrentCursor == kCursorArrow && !IsTopWindowSelectedAt(pt.x, pt.y))
                BringWindowAtPointToTop(flags, pt.x, pt.y);
            if (mode == 0 || mode == 2)
                PressOnWallSimMatrix(flags, pt.x, pt.y);
            else if (mode == 1)
                BeginScreenDrag(flags, pt.x, pt.y);
        }
    } else {
        bMouseDown = 0;
        bNoWindowGrabbed = 0;
        for (tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
            screen.bSelected = 0;
            screen.bSelected2 = 0;
        }
        InvalidateView();
    }
    if (type == 3)
        PressOnOutputGrid(flags, pt.x, pt.y);
}

void CExampleView::PressOnOutputGrid(unsigned, int x, int y)
{
    setFocus();
    if (x >= 0 && x <= 50 && y >= 0 && y <= 50) {
        LayoutOutputChannels(1);
        InvalidateView();
        return;
    }
    const auto& rows = m_outputChannels.inputRows;
    const auto& cols = m_outputChannels.outputColumns;
    if (rows.size() >= 2 && cols.size() >= 2) {
        const int rowSpacing = static_cast<int>(rows[1].y1) - static_cast<int>(rows[0].y1);
        const int colSpacing = static_cast<int>(cols[1].x1) - static_cast<int>(cols[0].x1);
        for (const tagChannelLine& row : rows) {
            const int cy = static_cast<int>(row.y1);
            if (cy < 100 || y < cy - rowSpacing / 3 + 1 || y > cy + rowSpacing / 3 - 1)
                continue;
            for (const tagChannelLine& col : cols) {
                const int cx = static_cast<int>(col.x1);
                if (cx < 100 || x < cx - colSpacing / 3 + 1 || x > cx + colSpacing / 3 - 1)
                    continue;
                if (col.nId >= 1 && col.nId <= COutputChannelModel::kCrosspoints)
                    m_outputChannels.crosspoints[col.nId - 1] = {row.nId, col.nId, 0};
            }
        }
    }
    InvalidateView();
}

// A press in a monitor bank highlights the monitor under it, in that bank only.
void CExampleView::HighlightBankMonitor(int panel, const CPoint& pt)
{
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    tagMonitorBank* banks[2] = {cfg.bBank1 ? &m_wall.bank1[panel] : nullptr, cfg.bBank2 ? &m_wall.bank2[panel] : nullptr};
    for (int b = 0; b < 2; ++b) {
        if (!banks[b] || !banks[b]->rcBank.PtInRect(pt))
            continue;
        for (tagMonitorProp& m : banks[b]->monitors)
            m.bHighlight = 0;
        for (tagMonitorProp& m : banks[b]->monitors) {
            if (m.rc.PtInRect(pt)) {
                m.bHighlight = 1;
                break;
            }
        }
        if (tagMonitorBank* other = banks[1 - b]) {
            for (tagMonitorProp& m : other->monitors)
                m.bHighlight = 0;
        }
        InvalidateView();
    }
}

// The monitor under the pointer in each bank shows its information box.
int CExampleView::HoverBankMonitor(int panel, const CPoint& pt)
{
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    if (!cfg.bBank1 && !cfg.bBank2)
        return 0;
    int shown = 0;
    for (tagMonitorBank* bank : {&m_wall.bank1[panel], &m_wall.bank2[panel]}) {
        bool found = false;
        for (tagMonitorProp& m : bank->monitors) {
            const int hover = !found && m.rc.PtInRect(pt) ? 1 : 0;
            shown |= hover | m.bHover;
            m.bHover = hover;
            found = found || hover;
        }
    }
    return shown;
}

int CExampleView::IsTopWindowSelectedAt(int x, int y) const
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || m_wall.windows[panel].empty())
        return 0;
    const tagWallWindow& top = m_wall.windows[panel].back();
    return top.rcWindow.PtInRect({x, y}) && top.bSelected ? 1 : 0;
}

void CExampleView::BringWindowAtPointToTop(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->rcWindow.PtInRect({x, y}))
            continue;
        if (!it->bLocked) {
            for (tagWallWindow& w : list)
                w.bSelected = 0;
            it->bSelected = 1;
            OnWindowTop();
        }
        break;
    }
    InvalidateView();
}

void CExampleView::PressOnWall(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    const CPoint pt{x, y};
    nHitZone = kZoneNone;
    nHitIndex = 0;
    bMoveGrab = 0;
    if (m_wall.geometry[panel].rcWall.PtInRect(pt))
        nHitZone = kZoneEmptyWall;

    // Handles of the selected windows, top-most first.
    int handle = 0;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0 && !handle; --i) {
        const tagWallWindow& w = list[i];
        if (!w.bSelected)
            continue;
        rcDragWall = w.rcWall;
        if (w.rcWindow.PtInRect(pt) && !w.bLocked)
            nHitZone = kZoneMove;
        const int zone = PressHandleZone(w.rcWindow, pt);
        if (zone != kZoneNone) {
            nHitZone = zone;
            nHitIndex = i;
            bHandleHit = 1;
            handle = 1;
        }
    }

    int hit = -1;
    if (!handle) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            if (list[i].rcWindow.PtInRect(pt)) {
                hit = i;
                break;
            }
        }
    }
    if (hit >= 0) {
        for (tagWallWindow& w : list) {
            w.bSelected = 0;
            w.ClearCaptionButtons();
        }
        tagWallWindow& h = list[hit];
        h.bSelected = 1;
        rcDragWall = h.rcWall;
        if (!h.bLocked) {
            nHitIndex = hit;
            nHitZone = kZoneMove;
            h.nBtnFullState = h.rcBtnFull.PtInRect(pt) ? 1 : 0;
            h.nBtnMaxState = h.rcBtnMax.PtInRect(pt) ? 1 : 0;
            h.nBtnRestoreState = h.rcBtnRestore.PtInRect(pt) ? 1 : 0;
            h.nBtnCloseState = h.rcBtnClose.PtInRect(pt) && nCurrentCursor != kCursorSizeNESW ? 1 : 0;
            bWindowGrabbed = 1;
            // Whether the press carries the window is settled here, once: a hand that drags fast or
            // a snap that holds an edge leaves the pointer near or past the window's edge.
            bMoveGrab = CaptionButtonsArea(h.rcWindow).PtInRect(pt) ? 0 : 1;
            rcMoveGrab = h.rcWindow;
        }
        bNoWindowGrabbed = h.bLocked ? 1 : 0;
        bMouseDown = 1;
    } else {
        bNoWindowGrabbed = 1;
        bMouseDown = 1;
    }
    ptAnchor = pt;

    // A press on the empty wall or on a locked window draws a rubber band until the release.
    bRubberBand = nHitZone == kZoneEmptyWall && bMouseDown && bNoWindowGrabbed ? 1 : 0;
    rcRubberBand = {x, y, x, y};
    // The release finishes the first selected window: where it is now is where it was.
    const auto selected = std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    bPressWindow = selected != list.end() ? 1 : 0;
    if (bPressWindow)
        m_pressWindow = *selected;
    InvalidateView();
}

// ---- Display-panel screens (panel mode 1) ---------------------------------------------------

void CExampleView::BeginScreenDrag(unsigned, int x, int y)
{
    const int panel = m_context->CurrentPanel();
    ptAnchor = {x, y};
    if (m_wall.geometry[panel].rcWall.PtInRect({x, y})) {
        bMouseDown = 0;
        auto& screens = m_layout.displayScreens[panel];
        for (tagDisplayScreen& s : screens) {
            s.bSelected = 0;
            s.bSelected2 = 0;
        }
        for (tagDisplayScreen& s : screens) {
            if (s.rcScreen.PtInRect({x, y})) {
                s.bSelected = 1;
                break;
            }
        }
        ptDragEnd = ptAnchor;
        bMouseDown = 1;
    }
    InvalidateView();
}

void CExampleView::DragScreenSelection(unsigned, int x, int y)
{
    const CRect& wall = m_wall.geometry[m_context->CurrentPanel()].rcWall;
    CPoint inside{x, y};
    if (inside.x <= wall.left)
        inside.x = wall.left + 2;
    if (inside.x >= wall.right)
        inside.x = wall.right - 2;
    if (inside.y <= wall.top)
        inside.y = wall.top + 2;
    if (inside.y >= wall.bottom)
        inside.y = wall.bottom - 2;
    if (bMouseDown) {
        ptDragEnd = inside;
        SelectScreensInRect({ptAnchor.x, ptAnchor.y, x, y});
    }
}

void CExampleView::EndScreenDrag(unsigned, int x, int y)
{
    ptAnchor = {x, y};
    ptDragEnd = {x, y};
    bMouseDown = 0;
    InvalidateView();
}

// ---- Drag -----------------------------------------------------------------------------------

void CExampleView::OnMouseMove(unsigned flags, const CPoint& point)
{
    const CPoint pt = ToViewPoint(point);
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const CRect& wall = m_wall.geometry[panel].rcWall;
    if (wall.PtInRect(pt) && !CanOperateAt(pt.x, pt.y)) {
        SetWallCursor(kCursorForbidden);
        return;
    }
    m_bDragDamage = 0;
    m_dragDamage = QRegion();
    const int tipMoved = HoverBankMonitor(panel, pt);
    if (bRubberBand && bMouseDown) {
        AddDragDamage(rcRubberBand);
        rcRubberBand.right = pt.x;
        rcRubberBand.bottom = pt.y;
        AddDragDamage(rcRubberBand);
    }
    const int type = m_context->ProcessorType();
    const int mode = m_context->PanelMode(panel);
    if (type == 0 || type == 4 || type == 5) {
        if (mode == 1) {
            DragScreenSelection(flags, pt.x, pt.y);
            InvalidateView();
        } else if ((mode == 0 || mode == 4) && type != 5) {
            // A hand never holds the pointer still: until it has moved the drag distance from the
            // press the window stays where it is.
            if (bMouseDown && !bDragBegun &&
                std::abs(pt.x - ptPress.x) + std::abs(pt.y - ptPress.y) >= QApplication::startDragDistance())
                bDragBegun = 1;
            if (!bMouseDown || bDragBegun)
                ResizeByZone(flags, pt.x, pt.y);
            // A step repaints what it changed: the window's old and new place, the rubber band,
            // an information box that follows the pointer. A move that changes nothing repaints
            // nothing.
            if (!g_bPreviewRunning && tipMoved) {
                InvalidateView();
            } else if (!g_bPreviewRunning && m_bDragDamage) {
                const CPoint scroll = GetScrollPosition();
                viewport()->update(m_dragDamage.translated(-scroll.x, -scroll.y));
            }
        }
        if (type == 5)
            SetWallCursor(kCursorArrow);
    } else if (type == 2) {
        if (mode == 1)
            DragScreenSelection(flags, pt.x, pt.y);
        else if (mode == 0)
            ResizeByZoneSimMatrix(flags, pt.x, pt.y);
        InvalidateView();
    } else if (type == 1) {
        InvalidateView();
    }
}

void CExampleView::ResizeByZone(unsigned, int x, int y)
{
    bRectChanged = 0;
    const int panel = m_context->CurrentPanel();
    auto& list = m_wall.windows[panel];
    if (nHitIndex < 0 || nHitIndex >= static_cast<int>(list.size()))
        return;
    const CRect& wall = m_wall.geometry[panel].rcWall;
    // Where the snapping lets a window go: a dragged window stops on its edges.
    const CRect room = PlacementArea(wall, m_wall.geometry[panel].gridPlacement);
    const CPoint pt{x, y};
    // Qt keeps the mouse grabbed while the button is held, so there is no capture to take or
    // release: off the wall, and off the program, the drag goes on until the release.
    if (!wall.PtInRect(pt))
        bHandleHit = 0;
    const auto it = std::find_if(list.begin(), list.end(), [](const tagWallWindow& w) { return w.bSelected != 0; });
    if (it == list.end())
        return;
    tagWallWindow& w = *it;

    if (IsHandleZone(nHitZone) && bMouseDown) {
        bWindowGrabbed = 1;
        CRect rc = w.rcWindow;
        const int z = nHitZone;
        const int pastWall = DragHandle(rc, z, pt, room);
        bRectChanged = 1;
        if (!w.bLocked) {
            const tagWallWindow before = w;
            const tagPanelConfig cfg = m_context->PanelConfig(panel);
            ResizeWithSnap(w, rc, rc.left - w.rcWindow.left, rc.top - w.rcWindow.top, rc.right - w.rcWindow.right,
                           rc.bottom - w.rcWindow.bottom, z, cfg.nLogSub);
            LetGoOfWallEdges(w, nSnapHold, pastWall);
            AddMoveDamage(before, w);
        }
        ptAnchor = pt;
        return;
    }

    if (nHitZone == kZoneMove && !w.bLocked) {
        if (bMoveGrab && w.NoCaptionButtonActive() && w.bSelected && bMouseDown && !bNoWindowGrabbed) {
            bWindowGrabbed = 1;
            // The place asked for is the window at the press moved by the whole travel, so after
            // a held edge lets go the window catches up with the pointer. A pointer past the
            // wall's edge leaves the window on the edge, following the pointer along it; the
            // deltas, which give the snapping the step's direction, are those of the place
            // asked for, so a pointer running on outside pushes on no edge.
            const CRect& r = rcMoveGrab;
            const auto askedAt = [&r, this](const CPoint& p) {
                const int ox = p.x - ptPress.x;
                const int oy = p.y - ptPress.y;
                return CRect{r.left + ox, r.top + oy, r.right + ox, r.bottom + oy};
            };
            const CRect unkept = askedAt(pt);
            const CRect asked = KeptOnWall(unkept, room);
            const CRect previous = KeptOnWall(askedAt(ptAnchor), room);
            const int dx = asked.left - previous.left;
            const int dy = asked.top - previous.top;
            ptAnchor = pt;
            if (dx != 0 || dy != 0) {
                const tagWallWindow before = w;
                MoveWithSnap(w, asked, dx, dy, dx, dy);
                int pastWall = 0;
                if (asked.left != unkept.left)
                    pastWall |= kEdgeBitLeft | kEdgeBitRight;
                if (asked.top != unkept.top)
                    pastWall |= kEdgeBitTop | kEdgeBitBottom;
                LetGoOfWallEdges(w, nSnapHold, pastWall);
                AddMoveDamage(before, w);
                bRectChanged = 1;
            }
        }
    }
}

void CExampleView::AddDragDamage(const CRect& rc)
{
    // A window's frame and a band's outline take the pixel column and row at its right and
    // bottom edges too.
    constexpr int kMargin = 2;
    CRect grown = rc;
    grown.NormalizeRect();
    m_dragDamage += QRect(grown.left - kMargin, grown.top - kMargin, grown.Width() + 2 * kMargin + 1,
                          grown.Height() + 2 * kMargin + 1);
    m_bDragDamage = 1;
}

// A snap may hold the window where it was, or put it elsewhere than the pointer asked: the
// window's old and new place, when it went anywhere (its labels show its wall rectangle).
void CExampleView::AddMoveDamage(const tagWallWindow& before, const tagWallWindow& after)
{
    if (before.rcWindow == after.rcWindow && before.rcWall == after.rcWall)
        return;
    AddDragDamage(before.rcWindow);
    AddDragDamage(after.rcWindow);
}

// ---- Release --------------------------------------------------------------------------------

void CExampleView::OnLButtonUp(unsigned flags, const CPoint& point)
{
    const CPoint pt = ToViewPoint(point);
    bCursorClipped = 0;
    g_bWindowRefreshAllowed = 1;
    // A hold counted in this drag must not shorten the next one.
    std::fill(std::begin(nSnapHold), std::end(nSnapHold), 0);
    bRubberBand = 0;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const int type = m_context->ProcessorType();
    const int mode = m_context->PanelMode(panel);
    if (m_wall.geometry[panel].rcWall.PtInRect(pt)) {
        if (!CanOperateAt(pt.x, pt.y)) {
            SetWallCursor(kCursorForbidden);
            bMouseDown = 0;
            bNoWindowGrabbed = 0;
            bHandleHit = 0;
            InvalidateView();
            return;
        }
        SetWallCursor(kCursorArrow);
        if (mode == 0 || mode == 4) {
            if (type == 0 || type == 4 || type == 5)
                FinishWindowEdit(flags, pt.x, pt.y);
            else if (type == 2)
                FinishWindowEditSimMatrix(flags, pt.x, pt.y);
            InvalidateView();
        } else if (mode == 1) {
            EndScreenDrag(flags, pt.x, pt.y);
        }
    } else if (type == 2 && (mode == 0 || mode == 4) && DraggingEdgeSimMatrix()) {
        SetWallCursor(kCursorArrow);
        FinishEdgeOffWallSimMatrix();
    } else {
        SetWallCursor(kCursorArrow);
        FinishWindowEdit(flags, pt.x, pt.y);
        bNoWindowGrabbed = 0;
        InvalidateView();
    }
    EndMouseTracking();
}

void CExampleView::CancelMouseEdit()
{
    const int panel = m_context->CurrentPanel();
    if (bPressWindow && CWallPanels::IsPanel(panel)) {
        if (tagWallWindow* w = m_wall.FindWindow(m_pressWindow.nPos, panel))
            *w = m_pressWindow;
    }
    bCursorClipped = 0;
    g_bWindowRefreshAllowed = 1;
    std::fill(std::begin(nSnapHold), std::end(nSnapHold), 0);
    bRubberBand = 0;
    bNoWindowGrabbed = 0;
    bWindowGrabbed = 0;
    bHandleHit = 0;
    bRectChanged = 0;
    nHitZone = kZoneNone;
    EndMouseTracking();
    m_pressHold.reset();
    InvalidateView();
}

void CExampleView::EndMouseTracking()
{
    bMouseDown = 0;
    bDragBegun = 0;
    bMoveGrab = 0;
    bPressWindow = 0;
    bSimDragging = 0;
    SetWallCursor(kCursorArrow);
}
