/*
 * Edits one channel's physical number and name in a modal dialog. The public fields carry the
 * data: SetChannel fills them, DoModal copies them into the edits, and accept copies the edits
 * back once the m_take callback, if set, has agreed. SetChannel and SetTake therefore have to run
 * before DoModal, and GetChannel gives the new values after IDOK; after a cancel it still gives
 * the preset ones.
 */
#include "matrix/ModifyMatrixChannelProp.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Prompt.h"

#include "ui_ModifyMatrixChannelProp.h"

#include <QRegularExpressionValidator>

CModifyMatrixChannelProp::CModifyMatrixChannelProp(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CModifyMatrixChannelProp>())
{
    ui->setupUi(this);
    // The physical channel is a number: the edit takes digits only.
    ui->id2076->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui->id2076));
    connect(ui->id1, &QPushButton::clicked, this, &CModifyMatrixChannelProp::accept);
    connect(ui->id2, &QPushButton::clicked, this, &CModifyMatrixChannelProp::reject);
    ApplyDialogTemplate(this);
}

CModifyMatrixChannelProp::~CModifyMatrixChannelProp() = default;

void CModifyMatrixChannelProp::SetChannel(int channelId, int physicalId, const QString& name)
{
    nChannelId = channelId;
    nPhysicalId = physicalId;
    strName = name;
}

void CModifyMatrixChannelProp::GetChannel(int* physicalId, QString& name) const
{
    *physicalId = nPhysicalId;
    name = strName;
}

int CModifyMatrixChannelProp::DoModal()
{
    // Filling the edits at each run replaces text left over from an earlier, cancelled one.
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CModifyMatrixChannelProp::OnInitDialog()
{
    ui->id2115->setEnabled(false);
    ui->id2115->setText(QString::number(nChannelId));
    ui->id2076->setText(QString::number(nPhysicalId));
    ui->id2075->setText(strName);
}

void CModifyMatrixChannelProp::accept()
{
    // Digits only reach the edit, but a number too long for an int still reads as 0.
    const int physical = ui->id2076->text().toInt();
    const QString name = ui->id2075->text();
    if (m_take) {
        const QString refusal = m_take(physical, name);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            ui->id2075->setFocus();
            // Leaving before QDialog::accept keeps exec running, and the fields still hold the old
            // values.
            return;
        }
    }
    // The fields change only here, so a refusal or a cancel cannot leave them half updated.
    nPhysicalId = physical;
    strName = name;
    QDialog::accept();
}

QWidget* CModifyMatrixChannelProp::GetDlgItem(int id) const
{
    switch (id) {
    case 2115: return ui->id2115;
    case 2076: return ui->id2076;
    case 2075: return ui->id2075;
    case 1: return ui->id1;
    case 2: return ui->id2;
    default: return nullptr;
    }
}
