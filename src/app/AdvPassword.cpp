/*
 * Asks for the advanced password to enter configuration mode, or offers to leave it, depending on
 * theApp.m_nConfigMode when the dialog is built. The constructor picks one of the two faces by
 * hiding the other's controls, and the hidden OK button later tells the handlers which face is up.
 * A right password starts a short timer, and only its end sets mode 2 and closes the dialog.
 */
#include "app/AdvPassword.h"

#include "app/TessalyApp.h"

#include "ui_AdvPassword.h"

namespace {

// How long the confirmation stays in the caption before the dialog closes.
constexpr int kEnterPauseMs = 300;

}  // namespace

CAdvPassword::CAdvPassword(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CAdvPassword>())
{
    ui->setupUi(this);
    m_enterTimer.setSingleShot(true);
    m_enterTimer.setInterval(kEnterPauseMs);
    connect(&m_enterTimer, &QTimer::timeout, this, [this] {
        // The mode changes only now, so cancelling during the pause leaves it as it was.
        theApp.m_nConfigMode = 2;
        // The base done is called directly, since the override turns Accepted back into a call of
        // OnOK.
        QDialog::done(Accepted);
    });
    connect(ui->okButton, &QPushButton::clicked, this, &CAdvPassword::OnOK);
    connect(ui->exitButton, &QPushButton::clicked, this, &CAdvPassword::OnBnClickedExit);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CAdvPassword::reject);
    OnInitDialog();
}

CAdvPassword::~CAdvPassword() = default;

QLineEdit* CAdvPassword::PasswordEdit() const { return ui->edit1828; }
QLabel* CAdvPassword::PromptLabel() const { return ui->label1829; }
QPushButton* CAdvPassword::OkButton() const { return ui->okButton; }
QPushButton* CAdvPassword::ExitButton() const { return ui->exitButton; }
QPushButton* CAdvPassword::CancelButton() const { return ui->cancelButton; }

void CAdvPassword::OnInitDialog()
{
    // Mode 1 gets the password face; any other value gets the exit button instead.
    if (theApp.m_nConfigMode == 1) {
        ui->exitButton->hide();
        ui->okButton->setDefault(true);
        ui->okButton->setFocus();
        return;
    }
    ui->okButton->hide();
    ui->edit1828->hide();
    ui->label1829->hide();
    ui->exitButton->setDefault(true);
    ui->exitButton->setFocus();
}

void CAdvPassword::OnOK()
{
    // A second press during the pause would restart the timer. isHidden reports an explicit hide,
    // so it holds even before the dialog is shown.
    if (m_enterTimer.isActive() || ui->okButton->isHidden())
        return;
    if (!theApp.CheckAdvPassword(ui->edit1828->text())) {
        setWindowTitle(tr("密码不正确"));
        return;
    }
    setWindowTitle(tr("密码正确,进入配置预案"));
    m_enterTimer.start();
}

void CAdvPassword::OnBnClickedExit()
{
    // Leaving needs neither password nor pause.
    theApp.m_nConfigMode = 1;
    QDialog::done(Accepted);
}

void CAdvPassword::done(int result)
{
    // Enter is OK's, never a close: only the handlers above end the dialog with Accepted.
    if (result == Accepted) {
        // Accepted arriving here is treated as a press of the face's default button, so it cannot
        // skip the password check.
        if (ui->okButton->isHidden())
            OnBnClickedExit();
        else
            OnOK();
        return;
    }
    // Without the stop, a dialog cancelled during the pause could still switch the mode when the
    // timer fired.
    m_enterTimer.stop();
    QDialog::done(result);
}
