#pragma once
// One wall of the platform-user dialog as a grid of numbered screens, in which the operator marks
// the screens of a System User by dragging from one screen to another: every screen of the
// rectangle between them is marked. Screens are numbered row by row from 1.

#include "app/Rect.h"

#include <QFrame>

#include <list>
#include <vector>

class CPlantformUserManagerWnd : public QFrame {
    Q_OBJECT

public:
    struct tagScreenCell {
        int nRow = 0;     // from 1
        int nCol = 0;     // from 1
        int nSpare1 = 0;  // not read by this grid
        int nSpare2 = 0;
        CRect rc;         // in client pixels; right and bottom outside
        bool bAnchor = false;
        bool bMarked = false;
        int nScreen = 0;
        CSize szSpan{1, 1};  // screens the cell covers, one each way here
    };

    explicit CPlantformUserManagerWnd(QWidget* parent = nullptr);

    // A grid of rows x cols cells of the given size from the client area's top-left corner.
    void BuildGrid(int rows, int cols, int cellWidth, int cellHeight);
    // Marks exactly the first cell of each listed screen number.
    void MarkScreens(const std::vector<int>& screens);
    // The screen numbers of the anchored or marked cells, in cell order.
    void GetMarkedScreens(std::vector<int>& screens) const;
    const std::list<tagScreenCell>& Cells() const { return m_cells; }

    int m_bDragging = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    tagScreenCell* CellAt(const QPoint& pt);

    std::list<tagScreenCell> m_cells;
};
