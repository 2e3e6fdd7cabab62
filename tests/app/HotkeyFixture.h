/*
 * Lets tests drive CHotkeyManager without claiming real system hot keys. The manager is a single
 * shared instance, so the fixture saves its path, owner and registrar, swaps in its own, and
 * empties the hot-key map and conflict text both before and after each test. A test chooses which
 * combinations fail through the registrar's sets, then reads the outcome from its map or from the
 * ini file.
 */
#pragma once
// What the hot-key tests share: the manager pointed at a scratch xcode_config.ini and at a
// registrar of the test's own, put back afterwards.

#include "app/HotkeyManager.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace hotkeytest {

// Registers what it is asked to, except the combinations it is told another program holds
// (1409) or that fail otherwise.
class RecordingRegistrar : public platform::IHotkeyRegistrar {
public:
    struct Entry {
        const QObject* owner;
        unsigned modifiers;
        unsigned vk;
    };

    // A refused call leaves the map untouched. A combination in both sets reports the held error,
    // as that is checked first, and registering an id again replaces its entry.
    long RegisterHotKey(QObject* owner, int id, unsigned modifiers, unsigned vk) override
    {
        if (held.count({modifiers, vk}))
            return platform::kErrorHotkeyAlreadyRegistered;
        if (broken.count({modifiers, vk}))
            return platform::kErrorNotSupported;
        registered[id] = Entry{owner, modifiers, vk};
        return platform::kHotkeyOk;
    }
    long UnregisterHotKey(QObject* owner, int id) override
    {
        // Entries are keyed by id alone, so the owner is compared too: another owner gets the
        // not-registered error and the entry stays.
        const auto it = registered.find(id);
        if (it == registered.end() || it->second.owner != owner)
            return platform::kErrorHotkeyNotRegistered;
        registered.erase(it);
        return platform::kHotkeyOk;
    }

    std::map<int, Entry> registered;
    // Pairs are modifiers first, then vk.
    std::set<std::pair<unsigned, unsigned>> held;
    std::set<std::pair<unsigned, unsigned>> broken;
};

class HotkeyTest : public ::testing::Test {
protected:
    HotkeyTest()
        : m_manager(CHotkeyManager::GetInstance()), m_savedPath(m_manager.GetIniPath()),
          m_savedOwner(m_manager.GetOwnerWindow())
    {
        m_manager.SetIniPath(IniPath());
        m_manager.SetOwnerWindow(&m_owner);
        m_manager.m_mapHotkeys.clear();
        m_manager.m_strConflicts.clear();
        m_savedRegistrar = CHotkeyManager::SetRegistrar(&m_registrar);
    }
    ~HotkeyTest() override
    {
        // This body runs before the members are destroyed, so the manager lets go of m_registrar
        // and m_owner while both still exist.
        CHotkeyManager::SetRegistrar(m_savedRegistrar);
        m_manager.m_mapHotkeys.clear();
        m_manager.m_strConflicts.clear();
        m_manager.SetIniPath(m_savedPath);
        m_manager.SetOwnerWindow(m_savedOwner);
    }

    QString IniPath() const { return m_folder.File(QStringLiteral("xcode_config.ini")); }
    void WriteIni(const QByteArray& text) { ASSERT_TRUE(m_folder.Write(QStringLiteral("xcode_config.ini"), text)); }
    QString Value(int id) const
    {
        // The default "absent" tells a missing key from one stored with an empty value.
        return platform::GetPrivateProfileString(QStringLiteral("APP"), QString::number(id), QStringLiteral("absent"),
                                                 IniPath());
    }

    testsupport::TempFolder m_folder;
    CHotkeyManager& m_manager;
    QObject m_owner;
    RecordingRegistrar m_registrar;

private:
    QString m_savedPath;
    QObject* m_savedOwner;
    platform::IHotkeyRegistrar* m_savedRegistrar = nullptr;
};

}  // namespace hotkeytest
