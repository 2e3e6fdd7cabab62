#pragma once
// The login of the video platform's server (the MingSoft platform): address, port, user name,
// password, the local MAC text, the switch "使用平台" and the platform version. OK stores them in
// the application's platform login block (theApp.g_PlatformLogin) and makes the outside platform's
// kind the MingSoft one; the caller saves the block with the version chosen (ChosenVersion), in
// one write. Cancel changes nothing.

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class CMonitorTopPlantDlg;
}

class CMonitorTopPlantDlg : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 469 };

    explicit CMonitorTopPlantDlg(QWidget* parent = nullptr);
    ~CMonitorTopPlantDlg() override;

    QLineEdit* AddressEdit() const;
    QLineEdit* PortEdit() const;
    QLineEdit* UserEdit() const;
    QLineEdit* PasswordEdit() const;
    QLineEdit* MacEdit() const;
    QCheckBox* EnableBox() const;
    QComboBox* VersionCombo() const;

    void accept() override;
    // The MingSoft platform's version OK took: 2 for 2.9, 1 for 2.8 (CMingSoftPlatform::VersionText).
    int ChosenVersion() const { return m_nVersion; }

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CMonitorTopPlantDlg> ui;
    int m_nVersion = 2;
};
