#pragma once
// The edit control extension. Today it is the editable list's in-place text editor: when it
// loses the focus it writes its text into the cell its list is editing and hides itself.

#include <QLineEdit>

class CEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditEx(QWidget* parent = nullptr);
    // Writes the text into the edited cell of the list it belongs to (once) and hides.
    void Commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bCommitted = false;
};
