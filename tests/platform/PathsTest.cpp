/*
 * Checks how a path as written in the program becomes a path on the disk: separators are tidied,
 * relative names are placed below the program folder, and names are matched to existing ones
 * without regard to case. The path functions are tested directly, and profile and file calls are
 * then given the same kinds of spelling to show that they resolve them too. The fixture makes a
 * temporary folder the program folder, while the last test chooses it through InitAppDir.
 */
#include "app/StoreList.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::TempFolder;

namespace {

// The order of the members matters: the folder must exist before m_scope makes it the program
// folder, and m_app is read after that. Destruction runs the other way, so the scope ends before
// the folder goes.
class paths : public ::testing::Test {
protected:
    TempFolder m_folder;
    testsupport::ScopedAppDir m_scope{m_folder.Path()};
    QString m_app = platform::AppDir();
};

TEST_F(paths, TheProgramFolderEndsWithASlash)
{
    EXPECT_TRUE(m_app.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(m_app).isAbsolute());
}

TEST_F(paths, WindowsStylePathsAreNormalisedBelowTheProgramFolder)
{
    struct Case {
        const char* written;
        const char* expected;  // below the program folder, or absolute when it starts with '/'
    };
    // A leading backslash still means below the program folder, while a leading slash makes the
    // path absolute. Dot parts are worked out as well: in Controllers\1\..\Config\a.xml the 1 and
    // the .. cancel out, which leaves Controllers/Config/a.xml.
    const Case cases[] = {
        {"Controllers\\Config\\setting.ini", "Controllers/Config/setting.ini"},
        {"\\Controllers\\Config\\TimedScreenPower.ini", "Controllers/Config/TimedScreenPower.ini"},
        {"Controllers/1/Config\\WinName.txt", "Controllers/1/Config/WinName.txt"},
        {"Controllers\\\\Config//x.ini", "Controllers/Config/x.ini"},
        {".\\Config\\.\\TopPlant.ini", "Config/TopPlant.ini"},
        {"Controllers\\1\\..\\Config\\a.xml", "Controllers/Config/a.xml"},
        {"/etc/tessaly/x.ini", "/etc/tessaly/x.ini"},
        {"//var//x.ini", "/var/x.ini"},
    };
    for (const Case& c : cases) {
        const QString expected = c.expected[0] == '/' ? QString::fromUtf8(c.expected) : m_app + QString::fromUtf8(c.expected);
        EXPECT_EQ(expected, platform::NormalisePath(QString::fromUtf8(c.written))) << c.written;
    }
    // The program folder as the program joins it: with a separator of its own in between.
    EXPECT_EQ(m_app + "Controllers/Config/TimedScreenPower.ini",
              platform::NativePath(m_app + "\\Controllers\\Config\\TimedScreenPower.ini"));
    EXPECT_EQ(m_app + "comports.ini", platform::ResolvePath("\\comports.ini"));
}

TEST_F(paths, NamesThatDifferOnlyInCaseAreFound)
{
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/ScreenColor.INI", "[Panel1]\r\n1=5,-1,-1,-1,-1,0\r\n"));
    struct Case {
        const char* written;
        const char* found;
    };
    // Parts are matched from the left until one is not on the disk. In
    // controllers/2/config/new.ini the first part becomes Controllers, but there is no 2, so
    // config stays in lower case although Controllers/1 has a Config.
    const Case cases[] = {
        {"controllers\\1\\config\\screencolor.ini", "Controllers/1/Config/ScreenColor.INI"},
        {"\\CONTROLLERS\\1\\Config\\ScreenColor.ini", "Controllers/1/Config/ScreenColor.INI"},
        {"controllers/1/config/new.ini", "Controllers/1/Config/new.ini"},       // a new file in the existing folder
        {"controllers/2/config/new.ini", "Controllers/2/config/new.ini"},       // below it, as written
        {"Controllers/1/Config/ScreenColor.INI", "Controllers/1/Config/ScreenColor.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_app + QString::fromUtf8(c.found), platform::NativePath(QString::fromUtf8(c.written))) << c.written;

    const QString asWritten = QStringLiteral("\\controllers\\1\\config\\screencolor.ini");
    EXPECT_EQ(5, platform::GetPrivateProfileInt("Panel1", "1", 0, asWritten));
    ASSERT_TRUE(platform::WritePrivateProfileString("Panel1", "2", "7", asWritten));
    EXPECT_EQ(QByteArray("[Panel1]\r\n1=5,-1,-1,-1,-1,0\r\n2=7\r\n"), m_folder.Read("Controllers/1/Config/ScreenColor.INI"));
    // A write that used the spelling as given would have made a second tree named controllers
    // beside the real one.
    EXPECT_FALSE(QFileInfo::exists(m_app + "controllers"));
}

TEST_F(paths, AnExactNameIsPreferredAndTheChoiceIsStable)
{
    ASSERT_TRUE(m_folder.Write("Config/b.ini", "[s]\nk=upper\n"));
    ASSERT_TRUE(m_folder.Write("config/b.ini", "[s]\nk=lower\n"));
    EXPECT_EQ(m_app + "config/b.ini", platform::NativePath("config\\b.ini"));
    EXPECT_EQ(m_app + "Config/b.ini", platform::NativePath("Config\\b.ini"));
    // Neither folder is an exact match. Config sorts before config because capitals have the lower
    // character codes, so the choice does not depend on the order in which the disk lists them.
    EXPECT_EQ(m_app + "Config/b.ini", platform::NativePath("CONFIG\\b.ini"));  // the smaller name of the two
}

TEST_F(paths, AFolderWithAChineseNameKeepsWorking)
{
    // Files of no store: the program's write check, which passes only its listed files, stands aside.
    platform::SetFileWriteGate({});
    // The destructor puts the write check back on every way out of the test, a failed ASSERT
    // included, so later tests run with it again.
    const struct Restore {
        ~Restore() { InstallProgramFileGate(); }
    } restore;
    const QString relative = QString::fromUtf8("Controllers\\信号源配置\\名称.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString(QString::fromUtf8("设置"), "name", QString::fromUtf8("大屏"), relative));
    EXPECT_EQ(QString::fromUtf8("大屏"), platform::GetPrivateProfileString(QString::fromUtf8("设置"), "name", QString(), relative));
    // The name on the disk is the file system's UTF-8, not the ANSI code page.
    struct stat st;
    const QByteArray utf8Name = (m_app + QString::fromUtf8("Controllers/信号源配置/名称.ini")).toUtf8();
    EXPECT_EQ(0, ::stat(utf8Name.constData(), &st));
    EXPECT_TRUE(platform::WriteFileAtomic(QString::fromUtf8("Controllers\\信号源配置\\列表.xml"), "<ROOT/>"));
    EXPECT_EQ(QByteArray("<ROOT/>"), platform::ReadFileBytes(QString::fromUtf8("controllers/信号源配置/列表.xml")));
}

TEST_F(paths, TheProgramFolderComesFromHomeThenTheEnvironment)
{
    TempFolder home;
    TempFolder env;
    const QByteArray savedEnv = qgetenv("TESSALY_HOME");
    qputenv("TESSALY_HOME", QFile::encodeName(env.Path()));
    const QString missing = home.Path() + "missing";
    struct Case {
        QStringList arguments;
        QString expected;
        bool ok;
    };
    // A --home that names no folder, or has no value, is reported as an error, yet the program
    // folder is still set, from the environment. An unrelated option is no error.
    const Case cases[] = {
        {{"tessaly", "--home", home.Path()}, home.Path(), true},
        {{"tessaly", "--home=" + home.Path()}, home.Path(), true},
        {{"tessaly", "--lang", "en"}, env.Path(), true},
        {{"tessaly", "--home", missing}, env.Path(), false},
        {{"tessaly", "--home"}, env.Path(), false},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(c.ok, platform::InitAppDir(c.arguments, &error)) << c.arguments.join(' ').toStdString();
        // Compared in canonical form, so that a symbolic link or a closing slash in the temporary
        // path makes no difference.
        EXPECT_EQ(QDir(c.expected).canonicalPath() + "/", QDir(platform::AppDir()).canonicalPath() + "/");
        EXPECT_TRUE(platform::AppDir().endsWith(QLatin1Char('/')));
        EXPECT_EQ(c.ok, error.isEmpty());
    }
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing, so each state can be restored as it was.
    if (savedEnv.isNull())
        qunsetenv("TESSALY_HOME");
    else
        qputenv("TESSALY_HOME", savedEnv);
}

}  // namespace
