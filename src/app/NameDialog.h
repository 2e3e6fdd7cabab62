#pragma once
// What the name dialogs share: the caller presets an id and a name, runs DoModal and on IDOK
// takes the edited name back; OK first copies the name edit into the name. None of them stores
// anything itself; a caller that stores the name as OK is chosen hands a taker, whose refusal the
// dialog shows while it stays open.

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// Stores the name OK was chosen with: empty when it was taken, else why it was refused, for the
// operator.
using NameTaker = std::function<QString(const QString& name)>;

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
    // Asked by OK with the edited name before the dialog closes, to store it. An answer that is
    // not empty says why the name was refused: it is shown to the operator and the dialog stays
    // open for another name.
    NameTaker m_fnTake;

protected:
    using QDialog::QDialog;
    // The form is laid out in dialog units; nameEdit is the edit OK reads, ok and cancel end the
    // dialog.
    void SetUpForm(QLineEdit* nameEdit, QPushButton* ok, QPushButton* cancel);

private:
    QLineEdit* m_pNameEdit = nullptr;
};
