#pragma once
// The drop-down list an option tree opens beside an editor item's label. The plain one has no
// entries; a tree that offers values supplies a subclass that adds them.

#include "controls/TreeOptionsEditor.h"

#include <QComboBox>

class CTreeOptionsCombo : public CTreeOptionsEditor<QComboBox> {
public:
    // Height of the open list in pixels.
    virtual int GetDropDownHeight() const { return 100; }
};
