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
    setWindowTitle(QStringLiteral("设置管理员"));
    auto* intro = new QLabel(QStringLiteral("用户列表为空。请设置第一个管理员的用户名和口令，口令输入两次。"), this);
    intro->setWordWrap(true);

    m_pName = new QLineEdit(this);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pAgain = new QLineEdit(this);
    m_pAgain->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("用户名:"), m_pName);
    form->addRow(QStringLiteral("口  令:"), m_pPassword);
    form->addRow(QStringLiteral("确认口令:"), m_pAgain);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    m_pOk->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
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
    m_pPassword->clear();
    m_pAgain->clear();
    m_pPassword->setFocus();
}
