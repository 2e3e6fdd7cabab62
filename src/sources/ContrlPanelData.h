#pragma once
// One input card of the card panel: its picture, and for a VGA card the sampling of the channel
// (contrast, frequency, phase and the sampled area) with reset and apply; for the cards that take
// one, an EDID file written to the channel. A captionless popup of the chassis drawing, dragged
// by any point. Apply sends only after a reset on this panel, so that values read from a card
// that is still settling are never written back.

#include "sources/CardPopup.h"

#include <memory>

namespace Ui {
class CContrlPanelData;
}

class CContrlPanelData : public CCardPopup {
    Q_OBJECT
public:
    enum { IDD = 404 };

    explicit CContrlPanelData(QWidget* parent = nullptr);
    ~CContrlPanelData() override;

    // The card's channel and type, and a second pair; a channel of -1 has type 0. The controls
    // shown follow the type.
    void SetCardInfo(int channel, int type, int channel2, int type2);
    // A VGA card's sampling into the spins; other cards and failed reads leave them.
    void LoadVgaConfig(int channel);
    // "应用" (and a spin let go): the spins to the channel, once a reset was done here.
    void OnApply();
    // "重置": the card samples by itself again; after it settles the panel reads it, shows the
    // middle contrast, brightness and phase, and lets Apply through.
    void OnReset();
    bool IsResetPending() const { return m_bResetPending; }
    // "EDID": a file chosen by the operator written to the channel, the result in a prompt.
    void OnEdid();

    int Channel() const { return m_nChannel; }
    int CardType() const { return m_nType; }
    QWidget* GetDlgItem(int id) const;

protected:
    std::vector<CardPicture> Connectors() const override;

private:
    void ShowControlsForType();
    void FinishReset();

    std::unique_ptr<Ui::CContrlPanelData> ui;
    int m_nChannel = 1;
    int m_nType = 1;
    int m_nChannel2 = -1;
    int m_nType2 = 0;
    bool m_bResetDone = false;
    bool m_bResetPending = false;
};
