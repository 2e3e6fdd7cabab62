#pragma once
// The tree of the MEbell platform's addresses and cameras (outside-platform kind 3), built from
// the lists of CWindowRegistry. The navigation bar holds one and gives it no window yet.

#include "controls/TreeOptionsCtrl.h"

#include <string>

class CMebellSourceTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    using CTreeOptionsCtrl::CTreeOptionsCtrl;

    // Rebuilds the tree from the registry's lists and returns 1; 0 while the tree has no window.
    int BuildTree();
    // Selects and shows the item of the MEbell camera with that code (the first of its name) and
    // tells the PTZ pad whether it is a dome camera; nothing without a window or such a camera.
    void LocateCamera(const std::string& code);
};

// The camera trees' search for a located camera: start and its following siblings first, then
// below each of them in turn; the first item whose text is text, or null.
QTreeWidgetItem* FindCameraItemByText(QTreeWidgetItem* start, const QString& text);
// Scrolls the item to the top of its tree and selects it.
void ShowLocatedCamera(QTreeWidgetItem* item);
