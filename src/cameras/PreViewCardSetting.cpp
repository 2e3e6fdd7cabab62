/*
 * Moves one encoder card's addresses and output mode between the processor and the dialog's
 * controls. Opening reads the card's record and turns it into texts; applying parses the texts
 * back into a record, sends that, then sends the mode, and last updates the shared card table. The
 * free functions at the top convert and check without touching the dialog. SetCard has to come
 * before exec, because its encoder id selects the card that is read and written, and its index
 * selects the table entry.
 */
#include "cameras/PreViewCardSetting.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/PreviewCardTable.h"
#include "app/Prompt.h"
#include "app/WholeCharacterFields.h"
#include "cameras/IPCardText.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlPreviewEncoders.h"

#include "ui_PreViewCardSetting.h"

#include <cstring>

namespace {

constexpr uint kSetOkText = 1212;      // "设置成功!!"
constexpr uint kSetFailedText = 1213;  // "设置失败!!"

// The bytes are held in reverse of the order shown: 01 02 03 04 05 06 in memory reads
// "06-05-04-03-02-01".
QString MacDashText(const uint8_t (&held)[6])
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", held[5], held[4], held[3], held[2], held[1], held[0]);
}

bool Fits(const QString& text)
{
    return text.size() <= CPreViewCardSetting::kMaxText;
}

}  // namespace

tagEncoderAddressTexts FormatEncoderAddress(const tagIPSLOTCARD_IP& record)
{
    tagEncoderAddressTexts texts;
    texts.strIp = ipcardtext::DottedText(record.dwIP);
    texts.strMac = MacDashText(record.byMAC);
    texts.strGateway = ipcardtext::DottedText(record.dwGateway);
    texts.strMask = ipcardtext::DottedText(record.dwMask);
    return texts;
}

EncoderAddressFault ParseEncoderAddress(const tagEncoderAddressTexts& texts, int encoderId, tagIPSLOTCARD_IP* record)
{
    // Filled locally and copied out only after the last check, so a fault in a later field cannot
    // leave the caller a half-parsed record.
    tagIPSLOTCARD_IP parsed;
    parsed.nChannel = encoderId;
    // The length is tested first, so an overlong text counts as a fault of its own field even if
    // its numbers would parse.
    if (!Fits(texts.strIp) || !ipcardtext::ParseDotted(texts.strIp, &parsed.dwIP))
        return EncoderAddressFault::Ip;
    if (!Fits(texts.strGateway) || !ipcardtext::ParseDotted(texts.strGateway, &parsed.dwGateway))
        return EncoderAddressFault::Gateway;
    if (!Fits(texts.strMask) || !ipcardtext::ParseDotted(texts.strMask, &parsed.dwMask))
        return EncoderAddressFault::Mask;
    if (!Fits(texts.strMac) || !ipcardtext::ParseMac(texts.strMac, parsed.byMAC))
        return EncoderAddressFault::Mac;
    *record = parsed;
    return EncoderAddressFault::None;
}

QString EncoderAddressMessage(EncoderAddressFault fault, int language)
{
    // Index 1 picks the traditional text, anything above it English, and 0 or less falls to the
    // simplified one.
    const auto text = [language](const char* simplified, const char* traditional, const char* english) {
        return QString::fromUtf8(language > 1 ? english : language == 1 ? traditional : simplified);
    };
    switch (fault) {
    case EncoderAddressFault::Ip:
        return text("IP 地址参数错误!", "IP 地址參數錯誤!", "Bad IP Format!");
    case EncoderAddressFault::Gateway:
        return text("网关 IP 地址参数错误!", "網關 IP 地址參數錯誤!", "Bad Gateway IP Format!");
    case EncoderAddressFault::Mask:
        return text("子网掩码参数错误!", "子網掩碼參數錯誤!", "Bad Subnet Mask Format!");
    case EncoderAddressFault::Mac:
        return text("MAC 地址参数错误!", "MAC 地址參數錯誤!", "Bad MAC Format!");
    case EncoderAddressFault::None: break;
    }
    return {};
}

CPreViewCardSetting::CPreViewCardSetting(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CPreViewCardSetting>())
{
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->okButton, &QPushButton::clicked, this, &CPreViewCardSetting::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CPreViewCardSetting::reject);
    connect(ui->button1733, &QPushButton::clicked, this, [this] { ApplySettings(); });
}

// Defined here, where the generated Ui class is complete; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
CPreViewCardSetting::~CPreViewCardSetting() = default;

QLineEdit* CPreViewCardSetting::IpEdit() const { return ui->edit1858; }
QLineEdit* CPreViewCardSetting::MacEdit() const { return ui->edit1862; }
QLineEdit* CPreViewCardSetting::GatewayEdit() const { return ui->edit1868; }
QLineEdit* CPreViewCardSetting::MaskEdit() const { return ui->edit1869; }
QComboBox* CPreViewCardSetting::ModeCombo() const { return ui->combo1178; }
QPushButton* CPreViewCardSetting::ApplyButton() const { return ui->button1733; }

void CPreViewCardSetting::SetCard(int index, int id)
{
    nCardIndex = index;
    nEncoderId = id;
}

void CPreViewCardSetting::OnInitDialog()
{
    ui->combo1178->clear();
    // The item data is the position in kModes, and that number is what ApplySettings sends as the
    // mode, so reordering kModes changes what the card is told.
    for (int mode = 0; mode < static_cast<int>(std::size(kModes)); ++mode)
        ui->combo1178->addItem(QString::fromLatin1(kModes[mode]), mode);
    // Entry 0 stays selected when the mode cannot be read or matches no entry.
    ui->combo1178->setCurrentIndex(0);
    for (QLineEdit* edit : {ui->edit1858, ui->edit1862, ui->edit1868, ui->edit1869})
        edit->setEnabled(true);
    tagIPSLOTCARD_IP record;
    // Tells the read which encoder is meant, so it must be set before the call.
    record.nChannel = nEncoderId;
    if (HT_GetJPGEncoderIP(g_lDeviceHandle, &record)) {
        char mode[kEncoderModeTextSize] = {};
        if (HT_GetJPGEncoderMode(g_lDeviceHandle, nEncoderId, mode)) {
            const QString text = QString::fromLatin1(mode);
            // The card's text need only contain an entry's text: one holding "1920*1080@30p"
            // anywhere selects entry 1. The first match wins.
            for (int i = 0; i < ui->combo1178->count(); ++i) {
                if (text.contains(ui->combo1178->itemText(i))) {
                    ui->combo1178->setCurrentIndex(i);
                    break;
                }
            }
        }
    } else {
        // A card that could not be read shows zero addresses.
        record = tagIPSLOTCARD_IP();
    }
    const tagEncoderAddressTexts texts = FormatEncoderAddress(record);
    ui->edit1858->setText(texts.strIp);
    ui->edit1862->setText(texts.strMac);
    ui->edit1868->setText(texts.strGateway);
    ui->edit1869->setText(texts.strMask);
}

int CPreViewCardSetting::exec()
{
    // Refills the controls on each run, so texts left from an earlier run are replaced by what the
    // card reports.
    OnInitDialog();
    return QDialog::exec();
}

tagEncoderAddressTexts CPreViewCardSetting::Texts() const
{
    // The order must follow the members of tagEncoderAddressTexts (IP, MAC, gateway, mask); all
    // four are strings, so a swap would still compile.
    return {ui->edit1858->text(), ui->edit1862->text(), ui->edit1868->text(), ui->edit1869->text()};
}

bool CPreViewCardSetting::ApplySettings()
{
    const tagEncoderAddressTexts texts = Texts();
    tagIPSLOTCARD_IP record;
    // All four texts are checked before anything is sent, so a typing fault leaves both card and
    // table unchanged.
    const EncoderAddressFault fault = ParseEncoderAddress(texts, nEncoderId, &record);
    if (fault != EncoderAddressFault::None) {
        ShowPrompt(EncoderAddressMessage(fault, GetLanguageIndex()));
        return false;
    }
    // The address goes first; if it is refused, the mode is not sent and the table keeps its old
    // entry.
    if (!HT_SetJPGEncoderIP(g_lDeviceHandle, &record)) {
        ShowPrompt(LoadResourceString(kSetFailedText));
        return false;
    }
    // The card's answer to the mode says nothing the operator could act on.
    HT_SetJPGEncoderMode(g_lDeviceHandle, nEncoderId, ui->combo1178->currentData().toInt());
    // The table gets the texts as typed, without the mask.
    tagPreviewCardInfo info;
    SetFixedText(info.szIP, texts.strIp);
    SetFixedText(info.szMac, texts.strMac);
    SetFixedText(info.szGateway, texts.strGateway);
    CPreviewCardTable::GetInstance().SetCard(nCardIndex, info);
    ShowPrompt(LoadResourceString(kSetOkText));
    return true;
}

void CPreViewCardSetting::accept()
{
    // This sends the settings even if the apply button has just done so.
    if (ApplySettings())
        QDialog::accept();
}
