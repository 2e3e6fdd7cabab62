#pragma once
// A report list whose cells can each be a check box, an in-place text editor or a drop-down list
// of choices, with their own text and background colours. Rows carry a number of their own (item
// data). A text cell remembers whether an edit ever changed it, and every edit ends with
// editEnd(row, column), changed or not, after the new text is in the cell.
//
// Calls follow the report-list habits of the dialogs that use it: rows and columns are 0-based,
// a row is inserted with its first column's text, and asking for a cell that is not there gives
// an empty answer instead of failing.

#include <QColor>
#include <QStringList>
#include <QTableWidget>

class QComboBox;

class CXListCtrl : public QTableWidget {
    Q_OBJECT
public:
    // Header images: none, or the check-box picture that marks a column of check boxes.
    enum { kHeaderImageNone = 0, kHeaderImageCheckBox = 1 };

    explicit CXListCtrl(QWidget* parent = nullptr);
    using QTableWidget::edit;

    // Appends a column unless one is there already at that index; its index.
    int InsertColumn(int nCol, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft, int nWidth = 80);
    void SetHeaderImage(int nCol, int nImage);
    int GetHeaderImage(int nCol) const;

    // Inserts a row at nItem (clamped to the row count) with the first column's text; its index.
    int InsertItem(int nItem, const QString& text);
    void DeleteAllItems();
    int GetItemCount() const { return rowCount(); }

    bool SetItemData(int nItem, quintptr data);
    quintptr GetItemData(int nItem) const;

    // The colours are the cell's from now on; without them the cell keeps the ones it had.
    bool SetItemText(int nItem, int nSubItem, const QString& text);
    bool SetItemText(int nItem, int nSubItem, const QString& text, const QColor& textColor, const QColor& bkColor);
    QString GetItemText(int nItem, int nSubItem) const;
    // The cell's colours: its own, else the list's text and base colours.
    bool GetItemColors(int nItem, int nSubItem, QColor* textColor, QColor* bkColor) const;

    // Gives the cell a check box in that state (non-zero: checked).
    bool SetCheckbox(int nItem, int nSubItem, int nCheckedState);
    // 1 checked, 0 unchecked; a cell without a check box counts as unchecked.
    int GetItemCheckedState(int nItem, int nSubItem) const;
    int GetCheckbox(int nItem, int nSubItem) const { return GetItemCheckedState(nItem, nSubItem); }
    bool HasCheckbox(int nItem, int nSubItem) const;

    // Lets the operator edit the cell's text in place (double click, F2, or a click on a cell of
    // the selected row).
    bool SetEdit(int nItem, int nSubItem);
    bool IsEditable(int nItem, int nSubItem) const;
    // True once an edit left the cell with another text than the edit began with.
    bool GetModified(int nItem, int nSubItem) const;
    void SetModified(int nItem, int nSubItem, bool bModified);

    // Makes the cell a drop-down list of the choices with nInitialSel selected (-1: none); the
    // cell's text follows the selection. bEnable false shows the list without letting the
    // operator change it. nListHeight is the number of choices the open list shows; bSort sorts
    // the choices first.
    bool SetComboBox(int nItem, int nSubItem, bool bEnable, const QStringList& choices, int nListHeight,
                     int nInitialSel, bool bSort = false);
    // The selected choice of a combo cell; -1 for none or for a cell without choices.
    int GetCurSel(int nItem, int nSubItem) const;
    bool SetCurSel(int nItem, int nSubItem, int nSel);
    QComboBox* GetComboBox(int nItem, int nSubItem) const;

    // Opens the editor of an editable cell, as a double click does; false for any other cell.
    bool EditCell(int nItem, int nSubItem);

signals:
    // An in-place edit of the cell ended (accepted or abandoned); the cell holds its final text.
    void editEnd(int nItem, int nSubItem);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTableWidgetItem* Cell(int nItem, int nSubItem) const;
    // The cell's item, made when the cell has none yet; null outside the list.
    QTableWidgetItem* MakeCell(int nItem, int nSubItem);

    int m_nEditItem = -1;
    int m_nEditSubItem = -1;
    QString m_strEditStart;
};
