#pragma once
// The EDID file an operator writes to a processor input: picked in the program folder's edid/
// folder, one file at a time.

#include <QString>

class QWidget;

// The chosen file's path; empty when the operator cancelled.
QString ChooseEdidFile(QWidget* parent);
// What the operator is told when the file holds no EDID the processor can take.
QString InvalidEdidText();
