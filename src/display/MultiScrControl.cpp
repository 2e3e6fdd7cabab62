#include "display/MultiScrControl.h"

#include "app/DialogUnits.h"
#include "app/Language.h"
#include "display/ScreenCtrlSettings.h"

#include "ui_MultiScrControl.h"

#include <QPushButton>

CMultiScrControl::CMultiScrControl(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CMultiScrControl>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CMultiScrControl::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    const CScreenCtrlSettings* settings = CScreenCtrlSettings::GetInstance();
    const int language = GetLanguageIndex();
    for (int group = 0; group < kScreenGroups; ++group) {
        QComboBox* box = GroupBox(group);
        for (const auto& [id, protocol] : settings->GetProtocolTable()) {
            if (protocol.bEnable)
                box->addItem(protocol.Name(language), id);
        }
        // A protocol the operator may not use any more stays chosen until another is picked.
        const int chosen = settings->GetGroupProtocol(group);
        if (box->findData(chosen) < 0)
            box->addItem(QString::number(chosen), chosen);
        box->setCurrentIndex(box->findData(chosen));
    }
}

CMultiScrControl::~CMultiScrControl() = default;

QComboBox* CMultiScrControl::GroupBox(int group) const
{
    QComboBox* const boxes[kScreenGroups] = {m_ui->comboGroup1, m_ui->comboGroup2, m_ui->comboGroup3,
                                             m_ui->comboGroup4};
    return group >= 0 && group < kScreenGroups ? boxes[group] : nullptr;
}

void CMultiScrControl::OnOK()
{
    CScreenCtrlSettings* settings = CScreenCtrlSettings::GetInstance();
    for (int group = 0; group < kScreenGroups; ++group) {
        const QVariant id = GroupBox(group)->currentData();
        if (id.isValid())
            settings->SetGroupProtocol(group, id.toInt());
    }
    accept();
}
