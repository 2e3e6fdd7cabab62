#pragma once
// The navigation bar's tree of the local camera platform's groups and cameras. Each item carries
// its data in Qt::UserRole; the low 28 bits of a camera's data are its id.

#include <QTreeWidget>

class CLocalCameraPlatformTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLocalCameraPlatformTree(QWidget* parent = nullptr);

    // The id of the selected camera; 0 without a selection.
    int GetSelectedCameraId() const;
    // Adds an item under the parent (null: at the top) with its data.
    QTreeWidgetItem* InsertNode(QTreeWidgetItem* parent, const QString& text, unsigned data);
};
