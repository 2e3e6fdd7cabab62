#pragma once
// The edit control extension: the editable list's in-place text editor. When it loses the focus
// it writes its text into the cell its list is editing, hides itself and is deleted once the
// current event has been handled.

#include <QLineEdit>

class CEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditEx(QWidget* parent = nullptr);
    // Writes the text into the edited cell of the list it belongs to (once), hides and goes.
    void Commit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bCommitted = false;
};
