#pragma once
// The advanced password dialog: switches the running session into the configuration mode
// (theApp.m_nConfigMode 2) with the advanced password, and out of it again ("退出", mode 1). The
// outcome shows in the caption; a wrong password keeps the dialog open. The frame's command sets
// the session's user type from the mode after OK.

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class CAdvPassword;
}

class CAdvPassword : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 467 };

    explicit CAdvPassword(QWidget* parent = nullptr);
    ~CAdvPassword() override;

    QLineEdit* PasswordEdit() const;
    QLabel* PromptLabel() const;
    QPushButton* OkButton() const;
    QPushButton* ExitButton() const;
    QPushButton* CancelButton() const;

    // OK (and Enter in mode 1): the right password enters the configuration mode after a short
    // pause in which the caption says so; a wrong one only says so.
    void OnOK();
    // "退出": leaves the configuration mode.
    void OnBnClickedExit();

    void done(int result) override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CAdvPassword> ui;
    // The pause between the caption's confirmation and the close.
    QTimer m_enterTimer;
};
