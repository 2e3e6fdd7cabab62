#pragma once
// The combo box extension: the editable list's in-place choice editor. When the operator picks an
// entry, and again when it loses the focus, it writes its text into the cell its list is
// editing; it then hides itself and is deleted once the current event has been handled.

#include <QComboBox>

class CComboBoxExt : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBoxExt(QWidget* parent = nullptr);
    // Writes the current text into the edited cell of the list it belongs to, hides and goes.
    void Commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
