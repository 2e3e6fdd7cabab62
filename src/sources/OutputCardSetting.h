#pragma once
// The signal form of one output, chosen beside its connector on the card panel: CVBS or YPbPr
// for the convertible analogue cards (sent to the processor), DVI, HDMI or HDBaseT for outputs
// whose kind is only recorded on the client (the output table). A captionless popup of the
// chassis drawing, dragged by any point; OK applies, Cancel hides it.

#include "sources/CardPopup.h"

#include <memory>

namespace Ui {
class COutputCardSetting;
}

class CCardPanel;

class COutputCardSetting : public CCardPopup {
    Q_OBJECT
public:
    enum { IDD = 552 };

    explicit COutputCardSetting(QWidget* parent = nullptr);
    ~COutputCardSetting() override;

    // The output, its card type and whether the drawing shows two ports per output; fills the
    // list by type and selects the form the output has.
    void Init(int output, int type, int dual);
    // The drawing whose ports follow a change; not owned.
    void SetOwnerPanel(CCardPanel* panel) { m_pOwner = panel; }
    // OK: the selected form to the output (and its ports). A recorded form whose file write fails
    // is put back and told by the output table, and the popup stays open.
    void Apply();

    int Type() const { return m_nType; }
    int Output() const { return m_nOutput; }
    QWidget* GetDlgItem(int id) const;

protected:
    std::vector<CardPicture> Connectors() const override;

private:
    void UpdateOwnerPorts();

    std::unique_ptr<Ui::COutputCardSetting> ui;
    int m_nType = 0;
    int m_nDual = 0;
    int m_nOutput = 1;
    CCardPanel* m_pOwner = nullptr;
};
