#include "settings/OutputChannelLogPhyMap.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/WholeCharacterFields.h"

#include "ui_OutputChannelLogPhyMap.h"

COutputChannelLogPhyMap::COutputChannelLogPhyMap(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::COutputChannelLogPhyMap>())
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    ui->spinChannel->SetBuddy(ui->editChannel);
    ui->spinChannel->SetRange32(kMinChannel, kMaxChannel);
    connect(ui->buttonOk, &QPushButton::clicked, this, &COutputChannelLogPhyMap::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &COutputChannelLogPhyMap::reject);
}

COutputChannelLogPhyMap::~COutputChannelLogPhyMap() = default;

QWidget* COutputChannelLogPhyMap::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void COutputChannelLogPhyMap::SetRecord(const tagMixOutput& record)
{
    m_record = record;
    ui->editId->setText(ui->editId->text() + QString::number(record.nLogical));
    ui->spinChannel->SetPos32(record.nPhysical);
    ui->editName->setText(record.Name());
}

void COutputChannelLogPhyMap::accept()
{
    bool error = false;
    const int channel = ui->spinChannel->GetPos32(&error);
    m_record.nPhysical = error ? kMinChannel : channel;
    m_record.SetName(CutWholeCharacters(ui->editName->text(), tagMixOutput::kNameChars - 1));
    QDialog::accept();
}
