#pragma once
// What the name dialogs share: the caller presets an id and a name, runs DoModal and on IDOK
// takes the edited name back; OK first copies the name edit into the name. None of them stores
// anything itself.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class CNameDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the controls (OnInitDialog), runs the dialog; IDOK or IDCANCEL.
    int DoModal();
    // DoModal; on IDOK the edited name goes to *name. True on IDOK.
    bool Ask(QString* name);
    virtual void OnInitDialog() = 0;
    void accept() override;

    int m_nId = 0;
    QString m_strName;

protected:
    using QDialog::QDialog;
    // The form is laid out in dialog units; nameEdit is the edit OK reads, ok and cancel end the
    // dialog.
    void SetUpForm(QLineEdit* nameEdit, QPushButton* ok, QPushButton* cancel);

private:
    QLineEdit* m_pNameEdit = nullptr;
};
