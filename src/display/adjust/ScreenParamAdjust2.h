#pragma once
// "屏幕属性调整" of the screens of protocol 37, which take text commands: contrast, brightness
// (picture or video commands by the clicked screen's input), backlight level, colour gains and
// offsets and the automatic colour adjustment, each addressed to the block by four letters.

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class CSCREEN_PARAM_ADJUST2;
}

class CSCREEN_PARAM_ADJUST2 : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 560 };
    static constexpr int kProtocol = 37;

    explicit CSCREEN_PARAM_ADJUST2(QWidget* parent = nullptr);
    ~CSCREEN_PARAM_ADJUST2() override;

    // The block and the input code of the clicked screen.
    void SetParam(int firstCol, int lastCol, int firstRow, int lastRow, int input);

    // Backlight at 80 of 0..100.
    void OnInitDialog();
    int exec() override;

    // The button's command goes out; "应用" sends the backlight level, nothing outside 0..100.
    void OnButton(int id);

private:
    void Send(const std::string& command);

    std::unique_ptr<Ui::CSCREEN_PARAM_ADJUST2> m_ui;
    std::string m_strLetters = "aaaa";
    int m_nInput = 0;
};
