#pragma once
// Where the wall view draws each panel: the wall rectangle fitted into the window with the
// screens' aspect ratio, the monitor banks beside it, the ladder of zoom levels the wheel steps
// through, the scroll size and position that go with each level, and the screens of a
// display-panel wall.
//
// Every routine takes the layout client rectangle: the view's client area as if both scroll
// bars were shown, left and top 0. Scroll sizes, positions and repaints go to the view through
// IWallLayoutHost. All divisions truncate toward zero; products with a decimal factor are taken
// in floating point and truncated. User-interface thread only.

#include "app/PanelConfig.h"
#include "app/Rect.h"
#include "wall/view/WallPanels.h"
#include "wall/view/WallRecords.h"
#include "wall/view/WallViewContext.h"

#include <list>

// What the layout asks of the view that shows the wall.
class IWallLayoutHost {
public:
    virtual ~IWallLayoutHost() = default;
    virtual void SetScrollSizes(const CSize& total) = 0;
    // The view clamps the position to its scroll range.
    virtual void ScrollToPosition(const CPoint& pt) = 0;
    virtual CPoint GetScrollPosition() const = 0;
    virtual void InvalidateView() = 0;
    // The stored labels of the panel's monitor bank (0 left, 1 right) onto its monitors.
    virtual void LoadChannelLabels(int panel, int bank) = 0;
};

// The four layouts a panel can have, by its two monitor-bank flags.
enum WallLayoutKind {
    kLayoutPlain = 0,
    kLayoutFirstBank = 1,   // left bank only
    kLayoutSecondBank = 2,  // right bank only
    kLayoutBothBanks = 3,
};

inline bool LayoutHasFirstBank(int kind)
{
    return kind == kLayoutFirstBank || kind == kLayoutBothBanks;
}

inline bool LayoutHasSecondBank(int kind)
{
    return kind == kLayoutSecondBank || kind == kLayoutBothBanks;
}

// Rectangles of a fitted wall and its banks (a bank's only in a layout that has it).
struct tagWallFit {
    CRect rcBank1;
    CRect rcWall;
    CRect rcBank2;
};

class CWallLayout {
public:
    // A damaged configuration must not stall the layout: no ladder gets more levels than this.
    static constexpr int kMaxZoomLevels = 1000;
    // Nor may it ask for more screens than this on one panel.
    static constexpr long long kMaxScreens = kMaxPanelScreens;

    CWallLayout(CWallPanels& panels, const IWallViewContext& context, IWallLayoutHost& host);

    // One zoom-level set per layout kind, indexed by panel.
    tagZoomSteps zoomPlain[4];
    tagZoomSteps zoomFirstBank[4];
    tagZoomSteps zoomSecondBank[4];
    tagZoomSteps zoomBothBanks[4];
    // The scroll position as a fraction of the scrollable range; 0.5 is centred.
    float fScrollRatioH = 0.5f;
    float fScrollRatioV = 0.5f;
    CPoint ptLastScroll;
    CPoint ptBaseOffset;  // centring offset of the last layout's base level
    // Screens of a display-panel wall, and the list before the last layout.
    std::list<tagDisplayScreen> displayScreens[4];
    std::list<tagDisplayScreen> previousScreens[4];

    static int LayoutKind(const tagPanelConfig& cfg);
    // The panel's record converted for a wall given by its total size.
    tagPanelConfig ConvertedConfig(int panel) const;
    tagZoomSteps& ZoomSteps(int panel, int kind);

    // Lays one panel out by its bank flags: wall, banks, grids, zoom levels, scroll size and
    // position, display screens. A panel without screens, with a unit size of 0 or with more
    // screens than kMaxScreens is left as it was; so is one whose wall does not fit the client.
    // With `flag` the monitors of a two-bank panel and the wall's own monitors are built anew.
    void BuildGroupGeometry(int panel, int flag, const CRect& client);
    // The four layouts; false when the wall does not fit (the geometry is then untouched).
    bool LayoutWallPlain(int panel, const CRect& client, const tagPanelConfig& cfg, int sub);
    bool LayoutWallFirstBank(int panel, const CRect& client, const tagPanelConfig& cfg);
    bool LayoutWallSecondBank(int panel, const CRect& client, const tagPanelConfig& cfg);
    bool LayoutWallBothBanks(int panel, const CRect& client, const tagPanelConfig& cfg, int flag);
    // Line lists of both grids for a wall of w x h (positions are set again by RebuildGrid).
    void BuildGroupGrids(int panel, int w, int h, int sub);

    // The fits try 20 heights, 40 pixels apart, from the whole height of `r` down; false when
    // none fits. FitWallRect and FitWallSecondBank read the panel's record unconverted, the
    // other two take the converted record.
    bool FitWallRect(int panel, const CRect& r, CRect& wall) const;
    bool FitWallFirstBank(const tagPanelConfig& cfg, const CRect& r, tagWallFit& fit) const;
    bool FitWallSecondBank(int panel, const CRect& r, tagWallFit& fit) const;
    bool FitWallWithBanks(const tagPanelConfig& cfg, const CRect& r, tagWallFit& fit) const;
    // The height a zoom-in level adds, rounded to the screen count for panels of up to four rows.
    static int AdjustGrowStep(const tagPanelConfig& cfg, int g);
    // The width that keeps the screens' aspect ratio when the height grows by d.
    static int AspectWidth(const tagPanelConfig& cfg, int d);

    void LayoutDisplayScreens(int panel, int rows, int cols, const CRect& rcWall);
    // Moves the display screens with the wall after a zoom step.
    void LayoutScreenPanels(int panel, int rows, int cols, int x0, int y0);

    // Accumulates the wheel's angle and steps one zoom level of the current panel per 120
    // (negative: out), so that the many small deltas of a touchpad make single steps. Returns the
    // number of steps taken; a panel without levels ignores the wheel.
    int OnMouseWheel(int delta, const CRect& client);
    // Applies the next (zoomIn) or previous level of the panel's set.
    void ZoomStepPlain(int panel, int zoomIn, const CRect& client);
    void ZoomStepFirstBank(int panel, int zoomIn, const CRect& client);
    void ZoomStepSecondBank(int panel, int zoomIn, const CRect& client);
    void ZoomStepBothBanks(int panel, int zoomIn, const CRect& client);

    // The panel's wall centred in the real client area (not the layout rectangle).
    void CenterGroupInView(int panel, const CSize& client);
    // The operator drags a thumb to `pos`: the ratio of that direction follows.
    void OnThumbTrack(bool horizontal, int pos, const CSize& total, const CSize& client);

    // Size of the first cell of the screen grid and of the placement grid; 0 where a grid has
    // fewer than two lines.
    CSize GetCellSize(int panel) const;
    CSize GetPlacementCellSize(int panel) const;

private:
    bool LayoutWithBanks(int panel, const CRect& client, const tagPanelConfig& cfg, int kind, int flag);
    bool ShrinkBankLevel(int panel, const CRect& client, const tagPanelConfig& cfg, int kind, int flag);
    bool GrowBankLevel(int panel, const CRect& client, const tagPanelConfig& cfg, int kind, tagZoomStep& level);
    void RefreshBothBankMonitors(int panel, int flag);
    tagZoomStep CurrentLevel(int panel, int kind) const;
    void ShowLevel(int panel, int kind, const tagZoomStep& level);
    void ZoomStep(int panel, int kind, int zoomIn, const CRect& client);
    void StoreLadder(int panel, int kind, std::vector<tagZoomStep> shrink, const tagZoomStep& base);
    void ScrollToBase(const CSize& baseScroll, const CRect& client, bool setSize);

    CWallPanels& m_panels;
    const IWallViewContext& m_context;
    IWallLayoutHost& m_host;
    long long m_nWheelDelta = 0;
};
