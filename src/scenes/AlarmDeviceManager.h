#pragma once
// The alarm devices of the current controller and the scenes their alarms call.
//
// Alarm boxes hang on serial ports, up to 16 inputs each. Every input may be linked to a scene
// (armed or not); the alarm polling thread asks each box which inputs are active, the manager
// keeps per box which of the 48 scene slots an armed, active input holds, and the scan hands out
// one held slot per interval, in rotation, with the alarm sound.
//
// One lock guards everything the configuration load replaces and the polling thread reads: the
// load runs on the user-interface thread whenever a controller's configuration is loaded, also
// while a polling thread runs. The serial exchange itself runs outside the lock.

#include "scenes/AlarmBoxWire.h"
#include "scenes/AlarmSound.h"
#include "scenes/AlarmWindowList.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <vector>

// One alarm box.
struct tagAlarmDevice {
    // The name a box whose section has no name key reads back.
    static constexpr const char* kUnnamed = "DeviceName";

    int ID = 0;  // bus address; its low byte goes into every request
    QString DeviceName;
    int COM = 0;  // serial port number, 1 is COM1
    int baudrate = 0;
    int DevAlarmStatus = 0;  // 1: the box is polled
};

// One input of a box linked to a scene.
struct tagAlarmSceneLink {
    int input = 0;       // 1..16
    int group = 0;       // screen group
    int sceneIndex = 0;  // scene id - 1, also the scene slot (0..47) the scan uses
    int armed = 0;       // 1 armed, 0 disarmed

    bool operator==(const tagAlarmSceneLink&) const = default;
};

struct tagAlarmSettings {
    int Count = 0;      // devices, as the file says
    int checktime = 0;  // seconds between two scans that may trigger
    int AlarmSoundStatus = 0;
    std::map<int, tagAlarmDevice> devices;  // by device key 1..8
    QString AlarmSoundFile;
};

class CAlarmDeviceManager {
public:
    static constexpr int kMaxDevices = 8;
    static constexpr int kSlots = 48;
    static constexpr int kInputs = 16;
    static constexpr int kTimeoutMs = 1000;

    static CAlarmDeviceManager* GetInstance();

    // Replaces the configuration with the controller's files: the alarm scene list and the
    // alarm configuration (devices, check time, sound, links). Every link is dropped first, so
    // that no link of the controller loaded before calls a scene. The alarm-window lists are
    // emptied; the slot states stay.
    void LoadConfig(QString scenesPath, QString configPath);
    // Writes the shared keys and the device's own: its section of the configuration and its
    // links. Count, DeviceName and the links' count are edited by hand and never written. A file
    // whose write fails is told (the status bar's "not written" notice): what it was to hold
    // stays in the program and goes with the next save that succeeds, whichever device that save
    // is for. False when a file was not written.
    bool SaveConfig(int deviceKey);
    // No slot held and the rotation from slot 0.
    void ResetChannelStates();

    int GetDeviceCount() const;
    // The key at position (0-based, key order); the last key past the end; 1 without devices.
    int GetDeviceKeyAt(int position) const;

    // Asks the box which inputs are active and takes its answer. 1 when it answered and at least
    // one input is active, else 0: a box switched off, a port that does not open, no answer, a
    // short reply or a wrong check byte leave the slots as they were. A stop ends the wait for
    // the answer early.
    int QueryDevice(int deviceKey, std::stop_token stop = {});
    // For each input 1..16 with a link of the device (its first link): slot [device][scene index]
    // becomes 1 when the input is active and the link armed, else 0; links outside the 48 slots
    // set nothing. 1 when some input is active.
    int ApplyInputMask(int deviceKey, std::uint16_t mask);
    // At most once per check time: the next held slot from the rotation, the input of its first
    // link and group 0; the alarm sound starts. 1 with a slot, else 0.
    int ScanChannels(int* input, int* group, int* slot);

    // Copies for the configuration dialog, and their way back.
    tagAlarmSettings GetSettings() const;
    void SetSettings(const tagAlarmSettings& settings);
    std::vector<tagAlarmSceneLink> GetLinks(int deviceKey) const;
    void SetLinks(int deviceKey, std::vector<tagAlarmSceneLink> links);

    // Slot states, for the tests and the dialog: device row is the key - 1.
    int SlotState(int deviceKey, int slot) const;
    void SetSlotState(int deviceKey, int slot, int value);
    int GetLastServedSlot() const;
    void SetLastServedSlot(int slot);

    // Where the scan reads the local time (tests give their own clock); null: the system's.
    void SetClock(std::function<QDateTime()> clock);
    CAlarmSound& Sound() { return m_sound; }

    QString GetScenesPath() const;
    QString GetConfigPath() const;

    // Replaces the three alarm-window lists with those of the file (scenes/AlarmWindowList.h);
    // a missing or damaged file leaves them empty.
    void LoadAlarmWindows(const QString& path);
    // The alarm-window list used with processor type 4, 2 or 5 (other types have none). The
    // alarm and remote threads read the lists while the configuration may replace them: both
    // go under one lock and hand out copies.
    void SetAlarmWindows(int processorType, std::vector<tagAlarmWindowRecord> records);
    std::vector<tagAlarmWindowRecord> AlarmWindows(int processorType) const;
    // The first record of the type's list whose key is `key`; false (out untouched) when none.
    bool FindAlarmWindow(int processorType, int key, tagAlarmWindowRecord* out) const;

private:
    CAlarmDeviceManager() = default;
    static int ListIndex(int processorType);
    // The stamp the interval test compares: a month weighs twelve days here, as the files'
    // check time was always measured.
    static qint64 Stamp(const QDateTime& t);
    QDateTime Now() const;
    int ApplyInputMaskLocked(int deviceKey, std::uint16_t mask);

    mutable std::mutex m_lock;  // every member below
    QString m_strScenesPath;
    QString m_strConfigPath;
    QDateTime m_lastScan;  // null: never
    std::vector<tagAlarmWindowRecord> m_alarmWindows[3];
    tagAlarmSettings m_settings;
    std::map<int, std::vector<tagAlarmSceneLink>> m_links;
    // The devices whose section, or whose links, a save asked for and no write has taken yet.
    std::set<int> m_pendingConfig;
    std::set<int> m_pendingScenes;
    int m_nLastServed = 0;
    int m_slotStates[kMaxDevices][kSlots] = {};
    int m_slotSummary[kSlots] = {};
    std::function<QDateTime()> m_clock;
    CAlarmSound m_sound;
};
