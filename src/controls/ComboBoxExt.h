#pragma once
// The combo box extension. Today it is the editable list's in-place choice editor: when its
// selection changes or it loses the focus it writes its text into the cell its list is editing
// and hides itself.

#include <QComboBox>

class CComboBoxExt : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBoxExt(QWidget* parent = nullptr);
    // Writes the current text into the edited cell of the list it belongs to (once) and hides.
    void Commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bCommitted = false;
};
