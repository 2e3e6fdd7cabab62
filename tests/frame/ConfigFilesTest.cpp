// The frame's readers of ScreenColor.ini, SignalMode.ini, ProjectorList.ini, ScreenCtrlParam.txt,
// the output-channel and processor names, the serial port list and the interface-text writer.
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "display/ScreenCtrlSettings.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"
#include "SavedFrameGlobals.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>

namespace {

using Six = std::array<int, 6>;

// Copies the six numbers into an array, which can be compared with one check and is printed whole
// on failure.
Six Values(const tagScreenColorEntry& e)
{
    return {e.nValues[0], e.nValues[1], e.nValues[2], e.nValues[3], e.nValues[4], e.nValues[5]};
}

// A mode as "<id> <name> x=.. y=.. w=.. h=..", so a failure shows the whole record.
QString Describe(const tagSignalMode& m)
{
    return QString("%1 %2 x=%3 y=%4 w=%5 h=%6")
        .arg(m.id)
        .arg(FixedText(m.name))
        .arg(m.hstart)
        .arg(m.vstart)
        .arg(m.hsize)
        .arg(m.vsize);
}

// Describes the modes of one input of the first group. It uses find rather than the index
// operator, which would insert an empty entry and change the sizes the tests count.
QStringList Modes(const CMainFrame& frame, int input)
{
    QStringList out;
    const auto it = frame.m_mapInputCards[0].find(input);
    if (it == frame.m_mapInputCards[0].end())
        return {"no entry"};
    for (const tagSignalMode& m : it->second.vecModes)
        out << Describe(m);
    return out;
}

// The four modes an input gets when the file names none: the quarters of an area of 1248 x 992,
// each 624 x 496.
const QStringList kQuadrants = {
    "1 mode1 x=0 y=0 w=624 h=496",
    "2 mode2 x=624 y=0 w=624 h=496",
    "3 mode3 x=0 y=496 w=624 h=496",
    "4 mode4 x=624 y=496 w=624 h=496",
};

// Runs the frame's readers against a temporary program folder, with files written for controller 3
// and the log sent to a folder of its own.
class configfiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(logs.Path());
        frame.m_strControllerDir = CMainFrame::ControllerDir(kController);
    }
    // The port source and the device list outlive the fixture. The source is removed because it
    // refers to a test's local data, and the list is loaded from a path no test writes and set
    // back to index 1.
    void TearDown() override
    {
        CMainFrame::SetComPortSourceForTests(nullptr);
        CDeviceList::GetInstance().Load(logs.Path() + "none.xml");
        CDeviceList::GetInstance().SetCurrentIndex(1);
    }

    // Writes below the controller's own Config folder. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void WriteConfig(const QString& name, const QByteArray& bytes)
    {
        ASSERT_TRUE(folder.Write(QString("Controllers/%1/Config/").arg(kController) + name, bytes));
    }

    // Joins every file in the log folder, so a test need not know what the log is called.
    QString LogText() const
    {
        QString text;
        for (const QString& name : QDir(logs.Path()).entryList(QDir::Files))
            text += QString::fromLocal8Bit(logs.Read(name));
        return text;
    }

    static constexpr int kController = 3;
    testsupport::TempFolder logs;
    testsupport::TempFolder folder;
    // Must follow folder, whose path it takes, and come before frame, so that the frame is built
    // with the temporary folder already in place.
    testsupport::ScopedAppDir appDir{folder.Path()};
    CMainFrame frame;
    SavedFrameGlobals saved;
};

TEST_F(configfiles, AnEmptyConfigurationFolderGivesEveryDefault)
{
    ASSERT_TRUE(QDir().mkpath(folder.File("Controllers/3/Config")));
    // Leftovers of an earlier load: a projector, and an input number beyond the 144 that exist.
    // The readers must remove them, not just add to them.
    frame.m_vecProjectors.push_back(tagProjectorEntry{});
    frame.m_mapInputCards[0][200] = tagSourceRegions{};

    frame.LoadScreenColors(kController);
    frame.LoadSignalModes(kController);
    frame.LoadProjectorList();
    EXPECT_EQ(1, frame.LoadOutputChannelsAndNames(kController));

    for (int p = 0; p < 4; ++p) {
        ASSERT_EQ(256u, frame.m_vecScreenColors[p].size()) << p;
        for (int j = 0; j < 256; ++j) {
            // A key that is missing gives first value 0 and last value 0, unlike a malformed one,
            // which gives 255 and 1.
            const tagScreenColorEntry& e = frame.m_vecScreenColors[p][j];
            EXPECT_EQ(j + 1, e.nScreen);
            EXPECT_EQ(0, e.nReserved);
            EXPECT_EQ((Six{0, -1, -1, -1, -1, 0}), Values(e)) << p << "/" << j;
        }
    }

    ASSERT_EQ(144u, frame.m_mapInputCards[0].size());
    // The map is ordered by input number, so this shows that numbering starts at 1.
    EXPECT_EQ(1, frame.m_mapInputCards[0].begin()->first);
    for (const auto& [input, regions] : frame.m_mapInputCards[0]) {
        EXPECT_EQ(0, regions.nMark);
        EXPECT_EQ(kQuadrants, Modes(frame, input)) << input;
    }

    EXPECT_TRUE(frame.m_vecProjectors.empty());
    tagNameSet names;
    // A return of 0 means the store holds no record for that channel.
    for (int wall = 0; wall < 4; ++wall)
        EXPECT_EQ(0, CSignalSourceStore::GetInstance().GetWallChannelRecord(wall, 1, &names));
    // One name for each of the six language slots, in slot order; slots 2 and 3 share the same
    // word.
    const QStringList defaults = {QString::fromUtf8("处理器"), QString::fromUtf8("處理器"), "Controller", "Controller",
                                  QString::fromUtf8("컨트롤러"), QString::fromUtf8("процессора")};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(i, frame.m_ProcessorNames[i].nIndex);
        for (int lang = 0; lang < 6; ++lang)
            EXPECT_EQ(defaults[lang], FixedText(frame.m_ProcessorNames[i].szNames[lang])) << i << "/" << lang;
    }
}

// Spaces are accepted before a number but not between a number and its comma, and whatever follows
// the sixth number is ignored. With fewer than six numbers read, none of them is kept and the
// whole record becomes 255,-1,-1,-1,-1,1.
TEST_F(configfiles, AScreenColourWithoutSixNumbersGetsTheMalformedValue)
{
    struct Case {
        const char* value;
        Six expected;
    };
    const Case cases[] = {
        {"7,2,3,-1,5,9", {7, 2, 3, -1, 5, 9}},
        {"7,2,3,-1,5,9,", {7, 2, 3, -1, 5, 9}},  // a trailing comma is how some writers end it
        {" 7, 2,3,-1,5,9", {7, 2, 3, -1, 5, 9}},
        {"7,2,3,-1,5,9 extra", {7, 2, 3, -1, 5, 9}},
        {"7,2,3", {255, -1, -1, -1, -1, 1}},
        {"7 ,2,3,-1,5,9", {255, -1, -1, -1, -1, 1}},
        {"", {255, -1, -1, -1, -1, 1}},  // present but empty is not missing
        {"red", {255, -1, -1, -1, -1, 1}},
        // Read into 32 characters: the sixth number is cut off.
        {"100000,100000,100000,100000,100000,100000", {255, -1, -1, -1, -1, 1}},
    };
    // Sections and keys count from 1 while the vectors count from 0: key 1 of [Panel2] lands in
    // m_vecScreenColors[1][0], and key 256 of [Panel4] in [3][255].
    QByteArray file = "[Panel2]\r\n";
    for (size_t k = 0; k < std::size(cases); ++k)
        file += QByteArray::number(int(k) + 1) + "=" + cases[k].value + "\r\n";
    file += "[Panel4]\r\n256=1,2,3,4,5,6\r\n";
    WriteConfig("ScreenColor.ini", file);

    frame.LoadScreenColors(kController);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].expected, Values(frame.m_vecScreenColors[1][k])) << '"' << cases[k].value << '"';
    // The first key after the cases is not in the file, so it shows the value for a missing entry
    // next to the malformed ones.
    EXPECT_EQ((Six{0, -1, -1, -1, -1, 0}), Values(frame.m_vecScreenColors[1][std::size(cases)]));
    EXPECT_EQ((Six{0, -1, -1, -1, -1, 0}), Values(frame.m_vecScreenColors[0][0]));
    EXPECT_EQ(256, frame.m_vecScreenColors[3][255].nScreen);
    EXPECT_EQ((Six{1, 2, 3, 4, 5, 6}), Values(frame.m_vecScreenColors[3][255]));
}

// A value is a name followed by x, width, y and height, so the order differs from the x, y, w, h
// printed by Describe. The space before the first comma ends the name. Fields a value leaves out
// keep what the previously read mode had, even across inputs, while a key that is absent
// altogether gives the default quarter.
TEST_F(configfiles, ModesOneToFourCarryOverWhatAValueLeavesOut)
{
    WriteConfig("SignalMode.ini",
                "[1]\r\n"
                "1=full ,0,1248,0,992\r\n"
                "2=left ,0,624\r\n"    // y and height from mode 1
                "3=\r\n"               // everything from mode 2
                "[2]\r\n"
                "1=top ,0\r\n"         // width, y and height from mode 4 of input 1
                "4=bottom ,0,1248,496,496\r\n"
                "[3]\r\n"
                "1=,5,5,5,5\r\n");     // one word: all of it is the name
    frame.LoadSignalModes(kController);

    // Mode 3 is present but empty, so it repeats mode 2 including its name; mode 4 is absent, so
    // it is the default and not a copy of mode 3.
    EXPECT_EQ((QStringList{
                  "1 full x=0 y=0 w=1248 h=992",
                  "2 left x=0 y=0 w=624 h=992",
                  "3 left x=0 y=0 w=624 h=992",
                  "4 mode4 x=624 y=496 w=624 h=496",
              }),
              Modes(frame, 1));
    // Only x comes from "top ,0". The width 624, y 496 and height 496 are those of mode 4 of input
    // 1, the last mode read before it.
    EXPECT_EQ((QStringList{
                  "1 top x=0 y=496 w=624 h=496",
                  "2 mode2 x=624 y=0 w=624 h=496",
                  "3 mode3 x=0 y=496 w=624 h=496",
                  "4 bottom x=0 y=496 w=1248 h=496",
              }),
              Modes(frame, 2));
    // ",5,5,5,5" is one word to the name's field: the name and nothing else changes.
    EXPECT_EQ(QString("1 ,5,5,5,5 x=0 y=496 w=1248 h=496"), Modes(frame, 3).value(0));
    // Input 4 has no section, so nothing is carried over from input 3.
    EXPECT_EQ(kQuadrants, Modes(frame, 4));
}

// Modes from 5 up have no defaults and carry nothing over: one with fewer than four readable
// numbers is dropped. Text after the fourth number does no harm, a name is cut to 63 characters,
// and mode 33 and input 145 lie outside what is read.
TEST_F(configfiles, AnOperatorsModeCountsOnlyWhole)
{
    const QString longName(70, QChar('n'));
    WriteConfig("SignalMode.ini",
                "[7]\r\n"
                "5=onlyname\r\n"
                "6=four ,1,2,3\r\n"
                "7=centre ,312,624,248,496\r\n"
                "9=wide ,0,1248,100,200 ; noted\r\n"
                "10=bad ,1,2,x,4\r\n"
                "11=" + longName.toLatin1() + " ,1,2,3,4\r\n"
                "33=beyond ,1,2,3,4\r\n"
                "[8]\r\n"
                "1=top ,0\r\n"
                "[145]\r\n"
                "5=unused ,1,2,3,4\r\n");
    frame.LoadSignalModes(kController);

    // The file gives x, width, y, height, so 312,624,248,496 is x 312, width 624, y 248 and height
    // 496.
    const QStringList own = {
        "7 centre x=312 y=248 w=624 h=496",
        "9 wide x=0 y=100 w=1248 h=200",
        "11 " + longName.left(63) + " x=1 y=3 w=2 h=4",
    };
    EXPECT_EQ(kQuadrants + own, Modes(frame, 7));
    EXPECT_EQ(144u, frame.m_mapInputCards[0].size());
    // What modes 1..4 leave out comes from mode 4 of the input before, never from its own modes.
    EXPECT_EQ(QString("1 top x=0 y=496 w=624 h=496"), Modes(frame, 8).value(0));
}

// The count alone decides how many entries there are. [P2] has no section and still gets its
// place, with port 0 and an empty address, so the index keeps matching the section number.
TEST_F(configfiles, ProjectorsTakeTheListsDelayAndTheirOwnAddress)
{
    WriteConfig("ProjectorList.ini",
                "[PROJECTORS]\r\ncount=3\r\ndelaytime=250\r\n"
                "[P1]\r\nPORT=4352\r\nIP=10.0.0.5\r\n"
                "[P3]\r\nPORT=23\r\nIP=projector-in-the-north-hall-0123456789\r\n");
    frame.LoadProjectorList();

    ASSERT_EQ(3u, frame.m_vecProjectors.size());
    const tagProjectorEntry& p1 = frame.m_vecProjectors[0];
    EXPECT_EQ(1, p1.nIndex);
    EXPECT_EQ(4352, p1.nPort);
    EXPECT_EQ("10.0.0.5", p1.strIP);
    const tagProjectorEntry& p2 = frame.m_vecProjectors[1];
    EXPECT_EQ(2, p2.nIndex);
    EXPECT_EQ(0, p2.nPort);
    EXPECT_EQ("", p2.strIP);
    // Addresses are cut to 31 characters.
    EXPECT_EQ(QString("projector-in-the-north-hall-0123456789").left(31), frame.m_vecProjectors[2].strIP);
    // The delay stands once in [PROJECTORS] and is copied into each entry, including the one
    // without a section.
    for (const tagProjectorEntry& p : frame.m_vecProjectors)
        EXPECT_EQ(250, p.nDelayTime);
}

// Counts are capped at 256, and a negative count or one that is not a number gives no entries. The
// large count comes first, so the later cases also show that a reload empties the list.
TEST_F(configfiles, ADamagedProjectorCountIsReadUpToALimit)
{
    struct Case {
        const char* count;
        size_t entries;
    };
    const Case cases[] = {{"2147483647", 256}, {"-4", 0}, {"many", 0}};
    for (const Case& c : cases) {
        WriteConfig("ProjectorList.ini", QByteArray("[PROJECTORS]\r\ncount=") + c.count + "\r\n");
        frame.LoadProjectorList();
        EXPECT_EQ(c.entries, frame.m_vecProjectors.size()) << c.count;
    }
    // The count as it stood in the file is logged, not the capped one.
    EXPECT_TRUE(LogText().contains("2147483647")) << LogText().toStdString();
}

TEST_F(configfiles, TheAlarmFilesAndTheProjectorsComeFromTheControllersFolder)
{
    WriteConfig("ProjectorList.ini", "[PROJECTORS]\r\ncount=1\r\n");
    // No alarm file was written, yet the load returns 1 and the projectors are read.
    EXPECT_EQ(1, frame.LoadAlarmAndProjectorFiles(kController));
    EXPECT_EQ(1u, frame.m_vecProjectors.size());
}

// Length counts in characters, not bytes: the single character for id 2 takes three bytes in UTF-8
// and is still too short. Ids run from 1 to 10 and land at index id - 1, so id 11 is ignored and
// id 10 fills the last place.
TEST_F(configfiles, ProcessorNamesComeFromTheControllerElementsWhenLongerThanOneLetter)
{
    ASSERT_TRUE(folder.Write("Controllers/Config/SpM_Name.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                             "<ROOT>\r\n"
                             "  <Controller id=\"1\" name=\"东厅\" />\r\n"
                             "  <Controller id=\"2\" name=\"厅\" />\r\n"
                             "  <Controller id=\"3\" name=\"\" />\r\n"
                             "  <Controller id=\"10\" name=\"Annex\" />\r\n"
                             "  <Controller id=\"11\" name=\"Never\" />\r\n"
                             "</ROOT>\r\n"));
    // The file name is spelled as the reader looks for it; with any other spelling the channel
    // would not be found.
    WriteConfig("OuputChannl.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                   "<ROOT><screen id=\"2\"><channel id=\"4\">North</channel></screen></ROOT>\r\n");
    EXPECT_EQ(1, frame.LoadOutputChannelsAndNames(kController));

    const QString named[10] = {QString::fromUtf8("东厅"), "Controller", "Controller", "Controller", "Controller",
                               "Controller", "Controller", "Controller", "Controller", "Annex"};
    for (int i = 0; i < 10; ++i) {
        // Slot 2 shows the name from the file or the default word; slot 4 below, whose default
        // differs, tells a name put in every language from one put in a single slot.
        EXPECT_EQ(named[i], FixedText(frame.m_ProcessorNames[i].szNames[2])) << i;
        // A name from the file stands in every language.
        if (i == 0 || i == 9)
            EXPECT_EQ(named[i], FixedText(frame.m_ProcessorNames[i].szNames[4])) << i;
        else
            EXPECT_EQ(QString::fromUtf8("컨트롤러"), FixedText(frame.m_ProcessorNames[i].szNames[4])) << i;
    }

    tagNameSet names;
    // Screen ids become wall numbers counted from 0, so screen 2 is wall 1, while the channel
    // keeps its number 4.
    ASSERT_EQ(1, CSignalSourceStore::GetInstance().GetWallChannelRecord(1, 4, &names));
    EXPECT_EQ("North", names.Text(0));
}

TEST_F(configfiles, ScreenDelaysComeFromScreenCtrlParamAndEveryGroupLeavesItsMode)
{
    WriteConfig("ScreenCtrlParam.txt", "[ScreenFactory]\r\nDelayTimer_1=25\r\nDelayTimer_3=0\r\nDelayTimer_4=-5\r\n");
    // Every group starts in a nonzero mode, so the zeros checked below can only come from the
    // load.
    std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 4);
    // DelayTimer_2 is missing from the file. This old value must give way to the default of 10
    // rather than survive the load.
    g_nScreenDelayTimer[1] = 77;

    frame.LoadScreenCtrlParams(kController);
    // Key DelayTimer_n fills index n - 1. Zero and negative delays are kept as written; only a
    // missing key gets the default.
    EXPECT_EQ((std::array<int, 4>{25, 10, 0, -5}),
              (std::array<int, 4>{g_nScreenDelayTimer[0], g_nScreenDelayTimer[1], g_nScreenDelayTimer[2],
                                  g_nScreenDelayTimer[3]}));
    EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}),
              (std::array<int, 4>{g_nPanelMode[0], g_nPanelMode[1], g_nPanelMode[2], g_nPanelMode[3]}));
    EXPECT_EQ(kController, CScreenCtrlSettings::GetInstance()->GetController());
}

// Loading the table also resets the panel modes. No table file exists here, so the paths checked
// are set without one.
TEST_F(configfiles, TheProtocolTableIsTheProgramFoldersUserCustomFile)
{
    g_nPanelMode[2] = 1;
    frame.LoadScreenProtocolTable();
    EXPECT_EQ(theApp.g_strAppDir, CScreenCtrlSettings::GetInstance()->GetProgramFolder());
    // Compared as text, so the backslashes count.
    EXPECT_EQ(theApp.g_strAppDir + "Controllers\\Config\\UserCustom.ini", CScreenCtrlSettings::GetInstance()->GetTableFile());
    EXPECT_EQ(0, g_nPanelMode[2]);
}

// Without a mapping, /dev/ttyS0 is COM1 and so on up to /dev/ttyS30 as COM31. A mapping replaces
// the default for its name: with COM1 mapped to an absent device, /dev/ttyS0 gets no name at all.
// Devices without a number are left out, and if none remain the list falls back to COM1, COM2 and
// COM3.
TEST_F(configfiles, TheSerialPortListHoldsThePortsThatExist)
{
    struct Case {
        const char* what;
        QByteArray map;  // comports.ini
        QStringList devices;
        QStringList expected;
    };
    const Case cases[] = {
        {"no serial port", "", {}, {"COM1", "COM2", "COM3"}},
        {"the first and the fifth", "", {"/dev/ttyS4", "/dev/ttyS0"}, {"COM1", "COM5"}},
        {"a port mapped by name", "[ComPorts]\r\nCOM7=/dev/ttyUSB0\r\n", {"/dev/ttyUSB0", "/dev/ttyACM0"}, {"COM7"}},
        {"a default name mapped elsewhere", "[ComPorts]\r\nCOM1=/dev/ttyUSB0\r\n", {"/dev/ttyS0", "/dev/ttyS1"},
         {"COM2"}},
        {"beyond COM31", "", {"/dev/ttyS30", "/dev/ttyS31"}, {"COM31"}},
        {"only ports without a number", "", {"/dev/ttyS31", "/dev/ttyUSB3"}, {"COM1", "COM2", "COM3"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(folder.Write("comports.ini", c.map));
        // Holds the case by reference, so it is valid only within this round; the next round
        // replaces it and TearDown removes the last one.
        CMainFrame::SetComPortSourceForTests([&c] { return c.devices; });
        frame.EnumerateComPorts();
        QStringList names;
        for (const tagComPortEntry& e : frame.m_vecComPorts) {
            names << e.strName;
            EXPECT_EQ(QString("COM%1").arg(e.nPort), e.strName) << c.what;
        }
        // Compared in order: the second case hands over /dev/ttyS4 first, and COM1 must still come
        // before COM5.
        EXPECT_EQ(c.expected, names) << c.what;
    }
}

TEST_F(configfiles, AMappedDeviceThatExistsIsAPortOfTheMachine)
{
    // The system does not list a pseudo-terminal or a link among its serial ports; a mapping
    // naming one that exists makes it a port all the same.
    ASSERT_TRUE(folder.Write("devices/link-to-port", ""));
    ASSERT_TRUE(folder.Write("comports.ini", ("[ComPorts]\r\nCOM9=" + folder.File("devices/link-to-port") + "\r\n"
                                              "COM8=" + folder.File("devices/missing") + "\r\n")
                                                 .toUtf8()));
    // No port source is set here, so the machine's own ports may be listed too. The loop therefore
    // looks only for ports 9 and 8 instead of comparing the whole list.
    frame.EnumerateComPorts();
    bool found9 = false;
    for (const tagComPortEntry& e : frame.m_vecComPorts) {
        found9 = found9 || e.nPort == 9;
        // The device mapped to COM8 does not exist, so the mapping alone must not make a port.
        EXPECT_NE(8, e.nPort);
    }
    EXPECT_TRUE(found9);
}

// Texts are addressed by index from 0, in the table row of the current controller: controller 2
// uses row 1. In the file the key ends in index + 1, so text 1 is 2_2_2 and text 67 is 2_2_68.
TEST_F(configfiles, AnInterfaceTextIsStoredForTheCurrentControllerAndWritten)
{
    ASSERT_TRUE(folder.Write("Controllers/Config/MultiDevice.xml",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"2\">\r\n"
                             "<device id=\"2\" enable=\"1\" name=\"B\" type=\"4\" /></device_list>\r\n"));
    CDeviceList::GetInstance().Load(folder.File("Controllers/Config/MultiDevice.xml"));
    // Holds another section and another key beforehand, to show that writing one text leaves the
    // rest of the file as it was.
    ASSERT_TRUE(folder.Write("Languages/Interface.ini", "[ADVPASSWORD]\r\nKEYWORD=kept\r\n[2]\r\n2_2_1=West\r\n"));

    frame.SetInterfaceText(1, QString::fromUtf8("北墙"));
    // The last index that has a place, with a text too long for it: 259 of the 300 characters are
    // kept, in memory and in the file alike.
    frame.SetInterfaceText(67, QString(300, QChar('x')));

    const QString file = folder.File("Languages/Interface.ini");
    EXPECT_EQ(QString::fromUtf8("北墙"), FixedText(theApp.m_szInterfaceTexts[1][1]));
    EXPECT_EQ(QString::fromUtf8("北墙"), platform::GetPrivateProfileString("2", "2_2_2", "", file));
    EXPECT_EQ("West", platform::GetPrivateProfileString("2", "2_2_1", "", file));
    EXPECT_EQ("kept", platform::GetPrivateProfileString("ADVPASSWORD", "KEYWORD", "", file));
    EXPECT_EQ(QString(259, QChar('x')), FixedText(theApp.m_szInterfaceTexts[1][67]));
    EXPECT_EQ(QString(259, QChar('x')), platform::GetPrivateProfileString("2", "2_2_68", "", file));

    // Texts without a place in the table are neither kept nor written.
    const QByteArray before = folder.Read("Languages/Interface.ini");
    // One past the last index, 67. The file is compared byte for byte, so even a rewrite with
    // changed layout would show.
    frame.SetInterfaceText(68, "past the table");
    frame.SetInterfaceText(-1, "before the table");
    EXPECT_EQ(before, folder.Read("Languages/Interface.ini"));
    // With 5 as the current index even text 0, a valid index, has no place to go.
    CDeviceList::GetInstance().SetCurrentIndex(5);
    frame.SetInterfaceText(0, "controller five");
    EXPECT_EQ(before, folder.Read("Languages/Interface.ini"));

    // The table belongs to the global application object, so both texts are emptied again for the
    // tests that follow.
    theApp.m_szInterfaceTexts[1][1][0] = 0;
    theApp.m_szInterfaceTexts[1][67][0] = 0;
}

}  // namespace
