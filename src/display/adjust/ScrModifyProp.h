#pragma once
// "透雾和低照度" of the screens of protocol 27: defog and low light, each one frame to every
// screen of the group.

#include <QDialog>

#include <memory>

namespace Ui {
class CScrModifyProp;
}

class CScrModifyProp : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 508 };
    explicit CScrModifyProp(QWidget* parent = nullptr);
    ~CScrModifyProp() override;

    void SetProtocol(int protocol) { m_nProtocol = protocol; }
    void OnButton(int id);

private:
    std::unique_ptr<Ui::CScrModifyProp> m_ui;
    int m_nProtocol = 27;
};
