#pragma once
// The edit box an option tree opens beside an editor item's label.

#include "controls/TreeOptionsEditor.h"

#include <QLineEdit>

class CTreeOptionsEdit : public CTreeOptionsEditor<QLineEdit> {};
