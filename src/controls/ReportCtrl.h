#pragma once
// A list that is always a report with full-row selection, on top of the table view:
//   - a click on a heading sorts by that column (a second click on the same heading reverses the
//     order); the comparison knows hexadecimal and decimal numbers, percentages and dates, and
//     separator rows split the list into blocks sorted apart;
//   - text and back colours per cell;
//   - four check-box modes: 0 none, 1 several checks, 2 a single check, 3 boxes the operator
//     cannot change;
//   - in-place editing of cells with Tab, Enter, Escape, Up and Down;
//   - row operations by state masks, moving and swapping rows.
// The list reports to its owner by the signals reportChecked, reportSorted and reportEdited.
//
// Operations with an invalid row or column return false, -1 or 0 and change nothing. Every
// operation that changes cell texts, rows or columns first ends a running edit, storing it; one
// that changes a cell's text, inserts, moves or swaps rows, or changes the columns, forgets the
// sort order (sort column -1, ascending). Images, colours, row values and states leave both alone.
//
// User-interface thread only.

#include "app/Colorref.h"
#include "ui/ImageStrip.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <vector>

class QLineEdit;

// Row states, as a mask to match rows and as flags to set on a row: a row's state is
// (selected ? ROW_SELECTED : ROW_UNSELECTED) | (checked ? ROW_CHECKED : ROW_UNCHECKED) |
// (focused ? ROW_FOCUSED : ROW_UNFOCUSED). A row matches a mask holding ROW_ALL, or one whose
// bits all are in its state; mask 0 matches nothing.
enum : int {
    ROW_ALL = 1,
    ROW_SELECTED = 2,
    ROW_UNSELECTED = 4,
    ROW_CHECKED = 8,
    ROW_UNCHECKED = 16,
    ROW_FOCUSED = 32,
    ROW_UNFOCUSED = 64,
};

// What the list keeps of a row besides its cells: the caller's row value and the colours of each
// column (one entry per column, following column inserts and deletes).
struct tagReportRowData {
    int nRowValue = 0;
    std::vector<COLORREF> arrTextColors;
    std::vector<COLORREF> arrBackColors;
};

class CReportCtrl : public QTableWidget {
    Q_OBJECT
public:
    // A colour argument meaning the system's own colour; what the colour getters return for an
    // invalid cell.
    static constexpr COLORREF kDefaultColor = 0xFFFFFFFF;
    // Column formats (the heading's alignment, which the cells follow).
    enum ColumnFormat { kFormatLeft = 0, kFormatCenter = 1, kFormatRight = 2 };
    // Check modes.
    enum CheckMode { kNoChecks = 0, kSeveralChecks = 1, kSingleCheck = 2, kFixedChecks = 3 };

    explicit CReportCtrl(QWidget* parent = nullptr);
    ~CReportCtrl() override;

    // Puts the list into parent as control id (object name "id<id>") over rect; a null rect
    // covers the parent's client area.
    bool Create(QWidget* parent, int id, const QRect& rect = QRect());
    // Moves the list over its parent's client area.
    void FitToParent();

    // Columns.
    int InsertReportColumn(int column, const QString& heading, int format = kFormatLeft, int width = -1);
    bool DeleteReportColumn(int column);
    int DeleteAllColumns();
    // "heading[,width[,format]]" specifications joined with ";": width 100 when absent, format 1
    // centred, 2 right, anything else left. Rows and columns go first. true with a column.
    bool SetColumnsFromText(const QString& text);
    int GetColumnCount() const;
    int GetColumnFormat(int column) const;  // -1 for an invalid column
    QString GetHeaderText(int column) const;  // empty for an invalid column
    bool SetHeaderText(int column, const QString& text);

    // Rows.
    int InsertRow(int row, const QString& text);
    // The texts fill columns 0, 1, ... up to the last column. The new row's index or -1.
    int InsertRowWithTexts(int row, const QStringList& texts);
    // Deletes the row (a running edit of another row is stored), selecting the next one when
    // asked.
    bool DeleteRow(int row, bool bSelectNextItem = false);
    // Deletes every row matching the mask (a running edit is dropped); the count deleted.
    int DeleteRowsByState(int mask);
    // Moves the row to position (brought into 0 .. count - 1) with its texts, images, record and
    // state; its new index or -1.
    int MoveRow(int row, int position);
    int MoveUp(int row, int count = 1);
    int MoveDown(int row, int count = 1);
    int MoveToTop(int row);
    int MoveToBottom(int row);
    bool SwapRows(int rowA, int rowB);

    // Cells.
    QString GetItemText(int row, int column) const;
    bool SetCellText(int row, int column, const QString& text);
    bool SetCellNumber(int row, int column, QChar value);
    bool SetCellNumber(int row, int column, int value);
    bool SetCellNumber(int row, int column, unsigned value);
    // "%.<precision>f"; a negative precision writes "%f" without its trailing zeros and point.
    bool SetCellNumber(int row, int column, double value, int precision);
    // The date as the system locale writes it (its short or long form); empty when invalid.
    bool SetCellNumber(int row, int column, const QDateTime& value, QLocale::FormatType format = QLocale::ShortFormat);
    bool SetCellImage(int row, int column, int image);
    int GetCellImage(int row, int column) const;

    // Colours: a valid row and column colour one cell, a valid row alone its whole row, a valid
    // column alone its whole column, neither every cell. kDefaultColor is the system's colour.
    void SetCellColor(int row, int column, COLORREF color, bool bRedraw = true);
    void SetCellBkColor(int row, int column, COLORREF color, bool bRedraw = true);
    COLORREF GetCellColor(int row, int column) const;
    COLORREF GetCellBkColor(int row, int column) const;

    bool SetRowData(int row, int value);
    int GetRowData(int row) const;
    // The row's record; null for an invalid row.
    const tagReportRowData* GetRowRecord(int row) const;

    // States.
    int GetRowState(int row) const;  // 0 for an invalid row
    bool SetRowState(int row, int flags);
    // Applies the flags to every row matching the mask; the count of those rows.
    int SetAllRowStates(int mask, int flags);
    int GetRowCountByState(int mask) const;
    bool RowMatches(int row, int mask) const;
    // The first matching row after start (from row 0 when start is below -1); -1 when none.
    int FindNextRow(int mask, int start = -1) const;
    // The nearest matching row before start; a negative or too large start searches from the
    // last row. -1 when none.
    int FindPrevRow(int mask, int start = -1) const;
    // 0: every row's selection is inverted; 1: every row's check.
    void InvertRowStates(int what);
    bool SetRowCheck(int row, bool bChecked);
    bool IsRowChecked(int row) const;
    // Modes 1 to 3 show check boxes, 0 hides them (and forgets the checks); entering mode 2 keeps
    // only the first checked row.
    void SetCheckMode(int mode);
    int GetCheckMode() const { return m_nCheckMode; }

    // In-place editing.
    void SetEditable(bool bEditable);  // switching off stores a running edit
    bool IsEditable() const { return m_bEditable; }
    bool StartEdit(int row, int column);
    // Ends a running edit; with commit a changed text goes into the cell (reportEdited). true
    // when the cell changed.
    bool EndEdit(bool bCommit = true);
    bool IsEditing() const;
    int GetEditRow() const { return m_nEditRow; }
    int GetEditColumn() const { return m_nEditColumn; }
    QLineEdit* GetEditControl() const;

    // Sorting.
    bool SetSortable(bool bSortable);
    bool IsSortable() const;
    void SortRows(int column, bool bAscending = true);
    // Rows whose text in the sort column equals the separator split the list into blocks; an
    // empty text (the default) keeps one block.
    void SetSortSeparator(const QString& separator);
    QString GetSortSeparator() const { return m_strSortSeparator; }
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bAscending; }
    // < 0, 0, > 0 by the first rule both texts meet: whole hexadecimal numbers, decimal numbers
    // with an optional "%", dates and times as the locale writes them, then case-sensitive text.
    static int CompareRows(const QString& a, const QString& b, const QLocale& locale = QLocale::system());

    void SetGridLines(bool bGridLines);
    bool HasGridLines() const;

    // Images of the cells and of the headings.
    void SetImageList(const CImageStrip& images);
    const CImageStrip& GetImageList() const { return m_images; }
    void SetHeaderImageList(const CImageStrip& images);
    const CImageStrip& GetHeaderImageList() const { return m_headerImages; }
    // The heading's image (-1: none), on the left of its text or on the right.
    bool SetHeaderImage(int column, int image, bool bLeftSide = true);
    int GetHeaderImage(int column) const;
    bool IsHeaderImageLeft(int column) const;

signals:
    // The operator changed the row's check box (modes 1 and 2) with this mouse event.
    void reportChecked(int row, int mouseEvent);
    void reportSorted(int column, bool bAscending);
    // An in-place edit ended with a changed text.
    void reportEdited(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowCopy;

    bool IsValidRow(int row) const { return row >= 0 && row < rowCount(); }
    bool IsValidColumn(int column) const { return column >= 0 && column < columnCount(); }
    QTableWidgetItem* Cell(int row, int column) const;
    void MakeCell(int row, int column);
    void ApplyCellImage(int row, int column);
    // A row of empty cells and a fresh record at row.
    void RawInsertRow(int row);
    void RawRemoveRow(int row);
    RowCopy CopyRow(int row) const;
    void PasteRow(int row, const RowCopy& copy);
    void RawSetCheck(int row, bool bChecked);
    void SetSelected(int row, bool bSelected);
    void SetFocused(int row, bool bFocused);
    void UnselectAll();
    void ClearSortMark() { m_nSortColumn = -1; m_bAscending = true; }
    void SortBlock(int first, int last, int column, bool bAscending);
    void OnColumnClick(int column);
    COLORREF SystemTextColor() const;
    COLORREF SystemBackColor() const;
    void SetColors(int row, int column, COLORREF color, bool bText, bool bRedraw);
    // The check rules after the view handled a mouse event on row: wasChecked before it.
    // true when the check changed.
    bool ApplyCheckRules(int row, bool bWasChecked, QEvent::Type cause);

    friend class CReportRowDelegate;

    std::vector<tagReportRowData> m_rows;  // one per row, in row order
    CImageStrip m_images;
    CImageStrip m_headerImages;
    QPointer<QLineEdit> m_pEdit;
    QString m_strSortSeparator;
    bool m_bEditable = false;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    int m_nCheckMode = kSeveralChecks;
    int m_nEditAlignment = kFormatLeft;
    int m_nSortColumn = -1;
    bool m_bAscending = true;
};
