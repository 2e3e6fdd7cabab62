/*
 * Checks how the application's user list is kept in the registry and used at login. The tests fill
 * theApp's lists of added and deleted users, let ApplyUserChanges write them, and read the keys
 * back raw or through CUserStore::Load as a new start would. Keys written directly through RegKey
 * stand for foreign or damaged entries that the loader has to sort out. theApp is global, so the
 * fixture empties its lists and login fields around each test, and cached registry content must be
 * dropped before a reload can prove anything about the file.
 */
#include "app/Base64.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "app/UserStore.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <cstring>
#include <optional>

using namespace platform;
using testsupport::TempFolder;

namespace {

// A hash with libsodium's smallest limits: verifies like any other, costs next to nothing.
std::string CheapHash(const char* password)
{
    // sodium_init returns 0 the first time and 1 when the library is already set up, so repeated
    // calls from one test pass.
    EXPECT_GE(sodium_init(), 0);
    char out[crypto_pwhash_STRBYTES];
    // The output string carries its own random salt and limits, so verifying it needs no further
    // settings, and two hashes of one password differ. Tests that compare hashes therefore keep
    // the one they made.
    EXPECT_EQ(crypto_pwhash_str(out, password, std::strlen(password), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    return out;
}

std::string Base64Of(const std::string& bytes)
{
    std::string text(static_cast<size_t>(CBase64::EncodedSize(static_cast<int>(bytes.size()))), '\0');
    CBase64().Encode(bytes.data(), static_cast<int>(bytes.size()), text.data());
    // Going through c_str ends the result at the first zero byte, so any spare room counted by
    // EncodedSize does not become part of the string.
    return text.c_str();
}

// Stores the password text as given, without hashing it: callers pass a finished hash or an empty
// string. nIndex is not set here, so a test that depends on it assigns it afterwards.
tagUserInfo MakeUser(const QString& name, int type, int scrCtrl, const std::string& password)
{
    tagUserInfo user;
    SetFixedText(user.szName, name);
    user.nType = type;
    user.nScrCtrl = scrCtrl;
    std::strncpy(user.szPassword, password.c_str(), sizeof user.szPassword - 1);
    return user;
}

// A user key as another program (or an older version) may have left it.
void PutUserKey(const QString& name, std::optional<QByteArray> password, std::optional<quint32> type,
                std::optional<quint32> scrCtrl = std::nullopt)
{
    RegKey key;
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries
    // on.
    ASSERT_EQ(key.Create(kUserListKey + name), kRegOk);
    // An absent optional writes no value at all, which differs from an empty QByteArray, whose
    // value exists with length zero.
    if (password) {
        ASSERT_EQ(key.SetBinary("password", *password), kRegOk);
    }
    if (type) {
        ASSERT_EQ(key.SetDword("type", *type), kRegOk);
    }
    if (scrCtrl) {
        ASSERT_EQ(key.SetDword("scr_ctrl", *scrCtrl), kRegOk);
    }
}

QByteArray StoredPassword(const QString& name)
{
    RegKey key;
    QByteArray data;
    // The marker keeps a missing key or value apart from a password stored with zero length, which
    // comes back as an empty array.
    if (key.Open(kUserListKey + name) != kRegOk || key.QueryBinary("password", &data) != kRegOk)
        return "<missing>";
    return data;
}

QStringList StoredUserKeys()
{
    RegKey list;
    QStringList names;
    if (list.Open(kUserListKey) != kRegOk)
        return names;
    QString name;
    // Subkeys are asked for by position until the first call that fails, so the names come out in
    // the registry's own order.
    for (int i = 0; list.EnumKey(i, &name) == kRegOk; ++i)
        names << name;
    return names;
}

// A scratch registry and log folder; the application's user lists start empty.
class UsersTest : public ::testing::Test {
protected:
    UsersTest() : m_home(m_folder.Path()), m_savedLogDir(*GetLogDir())
    {
        // The log folder and the registry cache are global, so both are switched to the scratch
        // folder before a test touches them.
        SetLogDir(m_folder.File("Log"));
        DropRegistryCache();
        ClearApp();
    }
    ~UsersTest() override
    {
        // This body runs before the members are destroyed, so the global state is reset while the
        // scratch folder still exists.
        ClearApp();
        *GetLogDir() = m_savedLogDir;
        DropRegistryCache();
    }
    static void ClearApp()
    {
        theApp.m_arrUsers.clear();
        theApp.m_arrAddedUsers.clear();
        theApp.m_arrDeletedUsers.clear();
        theApp.SetLoginUser(tagUserInfo{});
    }
    // As the next start of the program finds the list.
    static std::vector<tagUserInfo> Reload()
    {
        // Without this the load could be answered from memory and would say nothing about what was
        // written to disk.
        DropRegistryCache();
        std::vector<tagUserInfo> users;
        CUserStore::Load(users);
        return users;
    }
    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(m_folder.Read("Log/" + file));
        return text;
    }

    // Members are built in the order of declaration. m_home takes its path from m_folder, so
    // m_folder has to stay first; it is then also destroyed after m_home.
    TempFolder m_folder;
    testsupport::ScopedConfigHome m_home;
    QString m_savedLogDir;
};

using users = UsersTest;

TEST_F(users, SavedUsersLoadWithTypeWallAndRegistryOrder)
{
    const std::string hash = CheapHash("pw");
    theApp.m_arrAddedUsers = {
        MakeUser("operator", kUserTypeUsers, -1, hash),
        MakeUser("Admin", kUserTypeAdmin, 0, hash),
        MakeUser("wall3", kUserTypeAdvanced, 3, hash),
        MakeUser("ADV_1", kUserTypeAdvanced, 1, hash),
        MakeUser("值班员", kUserTypeUsers, -1, hash),
    };
    // Applying moves the added users into m_arrUsers: the first list ends empty and the second
    // holds all five.
    ASSERT_TRUE(theApp.ApplyUserChanges());
    EXPECT_TRUE(theApp.m_arrAddedUsers.empty());
    EXPECT_EQ(theApp.m_arrUsers.size(), 5u);

    theApp.m_arrUsers.clear();
    DropRegistryCache();
    EXPECT_EQ(theApp.LoadUsers(), 1);
    struct Expected {
        QString name;
        int type;
        int scrCtrl;
    };
    // Record numbers follow the registry's case-insensitive order of the names.
    const Expected expected[] = {
        {"Admin", kUserTypeAdmin, 0}, {"ADV_1", kUserTypeAdvanced, 1}, {"operator", kUserTypeUsers, -1},
        {"wall3", kUserTypeAdvanced, 3}, {"值班员", kUserTypeUsers, -1},
    };
    // Ignoring case, Admin comes before ADV_1 because m precedes v. A plain byte comparison would
    // swap them, since a capital D sorts below a small d.
    ASSERT_EQ(theApp.m_arrUsers.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const tagUserInfo& user = theApp.m_arrUsers[i];
        SCOPED_TRACE(qPrintable(expected[i].name));
        EXPECT_EQ(user.nIndex, static_cast<int>(i));
        EXPECT_EQ(FixedText(user.szName), expected[i].name);
        EXPECT_EQ(user.nType, expected[i].type);
        EXPECT_EQ(user.nScrCtrl, expected[i].scrCtrl);
        EXPECT_STREQ(user.szPassword, hash.c_str());
    }

    // Loading again appends the users a second time.
    theApp.LoadUsers();
    // Five users from the first load and five from the second. A caller that wants a fresh list
    // has to clear it first, and Reload starts from an empty vector for that reason.
    EXPECT_EQ(theApp.m_arrUsers.size(), 10u);
}

// The stored wall counts only for type 2, which gets -1 when the value is absent. Types 1 and 1949
// give -1 and types 0, 3 and 7 give 0, whatever is stored.
TEST_F(users, WallFollowsTheType)
{
    const std::string hash = CheapHash("pw");
    struct Case {
        const char* name;
        quint32 type;
        std::optional<quint32> scrCtrl;
        int expected;
    };
    // The letter prefixes keep the registry order equal to the table order, so loaded[i] can be
    // compared with cases[i].
    const Case cases[] = {
        {"a_admin", 0, 5, 0},
        {"b_users", 1, 3, -1},
        {"c_adv", 2, 4, 4},
        {"d_adv_nowall", 2, std::nullopt, -1},
        {"e_system", 3, 2, 0},
        {"f_debugger", 1949, 2, -1},
        {"g_other", 7, 2, 0},
    };
    for (const Case& c : cases)
        PutUserKey(c.name, QByteArray::fromStdString(hash), c.type, c.scrCtrl);
    const std::vector<tagUserInfo> loaded = Reload();
    ASSERT_EQ(loaded.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaded[i].nType, static_cast<int>(cases[i].type)) << cases[i].name;
        EXPECT_EQ(loaded[i].nScrCtrl, cases[i].expected) << cases[i].name;
    }
}

TEST_F(users, EntriesWithoutReadableTypeOrPasswordAreSkipped)
{
    const QByteArray hash = QByteArray::fromStdString(CheapHash("pw"));
    PutUserKey("a_no_values", std::nullopt, std::nullopt);
    PutUserKey("b_no_type", hash, std::nullopt);
    PutUserKey("c_good", hash, kUserTypeUsers);
    PutUserKey("d_no_password", std::nullopt, kUserTypeAdmin);
    {
        RegKey key;
        ASSERT_EQ(key.Create(kUserListKey + "e_type_as_text"), kRegOk);
        ASSERT_EQ(key.SetBinary("password", hash), kRegOk);
        ASSERT_EQ(key.SetString("type", "0"), kRegOk);
        // The second Create turns the same RegKey to another key, so the values set after it
        // belong to f_password_as_text.
        ASSERT_EQ(key.Create(kUserListKey + "f_password_as_text"), kRegOk);
        ASSERT_EQ(key.SetString("password", QString::fromLatin1(hash)), kRegOk);
        ASSERT_EQ(key.SetDword("type", 0), kRegOk);
    }
    PutUserKey("g_password_too_long", QByteArray(200, 'A'), kUserTypeAdmin);
    PutUserKey("h_password_beyond_buffer", QByteArray(300, 'A'), kUserTypeAdmin);
    PutUserKey(QString(kUserNameChars, 'n'), hash, kUserTypeAdmin);  // longer than a record's name

    const std::vector<tagUserInfo> loaded = Reload();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(FixedText(loaded[0].szName), "c_good");
    // a_no_values holds position 0 and b_no_type position 1, so c_good keeps 2 although it is the
    // only user loaded.
    EXPECT_EQ(loaded[0].nIndex, 2) << "the record number is still the key's position";

    const QString log = LogText();
    for (const char* name : {"a_no_values", "b_no_type", "d_no_password", "e_type_as_text", "f_password_as_text",
                             "g_password_too_long", "h_password_beyond_buffer"})
        EXPECT_TRUE(log.contains(QStringLiteral("用户(%1)").arg(name))) << name << "\n" << qPrintable(log);
    EXPECT_TRUE(log.contains(QString(kUserNameChars, 'n')));
}

TEST_F(users, StoredPasswordIsAHashNeverTheTextOrItsBase64)
{
    const QString password = QStringLiteral("Wall密码-7");
    tagUserInfo user = MakeUser("chief", kUserTypeAdmin, 0, "");
    ASSERT_TRUE(CUserStore::SetPassword(user, password));
    theApp.m_arrAddedUsers = {user};
    ASSERT_TRUE(theApp.ApplyUserChanges());

    const QByteArray stored = StoredPassword("chief");
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.constData();
    const QByteArray file = m_folder.Read("Tessaly/registry.reg");
    // Both encodings and the Base64 of each are searched for, since any of them would give the
    // password away.
    for (const std::string& secret : {WideToUtf8(password), WideToAnsi(password), Base64Of(WideToAnsi(password)),
                                      Base64Of(WideToUtf8(password))}) {
        EXPECT_FALSE(stored.contains(QByteArray::fromStdString(secret))) << secret;
        EXPECT_FALSE(file.contains(QByteArray::fromStdString(secret))) << secret;
        // A registry file can spell binary data as comma-separated hex, where a search for the
        // plain bytes would find nothing.
        EXPECT_FALSE(file.contains(QByteArray::fromStdString(secret).toHex(','))) << secret;
    }

    theApp.m_arrUsers = Reload();
    // The refused logins come first: a wrong letter case in the password, then in the name, then
    // the Base64 text in place of the password. None of them may disturb the correct login that
    // follows.
    EXPECT_EQ(theApp.LoginUser("chief", "wall密码-7"), 0);
    EXPECT_EQ(theApp.LoginUser("Chief", password), 0) << "letter case of the name counts";
    EXPECT_EQ(theApp.LoginUser("chief", QString::fromStdString(Base64Of(WideToAnsi(password)))), 0);
    EXPECT_EQ(theApp.LoginUser("chief", password), 1);
    EXPECT_EQ(FixedText(theApp.g_szLoginUserName), "chief");
    EXPECT_EQ(theApp.g_szLoginUserPassword[0], '\0') << "the password is not kept";
    EXPECT_EQ(StoredPassword("chief"), stored) << "a hash is not rewritten at login";
}

TEST_F(users, LegacyBase64PasswordLogsInOnceAndIsReplacedByAHash)
{
    const QString password = QStringLiteral("旧口令42");
    // The older form is the Base64 of the password in the ANSI code page, not in UTF-8, so the
    // login has to encode the typed text the same way to compare it.
    const QByteArray legacy = QByteArray::fromStdString(Base64Of(WideToAnsi(password)));
    PutUserKey("old", legacy, kUserTypeAdvanced, 2);
    theApp.m_arrUsers = Reload();
    ASSERT_EQ(theApp.m_arrUsers.size(), 1u);

    // The failures must be tried before the success, because the first successful login replaces
    // the stored value and the old form can then no longer be tested.
    EXPECT_EQ(theApp.LoginUser("old", "旧口令43"), 0);
    EXPECT_EQ(theApp.LoginUser("old", QString::fromLatin1(legacy)), 0) << "the stored text is not the password";
    EXPECT_EQ(StoredPassword("old"), legacy) << "a failed login changes nothing";

    ASSERT_EQ(theApp.LoginUser("old", password), 1);
    EXPECT_EQ(theApp.g_nLoginUserType, kUserTypeAdvanced);
    EXPECT_EQ(theApp.g_nLoginUserWall, 2);
    const QByteArray stored = StoredPassword("old");
    // The prefix shows the cost settings: 65536 KiB of memory, two passes and one lane.
    EXPECT_TRUE(stored.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << stored.constData()
                                                                      << " (interactive limits)";
    // The hash has to reach the record in memory as well as the registry, or the next login in
    // this run would still compare with the old text.
    EXPECT_STREQ(theApp.m_arrUsers[0].szPassword, stored.constData());

    // The next start finds the hash; the password still works, through it.
    theApp.m_arrUsers = Reload();
    EXPECT_STREQ(theApp.m_arrUsers[0].szPassword, stored.constData());
    EXPECT_EQ(theApp.LoginUser("old", password), 1);
    EXPECT_EQ(StoredPassword("old"), stored);
    EXPECT_EQ(theApp.m_arrUsers[0].nType, kUserTypeAdvanced);
}

TEST_F(users, EmptyPasswordIsAZeroLengthValue)
{
    // Lists written before hashing may hold an empty password; it is kept as it is until used.
    theApp.m_arrAddedUsers = {MakeUser("guest", kUserTypeUsers, -1, "")};
    ASSERT_TRUE(theApp.ApplyUserChanges());
    RegKey key;
    ASSERT_EQ(key.Open(kUserListKey + "guest"), kRegOk);
    quint32 type = 0;
    // Starting with a byte in the array shows that the query itself emptied it.
    QByteArray data("x");
    ASSERT_EQ(key.QueryValue("password", &type, &data), kRegOk);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_TRUE(data.isEmpty());

    theApp.m_arrUsers = Reload();
    ASSERT_EQ(theApp.m_arrUsers.size(), 1u);
    EXPECT_STREQ(theApp.m_arrUsers[0].szPassword, "");
    EXPECT_EQ(theApp.LoginUser("guest", "x"), 0);
    EXPECT_EQ(theApp.LoginUser("guest", ""), 1);
    // The login with the empty password also replaces the stored value by a hash, as it does for
    // the Base64 form.
    EXPECT_TRUE(StoredPassword("guest").startsWith("$argon2id$"));
}

TEST_F(users, RemovedUsersLoseTheirKeysOnlyWhenApplied)
{
    const std::string hash = CheapHash("pw");
    theApp.m_arrAddedUsers = {MakeUser("ann", 1, -1, hash), MakeUser("ben", 1, -1, hash), MakeUser("cid", 1, -1, hash)};
    ASSERT_TRUE(theApp.ApplyUserChanges());

    // Removed, dialog cancelled: the key stays, the list no longer holds the user.
    theApp.m_arrDeletedUsers.push_back(theApp.m_arrUsers[1]);
    theApp.m_arrUsers.erase(theApp.m_arrUsers.begin() + 1);
    EXPECT_EQ(StoredUserKeys(), (QStringList{"ann", "ben", "cid"}));

    // A later apply deletes it; a user added under the same name in other letters is written anew.
    theApp.m_arrAddedUsers = {MakeUser("BEN", 2, 4, hash)};
    // The deletion has to happen before the write. Key names compare without regard to case, so
    // removing ben afterwards would take the new BEN with it.
    ASSERT_TRUE(theApp.ApplyUserChanges());
    EXPECT_TRUE(theApp.m_arrDeletedUsers.empty());
    EXPECT_EQ(StoredUserKeys(), (QStringList{"ann", "BEN", "cid"}));
    const std::vector<tagUserInfo> loaded = Reload();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[1].nType, 2);
    EXPECT_EQ(loaded[1].nScrCtrl, 4);
}

TEST_F(users, InvalidNamesNeverReachTheRegistry)
{
    struct Case {
        QString name;
        bool valid;
    };
    // kUserNameChars is one more than the longest valid name, so a name of exactly that length is
    // refused.
    const Case cases[] = {
        {"", false},
        {"a\\b", false},
        {"\\", false},
        {"line\nbreak", false},
        {QString(kUserNameChars - 1, 'x'), true},
        {QString(kUserNameChars, 'x'), false},
        {"操作员 1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUserStore::IsValidName(c.name), c.valid) << qPrintable(c.name);

    const std::string hash = CheapHash("pw");
    PutUserKey("keep", QByteArray::fromStdString(hash), 1);
    // An empty name among the deleted users must not delete the whole list, and names that
    // would write into the list key itself or nest keys are not written.
    theApp.m_arrUsers = Reload();
    // Appended to kUserListKey, an empty name addresses the list key itself, and a trailing
    // backslash could lead back to the existing key keep.
    theApp.m_arrDeletedUsers = {MakeUser("", 0, 0, hash), MakeUser("keep\\", 0, 0, hash)};
    theApp.m_arrAddedUsers = {MakeUser("", 0, 0, hash), MakeUser("x\\y", 0, 0, hash)};
    theApp.ApplyUserChanges();
    EXPECT_EQ(StoredUserKeys(), QStringList{"keep"});
    RegKey list;
    ASSERT_EQ(list.Open(kUserListKey), kRegOk);
    quint32 type = 0;
    QByteArray data;
    // A type value found here would mean that the user with the empty name had been written into
    // the list key.
    EXPECT_EQ(list.QueryValue("type", &type, &data), kRegNotFound);
    RegKey nested;
    EXPECT_EQ(nested.Open(kUserListKey + "x"), kRegNotFound);
    EXPECT_TRUE(LogText().contains(QStringLiteral("用户名(x\\y)")));
}

TEST_F(users, LoginTakesTheFirstMatchAndFillsTheLoggedInFields)
{
    const std::string first = CheapHash("one");
    const std::string second = CheapHash("two");
    theApp.m_arrUsers = {MakeUser("a", kUserTypeAdmin, 0, first), MakeUser("b", kUserTypeSystem, 0, second),
                         MakeUser("b", kUserTypeUsers, -1, first)};
    // The numbers differ from the positions 1 and 2 for the last two users, so the test can tell
    // that the login id comes from nIndex and not from the place in the list.
    theApp.m_arrUsers[0].nIndex = 0;
    theApp.m_arrUsers[1].nIndex = 5;
    theApp.m_arrUsers[2].nIndex = 9;

    struct Case {
        const char* name;
        const char* password;
        int result;
        int id;
        int type;
        int wall;
    };
    // The rows build on each other, so their order matters. In the second row the first b fails on
    // its password and the search goes on to the b with nIndex 9; the match is therefore on name
    // and password together. The two refused rows expect the values left by a/one.
    const Case cases[] = {
        {"b", "two", 1, 5, kUserTypeSystem, 0},
        {"b", "one", 1, 9, kUserTypeUsers, -1},
        {"a", "one", 1, 0, kUserTypeAdmin, 0},
        {"a", "two", 0, 0, kUserTypeAdmin, 0},  // no change from the last login
        {"nobody", "one", 0, 0, kUserTypeAdmin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        EXPECT_EQ(theApp.LoginUser(c.name, c.password), c.result);
        EXPECT_EQ(theApp.g_nLoginUserId, c.id);
        EXPECT_EQ(theApp.g_nLoginUserType, c.type);
        EXPECT_EQ(theApp.g_nLoginUserWall, c.wall);
        EXPECT_EQ(theApp.g_szLoginUserPassword[0], '\0');
    }
}

}  // namespace
