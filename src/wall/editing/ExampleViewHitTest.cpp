// Which screen a point is on, whether the operator may act there, the cursor that shows what a
// press would do, and the display screens a rubber band selects.
#include "wall/view/ExampleView.h"

#include "wall/editing/HitZones.h"
#include "wall/view/LayoutMath.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// Squared distances below which the pointer is on a window's corner: the editing processors
// give their handles more room than the simulated matrix.
constexpr int kCornerLimitEditing = 100;
// Both limits are squared, so 100 means within 10 pixels of the corner and 50 within about 7.
constexpr int kCornerLimitSimMatrix = 50;
// The forbidden cursor waits this far outside the operator's area, so that a pointer on the
// area's edge line still shows what a press there does.
constexpr int kUserAreaTolerance = 5;

// Supplies empty line lists when the current panel number is not a panel, so code that reads a
// grid need not index the geometry array.
const tagPanelGrid kNoGrid;

}  // namespace

// ---- Screens and rights --------------------------------------------------------------------

int CExampleView::HitTestScreen(int x, int y, int& row, int& col, int& screen) const
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    return ScreenAtPoint(m_wall.geometry[panel].gridScreens, m_context->PanelConfig(panel).nCols, {x, y}, row, col,
                         screen)
               ? 1
               : 0;
}

// Decides by user type. Type 0 may use everything and type 2 one whole wall, whose number counts
// from 1 while panels count from 0: wall 1 permits panel 0. Type 3 needs the right to each screen
// in the list, so a single refused screen refuses the whole. Unknown types get nothing.
int CExampleView::OperatorMayUse(int panel, const std::vector<int>& screens) const
{
    switch (m_context->LoginUserType()) {
    case 0:
        return 1;
    case 2:
        return CWallPanels::IsPanel(panel) && panel + 1 == m_context->LoginUserWall() ? 1 : 0;
    case 3:
        // Without this test an empty list would pass the loop below and grant access to a point or
        // window that lies on no screen.
        if (screens.empty())
            return 0;
        for (int screen : screens) {
            if (!m_context->CanControl(panel, screen, 3))
                return 0;
        }
        return 1;
    default:
        return 0;
    }
}

// A point between or beyond the screens gives an empty list: type 3 is refused there, while types
// 0 and 2 are judged without looking at the list.
int CExampleView::CanOperateAt(int x, int y) const
{
    std::vector<int> screens;
    int row = 0;
    int col = 0;
    int screen = 0;
    if (HitTestScreen(x, y, row, col, screen))
        screens.push_back(screen);
    return OperatorMayUse(m_context->CurrentPanel(), screens);
}

int CExampleView::CanOperateOnWindow(const tagWallWindow& window, int panel) const
{
    if (!CWallPanels::IsPanel(panel))
        return 0;
    std::vector<int> screens;
    // The other user types are decided without the list, so the screens under the window are
    // worked out for type 3 alone.
    if (m_context->LoginUserType() == 3)
        screens = ScreensUnderRect(m_wall.geometry[panel].gridScreens, m_context->PanelConfig(panel).nCols,
                                   window.rcWindow);
    return OperatorMayUse(panel, screens);
}

// Gives the operator's area twice: rcWall in wall units, rcView in view coordinates. A return of 0
// may leave rcWall already narrowed and rcView still spanning the whole grid, so the rectangles
// count only when the result is 1.
int CExampleView::GetUserScreenArea(CRect& rcWall, CRect& rcView)
{
    // The cached area does not record which panel it belongs to. Whatever changes the panel, its
    // grid or the operator's rights has to clear bUserAreaValid, or the old area is returned. Only
    // a restricted area is cached; the whole wall is worked out on each call.
    if (bUserAreaValid) {
        rcWall = rcUserAreaWall;
        rcView = rcUserAreaView;
        return 1;
    }
    using layoutmath::ToInt;
    const int panel = m_context->CurrentPanel();
    const tagPanelConfig cfg = m_context->PanelConfig(panel);
    const tagPanelGrid& grid = CWallPanels::IsPanel(panel) ? m_wall.geometry[panel].gridScreens : kNoGrid;
    const auto& vert = grid.vecVert;
    const auto& horz = grid.vecHorz;
    // Held as long long so that columns times unit width is multiplied in 64 bits before ToInt
    // brings it back to int.
    const long long unitWidth = cfg.nUnitWidth;
    const long long unitHeight = cfg.nUnitHeight;

    // The whole wall, for an operator the rights store does not restrict on this panel.
    rcWall = {0, 0, ToInt(cfg.nCols * unitWidth), ToInt(cfg.nRows * unitHeight)};
    rcView = {};
    if (!vert.empty() && !horz.empty())
        rcView = {vert.front().x1, horz.front().y1, vert.back().x1, horz.back().y1};
    tagUserScreenRights user;
    if (!m_context->FindLoginUserRights(user) || !CWallPanels::IsPanel(panel))
        return 1;
    const std::vector<int>& screens = user.vecScreens[panel];
    if (screens.empty())
        return 1;

    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
    // Only the first and last screens of the list are read, as opposite corners of one rectangle;
    // the screens between them have no influence on the area.
    if (!ScreenListCells(screens.front(), screens.back(), cfg.nCols, c0, r0, c1, r1))
        return 0;
    // c1 and r1 are the grid lines that close the area, not the last cells in it. With c0 = 1, c1
    // = 3 and a unit width of 1920, the area runs from 1920 to 5760, two columns wide.
    rcWall = {ToInt(c0 * unitWidth), ToInt(r0 * unitHeight), ToInt(c1 * unitWidth), ToInt(r1 * unitHeight)};
    // The closing lines are used as indexes just below, so a grid not yet laid out, or one with
    // too few lines, must stop here.
    if (r1 >= static_cast<int>(horz.size()) || c1 >= static_cast<int>(vert.size()))
        return 0;
    rcView = {vert[c0].x1, horz[r0].y1, vert[c1].x1, horz[r1].y1};
    rcUserAreaWall = rcWall;
    rcUserAreaView = rcView;
    bUserAreaValid = 1;
    return 1;
}

// ---- Cursors -------------------------------------------------------------------------------

const QCursor& CExampleView::CursorOf(WallCursor cursor) const
{
    switch (cursor) {
    case kCursorSizeNWSE:
        return hCurSizeNWSE;
    case kCursorSizeNESW:
        return hCurSizeNESW;
    case kCursorSizeWE:
        return hCurSizeWE;
    case kCursorSizeNS:
        return hCurSizeNS;
    case kCursorMove:
        return hCurMove;
    case kCursorNewWindow:
        return hCurNewWindow;
    case kCursorForbidden:
        return hCurForbidden;
    case kCursorArrow:
    default:
        return hCurArrow;
    }
}

void CExampleView::SetWallCursor(WallCursor cursor)
{
    // The press handlers read nCurrentCursor: a quick raise to the top needs the arrow, and the
    // close button ignores a press under the NESW cursor. Cursor changes therefore go through
    // here, so that the field and the visible cursor agree.
    nCurrentCursor = cursor;
    viewport()->setCursor(CursorOf(cursor));
}

// Sets the forbidden cursor or leaves the present one alone; it never restores the arrow. With a
// margin of 5 and an area starting at x = 100, x = 96 changes nothing and x = 94 forbids.
void CExampleView::ShowForbiddenOutsideUserArea(const CPoint& pt, int margin)
{
    CRect areaWall;
    CRect areaView;
    if (!GetUserScreenArea(areaWall, areaView))
        return;
    const CRect grown{areaView.left - margin, areaView.top - margin, areaView.right + margin, areaView.bottom + margin};
    if (!grown.PtInRect(pt))
        SetWallCursor(kCursorForbidden);
}

// Expects view coordinates with the scroll position added. The panel mode is settled first, then
// the processor type picks the rules; combinations not handled here keep the cursor they had.
int CExampleView::OnSetCursor(const CPoint& pt)
{
    const int panel = m_context->CurrentPanel();
    const int mode = m_context->PanelMode(panel);
    // Screen selection and cascade panels have no window handles.
    if (mode == 1 || mode == 2) {
        SetWallCursor(kCursorArrow);
        return 1;
    }
    if (mode != 0 && mode != 4)
        return 1;

    switch (m_context->ProcessorType()) {
    case 0:
    case 4: {
        if (!CWallPanels::IsPanel(panel))
            return 1;
        // Off the wall the arrow is shown whatever the operator's rights, so the forbidden cursor
        // is confined to points on the wall.
        if (!m_wall.geometry[panel].rcWall.PtInRect(pt)) {
            SetWallCursor(kCursorArrow);
            return 1;
        }
        if (CanOperateAt(pt.x, pt.y))
            SetWallCursor(kCursorArrow);
        else
            ShowForbiddenOutsideUserArea(pt, kUserAreaTolerance);
        // Runs after the rights check because a selected window's handle has to replace the cursor
        // chosen there.
        ChooseWindowCursorEditing(pt, panel);
        return 1;
    }
    case 2:
        if (CWallPanels::IsPanel(panel))
            ChooseWindowCursorSimMatrix(pt, panel);
        return 1;
    case 3:
        // The routing grid has no handles.
        SetWallCursor(kCursorArrow);
        return 0;
    default:
        return 1;
    }
}

void CExampleView::ChooseWindowCursorEditing(const CPoint& pt, int panel)
{
    const CRect& wall = m_wall.geometry[panel].rcWall;
    // Bottom to top: where selected windows overlap, the upper one's handle wins.
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected || !w.NoCaptionButtonActive() || w.bLocked)
            continue;
        const int zone = WindowHoverZone(w.rcWindow, wall, pt, kCornerLimitEditing, true);
        // Relies on the corner zones being numbered from kZoneTopLeft upwards. A corner is also
        // stored in nHitZone, whereas hovering over an edge changes the cursor alone.
        if (zone >= kZoneTopLeft) {
            SetWallCursor(CursorOfZone(zone));
            nHitZone = zone;
            continue;
        }
        // PressOnWall sets bHandleHit when a press takes a handle. Until then the cursor follows
        // what lies under the pointer; afterwards it follows the zone that was grabbed.
        if (!bHandleHit) {
            if (zone != kZoneNone)
                SetWallCursor(CursorOfZone(zone));
            else if (CanOperateAt(pt.x, pt.y))
                SetWallCursor(kCursorArrow);
            else
                ShowForbiddenOutsideUserArea(pt, kUserAreaTolerance);
        } else if (CanOperateAt(pt.x, pt.y)) {
            // An edge is being dragged: its cursor stays wherever the pointer runs ahead.
            if (nHitZone == kZoneTop || nHitZone == kZoneBottom)
                SetWallCursor(kCursorSizeNS);
            else if (nHitZone == kZoneLeft || nHitZone == kZoneRight)
                SetWallCursor(kCursorSizeWE);
        } else {
            // No tolerance during a drag: the cursor turns forbidden as soon as the pointer leaves
            // the area itself.
            ShowForbiddenOutsideUserArea(pt, 0);
        }
    }
}

void CExampleView::ChooseWindowCursorSimMatrix(const CPoint& pt, int panel)
{
    const CRect& wall = m_wall.geometry[panel].rcWall;
    // One window is carried at a time, so the first selected, unlocked window decides the cursor
    // and the loop ends with it.
    if (bSimDragging) {
        if (!wall.PtInRect(pt))
            return;
        for (const tagWallWindow& w : m_wall.windows[panel]) {
            if (!w.bSelected || w.bLocked)
                continue;
            // The carried window is an eighth of its size around the pointer; once any of that
            // leaves its old place it is being moved rather than dropped back.
            const CRect& rc = w.rcWindow;
            const int dx = rc.Width() / 8;
            const int dy = rc.Height() / 8;
            // For a window 800 by 400 the probes lie 100 and 50 away from the pointer, so the
            // pointer has to stay in the middle 600 by 300 for all four to remain inside.
            const CPoint probes[] = {
                {pt.x - dx, pt.y - dy}, {pt.x + dx, pt.y - dy}, {pt.x - dx, pt.y + dy}, {pt.x + dx, pt.y + dy}};
            bool outside = false;
            for (const CPoint& probe : probes)
                outside = outside || !rc.PtInRect(probe);
            if (outside) {
                SetWallCursor(kCursorMove);
            } else if (rc.PtInRect(pt)) {
                SetWallCursor(kCursorNewWindow);
                // From here on ToViewPoint holds every point inside the clip rectangle, until a
                // release or a cancelled edit clears bCursorClipped.
                ClipCursorToScreens();
            } else {
                SetWallCursor(kCursorArrow);
            }
            return;
        }
        return;
    }

    // Set before the wall test so that a handle's cursor does not linger once the pointer leaves
    // the wall.
    SetWallCursor(kCursorArrow);
    if (!wall.PtInRect(pt))
        return;
    for (const tagWallWindow& w : m_wall.windows[panel]) {
        if (!w.bSelected || w.bLocked)
            continue;
        const int zone = WindowHoverZone(w.rcWindow, wall, pt, kCornerLimitSimMatrix, false);
        if (zone != kZoneNone)
            SetWallCursor(CursorOfZone(zone));
    }
}

// Sets the limits that ToViewPoint applies to later points; the system pointer itself is not
// confined. Returns 0 and leaves any earlier limits in force when the grid is too small.
int CExampleView::ClipCursorToScreens()
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    const auto& vert = m_wall.geometry[panel].gridScreens.vecVert;
    const auto& horz = m_wall.geometry[panel].gridScreens.vecHorz;
    if (vert.size() < 2 || horz.size() < 2)
        return 0;
    const int insetX = (vert[1].x1 - vert[0].x1) / 8;
    const int insetY = (horz[1].y1 - horz[0].y1) / 8;
    rcCursorClip = {vert.front().x1 + insetX, horz.front().y1 + insetY + 1, vert.back().x1 - insetX,
                    horz.back().y1 - insetY};
    bCursorClipped = 1;
    return 1;
}

bool CExampleView::viewportEvent(QEvent* event)
{
    // The cursor follows the pointer while no button is held; before the move handler, so that
    // it reads the cursor of the new position.
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() == Qt::NoButton && !bMouseDown) {
            const QPoint client = move->position().toPoint();
            const CPoint scroll = GetScrollPosition();
            // Events arrive in viewport coordinates, while windows and screens are kept in view
            // coordinates, hence the added scroll.
            OnSetCursor({client.x() + scroll.x, client.y() + scroll.y});
        }
    }
    // Over a caption bar that shows its caption shortened, the tool tip shows it whole.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const CPoint scroll = GetScrollPosition();
        const QString caption = ShortenedCaptionAt({help->pos().x() + scroll.x, help->pos().y() + scroll.y});
        if (caption.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), caption, viewport());
        // The tool tip is dealt with here, so the base class does not see the event; mouse moves
        // still go on to it below.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- Display screens -----------------------------------------------------------------------

void CExampleView::SelectScreensInRect(const CRect& rect)
{
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    for (tagDisplayScreen& screen : m_layout.displayScreens[panel])
        screen.bSelected2 = RubberBandSelects(rect, screen.rcScreen) ? 1 : 0;
}

// Screens marked by the press and by the band count alike. When none is marked the range stays
// inverted, left 100 and right 0, so callers must test the result before using it.
int CExampleView::GetSelectedScreenRange(int& left, int& right, int& top, int& bottom) const
{
    left = 100;
    right = 0;
    top = 100;
    bottom = 0;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    int found = 0;
    for (const tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
        if (!screen.bSelected && !screen.bSelected2)
            continue;
        found = 1;
        left = std::min(left, screen.nCol);
        right = std::max(right, screen.nCol);
        top = std::min(top, screen.nRow);
        bottom = std::max(bottom, screen.nRow);
    }
    return found;
}

int CExampleView::GetSelectedScreenRangeEx(int& left, int& right, int& top, int& bottom, int& input) const
{
    const int found = GetSelectedScreenRange(left, right, top, bottom);
    input = 0;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return found;
    // Screen 1 stands in when no screen was pressed on; screens marked only by the band do not
    // change that. The input therefore may be filled in even when the range was not found, and
    // stays 0 when the screen has no status.
    int clicked = 1;
    for (const tagDisplayScreen& screen : m_layout.displayScreens[panel]) {
        if (screen.bSelected)
            clicked = screen.nNumber;
    }
    if (tagScreenStatus status; FindScreenStatus(panel, clicked, status))
        input = status.nInput;
    return found;
}
