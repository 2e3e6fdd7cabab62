/*
 * Asks for the first administrator and reports success only once that account has been created.
 * Run shows the dialog modally, and OnBnClickedOk hands the three typed texts to
 * CLoginController::CreateFirstAdmin, whose result decides whether the dialog closes. The dialog
 * does no checking of its own, so a refusal leaves it open for another try.
 */
#include "app/FirstAdminDialog.h"

#include "app/LoginController.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CFirstAdminDialog::CFirstAdminDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(LoginText("设置管理员", "設置管理員", "First administrator"));
    auto* intro = new QLabel(LoginText("用户列表为空。请设置第一个管理员的用户名和口令，口令输入两次。",
                                       "用戶列表爲空。請設置第一個管理員的用戶名和口令，口令輸入兩次。",
                                       "The user list is empty. Set the name and the password of the first "
                                       "administrator; type the password twice."),
                             this);
    intro->setWordWrap(true);

    m_pName = new QLineEdit(this);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pAgain = new QLineEdit(this);
    m_pAgain->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(LoginText("用户名:", "用戶名:", "User name:"), m_pName);
    form->addRow(LoginText("口  令:", "口  令:", "Password:"), m_pPassword);
    form->addRow(LoginText("确认口令:", "確認口令:", "Password again:"), m_pAgain);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(LoginText("确定", "確定", "OK"), QDialogButtonBox::AcceptRole);
    m_pOk->setDefault(true);
    QPushButton* cancel = buttons->addButton(LoginText("取消", "取消", "Cancel"), QDialogButtonBox::RejectRole);
    // Connected to the button's click, not to the box's accepted signal, so pressing OK cannot
    // close the dialog before the administrator is created.
    connect(m_pOk, &QPushButton::clicked, this, &CFirstAdminDialog::OnBnClickedOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

bool CFirstAdminDialog::Run(QWidget* parent)
{
    // Comes before the dialog, so the operator hears of a damaged store before being asked for a
    // new administrator.
    CLoginController::TellRegistryProblems();
    CFirstAdminDialog dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

void CFirstAdminDialog::OnBnClickedOk()
{
    if (CLoginController::CreateFirstAdmin(m_pName->text(), m_pPassword->text(), m_pAgain->text())) {
        accept();
        return;
    }
    // After a refusal the name stays and both passwords are emptied, since hidden text cannot be
    // corrected by sight.
    m_pPassword->clear();
    m_pAgain->clear();
    m_pPassword->setFocus();
}
