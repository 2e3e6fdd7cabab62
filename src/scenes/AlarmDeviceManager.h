#pragma once
// The alarm devices of the current controller and the scenes their alarms call.

#include <QString>

class CAlarmDeviceManager {
public:
    static CAlarmDeviceManager* GetInstance();

    // Replaces the configuration with the controller's files: the alarm scene list and the
    // alarm configuration (devices, check time, sound, scene bindings).
    void LoadConfig(QString scenesPath, QString configPath);

    QString GetScenesPath() const { return m_strScenesPath; }
    QString GetConfigPath() const { return m_strConfigPath; }

private:
    CAlarmDeviceManager() = default;

    QString m_strScenesPath;
    QString m_strConfigPath;
};
