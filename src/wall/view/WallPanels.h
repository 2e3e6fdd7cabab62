#pragma once
// The wall model of the view: for each group of the processor the record of what the program
// knows of it (its windows in stacking order, their locks and restore points, its sync mode, and
// whether it was read on this link); for each of the four walls (panels) the group it shows, its
// geometry with the screen and placement grids, its two monitor banks and its selection; and the
// operations that keep windows on the grids when the wall is laid out, zoomed, filled, made full
// screen or restored.
//
// A wall draws the record of the group it shows. On the simulated matrix a wall may show another
// wall's group (a peer's scene call puts the called group on wall 1), and every wall showing a
// group draws that one record: a command, a read or a scene call on the group shows on each of
// them at once. `windows[panel]` is the list the wall draws, laid out on that wall's grid when it
// is asked for; `WindowsOf(group)` is the group's list as it stands. On the other processors
// each wall shows its own group.
//
// A window's place is a span of placement-grid lines plus four edge fractions, so any new
// wall rectangle re-creates every window rectangle. Every operation takes a panel 0..3; another
// value gives the not-found result and changes nothing. User-interface thread only.

#include "app/ScreenGroup.h"
#include "wall/view/MonitorBank.h"
#include "wall/view/PanelGeometry.h"
#include "wall/view/WallContext.h"
#include "wall/view/WallRecords.h"
#include "wall/view/WallWindow.h"

#include <set>
#include <vector>

// What the program knows of one group of the processor.
struct tagGroupRecord {
    // As last read or commanded, in stacking order: first item at the bottom, last on top. Each
    // window carries its lock and its restore point.
    std::vector<tagWallWindow> windows;
    // The screen synchronisation mode as last read from the processor or set on it; -1 unknown.
    int nSyncMode = -1;
    // A list of the group was taken since the link came up: its windows are the processor's as far
    // as the program knows (a group marked unread aside). A new link forgets it.
    bool bRead = false;
    // The scene last called on the group (by the operator, a peer, an alarm or the polling), as
    // the operator numbers it; 0 none since the link came up.
    int nSceneCalled = 0;
    // The wall whose selection the windows carry (-1 none yet).
    int nSelectionWall = -1;
};

class CWallPanels {
public:
    static constexpr int kPanelCount = 4;

    // The context answers the processor type, the current panel and the panel configuration;
    // it must outlive the model. Without one every answer is 0.
    explicit CWallPanels(const IWallContext* context = nullptr);
    CWallPanels(const CWallPanels&) = delete;
    CWallPanels& operator=(const CWallPanels&) = delete;
    void SetContext(const IWallContext* context);
    const IWallContext& Context() const { return *m_context; }

    // The lists the walls draw: `windows[panel]` is the record's list of the group the wall shows,
    // laid out on that wall's grid. Iterating goes over every group's list once, as it stands.
    class CDrawnLists {
    public:
        std::vector<tagWallWindow>& operator[](int panel);
        const std::vector<tagWallWindow>& operator[](int panel) const;

        class iterator {
        public:
            explicit iterator(tagGroupRecord* record) : m_record(record) {}
            std::vector<tagWallWindow>& operator*() const { return m_record->windows; }
            iterator& operator++()
            {
                ++m_record;
                return *this;
            }
            bool operator!=(const iterator& other) const { return m_record != other.m_record; }

        private:
            tagGroupRecord* m_record;
        };
        iterator begin() const;
        iterator end() const;

    private:
        friend class CWallPanels;
        explicit CDrawnLists(CWallPanels& owner) : m_owner(owner) {}
        CWallPanels& m_owner;
    };
    CDrawnLists windows{*this};
    tagPanelGeometry geometry[kPanelCount];
    tagMonitorBank bank1[kPanelCount];  // left of the wall
    tagMonitorBank bank2[kPanelCount];  // right of the wall
    std::vector<tagScreenCell> screenCells;  // cells of the panel last painted, row-major
    int nCurPanel = 0;

    static bool IsPanel(int panel) { return panel >= 0 && panel < kPanelCount; }
    // The processor's group whose windows the wall shows, as the last list or scene that filled
    // it gave it: its own group until then. On the simulated matrix wall 1 shows the group whose
    // scene a peer called last, and each window opened there goes to that group; the mixed matrix
    // notes the group its one wall's list came from.
    ScreenGroup GroupShown(int panel) const
    {
        return IsPanel(panel) ? m_shownGroup[panel] : ScreenGroup::OwnGroupOf(panel);
    }
    void ShowGroup(int panel, ScreenGroup group)
    {
        if (IsPanel(panel) && group.IsValid())
            m_shownGroup[panel] = group;
    }
    // Every wall shows its own group again (a new controller, a rebuild of every wall).
    void ShowOwnGroups()
    {
        for (int p = 0; p < kPanelCount; ++p)
            m_shownGroup[p] = ScreenGroup::OwnGroupOf(p);
    }
    // The group whose record the wall draws: the group it shows on the simulated matrix, its own
    // on the other processors (the mixed matrix keeps its one wall's list as that wall's).
    ScreenGroup GroupDrawn(int panel) const;
    // Whether the wall draws the group's record.
    bool Draws(int panel, ScreenGroup group) const { return IsPanel(panel) && GroupDrawn(panel) == group; }

    // The group's record and its list as it stands (not laid out on any wall); an invalid group
    // gives an empty record of its own.
    tagGroupRecord& Record(ScreenGroup group);
    const tagGroupRecord& Record(ScreenGroup group) const;
    std::vector<tagWallWindow>& WindowsOf(ScreenGroup group) { return Record(group).windows; }
    const std::vector<tagWallWindow>& WindowsOf(ScreenGroup group) const { return Record(group).windows; }
    // The operator chose the wall: its group's windows carry the wall's own selection and are laid
    // out on its grid.
    void ChooseWall(int panel);
    // A read of the group replaced its windows (`before`): a window the read shows still where a
    // Full Screen put it keeps the place that Full Screen left, so that Restore brings it back
    // there, not to where the read found it.
    void KeepFullScreenRestorePoints(ScreenGroup group, const std::vector<tagWallWindow>& before);
    // Every group's windows gone (a rebuild of every wall).
    void ClearEveryGroup();
    // A new link: no group's list is known to be the processor's any more, nor its last scene.
    void ForgetGroupsRead();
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
    // The record's windows laid out on the wall's grid, with the wall's selection.
    std::vector<tagWallWindow>& DrawnOn(int panel);
    void LayOutOnWall(tagWallWindow& w, int panel);
    // The window's view rectangle and cells from its span and fractions on the wall's grid.
    void RelayoutWindow(tagWallWindow& w, int panel) const;

    bool HasSavedPlace(const tagWallWindow& w, int panel) const;
    tagPanelConfig GridConfig(int panel) const;
    int GridSub(int panel) const;
    void BuildIntegerGrid(int panel, int sub);
    void BuildProportionalGrid(int panel, int sub);
    void PlaceWallRightOfBank(int panel);
    void PlaceBankRightOfWall(int panel);

    const IWallContext* m_context = nullptr;
    ScreenGroup m_shownGroup[kPanelCount] = {ScreenGroup::OwnGroupOf(0), ScreenGroup::OwnGroupOf(1),
                                             ScreenGroup::OwnGroupOf(2), ScreenGroup::OwnGroupOf(3)};
    tagGroupRecord m_records[kPanelCount];
    tagGroupRecord m_none;  // what an invalid group or wall gives: empty
    std::set<int> m_selection[kPanelCount];  // the windows chosen on each wall, while its list is another's
};
