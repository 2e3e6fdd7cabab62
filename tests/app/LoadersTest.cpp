/*
 * Runs the application's loaders and savers on small configuration files written into a temporary
 * folder that stands in for the program's directory. A test writes the text, calls a method of
 * theApp, then checks the globals, theApp's members or the singleton stores that the values ended
 * up in. Saves are checked by reading the keys back from the file, and some by clearing the memory
 * and loading again. Since all that state outlives a test, the fixture resets part of it, and
 * several tests plant a stale value first to show that loading replaces it.
 */
#include "app/DeviceList.h"
#include "app/DisplaySettings.h"
#include "app/Globals.h"
#include "app/InputTable.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ModuleConfig.h"
#include "app/OutputTable.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixManager.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "sources/SourceGroupStore.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kTimedPowerFile[] = "Controllers/Config/TimedScreenPower.ini";
const char kPowerOnOffFile[] = "Controllers/Config/power_on_off.txt";
const char kLayoutFile[] = "Controllers/Config/layout.ini";
const char kToolsFile[] = "Controllers/Config/explatform.txt";
const char kAudioModeFile[] = "Controllers/Config/TopPlant.ini";

// Gives hour and minute without padding, so 7:05 reads "7:5" in the expected values.
std::string Hm(const SYSTEMTIME& t)
{
    return std::to_string(t.wHour) + ":" + std::to_string(t.wMinute);
}

// "section/name=path" of each tool.
std::vector<std::string> Tools(const std::vector<tagExtPlatform>& tools)
{
    std::vector<std::string> out;
    for (const tagExtPlatform& t : tools)
        out.push_back(std::to_string(t.nSection) + "/" + t.strName.toStdString() + "=" + t.strPath.toStdString());
    return out;
}

// Resets the timed power groups, the outside tools and the login layout before each test. The
// audio flags, the power-off globals and the singleton stores are not reset, so a test has to load
// them before it checks them.
class loaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        std::fill(std::begin(g_TimedPower), std::end(g_TimedPower), tagTimedPower());
        theApp.m_arrExtPlatforms.clear();
        theApp.m_LoginLayout = tagLoginLayout();
    }
    void TearDown() override
    {
        // Done here and not only in the test that sets the hook, so that a test which stops early
        // cannot make later writes fail. The profile cache goes too, because its contents belong
        // to a folder that is about to vanish.
        platform::SetAtomicWriteHookForTests(nullptr);
        platform::DropProfileCache();
    }

    // A failed ASSERT_TRUE leaves only this helper. The failure is recorded, but the calling test
    // carries on.
    void Write(const char* relative, const QByteArray& text) { ASSERT_TRUE(folder.Write(relative, text)); }
    QString File(const char* relative) const { return folder.File(relative); }
    // The "<absent>" default tells a key that is missing from one that is there with an empty
    // value.
    QString Key(const char* file, const QString& section, const char* key) const
    {
        return platform::GetPrivateProfileString(section, QLatin1String(key), QStringLiteral("<absent>"), File(file));
    }

    testsupport::TempFolder folder;
    // Declared after folder because it takes its path from it; members are destroyed in reverse
    // order, so the application directory is given back before the folder goes.
    testsupport::ScopedAppDir appDir{folder.Path()};
};

// ---- Timed screen power --------------------------------------------------------------------------

TEST_F(loaders, TimedPowerNumbersCarryOverFromTheLastTextThatGaveThem)
{
    // Hour and minute are carried from key to key and from group to group, power-on before
    // power-off. Group 0 reads 7:30, then "22" replaces the hour and keeps minute 30. Group 1 gets
    // no hour from either key and stays at 22:30. In group 2 " 6 : 45" changes the hour only,
    // giving 6:30, and 18:00 sets both. Group 3 keeps 18:0 for "abc", and "23:5x" reads as 23:5.
    Write(kTimedPowerFile, "[0]\r\nenable=1\r\npower_on_timer=7:30\r\npower_off_timer=22\r\n"
                           "[1]\r\npower_off_timer=:15\r\n"
                           "[2]\r\nenable=0\r\npower_on_timer= 6 : 45\r\npower_off_timer=18:00\r\n"
                           "[3]\r\nenable=2\r\npower_on_timer=abc\r\npower_off_timer=23:5x\r\n");
    theApp.LoadTimedScreenPower();

    struct Case {
        int enable;
        const char* on;
        const char* off;
    };
    const Case expected[kTimedPowerGroups] = {
        {1, "7:30", "22:30"},  // "22" gives the hour only
        {0, "22:30", "22:30"}, // no text, and a text without a first number, give nothing
        {0, "6:30", "18:0"},   // a blank before the colon ends the reading after the hour
        {2, "18:0", "23:5"},
    };
    for (int group = 0; group < kTimedPowerGroups; ++group) {
        SCOPED_TRACE(group);
        // The enable value is kept as the file has it: group 3 holds 2, not 1. Group 1 has no such
        // key and gets 0.
        EXPECT_EQ(expected[group].enable, g_TimedPower[group].nEnable);
        EXPECT_EQ(expected[group].on, Hm(g_TimedPower[group].stPowerOn));
        EXPECT_EQ(expected[group].off, Hm(g_TimedPower[group].stPowerOff));
    }
    EXPECT_EQ(1, theApp.HasTimedScreenPower());
}

TEST_F(loaders, TimedPowerWithoutFileIsOffAtMidnight)
{
    // Stale values in one group: a load without a file has to overwrite them, not just skip the
    // group.
    g_TimedPower[2].nEnable = 1;
    g_TimedPower[2].stPowerOn.wHour = 5;
    theApp.LoadTimedScreenPower();
    for (const tagTimedPower& entry : g_TimedPower) {
        EXPECT_EQ(0, entry.nEnable);
        EXPECT_EQ("0:0", Hm(entry.stPowerOn));
        EXPECT_EQ("0:0", Hm(entry.stPowerOff));
    }
    EXPECT_EQ(0, theApp.HasTimedScreenPower());
}

TEST_F(loaders, SavedTimedPowerIsWrittenUnpaddedAndReadsBack)
{
    tagTimedPower entry;
    entry.nEnable = 1;
    entry.stPowerOff.wHour = 7;
    entry.stPowerOff.wMinute = 5;
    entry.stPowerOn.wHour = 22;
    entry.stPowerOn.wMinute = 30;
    EXPECT_TRUE(theApp.SaveTimedScreenPower(3, entry));
    // Saving also updates the group in memory, so this holds before anything is loaded again.
    EXPECT_EQ(1, theApp.HasTimedScreenPower());
    EXPECT_EQ(QStringLiteral("1"), Key(kTimedPowerFile, "3", "enable"));
    EXPECT_EQ(QStringLiteral("7:5"), Key(kTimedPowerFile, "3", "power_off_timer"));
    EXPECT_EQ(QStringLiteral("22:30"), Key(kTimedPowerFile, "3", "power_on_timer"));

    // Wiping the group first proves that the values below come from the file and not from what the
    // save left in memory.
    g_TimedPower[3] = tagTimedPower();
    theApp.LoadTimedScreenPower();
    EXPECT_EQ(1, g_TimedPower[3].nEnable);
    EXPECT_EQ("7:5", Hm(g_TimedPower[3].stPowerOff));
    EXPECT_EQ("22:30", Hm(g_TimedPower[3].stPowerOn));
}

TEST_F(loaders, TimedPowerOfAGroupThatDoesNotExistIsRefused)
{
    tagTimedPower entry;
    entry.nEnable = 1;
    // The two numbers just outside the valid range, which runs from 0 to kTimedPowerGroups - 1.
    for (int group : {-1, kTimedPowerGroups}) {
        EXPECT_FALSE(theApp.SaveTimedScreenPower(group, entry));
    }
    EXPECT_EQ(0, theApp.HasTimedScreenPower());
    // The refusal comes before any write, so not even an empty file appears.
    EXPECT_FALSE(QFile::exists(File(kTimedPowerFile)));
}

// ---- Power-off screen ------------------------------------------------------------------------------

TEST_F(loaders, PowerOffSettingsAndTheirDefaults)
{
    struct Case {
        const char* what;
        const char* file;  // null: no file
        int used, mode, lockTime, oneClick, fontSize, alignLeft;
        std::uint32_t color;
    };
    // A missing size gives 60, but a size of 0 or below gives 20, so the two fallbacks differ. The
    // last case has size 1, which is kept as the smallest accepted value, and it moves every other
    // setting away from its default.
    const Case cases[] = {
        {"no file", nullptr, 0, 0, 60, 1, 60, 1, 0xFF0000},
        {"size 0", "[font]\r\nsize=0\r\n", 0, 0, 60, 1, 20, 1, 0xFF0000},
        {"negative size", "[font]\r\nsize=-8\r\n", 0, 0, 60, 1, 20, 1, 0xFF0000},
        {"every key",
         "[setting]\r\nused=1\r\nmode=1\r\nlock_time=15\r\nlocked_for_one_click=0\r\n"
         "[font]\r\nsize=1\r\nalignLeft=0\r\ncolor=255\r\n",
         1, 1, 15, 0, 1, 0, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the previous case's file, so that none of its keys can reach this one.
        QFile::remove(File(kPowerOnOffFile));
        if (c.file)
            Write(kPowerOnOffFile, c.file);
        // The state is not read from the file; loading puts it back to 0, which the planted 1
        // makes visible.
        g_nPowerOffState = 1;
        theApp.LoadPowerOnOffSetting();
        EXPECT_EQ(0, g_nPowerOffState);
        EXPECT_EQ(c.used, g_nPowerOffUsed);
        EXPECT_EQ(c.mode, g_nPowerOffMode);
        EXPECT_EQ(c.lockTime, g_nPowerLockTime);
        EXPECT_EQ(c.oneClick, g_bLockedForOneClick);
        EXPECT_EQ(c.fontSize, g_nPowerOffFontSize);
        EXPECT_EQ(c.alignLeft, g_bPowerOffAlignLeft);
        EXPECT_EQ(c.color, g_crPowerOffColor);
    }
}

TEST_F(loaders, PowerOffColourIsRedGreenBlueNotAColorref)
{
    theApp.LoadPowerOnOffSetting();
    // The default 0xFF0000 has red in the high byte, the order QColor::fromRgb expects. Read as a
    // COLORREF the same number would be blue.
    EXPECT_EQ(QColor(Qt::red), QColor::fromRgb(g_crPowerOffColor));
    // 255 fills the low byte, which is blue in this order and would be red in a COLORREF.
    Write(kPowerOnOffFile, "[font]\r\ncolor=255\r\n");
    theApp.LoadPowerOnOffSetting();
    EXPECT_EQ(QColor(Qt::blue), QColor::fromRgb(g_crPowerOffColor));
}

// ---- Login layout ----------------------------------------------------------------------------------

TEST_F(loaders, LoginLayoutReadsEachControlUnderItsOwnKeysAsSpelt)
{
    // The height key is spelt out for each control because "label_user" and "label_pass" use
    // "lable_" in that key alone; their other three keys follow the prefix. The member pointer
    // lets one loop check every rectangle.
    struct Control {
        const char* prefix;
        const char* heightKey;
        tagLayoutRect tagLoginLayout::*rect;
    };
    const Control controls[] = {
        {"config", "config_pos_height", &tagLoginLayout::rcConfig},
        {"ok", "ok_pos_height", &tagLoginLayout::rcOk},
        {"cancel", "cancel_pos_height", &tagLoginLayout::rcCancel},
        {"label_user", "lable_user_pos_height", &tagLoginLayout::rcUserLabel},
        {"user", "user_pos_height", &tagLoginLayout::rcUser},
        {"label_pass", "lable_pass_pos_height", &tagLoginLayout::rcPassLabel},
        {"pass", "pass_pos_height", &tagLoginLayout::rcPass},
        {"ip", "ip_pos_height", &tagLoginLayout::rcIP},
        {"port", "port_pos_height", &tagLoginLayout::rcPort},
        {"label_ip", "label_ip_pos_height", &tagLoginLayout::rcIPLabel},
        {"label_port", "label_port_pos_height", &tagLoginLayout::rcPortLabel},
    };
    // The two decoy heights of 999 catch a loader that looks for the correct spelling: the user
    // label, at index 3, would get 999 instead of 403.
    QByteArray text = "[Frame]\r\nwidth=640\r\nheight=480\r\nenable=1\r\nTitle=1\r\n"
                      "[Logo]\r\nrawImageSize=0\r\npos_x=11\r\npos_y=12\r\npos_width=13\r\npos_height=14\r\n"
                      "[Ctrl]\r\n"
                      // Spelt correctly, these two keys are not the file's.
                      "label_user_pos_height=999\r\nlabel_pass_pos_height=999\r\n";
    // Each number encodes its field in the hundreds and its control in the rest, so a mixed-up key
    // shows at once. The password label, at index 5, gets 105, 205, 305 and 405.
    for (int i = 0; i < static_cast<int>(std::size(controls)); ++i) {
        const QByteArray p = controls[i].prefix;
        text += p + "_pos_x=" + QByteArray::number(100 + i) + "\r\n" + p + "_pos_y=" + QByteArray::number(200 + i) +
                "\r\n" + p + "_pos_width=" + QByteArray::number(300 + i) + "\r\n" + controls[i].heightKey + "=" +
                QByteArray::number(400 + i) + "\r\n";
    }
    Write(kLayoutFile, text);
    theApp.LoadLoginLayout();

    const tagLoginLayout& layout = theApp.m_LoginLayout;
    EXPECT_EQ(1, layout.nEnable);
    EXPECT_EQ(1, layout.nTitle);
    EXPECT_EQ(640, layout.nWidth);
    EXPECT_EQ(480, layout.nHeight);
    EXPECT_EQ(0, layout.nRawImageSize);
    EXPECT_EQ(11, layout.rcLogo.x);
    EXPECT_EQ(12, layout.rcLogo.y);
    EXPECT_EQ(13, layout.rcLogo.nWidth);
    EXPECT_EQ(14, layout.rcLogo.nHeight);
    for (int i = 0; i < static_cast<int>(std::size(controls)); ++i) {
        SCOPED_TRACE(controls[i].prefix);
        // The member access binds tighter than ".*", so controls[i].rect is fetched first and then
        // applied to layout.
        const tagLayoutRect& rect = layout.*controls[i].rect;
        EXPECT_EQ(100 + i, rect.x);
        EXPECT_EQ(200 + i, rect.y);
        EXPECT_EQ(300 + i, rect.nWidth);
        EXPECT_EQ(400 + i, rect.nHeight);
    }
}

TEST_F(loaders, LoginLayoutWithoutFileHasTheDefaults)
{
    // Planted so that the 0 expected below has to come from the load and not from SetUp.
    theApp.m_LoginLayout.nEnable = 1;
    theApp.LoadLoginLayout();
    const tagLoginLayout& layout = theApp.m_LoginLayout;
    EXPECT_EQ(0, layout.nEnable);
    EXPECT_EQ(0, layout.nTitle);
    EXPECT_EQ(100, layout.nWidth);
    EXPECT_EQ(100, layout.nHeight);
    EXPECT_EQ(1, layout.nRawImageSize);
    EXPECT_EQ(100, layout.rcLogo.nHeight);
    // A sample of the controls, which share one default rectangle of 40, 20, 50, 20. The logo has
    // its own, with height 100.
    for (const tagLayoutRect* rect : {&layout.rcConfig, &layout.rcUserLabel, &layout.rcPassLabel, &layout.rcPortLabel}) {
        EXPECT_EQ(40, rect->x);
        EXPECT_EQ(20, rect->y);
        EXPECT_EQ(50, rect->nWidth);
        EXPECT_EQ(20, rect->nHeight);
    }
}

// ---- Outside tools ---------------------------------------------------------------------------------

TEST_F(loaders, OutsideToolsAreAppendedAndTheSaveRenumbersFromOne)
{
    // Sections 1 and 4 survive. Section 2 has no name, the bare drive "C:" in section 3 is refused
    // while "C:\" in section 4 is accepted, and the sections above ten are not read.
    Write(kToolsFile, "[1]\r\nname=Editor\r\npath=/usr/bin/editor\r\n"
                      "[2]\r\nname=\r\npath=/usr/bin/nameless\r\n"
                      "[3]\r\nname=Drive only\r\npath=C:\r\n"
                      "[4]\r\nname=Drive root\r\npath=C:\\\r\n"
                      "[11]\r\nname=Beyond ten\r\npath=/opt/far\r\n"
                      "[20]\r\nname=Stale\r\npath=/opt/stale\r\n");
    // Already in the list before the load, which appends to it and does not clear it; the record
    // stays in front with its section 7.
    theApp.m_arrExtPlatforms.push_back({7, QStringLiteral("Held"), QStringLiteral("/opt/held")});
    theApp.LoadExtPlatforms();
    EXPECT_EQ(std::vector<std::string>({"7/Held=/opt/held", "1/Editor=/usr/bin/editor", "4/Drive root=C:\\"}),
              Tools(theApp.m_arrExtPlatforms));

    ASSERT_TRUE(theApp.SaveExtPlatforms());
    // The records keep the section they came from.
    EXPECT_EQ(std::vector<std::string>({"7/Held=/opt/held", "1/Editor=/usr/bin/editor", "4/Drive root=C:\\"}),
              Tools(theApp.m_arrExtPlatforms));
    const char* expected[][2] = {{"Held", "/opt/held"}, {"Editor", "/usr/bin/editor"}, {"Drive root", "C:\\"}};
    // The three tools now fill sections 1 to 3 in list order. In sections 4 to 20 both keys read
    // as empty and not as "<absent>", so old entries such as "Stale" are blanked, even those
    // beyond the ten that a load reads.
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        const QString section = QString::number(i);
        EXPECT_EQ(QString::fromUtf8(i <= 3 ? expected[i - 1][0] : ""), Key(kToolsFile, section, "name"));
        EXPECT_EQ(QString::fromUtf8(i <= 3 ? expected[i - 1][1] : ""), Key(kToolsFile, section, "path"));
    }

    // Cleared by hand because a load appends; otherwise every tool would be listed twice. The new
    // records carry the renumbered sections 1 to 3.
    theApp.m_arrExtPlatforms.clear();
    theApp.LoadExtPlatforms();
    EXPECT_EQ(std::vector<std::string>({"1/Held=/opt/held", "2/Editor=/usr/bin/editor", "3/Drive root=C:\\"}),
              Tools(theApp.m_arrExtPlatforms));
}

TEST_F(loaders, FailedToolsSaveLeavesTheFileAsItWas)
{
    const QByteArray before = "[1]\r\nname=Editor\r\npath=/usr/bin/editor\r\n";
    Write(kToolsFile, before);
    theApp.m_arrExtPlatforms.push_back({1, QStringLiteral("Other"), QStringLiteral("/opt/other")});
    // Returning false from the hook makes the atomic write fail, which the save has to report to
    // its caller.
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(theApp.SaveExtPlatforms());
    platform::SetAtomicWriteHookForTests(nullptr);
    // First the bytes on disk, then the value as the profile reader sees it: a failed save must
    // not leave "Other" in either place.
    EXPECT_EQ(before, folder.Read(kToolsFile));
    EXPECT_EQ(QStringLiteral("Editor"), Key(kToolsFile, "1", "name"));
}

// ---- Audio mode ------------------------------------------------------------------------------------

struct AudioFlags {
    int manual, automatic, single, multi;
    bool operator==(const AudioFlags&) const = default;
};

std::ostream& operator<<(std::ostream& os, const AudioFlags& f)
{
    return os << "manual " << f.manual << " auto " << f.automatic << " single " << f.single << " multi " << f.multi;
}

// Takes a snapshot of the current flags in the member order of AudioFlags.
AudioFlags Flags()
{
    return {theApp.m_bManualAudio, theApp.m_bAutoAudio, theApp.m_bSingleAudioChannel, theApp.m_bMultiAudioChannel};
}

TEST_F(loaders, AudioModeIsReadFromTheControllersFile)
{
    struct Case {
        const char* section;  // null: no file
        AudioFlags flags;
    };
    // Without a file or a channel key the mode is automatic with a single channel. When manual
    // mode is loaded both channel flags are 0, even with SingleAudioChannelMode=1; SetAudioMode
    // differs here and sets one of them.
    const Case cases[] = {
        {nullptr, {0, 1, 1, 0}},
        {"ManulMode=1\r\nSingleAudioChannelMode=1\r\n", {1, 0, 0, 0}},
        {"ManulMode=0\r\nSingleAudioChannelMode=0\r\n", {0, 1, 0, 1}},
        {"ManulMode=0\r\n", {0, 1, 1, 0}},
        // Values the program never writes read as automatic with several channels.
        {"ManulMode=2\r\nSingleAudioChannelMode=2\r\n", {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section ? c.section : "no file");
        QFile::remove(File(kAudioModeFile));
        if (c.section)
            Write(kAudioModeFile, QByteArray("[AUDIO_MODE]\r\n") + c.section);
        theApp.LoadAudioMode();
        EXPECT_EQ(c.flags, Flags());
    }

    // The platform login's Config\TopPlant.ini is another file.
    QFile::remove(File(kAudioModeFile));
    // With ManulMode=1 this file would switch to manual if it were read, but the flags stay at the
    // defaults for a missing file.
    Write("Config/TopPlant.ini", "[AUDIO_MODE]\r\nManulMode=1\r\n");
    theApp.LoadAudioMode();
    EXPECT_EQ((AudioFlags{0, 1, 1, 0}), Flags());
}

TEST_F(loaders, SetAudioModeSetsTheFlagsAndWritesBothKeys)
{
    struct Case {
        int manual, single;
        AudioFlags flags;
        const char* manulMode;
        const char* singleMode;
    };
    // The two arguments treat odd values differently: in the last case a manual value of 5 counts
    // as on and is written as "1", while a single value of 2 is not 1, so it selects several
    // channels and is written as "0".
    const Case cases[] = {
        {1, 1, {1, 0, 1, 0}, "1", "1"},  // manual, and the channel flags still follow the second argument
        {1, 0, {1, 0, 0, 1}, "1", "0"},
        {0, 1, {0, 1, 1, 0}, "0", "1"},
        {0, 0, {0, 1, 0, 1}, "0", "0"},
        {5, 2, {1, 0, 0, 1}, "1", "0"},
    };
    // An unrelated section and a read permission for others are set up beforehand, so that a
    // rewrite that drops either one is noticed.
    Write(kAudioModeFile, "[TOPPLANT]\r\nRedaduzuControlIID=2\r\n");
    QFile::setPermissions(File(kAudioModeFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.manual << "," << c.single);
        EXPECT_TRUE(theApp.SetAudioMode(c.manual, c.single));
        EXPECT_EQ(c.flags, Flags());
        EXPECT_EQ(QString::fromLatin1(c.manulMode), Key(kAudioModeFile, "AUDIO_MODE", "ManulMode"));
        EXPECT_EQ(QString::fromLatin1(c.singleMode), Key(kAudioModeFile, "AUDIO_MODE", "SingleAudioChannelMode"));
    }
    // The file holds no password: the rest of it and its mode stay as they were.
    EXPECT_EQ(QStringLiteral("2"), Key(kAudioModeFile, "TOPPLANT", "RedaduzuControlIID"));
    EXPECT_TRUE(QFile::permissions(File(kAudioModeFile)) & QFileDevice::ReadOther);
    // Saving must not create the file of the same name in the other Config folder.
    EXPECT_FALSE(QFile::exists(File("Config/TopPlant.ini")));
}

// ---- The stores each loader hands its file to -----------------------------------------------------

TEST_F(loaders, DeviceConfigLoadsTheListThenTheCurrentControllersMaps)
{
    // The selected index 3 decides which controller's folder the later files are read from, so the
    // device list has to be loaded before the maps.
    Write("Controllers/Config/MultiDevice.xml",
          "<device_list selected=\"3\">\r\n"
          "    <device id=\"3\" enable=\"1\" name=\"Hall\" type=\"5\" NetModeType=\"1\" ip=\"10.0.0.3\" port=\"6000\" />\r\n"
          "</device_list>\r\n");
    QFile fixture(testsupport::Fixture("app/fixtures/MixMatrixMap.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    Write("Controllers/Config/MixMatrixMap.xml", fixture.readAll());
    // The two maps differ only in what output 5 leads to: 7 for controller 1 and 9 for controller
    // 3. Finding 9 below proves that the selected controller's map was used.
    Write("Controllers/1/Config/MixMatrixMap.map", "[mixmtrix_log_phy]\r\n5=7\r\n");
    Write("Controllers/3/Config/MixMatrixMap.map", "[mixmtrix_log_phy]\r\n5=9\r\n");
    Write("Controllers/3/matrixLayout/name/Layout_Name.xml",
          "<matrixs><matrix id=\"2\"><sceneName id=\"4\" name=\"早班\" /></matrix></matrixs>");

    theApp.LoadDeviceConfig();

    EXPECT_EQ(3, CDeviceList::GetInstance().GetCurrentIndex());
    EXPECT_EQ(QStringLiteral("Hall"), CDeviceList::GetInstance().GetDevice(3).strName);
    int columns = 0;
    int rows = 0;
    // The 4 by 2 combination comes from the shared XML file, while the physical output checked
    // next comes from the controller's own map.
    EXPECT_EQ(1, CMixMatrixStore::GetInstance().GetCombination(1, &columns, &rows));
    EXPECT_EQ(4, columns);
    EXPECT_EQ(2, rows);
    tagMixOutput output;
    ASSERT_EQ(1, CMixMatrixStore::GetInstance().FindLogicalOutput(1, 5, &output));
    EXPECT_EQ(9, output.nPhysical);
    EXPECT_EQ(CMatrixManager::GetInstance().GetLayoutNames(2),
              (std::vector<tagMatrixLayoutName>{{4, QStringLiteral("早班")}}))
        << "the layout names of the current controller";
}

TEST_F(loaders, ControllerFilesGoToTheirStores)
{
    // The files fall into two groups: those in Controllers/Config serve every controller, and
    // those in Controllers/2 are found through the number passed to the loaders below.
    Write("Controllers/Config/AppModule.ini", "[Moduls]\r\nScreenControl=1\r\nSceneControl=1\r\n");
    Write("Controllers/2/Config/InputCardMap.txt", "[input_table]\r\n3=2\r\n[output_table]\r\n4=1\r\n");
    Write("Controllers/2/Config/WinName.txt",
          "[Panel_1_WinNameList]\r\nWinCount=1\r\n[Panel_1_win_1]\r\nWinId=5\r\nWinName=Stage\r\n");
    Write("Controllers/Config/WindowFont.txt", "[setting]\r\nwindow_height=33\r\n");
    Write("Controllers/Config/setting.ini", "[VIDEO_Matrix]\r\nCostomeredSwitchCommand=%in*%out!\r\n");

    theApp.LoadModuleConfig();
    theApp.LoadMatrixTemplates();
    theApp.LoadInputTables(2);
    theApp.LoadWindowNames(2);

    EXPECT_EQ(1, CModuleConfig::GetInstance().GetScreenControl());
    EXPECT_EQ(1, CModuleConfig::GetInstance().GetSceneControl());
    tagMatrixCommandSet templates;
    // Only the templates are wanted, so the other results are passed as null.
    ASSERT_TRUE(CAsciiMatrixProtocol::GetInstance().GetTemplates(3, &templates, nullptr, nullptr, nullptr));
    EXPECT_EQ(templates.strSwitch, QStringLiteral("%in*%out!"));
    // The test writes no such file: the store only has to be pointed at controller 2's folder.
    // Both sides pass through NativePath so that the style of separator does not matter.
    EXPECT_EQ(platform::NativePath(File("Controllers/2/Config/Group_SIGNAL.txt")),
              platform::NativePath(CSourceGroupStore::GetInstance().GetPath()));
    int value = 0;
    CInputTable::GetInstance().GetValue(3, &value);
    EXPECT_EQ(2, value);
    // The variable still holds 2 from the input table, so the 1 checked next must have been
    // written by this call.
    EXPECT_EQ(1, COutputTable::GetInstance().GetValue(4, &value));
    EXPECT_EQ(1, value);
    tagWindowName window;
    // The file counts panels from 1 and the lookup from 0, so the section Panel_1 is found as 0.
    // The window id 5 is used as it stands.
    ASSERT_EQ(1, CSignalSourceStore::GetInstance().FindWindowName(0, 5, &window));
    EXPECT_EQ(QStringLiteral("Stage"), window.strName);
    tagDisplaySettings settings;
    CDisplaySettings::GetInstance().GetSettings(&settings);
    // The window font height of 33 comes from WindowFont.txt, although no call above names that
    // file: one of the four loaders reads it along with its own.
    EXPECT_EQ(33, settings.nWindowFontHeight);
}

}  // namespace
