#pragma once
// "屏幕参数调整" of the screens of protocol 29: brightness, contrast and backlight steps, save,
// reset, VGA adjustment and splicing, each sent to the block the opener set. Brightness and
// contrast have a command byte per input kind of the clicked screen.

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class CSCREEN_PARAM_ADJUST;
}

class CSCREEN_PARAM_ADJUST : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 523 };
    explicit CSCREEN_PARAM_ADJUST(QWidget* parent = nullptr);
    ~CSCREEN_PARAM_ADJUST() override;

    void SetProtocol(int protocol) { m_nProtocol = protocol; }
    // The block address bytes and the input code of the clicked screen.
    void SetParam(std::uint8_t start, std::uint8_t end, int input);

    // The button's frame goes out; brightness and contrast send nothing for an input the
    // screens have no command for.
    void OnButton(int id);

private:
    std::unique_ptr<Ui::CSCREEN_PARAM_ADJUST> m_ui;
    int m_nProtocol = 29;
    std::uint8_t m_nStart = 0;
    std::uint8_t m_nEnd = 0;
    int m_nInput = 0;
};
