// The alarm configuration files: the boxes and the shared keys of alarm_config.ini with their
// defaults, the links of alarmscenelist.ini, what a save writes and never writes, and a reload
// for another controller.
#include "AlarmFixture.h"

#include <QRegularExpression>

namespace {

using Link = tagAlarmSceneLink;

// Checks how the manager turns the two INI files into settings and links, and what it writes back.
// Each test writes its texts and loads them with the fixture's Load, then reads the result through
// GetSettings and GetLinks. The manager is one shared instance, so a load has to replace
// everything an earlier one left, which the test with two controllers checks. The save test edits
// a copy of the settings, hands it back, saves one device and reloads the files to see what really
// reached them.
class alarmConfigFiles : public AlarmFixture {};

TEST_F(alarmConfigFiles, CheckTimeBelowThreeIsReadAsTwo)
{
    // The step lies between 2 and 3: a missing, zero or negative value gives 2, while 3 and above
    // are taken as they are.
    struct Case {
        const char* file;
        int checktime;
    } const cases[] = {{"", 2}, {"checktime=0\n", 2}, {"checktime=1\n", 2}, {"checktime=2\n", 2},
                       {"checktime=-5\n", 2}, {"checktime=3\n", 3}, {"checktime=30\n", 30}};
    for (const Case& c : cases) {
        Load(QByteArray("[Devices]\n") + c.file, "");
        EXPECT_EQ(Manager().GetSettings().checktime, c.checktime) << c.file;
    }
}

TEST_F(alarmConfigFiles, DevicesTakeTheirDefaultsAndOnlyEightAreRead)
{
    // No Count: one device with every default.
    Load("[Devices]\n", "");
    // A copy, so it has to be fetched again after the next Load.
    tagAlarmSettings s = Manager().GetSettings();
    ASSERT_EQ(s.devices.size(), 1u);
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.AlarmSoundStatus, 0);
    EXPECT_TRUE(s.AlarmSoundFile.isEmpty());
    const tagAlarmDevice d = s.devices.at(1);
    EXPECT_EQ(d.ID, 1);
    EXPECT_EQ(d.COM, 1);
    EXPECT_EQ(d.baudrate, 9600);
    EXPECT_EQ(d.DevAlarmStatus, 0);
    EXPECT_EQ(d.DeviceName, QStringLiteral("DeviceName"));

    // Count keeps the 10 of the file while only eight devices are stored, so code that walks the
    // devices must not use Count as its limit.
    Load("[Devices]\nCount=10\nAlarmSoundStatus=1\nAlarmSoundFile=/snd/a b.wav\n"
         "[Device2]\nID=300\nCOM=COM7\nbaudrate=19200\nDevAlarmStatus=1\nDeviceName=Gate\n"
         "[Device3]\nCOM=/dev/ttyUSB0\n[Device9]\nID=9\n",
         "[AlarmDev10_Scene]\ncount=1\n1=0,4,1\n");
    s = Manager().GetSettings();
    EXPECT_EQ(s.Count, 10);
    ASSERT_EQ(s.devices.size(), 8u);
    EXPECT_EQ(s.AlarmSoundFile, QStringLiteral("/snd/a b.wav"));
    const tagAlarmDevice gate = s.devices.at(2);
    EXPECT_EQ(gate.ID, 300);
    EXPECT_EQ(gate.COM, 7);
    EXPECT_EQ(gate.baudrate, 19200);
    EXPECT_EQ(gate.DevAlarmStatus, 1);
    EXPECT_EQ(gate.DeviceName, QStringLiteral("Gate"));
    // Only names of the form COM7 give a number; "/dev/ttyUSB0" falls back to the default 1.
    EXPECT_EQ(s.devices.at(3).COM, 1) << "a port that is no COM number";
    // A device without its own section takes its number as ID.
    EXPECT_EQ(s.devices.at(8).ID, 8);
    // The link sections of the devices beyond eight are still read.
    EXPECT_EQ(Manager().GetLinks(10), (std::vector<Link>{{1, 0, 4, 1}}));

    EXPECT_EQ(Manager().GetDeviceCount(), 8);
    // Positions count from 0 and keys from 1. A position past the end gives the last key, here 8
    // for position 20.
    EXPECT_EQ(Manager().GetDeviceKeyAt(0), 1);
    EXPECT_EQ(Manager().GetDeviceKeyAt(7), 8);
    EXPECT_EQ(Manager().GetDeviceKeyAt(20), 8) << "past the end: the last key";

    Load("[Devices]\nCount=0\n", "");
    EXPECT_EQ(Manager().GetDeviceCount(), 0);
    // Key 1 comes back although no such device exists, so a caller has to check the device count
    // first.
    EXPECT_EQ(Manager().GetDeviceKeyAt(0), 1) << "no device: key 1";
}

TEST_F(alarmConfigFiles, OnlyEntriesOfThreeNumbersBecomeLinks)
{
    // "1,5" is too short and "x,1,1" does not start with a number, so both are skipped. A blank
    // before the 6, a fourth number and a scene of -1 are accepted.
    Load("[Devices]\nCount=2\n",
         "[AlarmDev1_Scene]\ncount=7\n1=0,4,1\n2=1,5\n3=x,1,1\n4=2, 6,0\n6=0,7,1,9\n7=0,-1,1\n"
         "[AlarmDev2_Scene]\ncount=0\n1=0,1,1\n");
    // Key 5 is missing: its default "5,0" gives two numbers only.
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 0, 4, 1}, {4, 2, 6, 0}, {6, 0, 7, 1}, {7, 0, -1, 1}}));
    EXPECT_TRUE(Manager().GetLinks(2).empty()) << "entries beyond count are not read";
}

TEST_F(alarmConfigFiles, AnotherControllersLoadDropsTheOldLinks)
{
    // Device 2 has a count of 2 but only key 2. Key 1 yields no link, which is why one link is
    // expected.
    Load("[Devices]\nCount=2\n", "[AlarmDev1_Scene]\ncount=1\n1=0,4,1\n[AlarmDev2_Scene]\ncount=2\n2=0,9,1\n",
         QStringLiteral("Controllers/1/Config"));
    ASSERT_EQ(Manager().GetLinks(2).size(), 1u);
    // Controller 2 links device 1 only; its device 2 has no links.
    Load("[Devices]\nCount=2\n", "[AlarmDev1_Scene]\ncount=1\n1=0,8,0\n", QStringLiteral("Controllers/2/Config"));
    EXPECT_TRUE(Manager().GetLinks(2).empty());
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 0, 8, 0}}));

    // So an active input of device 2 holds no slot any more.
    Manager().ApplyInputMask(2, 0x0002);
    EXPECT_TRUE(HeldSlots(2).empty());
}

TEST_F(alarmConfigFiles, SaveWritesTheSharedKeysTheDeviceAndItsLinksOnly)
{
    Load("[Devices]\nCount=2\nchecktime=5\n[Device1]\nID=1\nDeviceName=Hall\n[Device2]\nID=2\nCOM=COM2\n",
         "[AlarmDev1_Scene]\ncount=2\n1=0,4,1\n2=0,5,0\n");
    // Changes to this copy have no effect until SetSettings hands it back.
    tagAlarmSettings s = Manager().GetSettings();
    s.checktime = 10;
    s.AlarmSoundStatus = 1;
    s.AlarmSoundFile = QStringLiteral("/snd/alarm.wav");
    s.devices[1].ID = 4095;
    s.devices[1].COM = 12;
    s.devices[1].baudrate = 115200;
    s.devices[1].DevAlarmStatus = 1;
    // The new name and device 2's ID 77 are set only to show that the save leaves them out.
    s.devices[1].DeviceName = QStringLiteral("Renamed");
    s.devices[2].ID = 77;
    Manager().SetSettings(s);
    Manager().SetLinks(1, {{1, 1, 9, 0}, {2, 0, 5, 1}});
    // The argument picks the one device whose section and links are written, besides the shared
    // keys.
    Manager().SaveConfig(1);

    // Drops the cached profile values, so the reload below has to take them from the file.
    platform::DropProfileCache();
    const QString config = QString::fromUtf8(m_folder.Read(QStringLiteral("Config/alarm_config.ini")));
    const QString scenes = QString::fromUtf8(m_folder.Read(QStringLiteral("Config/alarmscenelist.ini")));
    EXPECT_TRUE(config.contains(QRegularExpression(QStringLiteral("Count=2"))));
    EXPECT_FALSE(config.contains(QStringLiteral("Renamed"))) << "names are edited by hand";
    EXPECT_TRUE(scenes.contains(QStringLiteral("count=2"))) << "the count is left as it was";

    // Loads the saved texts again, so the values below come from the files and not from the
    // settings set before the save.
    Load(m_folder.Read(QStringLiteral("Config/alarm_config.ini")), m_folder.Read(QStringLiteral("Config/alarmscenelist.ini")));
    const tagAlarmSettings back = Manager().GetSettings();
    EXPECT_EQ(back.checktime, 10);
    EXPECT_EQ(back.AlarmSoundStatus, 1);
    EXPECT_EQ(back.AlarmSoundFile, QStringLiteral("/snd/alarm.wav"));
    EXPECT_EQ(back.devices.at(1).ID, 4095);
    EXPECT_EQ(back.devices.at(1).COM, 12);
    EXPECT_EQ(back.devices.at(1).baudrate, 115200);
    EXPECT_EQ(back.devices.at(1).DevAlarmStatus, 1);
    // Memory held "Renamed" before the reload, so the old name can only have come from the file.
    EXPECT_EQ(back.devices.at(1).DeviceName, QStringLiteral("Hall"));
    EXPECT_EQ(back.devices.at(2).ID, 2) << "only the saved device is written";
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 1, 9, 0}, {2, 0, 5, 1}}));
}

}  // namespace
