#pragma once
// The forwarding settings of the local platform service (user, password, forwarding address and
// port) read from the service when the dialog opens and sent back by "应用", whose result shows
// in the caption ("OK" or "Error"); "重启服务器" restarts the service. Everything goes through
// CLocalPlatform; the dialog keeps nothing after it closes.
//
// User-interface thread only.

#include <QDialog>

#include <memory>

class CLocalPlatform;
class QLineEdit;
class QPushButton;

namespace Ui {
class CLocalPlatformConfig;
}

class CLocalPlatformConfig : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 555 };

    explicit CLocalPlatformConfig(CLocalPlatform& platform, QWidget* parent = nullptr);
    ~CLocalPlatformConfig() override;

    // "应用": the form to the service; the dialog stays open.
    void OnApply();
    void OnRestartService();
    // No control reaches these two.
    void OnStartService();
    void OnStopService();

    QLineEdit* UserEdit() const;
    QLineEdit* PasswordEdit() const;
    QLineEdit* ForwardIpEdit() const;
    QLineEdit* PortEdit() const;
    QPushButton* ApplyButton() const;
    QPushButton* RestartButton() const;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CLocalPlatformConfig> ui;
    CLocalPlatform& m_platform;
};
