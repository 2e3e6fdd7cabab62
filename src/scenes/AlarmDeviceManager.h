#pragma once
// The alarm devices of the current controller and the scenes their alarms call.

#include <QString>

#include <array>
#include <mutex>
#include <vector>

// A window an alarm opens, as the alarm-window lists keep it: [0] the alarm channel (the key),
// [1]..[4] the cut of the input as horizontal start, vertical start, width, height, [5]..[8] the
// window (processor type 4: left, top, right, bottom in wall pixels; types 2 and 5: first column,
// first row, last column, last row), [9] the panel, [10] the input.
using tagAlarmWindowRecord = std::array<int, 12>;

class CAlarmDeviceManager {
public:
    static CAlarmDeviceManager* GetInstance();

    // Replaces the configuration with the controller's files: the alarm scene list and the
    // alarm configuration (devices, check time, sound, scene bindings). The alarm-window lists
    // are emptied.
    void LoadConfig(QString scenesPath, QString configPath);

    QString GetScenesPath() const { return m_strScenesPath; }
    QString GetConfigPath() const { return m_strConfigPath; }

    // The alarm-window list used with processor type 4, 2 or 5 (other types have none). The
    // alarm and remote threads read the lists while the configuration may replace them: both
    // go under one lock and hand out copies.
    void SetAlarmWindows(int processorType, std::vector<tagAlarmWindowRecord> records);
    std::vector<tagAlarmWindowRecord> AlarmWindows(int processorType) const;
    // The first record of the type's list whose key is `key`; false (out untouched) when none.
    bool FindAlarmWindow(int processorType, int key, tagAlarmWindowRecord* out) const;

    // Every alarm channel back to quiet, after the alarm configuration changed. The channel states
    // belong to the polling of the alarm boxes, which keeps none yet.
    void ResetChannelStates() {}

private:
    CAlarmDeviceManager() = default;
    static int ListIndex(int processorType);

    QString m_strScenesPath;
    QString m_strConfigPath;
    mutable std::mutex m_lock;  // the alarm-window lists
    std::vector<tagAlarmWindowRecord> m_alarmWindows[3];
};
