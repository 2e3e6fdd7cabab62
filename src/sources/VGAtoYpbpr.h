#pragma once
// "VGA<->YPBPR": switches an analogue input between the VGA and the YPbPr signal form. The list
// opens on the form the input reports (VGA when it cannot be read); OK writes the chosen form
// and, once the device took it, says "OK" in the caption for a moment and closes. A refused
// write leaves the dialog open.

#include <QDialog>

#include <memory>

namespace Ui {
class CVGAtoYpbpr;
}

class CVGAtoYpbpr : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 399 };

    explicit CVGAtoYpbpr(QWidget* parent = nullptr);
    ~CVGAtoYpbpr() override;

    // The input channel and its mixed-matrix device (0: none); called before the dialog shows.
    void SetChannel(int channel, int device);

    void OnInitDialog();
    void OnOK();

    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CVGAtoYpbpr> ui;
    int m_nChannel = 0;
    int m_nDevice = 0;
    bool m_bInitialised = false;
};
