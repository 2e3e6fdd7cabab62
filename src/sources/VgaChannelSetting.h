#pragma once
// "VGA输入卡属性设置:": the sampling of one VGA input (contrast, brightness, frequency, phase and
// the sampled area). The channel is loaded on the first timer tick after the dialog shows; until
// then nothing is written, so the spins settling during set-up send nothing. "应用", OK and the
// end of a spin's scroll write the settings; "恢复默认" has the card go back to its own sampling
// and shows it with the middle contrast, brightness and phase, written only when applied.

#include <QDialog>

#include <memory>

namespace Ui {
class CVgaChannelSetting;
}

class CVgaChannelSetting : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 279 };

    explicit CVgaChannelSetting(QWidget* parent = nullptr);
    ~CVgaChannelSetting() override;

    // Called before the dialog shows.
    int SetChannel(int channel);
    int Channel() const { return m_nChannel; }
    // The first load has finished.
    bool IsReady() const { return m_bReady != 0; }
    // "恢复默认" is waiting for the card to settle.
    bool IsResetPending() const { return m_bResetPending; }

    // Reads the channel into the edits; a failed read leaves them as they were (false).
    bool Load();
    // Writes the edits to the channel (ready and a channel only).
    void Apply();
    // "应用": an odd sample width or height is lowered to even first, then applied.
    void OnApplyButton();
    void OnOK();
    void OnRestoreDefaults();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void EvenSampleSize();
    void ShowConfig(int contrast, int brightness, int frequency, int phase, int left, int width, int top, int height);
    void FinishReset();

    std::unique_ptr<Ui::CVgaChannelSetting> ui;
    int m_nChannel = -1;
    int m_bReady = 0;
    int m_nTimerId = 0;
    bool m_bInitialised = false;
    bool m_bResetPending = false;
};
