/*
 * Shows a stored message in a modal dialog and turns the answer into IDOK or IDCANCEL.
 * SetMessageText only stores the text; showEvent copies it into the text box, so a change made
 * while the dialog is visible appears at the next show.
 */
#include "controls/ErrorPanel.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"

#include "ui_ErrorPanel.h"

#include <QPushButton>

CErrorPanel::CErrorPanel(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CErrorPanel>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CErrorPanel::~CErrorPanel() = default;

void CErrorPanel::SetMessageText(const QString& text)
{
    m_strMessage = text;
}

QString CErrorPanel::GetShownText() const
{
    return m_ui->id2070->toPlainText();
}

int CErrorPanel::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CErrorPanel::showEvent(QShowEvent* event)
{
    m_ui->id2070->setPlainText(m_strMessage);
    QDialog::showEvent(event);
}
