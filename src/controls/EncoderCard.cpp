/*
 * Lets the operator pick an input channel from a combo box and keeps the choice in m_nChannel.
 * Each show refills the box through ListChannels, which filters the records held since
 * construction and looks up their names in the signal-source store. The channel number travels as
 * item data, so OK reads it back without searching by name. SetChannel has to come before DoModal
 * for the bound entry to be preselected.
 */
#include "controls/EncoderCard.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"

#include "ui_EncoderCard.h"

#include <QPushButton>

namespace {

constexpr int kIpDecoderCard = 14;
constexpr int kSourceList = 1;

}  // namespace

CEncoderCard::CEncoderCard(std::vector<tagSourceRecord> records, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CEncoderCard>()), m_records(std::move(records))
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CEncoderCard::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CEncoderCard::~CEncoderCard() = default;

std::vector<tagEncoderChannel> CEncoderCard::ListChannels(const std::vector<tagSourceRecord>& records, int language)
{
    std::vector<tagEncoderChannel> channels;
    const CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    for (const tagSourceRecord& record : records) {
        if (record.nCardType != kIpDecoderCard)
            continue;
        QString name;
        // An input whose name lookup does not return 1 is left out, so the list can be shorter
        // than the number of matching cards.
        if (store.GetSourceName(kSourceList, language, record.nSlotId, &name) == 1)
            channels.push_back({name, record.nSlotId});
    }
    return channels;
}

QComboBox* CEncoderCard::ChannelBox() const
{
    return m_ui->id1750;
}

int CEncoderCard::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CEncoderCard::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CEncoderCard::OnInitDialog()
{
    QComboBox* box = m_ui->id1750;
    box->clear();
    for (const tagEncoderChannel& channel : ListChannels(m_records, GetLanguageIndex())) {
        box->addItem(channel.strName, channel.nChannel);
        // The last entry of the bound channel wins.
        if (channel.nChannel == m_nChannel)
            box->setCurrentIndex(box->count() - 1);
    }
    // A combo box selects its first entry by itself when it is filled. With channel 5 bound and
    // only 2 and 3 listed, entry 0 would look chosen, so the selection is cleared.
    if (box->count() > 0 && box->itemData(box->currentIndex()).toInt() != m_nChannel)
        box->setCurrentIndex(-1);
}

void CEncoderCard::OnOK()
{
    const int at = m_ui->id1750->currentIndex();
    // With nothing selected the old binding stays, and the dialog still ends with IDOK.
    if (at >= 0)
        m_nChannel = m_ui->id1750->itemData(at).toInt();
    accept();
}
