#pragma once
// The length limit of a typed field, kept at whole characters. A QLineEdit's own maxLength cuts
// what is typed or pasted at a UTF-16 unit, inside an emoji or between the two halves of a flag;
// a form routes its limited fields through here instead, right after it is set up: each field's
// limit (its maxLength from the form) is then held here, and what goes past it is cut by
// CutWholeCharacters, whether typed, pasted, dropped or set by the program.
//
// User-interface thread only.

class QLineEdit;
class QWidget;

namespace WholeCharacterFields {

// Every line edit of the form (the form included) that has a maxLength below Qt's default.
// A field already taken keeps its limit. The number of fields taken.
int Apply(QWidget* form);
// The one field, with that limit (UTF-16 units).
void Limit(QLineEdit* edit, int limit);
// The limit held for the field; -1 for a field not taken.
int LimitOf(const QLineEdit* edit);

}  // namespace WholeCharacterFields
