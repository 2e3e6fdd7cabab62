#pragma once
// The lists of the scheme-tour dialog: an id column and a name column, every row with an int of
// its own (its item data) and an image index, check boxes where the owner wants them.
//   - A click on a heading sorts by that column (OnCompareItems).
//   - The row selected last shows image 0; the image it had is kept in m_nSavedImage and given
//     back when the row loses the selection.
//   - A row dragged with the mouse onto another row swaps the two rows' texts and item data; the
//     selection stays where it was. Dropped outside the list, where another window covers it or on
//     the selected row it changes nothing; Escape or the program losing the pointer ends the drag
//     the same way.
// The owner learns of clicks by rowClicked, with the point's distance from the row's left edge.

#include "controls/DragCapture.h"

#include <QPoint>
#include <QTreeWidget>

#include <memory>

class QLabel;

class CSchemeList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { kColumnId, kColumnName };

    explicit CSchemeList(QWidget* parent = nullptr);
    ~CSchemeList() override;

    // The list as its own creation makes it (the dialog's lists come from the dialog's form):
    // a visible report child of parent, single selection, full-row select, images, the columns
    // "序号" (60 pixels, centred) and "摄像机预案名称" (180 pixels). False without a parent.
    bool CreateList(QWidget* parent, int id, const QRect& rect);

    // Rows get check boxes (the tour list) or none.
    void SetCheckBoxes(bool on) { m_bCheckBoxes = on; }
    // Appends a row: column 0 the id as "%d", column 1 the name, item data the id. Its index.
    int AddRow(int itemData, const QString& name);
    int GetRowData(int row) const;  // 0 outside the list
    // The first row whose item data is data; -1 when none has it.
    int FindRowByData(int data) const;
    // The first selected (checked) row; -1 when there is none.
    int GetFirstSelectedRow() const;
    int GetFirstCheckedRow() const;
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    int GetRowImage(int row) const;
    void SetRowImage(int row, int image);

    // The order of the rows whose item data are item1 and item2: column 0 by the data, column 1
    // by the first rows' texts (case counts); any other column 0. 1, 0 or -1.
    int OnCompareItems(int item1, int item2, int column) const;
    // Sorts by the column; a second click on the same column turns the order round.
    void OnHeaderClicked(int column);

    // The mouse's reordering, as the list's mouse handling drives it (points on the screen). While
    // the list shows, the drag holds the mouse until the button is released anywhere.
    void OnBeginDrag(int row, const QPoint& globalPos);
    void OnDragMove(const QPoint& globalPos);
    void OnDragEnd(const QPoint& globalPos);
    // Ends a drag without a drop.
    void CancelDrag();
    bool IsDragging() const { return m_bDragging != 0; }

    int m_nSavedImage = 0;
    std::unique_ptr<QLabel> m_pDragImage;
    int m_bDragging = 0;
    int m_nDragItem = -1;

signals:
    // A left click on a row, xInRow pixels right of the row's left edge.
    void rowClicked(int row, int xInRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void SwapRows(int row, int other);

    CDragCapture m_capture;
    bool m_bCheckBoxes = false;
    bool m_bImages = false;
    int m_nPressRow = -1;
    QPoint m_ptPress;
};
