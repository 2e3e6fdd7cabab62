#pragma once
// The routes of one audio card of the processor as a crossbar of inputs and outputs. The source
// tree reads the card's channel map (CAudioCardLayout::ReadChannelMap), gives the dialog the card
// and runs it modally.
//
// In this form the dialog names the card and changes no route.

#include <QDialog>

class CAudioMatrixSwitchDlgEx : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 493 };

    explicit CAudioMatrixSwitchDlgEx(QWidget* parent = nullptr);
    void SetChannel(int channel);
    int GetChannel() const { return m_nChannel; }

private:
    int m_nChannel = 0;
};
