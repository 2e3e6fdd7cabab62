/*
 * Lets the operator pick one of three input slots and keeps the pick for the caller. SetParam
 * belongs before exec, which refills the box from the stored slot; only accept stores a new one,
 * so after Cancel GetParam still gives the old slot.
 */
#include "display/adjust/MitsubishiInputSelect.h"

#include "app/DialogUnits.h"

#include "ui_MitsubishiInputSelect.h"

CMITSUISBUSHIInputSelect::CMITSUISBUSHIInputSelect(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CMITSUISBUSHIInputSelect>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CMITSUISBUSHIInputSelect::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CMITSUISBUSHIInputSelect::~CMITSUISBUSHIInputSelect() = default;

QComboBox* CMITSUISBUSHIInputSelect::SlotBox() const
{
    return m_ui->id1974;
}

void CMITSUISBUSHIInputSelect::OnInitDialog()
{
    QComboBox* box = m_ui->id1974;
    box->clear();
    for (int slot = 1; slot <= 3; ++slot)
        box->addItem(QStringLiteral("SLOT %1").arg(slot), slot);
    // A stored slot outside 1 to 3 is not found, and index -1 leaves the box without a choice.
    box->setCurrentIndex(box->findData(m_nSlot));
}

int CMITSUISBUSHIInputSelect::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CMITSUISBUSHIInputSelect::accept()
{
    const QVariant slot = m_ui->id1974->currentData();
    if (slot.isValid())
        m_nSlot = slot.toInt();
    QDialog::accept();
}
