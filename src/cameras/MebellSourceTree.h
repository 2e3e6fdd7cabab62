#pragma once
// The tree of the MEbell platform's addresses and cameras (outside-platform kind 3), built from
// the lists of CWindowRegistry. The navigation bar holds one and gives it no window yet.

#include "controls/TreeOptionsCtrl.h"

class CMebellSourceTree : public CTreeOptionsCtrl {
    Q_OBJECT
public:
    using CTreeOptionsCtrl::CTreeOptionsCtrl;

    // Rebuilds the tree from the registry's lists and returns 1; 0 while the tree has no window.
    int BuildTree();
};
