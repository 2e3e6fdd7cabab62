#pragma once
// "美电WEBService": the settings of the MEbell web services (the switch, the address-service and
// camera-service URLs, the name of the top address and the user id) with the four logon fields,
// which travel through the dialog in hidden edits. The dialog edits a copy of the frame's record
// and writes no file; StoreSettings is what the opener does after OK.

#include "app/SettingRecords.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class CMebellServerConfig;
}

class CMebellServerConfig : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 522 };
    // Each text holds at most this many characters (a buffer of 256 with its terminator).
    static constexpr int kMaxText = 255;

    explicit CMebellServerConfig(QWidget* parent = nullptr);
    ~CMebellServerConfig() override;

    // The record shown; call before exec.
    void SetConfig(const tagWebServiceSettings& config);
    // The record as OK read it back (as given until then).
    const tagWebServiceSettings& GetConfig() const { return m_config; }

    QCheckBox* EnableBox() const;
    // The edit of a control id (1976 1977 1978 1979 1177 1181 1179 1180); null for another id.
    QLineEdit* Edit(int id) const;

    // The enable box turns all eight edits on or off.
    void OnEnable();
    void accept() override;

    // What the opener does after OK: the nine keys into [SoftWare] of the settings file and
    // "selected" = "3" into [3PartyPlantformEnable] of Config/TopPlant.ini, both or neither. False
    // when a file could not be written: the one that did not take the keys is told as put back,
    // and both files are left as they were; settingsWritten: whether the files took the keys.
    static bool StoreSettings(const QString& settingFile, const tagWebServiceSettings& config,
                              bool* settingsWritten = nullptr);
    // The frame's store: StoreSettings, then the record takes the settings once the settings file
    // holds them, and keeps what it held when it does not.
    static bool Store(tagWebServiceSettings* record, const QString& settingFile, const tagWebServiceSettings& config);

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CMebellServerConfig> ui;
    tagWebServiceSettings m_config;
};
