#pragma once
// "通道类型配置": which kind of signal (HDMI, DVI or HDBaseT) arrives at one processor input. The
// list opens on the kind the input table keeps for the channel (HDMI for one it does not know or
// a code it does not list); "应用" stores the chosen kind in the table, which writes it at once.

#include <QDialog>

#include <memory>

namespace Ui {
class CHDMIImageConfig;
}

class CHDMIImageConfig : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 576 };

    explicit CHDMIImageConfig(QWidget* parent = nullptr);
    ~CHDMIImageConfig() override;

    // Called before the dialog shows.
    void SetChannel(int channel) { m_nChannel = channel; }

    void OnInitDialog();
    // "应用": the selected kind's code for the channel, then closes with OK.
    void OnApply();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CHDMIImageConfig> ui;
    int m_nChannel = 0;
    bool m_bInitialised = false;
};
