/*
 * Puts each login test into a known state and takes that state away again. LoginTest redirects the
 * program folder, the configuration home and the log into a temporary folder, then resets the
 * shared application object before and after the test. User builds list entries that log in with a
 * given password, and FakeClock supplies the time for the waits after failed logins. A test fills
 * theApp.m_arrUsers itself, since the reset leaves it empty.
 */
#pragma once
// What the login tests share: a scratch program folder, registry and log; the application's
// users, login fields, platform block and layout emptied; operators with cheap password hashes.

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sodium.h>

#include <chrono>
#include <cstring>

namespace logintest {

// A hash with libsodium's smallest limits: it verifies like any other and costs next to nothing.
inline std::string CheapHash(const QString& password)
{
    // sodium_init gives 0 the first time and 1 when it has already run; just a negative value is a
    // failure.
    EXPECT_GE(sodium_init(), 0);
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The string written to out carries its salt and limits with it, so checking a password later
    // needs nothing else.
    EXPECT_EQ(crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN),
              0);
    return out;
}

inline tagUserInfo User(int index, const QString& name, const QString& password, int type = kUserTypeAdmin,
                        int scrCtrl = 0)
{
    tagUserInfo user;
    user.nIndex = index;
    SetFixedText(user.szName, name);
    const std::string hash = CheapHash(password);
    std::strncpy(user.szPassword, hash.c_str(), sizeof user.szPassword - 1);
    user.nType = type;
    user.nScrCtrl = scrCtrl;
    return user;
}

// A clock the test moves by hand.
struct FakeClock {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    auto Function()
    {
        // Captures this, so later changes to now are seen by whoever holds the function. The clock
        // must therefore outlive it and must not be moved elsewhere.
        return [this] { return now; };
    }
};

class LoginTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration: m_folder first, as the next two need
    // its path. The log folder is saved before the body replaces it.
    LoginTest() : m_appDir(m_folder.Path()), m_home(m_folder.Path()), m_savedLogDir(*GetLogDir())
    {
        SetLogDir(m_folder.File("Log"));
        platform::DropRegistryCache();
        ResetApp();
    }
    ~LoginTest() override
    {
        ResetApp();
        *GetLogDir() = m_savedLogDir;
        // Runs while the scratch home is still in place, because members are destroyed after this
        // body. What was read from it must not reach the next test.
        platform::DropRegistryCache();
    }

    // theApp and the globals last for the whole process, so a field left out here would carry over
    // from one test to the next.
    static void ResetApp()
    {
        theApp.m_arrUsers.clear();
        theApp.m_arrAddedUsers.clear();
        theApp.m_arrDeletedUsers.clear();
        theApp.SetLoginUser(tagUserInfo{});
        // Comes after SetLoginUser, so this type stands whatever the blank user brought with it.
        theApp.g_nLoginUserType = kUserTypeAdmin;
        theApp.g_PlatformLogin = tagPlatformLogin();
        theApp.m_LoginLayout = tagLoginLayout();
        // The result is dropped: the call is made to remove messages still waiting, which a later
        // test would otherwise see as its own.
        theApp.TakeRegistryMessages();
        theApp.ClearClientSdkSnapshot();
        theApp.m_CurClientDevice = tagClientDevice();
        g_nClientSdkHandle = -1;
        g_nPanel = 0;
    }

    QString LogText() const
    {
        QString text;
        // entryList sorts by name, and the names begin with the date, so a test running past
        // midnight gets its entries in order.
        for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(m_folder.Read("Log/" + file));
        return text;
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir;
    testsupport::ScopedConfigHome m_home;
    QString m_savedLogDir;
};

}  // namespace logintest
