#pragma once
// The adjustment dialogs answer each button by its control id (the form names it "id<n>"), as
// their frame tables are given by id.

#include <functional>

class QWidget;

// Calls clicked(id) whenever a button or radio button of the dialog with a control id is
// clicked; OK and Cancel (ids 1 and 2) are left to the dialog.
void ConnectButtonIds(QWidget* dialog, std::function<void(int id)> clicked);
