#pragma once
// The communication settings of the current controller: how the client reaches it (network,
// serial line or the upper platform server), the options of the alarm linkage service, the
// outside platform's login and, below them, the search for processors on the LAN and the change
// of a processor's address.
//
// OK writes the [CtlSet] keys of Controllers\Config\setting.ini in one rewrite, then the
// controller list; when a write fails the operator is told, whatever was written is put back and
// the dialog stays open. The frame reads the settings again after OK.

#include "app/ConfigFileRecords.h"
#include "app/SettingRecords.h"
#include "app/Threads.h"
#include "devices/contrl/ContrlTypes.h"
#include "link/ArpScan.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CARPListCtrl;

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
    // The platforms' own dialogs the page opens (the frame gives them; without them the buttons
    // do nothing): the outside platform's login, true when the operator accepted it, with the
    // platform version's text chosen (written with the login); the MEbell web services edited in
    // place, true when accepted.
    struct tagPlatformDialogs {
        std::function<bool(QWidget* parent, QString* versionText)> platformServer;
        std::function<bool(tagWebServiceSettings& settings, QWidget* parent)> mebellServer;
    };
    void SetPlatformDialogs(tagPlatformDialogs dialogs) { m_platformDialogs = std::move(dialogs); }
    // The outside platform's login (processor type 4 only), saved to Config\TopPlant.ini.
    void OnPlatformServer();
    // The MEbell web services ("美电服务器"): the frame's record edited, and after OK handed to
    // store (which keeps and writes it; false when it could not be written, and the operator is
    // told). Without a store the button does nothing.
    using WebServiceStore = std::function<bool(const tagWebServiceSettings&)>;
    void SetWebService(const tagWebServiceSettings& current, WebServiceStore store);
    void OnMebellServer();

    void accept() override;
    // Closing is refused while a scan runs (the buttons are off then).
    void reject() override;

    // ---- The LAN scan and the processor's address ----------------------------------------
    // How long a scan waits for answers, from its start.
    static constexpr int kScanMs = 5000;
    // What a scan uses; tests put their own in.
    struct tagScanHooks {
        std::function<std::vector<tagAdapterAddress>()> adapters;  // ReadAdapterAddresses when empty
        std::function<std::shared_ptr<IArpProber>()> prober;       // CArpProber when empty
        int nScanMs = kScanMs;
    };
    // Replaces the hooks and returns the ones before.
    static tagScanHooks SetScanHooks(tagScanHooks hooks);

    CARPListCtrl* ScanList() const;
    bool IsScanning() const { return m_bScanning; }
    bool IsExpanded() const { return m_bExpanded; }

    // "搜索": lists the processors of the client's own networks.
    void OnSearch();
    // "选择": the selected processor's address becomes the controller's.
    void OnSelect();
    // "高级>>" / "<<": shows or hides the address change, reading the connected processor's one.
    void OnAdvanced();
    // "更改设备IP": sends the address fields to the connected processor.
    void OnChangeDeviceIp();
    // A double click on a found processor puts its address and mask into the address fields.
    void OnListDblClk();
    // The MAC field follows the typed address.
    void OnIpEditChange();
    // -1 collapsed and centred on the screen (opening), 0 collapsed, 1 expanded.
    void ShowAdvanced(int mode);
    // Off while a scan runs: OK, Cancel, "搜索" and closing.
    void EnableScanControls(bool enable);
    // Lists a found processor once, with the mask of the scanned networks.
    void AddFoundDevice(const QString& ip, const QString& mac);
    // Checks the texts and asks the connected processor to take them. 0 when the address, the
    // gateway or the first port is not valid (nothing is sent), else 1.
    int ApplyIpConfig(const QString& ip, const QString& gateway, const QString& mac, const QString& mask,
                      const QString& port1, const QString& port2);
    // The processor's record of the texts (the second port is always the first + 1). False when the
    // address or the gateway is no valid address, or the first port is none IsValidPort1 takes.
    static bool BuildIpConfig(const QString& ip, const QString& gateway, const QString& mac, const QString& mask,
                              const QString& port1, tagIPMACConfig* out);
    // Four dot-separated numbers of 0..255 in a text of at least 8 characters; a field without
    // digits counts as 0.
    static bool IsValidIpText(const QString& text);
    // A first port whose second (the next number) is a port too: 1 .. 65534.
    static bool IsValidPort1(int nPort);
    // One of the baud rates the serial settings offer (1200 .. 115200).
    static bool IsOfferedBaudRate(int nBaudRate);

signals:
    // A scan has ended and the controls are back.
    void scanFinished();
    // The processor's address configuration was read (ok) or could not be.
    void ipConfigRead(bool ok);
    // The processor took the new configuration (accepted) or refused it.
    void ipConfigSent(bool accepted);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void StartArpScan();
    void OnScanFinished();
    void OnIpConfigSent(bool accepted, const QStringList& texts);
    // Runs a device call on a worker; `then` gets its result on the user-interface thread. False
    // when a call still runs.
    bool StartDeviceCall(const char* name, std::function<std::function<void(CCommunicateSetting&)>()> call);
    void FillBaudRates(QComboBox* combo);
    void FillProtocols();
    bool CheckTypedPort(int id, const QString& loaded);

    std::unique_ptr<Ui::CCommunicateSetting> ui;
    tagCommSettings m_settings;
    std::vector<tagComPortEntry> m_comPorts;
    // The port texts as loaded: a value the operator did not touch is written back as it was.
    QString m_strLoadedPort;
    QString m_strLoadedLocalPort;

    // The scan.
    std::vector<tagLocalAddress> m_localAddresses;
    uint32_t m_dwShownMask = 0;
    CCriticalSection m_csList;
    ThreadHandle m_scanWorker;
    bool m_bScanning = false;
    QTimer m_progressTimer;
    QElapsedTimer m_scanClock;
    int m_nScanMs = kScanMs;
    // The address change.
    ThreadHandle m_deviceWorker;
    bool m_bDeviceCall = false;
    bool m_bExpanded = false;
    QSize m_szFull;
    // Lets results that arrive after the dialog is gone find nothing to report to.
    std::shared_ptr<CCommunicateSetting*> m_self;
    tagWebServiceSettings m_webService;
    WebServiceStore m_storeWebService;
    tagPlatformDialogs m_platformDialogs;
};

// 0..15 for '0'-'9', 'a'-'f' and 'A'-'F'; 0 for any other character.
int HexDigitValue(QChar c);
