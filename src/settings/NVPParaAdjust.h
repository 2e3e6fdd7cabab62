#pragma once
// "视频属性": the video parameters of one input of the processor (its picture size, shown only,
// its contrast, brightness, saturation, grey level and edge cropping). The source tree sets
// nChannel and ResendInputCuts, runs it modally and after OK reads LastParams.
//
// The values go by the path INvpParamDevice names: the network SDK on the upper platform (no
// crops, nothing read back), else the processor library's extended or plain calls, which set,
// wait for the card and read back. The wait runs on a timer, never blocking the user-interface
// thread; the buttons and spins are off until the read-back is in.

#include "devices/contrl/ContrlTypes.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class CNumSpinCtrl;
class INvpParamDevice;
class QLineEdit;

namespace Ui {
class CNVPParaAdjust;
}

class CNVPParaAdjust : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 461 };
    // The waits between a set and its read-back, in ms.
    enum { kOkWaitMs = 500, kApplyWaitMs = 200 };

    // Without a device the program's.
    explicit CNVPParaAdjust(QWidget* parent = nullptr, INvpParamDevice* device = nullptr);
    ~CNVPParaAdjust() override;

    int nChannel = 0;
    int bInitialised = 0;  // the controls hold the device's values
    tagNVPParamConfig LastParams;  // the record last applied and read back (upper platform: sent)
    // Once the processor has read back the input's new picture size: the wall sends the cut of
    // every window showing the input again (input, height, width). Empty: no wall to tell.
    std::function<void(int input, int height, int width)> ResendInputCuts;

    // Runs then after ms milliseconds; the program's runs it on a timer of the dialog (at once
    // for 0). Tests give their own.
    using Waiter = std::function<void(int ms, std::function<void()> then)>;
    void SetWaiter(Waiter waiter);

    // Fills the controls with what the device gives for channel (a refused read leaves them).
    void LoadParams(int channel);
    // Sends the controls' values; on the processor's paths waits wait ms, reads back into
    // LastParams and then calls done. 0 (and nothing sent) until bInitialised, or while an apply
    // waits.
    int ApplyParams(int wait, std::function<void()> done = {});
    void OnResetDefaults();
    void OnApply();
    void OnOK();
    // An apply waits for its read-back.
    bool IsApplying() const { return m_bApplying; }
    // Cancel: closes, unless a set waits for its read-back; what was applied stays.
    void reject() override;

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void SetApplying(bool applying);
    // Every edit of the group above limit reads "128".
    static void HoldEdits(std::initializer_list<QLineEdit*> edits, int limit);
    tagNVPParamConfig RecordFromControls() const;
    void ShowSize(int width, int height);
    // Contrast, brightness, saturation, grey, then the crops left, right, top, bottom.
    std::array<CNumSpinCtrl*, 8> ValueSpins() const;

    std::unique_ptr<Ui::CNVPParaAdjust> ui;
    INvpParamDevice& m_device;
    Waiter m_waiter;
    bool m_bShown = false;
    bool m_bApplying = false;
};
