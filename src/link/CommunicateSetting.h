#pragma once
// The communication settings of the current controller: how the client reaches it (network,
// serial line or the upper platform server), the options of the alarm linkage service, the
// outside platform's login and, below them, the search for processors on the LAN and the change
// of a processor's address.
//
// OK writes the [CtlSet] keys of Controllers\Config\setting.ini in one rewrite, then the
// controller list; when a write fails the operator is told, whatever was written is put back and
// the dialog stays open. The frame reads the settings again after OK.

#include "frame/FrameConfigFiles.h"
#include "frame/FrameSettings.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace Ui {
class CCommunicateSetting;
}

class CCommunicateSetting : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 278 };
    // Link kinds of SetLinkKind.
    enum { kLinkNetwork = 0, kLinkSerial = 1, kLinkServer = 2 };

    // settings: the frame's [CtlSet] block as it read it; comPorts: the machine's serial ports.
    CCommunicateSetting(const tagCommSettings& settings, const std::vector<tagComPortEntry>& comPorts,
                        QWidget* parent = nullptr);
    ~CCommunicateSetting() override;

    // The control of that id (as the form numbers them); null for none.
    QWidget* GetDlgItem(int id) const;
    QLineEdit* Edit(int id) const;
    QComboBox* Combo(int id) const;
    QPushButton* Button(int id) const;
    QCheckBox* Check(int id) const;
    QRadioButton* Radio(int id) const;

    // The current controller's record and the [CtlSet] values into the controls.
    void LoadControllerSettings();
    // 0 network: IP and port on, COM port and baud rate off; 1 serial: the reverse; 2 server:
    // all four off.
    void SetLinkKind(int kind);
    void FillComPortLists();
    void OnServerOption();
    void OnRelayPort();
    // Checks the typed ports, then writes everything OK stores. False (with the operator told and
    // nothing left changed) when a port is no number of 1..65535 or a file could not be written.
    bool SaveSettings();
    // The outside platform's login (processor type 4 only), saved to Config\TopPlant.ini.
    void OnPlatformServer();

    void accept() override;

private:
    void OnInitDialog();
    void FillBaudRates(QComboBox* combo);
    void FillProtocols();
    bool CheckTypedPort(int id, const QString& loaded);

    std::unique_ptr<Ui::CCommunicateSetting> ui;
    tagCommSettings m_settings;
    std::vector<tagComPortEntry> m_comPorts;
    // The port texts as loaded: a value the operator did not touch is written back as it was.
    QString m_strLoadedPort;
    QString m_strLoadedLocalPort;
};
