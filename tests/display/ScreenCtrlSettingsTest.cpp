// The screen-protocol table, the protocol and power link of each screen group, and the operator's
// options on the protocols, each read from and written to its INI file.
#include "app/LanguageFixture.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/StringTable.h"
#include "display/ScreenCtrlSettings.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <array>

using testsupport::TempFolder;

namespace {

// Relative to the test's own folder. LoadTable spells the same path with backslashes.
const char* const kTableFile = "Controllers/Config/UserCustom.ini";
constexpr int kSettingsController = 3;

// A program folder of its own, with its own log.
class ScreenSettingsTest : public ::testing::Test {
protected:
    // The old log folder is saved in the initialiser list, before the body points the log at the
    // temporary folder. The profile cache is dropped before the first load so that this folder's
    // files are read afresh.
    ScreenSettingsTest() : m_savedLogDir(*GetLogDir())
    {
        SetLogDir(folder.File("Log"));
        platform::DropProfileCache();
        // The program folder of every per-controller file is the one the table was loaded with.
        LoadTable();
    }
    // The body runs before the members are destroyed, so the log has left the temporary folder by
    // the time that folder goes away.
    ~ScreenSettingsTest() override { *GetLogDir() = m_savedLogDir; }

    // A failed ASSERT in a helper leaves only the helper. The calling test goes on and fails later
    // on the missing table.
    void WriteTable(const QByteArray& text) { ASSERT_TRUE(folder.Write(kTableFile, text)); }
    // The relative path is appended to folder.Path() directly, so that path has to end in a
    // separator.
    void LoadTable() { settings.LoadProtocolTable(folder.Path(), folder.Path() + "Controllers\\Config\\UserCustom.ini"); }
    // The table file with the given [ScreenFactory] ids declared and section [2] as given.
    void LoadTableWithSection2(const QByteArray& section)
    {
        // The given text lands straight after the [2] header, so its keys belong to protocol 2,
        // the one protocol declared here.
        WriteTable("[ScreenFactory]\r\n2=present\r\n[2]\r\n" + section);
        LoadTable();
    }
    QString ControllerFile(const char* name) const
    {
        return folder.File(QString("Controllers/%1/Config/").arg(kSettingsController) + name);
    }
    QByteArray ReadControllerFile(const char* name) const
    {
        return folder.Read(QString("Controllers/%1/Config/").arg(kSettingsController) + name);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& entry : settings.GetProtocolTable())
            ids.push_back(entry.first);
        return ids;
    }
    // at() throws for a protocol that is not in the table instead of adding an empty entry. The
    // reference points into the store's table, so take it again after each LoadTable, which
    // rebuilds that table.
    const tagScreenProtocol& Entry(int id) const { return settings.GetProtocolTable().at(id); }

    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(folder.Read("Log/" + file));
        return text;
    }
    // For tests that load several times: without it, a line logged by an earlier case would
    // satisfy the check of a later one.
    void ClearLog() const
    {
        for (const QString& file : QDir(folder.File("Log")).entryList({"*.log"}))
            QFile::remove(folder.File("Log/" + file));
    }

    // Declared first and therefore destroyed last of the members.
    TempFolder folder;
    // One store serves the whole process, so its values survive from test to test. A test has to
    // load or set what it relies on.
    CScreenCtrlSettings& settings = *CScreenCtrlSettings::GetInstance();
    QString m_savedLogDir;
};

// These add nothing to the fixture; TEST_F takes the suite name from the class name, and this
// splits the tests by the file they deal with.
class protocolTable : public ScreenSettingsTest {};
class screenCtrlParam : public ScreenSettingsTest {};
class screenOptions : public ScreenSettingsTest {};

}  // namespace

TEST_F(protocolTable, AProtocolEntersWhenDeclaredAndNamedByTheProgram)
{
    // The declared value matters by its length: "ab" keeps protocol 1 out although it has a
    // section of its own, while "abc" lets protocol 2 in without one. Section [3] stands before
    // [1], so the order of sections plays no part.
    WriteTable("[ScreenFactory]\r\n1=ab\r\n2=abc\r\n3=Samsung\r\n48=present\r\n49=present\r\n50=present\r\n51=present\r\n"
               "[3]\r\nSelect=4\r\nAdjustScr=1\r\nPowerOnOffPerScrID=1\r\nAddressMode=3\r\nInterMerge=2\r\n"
               "[1]\r\nAddressMode=2\r\n");
    LoadTable();
    // 48 to 50 have empty names in the program's own table, 51 is past the table's ids.
    EXPECT_EQ((std::vector<int>{2, 3}), Ids());

    // Protocol 2 has no section, so these are the defaults of an entry: Select is -1, AddressMode
    // is 1, the protocol is enabled and the rest is zero or empty.
    const tagScreenProtocol& plain = Entry(2);
    EXPECT_EQ("图像拼接处理器协议V1.2", plain.Name(0));
    EXPECT_EQ(-1, plain.Select);
    EXPECT_EQ(0, plain.AdjustScr);
    EXPECT_EQ(0, plain.PowerOnOffPerScrID);
    EXPECT_EQ(1, plain.AddressMode);
    EXPECT_EQ(0, plain.InterMerge);
    EXPECT_EQ(1, plain.bEnable);
    EXPECT_TRUE(plain.vecInputs.empty());
    EXPECT_EQ(0, plain.nPowerOnCount);
    EXPECT_EQ(0, plain.nPowerOffCount);
    EXPECT_EQ("", plain.ScreenName()) << "the names are set before the options are read";

    const tagScreenProtocol& set = Entry(3);
    EXPECT_EQ((std::array<int, 5>{4, 1, 1, 3, 2}),
              (std::array<int, 5>{set.Select, set.AdjustScr, set.PowerOnOffPerScrID, set.AddressMode, set.InterMerge}));
    EXPECT_EQ(3, settings.GetAddressMode(3));
    // An entry without the key has address mode 1, so 0 tells the caller that the protocol is
    // absent, not that it uses the default.
    EXPECT_EQ(0, settings.GetAddressMode(1)) << "protocol 1 is not in the table";
    EXPECT_EQ(0, settings.GetAddressMode(48));
}

TEST_F(protocolTable, ALanguageWithoutTheNameKeepsTheNameOfTheLanguageBefore)
{
    languagetest::ScopedLanguageState language;
    // String 1284 is the name of protocol 2 and 1285 that of protocol 3. Each table carries just
    // one of them, so one name changes per language while the other is carried over.
    auto traditional = std::make_shared<CStringTable>();
    ASSERT_TRUE(traditional->Parse("1285=MV圖像處理協議V1.0\n", "ChineseTrad.txt"));
    auto english = std::make_shared<CStringTable>();
    ASSERT_TRUE(english->Parse("1284=Image splicing processor\n", "English.txt"));
    theApp.m_hLangModule[1] = traditional;
    theApp.m_hLangModule[2] = english;
    // The remaining languages have no string table at all, which must work like a table without
    // the name.
    for (int i = 3; i < kLanguageCount; ++i)
        theApp.m_hLangModule[i] = nullptr;

    WriteTable("[ScreenFactory]\r\n2=present\r\n3=present\r\n");
    LoadTable();
    // Slot 0 holds the built-in name. Slot 1 has no 1284 and repeats slot 0, slot 2 brings the
    // English name, and slots 3 to 5 repeat slot 2. Protocol 3 changes at slot 1 instead and keeps
    // that name to the end.
    const char* const two[] = {"图像拼接处理器协议V1.2", "图像拼接处理器协议V1.2", "Image splicing processor",
                               "Image splicing processor", "Image splicing processor", "Image splicing processor"};
    const char* const three[] = {"MV图像处理协议V1.0", "MV圖像處理協議V1.0", "MV圖像處理協議V1.0",
                                 "MV圖像處理協議V1.0", "MV圖像處理協議V1.0", "MV圖像處理協議V1.0"};
    for (int slot = 0; slot < kScreenNameSlots; ++slot) {
        EXPECT_EQ(QString::fromUtf8(two[slot]), Entry(2).Name(slot)) << slot;
        EXPECT_EQ(QString::fromUtf8(three[slot]), Entry(3).Name(slot)) << slot;
    }
}

TEST_F(protocolTable, InputsFollowTheFixedReadingOrder)
{
    // The file lists them backwards; values of fewer than 2 characters mean "no such input".
    LoadTableWithSection2("PC=2,3\r\nHDMI2=1,1\r\nVGA=12\r\nDVI=x,y\r\nCVBS=99999999999,1\r\nComponent=0,1\r\n"
                          "BNC=1,0\r\nAV2=1\r\nAV1=0\r\nRGB=1, 0 trailing\r\n");
    struct Expected {
        int input, switchable, linked;
    };
    // These are BNC, Component, HDMI2, RGB and PC, in an order that follows neither the file nor
    // the input numbers. The two values are stored as read, not reduced to 0 or 1: PC=2,3 gives 2
    // and 3. Text after the second number is ignored, as for RGB.
    const Expected expected[] = {{0, 1, 0}, {1, 0, 1}, {21, 1, 1}, {5, 1, 0}, {20, 2, 3}};
    const std::vector<tagScreenInput>& inputs = Entry(2).vecInputs;
    // Fatal, because the loop indexes the expected array by the length of the loaded list.
    ASSERT_EQ(std::size(expected), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(expected[i].input, inputs[i].nInput) << i;
        EXPECT_EQ(expected[i].switchable, inputs[i].bSwitchable) << i;
        EXPECT_EQ(expected[i].linked, inputs[i].bMatrixLinked) << i;
    }
    // A value long enough to count but not readable as two numbers drops the input and logs its
    // text: "12" has no comma, "x,y" no digits, and 99999999999 is too large for an int. The
    // one-character values of AV1 and AV2 just mean the input is absent.
    const QString log = LogText();
    for (const char* key : {"input DVI = \"x,y\"", "input VGA = \"12\"", "input CVBS = \"99999999999,1\""})
        EXPECT_TRUE(log.contains(QString("Screen protocol 2: ") + key)) << key << "\n" << log.toStdString();
}

TEST_F(protocolTable, APowerCommandIsTakenWholeOrNotAtAll)
{
    // Exactly as many bytes as the buffer holds, with a blank after the last one, so appending
    // "01" below makes one byte more instead of lengthening the last.
    QByteArray full;
    for (int i = 0; i < kScreenPowerBytes; ++i)
        full += "7E ";
    // bytes lists only the leading bytes to compare, while count is the full length. The full
    // buffer is therefore checked by its first byte and its count.
    struct Case {
        const char* name;
        QByteArray value;
        std::vector<std::uint8_t> bytes;
        int count;
        bool logged;
    };
    // One bad item discards the whole command: "A0 ZZ" gives count 0, not 1, so a shortened
    // command is never kept. Extra blanks and single digits are accepted, "a  0b ff" being 0A 0B
    // FF. A value of two characters counts as no command and is not logged.
    const Case cases[] = {
        {"two characters", "A0", {}, 0, false},
        {"three bytes", "A0 0B FF", {0xA0, 0x0B, 0xFF}, 3, false},
        {"single digits, double blanks", "a  0b ff", {0x0A, 0x0B, 0xFF}, 3, false},
        {"no hexadecimal byte", "A0 ZZ", {}, 0, true},
        {"three digits", "A0 0B0", {}, 0, true},
        {"a full buffer", full, {0x7E}, kScreenPowerBytes, false},
        {"past the buffer", full + "01", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        // Both keys get the same text, so the on and off commands have to follow the same rules.
        LoadTableWithSection2("CostomeredOn=" + c.value + "\r\nCostomeredOff=" + c.value + "\r\n");
        const tagScreenProtocol& entry = Entry(2);
        EXPECT_EQ(c.count, entry.nPowerOnCount);
        EXPECT_EQ(c.count, entry.nPowerOffCount);
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(c.bytes[i], entry.byPowerOn[i]) << i;
            EXPECT_EQ(c.bytes[i], entry.byPowerOff[i]) << i;
        }
        const QString log = LogText();
        // The log names the key, so each command is reported on its own.
        EXPECT_EQ(c.logged, log.contains("Screen protocol 2: CostomeredOn")) << log.toStdString();
        EXPECT_EQ(c.logged, log.contains("Screen protocol 2: CostomeredOff")) << log.toStdString();
    }
}

TEST_F(protocolTable, LoadingPutsEveryGroupInWindowModeAndRebuildsTheTable)
{
    // Values other than 0 make the reset visible; 1 and 4 are both used, so it does not depend on
    // the mode a group was in.
    std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 4);
    g_nPanelMode[1] = 1;
    LoadTableWithSection2("AddressMode=2\r\n");
    EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}),
              (std::array<int, 4>{g_nPanelMode[0], g_nPanelMode[1], g_nPanelMode[2], g_nPanelMode[3]}));
    EXPECT_EQ(2, settings.GetAddressMode(2));

    WriteTable("[ScreenFactory]\r\n3=present\r\n");
    LoadTable();
    // The new table replaces the old one instead of being merged into it: protocol 2 is gone, and
    // its address mode with it.
    EXPECT_EQ((std::vector<int>{3}), Ids());
    EXPECT_EQ(0, settings.GetAddressMode(2));

    // A missing table file is no reason to keep the old state. The table becomes empty and the
    // groups still return to mode 0.
    ASSERT_TRUE(QFile::remove(folder.File(kTableFile)));
    g_nPanelMode[3] = 2;
    LoadTable();
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(0, g_nPanelMode[3]);
}

TEST_F(protocolTable, TheEditorWritesItsKeysOnlyAndTheyReadBack)
{
    LoadTableWithSection2("Select=5\r\nCostomeredOn=A0 0B FF\r\nAV1=1,1\r\nDVI=0,1\r\nRemark=kept\r\n");
    // A copy, so the edits reach the store only through the file and the reload below.
    tagScreenProtocol changed = Entry(2);
    changed.AdjustScr = 7;
    changed.AddressMode = 4;
    changed.PowerOnOffPerScrID = 1;
    changed.InterMerge = 3;
    changed.Select = 9;  // never written
    // DVI is changed from 0,1 to 1,1, BNC is new, and AV1 is left out.
    changed.vecInputs = {{2, 1, 1}, {0, 1, 0}};
    ASSERT_TRUE(settings.SaveProtocolSection(2, changed));

    // The file is read directly here, so these checks do not depend on how the store parses it.
    const QString path = folder.File(kTableFile);
    EXPECT_EQ("present", platform::GetPrivateProfileString("ScreenFactory", "2", "", path));
    EXPECT_EQ("5", platform::GetPrivateProfileString("2", "Select", "", path));
    EXPECT_EQ("A0 0B FF", platform::GetPrivateProfileString("2", "CostomeredOn", "", path));
    EXPECT_EQ("kept", platform::GetPrivateProfileString("2", "Remark", "", path));
    EXPECT_EQ("1,1", platform::GetPrivateProfileString("2", "AV1", "", path)) << "an input the editor dropped stays";
    EXPECT_EQ("1,0", platform::GetPrivateProfileString("2", "BNC", "", path));

    LoadTable();
    const tagScreenProtocol& again = Entry(2);
    // Select is 5 from the file, not the 9 of the edited copy; the other four are the edited
    // values.
    EXPECT_EQ((std::array<int, 5>{5, 7, 1, 4, 3}), (std::array<int, 5>{again.Select, again.AdjustScr, again.PowerOnOffPerScrID,
                                                                        again.AddressMode, again.InterMerge}));
    // Saving overwrites and adds input keys but removes none, so AV1 is back after the reload. The
    // inputs come in reading order, AV1 (8), BNC (0), DVI (2), not in the order of the edited
    // list.
    ASSERT_EQ(3u, again.vecInputs.size());
    EXPECT_EQ((std::array<int, 3>{8, 1, 1}), (std::array<int, 3>{again.vecInputs[0].nInput, again.vecInputs[0].bSwitchable,
                                                                 again.vecInputs[0].bMatrixLinked}));
    EXPECT_EQ((std::array<int, 3>{0, 1, 0}), (std::array<int, 3>{again.vecInputs[1].nInput, again.vecInputs[1].bSwitchable,
                                                                 again.vecInputs[1].bMatrixLinked}));
    EXPECT_EQ((std::array<int, 3>{2, 1, 1}), (std::array<int, 3>{again.vecInputs[2].nInput, again.vecInputs[2].bSwitchable,
                                                                 again.vecInputs[2].bMatrixLinked}));
    EXPECT_EQ(3, again.nPowerOnCount);
}

TEST_F(screenCtrlParam, WithoutAFileEveryLinkIsEnabledAndNoGroupHasAProtocol)
{
    // Each group first gets values that differ from the defaults, so the checks below prove that
    // loading resets them and does not merely leave them alone.
    for (int group = 0; group < kScreenGroups; ++group) {
        settings.SetGroupProtocol(group, 9);
        settings.GetPowerLink(group) = tagScreenPowerLink{false, 7, 1};
    }
    settings.LoadScreenCtrlParam(kSettingsController);
    EXPECT_EQ(kSettingsController, settings.GetController());
    for (int group = 0; group < kScreenGroups; ++group) {
        SCOPED_TRACE(group);
        // Protocol 0 stands for a group without a protocol.
        EXPECT_EQ(0, settings.GetGroupProtocol(group));
        const tagScreenPowerLink& link = settings.GetPowerLink(group);
        EXPECT_TRUE(link.Valid);
        EXPECT_EQ(1, link.NetSelect);
        EXPECT_EQ(0, link.Link_control_send);
    }
}

TEST_F(screenCtrlParam, TheFileGivesEachGroupItsProtocolAndLink)
{
    // Groups count from 1 in the file and from 0 in the code, so Scr_group_3_select is group 2.
    // The third group has no power section and the second and fourth have incomplete ones.
    ASSERT_TRUE(folder.Write(QString("Controllers/%1/Config/ScreenCtrlParam.ini").arg(kSettingsController),
                             "[ScreenFactory]\r\nScr_group_1_select=12\r\nScr_group_3_select=7\r\n"
                             "[PowerOn/Off1]\r\nValid=0\r\nNetSelect=2\r\nLink_control_send=1\r\n"
                             "[PowerOn/Off2]\r\nValid=-1\r\n[PowerOn/Off4]\r\nValid=2\r\nNetSelect=0\r\n"));
    settings.LoadScreenCtrlParam(kSettingsController);
    EXPECT_EQ((std::array<int, 4>{12, 0, 7, 0}), (std::array<int, 4>{settings.GetGroupProtocol(0), settings.GetGroupProtocol(1),
                                                                      settings.GetGroupProtocol(2), settings.GetGroupProtocol(3)}));
    struct Expected {
        bool valid;
        int netSelect, loopOut;
    };
    // Missing keys fall back one by one to enabled, 1 and 0. Valid is true for a number other than
    // 0, so -1 and 2 both enable the link, while NetSelect=0 is kept as a value of its own.
    const Expected expected[kScreenGroups] = {{false, 2, 1}, {true, 1, 0}, {true, 1, 0}, {true, 0, 0}};
    for (int group = 0; group < kScreenGroups; ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(expected[group].valid, settings.GetPowerLink(group).Valid);
        EXPECT_EQ(expected[group].netSelect, settings.GetPowerLink(group).NetSelect);
        EXPECT_EQ(expected[group].loopOut, settings.GetPowerLink(group).Link_control_send);
    }
}

TEST_F(screenCtrlParam, SavingWritesTheLinksThenTheGroupsAndReadsBackEqual)
{
    settings.LoadScreenCtrlParam(kSettingsController);
    // The four links differ from each other, so a link saved under the wrong group would be
    // noticed.
    const tagScreenPowerLink links[kScreenGroups] = {{true, 1, 0}, {false, 4, 1}, {true, 0, 1}, {false, 1, 0}};
    for (int group = 0; group < kScreenGroups; ++group) {
        settings.GetPowerLink(group) = links[group];
        settings.SetGroupProtocol(group, 20 + group);
    }
    ASSERT_TRUE(settings.SaveScreenCtrlParam(kSettingsController));

    const QByteArray text = ReadControllerFile("ScreenCtrlParam.ini");
    // The search position moves past each match, so a line is found only behind the one before it.
    // A missing line gives -1 and fails the same comparison.
    qsizetype at = 0;
    for (int group = 1; group <= kScreenGroups; ++group) {
        // Only the keys and their order are checked here; the values are compared after reading
        // back.
        for (const QByteArray& line : {"[PowerOn/Off" + QByteArray::number(group) + "]", QByteArray("Valid="),
                                      QByteArray("NetSelect="), QByteArray("Link_control_send=")}) {
            const qsizetype next = text.indexOf(line, at);
            ASSERT_GE(next, at) << line.constData() << " in order in\n" << text.constData();
            at = next + line.size();
        }
    }
    // The search goes on from the last link, so the group lines must follow all four link
    // sections. With groups counted from 1, 19 + group is the 20 + group set above: the first line
    // ends in 20.
    for (int group = 1; group <= kScreenGroups; ++group) {
        const QByteArray line = "Scr_group_" + QByteArray::number(group) + "_select=" + QByteArray::number(19 + group);
        const qsizetype next = text.indexOf(line, at);
        ASSERT_GE(next, at) << line.constData() << " in order in\n" << text.constData();
        at = next + line.size();
    }

    // The store is cleared first, so the values compared below can only come from the file.
    for (int group = 0; group < kScreenGroups; ++group) {
        settings.GetPowerLink(group) = tagScreenPowerLink{};
        settings.SetGroupProtocol(group, 0);
    }
    settings.LoadScreenCtrlParam(kSettingsController);
    for (int group = 0; group < kScreenGroups; ++group) {
        SCOPED_TRACE(group);
        EXPECT_EQ(20 + group, settings.GetGroupProtocol(group));
        EXPECT_EQ(links[group].Valid, settings.GetPowerLink(group).Valid);
        EXPECT_EQ(links[group].NetSelect, settings.GetPowerLink(group).NetSelect);
        EXPECT_EQ(links[group].Link_control_send, settings.GetPowerLink(group).Link_control_send);
    }
}

TEST_F(screenCtrlParam, AFileThatCannotBeReadIsNotRewritten)
{
    // A folder where the file should be: it exists and cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(ControllerFile("ScreenCtrlParam.ini")));
    // The file inside gives the folder some content, whose survival proves that saving neither
    // removed nor replaced it.
    ASSERT_TRUE(folder.Write(QString("Controllers/%1/Config/ScreenCtrlParam.ini/kept").arg(kSettingsController), "x"));
    EXPECT_FALSE(settings.SaveScreenCtrlParam(kSettingsController));
    EXPECT_EQ("x", folder.Read(QString("Controllers/%1/Config/ScreenCtrlParam.ini/kept").arg(kSettingsController)));
    EXPECT_TRUE(LogText().contains("ScreenCtrlParam.ini could not be written")) << LogText().toStdString();
}

TEST_F(screenCtrlParam, AGroupOutsideTheFourHasNoProtocolAndADisabledLink)
{
    settings.LoadScreenCtrlParam(kSettingsController);
    for (const int group : {-1, 4, 1000}) {
        SCOPED_TRACE(group);
        // Setting the protocol of a group outside 0 to 3 is ignored.
        settings.SetGroupProtocol(group, 9);
        // GetPowerLink has to return a writable reference for such a group too. What is written to
        // it must not last: the next call hands out a disabled link again.
        settings.GetPowerLink(group) = tagScreenPowerLink{true, 3, 1};
        EXPECT_EQ(0, settings.GetGroupProtocol(group));
        EXPECT_FALSE(settings.GetPowerLink(group).Valid);
        EXPECT_EQ(0, settings.GetPowerLink(group).Link_control_send);
    }
    // The writes above must not have spilled into the four real groups either.
    for (int group = 0; group < kScreenGroups; ++group) {
        EXPECT_EQ(0, settings.GetGroupProtocol(group));
        EXPECT_EQ(1, settings.GetPowerLink(group).NetSelect);
    }
}

TEST_F(screenOptions, OptionsApplyToTheTableAndOnlyOwnNamesAreWrittenBack)
{
    WriteTable("[ScreenFactory]\r\n2=present\r\n3=present\r\n4=present\r\n");
    LoadTable();
    // This file shares its name with the protocol table but lies in the controller's folder and
    // holds the operator's options.
    ASSERT_TRUE(folder.Write(QString("Controllers/%1/Config/UserCustom.ini").arg(kSettingsController),
                             "[OPT]\r\nENABLE_2=0\r\nSCREEN_NAME_2=AB\r\nSCREEN_NAME_3=Lobby wall\r\n"));
    std::map<int, tagScreenProtocol> copy;
    // The options go into the store's table and the caller receives a copy of the result.
    settings.LoadScreenOptions(copy, kSettingsController);
    ASSERT_EQ(3u, copy.size());
    // An operator's name replaces the name of each language, so it stays the same when the
    // language changes.
    for (int slot = 0; slot < kScreenNameSlots; ++slot) {
        EXPECT_EQ("AB", copy.at(2).Name(slot)) << "a name of 2 characters is applied";
        EXPECT_EQ("Lobby wall", copy.at(3).Name(slot));
    }
    EXPECT_EQ(0, copy.at(2).bEnable);
    EXPECT_EQ(1, copy.at(3).bEnable);
    EXPECT_EQ("中达|台达", copy.at(4).Name(0)) << "never named";
    EXPECT_EQ("AB", Entry(2).Name(0)) << "the store's own table took the options";

    copy.at(3).bEnable = 0;  // a caller's copy does not reach the store
    // With the old file gone, the keys listed below are the ones this save wrote.
    ASSERT_TRUE(QFile::remove(ControllerFile("UserCustom.ini")));
    ASSERT_TRUE(settings.SaveScreenOptions(kSettingsController));
    const QString path = ControllerFile("UserCustom.ini");
    // Each protocol gets its ENABLE key, but only protocol 3 gets a name. The two-character "AB"
    // was applied on loading yet is not written, and protocol 4 still has its built-in name, which
    // does not belong in the operator's file.
    EXPECT_EQ(QStringList({"ENABLE_2", "ENABLE_3", "SCREEN_NAME_3", "ENABLE_4"}), platform::GetPrivateProfileKeyNames("OPT", path));
    EXPECT_EQ("0", platform::GetPrivateProfileString("OPT", "ENABLE_2", "", path));
    // Still 1, since the 0 was set in the caller's copy only.
    EXPECT_EQ("1", platform::GetPrivateProfileString("OPT", "ENABLE_3", "", path));
    EXPECT_EQ("Lobby wall", platform::GetPrivateProfileString("OPT", "SCREEN_NAME_3", "", path));
}

TEST_F(screenOptions, AnOperatorNameReachesTheFileOnOneLineCutAtACharacterBoundary)
{
    WriteTable("[ScreenFactory]\r\n2=present\r\n3=present\r\n");
    LoadTable();
    std::map<int, tagScreenProtocol> copy;
    settings.LoadScreenOptions(copy, kSettingsController);
    // Written as it is, this name would open a section [3] with a Select key of its own in the
    // file.
    settings.FindProtocol(2)->SetName("North\r\n[3]\r\nSelect=9");
    // 62 characters, then a character of two UTF-16 units across the end of the 63-character slot.
    const QString longName = QString(62, QChar('w')) + QString::fromUtf8("😀") + "tail";
    settings.FindProtocol(3)->SetName(longName);
    // The full name stays in memory; the cut applies to what is written.
    EXPECT_EQ(longName, settings.FindProtocol(3)->ScreenName());
    ASSERT_TRUE(settings.SaveScreenOptions(kSettingsController));

    const QString path = ControllerFile("UserCustom.ini");
    // A single section proves that the line breaks did not get through.
    EXPECT_EQ(QStringList({"OPT"}), platform::GetPrivateProfileSectionNames(path));
    // Each carriage return and each line feed becomes one blank, hence the two blanks at both
    // places.
    EXPECT_EQ("North  [3]  Select=9", platform::GetPrivateProfileString("OPT", "SCREEN_NAME_2", "", path));
    // 62 units plus the two of the next character would be 64. A cut at 63 would leave half a
    // character, so the whole character is dropped.
    EXPECT_EQ(QString(62, QChar('w')), platform::GetPrivateProfileString("OPT", "SCREEN_NAME_3", "", path));
}
