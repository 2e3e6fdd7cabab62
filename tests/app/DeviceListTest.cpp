/*
 * Checks how CDeviceList keeps its records in memory and its XML file in step, and where the two
 * are meant to differ. The tests write XML into a temporary folder, load it, change the list
 * through its methods and then look at both the records and the file. The file is parsed directly
 * with TinyXML, so an error shared by the list's own load and save can't hide. Load has to come
 * before any change, as it is given the path that later saves write to. UpdateDevice,
 * SetCurrentIndex and SetCurrentDeviceType save; an EditDevice change waits in memory for one of
 * them.
 */
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <optional>

namespace {

// Relative to the temporary folder. ListPath() names the same file with backslashes, so Load has
// to accept those on every platform the tests run on.
const char kListFile[] = "Controllers/Config/MultiDevice.xml";

// A list of three controllers as operators' installations have it: 1 an SDI matrix on a serial
// line, 2 a splicing processor on the network, 3 an output-channel processor.
const char kThreeControllers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<device_list selected=\"2\">\r\n"
    "    <device id=\"1\" enable=\"1\" name=\"SDI 矩阵\" type=\"6\" NetModeType=\"0\" ip=\"\" port=\"0\" "
    "com=\"COM3\" baudrate=\"115200\" />\r\n"
    "    <device id=\"2\" enable=\"1\" name=\"拼接处理器\" type=\"4\" NetModeType=\"1\" ip=\"192.168.1.20\" "
    "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
    "    <device id=\"3\" enable=\"0\" name=\"Hall B\" type=\"1\" NetModeType=\"1\" ip=\"10.0.0.3\" "
    "port=\"6000\" com=\"COM2\" baudrate=\"9600\" />\r\n"
    "</device_list>\r\n";

// The map is keyed by id, so the ids come out ascending and expected lists are written sorted,
// whatever the order in the file.
std::vector<int> Numbers(const CDeviceList& list)
{
    std::map<int, tagControllerInfo> map;
    std::vector<int> ids;
    for (const auto& entry : list.GetDeviceMap(map))
        ids.push_back(entry.first);
    return ids;
}

class devicelist : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    // The path the way start-up builds it.
    QString ListPath() const { return theApp.g_strAppDir + "Controllers\\Config\\MultiDevice.xml"; }

    // ASSERT_TRUE returns from the function it stands in, so the return type must stay void. A
    // failed write ends this helper but not the test that called it.
    void LoadText(const QByteArray& xml)
    {
        ASSERT_TRUE(folder.Write(kListFile, xml));
        list.Load(ListPath());
    }

    // The file as it is now on disk, parsed.
    std::unique_ptr<TiXmlDocument> ReadBack() const
    {
        auto doc = std::make_unique<TiXmlDocument>();
        const QByteArray bytes = folder.Read(kListFile);
        doc->Parse(bytes.constData());
        // A parse error is reported but the document is still returned, so the helpers below check
        // for a null root.
        EXPECT_FALSE(doc->Error()) << bytes.constData();
        return doc;
    }

    // The attribute of the first element of the root carrying that id, if any.
    std::optional<std::string> FileAttribute(const char* id, const char* name) const
    {
        auto doc = ReadBack();
        const TiXmlElement* root = doc->RootElement();
        for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            const char* eid = e->Attribute("id");
            if (eid && std::string(eid) == id) {
                const char* v = e->Attribute(name);
                // A missing attribute and a missing element both give nullopt.
                return v ? std::optional<std::string>(v) : std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string FileSelected() const
    {
        auto doc = ReadBack();
        const char* v = doc->RootElement() ? doc->RootElement()->Attribute("selected") : nullptr;
        return v ? v : "";
    }

    std::vector<int> ListedNumbers() const { return Numbers(list); }

    testsupport::TempFolder folder;
    // Must be declared after folder, whose path it takes: members are built in this order and
    // destroyed in reverse.
    testsupport::ScopedAppDir appDir{folder.Path()};
    CDeviceList list;
};

TEST_F(devicelist, ReadsEveryFieldOfEachController)
{
    LoadText(kThreeControllers);
    EXPECT_EQ(2, list.GetCurrentIndex());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ListedNumbers());

    const tagControllerInfo& sdi = list.GetDevice(1);
    EXPECT_EQ(1, sdi.nEnable);
    EXPECT_EQ(6, sdi.nType);
    EXPECT_EQ(QString::fromUtf8("SDI 矩阵"), sdi.strName);
    EXPECT_EQ(0, sdi.nNetMode);
    EXPECT_EQ(3, sdi.nCom);
    EXPECT_EQ(115200, sdi.nBaudRate);

    const tagControllerInfo& net = list.GetDevice(2);
    EXPECT_EQ(QString::fromUtf8("拼接处理器"), net.strName);
    EXPECT_EQ(1, net.nNetMode);
    EXPECT_EQ(QString("192.168.1.20"), net.strIP);
    EXPECT_EQ(5000, net.nPort);
    EXPECT_EQ(0, list.GetDevice(3).nEnable);
}

// Ids 0 and 5 stand before 2, so an element out of range must be skipped without ending the walk.
TEST_F(devicelist, OnlyIdsOneToFourAreTakenAndOthersStayUntouchedBySaves)
{
    const QByteArray xml = "<device_list selected=\"2\">"
                           "<device id=\"0\" enable=\"1\" name=\"zero\" port=\"1\" />"
                           "<device id=\"5\" enable=\"1\" name=\"five\" port=\"5\" />"
                           "<device id=\"2\" enable=\"1\" name=\"two\" port=\"2\" />"
                           "</device_list>";
    LoadText(xml);
    EXPECT_EQ((std::vector<int>{2}), ListedNumbers());

    // Lookups may add records under any number; those numbers' elements still stay as they were.
    list.EditDevice(5).strName = "edited five";
    list.EditDevice(0).strName = "edited zero";
    tagControllerInfo rec = list.GetDevice(2);
    rec.strName = "renamed";
    list.UpdateDevice(2, rec);
    list.SetCurrentIndex(2);
    list.SetCurrentDeviceType(5);

    EXPECT_EQ("renamed", FileAttribute("2", "name"));
    EXPECT_EQ("zero", FileAttribute("0", "name"));
    EXPECT_EQ("five", FileAttribute("5", "name"));
    // A save adds the attributes an element lacks, so the absence of ip and type shows that the
    // saves passed these two elements by altogether.
    EXPECT_EQ(std::nullopt, FileAttribute("0", "ip"));
    EXPECT_EQ(std::nullopt, FileAttribute("5", "type"));
}

TEST_F(devicelist, SelectedIsTakenWithoutRangeCheck)
{
    struct Case {
        const char* root;
        int expected;
    };
    const Case cases[] = {
        {"<device_list>", 1},                 // absent: stays as it was
        {"<device_list selected=\"3\">", 3},  // no device 3 listed: still 3
        {"<device_list selected=\"7\">", 7},
        {"<device_list selected=\"0\">", 0},
        {"<device_list selected=\"abc\">", 1},          // unreadable: as if absent
        {"<device_list selected=\"4294967298\">", 1},  // beyond int: never wraps to 2
    };
    for (const Case& c : cases) {
        // Each case needs a new list, because an absent or unreadable value keeps the previous
        // index. With a shared list, "abc" would give the 0 left by the case before it instead of
        // the initial 1.
        CDeviceList fresh;
        ASSERT_TRUE(folder.Write(kListFile, QByteArray(c.root) +
                                                "<device id=\"1\" name=\"a\" /><device id=\"2\" name=\"b\" />"
                                                "</device_list>"));
        fresh.Load(ListPath());
        EXPECT_EQ(c.expected, fresh.GetCurrentIndex()) << c.root;
    }

    LoadText("<device_list selected=\"3\"><device id=\"1\" /><device id=\"2\" /></device_list>");
    // GetDevice answers an unlisted number with an empty record and adds nothing, unlike
    // EditDevice.
    const tagControllerInfo& unlisted = list.GetDevice(3);
    EXPECT_TRUE(unlisted.strName.isEmpty());
    EXPECT_TRUE(unlisted.strIP.isEmpty());
    EXPECT_EQ((std::vector<int>{1, 2}), ListedNumbers()) << "a read added a controller";
}

TEST_F(devicelist, LaterElementWithSameIdWins)
{
    LoadText("<device_list>"
             "<device id=\"2\" name=\"first\" port=\"1000\" />"
             "<device id=\"2\" name=\"second\" port=\"2000\" />"
             "</device_list>");
    EXPECT_EQ(QString("second"), list.GetDevice(2).strName);
    EXPECT_EQ(2000, list.GetDevice(2).nPort);
}

// The first element is passed over although its id is 1, because the walk begins at the first
// element named device. From there on the name no longer matters, so controller 3 counts. An
// element without an id is skipped, and the leading blank in " 4" doesn't keep it from reading as
// 4.
TEST_F(devicelist, WalkStartsAtFirstDeviceAndTakesEveryFollowingSibling)
{
    LoadText("<device_list>"
             "<other id=\"1\" name=\"before the first device\" />"
             "<device name=\"no id\" />"
             "<device id=\"2\" name=\"two\" />"
             "<controller id=\"3\" name=\"three\" />"
             "<device id=\" 4\" name=\"four\" />"
             "</device_list>");
    EXPECT_EQ((std::vector<int>{2, 3, 4}), ListedNumbers());
    EXPECT_EQ(QString("three"), list.GetDevice(3).strName);
}

TEST_F(devicelist, AbsentOrMalformedAttributesLeaveEmptyFields)
{
    LoadText("<device_list>"
             "<device id=\"1\" />"
             "<device id=\"2\" com=\"3\" port=\"x\" baudrate=\"9600baud\" enable=\"+1\" />"
             "</device_list>");
    const tagControllerInfo& bare = list.GetDevice(1);
    EXPECT_EQ(0, bare.nEnable);
    EXPECT_EQ(0, bare.nType);
    EXPECT_EQ(0, bare.nPort);
    EXPECT_EQ(0, bare.nCom);
    EXPECT_TRUE(bare.strName.isEmpty());

    const tagControllerInfo& odd = list.GetDevice(2);
    EXPECT_EQ(0, odd.nCom);  // "COM" missing
    EXPECT_EQ(0, odd.nPort);
    // Digits are taken up to the first character that can't belong to the number, so "9600baud"
    // gives 9600, while "x" has none and gives 0.
    EXPECT_EQ(9600, odd.nBaudRate);
    EXPECT_EQ(1, odd.nEnable);
}

// UpdateDevice stores the type in memory but leaves the file's type attribute alone;
// SetCurrentDeviceType is the call that writes it. Here the record holds 4 until the next load
// brings back the file's 6.
TEST_F(devicelist, SaveWritesRecordButNeverTheType)
{
    LoadText("<device_list selected=\"1\"><device id=\"1\" type=\"6\" /></device_list>");
    tagControllerInfo rec;
    rec.nEnable = 1;
    rec.nType = 4;
    rec.strName = QString::fromUtf8("大厅");
    rec.nNetMode = 1;
    rec.strIP = "172.16.0.9";
    rec.nPort = 5000;
    rec.nCom = 12;
    rec.nBaudRate = 38400;
    list.UpdateDevice(1, rec);

    EXPECT_EQ(4, list.GetDevice(1).nType);  // the whole record in memory
    EXPECT_EQ("6", FileAttribute("1", "type"));

    // Attributes the element lacked are added in the order the list writes them.
    auto doc = ReadBack();
    // TinyXML keeps attributes in insertion order: id and type were in the element already, and
    // the rest follow as the save appends them.
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = doc->RootElement()->FirstChildElement()->FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    EXPECT_EQ((std::vector<std::string>{"id", "type", "enable", "name", "ip", "port", "NetModeType", "com", "baudrate"}),
              names);

    CDeviceList again;
    again.Load(ListPath());
    const tagControllerInfo& back = again.GetDevice(1);
    EXPECT_EQ(rec.strName, back.strName);
    EXPECT_EQ(rec.strIP, back.strIP);
    // A com value without its "COM" prefix reads as 0, so getting 12 back shows that the save
    // writes the prefix too.
    EXPECT_EQ(12, back.nCom);
    EXPECT_EQ(38400, back.nBaudRate);
    EXPECT_EQ(1, back.nNetMode);
    EXPECT_EQ(6, back.nType);
}

// Number 4 has no record, so UpdateDevice drops rec but still saves. That save carries out the
// name given to controller 2 through EditDevice, which hands out a reference and can't know when
// the caller assigns to it.
TEST_F(devicelist, UpdateOfUnlistedNumberChangesNothingButStillSaves)
{
    LoadText(kThreeControllers);
    list.EditDevice(2).strName = "edited in place";
    tagControllerInfo rec;
    rec.strName = "four";
    list.UpdateDevice(4, rec);

    EXPECT_EQ((std::vector<int>{1, 2, 3}), ListedNumbers());
    EXPECT_EQ("edited in place", FileAttribute("2", "name"));
    EXPECT_EQ(std::nullopt, FileAttribute("4", "name"));
}

// SetCurrentIndex saves, but it makes no element for controller 3, which exists only as a record
// from EditDevice. The file then selects 3 without listing it, and the next load accepts that.
TEST_F(devicelist, RecordsOnlyInMemoryNeverGainAnElement)
{
    LoadText("<device_list selected=\"1\"><device id=\"1\" name=\"one\" /></device_list>");
    list.EditDevice(3).strName = "three";
    list.SetCurrentIndex(3);

    EXPECT_EQ("3", FileSelected());
    EXPECT_EQ(std::nullopt, FileAttribute("3", "name"));
    CDeviceList again;
    again.Load(ListPath());
    EXPECT_EQ((std::vector<int>{1}), Numbers(again));
    EXPECT_EQ(3, again.GetCurrentIndex());
}

// The communication settings' OK stores the current controller with its element, so a file that
// had none (empty, or a declaration alone) keeps the typed address at the next start.
TEST_F(devicelist, UpdateOfARecordWithoutItsElementWritesTheElement)
{
    for (const char* text : {"", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"}) {
        // The same list takes both texts in turn, and Load drops the record made in the first
        // pass. EditDevice has to make record 1 again, because UpdateDevice ignores a number
        // without a record.
        LoadText(text);
        // A record in memory only, without its element.
        tagControllerInfo rec = list.EditDevice(1);
        rec.strIP = "10.1.2.3";
        rec.nPort = 5000;
        EXPECT_TRUE(list.UpdateDevice(1, rec));
        CDeviceList again;
        again.Load(ListPath());
        EXPECT_EQ((std::vector<int>{1}), Numbers(again));
        EXPECT_EQ(QStringLiteral("10.1.2.3"), again.GetDevice(1).strIP);
    }
}

// Type 4 is the telling case: controllers 2 and 4 carry it, yet the answer is empty. Of the types
// tried here, only 5 gets controllers back.
TEST_F(devicelist, DevicesOfTypeAnswersOnlyForMixedMatrix)
{
    LoadText("<device_list>"
             "<device id=\"1\" type=\"5\" /><device id=\"2\" type=\"4\" />"
             "<device id=\"3\" type=\"5\" /><device id=\"4\" type=\"4\" />"
             "</device_list>");
    struct Case {
        int type;
        std::vector<int> expected;
    };
    const Case cases[] = {{5, {1, 3}}, {4, {}}, {6, {}}, {0, {}}};
    for (const Case& c : cases) {
        std::map<int, tagControllerInfo> out;
        out[9] = tagControllerInfo();  // whatever the caller had is replaced
        std::vector<int> ids;
        for (const auto& entry : list.GetDevicesOfType(out, c.type))
            ids.push_back(entry.first);
        EXPECT_EQ(c.expected, ids) << "type " << c.type;
    }
}

TEST_F(devicelist, DetectedTypeLandsOnCurrentControllerOnly)
{
    LoadText(kThreeControllers);  // current 2; 1 is an SDI matrix (type 6)
    list.SetCurrentDeviceType(5);

    EXPECT_EQ(6, list.GetDevice(1).nType);
    EXPECT_EQ(5, list.GetDevice(2).nType);
    EXPECT_EQ(1, list.GetDevice(3).nType);
    EXPECT_EQ("6", FileAttribute("1", "type"));
    EXPECT_EQ("5", FileAttribute("2", "type"));
    EXPECT_EQ("1", FileAttribute("3", "type"));

    std::map<int, tagControllerInfo> mixed;
    list.GetDevicesOfType(mixed, 5);
    EXPECT_EQ(1u, mixed.size());
}

// Index 3 is selected but has no record. The detected type is then dropped instead of falling to
// another controller, and no element is made for 3.
TEST_F(devicelist, DetectedTypeForUnlistedCurrentControllerTouchesNoController)
{
    LoadText("<device_list selected=\"3\"><device id=\"1\" type=\"6\" /><device id=\"2\" type=\"4\" /></device_list>");
    list.SetCurrentDeviceType(5);
    EXPECT_EQ(6, list.GetDevice(1).nType);
    EXPECT_EQ(4, list.GetDevice(2).nType);
    EXPECT_EQ("6", FileAttribute("1", "type"));
    EXPECT_EQ("4", FileAttribute("2", "type"));
    EXPECT_EQ(std::nullopt, FileAttribute("3", "type"));
}

TEST_F(devicelist, ApplicationStoresDetectedTypeInTheProgramsList)
{
    ASSERT_TRUE(folder.Write(kListFile, kThreeControllers));
    // One instance serves the whole test process, so its records and index outlast a test. Loading
    // first replaces the records an earlier user left and binds the list to this test's file.
    CDeviceList& shared = CDeviceList::GetInstance();
    shared.Load(ListPath());
    shared.SetCurrentIndex(3);
    theApp.SetCurrentDeviceType(2);

    EXPECT_EQ(2, shared.GetDevice(3).nType);
    EXPECT_EQ(4, shared.GetDevice(2).nType);
    EXPECT_EQ("2", FileAttribute("3", "type"));
    EXPECT_EQ("6", FileAttribute("1", "type"));
}

TEST_F(devicelist, DamagedFileStaysByteIdenticalWhateverChanges)
{
    // The last sample is a complete document followed by four stray bytes, two of them zero. Their
    // length is passed explicitly because a zero byte ends a C string. For the same reason, a
    // parser handed only a C string would stop before the stray bytes and find no error.
    const QByteArray damaged[] = {
        // cut off in the middle of a write
        "<?xml version=\"1.0\" ?>\r\n<device_list selected=\"2\">\r\n    <device id=\"1\" name=\"A\" />\r\n"
        "    <device id=\"2\" name=\"B",
        // hand-edited with a wrong closing tag
        "<device_list selected=\"1\"><device id=\"1\" name=\"A\"></devices></device_list>",
        "this is not XML",
        QByteArray("<device_list selected=\"1\"><device id=\"1\" /></device_list>") + QByteArray("\0\0\x01\x02", 4),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        CDeviceList fresh;
        ASSERT_TRUE(folder.Write(kListFile, bytes));
        fresh.Load(ListPath());
        EXPECT_TRUE(fresh.IsFileDamaged());

        std::map<int, tagControllerInfo> map;
        // Nothing half-read is kept: in the first sample controller 1 is complete before the cut,
        // yet it is not taken, and the index stays 1 although the root says 2.
        EXPECT_TRUE(fresh.GetDeviceMap(map).empty());
        EXPECT_EQ(1, fresh.GetCurrentIndex());

        fresh.SetCurrentIndex(2);
        fresh.EditDevice(1).strName = "edited";
        fresh.UpdateDevice(1, fresh.GetDevice(1));
        fresh.SetCurrentDeviceType(5);
        // Three of the four changes above would normally write the file. After a damaged load they
        // alter memory only, so what is left in the file can still be repaired by hand.
        EXPECT_EQ(bytes, folder.Read(kListFile));
        EXPECT_EQ(2, fresh.GetCurrentIndex());  // the session still works in memory
    }
    // The lambda turns a missing log into an empty array, so the check below fails cleanly and
    // files.first() is not called on an empty list.
    const QByteArray log = [&] {
        QDir dir(folder.Path() + "Log");
        const QStringList files = dir.entryList(QDir::Files);
        return files.isEmpty() ? QByteArray() : folder.Read("Log/" + files.first());
    }();
    EXPECT_TRUE(log.contains("MultiDevice.xml")) << log.constData();
}

TEST_F(devicelist, RepairedFileSavesAgainAfterReload)
{
    LoadText("<device_list selected=\"1\"><device id=\"1\" ");
    list.SetCurrentIndex(2);

    ASSERT_TRUE(folder.Write(kListFile, kThreeControllers));
    // Load judges the file afresh, which lifts the block on saving that the damaged text had set.
    list.Load(ListPath());
    EXPECT_FALSE(list.IsFileDamaged());
    list.SetCurrentIndex(3);
    EXPECT_EQ("3", FileSelected());
    EXPECT_EQ("192.168.1.20", FileAttribute("2", "ip"));
}

TEST_F(devicelist, LoadStartsAnEmptyListAndKeepsCurrentWhenFileIsMissing)
{
    LoadText(kThreeControllers);
    ASSERT_TRUE(QFile::remove(folder.File(kListFile)));
    list.Load(ListPath());
    std::map<int, tagControllerInfo> map;
    // A missing file empties the records but does not count as damage. There is no stored index to
    // take over, so the 2 from the earlier load stays.
    EXPECT_TRUE(list.GetDeviceMap(map).empty());
    EXPECT_EQ(2, list.GetCurrentIndex());
    EXPECT_FALSE(list.IsFileDamaged());

    // Nothing to lose: the save may create the file, and it loads cleanly next time.
    list.EditDevice(1).strName = "memory only";
    list.SetCurrentIndex(1);
    CDeviceList again;
    again.Load(ListPath());
    EXPECT_FALSE(again.IsFileDamaged());
    // Record 1 never got an element, so the file saved above lists no controller even though it
    // loads without error.
    EXPECT_TRUE(again.GetDeviceMap(map).empty());
    again.SetCurrentIndex(4);
    again.Load(ListPath());
    EXPECT_FALSE(again.IsFileDamaged());
}

}  // namespace
