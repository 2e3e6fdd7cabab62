#pragma once
// The navigation bar's tree of the matrix switchers' inputs. Each item carries its data in
// Qt::UserRole: the matrix number in bits 16-23 and the matrix input in bits 0-7; nodes (matrices
// and groups) carry input 0.

#include <QTreeWidget>

class CMonitorTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CMonitorTree(QWidget* parent = nullptr);

    // The matrix and input of the selected item; 0 without a selection or on a node.
    int GetSelectedMatrixInput(int* matrix, int* input) const;
    // Adds an item under the parent (null: at the top) with its data.
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, const QString& text, unsigned data);
};
