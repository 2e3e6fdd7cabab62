#pragma once
// The wall model of the view: for each of the four panels the windows open on it (in stacking
// order), its geometry with the screen and placement grids, and its two monitor banks; and the
// operations that keep windows on the grids when the wall is laid out, zoomed, filled, made
// full screen or restored.
//
// A window's place is a span of placement-grid lines plus four edge fractions, so any new
// wall rectangle re-creates every window rectangle. Every operation takes a panel 0..3; another
// value gives the not-found result and changes nothing. User-interface thread only.

#include "wall/view/MonitorBank.h"
#include "wall/view/PanelGeometry.h"
#include "wall/view/WallContext.h"
#include "wall/view/WallRecords.h"
#include "wall/view/WallWindow.h"

#include <vector>

class CWallPanels {
public:
    static constexpr int kPanelCount = 4;

    // The context answers the processor type, the current panel and the panel configuration;
    // it must outlive the model. Without one every answer is 0.
    explicit CWallPanels(const IWallContext* context = nullptr);
    void SetContext(const IWallContext* context);
    const IWallContext& Context() const { return *m_context; }

    // The order of a vector is the stacking order: first item at the bottom, last on top.
    std::vector<tagWallWindow> windows[kPanelCount];
    tagPanelGeometry geometry[kPanelCount];
    tagMonitorBank bank1[kPanelCount];  // left of the wall
    tagMonitorBank bank2[kPanelCount];  // right of the wall
    std::vector<tagScreenCell> screenCells;  // cells of the panel last painted, row-major
    int nCurPanel = 0;
    int shownGroup[kPanelCount] = {0, 1, 2, 3};

    static bool IsPanel(int panel) { return panel >= 0 && panel < kPanelCount; }
    // The processor's group whose windows the panel shows, as the last list or scene that filled
    // it gave it: its own group until then. On the simulated matrix panel 0 shows the group whose
    // scene was called last, and each window opened there goes to that group.
    int GroupShown(int panel) const { return IsPanel(panel) ? shownGroup[panel] : panel; }
    void ShowGroup(int panel, int group)
    {
        if (IsPanel(panel) && IsPanel(group))
            shownGroup[panel] = group;
    }
    // Every panel shows its own group again (a new controller, a rebuild of every wall).
    void ShowOwnGroups()
    {
        for (int p = 0; p < kPanelCount; ++p)
            shownGroup[p] = p;
    }
    // The first window of the panel with that number; null when there is none.
    tagWallWindow* FindWindow(int nPos, int panel);
    const tagWallWindow* FindWindow(int nPos, int panel) const;
    // The first selected window of the panel, in stacking order; null when none is selected.
    tagWallWindow* FirstSelected(int panel);

    // Both grids of the panel from its wall rectangle, column and row counts and configuration;
    // the monitor banks are placed beside the wall and every window is laid out again. A panel
    // without rows or columns keeps its grids.
    void RebuildGrid(int panel);
    // Every window's rcWindow, rcGridCell and caption from its span and fractions.
    void RelayoutWindows(int panel);
    // View rectangle of a placement-grid span; a line outside the grid leaves its side at 0.
    CRect RectOfSpan(const tagCellSpan& span, int panel) const;

    // The placement-grid lines around the window and the rectangle of the cells covering it.
    // `span` receives the lines found (callers pass it zeroed). The window becomes filled when
    // it equals its cells, and a window neither filled nor full screen refreshes its saved
    // placement.
    CRect CellSpanOfWindow(int nPos, tagCellSpan& span, int panel);
    // The same for a window of the panel's list itself (a window just added, whatever else
    // carries its number).
    CRect CellSpanOfWindow(tagWallWindow& window, tagCellSpan& span, int panel);
    CRect CellSpanOfWindowEx(int nPos, tagCellSpan& span, int panel, int unused);
    // The same on the screen grid, without changing the window.
    CRect ScreenSpanOfWindow(int nPos, tagCellSpan& span, int panel) const;
    // The window snapped to the screens it covers (processors that place on whole screens):
    // device block saved, unitSpan, span, rcWindow and rcGridCell set.
    CRect ScreenSpanOfWindowEx(int nPos, tagCellSpan& span, int panel);
    CRect ScreenSpanOfWindowEx(tagWallWindow& window, tagCellSpan& span, int panel);

    // Fits the window to the placement cells it overlaps (processor types 0 and 4). Returns 1
    // and the new rectangle in `rc`; 0 and `rc` untouched when nothing was done.
    int MaximizeInUnit(int nPos, int panel, CRect& rc);
    // The window covers the whole wall; 0 when it is missing or already full screen.
    int FullScreen(int nPos, int panel);
    // The window goes back to its saved placement; 0 when nothing was done. A saved place that
    // is no window on the wall (never saved, empty, inverted; on whole-screen processors no saved
    // device block or screens off the grid, on the others a saved span that holds no cell of the
    // grid) changes nothing and is written to the daily log.
    int Restore(int nPos, int panel);

    // Span, fractions and rcWindow of an item from its wall-pixel rectangle (as the processor
    // reports it), on the panel's placement grid. The configuration is taken from `frame`, or
    // from the model's context when it is null. Returns 1; 0 when the configuration or the
    // rectangle gives no cell to place on (the item is then left as it was).
    int PlaceFromWallRect(tagWallWindow& item, int panel, const IWallContext* frame = nullptr);

private:
    bool HasSavedPlace(const tagWallWindow& w, int panel) const;
    tagPanelConfig GridConfig(int panel) const;
    int GridSub(int panel) const;
    void BuildIntegerGrid(int panel, int sub);
    void BuildProportionalGrid(int panel, int sub);
    void PlaceWallRightOfBank(int panel);
    void PlaceBankRightOfWall(int panel);

    const IWallContext* m_context = nullptr;
};
