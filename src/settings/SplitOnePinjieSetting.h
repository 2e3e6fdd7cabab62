#pragma once
// The output resolution of the single splicing processor: a trackbar over the SDI timing table
// and a refresh rate of 30 or 60 Hz (60 only for 720 lines). "确定" sends width, height and rate;
// when the processor takes them the frame's panel record 0 takes the size (through
// ISpliceScreenContext) and the dialog closes, else it stays open. Escape is "取消".

#include "settings/SpliceScreenContext.h"
#include "settings/SpliceScreenTable.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CSplitOnePinjieSetting;
}

class CSplitOnePinjieSetting : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 569 };

    explicit CSplitOnePinjieSetting(ISpliceScreenContext& context, QWidget* parent = nullptr);
    ~CSplitOnePinjieSetting() override;

    // The rates a height offers, the one of rate selected (none when none matches).
    void FillRefresh(int height, int rate);
    void OnTrackbarMoved(int position);
    // "确定".
    void OnOK();
    // The trackbar's tooltip for its position: "%dx%d" of the SDI entry there.
    QString TrackbarTipText() const;

    QWidget* GetDlgItem(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::CSplitOnePinjieSetting> ui;
    ISpliceScreenContext& m_context;
};
