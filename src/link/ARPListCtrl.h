#pragma once
// The list of processors a LAN scan found: IP address, subnet mask and MAC, one row per address.
// Each row's item data is the position at which it was added. A click on a column's header sorts
// the rows by that column's texts, compared character by character (letter case counts).

#include <QTreeWidget>

class CARPListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CARPListCtrl(QWidget* parent = nullptr);

    // Appends a row; its item data is its position among the rows added so far.
    QTreeWidgetItem* AddRow(const QStringList& texts);
    // The first row whose first column is the text; null when there is none.
    QTreeWidgetItem* FindRow(const QString& firstColumn) const;
    static qlonglong ItemData(const QTreeWidgetItem* item);

    // The order of the rows whose item data are data1 and data2 by the column's texts: 1, -1 or 0.
    int OnCompareItems(qlonglong data1, qlonglong data2, int column) const;

    // Sorts by the column's texts, as a click on its header does: ascending first, and the other
    // way round when the same header is clicked again.
    void OnHeaderClicked(int column);
    int SortedColumn() const { return m_nSortColumn; }

private:
    int m_nSortColumn = -1;
    bool m_bAscending = true;
};
