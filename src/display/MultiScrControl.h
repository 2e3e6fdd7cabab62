#pragma once
// The screen control parameters: the screen protocol of each of the four screen groups, chosen
// from the protocols of the table the operator may use. OK puts the choice into the screen
// control settings in memory; the caller makes it last.

#include <QDialog>

#include <memory>

namespace Ui {
class CMultiScrControl;
}
class QComboBox;

class CMultiScrControl : public QDialog {
    Q_OBJECT
public:
    explicit CMultiScrControl(QWidget* parent = nullptr);
    ~CMultiScrControl() override;

    // The box of group 0..3 (null for another).
    QComboBox* GroupBox(int group) const;

private:
    void OnOK();

    std::unique_ptr<Ui::CMultiScrControl> m_ui;
};
