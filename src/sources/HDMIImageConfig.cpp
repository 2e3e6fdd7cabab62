/*
 * Lets the operator choose the signal kind of one input and keeps the choice in the shared
 * CInputTable. SetChannel must come before the first show, because that show fills the list and
 * selects the stored code. Apply writes the selected item's code back under the same channel and
 * closes the dialog; cancel leaves the table alone.
 */
#include "sources/HDMIImageConfig.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/InputTable.h"

#include "ui_HDMIImageConfig.h"

CHDMIImageConfig::CHDMIImageConfig(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CHDMIImageConfig>())
{
    ui->setupUi(this);
    connect(ui->id1, &QPushButton::clicked, this, &CHDMIImageConfig::OnApply);
    connect(ui->id2, &QPushButton::clicked, this, &CHDMIImageConfig::reject);
    ApplyDialogTemplate(this);
}

CHDMIImageConfig::~CHDMIImageConfig() = default;

QWidget* CHDMIImageConfig::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CHDMIImageConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps a later show from refilling the list.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CHDMIImageConfig::OnInitDialog()
{
    QComboBox* list = ui->id2096;
    list->clear();
    list->addItem(QStringLiteral("HDMI"), 1);
    list->addItem(QStringLiteral("DVI"), 2);
    list->addItem(QStringLiteral("HDBASE"), 3);
    list->setCurrentIndex(0);
    // Starting at 1 selects HDMI if GetValue leaves the variable alone. A code not in the list
    // makes findData return -1, and index 0 set above stays.
    int code = 1;
    CInputTable::GetInstance().GetValue(m_nChannel, &code);
    const int stored = list->findData(code);
    if (stored >= 0)
        list->setCurrentIndex(stored);
}

void CHDMIImageConfig::OnApply()
{
    const int index = ui->id2096->currentIndex();
    if (index >= 0)
        CInputTable::GetInstance().SetValue(m_nChannel, ui->id2096->itemData(index).toInt());
    accept();
}
