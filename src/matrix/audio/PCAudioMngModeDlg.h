#pragma once
// "音频卡模式": the application's audio mode, manual or automatic, and in automatic mode a single
// channel or mixing. OK makes the choice the application's and stores it.

#include <QDialog>

#include <memory>

namespace Ui {
class CPCAudioMngModeDlg;
}
class QRadioButton;

class CPCAudioMngModeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPCAudioMngModeDlg(QWidget* parent = nullptr);
    ~CPCAudioMngModeDlg() override;

    QRadioButton* ManualButton() const;
    QRadioButton* AutomaticButton() const;
    QRadioButton* SingleButton() const;
    QRadioButton* MixingButton() const;

private:
    // The channel choice means something in automatic mode only.
    void EnableChannelChoice(bool enable);
    void OnOK();

    std::unique_ptr<Ui::CPCAudioMngModeDlg> m_ui;
};
