#pragma once
// A grid splitter: a widget that divides its client area into rows and columns of cells, one
// pane widget per cell, with bars between neighbouring rows and columns. The operator drags a bar
// to move the boundary (while drag resize is on) and double-clicks one to share the room of the
// two panes next to it evenly.
//
// The bars belong to the splitter itself: the panes cover the cells, so a press that reaches the
// splitter is on a bar, on the border or on an empty cell. Cell rectangles are in client
// coordinates, whose origin is the inner corner of the border.

#include "app/Rect.h"
#include "frame/SplitterCtrlDraw.h"
#include "frame/SplitterCtrlRecalc.h"

#include <QPointer>
#include <QWidget>

#include <vector>

// The geometry of one cell that a layout, a drag or an even-out sets.
struct SplitterCellGeometry {
    CRect rc;                  // in client coordinates
    int width = 100;           // wanted width of the cell's column
    int height = 100;          // wanted height of the cell's row
    double widthShare = 0;     // the column's share of the total pane width
    double heightShare = 0;    // the row's share of the total pane height
};

struct SplitterCell {
    QPointer<QWidget> wnd;                 // the pane, or none
    unsigned char bRowBarEnabled = 1;      // read in column 0: the bar below this row takes the mouse
    unsigned char bColumnBarEnabled = 1;   // read in row 0: the bar right of this column takes the mouse
    SplitterCellGeometry geo;
    SplitterCellGeometry pending;          // what the bar drag under way will apply
};

class SplitterCtrlBase : public QWidget {
    Q_OBJECT
public:
    // What HitTest finds under a point: the bar below a row, the bar right of a column, or a
    // crossing of both. Anything else is kHitNone.
    static constexpr int kHitNone = 0;
    static constexpr int kHitRowBar = 0xFFF0;
    static constexpr int kHitColumnBar = 0xFFF1;
    static constexpr int kHitCrossing = 0xFFF2;

    // The default size rules: bars of 4 pixels, a border of 1.
    class Service : public ISplitterCtrlRecalc {
    public:
        int GetColumnBarWidth(const ISplitterCtrlRecalc* base) const override;
        int GetRowBarHeight(const ISplitterCtrlRecalc* base) const override;
        int GetBorderWidth(const ISplitterCtrlRecalc* base) const override;
    };

    explicit SplitterCtrlBase(QWidget* parent = nullptr);
    ~SplitterCtrlBase() override;

    // Makes the splitter a visible child of parent at rect with its id. False without a parent.
    virtual bool Create(QWidget* parent, const QRect& rect, uint id);
    uint GetID() const { return m_nID; }

    // Append a row (a column) of cells; a new row takes half of the last row's height share, a
    // new column half of the last column's width share. False only when memory runs out, with
    // the grid unchanged.
    bool AddRow();
    bool AddColumn();

    void SetDragResize(bool bDragResize) { m_bDragResize = bDragResize; }
    bool IsDragResize() const { return m_bDragResize; }
    void SetMinRowHeight(int height) { m_nMinRowHeight = height; }
    int GetMinRowHeight() const { return m_nMinRowHeight; }
    // The wanted height of a row, raised to the minimum row height. False for a row outside the
    // grid.
    bool SetRowHeight(int row, int height);
    // The pane of a cell (none clears it). False for a cell outside the grid.
    bool SetWindow(int row, int col, QWidget* pWnd);
    // None selects the default rules. The rules are not owned.
    void SetRecalcManager(ISplitterCtrlRecalc* pRecalc);
    // None paints nothing. The draw object is not owned.
    void SetDrawManager(SplitterCtrlDraw* pDraw);
    // Lays the cells out again and repaints.
    void Update();

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // None for a cell outside the grid.
    SplitterCell* GetCell(int row, int col);
    const SplitterCell* GetCell(int row, int col) const;
    bool GetCellRect(int row, int col, CRect* pRect) const;

    // What lies under a point in widget coordinates (kHitRowBar, kHitColumnBar, kHitCrossing or
    // kHitNone); a bar whose enabled flag is clear is not hit.
    int HitTest(const QPoint& point) const;
    // The client area in widget coordinates: inside the border.
    QRect GetClientRect() const;
    bool IsDragging() const { return m_bDraggingRow || m_bDraggingColumn || m_bDraggingBoth; }

    // The trackers on show, in widget coordinates of the splitter that drags; empty when none.
    // They are kept once for every splitter, so one drag at a time is supported.
    static CRect GetRowTrackerRect();
    static CRect GetColumnTrackerRect();

protected:
    // Places every cell by the wanted sizes and the minimums in the client area and moves the
    // panes; nothing without a row and a column.
    void RecalcLayout();
    // The pending geometry of rows r and r + 1 after moving their bar by dy (columns: c, dx),
    // keeping the two rows' summed height. Returns the tracker rectangle in client coordinates.
    CRect DragRowBar(int r, int dy);
    CRect DragColumnBar(int c, int dx);
    // The bar below row i and the bar right of column j, in client coordinates.
    CRect GetRowBarRect(int i) const;
    CRect GetColumnBarRect(int j) const;

    int BarWidth() const;
    int BarHeight() const;
    int BorderWidth() const;

    // The bars under a client point; -1 where there is none or it is disabled.
    void BarsAt(const CPoint& point, int* pRowBar, int* pColumnBar) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class TrackerOverlay;

    // A press on a bar: starts a drag of the bars under it. False when no bar is there.
    bool OnBarPress(const CPoint& point);
    void OnBarDoubleClick(const CPoint& point);
    // Ends the drag under way; bApply takes its pending geometry, otherwise it is dropped.
    void EndDrag(bool bApply);
    void EvenOutRows(int r);
    void EvenOutColumns(int c);
    void DrawTracker(bool bRowBar, const CRect& rcClient);
    void MovePane(const SplitterCell& cell);
    void UpdateCursor(const QPoint& point);
    QPoint ClientOrigin() const;

    bool m_bDragResize = true;
    SplitterCtrlDraw* m_pDraw = nullptr;
    ISplitterCtrlRecalc* m_pRecalc = nullptr;
    std::vector<std::vector<SplitterCell>> m_grid;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nMinColumnWidth = 0;
    int m_nMinRowHeight = 0;
    bool m_bBorder = true;
    int m_nTotalPaneWidth = 0;
    int m_nTotalPaneHeight = 0;
    bool m_bDraggingRow = false;
    bool m_bDraggingColumn = false;
    bool m_bDraggingBoth = false;
    int m_nColumnBar = -1;
    int m_nRowBar = -1;
    CPoint m_ptDragStart;
    Service m_defaultRules;
    uint m_nID = 0;
    TrackerOverlay* m_pTracker = nullptr;
};
