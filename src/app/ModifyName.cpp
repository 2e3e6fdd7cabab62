/*
 * Shows an item's id beside its name and edits the name, optionally storing it through a taker on
 * OK.
 */
#include "app/ModifyName.h"

#include "ui_ModifyName.h"

CModifyName::CModifyName(QWidget* parent) : CNameDialog(parent), m_ui(std::make_unique<Ui::CModifyName>())
{
    m_ui->setupUi(this);
    SetUpForm(m_ui->id1581, m_ui->id1, m_ui->id2);
}

CModifyName::~CModifyName() = default;

bool CModifyName::Edit(int id, QString* name, QWidget* parent, NameTaker take)
{
    CModifyName dialog(parent);
    dialog.SetName(id, *name);
    dialog.m_fnTake = std::move(take);
    return dialog.Ask(name);
}

void CModifyName::SetName(int id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

// Gives the edit's text as of the last OK, or the name from SetName when OK was never chosen.
void CModifyName::GetResult(int* id, QString& name) const
{
    *id = m_nId;
    name = m_strName;
}

void CModifyName::OnInitDialog()
{
    m_ui->id1579->setText(QString::number(m_nId));
    m_ui->id1581->setText(m_strName);
}
