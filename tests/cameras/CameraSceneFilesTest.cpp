// The camera-scene name list and the camera polling list in the program folder's camera_scene
// folder: what the readers take from files written elsewhere, and what the writers put back.
#include "app/Log.h"
#include "cameras/CameraLoopMap.h"
#include "cameras/CameraSceneXml.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using Names = std::map<int, tagCameraSceneName>;
using Entries = std::map<int, tagCameraLoopEntry>;

// Writes camera-scene files into a temporary program folder, runs the loaders and savers of
// CCameraSceneXml on them and compares the resulting entries or bytes. The two lists travel
// differently: names load into a map the caller passes, while the polling list loads into the
// process-wide CCameraLoopMap, which the tests read back through a snapshot. Both savers take
// their entries as an argument, so a test can save without touching that map. Log folder and loop
// map outlive a test and are put back after it.
class camera_scene_files : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLogDir = *GetLogDir();
        SetLogDir(folder.Path() + "Log");
    }
    void TearDown() override
    {
        SetLogDir(m_savedLogDir);
        CCameraLoopMap::GetInstance().Assign({});
    }

    // Both files lie in the program folder's camera_scene folder.
    QString SceneListPath() const { return CCameraSceneXml::SceneListPath(folder.Path()); }
    QString LoopListPath() const { return CCameraSceneXml::LoopListPath(folder.Path()); }
    // A failed ASSERT_TRUE ends only this helper, which has to return void for it; the calling
    // test runs on.
    void WriteLoopList(const QByteArray& bytes) const { ASSERT_TRUE(folder.Write("camera_scene/camera_scene_loop_list.xml", bytes)); }
    QByteArray ReadLoopList() const { return folder.Read("camera_scene/camera_scene_loop_list.xml"); }

    // Returned by value, so a test can keep the entries while a later load replaces the map.
    static Entries LoopMap() { return CCameraLoopMap::GetInstance().Snapshot(); }
    // Cursor and enabled default to 0, the values an entry has after a load.
    static tagCameraLoopEntry Entry(std::vector<int> ids, int loopTime, int cursor = 0, int enabled = 0)
    {
        tagCameraLoopEntry e;
        e.cameraIds = std::move(ids);
        e.loopTime = loopTime;
        e.cursor = cursor;
        e.enabled = enabled;
        return e;
    }

    testsupport::TempFolder folder;
    QString m_savedLogDir;
};

// A polling list as the writer prints it, so that what it keeps can be compared byte for byte.
const QByteArray kLoopFile = "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\r\n"
                             "<CAMERA_SCENE_LOOP_LIST>\r\n"
                             "    <SCENE ID=\"3\" Signal=\"3\" LoopTime=\"15\">1,2,</SCENE>\r\n"
                             "    <SCENE ID=\"2\" Signal=\"9\" LoopTime=\"20\">3,3,7,</SCENE>\r\n"
                             "    <SCENE ID=\"11\" Signal=\"11\" LoopTime=\"40\">3,3,7</SCENE>\r\n"
                             "    <SCENE ID=\"12\" Signal=\"12\" LoopTime=\"40\" />\r\n"
                             "    <SCENE ID=\"13\" Signal=\"13\">8,x,,-4,99999999999,9</SCENE>\r\n"
                             "</CAMERA_SCENE_LOOP_LIST>\r\n";
const char kWithNulBytes[] = "<CAMERA_SCENE_LIST><SCENE ID=\"1\"/>\0</CAMERA_SCENE_LIST>";
// The length is given because the text holds a NUL, at which a construction from the bare pointer
// would stop. sizeof counts the array with its closing NUL, hence the minus 1.
const QByteArray kWithNul(kWithNulBytes, sizeof kWithNulBytes - 1);
// Has to match the first SCENE line of kLoopFile exactly, indentation and line end included, as
// the save test looks for these bytes.
const QByteArray kOtherScene = "    <SCENE ID=\"3\" Signal=\"3\" LoopTime=\"15\">1,2,</SCENE>\r\n";

}  // namespace

TEST_F(camera_scene_files, NameListKeysCarryOverAndTheFirstEntryOfAKeyWins)
{
    // The key starts at 1, and an element without an ID takes the key of the element before it.
    // Here the keys run 1, 5, 5, 7, 1; the second 5 and the second 1 find their key taken and are
    // dropped, which leaves three names.
    ASSERT_TRUE(folder.Write("camera_scene/camera_scene_list.xml",
                             "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<CAMERA_SCENE_LIST>"
                             "<SCENE NAME=\"first\"/>"
                             "<SCENE ID=\"5\" NAME=\"five\"/>"
                             "<SCENE NAME=\"after five\"/>"
                             "<OTHER ID=\"07\"/>"
                             "<SCENE ID=\"1\" NAME=\"one again\"/>"
                             "</CAMERA_SCENE_LIST>"));
    Names names;
    CCameraSceneXml::GetInstance()->LoadSceneList(&names, SceneListPath());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].id, "") << "no ID: key 1, no id text";
    EXPECT_EQ(names[1].name, "first");
    EXPECT_EQ(names[5].name, "five") << "the element after it took key 5 and was dropped";
    // The key is the number 7, while the id keeps its text with the leading zero.
    EXPECT_EQ(names[7].id, "07") << "any element after the first SCENE counts";
    EXPECT_EQ(names[7].name, "");
}

TEST_F(camera_scene_files, NameListWrittenWithItsDeclarationAndTheNamesAnsiBytes)
{
    const std::string gate = platform::ToAnsi(QStringLiteral("大门"));
    ASSERT_EQ(gate, "\xB4\xF3\xC3\xC5") << "names travel in the GBK code page";
    // The ampersand and the quotes mean something in XML, so this name comes back equal only if
    // the writer escapes them and the reader undoes it.
    Names names = {{2, {"2", gate}}, {10, {"10", "a & \"b\""}}};
    // This saver answers 0 for success and -1 for failure; SaveLoopList answers 1 for success and
    // 0 for a refusal.
    ASSERT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(names, SceneListPath()), 0);

    const QByteArray bytes = folder.Read("camera_scene/camera_scene_list.xml");
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<CAMERA_SCENE_LIST"));
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(gate)));
    // The order is that of the numbers; sorted as text, 10 would come before 2.
    EXPECT_LT(bytes.indexOf("ID=\"2\""), bytes.indexOf("ID=\"10\"")) << "key order";

    Names back;
    CCameraSceneXml::GetInstance()->LoadSceneList(&back, SceneListPath());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[2].name, gate);
    EXPECT_EQ(back[10].name, "a & \"b\"");
    EXPECT_FALSE(QFileInfo::exists(folder.File("Controllers/camera_scene/camera_scene_list.xml")));

    // A write that fails is answered and leaves the old file.
    ASSERT_TRUE(folder.Write("blocked", "a file where a folder should be"));
    // A plain file stands where the parent folder would have to be, so the folder cannot be made
    // and the write fails without any change of access rights.
    EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(names, folder.File("blocked/camera_scene_list.xml")), -1);
}

TEST_F(camera_scene_files, NameListThatIsMissingOrDamagedReadsAsNone)
{
    // The text with the NUL has a complete SCENE ahead of it, and even that one is not taken: a
    // damaged file gives no names at all, not those up to the damage.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<CAMERA_SCENE_LIST><SCENE ID=\"1\""),
                                    QByteArray("<OTHER><SCENE ID=\"1\"/></OTHER>"),
                                    kWithNul}) {
        ASSERT_TRUE(folder.Write("camera_scene/camera_scene_list.xml", bytes));
        Names names;
        CCameraSceneXml::GetInstance()->LoadSceneList(&names, SceneListPath());
        EXPECT_TRUE(names.empty()) << bytes.constData();
    }
    // A missing file ends like a damaged one, with the passed map left empty.
    Names names;
    CCameraSceneXml::GetInstance()->LoadSceneList(&names, folder.File("camera_scene/none.xml"));
    EXPECT_TRUE(names.empty());
}

TEST_F(camera_scene_files, PollingListReadBySignalWithEachCameraOnce)
{
    WriteLoopList(kLoopFile);
    CCameraSceneXml* files = CCameraSceneXml::GetInstance();
    EXPECT_EQ(files->LoadLoopList(LoopListPath()), 0);
    EXPECT_EQ(files->IsReady(), 1);
    EXPECT_EQ(files->GetLoopListPath(), LoopListPath());

    const Entries entries = LoopMap();
    // Four of the five SCENE elements give an entry, cameras in file order. Of the text for signal
    // 13, the x, the empty piece and 99999999999, which is above the int limit of 2147483647, drop
    // out, leaving 8, -4 and 9.
    const struct {
        int signal;
        std::vector<int> ids;
        int loopTime;
    } expected[] = {
        {3, {1, 2}, 15},
        {9, {3, 7}, 20},           // Signal wins over ID 2; the repeated 3 is taken once
        {11, {3, 7}, 40},          // no comma at the end reads the same
        {13, {8, -4, 9}, 0},       // no LoopTime: 0; pieces that are no int are skipped
    };
    ASSERT_EQ(entries.size(), std::size(expected)) << "the SCENE without text adds no entry";
    for (const auto& e : expected) {
        // Checked first because at() throws on a missing key, which would hide the signal
        // concerned.
        ASSERT_EQ(entries.count(e.signal), 1u) << e.signal;
        const tagCameraLoopEntry& entry = entries.at(e.signal);
        EXPECT_EQ(entry.cameraIds, e.ids) << e.signal;
        EXPECT_EQ(entry.loopTime, e.loopTime) << e.signal;
        EXPECT_EQ(entry.cursor, 0);
        EXPECT_EQ(entry.enabled, 0) << "polling is never stored on";
    }

    // A later load replaces the map; a missing, empty or damaged file leaves it empty.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("<CAMERA_SCENE_LOOP_LIST><SCENE Signal=\"1\">1,"),
                                    QByteArray("<OTHER><SCENE Signal=\"1\">1,</SCENE></OTHER>")}) {
        WriteLoopList(kLoopFile);
        files->LoadLoopList(LoopListPath());
        // The map must hold entries before each bad load; otherwise finding it empty afterwards
        // would not show that the load cleared it.
        ASSERT_FALSE(LoopMap().empty());
        WriteLoopList(bytes);
        files->LoadLoopList(LoopListPath());
        EXPECT_TRUE(LoopMap().empty()) << bytes.constData();
    }
    files->LoadLoopList(folder.File("camera_scene/none.xml"));
    EXPECT_TRUE(LoopMap().empty());
}

TEST_F(camera_scene_files, PollingListSaveUpdatesItsSignalsAndKeepsEveryOtherScene)
{
    WriteLoopList(kLoopFile);
    // The cursor 1 and enabled 1 given for signal 9 have no place in the file: the SCENE expected
    // below carries only ID, Signal, LoopTime and the cameras.
    const Entries entries = {
        {9, Entry({4, 5}, 30, 1, 1)},   // the SCENE whose Signal is 9 (ID 2) is updated
        {12, Entry({6}, 50)},           // an element without text gets the cameras
        {20, Entry({1}, 0)},            // no SCENE of that signal: appended
    };
    ASSERT_EQ(CCameraSceneXml::GetInstance()->SaveLoopList(entries, LoopListPath()), 1);

    const QByteArray saved = ReadLoopList();
    // Signal 3 is not among the saved entries, so its SCENE must come through the save untouched:
    // saving merges into the file and does not replace the list.
    EXPECT_TRUE(saved.contains(kOtherScene)) << "another signal's SCENE is kept byte for byte:\n" << saved.constData();
    // The element is found by its Signal, and its ID is rewritten to match: ID 2 becomes 9.
    EXPECT_TRUE(saved.contains("<SCENE ID=\"9\" Signal=\"9\" LoopTime=\"30\">4,5,</SCENE>")) << saved.constData();
    // The element was self-closing before; it gains a text and a closing tag.
    EXPECT_TRUE(saved.contains("<SCENE ID=\"12\" Signal=\"12\" LoopTime=\"50\">6,</SCENE>")) << saved.constData();
    EXPECT_LT(saved.indexOf("Signal=\"13\""), saved.indexOf("Signal=\"20\"")) << "a new signal goes last";
    // One element only: the old SCENE was changed in place, not left beside an added one.
    EXPECT_EQ(saved.count("Signal=\"9\""), 1);

    CCameraSceneXml::GetInstance()->LoadLoopList(LoopListPath());
    const Entries back = LoopMap();
    EXPECT_EQ(back.at(9).cameraIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(back.at(12).loopTime, 50);
    EXPECT_EQ(back.at(20).cameraIds, std::vector<int>{1});
    EXPECT_EQ(back.at(3).cameraIds, (std::vector<int>{1, 2}));
}

TEST_F(camera_scene_files, PollingListSavedWithoutAFileCreatesItAndADamagedOneStaysAsItWas)
{
    // No file and no folder: both are made, with the root and the entries.
    std::vector<int> many;
    // 300 ids of six digits, each followed by a comma, make 300 * 7 = 2,100 characters, enough to
    // show a text buffer that is too short.
    for (int id = 100000; id < 100300; ++id)
        many.push_back(id);
    const Entries entries = {{4, Entry({4, 5}, 125)}, {6, Entry(many, 10)}};
    ASSERT_EQ(CCameraSceneXml::GetInstance()->SaveLoopList(entries, LoopListPath()), 1);
    CCameraSceneXml::GetInstance()->LoadLoopList(LoopListPath());
    const Entries back = LoopMap();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(4).cameraIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(back.at(4).loopTime, 125);
    EXPECT_EQ(back.at(6).cameraIds, many) << "a camera text of 2,100 characters is written whole";

    // A file that does not parse, or lacks the root, is neither written nor replaced.
    for (const QByteArray& bytes : {QByteArray("<CAMERA_SCENE_LOOP_LIST><SCENE Signal=\"1\">1,2,</SCENE>"),
                                    QByteArray("<OTHER_ROOT><SCENE Signal=\"1\">1,</SCENE></OTHER_ROOT>\r\n")}) {
        WriteLoopList(bytes);
        // The save merges into what the file holds, so a file it cannot read as a polling list is
        // refused with 0; writing anyway would lose the content.
        EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveLoopList(entries, LoopListPath()), 0);
        EXPECT_EQ(ReadLoopList(), bytes);
    }
}

// A name holding a NUL, wherever it stands, is refused as every store refuses it; a file of
// other content is kept byte for byte and the save refused. Neither is told in the status bar:
// the names' caller tells it where they were typed.
TEST_F(camera_scene_files, NameListRefusesANulAndAFileOfOtherContentAndKeepsTheFile)
{
    // Built by count, since a std::string made from the literal alone would end at the NUL and be
    // empty.
    const std::string nul(1, '\0');
    const Names kept = {{1, {"1", "Gate"}}};
    ASSERT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(kept, SceneListPath()), 0);
    // The bytes the writer itself produced serve as the starting file for the cases that name
    // none.
    const QByteArray file = folder.Read("camera_scene/camera_scene_list.xml");
    // The first four cases put the NUL at the start, in the middle, at the end and alone. The last
    // two differ in kind, one a foreign root and one a text that breaks off, yet both are answered
    // with OtherRoot.
    const struct {
        std::string name;
        XmlStoreValueFault fault;
        QByteArray before;  // the file as it was; empty: the kept list's
    } cases[] = {
        {nul + "Lobby", XmlStoreValueFault::HoldsNul, {}},
        {"Lobby" + nul + "cam", XmlStoreValueFault::HoldsNul, {}},
        {"Lobby" + nul, XmlStoreValueFault::HoldsNul, {}},
        {nul, XmlStoreValueFault::HoldsNul, {}},
        {"Lobby", XmlStoreValueFault::OtherRoot, "<OTHER>\r\n    <SCENE ID=\"1\" NAME=\"x\" />\r\n</OTHER>\r\n"},
        {"Lobby", XmlStoreValueFault::OtherRoot, "<CAMERA_SCENE_LIST><SCENE ID=\"1\""},
    };
    for (const auto& c : cases) {
        // A NUL would cut the trace text short, so names are shown percent-encoded: a NUL before
        // Lobby reads %00Lobby.
        SCOPED_TRACE(c.before.isEmpty() ? QByteArray::fromStdString(c.name).toPercentEncoding().constData()
                                        : c.before.constData());
        const QByteArray before = c.before.isEmpty() ? file : c.before;
        // The file is written afresh for each case, so no case depends on what the one before it
        // left.
        ASSERT_TRUE(folder.Write("camera_scene/camera_scene_list.xml", before));
        // Entry 1 is valid and goes along with the refused one, which shows that one bad name
        // refuses the whole save and not just its own entry.
        Names names = kept;
        names[2] = {"2", c.name};
        // Starts as None, so the fault compared below must have been set by the save.
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(names, SceneListPath(), &fault), -1);
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(folder.Read("camera_scene/camera_scene_list.xml"), before) << "the file is left byte for byte";
    }
}
