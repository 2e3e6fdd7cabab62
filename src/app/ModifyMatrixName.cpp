/*
 * Lets the operator edit a preset name and can have a taker store it before the dialog closes.
 */
#include "app/ModifyMatrixName.h"

#include "ui_ModifyMatrixName.h"

CModifyMatrixName::CModifyMatrixName(QWidget* parent)
    : CNameDialog(parent), m_ui(std::make_unique<Ui::CModifyMatrixName>())
{
    m_ui->setupUi(this);
    SetUpForm(m_ui->id1730, m_ui->id1, m_ui->id2);
}

CModifyMatrixName::~CModifyMatrixName() = default;

bool CModifyMatrixName::Edit(int id, QString* name, QWidget* parent, NameTaker take)
{
    CModifyMatrixName dialog(parent);
    dialog.SetItem(id, *name);
    // Set before Ask, as accept calls it while the dialog runs; an empty taker accepts any name.
    dialog.m_fnTake = std::move(take);
    return dialog.Ask(name);
}

void CModifyMatrixName::SetItem(int id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

void CModifyMatrixName::OnInitDialog()
{
    m_ui->id1730->setText(m_strName);
}
