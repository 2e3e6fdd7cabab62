#pragma once
// The EDID file an operator writes to a processor input: picked in the program folder's edid/
// folder, one file at a time.

#include <QString>

class QWidget;

// The chosen file's path; empty when the operator cancelled.
QString ChooseEdidFile(QWidget* parent);
// What the operator is told when the file holds no EDID the processor can take.
QString InvalidEdidText();
// Writes the EDID of a text file (the bytes after its "EDID BYTES" header, 16 lines of up to 16
// hexadecimal bytes) to the processor input: 1 written, -1 refused by the processor, 0 when the
// file holds no EDID (nothing is sent).
int WriteChannelEdid(int channel, const QString& path);
