#pragma once
// The picture values of one analogue input on the card panel: contrast, brightness, saturation
// and grey level, and the crops of its four edges, each a spin of 0..255. Every change goes to
// the processor at once (the panel has no upper-platform path); "重置" brings back the input's
// own values, "确定" hides the panel. A captionless popup of the chassis drawing, dragged by any
// point. Until an input is given (channel 0) it reads and sends nothing.

#include "sources/CardPopup.h"

#include "devices/contrl/ContrlTypes.h"

#include <memory>

class INvpParamDevice;

namespace Ui {
class CContrlPanelData_Video16;
}

class CContrlPanelData_Video16 : public CCardPopup {
    Q_OBJECT
public:
    enum { IDD = 463 };

    // Without a device the program's.
    explicit CContrlPanelData_Video16(QWidget* parent = nullptr, INvpParamDevice* device = nullptr);
    ~CContrlPanelData_Video16() override;

    int nChannel = 0;
    int nInputType = 0;
    int bInitialised = 0;  // the spins hold the device's values

    // The input and its type (9 or 10); its values into the spins (a refused read leaves them;
    // the plain read fills the four picture spins only).
    void LoadValues(int channel, int type);
    // The eight values to the input, the size 0; 0 (nothing sent) until bInitialised or without
    // an input.
    int ApplyValues();
    void OnReset();
    // The panel is offered: the processor is reached directly, not through the upper platform.
    bool ProcessorReached() const;

    QWidget* GetDlgItem(int id) const;

protected:
    std::vector<CardPicture> Connectors() const override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::CContrlPanelData_Video16> ui;
    INvpParamDevice& m_device;
    bool m_bShown = false;
};
