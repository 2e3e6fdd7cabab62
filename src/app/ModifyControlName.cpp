/*
 * Shows a numbered item's id and name, lets the operator edit the name and returns it through Ask.
 */
#include "app/ModifyControlName.h"

#include "ui_ModifyControlName.h"

CModifyControlName::CModifyControlName(QWidget* parent)
    : CNameDialog(parent), m_ui(std::make_unique<Ui::CModifyControlName>())
{
    m_ui->setupUi(this);
    SetUpForm(m_ui->id1872, m_ui->id1, m_ui->id2);
}

CModifyControlName::~CModifyControlName() = default;

bool CModifyControlName::Edit(int id, QString* name, QWidget* parent)
{
    CModifyControlName dialog(parent);
    // Must come before Ask, whose DoModal calls OnInitDialog and copies the preset name and id
    // into the form.
    dialog.SetIdAndName(id, *name);
    return dialog.Ask(name);
}

void CModifyControlName::SetIdAndName(int id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

void CModifyControlName::OnInitDialog()
{
    m_ui->id1872->setText(m_strName);
    m_ui->id1871->setText(QString::number(m_nId));
    m_ui->id1871->setEnabled(false);
}
