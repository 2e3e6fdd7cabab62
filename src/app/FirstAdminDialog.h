#pragma once
// Asked when the user list is empty: the name and password (typed twice) of the first
// administrator, who is stored before anybody logs in. A new installation, or one whose user
// store was damaged and kept aside, gets its administrator this way and no built-in account.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CFirstAdminDialog : public QDialog {
    Q_OBJECT

public:
    explicit CFirstAdminDialog(QWidget* parent = nullptr);

    // Tells the operator of a damaged user store, then asks; true when the administrator was
    // stored (theApp.m_arrUsers holds it), false when the operator cancelled.
    static bool Run(QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QLineEdit* AgainEdit() const { return m_pAgain; }
    QPushButton* OkButton() const { return m_pOk; }

    void OnBnClickedOk();

private:
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QLineEdit* m_pAgain = nullptr;
    QPushButton* m_pOk = nullptr;
};
