#pragma once
// Binds an encoder card to one of the processor's IP decoder-card input channels: the named
// type-14 inputs of the current controller, in list order, the bound one chosen.

#include "app/DeviceRecords.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

namespace Ui {
class CEncoderCard;
}
class QComboBox;

// One entry of the channel list.
struct tagEncoderChannel {
    QString strName;
    int nChannel = 0;
};

class CEncoderCard : public QDialog {
    Q_OBJECT
public:
    // records: the current controller's inputs as the frame holds them.
    explicit CEncoderCard(std::vector<tagSourceRecord> records, QWidget* parent = nullptr);
    ~CEncoderCard() override;

    // The inputs of type 14 whose channel has a name in signal-source list 1 for the language,
    // in list order.
    static std::vector<tagEncoderChannel> ListChannels(const std::vector<tagSourceRecord>& records, int language);

    // The bound input channel: set before the run, changed by OK with an entry chosen.
    void SetChannel(int nChannel) { m_nChannel = nChannel; }
    int GetChannel() const { return m_nChannel; }
    // Runs modally: IDOK or IDCANCEL. Each run fills the list anew.
    int DoModal();

    QComboBox* ChannelBox() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnOK();

    std::unique_ptr<Ui::CEncoderCard> m_ui;
    std::vector<tagSourceRecord> m_records;
    int m_nChannel = 0;
};
