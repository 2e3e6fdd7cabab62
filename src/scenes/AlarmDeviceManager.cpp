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
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& list : m_alarmWindows)
        list.clear();
}

int CAlarmDeviceManager::ListIndex(int processorType)
{
    switch (processorType) {
    case 4:
        return 0;
    case 2:
        return 1;
    case 5:
        return 2;
    default:
        return -1;
    }
}

void CAlarmDeviceManager::SetAlarmWindows(int processorType, std::vector<tagAlarmWindowRecord> records)
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_alarmWindows[index] = std::move(records);
}

std::vector<tagAlarmWindowRecord> CAlarmDeviceManager::AlarmWindows(int processorType) const
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return m_alarmWindows[index];
}

bool CAlarmDeviceManager::FindAlarmWindow(int processorType, int key, tagAlarmWindowRecord* out) const
{
    const int index = ListIndex(processorType);
    if (index < 0)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const tagAlarmWindowRecord& record : m_alarmWindows[index]) {
        if (record[0] == key) {
            if (out)
                *out = record;
            return true;
        }
    }
    return false;
}
