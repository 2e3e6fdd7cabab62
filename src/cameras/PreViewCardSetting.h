#pragma once
// "回显设置": the network address (IP, mask, gateway, MAC) and output mode of one preview encoder
// card of the current processor. The strip's set button opens it for the strip's card. Apply
// sends the address and the mode to the card through the processor library and keeps the card's
// record in CPreviewCardTable, from which the strips take the card's address; OK applies and
// closes, but stays open when the apply failed, so nothing typed is lost.

#include "devices/contrl/ContrlTypes.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class CPreViewCardSetting;
}

// The four address texts of the dialog.
struct tagEncoderAddressTexts {
    QString strIp;
    QString strMac;
    QString strGateway;
    QString strMask;
};

// What keeps typed texts from being sent, in the order they are checked.
enum class EncoderAddressFault { None, Ip, Gateway, Mask, Mac };

// The record's addresses as the dialog shows them: dotted numbers, the MAC "%02X-..." (first
// pair from byte 21).
tagEncoderAddressTexts FormatEncoderAddress(const tagIPSLOTCARD_IP& record);
// The record of the typed texts for the encoder: four numbers 0..255 per address, six hex pairs
// of the MAC; a text of 32 characters or more does not fit the card's record. The first fault
// found (record untouched) or None.
EncoderAddressFault ParseEncoderAddress(const tagEncoderAddressTexts& texts, int encoderId, tagIPSLOTCARD_IP* record);
// The message for a fault in the interface language (English above index 1).
QString EncoderAddressMessage(EncoderAddressFault fault, int language);

class CPreViewCardSetting : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 472 };
    // The output modes of the combo, by item data.
    static constexpr const char* kModes[] = {"1280*720@60p", "1920*1080@30p"};
    // The texts are read into buffers of 32 characters with their terminator.
    static constexpr int kMaxText = 31;

    explicit CPreViewCardSetting(QWidget* parent = nullptr);
    ~CPreViewCardSetting() override;

    // The card's slot (0 or 1) and its encoder id; before the dialog runs.
    void SetCard(int index, int id);

    // Reads the card's addresses and mode from the processor into the controls.
    void OnInitDialog();
    int exec() override;
    // Checks the texts and sends them; the operator is told the outcome. True when the card took
    // the address.
    bool ApplySettings();
    void accept() override;

    QLineEdit* IpEdit() const;
    QLineEdit* MacEdit() const;
    QLineEdit* GatewayEdit() const;
    QLineEdit* MaskEdit() const;
    QComboBox* ModeCombo() const;
    QPushButton* ApplyButton() const;

private:
    tagEncoderAddressTexts Texts() const;

    std::unique_ptr<Ui::CPreViewCardSetting> ui;
    int nCardIndex = 0;
    int nEncoderId = 0;
};
