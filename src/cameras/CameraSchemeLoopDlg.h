#pragma once
// The scheme-tour dialog: the tours of one scene of the current wall. A member of the wall view,
// whose window the view creates hidden when it is first set up; the scene tree shows it.

#include <QDialog>

class CCameraSchemeLoopDlg : public QDialog {
    Q_OBJECT
public:
    CCameraSchemeLoopDlg();

    // Makes the dialog's window a modeless child of parent. False when it exists already.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

private:
    bool m_bCreated = false;
};
