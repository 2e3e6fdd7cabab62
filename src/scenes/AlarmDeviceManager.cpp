#include "scenes/AlarmDeviceManager.h"

CAlarmDeviceManager* CAlarmDeviceManager::GetInstance()
{
    static CAlarmDeviceManager manager;
    return &manager;
}

void CAlarmDeviceManager::LoadConfig(QString scenesPath, QString configPath)
{
    m_strScenesPath = scenesPath;
    m_strConfigPath = configPath;
}
