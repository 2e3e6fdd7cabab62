#pragma once
// "屏幕参数调整" of the screens of protocols 5 and 17: position and fan, firmware version, the
// screens' own save and, under protocol 5, the defog with its strength. Each button sends its
// frame (RawScreenFrames.h) to the block the opener set.

#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class COpenScreenParaCtrl;
}

class COpenScreenParaCtrl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 384 };
    explicit COpenScreenParaCtrl(QWidget* parent = nullptr);
    ~COpenScreenParaCtrl() override;

    // Before exec: 5 or 17, and the block address bytes.
    void SetProtocol(int protocol) { m_nProtocol = protocol; }
    void SetAddress(std::uint8_t start, std::uint8_t end);

    // Disables "本机保存" under protocol 17 and puts the defog strength at 128 of 0..255.
    void OnInitDialog();
    int exec() override;

    // The button's frame goes out.
    void OnButton(int id);

private:
    std::unique_ptr<Ui::COpenScreenParaCtrl> m_ui;
    int m_nProtocol = 5;
    std::uint8_t m_nStart = 0;
    std::uint8_t m_nEnd = 0;
};
