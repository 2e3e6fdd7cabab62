#pragma once
// The alarm configuration: per alarm box its serial port, line speed, bus address, whether it is
// polled, and the scene linked to each of its inputs with the link armed or not; for all boxes
// the scan interval and the alarm sound. The dialog edits the alarm device manager's
// configuration; Apply (and OK) stores it for the box selected at that moment and writes it with
// CAlarmDeviceManager::SaveConfig. Changes applied stay even when the dialog is then cancelled;
// a box's changes not applied are lost when another box is selected.
//
// The rows of the list are the box's links in stored order; they change only the links that
// exist, never add or remove one.

#include "scenes/AlarmDeviceManager.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Ui {
class CAlarmConfig;
}

class CReportCtrl;
class CSpinButtonCtrl;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAlarmConfig : public QDialog {
    Q_OBJECT
public:
    // Asks the operator for a wave file, starting in folder; empty when cancelled.
    using SoundFileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

    // The caption Apply shows when the sound is on without a file.
    // What the device list shows for a box: its stored name, or "报警设备 <key>" for a box the
    // configuration file leaves unnamed.
    static QString DeviceListText(const QString& storedName, int key);

    static constexpr const char* kNoSoundFileCaption = QT_TR_NOOP("选择一个声音文件 !!!");

    // ports: the frame's serial ports ("COM3"); controllerFolder: where the sound file chooser
    // starts.
    CAlarmConfig(CAlarmDeviceManager* manager, const QStringList& ports, const QString& controllerFolder,
                 QWidget* parent = nullptr);
    ~CAlarmConfig() override;

    int DoModal();
    void SetSoundFileChooser(SoundFileChooser chooser) { m_chooser = std::move(chooser); }

    QComboBox* DeviceList() const;
    CReportCtrl* LinkList() const;
    QComboBox* PortList() const;
    QComboBox* SpeedList() const;
    QLineEdit* AddressEdit() const;
    CSpinButtonCtrl* AddressSpin() const;
    QComboBox* IntervalList() const;
    QRadioButton* DetectionOnRadio() const;
    QRadioButton* DetectionOffRadio() const;
    QRadioButton* SoundOffRadio() const;
    QRadioButton* SoundOnRadio() const;
    QPushButton* SoundFileButton() const;
    QPushButton* ApplyButton() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;

    // The box of that key in the controls and its links in the list.
    void ShowDevice(int deviceKey);
    // Stores the controls into the selected box and the shared settings, and writes them.
    void OnApply();
    void OnOK();
    // The chosen file, its letter case kept, becomes the sound file (written by the next Apply).
    void OnChooseSoundFile();

    // The list's rows into the links they show: row n sets the scene index (the decimal value of
    // its scene text - 1; a text without a number gives -1) and the armed flag of the n-th link.
    // Rows beyond the links change nothing.
    static void TakeRows(const QStringList& sceneTexts, const std::vector<bool>& armed,
                         std::vector<tagAlarmSceneLink>* links);

private:
    static QString AskSoundFile(QWidget* parent, const QString& folder);
    int SelectedDeviceKey() const;

    std::unique_ptr<Ui::CAlarmConfig> m_ui;
    CAlarmDeviceManager* m_pManager;
    QString m_strControllerFolder;
    SoundFileChooser m_chooser;
    QButtonGroup* m_detection;
    QButtonGroup* m_sound;
};
