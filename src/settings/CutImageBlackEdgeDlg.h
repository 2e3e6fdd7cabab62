#pragma once
// "剪切图像黑边": the part of a Korvath 500 channel's picture that is kept, cutting black edges
// off: horizontal start and width, vertical start and height. The dialog opens on the channel's
// crop; "应用" sends a crop that lies within the channel's output size (else it says the
// values are invalid and sends nothing), OK does the same and closes once the processor took
// it, "复位" sends the whole frame at once.

#include <QDialog>

#include <memory>

namespace Ui {
class CCutImageBlackEdgeDlg;
}

class CCutImageBlackEdgeDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 575 };

    explicit CCutImageBlackEdgeDlg(QWidget* parent = nullptr);
    ~CCutImageBlackEdgeDlg() override;

    // The output channel and the width and height of its output resolution; before the dialog
    // shows.
    void SetChannel(int channel, int maxWidth, int maxHeight);

    void OnInitDialog();
    // True when the processor took the crop.
    bool OnApply();
    void OnOK();
    void OnReset();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CCutImageBlackEdgeDlg> ui;
    int m_nChannel = 0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    bool m_bInitialised = false;
};
