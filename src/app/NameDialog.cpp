/*
 * Runs a name dialog from preset to result: DoModal fills the controls and blocks, accept copies
 * the edit and may ask the taker, and Ask hands the name back only on IDOK.
 */
#include "app/NameDialog.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Prompt.h"

#include <QLineEdit>
#include <QPushButton>

int CNameDialog::DoModal()
{
    // Called here, not from a constructor, so the id and name preset after construction reach the
    // controls.
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CNameDialog::Ask(QString* name)
{
    if (DoModal() != IDOK)
        return false;
    *name = m_strName;
    return true;
}

void CNameDialog::accept()
{
    if (m_pNameEdit)
        m_strName = m_pNameEdit->text();
    if (m_fnTake) {
        const QString refusal = m_fnTake(m_strName);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            if (m_pNameEdit)
                m_pNameEdit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

void CNameDialog::SetUpForm(QLineEdit* nameEdit, QPushButton* ok, QPushButton* cancel)
{
    m_pNameEdit = nameEdit;
    connect(ok, &QPushButton::clicked, this, &CNameDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CNameDialog::reject);
    ApplyDialogTemplate(this);
}
