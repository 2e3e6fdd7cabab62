#pragma once
// Dotted organisation paths ("city.district.site"), as the camera trees nest their addresses.

#include <QString>

// The number of '.' in the text.
int CountDots(const QString& text);
// Field n (from 0) between dots, the last one running to the end, with '.' trimmed from both
// ends; empty past the last field.
QString GetDottedField(const QString& text, int n);
// The same, but only for a field a dot follows: the last field is empty too.
QString GetDottedFieldStrict(const QString& text, int n);
