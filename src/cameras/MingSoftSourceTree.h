#pragma once
// The tree of the MingSoft platform's groups and cameras (outside-platform kind 2). The
// navigation bar holds one and gives it no window yet.

#include "controls/TreeOptionsCtrl.h"

#include <string>

class CMingSoftSourceTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    using CTreeOptionsCtrl::CTreeOptionsCtrl;

    // Selects and shows the item of the platform's camera of that name and tells the PTZ pad
    // whether it has PTZ; nothing without a window or such a camera.
    void LocateCamera(const std::string& name);
};
