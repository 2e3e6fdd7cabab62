/*
 * Checks how the main frame reads its settings: each test writes ini and XML files into a
 * temporary application folder, loads the tables the reading depends on, calls LoadSettings for
 * one controller and compares the frame's members and the process-wide globals with expected
 * values. The settings fixture carries this sequence in its Load helper, so a test mostly supplies
 * file contents and expectations. Controller tables with a file of their own, such as areas,
 * projectors and mixed matrix combinations, must be in place before Load runs. The last test goes
 * on from reading to saving and shows that a panel grid out of bounds is kept as read but gets no
 * screen colours.
 */
#include "SavedFrameGlobals.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/ResolutionFileManger.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Paths relative to the temporary application folder, for writing only. The code that reads the
// controller list builds its path from the application folder, with backslashes.
const char kFrameSettingFile[] = "Controllers/Config/setting.ini";
const char kTimingFile[] = "Controllers/Config/res/resolution.ini";
const char kListFile[] = "Controllers/Config/MultiDevice.xml";

// A fixture that cannot be opened is reported by name as a failure, but the test goes on with the
// empty result of readAll.
QByteArray FixtureBytes(const char* name)
{
    QFile file(testsupport::Fixture(QString("frame/fixtures/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray ControllerList(int id, int type)
{
    // QString::arg replaces every occurrence of the lowest marker, so the one id fills both the
    // selected attribute and the device's own id. The list thus holds a single controller, which
    // is also the selected one.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                   "<device_list selected=\"%1\">\r\n"
                   "    <device id=\"%1\" enable=\"1\" name=\"Hall\" type=\"%2\" NetModeType=\"1\" ip=\"10.0.0.2\" "
                   "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
                   "</device_list>\r\n")
        .arg(id)
        .arg(type)
        .toUtf8();
}

// The poll settings live in the scene store by group and not in the frame, so tests fetch them
// through a getter that fills a local record.
tagScenePoll Poll(int group)
{
    tagScenePoll poll;
    CSceneStore::GetInstance()->GetPollSettings(&poll, group);
    return poll;
}

// Each test gets a new folder and a new frame, but the device list, the timing table, the scene
// store and the g_ variables are shared by the whole process. A test that calls Load more than
// once keeps its folder and its frame between the calls.
class settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log goes into the test's own folder, where the tests on log contents look for it.
        SetLogDir(folder.Path() + "Log");
    }
    void TearDown() override
    {
        // Leave the process-wide tables as empty as the next test's folder.
        CDeviceList::GetInstance().Load(theApp.g_strAppDir + "Controllers\\Config\\MultiDevice.xml");
        CResolutionFileManger::GetInst()->LoadCustomTables();
    }

    // Writes the files given (null: none), loads the tables start-up loads before the frame,
    // and reads the settings for controller N.
    void Load(const QByteArray& setting, int N = 2, const QByteArray& timings = FixtureBytes("resolution.ini"),
              const QByteArray& controllers = ControllerList(2, 4))
    {
        // Null and empty differ here: QByteArray() is null and writes nothing, while
        // QByteArray("") is not null and writes a file of zero length. A null argument does not
        // remove a file that an earlier Load of the same test wrote.
        if (!setting.isNull()) {
            ASSERT_TRUE(folder.Write(kFrameSettingFile, setting));
        }
        if (!timings.isNull()) {
            ASSERT_TRUE(folder.Write(kTimingFile, timings));
        }
        if (!controllers.isNull()) {
            ASSERT_TRUE(folder.Write(kListFile, controllers));
        }
        // Both tables must be loaded after the files are written and before LoadSettings, which
        // takes the controller's type from the device list and the unit sizes of the panels from
        // the timing table.
        CDeviceList::GetInstance().Load(theApp.g_strAppDir + "Controllers\\Config\\MultiDevice.xml");
        CResolutionFileManger::GetInst()->LoadCustomTables();
        EXPECT_EQ(1, frame.LoadSettings(N));
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The folder must exist before appDir takes its path, and the frame is made and
    // destroyed while appDir is alive.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CMainFrame frame;
    SavedFrameGlobals saved;
};

// Every key LoadSettings reads: its value from an empty file, then from the fixture.
struct KeyCase {
    // A label for the failure message, not a key used for a lookup. One key that feeds two places
    // has two rows, such as LocalUDPort and its copy.
    const char* key;
    // Takes the frame so that one signature serves all rows; rows for globals and poll groups
    // ignore it. QVariant lets numbers and strings share the table.
    std::function<QVariant(const CMainFrame&)> get;
    QVariant byDefault;
    QVariant fromFixture;
};

// A row tells reading from defaulting only if its two values differ. They do in every row but
// panel_0_DevScreenWallType, which is 0 in both; the row for panel 1 covers that key with 0 and 1.
// A key added to LoadSettings needs a row here and a value in the setting.ini fixture, unlike its
// default.
const KeyCase kKeys[] = {
    {"SoftWare Skin", [](const CMainFrame&) { return theApp.m_nApplicationLook; }, 2, 3},
    {"SoftWare OverlapFontAtStartup", [](const CMainFrame& f) { return f.m_bFontOverlay; }, 0, 1},
    {"SoftWare WebServiceAddrUrl", [](const CMainFrame& f) { return f.m_WebService.strAddrUrl; }, "127.0.0.1",
     "http://10.1.2.3/addr"},
    {"SoftWare WebServiceCameraUrl", [](const CMainFrame& f) { return f.m_WebService.strCameraUrl; }, "127.0.0.1",
     "http://10.1.2.3/cam"},
    {"SoftWare AddressName", [](const CMainFrame& f) { return f.m_WebService.strAddressName; }, "127.0.0.1",
     QString::fromUtf8("东门监控中心")},
    {"SoftWare UserID", [](const CMainFrame& f) { return f.m_WebService.strUserID; }, "127.0.0.1", "op-7"},
    {"SoftWare WebServiceUserLogonName", [](const CMainFrame& f) { return f.m_WebService.strLogonName; }, "",
     "viewer"},
    {"SoftWare WebServiceUserLogonPassword", [](const CMainFrame& f) { return f.m_WebService.strLogonPassword; }, "",
     "Pw-7c1f9a"},
    {"SoftWare WebServiceUserLogonServerIP", [](const CMainFrame& f) { return f.m_WebService.strLogonServerIP; }, "",
     "10.1.2.4"},
    {"SoftWare WebServiceUserLogonServerPort", [](const CMainFrame& f) { return f.m_WebService.nLogonServerPort; },
     8800, 8801},
    {"SoftWare MEBellEnable", [](const CMainFrame& f) { return f.m_WebService.bMEBellEnable; }, 0, 1},
    {"CtlSet DelayTimerTransmit", [](const CMainFrame&) { return g_nTransmitDelay; }, 100, 250},
    {"CtlSet NetSelect", [](const CMainFrame& f) { return f.m_CommSettings.nNetSelect; }, 1, 0},
    {"CtlSet LocalPort", [](const CMainFrame& f) { return f.m_CommSettings.nLocalPort; }, 1, 5001},
    {"CtlSet RemotePort", [](const CMainFrame& f) { return f.m_CommSettings.nRemotePort; }, 1, 5002},
    {"CtlSet ForwardPort", [](const CMainFrame& f) { return f.m_CommSettings.nForwardPort; }, 1, 5003},
    {"CtlSet LocalListenPortFlag", [](const CMainFrame& f) { return f.m_CommSettings.bLocalListenPort; }, 0, 1},
    {"CtlSet RemoteUDPort", [](const CMainFrame& f) { return f.m_CommSettings.nRemoteUdpPort; }, 1, 6001},
    {"CtlSet LocalUDPort", [](const CMainFrame& f) { return f.m_CommSettings.nLocalUdpPort; }, 1, 6002},
    {"CtlSet LocalUDPort (copy)", [](const CMainFrame& f) { return f.m_CommSettings.nLocalUdpPort2; }, 1, 6002},
    {"CtlSet AlarmLinkProtocal", [](const CMainFrame& f) { return f.m_CommSettings.nAlarmLinkProtocol; }, 1, 3},
    {"CtlSet AlarmLinkProtocal (global)", [](const CMainFrame&) { return g_nAlarmLinkProtocol; }, 1, 3},
    {"CtlSet ComName", [](const CMainFrame& f) { return f.m_CommSettings.strComName; }, "COM10", "COM3"},
    {"CtlSet ComName number", [](const CMainFrame& f) { return f.m_CommSettings.nComNumber; }, 10, 3},
    {"CtlSet ComBaund", [](const CMainFrame& f) { return f.m_CommSettings.strComBaud; }, "9600", "115200"},
    {"CtlSet ComBaund number", [](const CMainFrame& f) { return f.m_CommSettings.nComBaudRate; }, 9600, 115200},
    {"CtlSet MidwayFlag", [](const CMainFrame& f) { return f.m_CommSettings.bMidway; }, 0, 1},
    {"CtlSet MidwayComName", [](const CMainFrame& f) { return f.m_CommSettings.strMidwayComName; }, "COM1", "COM4"},
    {"CtlSet MidwayBaund", [](const CMainFrame& f) { return f.m_CommSettings.strMidwayBaud; }, "9600", "57600"},
    {"CtlSet Trans_Select", [](const CMainFrame& f) { return f.m_CommSettings.bTransSelect; }, 0, 1},
    {"CtlSet Trans_Port", [](const CMainFrame& f) { return f.m_CommSettings.nTransPort; }, 4000, 4100},
    {"CtlSet Trans_IP", [](const CMainFrame& f) { return f.m_CommSettings.strTransIP; }, "192.168.1.100",
     "10.0.0.9"},
    {"AUTOCHECKSOURCELIST FLAG", [](const CMainFrame& f) { return f.m_bAutoCheckSourceList; }, 0, 1},
    {"AUTOCHECKSOURCELIST PollTime", [](const CMainFrame& f) { return f.m_nPollTime; }, 60, 30},
    {"POLL PollTime (group 0)", [](const CMainFrame&) { return Poll(0).interval; }, 10, 7},
    {"POLL PollTime (group 3)", [](const CMainFrame&) { return Poll(3).interval; }, 10, 7},
    {"UDPAlarmApp AlarmClientIP", [](const CMainFrame& f) { return f.m_AlarmUdp.strClientIP; }, "192.168.1.200",
     "10.0.0.20"},
    {"UDPAlarmApp AlarmLocalPort", [](const CMainFrame& f) { return f.m_AlarmUdp.nLocalPort; }, 13000, 13100},
    {"UDPAlarmApp AlarmRemotePort", [](const CMainFrame& f) { return f.m_AlarmUdp.nRemotePort; }, 12000, 12100},
    {"RunStatus CompanyName", [](const CMainFrame& f) { return f.m_OwnerBanner.strOwnerName; }, "",
     QString::fromUtf8("北方电力调度")},
    {"RunStatus Telphone", [](const CMainFrame& f) { return f.m_OwnerBanner.strTelephone; }, "", "+86 10 1234 5678"},
    {"RunStatus Showed", [](const CMainFrame& f) { return f.m_OwnerBanner.bShown; }, 1, 0},
    {"RunStatus Height", [](const CMainFrame& f) { return f.m_OwnerBanner.nFontHeight; }, 30, 24},
    {"MixMatrix InputChannal", [](const CMainFrame&) { return g_nMixInputCount; }, 10, 16},
    {"MixMatrix OutputChannal", [](const CMainFrame&) { return g_nMixOutputCount; }, 10, 12},
    {"panel_0_comb_internal rows", [](const CMainFrame& f) { return f.m_PanelConfig[0].nRows; }, 2, 3},
    {"panel_0_comb_internal columns", [](const CMainFrame& f) { return f.m_PanelConfig[0].nCols; }, 3, 4},
    {"panel_0_comb_internal vertical gap", [](const CMainFrame& f) { return f.m_PanelConfig[0].nGapV; }, 0, -8},
    {"panel_0_comb_internal horizontal gap", [](const CMainFrame& f) { return f.m_PanelConfig[0].nGapH; }, 0, 6},
    {"panel_0_logSub", [](const CMainFrame& f) { return f.m_PanelConfig[0].nLogSub; }, 2, 4},
    {"panel_0_logHNum", [](const CMainFrame& f) { return f.m_PanelConfig[0].nLogHNum; }, 2, 8},
    {"panel_0_logVNum", [](const CMainFrame& f) { return f.m_PanelConfig[0].nLogVNum; }, 2, 6},
    {"panel_0_selected", [](const CMainFrame& f) { return f.m_PanelConfig[0].nResolutionId; }, 4, 1},
    {"panel_0_DevOutputType", [](const CMainFrame& f) { return f.m_PanelConfig[0].nOutputType; }, 0, 2},
    {"panel_0_DevScreenWallType", [](const CMainFrame& f) { return f.m_PanelConfig[0].nWallType; }, 0, 0},
    {"panel_1_DevScreenWallType", [](const CMainFrame& f) { return f.m_PanelConfig[1].nWallType; }, 0, 1},
    {"panel_0_DevScreenWall_W_H width", [](const CMainFrame& f) { return f.m_PanelConfig[0].nWallWidth; }, 1920,
     3840},
    {"panel_0_DevScreenWall_W_H height", [](const CMainFrame& f) { return f.m_PanelConfig[0].nWallHeight; }, 1080,
     2160},
    {"panel_0_monitorGroup first bank", [](const CMainFrame& f) { return f.m_PanelConfig[0].bBank1; }, 0, 1},
    {"panel_0_monitorGroup second bank", [](const CMainFrame& f) { return f.m_PanelConfig[0].bBank2; }, 0, 1},
};

TEST_F(settings, EveryKeyHasItsDefaultInAnEmptyFile)
{
    // The timing table and the controller list are still the usual ones here; only the settings
    // file is empty.
    Load(QByteArray(""));
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(c.byDefault, c.get(frame)) << c.key;
    // The enabled flag has no row in the key table, so it is checked by itself.
    EXPECT_EQ(0, Poll(0).enabled);
}

TEST_F(settings, AMissingFileReadsLikeAnEmptyOne)
{
    // The null array keeps Load from creating setting.ini at all, so this covers the path where
    // the file does not exist.
    Load(QByteArray());
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(c.byDefault, c.get(frame)) << c.key;
}

TEST_F(settings, EveryKeyIsReadFromTheFileForTheGivenController)
{
    Load(FixtureBytes("setting.ini"));
    for (const KeyCase& c : kKeys)
        EXPECT_EQ(c.fromFixture, c.get(frame)) << c.key;
}

TEST_F(settings, PanelRecordsComeFromTheCombinationTheBanksAndTheTimingTable)
{
    // Values set before the reading show what it leaves alone: the unit size of a panel whose
    // timing entry is absent, and the enabled flag, which the settings file does not hold.
    frame.m_PanelConfig[2].nUnitWidth = 777;
    frame.m_PanelConfig[2].nUnitHeight = 555;
    frame.m_PanelConfig[0].bEnabled = 1;
    Load(FixtureBytes("setting.ini"));

    // The record is compared as a whole, so a field that LoadSettings changes unexpectedly fails
    // the test too. With wall type 0 the grid is the combination's 3 rows and 4 columns, although
    // the wall size is also read: 3840 x 2160 over 1280 x 720 would give 3 columns.
    tagPanelConfig p0;
    p0.nRows = 3;
    p0.nCols = 4;
    p0.nGapV = -8;
    p0.nGapH = 6;
    p0.nUnitWidth = 1280;  // timing entry 1
    p0.nUnitHeight = 720;
    p0.nResolutionId = 1;
    p0.nOutputType = 2;
    p0.nWallType = 0;
    p0.nWallWidth = 3840;
    p0.nWallHeight = 2160;
    p0.nLogSub = 4;
    p0.nLogHNum = 8;
    p0.nLogVNum = 6;
    p0.bEnabled = 1;  // not the settings file's: left as it was
    // "1,2,3,4": left bank 1 row of 2 columns, right bank 3 rows of 4 columns.
    p0.nBank[0] = 2;
    // The file gives each bank as rows, then columns, while nBank holds columns first: "1,2"
    // becomes 2, 1 and "3,4" becomes 4, 3.
    p0.nBank[1] = 1;
    p0.nBank[2] = 4;
    p0.nBank[3] = 3;
    p0.bBank1 = 1;
    p0.bBank2 = 1;
    EXPECT_EQ(p0, frame.m_PanelConfig[0]);

    // Wall type 1 over entry 4 (1366 x 768), which lies past the table's four entries: a wall of
    // 4000 x 2160 needs 3 columns and 3 rows. "1,2,0,3": a left bank only.
    const tagPanelConfig& p1 = frame.m_PanelConfig[1];
    EXPECT_EQ(1366, p1.nUnitWidth);
    EXPECT_EQ(768, p1.nUnitHeight);
    // Both quotients are rounded up: 4000 / 1366 is about 2.93 and 2160 / 768 about 2.81, so each
    // gives 3.
    EXPECT_EQ(3, p1.nCols);
    EXPECT_EQ(3, p1.nRows);
    EXPECT_EQ(1, p1.bBank1);
    // A bank with zero rows is off, yet its column count of 3 is still stored in nBank[2].
    EXPECT_EQ(0, p1.bBank2);
    EXPECT_EQ(2, p1.nBank[0]);
    EXPECT_EQ(1, p1.nBank[1]);
    EXPECT_EQ(3, p1.nBank[2]);
    EXPECT_EQ(0, p1.nBank[3]);

    // Entry 2 was left out of the table: the unit size stays as it was.
    EXPECT_EQ(777, frame.m_PanelConfig[2].nUnitWidth);
    EXPECT_EQ(555, frame.m_PanelConfig[2].nUnitHeight);
    EXPECT_EQ(2, frame.m_PanelConfig[2].nRows);

    EXPECT_EQ(1920, frame.m_PanelConfig[3].nUnitWidth);
    EXPECT_EQ(2, frame.m_PanelConfig[3].nCols);
    EXPECT_EQ(2, frame.m_PanelConfig[3].nRows);
}

// The three limits differ in kind. The transmit delay loses its sign and is then capped at 1000,
// the watcher's poll time is raised to at least 12, and the scene poll interval to at least 5. The
// values next to each limit pin down where it begins.
TEST_F(settings, ValuesAreClampedWhereTheFileAllows)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::function<int(const CMainFrame&)> get;
        int expected;
    };
    const auto delay = [](const CMainFrame&) { return g_nTransmitDelay; };
    const auto watcher = [](const CMainFrame& f) { return f.m_nPollTime; };
    const auto polling = [](const CMainFrame&) { return Poll(2).interval; };
    // The lowest int, -2147483648, has no positive counterpart in an int, so dropping its sign
    // needs care; the expected result is the cap of 1000. By contrast -300 simply becomes 300.
    const Case cases[] = {
        {"CtlSet", "DelayTimerTransmit", "-300", delay, 300},
        {"CtlSet", "DelayTimerTransmit", "5000", delay, 1000},
        {"CtlSet", "DelayTimerTransmit", "1000", delay, 1000},
        {"CtlSet", "DelayTimerTransmit", "999", delay, 999},
        {"CtlSet", "DelayTimerTransmit", "0", delay, 0},
        {"CtlSet", "DelayTimerTransmit", "-2147483648", delay, 1000},
        {"AUTOCHECKSOURCELIST", "PollTime", "0", watcher, 12},
        {"AUTOCHECKSOURCELIST", "PollTime", "-5", watcher, 12},
        {"AUTOCHECKSOURCELIST", "PollTime", "12", watcher, 12},
        {"AUTOCHECKSOURCELIST", "PollTime", "13", watcher, 13},
        {"POLL", "PollTime", "3", polling, 5},
        {"POLL", "PollTime", "5", polling, 5},
        {"POLL", "PollTime", "6", polling, 6},
    };
    for (const Case& c : cases) {
        // The file holds this one key and nothing else, so the value under test cannot be mixed up
        // with another setting.
        Load(QString("[%1]\r\n%2=%3\r\n").arg(c.section, c.key, c.value).toUtf8());
        EXPECT_EQ(c.expected, c.get(frame)) << c.section << " " << c.key << "=" << c.value;
    }
}

// Each value is wrong in form, not just in range, apart from a few well-formed ones that mark the
// border. A list of numbers is taken whole or not at all: "3,4" gives the default grid of 2 rows
// and 3 columns, not 3 rows with the rest filled in.
TEST_F(settings, MalformedValuesGiveTheirDefaults)
{
    struct Case {
        const char* lines;
        std::function<QVariant(const CMainFrame&)> get;
        QVariant expected;
    };
    const auto rows = [](const CMainFrame& f) { return f.m_PanelConfig[0].nRows; };
    const auto cols = [](const CMainFrame& f) { return f.m_PanelConfig[0].nCols; };
    // The horizontal gap is the fourth number of the combination, so it shows whether the list was
    // read to its end. Spaces before the numbers are accepted and give 6; an x or a number too big
    // for an int in that place gives 0.
    const auto gapH = [](const CMainFrame& f) { return f.m_PanelConfig[0].nGapH; };
    const auto bank1 = [](const CMainFrame& f) { return f.m_PanelConfig[0].nBank[1]; };
    const auto width = [](const CMainFrame& f) { return f.m_PanelConfig[0].nWallWidth; };
    // The number is derived from the port name, and the prefix is matched by case: COM7 gives 7,
    // com7 and /dev/ttyUSB0 give 0. That is not the default of 10, which belongs to the default
    // name COM10.
    const auto comNumber = [](const CMainFrame& f) { return f.m_CommSettings.nComNumber; };
    const auto baud = [](const CMainFrame& f) { return f.m_CommSettings.nComBaudRate; };
    const Case cases[] = {
        // Two numbers of four: the whole fixed default.
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal=3,4\r\n", rows, 2},
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal=3,4\r\n", cols, 3},
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal=3,4,5,x\r\n", gapH, 0},
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal=3;4;5;6\r\n", cols, 3},
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal= 3, 4, 5, 6\r\n", gapH, 6},
        {"[Dev_2_OutComb]\r\npanel_0_comb_internal=3,4,5,99999999999\r\n", gapH, 0},
        {"[Dev_2_OutComb]\r\npanel_0_monitorGroup=1,2,3\r\n", bank1, 0},
        {"[Dev_2_OutResolution]\r\npanel_0_DevScreenWall_W_H=3840*2160\r\n", width, 1920},
        {"[Dev_2_OutResolution]\r\npanel_0_DevScreenWall_W_H=wide\r\n", width, 1920},
        {"[CtlSet]\r\nLocalPort=abc\r\n", [](const CMainFrame& f) { return f.m_CommSettings.nLocalPort; }, 1},
        {"[CtlSet]\r\nLocalPort=\r\n", [](const CMainFrame& f) { return f.m_CommSettings.nLocalPort; }, 1},
        {"[CtlSet]\r\nTrans_Port=99999999999\r\n", [](const CMainFrame& f) { return f.m_CommSettings.nTransPort; },
         4000},
        {"[RunStatus]\r\nHeight=big\r\n", [](const CMainFrame& f) { return f.m_OwnerBanner.nFontHeight; }, 30},
        {"[POLL]\r\nPollTime=soon\r\n", [](const CMainFrame&) { return Poll(1).interval; }, 10},
        {"[CtlSet]\r\nComName=COM7\r\n", comNumber, 7},
        {"[CtlSet]\r\nComName=/dev/ttyUSB0\r\n", comNumber, 0},
        {"[CtlSet]\r\nComName=com7\r\n", comNumber, 0},
        {"[CtlSet]\r\nComBaund=fast\r\n", baud, 9600},
    };
    // The frame is the same in every round, so a default must overwrite what the round before
    // left. The spaced list leaves a horizontal gap of 6, and the list after it, with the
    // oversized number, must bring it back to 0.
    for (const Case& c : cases) {
        Load(QByteArray(c.lines));
        EXPECT_EQ(c.expected, c.get(frame)) << c.lines;
    }
}

TEST_F(settings, ProcessorTypeAndWallCountComeFromTheController)
{
    struct Case {
        int listed;  // controller number in the list
        int type;
        int N;       // controller whose settings are read
        int processorType;
        int wallCount;
    };
    // Type 5 has a single wall and the other types listed here have 4. A controller that is not in
    // the list reads as type 0, also with 4 walls.
    const Case cases[] = {
        {2, 4, 2, 4, 4},
        {2, 5, 2, 5, 1},
        {2, 6, 2, 6, 4},
        {3, 5, 2, 0, 4},  // controller 2 is not in the list
    };
    for (const Case& c : cases) {
        Load(QByteArray(""), c.N, FixtureBytes("resolution.ini"), ControllerList(c.listed, c.type));
        EXPECT_EQ(c.processorType, g_nProcessorType) << c.type;
        EXPECT_EQ(c.wallCount, g_nWallCount) << c.type;
        std::map<int, tagControllerInfo> devices;
        // Looking up an unknown controller must not insert it, as operator[] of a std::map would.
        // In the last case only controller 3 is listed while controller 2 is read, so an insertion
        // would show as a size of 2.
        EXPECT_EQ(1u, CDeviceList::GetInstance().GetDeviceMap(devices).size()) << "the lookup adds no controller";
    }
}

TEST_F(settings, AMixedMatrixTakesItsGridFromItsCombination)
{
    ASSERT_TRUE(folder.Write("Controllers/Config/MixMatrixMap.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n    <mixmatrix_list>\r\n"
                             "        <mix id=\"2\" comb_h=\"5\" comb_v=\"4\" resolution=\"0\" />\r\n"
                             "    </mixmatrix_list>\r\n</ROOT>\r\n"));
    // Load does not read the combinations, so the store is filled here, before the first reading.
    CMixMatrixStore::GetInstance().LoadMixMatrix(theApp.g_strAppDir + "Controllers\\Config\\MixMatrixMap.xml");
    struct Case {
        int N;
        int type;
        int cols;
        int rows;
    };
    // The combination's comb_h is the column count and comb_v the row count, hence 5 and 4 in the
    // first case. The file's 3,4 is rows first, hence 4 columns and 3 rows in the second. In the
    // third the file has a section for controller 2 only, so controller 3 gets the default of 2
    // rows and 3 columns.
    const Case cases[] = {
        {2, 5, 5, 4},
        {2, 4, 4, 3},  // not a mixed matrix: the settings file's grid
        {3, 5, 3, 2},  // no combination for controller 3
    };
    for (const Case& c : cases) {
        Load(QByteArray("[Dev_2_OutComb]\r\npanel_0_comb_internal=3,4,0,0\r\n"), c.N, FixtureBytes("resolution.ini"),
             ControllerList(c.N, c.type));
        EXPECT_EQ(c.cols, frame.m_PanelConfig[0].nCols) << c.N << " " << c.type;
        EXPECT_EQ(c.rows, frame.m_PanelConfig[0].nRows) << c.N << " " << c.type;
        // Panel 1 has no entry in the file, so its 3 columns are the default; the mixed matrix
        // changes panel 0 alone.
        EXPECT_EQ(3, frame.m_PanelConfig[1].nCols) << "other panels keep the file's grid";
    }
}

TEST_F(settings, AWallGivenByItsSizeIsCoveredByWholeScreens)
{
    struct Case {
        const char* size;
        int selected;
        int cols;
        int rows;
    };
    // Each side is divided by the screen's side and rounded up. For 3841x1081 on 1920 x 1080 one
    // pixel too many on each side adds a screen, giving 3 columns and 2 rows, while 1920x1080 fits
    // exactly and stays at 1 by 1.
    const Case cases[] = {
        {"3840x2160", 3, 2, 2},  // 1920 x 1080
        {"4000x2160", 3, 3, 2},
        {"1920x1080", 3, 1, 1},
        {"3841x1081", 3, 3, 2},
        {"2560x1440", 1, 2, 2},  // 1280 x 720
    };
    for (const Case& c : cases) {
        Load(QString("[Dev_2_OutResolution]\r\npanel_0_selected=%1\r\npanel_0_DevScreenWallType=1\r\n"
                     "panel_0_DevScreenWall_W_H=%2\r\n")
                 .arg(c.selected)
                 .arg(c.size)
                 .toUtf8());
        EXPECT_EQ(c.cols, frame.m_PanelConfig[0].nCols) << c.size;
        EXPECT_EQ(c.rows, frame.m_PanelConfig[0].nRows) << c.size;
    }
}

TEST_F(settings, ReadingAgainTakesTheSizeOfTheTimingTableAsItIsNow)
{
    // Reading the settings again after the table changed takes the entry's new size.
    Load(QByteArray("[Dev_2_OutResolution]\r\npanel_0_selected=3\r\n"));
    EXPECT_EQ(1920, frame.m_PanelConfig[0].nUnitWidth);
    // The settings are unchanged and only the timing file is new, with entry 3 now 1280 x 1024. As
    // the frame is reused, a size kept from the first reading would still show 1920.
    Load(QByteArray("[Dev_2_OutResolution]\r\npanel_0_selected=3\r\n"),
         2, QByteArray("[Setting]\r\ncount=4\r\n[3]\r\nDE_LENGTH=1280\r\nDE_HEIGHT=1024\r\nPIXELREATE=1688\r\n"
                       "LINERATE=1066\r\n"));
    EXPECT_EQ(1280, frame.m_PanelConfig[0].nUnitWidth);
    EXPECT_EQ(1024, frame.m_PanelConfig[0].nUnitHeight);
}

TEST_F(settings, OperatorAreasAndProjectorsComeFromTheControllersTables)
{
    // These tables belong to one controller and lie in a folder named by its number, so the 2 in
    // the path must match the controller that Load reads by default.
    ASSERT_TRUE(folder.Write("Controllers/2/Config/UserAreas.ini", FixtureBytes("UserAreas.ini")));
    ASSERT_TRUE(folder.Write("Controllers/2/Config/ProjectorTable.ini", FixtureBytes("ProjectorTable.ini")));
    Load(QByteArray(""));

    // Count 3, Max 2: two areas.
    ASSERT_EQ(2u, frame.m_vecUserAreas.size());
    EXPECT_EQ((tagUserRegion{0, 1, 0, 2, 255, QString::fromUtf8("值班员甲")}), frame.m_vecUserAreas[0]);
    EXPECT_EQ((tagUserRegion{2, 3, 1, 1, 65280, "operator2"}), frame.m_vecUserAreas[1]);
    EXPECT_EQ(1, frame.m_bUserAreasEnabled);

    ASSERT_EQ(2u, frame.m_vecProjectorTable.size());
    const tagProjectorTableEntry& p1 = frame.m_vecProjectorTable[0];
    // The entries keep the order of the table and are not sorted by index: the first has index 3,
    // the second index 1.
    EXPECT_EQ(3, p1.nIndex);
    EXPECT_EQ(8080, p1.nPort);
    EXPECT_EQ(2048, p1.nPort2);
    EXPECT_EQ("10.0.5.1", p1.strIP);
    EXPECT_EQ("admin", p1.strUserName);
    EXPECT_EQ("Pj-41d2", p1.strPassword);
    const tagProjectorTableEntry& p2 = frame.m_vecProjectorTable[1];
    EXPECT_EQ(1, p2.nIndex);
    EXPECT_EQ(80, p2.nPort);
    EXPECT_EQ(1024, p2.nPort2);
    EXPECT_EQ("10.0.5.2", p2.strIP);
    EXPECT_EQ("", p2.strPassword);

    // Controller 1 has no tables: no projectors, eight empty areas, switched off.
    Load(QByteArray(""), 1);
    // The same frame now reads another controller, so the areas and projectors of controller 2
    // must be replaced, not added to.
    EXPECT_TRUE(frame.m_vecProjectorTable.empty());
    EXPECT_EQ(std::vector<tagUserRegion>(8), frame.m_vecUserAreas);
    EXPECT_EQ(0, frame.m_bUserAreasEnabled);
}

TEST_F(settings, OversizedTablesAreReadUpToALimit)
{
    // Two billion still fits an int, so the count is read as a valid number and only the limit of
    // 256 keeps the reader from building that many entries.
    ASSERT_TRUE(folder.Write("Controllers/2/Config/UserAreas.ini", "[Setting]\r\nCount=2000000000\r\nMax=2000000000\r\n"));
    ASSERT_TRUE(folder.Write("Controllers/2/Config/ProjectorTable.ini", "[Global]\r\nCount=2000000000\r\n"));
    Load(QByteArray(""));
    EXPECT_EQ(256u, frame.m_vecUserAreas.size());
    EXPECT_EQ(256u, frame.m_vecProjectorTable.size());

    ASSERT_TRUE(folder.Write("Controllers/2/Config/UserAreas.ini", "[Setting]\r\nCount=-1\r\n"));
    Load(QByteArray(""));
    // A negative count gives no areas at all. The eight empty ones are for a controller without
    // the file.
    EXPECT_TRUE(frame.m_vecUserAreas.empty());
}

TEST_F(settings, TheOwnerBannerWaitsForTheRibbonAndReachesAnExistingOne)
{
    // The spy records only what is emitted after it is made, so it must come before Load.
    QSignalSpy loaded(&frame, &CMainFrame::ownerBannerLoaded);
    Load(FixtureBytes("setting.ini"));
    const tagOwnerBanner expected{QString::fromUtf8("北方电力调度"), "+86 10 1234 5678", 0, 24};
    EXPECT_EQ(expected, frame.m_OwnerBanner);
    ASSERT_EQ(1, loaded.count());
    // The first index picks the emission, the second its argument. The signal carries the banner
    // itself, which must equal the frame's copy.
    EXPECT_EQ(expected, loaded.at(0).at(0).value<tagOwnerBanner>());
}

TEST_F(settings, SecretsNeverReachTheLog)
{
    QByteArray setting = FixtureBytes("setting.ini");
    ASSERT_TRUE(folder.Write("Controllers/2/Config/ProjectorTable.ini", FixtureBytes("ProjectorTable.ini")));
    // Oversized tables make the reader write to the log.
    ASSERT_TRUE(folder.Write("Controllers/2/Config/UserAreas.ini", "[Setting]\r\nCount=9999\r\nMax=9999\r\n"));
    Load(setting);
    // Shows that the password was really read; otherwise its absence from the log would prove
    // nothing.
    ASSERT_EQ("Pw-7c1f9a", frame.m_WebService.strLogonPassword);

    QDirIterator it(folder.Path() + "Log", QDir::Files);
    int files = 0;
    while (it.hasNext()) {
        QFile log(it.next());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_FALSE(text.contains("Pw-7c1f9a"));
        EXPECT_FALSE(text.contains("Pj-41d2"));
        ++files;
    }
    // The loop passes without a single check if there are no log files, so at least one must have
    // been read.
    EXPECT_GT(files, 0);
}

}  // namespace

namespace {

// Adds nothing to the fixture and only gives the test a suite name of its own.
class panelGridBounds : public settings {};

}  // namespace

// Rows and columns a damaged setting.ini gives: the screen colours of such a grid are not written
// (the refusal logged), the other panels' are, and the rest of the file is read as it stands.
TEST_F(panelGridBounds, ScreenColoursOfAGridOutOfBoundsAreLeftOutAndTheRestIsRead)
{
    const QString colours = folder.File("Controllers/2/Config/ScreenColor.ini");
    // Zero and a negative number fall below the bounds, the other two above. The product of the
    // large ones does not fit an int either: 70000 times 70000 is 4,900,000,000.
    for (const int value : {0, -1, 70000, std::numeric_limits<int>::max()}) {
        // Bad rows, bad columns, then both, so that each side is checked with the other one in
        // order.
        for (const auto& [rows, cols] : {std::pair{value, 3}, std::pair{2, value}, std::pair{value, value}}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << cols << " columns");
            Load(QStringLiteral("[Dev_2_OutComb]\r\npanel_0_comb_internal=%1,%2,0,0\r\n"
                                "panel_1_comb_internal=2,3,0,0\r\n[CtlSet]\r\nDelayTimerTransmit=250\r\n")
                     .arg(rows)
                     .arg(cols)
                     .toUtf8());
            // The reader stores the grid as the file gives it, without clamping; the bounds come
            // into play only when the colours are saved.
            EXPECT_EQ(rows, frame.m_PanelConfig[0].nRows);
            EXPECT_EQ(cols, frame.m_PanelConfig[0].nCols);
            EXPECT_EQ(2, frame.m_PanelConfig[1].nRows);
            EXPECT_EQ(3, frame.m_PanelConfig[1].nCols);
            // The delay stands in the section after the bad grid and differs from its default of
            // 100, so it shows that the reading went on.
            EXPECT_EQ(250, g_nTransmitDelay);

            // The controller's folder is set by hand because LoadSettings alone is called here. It
            // has to be the folder that the colours path above points into.
            frame.m_strControllerDir = theApp.g_strAppDir + QStringLiteral("Controllers\\2\\");
            frame.LoadScreenColors(2);
            // Leaving out one panel does not make the save fail as a whole.
            ASSERT_TRUE(frame.SaveScreenColors());
            // The sections count from 1, so Panel1 is m_PanelConfig[0]. The text "(none)" is the
            // fallback the call returns when the key is absent.
            EXPECT_EQ("(none)", platform::GetPrivateProfileString("Panel1", "1", "(none)", colours));
            // Panel 2 has 2 rows of 3 columns, that is 6 screens, so key 6 is present and key 7 is
            // not.
            EXPECT_NE("(none)", platform::GetPrivateProfileString("Panel2", "6", "(none)", colours));
            EXPECT_EQ("(none)", platform::GetPrivateProfileString("Panel2", "7", "(none)", colours));
            // The message names columns before rows, the reverse of the file's order. The log
            // grows over all rounds, but no two rounds share the same pair of numbers, so a line
            // from an earlier round cannot satisfy this check.
            EXPECT_TRUE(testsupport::DailyLogs(folder.Path() + "Log")
                            .contains(QStringLiteral("Screen colours: Panel1: %1 columns and %2 rows").arg(cols).arg(rows)));
        }
    }
}
