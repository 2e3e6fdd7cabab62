// Config\TopPlant.ini: the platform login block, its defaults and who may read the file.
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/PlatformLogin.h"
#include "app/TessalyApp.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Checks how the TOPPLANT settings get from Config/TopPlant.ini into theApp.g_PlatformLogin, and
// which mode bits the file has after a load or a write. A test typically writes the ini with
// WriteIni, calls LoadPlatformLogin and reads the result through the reference login. The
// settings, the refresh time and the local camera platform are process-wide: SetUp resets the
// first two, and tests that look at the camera list path clear it themselves before loading.
// Everything on disk, the log included, lives in a temporary application folder.
class platformLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        theApp.g_PlatformLogin = tagPlatformLogin();
        // No load is expected to give -99, so a later 30 must have been set by the load itself.
        g_nPlatformRefreshTime = -99;
        // Copied before SetLogDir changes the shared setting, so that TearDown can put it back.
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
    }
    void TearDown() override { *GetLogDir() = m_savedLogDir; }

    // Writes Config/TopPlant.ini with the given mode.
    void WriteIni(const QByteArray& text, mode_t mode = 0644)
    {
        // A failed ASSERT leaves only this helper: the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Config/TopPlant.ini"), text));
        // The mode is set after the write, because chmod is not subject to the umask that applies
        // when a file is created.
        ASSERT_EQ(::chmod(Ini().toLocal8Bit().constData(), mode), 0);
        // The text was written without the profile functions, so a cached copy has to go before
        // the next load.
        platform::DropProfileCache();
    }
    QString Ini() const { return m_folder.File(QStringLiteral("Config/TopPlant.ini")); }
    mode_t Mode() const
    {
        // The mask drops the file type bits, so 0100644 becomes 0644. A missing file gives 0.
        struct stat st {};
        return ::stat(Ini().toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    QByteArray TodaysLog() const
    {
        QByteArray all;
        // Joins every file in the folder, so that no test depends on how a log file is named.
        for (const QString& name : QDir(m_folder.Path() + QStringLiteral("Log")).entryList(QDir::Files))
            all += m_folder.Read(QStringLiteral("Log/") + name);
        return all;
    }

    // Must stay declared before m_appDir, whose initializer calls m_folder.Path().
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    QString m_savedLogDir;
    // Stays valid across resets, because these assign to g_PlatformLogin in place.
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
};

TEST_F(platformLogin, WithoutTheFileEverythingHasItsDefault)
{
    // The platform object outlives a test, so a path left by an earlier load would satisfy the
    // check below.
    CLocalPlatform::GetInstance()->strCameraListPath.clear();
    theApp.LoadPlatformLogin();
    EXPECT_EQ(login.nEnable, 0);
    EXPECT_EQ(FixedText(login.szIP), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(login.nPort, 20);
    EXPECT_EQ(FixedText(login.szUserName), QString());
    EXPECT_EQ(FixedText(login.szPassword), QString());
    EXPECT_EQ(FixedText(login.szLocalMac), QString());
    EXPECT_EQ(login.nRedaduzuControlIID, 1);
    EXPECT_EQ(login.n3PartyPlatformEnable, 0);
    EXPECT_EQ(login.n3PartyPlatformKind, 0);
    EXPECT_EQ(login.nMingSoftEnable, 0);
    EXPECT_TRUE(login.arrStreamPlatforms.empty());
    EXPECT_EQ(g_nPlatformRefreshTime, 30);
    // Direct mode without an outside platform: the local camera platform is loaded.
    const CLocalPlatform* local = CLocalPlatform::GetInstance();
    // The backslashes belong to the stored text, so the expected string needs them too, whatever
    // the host's separator is.
    EXPECT_EQ(local->strCameraListPath, m_folder.Path() + QStringLiteral("Controllers\\camera_scene\\local_camera_list.xml"));
    EXPECT_EQ(local->ServiceConfig.nServicePort, 12345);
    EXPECT_EQ(CMingSoftPlatform::GetInstance()->m_strConfigFile, m_folder.Path() + QStringLiteral("Config\\TopPlant.ini"));
    EXPECT_FALSE(QFile::exists(Ini())) << "loading creates no file";
}

TEST_F(platformLogin, ValuesAreReadAndLongTextsCut)
{
    const QByteArray longIp(200, '9');
    // This text has CRLF line ends while the other tests use plain LF; both must be read alike.
    // The file starts at 0600 because it holds a password.
    WriteIni("[TOPPLANT]\r\nEnable=1\r\nIP=" + longIp + "\r\nPort=8800\r\nUserName=op\r\nPassword=secret\r\n"
             "LOCAL_MAC=00-0C-30-A8-01-32\r\nRedaduzuControlIID=3\r\nRefreshTime=45\r\n"
             "[3PartyPlantformEnable]\r\nEnable=1\r\nselected=2\r\n[MingSoft]\r\nEnable=1\r\n", 0600);
    CLocalPlatform::GetInstance()->strCameraListPath.clear();
    theApp.LoadPlatformLogin();
    EXPECT_EQ(login.nEnable, 1);
    // Of the 200 characters the first 127 are kept; the rest is cut and the load still goes on to
    // the later keys.
    EXPECT_EQ(FixedText(login.szIP), QString::fromLatin1(longIp.left(127)));
    EXPECT_EQ(login.nPort, 8800);
    EXPECT_EQ(FixedText(login.szUserName), QStringLiteral("op"));
    EXPECT_EQ(FixedText(login.szPassword), QStringLiteral("secret"));
    EXPECT_EQ(FixedText(login.szLocalMac), QStringLiteral("00-0C-30-A8-01-32"));
    EXPECT_EQ(login.nRedaduzuControlIID, 3);
    EXPECT_EQ(login.n3PartyPlatformEnable, 1);
    EXPECT_EQ(login.n3PartyPlatformKind, 2);
    EXPECT_EQ(login.nMingSoftEnable, 1);
    EXPECT_EQ(g_nPlatformRefreshTime, 45);
    // Upper-platform mode: the local camera list stays unloaded.
    EXPECT_TRUE(CLocalPlatform::GetInstance()->strCameraListPath.isEmpty());
}

TEST_F(platformLogin, LocalCameraListOnlyInDirectModeWithoutAnOutsidePlatform)
{
    // The list loads only if both Enable values are 0: the one in TOPPLANT and the one in
    // 3PartyPlantformEnable.
    struct Case {
        const char* ini;
        bool loads;
    } const cases[] = {
        {"[TOPPLANT]\nEnable=0\n", true},
        {"[TOPPLANT]\nEnable=1\n", false},
        {"[TOPPLANT]\nEnable=0\n[3PartyPlantformEnable]\nEnable=1\n", false},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        // Without this the path loaded by the first case would still be there in the two cases
        // that expect none.
        CLocalPlatform::GetInstance()->strCameraListPath.clear();
        theApp.LoadPlatformLogin();
        EXPECT_EQ(!CLocalPlatform::GetInstance()->strCameraListPath.isEmpty(), c.loads) << c.ini;
    }
    // The same load also reads this file, whose port replaces the 12345 seen when it is absent.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/camera_scene/localplatform.ini"),
                               "[setting]\nip=10.1.2.3\nport=23456\n"));
    WriteIni("[TOPPLANT]\nEnable=0\n");
    theApp.LoadPlatformLogin();
    EXPECT_EQ(CLocalPlatform::GetInstance()->ServiceConfig.strServiceIp, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(CLocalPlatform::GetInstance()->ServiceConfig.nServicePort, 23456);
}

TEST_F(platformLogin, ShortRefreshTimesBecomeThirtySeconds)
{
    // The limit lies between 19, which becomes 30, and 20, which is kept. The order helps: -5
    // follows 300, so its 30 cannot be a leftover.
    const struct {
        const char* value;  // null: no key
        int expected;
    } cases[] = {{nullptr, 30}, {"0", 30}, {"19", 30}, {"20", 20}, {"300", 300}, {"-5", 30}, {"abc", 30}, {"", 30}};
    for (const auto& c : cases) {
        // A null value leaves the key out, while an empty one writes "RefreshTime=" with nothing
        // after it.
        WriteIni(c.value ? QByteArray("[TOPPLANT]\nRefreshTime=") + c.value + "\n" : QByteArray("[TOPPLANT]\n"));
        theApp.LoadPlatformLogin();
        EXPECT_EQ(g_nPlatformRefreshTime, c.expected) << (c.value ? c.value : "(none)");
    }
}

TEST_F(platformLogin, StreamPlatformsLongerThanTwoCharactersAreAppended)
{
    // Key n holds the name, with Tn and En beside it. 3=abc is long enough; 5=ab is not, so T5 is
    // dropped with it. Index 15 is still read, 16 is not.
    WriteIni(QByteArray::fromStdString(
        platform::ToAnsi(QStringLiteral("[StreamMeidaPlantform]\n3=abc\nT3=tee\nE3=ee\n5=ab\nT5=skipped\n15=流媒体\n16=beyond\n"))));
    theApp.LoadPlatformLogin();
    ASSERT_EQ(login.arrStreamPlatforms.size(), 2u);
    const tagPlatformStream& first = login.arrStreamPlatforms[0];
    EXPECT_EQ(first.nIndex, 3);
    EXPECT_EQ(FixedText(first.szName), QStringLiteral("abc"));
    EXPECT_EQ(FixedText(first.szT), QStringLiteral("tee"));
    EXPECT_EQ(FixedText(first.szE), QStringLiteral("ee"));
    // This entry has neither a T15 nor an E15 key, and is appended all the same.
    EXPECT_EQ(login.arrStreamPlatforms[1].nIndex, 15);
    // The vector is not emptied first: a second load appends the same entries again.
    theApp.LoadPlatformLogin();
    EXPECT_EQ(login.arrStreamPlatforms.size(), 4u);
    // Copies take every field and every entry.
    const tagPlatformLogin copy = login;
    EXPECT_EQ(copy.arrStreamPlatforms.size(), 4u);
    // After two loads the indexes run 3, 15, 3, 15, so element 3 is the second load's entry 15.
    EXPECT_EQ(FixedText(copy.arrStreamPlatforms[3].szName), QStringLiteral("流媒体"));
}

TEST_F(platformLogin, EmptyOrDamagedFileGivesTheDefaults)
{
    // Binary bytes with a zero among them: the array takes the literal's bytes, not its terminator.
    static constexpr char kBinary[] = "\x00\xff\xfe garbage \x01\x02";
    // The length is passed because the first byte is zero: taken as a C string, the content would
    // be empty and repeat the first case. The last two contents have keys outside the TOPPLANT
    // section, which must not count.
    for (const QByteArray& content : {QByteArray(), QByteArray(kBinary, sizeof(kBinary) - 1),
                                      QByteArray("IP=10.0.0.1\nPort=99\n"), QByteArray("[OTHER]\nPort=99\n")}) {
        theApp.g_PlatformLogin = tagPlatformLogin();
        WriteIni(content);
        theApp.LoadPlatformLogin();
        EXPECT_EQ(FixedText(login.szIP), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(login.nPort, 20);
        EXPECT_EQ(login.nRedaduzuControlIID, 1);
        EXPECT_EQ(g_nPlatformRefreshTime, 30);
    }
}

TEST_F(platformLogin, FileWrittenByTheProgramIsOwnerOnly)
{
    theApp.LoadPlatformLogin();
    // The load above created no file, so this write does, and the new file is 0600 although an
    // address is no password.
    ASSERT_TRUE(WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("IP"), QStringLiteral("10.0.0.1")));
    EXPECT_EQ(Mode(), 0600u);
    ASSERT_TRUE(WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("Password"), QStringLiteral("secret")));
    EXPECT_EQ(Mode(), 0600u);
    // Read back after the second write, to show that adding the password kept the earlier key.
    EXPECT_EQ(platform::GetPrivateProfileString(QStringLiteral("TOPPLANT"), QStringLiteral("IP"), QString(), Ini()),
              QStringLiteral("10.0.0.1"));
}

TEST_F(platformLogin, ModeOfAnExistingFile)
{
    // A load tightens the file only if it holds a password and others may read it; writing a
    // password always ends at 0600. The first case stays 0644 through the load and the Port write
    // and becomes 0600 with the password, while the third is 0600 from the load on.
    struct Case {
        const char* what;
        QByteArray ini;
        mode_t mode;
        mode_t afterLoad;
        mode_t afterPassword;  // after the program writes a password
    } const cases[] = {
        {"open, no password: kept", "[TOPPLANT]\nIP=10.0.0.1\n", 0644, 0644, 0600},
        {"group may read, no password: kept", "[TOPPLANT]\nIP=10.0.0.1\n", 0640, 0640, 0600},
        {"open, with a password: tightened", "[TOPPLANT]\nPassword=secret\n", 0644, 0600, 0600},
        {"group may read a password: tightened", "[TOPPLANT]\nPassword=secret\n", 0640, 0600, 0600},
        {"already the owner's", "[TOPPLANT]\nPassword=secret\n", 0600, 0600, 0600},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case, so that neither text nor mode carries over from the one
        // before.
        testsupport::TempFolder folder;
        testsupport::ScopedAppDir appDir(folder.Path());
        ASSERT_TRUE(folder.Write(QStringLiteral("Config/TopPlant.ini"), c.ini));
        const QString ini = folder.File(QStringLiteral("Config/TopPlant.ini"));
        ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), c.mode), 0);
        // Gives 0 if stat fails, which no case expects, so a vanished file fails the check.
        const auto mode = [&ini] {
            struct stat st {};
            return ::stat(ini.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0u;
        };
        theApp.LoadPlatformLogin();
        EXPECT_EQ(mode(), c.afterLoad) << c.what;
        // Another key keeps the mode a rewrite finds.
        ASSERT_TRUE(WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("Port"), QString::number(++n)));
        EXPECT_EQ(mode(), c.afterLoad) << c.what;
        ASSERT_TRUE(WriteTopPlantString(QStringLiteral("TOPPLANT"), QStringLiteral("Password"), QStringLiteral("pw")));
        EXPECT_EQ(mode(), c.afterPassword) << c.what;
    }
}

TEST_F(platformLogin, PasswordNeverReachesTheLog)
{
    // Mode 0644 with a password makes the load tighten the file and log that. The log then has
    // content, and the search for the password does not pass merely because nothing was written.
    WriteIni("[TOPPLANT]\nUserName=op\nPassword=Zebra-Quartz-77\n", 0644);
    theApp.LoadPlatformLogin();
    EXPECT_EQ(Mode(), 0600u);
    const QByteArray log = TodaysLog();
    EXPECT_TRUE(log.contains("TopPlant.ini")) << "the tightening is logged";
    EXPECT_FALSE(log.contains("Zebra-Quartz-77"));
}
