#pragma once
// Sets the output timing of one output channel of the mixed-matrix processor. The opener reads
// the channel's timing from the processor, gives it with the channel's output type, runs the
// dialog and, after IDOK, stores the type, the entry and the timing the processor took. The
// dialog sends the timing itself, on "应用" or "确定".
//
// Once the processor took a timing the dialog ends with IDOK even on "取消", and its results are
// the last timing the processor took: the opener's records then follow the processor. A timing
// no output can be driven with is refused with a message and not sent.

#include "app/ResolutionTiming.h"
#include "devices/contrl/ContrlTypes.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QTimer;

namespace Ui {
class COutputChannelResoluteDlg;
}

class COutputChannelResoluteDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 395 };
    // How long "确定" shows "OK" before the dialog closes.
    static constexpr int kCloseDelayMs = 500;

    explicit COutputChannelResoluteDlg(QWidget* parent = nullptr);
    ~COutputChannelResoluteDlg() override;

    // The channel's timing as the processor reports it, and its output type. Before the dialog
    // opens.
    void SetChannelTiming(const tagOUTPUT_CHANNL_RESOLUTION& timing, int nOutputType);
    // After IDOK: the output type, the entry's id and the refresh rate of the timing taken.
    void GetResult(int* pOutputType, int* pIndex, int* pRefresh) const;
    // After IDOK: the record the processor took.
    void GetChannelTiming(tagOUTPUT_CHANNL_RESOLUTION* pTiming) const;

    // Sends the boxes as the channel's timing by the output type; 1 when the processor took it.
    int ApplyTiming();

    // "应用", "确定", "取消" and "恢复".
    void OnApply();
    void OnOk();
    void OnCancel();
    void OnRestore();
    void reject() override;

    QWidget* GetDlgItem(int id) const;
    // The trackbar's tooltip for its position.
    QString TrackbarTipText() const;

    tagOUTPUT_CHANNL_RESOLUTION m_ChannelTiming;
    int m_nOutputType = 0;
    int m_nResolutionIndex = 0;
    int m_nRefresh = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void ShowTimingRecord(const tagRESOLUTION_TIMING& entry);
    void ShowChannelRecord(const tagOUTPUT_CHANNL_RESOLUTION& record);
    void ShowEntryLabel(int id);
    void SetTrackbar(int position);
    void OnOutputTypeClicked(int type);
    void OnTrackbarMoved(int position);
    tagRESOLUTION_TIMING ReadBoxes() const;

    std::unique_ptr<Ui::COutputChannelResoluteDlg> ui;
    bool m_bInitialised = false;
    // The last timing the processor took.
    bool m_bApplied = false;
    tagOUTPUT_CHANNL_RESOLUTION m_AppliedTiming;
    int m_nAppliedType = 0;
    int m_nAppliedIndex = 0;
    int m_nAppliedRefresh = 0;
    QTimer* m_closeTimer = nullptr;
    QButtonGroup* m_types = nullptr;
};
