#pragma once
// The alarm device manager on configuration files of a test's own folder, put back to an empty
// configuration, the system's clock and the usual player afterwards (it lives for the program).

#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "support/TestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

class AlarmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_now = QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0));
        Manager().SetClock([this] { return m_now; });
        Manager().ResetChannelStates();
    }

    void TearDown() override
    {
        Manager().Sound().StopAll();
        Manager().Sound().SetPlayer(QStringLiteral("aplay"), {QStringLiteral("-q")});
        Manager().SetClock(nullptr);
        Manager().LoadConfig(m_folder.File(QStringLiteral("none.ini")), m_folder.File(QStringLiteral("none.ini")));
        Manager().ResetChannelStates();
        platform::DropProfileCache();
    }

    static CAlarmDeviceManager& Manager() { return *CAlarmDeviceManager::GetInstance(); }

    // Writes the two files (INI texts) under Config/ and loads them.
    void Load(const QByteArray& config, const QByteArray& scenes, const QString& folder = QStringLiteral("Config"))
    {
        ASSERT_TRUE(m_folder.Write(folder + QStringLiteral("/alarm_config.ini"), config));
        ASSERT_TRUE(m_folder.Write(folder + QStringLiteral("/alarmscenelist.ini"), scenes));
        Manager().LoadConfig(m_folder.File(folder + QStringLiteral("/alarmscenelist.ini")),
                             m_folder.File(folder + QStringLiteral("/alarm_config.ini")));
    }

    // The slots of device 1 that are held.
    static std::vector<int> HeldSlots(int deviceKey = 1)
    {
        std::vector<int> held;
        for (int s = 0; s < CAlarmDeviceManager::kSlots; ++s)
            if (Manager().SlotState(deviceKey, s))
                held.push_back(s);
        return held;
    }

    testsupport::TempFolder m_folder;
    QDateTime m_now;
};
