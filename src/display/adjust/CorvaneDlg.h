#pragma once
// "调整通道属性" of the Corvane splicing screens (protocols 21, 23 and 47): opening selects the
// chosen screens on the wall, each button then sends one command that the selected screens
// carry out, and closing releases them. The temperature models (23, 47) take the long frames
// and offer temperature, freeze, unit and menu controls in place of the colour gains and the
// motion compensation.

#include "display/adjust/RawScreenFrames.h"

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class CCorvaneDlg;
}

class CCorvaneDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 460 };
    explicit CCorvaneDlg(QWidget* parent = nullptr);
    // Releases the screens when that was not done yet.
    ~CCorvaneDlg() override;

    // Before exec. The temperature flag: 1 for protocols 23 and 47.
    void SetExtended(int extended) { m_target.bTemperature = extended != 0; }
    // The selected screens' numbers, row by row, and whether they are the whole wall.
    void SetScreens(std::vector<int> screens, bool wholeWall);
    void SetProtocol(int protocol) { m_nProtocol = protocol; }
    // Address mode, columns, rows, first and last row, first and last column: kept as given.
    void SetRange(const std::array<int, 7>& range) { m_range = range; }

    // Fills the strength list "0" to "100", selects the screens and shows the model's controls.
    void OnInitDialog();
    int exec() override;
    // Closing by OK, Cancel or the caption button releases the screens.
    void done(int result) override;

    // The control's command goes out (the strength list's with its chosen value).
    void OnButton(int id);

private:
    void Release();

    std::unique_ptr<Ui::CCorvaneDlg> m_ui;
    display::CorvaneTarget m_target;
    int m_nProtocol = 21;
    std::array<int, 7> m_range = {};
    bool m_bSelected = false;
};
