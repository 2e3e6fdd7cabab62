#pragma once
// "输入输出控制面板": the processor's chassis with its input or output cards (the drawing), the
// buttons that switch between inputs and outputs and between the two faces of the chassis. In
// upper-platform mode only the inputs can be browsed. Enter does not close it.

#include "app/DeviceRecords.h"
#include "devices/contrl/ContrlTypes.h"

#include <QDialog>

#include <map>
#include <memory>
#include <vector>

namespace Ui {
class CContrlPanel;
}

class CCardPanel;

class CContrlPanel : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 403 };

    explicit CContrlPanel(QWidget* parent = nullptr);
    ~CContrlPanel() override;

    // Before the dialog runs: two ports per output (a dual-output processor).
    void SetDualMode(int dual) { m_nDualMode = dual; }
    // Before the dialog runs: the cards the drawing shows (see CCardPanel::SetCards).
    void SetCards(std::vector<tagSourceRecord> inputs, std::map<int, tagOUTPUTSOURCE> outputs, int outputCardMode);

    void OnInitDialog();
    CCardPanel* Drawing() const;
    QWidget* GetDlgItem(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PlaceControls();

    std::unique_ptr<Ui::CContrlPanel> ui;
    int m_nDualMode = 0;
    bool m_bInitialised = false;
};
