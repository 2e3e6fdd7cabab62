#pragma once
// The camera polling-list dialog: for a signal number, the cameras to show one after another.
// A member of the wall view, whose window the view creates hidden when it is first set up.

#include <QDialog>

class CCameraSceneLoopDlg : public QDialog {
    Q_OBJECT
public:
    CCameraSceneLoopDlg();

    // Makes the dialog's window a modeless child of parent. False when it exists already.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

private:
    bool m_bCreated = false;
};
