#pragma once
// The hit list of the camera search: number, name and identifier columns, every row with an int
// of its own (its item data). A click on a column header sorts the rows by that column.

#include <QTreeWidget>

class CRedaduzuFindCameraList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { ColumnNumber, ColumnName, ColumnGuid };

    explicit CRedaduzuFindCameraList(QWidget* parent = nullptr);

    // Appends a row: its running number (from 1), the texts and the item data.
    void AddRow(const QString& name, const QString& guid, int itemData);
    static int GetItemData(const QTreeWidgetItem* item);

    // The order of two rows given by their item data: by the data itself for column 0, by the
    // texts (case counts) of the first rows holding those data for columns 1 and 2; 0 for any
    // other column. 1, 0 or -1.
    int OnCompareItems(int item1, int item2, int column) const;
    // Sorts by the column; a second click on the same column turns the order round.
    void OnHeaderClicked(int column);

private:
    // The first row whose item data is data; null when none has it.
    QTreeWidgetItem* FindRow(int data) const;
};
