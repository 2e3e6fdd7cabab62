// The local platform's camera tree and the camera list file that keeps it.
#include "app/Log.h"
#include "cameras/LocalPlatform.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Keeps the list and the log in a temporary folder. The log directory is a setting of the whole
// process, so the old one is saved here and put back in TearDown.
class camera_list_file : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLogDir = *GetLogDir();
        SetLogDir(folder.Path() + "Log");
    }
    void TearDown() override { SetLogDir(m_savedLogDir); }

    QString ListPath() const { return folder.File("Controllers/camera_scene/local_camera_list.xml"); }
    void WriteList(const QByteArray& bytes) const { ASSERT_TRUE(folder.Write("Controllers/camera_scene/local_camera_list.xml", bytes)); }
    QByteArray ReadList() const { return folder.Read("Controllers/camera_scene/local_camera_list.xml"); }
    // Joins the files of the log folder, so a test need not know what a log file is called.
    QByteArray LogText() const
    {
        QByteArray all;
        for (const QString& name : QDir(folder.Path() + "Log").entryList(QDir::Files))
            all += folder.Read("Log/" + name);
        return all;
    }
    static int Mode(const QString& path)
    {
        // Keeps the nine permission bits. A file that cannot be examined gives -1, which equals no
        // mode and so fails the comparison.
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    // The camera-scene folder's files besides the list itself.
    QStringList Aside() const
    {
        // Matches just the copies of a damaged list, whose names are the list's own name followed
        // by ".damaged-" and a suffix.
        return QDir(folder.Path() + "Controllers/camera_scene").entryList({"local_camera_list.xml.damaged-*"}, QDir::Files);
    }

    testsupport::TempFolder folder;
    CLocalPlatform platform;
    QString m_savedLogDir;
};

// Wrats a body of elements in the header and root element of a list file, with the line ends the
// program itself writes.
QByteArray InList(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<CAMERA_LIST ID=\"0\" NAME=\"list\">\r\n" + body + "</CAMERA_LIST>\r\n";
}

// The tree as a text: each group's id and name with its cameras, children after it, indented.
std::wstring TreeText(const tagCameraGroup& group, int depth = 0)
{
    // Two spaces for each level, so a group at depth 2 starts with four. Cameras come in key order
    // because they sit in a map; child groups keep the order of their vector.
    std::wstring out = std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + std::to_wstring(group.nGroupId) + L" " +
                       group.strName + L":";
    for (const auto& [id, camera] : group.mapCameras)
        out += L" " + std::to_wstring(id) + L"=" + camera.strName;
    out += L"\n";
    for (const tagCameraGroup& child : group.vecChildren)
        out += TreeText(child, depth + 1);
    return out;
}

// Compares field by field. A field added to tagCameraInfo has to be added here too, or a loss on
// saving would go unnoticed.
bool SameCamera(const tagCameraInfo& a, const tagCameraInfo& b)
{
    return a.nCameraId == b.nCameraId && a.nPtz == b.nPtz && a.strName == b.strName && a.strUrl == b.strUrl &&
           a.strSubUrl == b.strSubUrl && a.strGuid == b.strGuid && a.nAcceptMode == b.nAcceptMode &&
           a.strIp == b.strIp && a.strPort == b.strPort && a.strUser == b.strUser && a.strPassword == b.strPassword &&
           a.nChannel == b.nChannel && a.nStatus == b.nStatus;
}

}  // namespace

// An element without a usable ID is skipped without failing the load: "1x" is not a whole number
// and 99999999999 does not fit an int, while -3 is accepted. A sub URL counts from two characters
// on. If an ID occurs twice, the platform-wide map keeps the first camera and the group keeps the
// last.
TEST_F(camera_list_file, CameraElementsReadAsTheListHasThem)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<int> ids;           // in the platform-wide map
        std::wstring subUrl;            // of camera 1
        int ptz, status;                // of camera 1
        std::wstring platformName;      // of camera 1 in the platform-wide map
        std::wstring groupName;         // of camera 1 in the root group
    };
    const Case cases[] = {
        {"no ID", "<CAMERA url=\"rtsp://a\">a</CAMERA>", {}, L"", 0, 0, L"", L""},
        {"empty ID", "<CAMERA ID=\"\">a</CAMERA>", {}, L"", 0, 0, L"", L""},
        {"ID not a number", "<CAMERA ID=\"1x\">a</CAMERA><CAMERA ID=\"99999999999\">b</CAMERA>", {}, L"", 0, 0, L"", L""},
        {"subUrl empty", "<CAMERA ID=\"1\" subUrl=\"\" ptz=\"1\" status=\"2\">a</CAMERA>", {1}, L"", 1, 2, L"a", L"a"},
        {"subUrl of one character", "<CAMERA ID=\"1\" subUrl=\"x\">a</CAMERA>", {1}, L"", 0, 0, L"a", L"a"},
        {"subUrl of two characters", "<CAMERA ID=\"1\" subUrl=\"xy\">a</CAMERA>", {1}, L"xy", 0, 0, L"a", L"a"},
        {"no ptz, no status", "<CAMERA ID=\"1\">a</CAMERA>", {1}, L"", 0, 0, L"a", L"a"},
        {"one ID twice", "<CAMERA ID=\"1\">first</CAMERA><CAMERA ID=\"1\">second</CAMERA><CAMERA ID=\"-3\"/>", {-3, 1}, L"", 0, 0,
         L"first", L"second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList(InList(c.body));
        // The same platform loads each case in turn, so comparing the exact ids also shows that a
        // load drops the cameras of the one before.
        EXPECT_EQ(1, platform.LoadCameraList(ListPath()));
        std::vector<int> ids;
        for (const auto& [key, camera] : platform.mapCameras)
            ids.push_back(key);
        EXPECT_EQ(c.ids, ids);
        // Both maps must have the same size even for a repeated ID: the last case gives the keys
        // -3 and 1 in each.
        EXPECT_EQ(c.ids.size(), platform.RootGroup.mapCameras.size());
        tagCameraInfo camera;
        // The first three cases have no camera 1, so their remaining columns are not looked at.
        if (platform.GetCameraById(1, camera)) {
            EXPECT_EQ(c.subUrl, camera.strSubUrl);
            EXPECT_EQ(c.ptz, camera.nPtz);
            EXPECT_EQ(c.status, camera.nStatus);
            EXPECT_EQ(c.platformName, camera.strName);
            EXPECT_EQ(c.groupName, platform.RootGroup.mapCameras[1].strName);
        }
    }
    EXPECT_TRUE(LogText().contains("1x")) << "a skipped element is logged";
}

// Nested groups, Chinese names and a non-ASCII URL come back as they were, and GROUP elements
// precede the CAMERA elements of every group.
TEST_F(camera_list_file, SavedListReadsBackTheSame)
{
    // The fixture is copied into the temporary folder, so the save below does not write over the
    // repository's file.
    QFile fixture(testsupport::Fixture("cameras/fixtures/local_camera_list.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    WriteList(fixture.readAll());
    ASSERT_EQ(1, platform.LoadCameraList(ListPath()));
    // Covers the shapes that matter: a camera directly in the root, a group inside a group, an
    // empty group, and a name with angle brackets that need escaping in XML.
    EXPECT_EQ(L"0 本地监控平台: 2=门口 <1>\n  3 一号楼: 5=楼道\n    7 大厅: 12=大厅 东门\n  4 停车场:\n",
              TreeText(platform.RootGroup));
    tagCameraInfo camera;
    ASSERT_EQ(1, platform.GetCameraById(12, camera));
    EXPECT_EQ(L"rtsp://10.0.0.12:554/主码流", camera.strUrl);
    EXPECT_EQ(L"管理员", camera.strUser);
    EXPECT_EQ(L"pass&12", camera.strPassword);
    EXPECT_EQ(2, camera.nAcceptMode);

    // A camera only in the platform-wide map (as the service's device list puts it) is not written.
    tagCameraInfo serviceOnly;
    serviceOnly.nCameraId = 40;
    serviceOnly.strName = L"service";
    platform.mapCameras[40] = serviceOnly;
    // Copied before the save and with camera 40 in it, so the loop at the end can ask for every
    // other camera and for the absence of this one.
    const std::map<int, tagCameraInfo> before = platform.mapCameras;
    const std::wstring tree = TreeText(platform.RootGroup);

    // The save takes no path: it writes to the file that was last loaded.
    ASSERT_EQ(1, platform.SaveCameraList());
    const QByteArray saved = ReadList();
    // Pins the exact bytes: the encoding name in the header, the order of the attributes, the line
    // ends, and the ampersand of the password written as an entity. Group 7 comes before camera 5
    // of the same group.
    EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<CAMERA_LIST ID=\"0\" NAME=\"本地监控平台\">\r\n"
                                 "<GROUP ID=\"3\" Name=\"一号楼\">\r\n<GROUP ID=\"7\" Name=\"大厅\">\r\n"
                                 "<CAMERA ID=\"12\" GUID=\"{6F1C-12}\" url=\"rtsp://10.0.0.12:554/主码流\" "
                                 "subUrl=\"rtsp://10.0.0.12:554/sub\" ptz=\"1\" accept_mode=\"2\" camera_ip=\"10.0.0.12\" "
                                 "camera_port=\"8000\" camera_user=\"管理员\" camera_password=\"pass&amp;12\" "
                                 "camera_channel_id=\"1\" status=\"1\">大厅 东门</CAMERA>\r\n</GROUP>\r\n<CAMERA ID=\"5\""))
        << saved.constData();
    EXPECT_FALSE(saved.contains("service"));
    // The same order in the root: its last group, 4, has to stand before its own camera 2.
    const qsizetype lastGroup = saved.lastIndexOf("<GROUP ID=\"4\"");
    EXPECT_LT(lastGroup, saved.indexOf("<CAMERA ID=\"2\""));

    CLocalPlatform again;
    ASSERT_EQ(1, again.LoadCameraList(ListPath()));
    EXPECT_EQ(tree, TreeText(again.RootGroup));
    for (const auto& [id, camera] : before) {
        tagCameraInfo read;
        // The expected result is 1 for each camera except 40, which was never in a group and so
        // must not come back.
        EXPECT_EQ(id != 40, again.GetCameraById(id, read) == 1) << id;
        if (id != 40) {
            EXPECT_TRUE(SameCamera(camera, read)) << id;
        }
    }
}

// Files written before the list was UTF-8 hold the camera's texts in the ANSI code page.
TEST_F(camera_list_file, OlderTextsInTheAnsiCodePageStillRead)
{
    // The user is GBK while URL and name in the same element are UTF-8. All three must read
    // correctly, so the encoding has to be settled text by text and not once for the file.
    const std::string gbkUser = platform::EncodeText(QStringLiteral("值班员"), "GBK");
    WriteList(InList("<CAMERA ID=\"1\" url=\"rtsp://h/流\" camera_user=\"" + QByteArray::fromStdString(gbkUser) +
                     "\">名</CAMERA>"));
    ASSERT_EQ(1, platform.LoadCameraList(ListPath()));
    tagCameraInfo camera;
    ASSERT_EQ(1, platform.GetCameraById(1, camera));
    EXPECT_EQ(L"值班员", camera.strUser);
    EXPECT_EQ(L"rtsp://h/流", camera.strUrl);
    EXPECT_EQ(L"名", camera.strName);
}

TEST_F(camera_list_file, MissingOrEmptyFileGivesAnEmptyTreeAndTheSaveCreatesIt)
{
    // The first value is a null array and stands for no file at all; the second is empty but not
    // null and is written as a file of zero bytes.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("")}) {
        QFile::remove(ListPath());
        if (!bytes.isNull())
            WriteList(bytes);
        // Puts a camera in both the map and the root group first, so there is something for the
        // failed load to clear away.
        platform.UpdateCamera(9, tagCameraInfo(), 0);
        EXPECT_EQ(0, platform.LoadCameraList(ListPath()));
        EXPECT_TRUE(platform.mapCameras.empty());
        EXPECT_TRUE(platform.RootGroup.mapCameras.empty() && platform.RootGroup.vecChildren.empty());
    }
    // With the whole folder gone, the save has to create the directories as well as the file. The
    // path is still known from the load that failed.
    QDir(folder.Path() + "Controllers").removeRecursively();
    platform.SetRootName(QStringLiteral("站"));
    EXPECT_EQ(QStringLiteral("站"), platform.GetRootName());
    ASSERT_EQ(1, platform.SaveCameraList());
    // A root without children is written as one self-closing element.
    EXPECT_EQ(QByteArray("<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<CAMERA_LIST ID=\"0\" NAME=\"站\"/>\r\n"), ReadList());
}

// The file holds the cameras' passwords.
TEST_F(camera_list_file, FileIsTheOwnersAlone)
{
    tagCameraInfo camera;
    camera.nCameraId = 1;
    camera.strPassword = L"Secret-77";
    // Nothing has been loaded here, so the test itself names the file that the save is to write.
    platform.strCameraListPath = ListPath();
    platform.UpdateCamera(1, camera, 0);
    ASSERT_EQ(1, platform.SaveCameraList());
    EXPECT_EQ(0600, Mode(ListPath()));

    // Opens the file to other readers on purpose; the load that follows has to bring it back to
    // 0600.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(ListPath()).constData(), 0644));
    ASSERT_EQ(1, platform.LoadCameraList(ListPath()));
    EXPECT_EQ(0600, Mode(ListPath())) << "a file others could read is tightened when loaded";
    EXPECT_TRUE(LogText().contains("local_camera_list.xml"));
    ASSERT_EQ(1, platform.SaveCameraList());
    EXPECT_EQ(0600, Mode(ListPath())) << "a rewrite keeps the mode";
    // The log may name the file, but the password must not appear in it after any of these saves
    // and loads.
    EXPECT_FALSE(LogText().contains("Secret-77"));
}

// A list that cannot be read as one is kept aside whole, never overwritten by the next save.
TEST_F(camera_list_file, DamagedFileIsKeptAside)
{
    // Three kinds of damage: XML that breaks off, a well-formed file with another root element,
    // and a zero byte with text after a complete list. The last needs its length given, 14 + 1 + 4
    // = 19, since the constructor would otherwise stop at the zero byte.
    const QByteArray damaged[] = {
        InList("<GROUP ID=\"1\" Name=\"a\"><CAMERA ID=\"1\">cut off"),
        "<OTHER_LIST/>",
        QByteArray("<CAMERA_LIST/>\0tail", 19),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.constData());
        // Removes the copy left by the previous case, so that exactly one is expected each time.
        for (const QString& name : Aside())
            QFile::remove(folder.Path() + "Controllers/camera_scene/" + name);
        WriteList(bytes);
        platform.UpdateCamera(9, tagCameraInfo(), 0);
        EXPECT_EQ(0, platform.LoadCameraList(ListPath()));
        EXPECT_TRUE(platform.mapCameras.empty());
        EXPECT_TRUE(platform.RootGroup.vecChildren.empty());
        const QStringList aside = Aside();
        ASSERT_EQ(1, aside.size());
        // Compared byte for byte with what was written, so setting the file aside may not alter or
        // shorten it.
        EXPECT_EQ(bytes, folder.Read("Controllers/camera_scene/" + aside.first()));
        EXPECT_TRUE(LogText().contains(aside.first().toUtf8()));
        // Changes the tree and saves it, so a new list appears under the usual name while the copy
        // set aside must stay as it is.
        platform.AddGroup(0, 1, QStringLiteral("new"));
        ASSERT_EQ(1, platform.SaveCameraList());
        EXPECT_EQ(bytes, folder.Read("Controllers/camera_scene/" + aside.first()));
        EXPECT_TRUE(ReadList().contains("Name=\"new\""));
    }
}

TEST_F(camera_list_file, FailedSaveLeavesFileAndTreeAsTheyWere)
{
    WriteList(InList("<CAMERA ID=\"1\">a</CAMERA>"));
    ASSERT_EQ(1, platform.LoadCameraList(ListPath()));
    const QByteArray old = ReadList();
    platform.AddGroup(0, 2, QStringLiteral("b"));
    const std::wstring tree = TreeText(platform.RootGroup);
    // The hook makes the atomic write report failure. It holds for the whole process, so it is
    // taken away right after the save, before the checks, and later writes work again.
    platform::SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    const int saved = platform.SaveCameraList();
    platform::SetAtomicWriteHookForTests(nullptr);
    EXPECT_EQ(0, saved);
    // The new group b is still in the tree but not in the file: a failed save neither damages the
    // old list nor undoes the change in memory.
    EXPECT_EQ(old, ReadList());
    EXPECT_EQ(tree, TreeText(platform.RootGroup));
}

TEST_F(camera_list_file, GroupsDeeperThanSixtyFourLevelsAreNotRead)
{
    QByteArray body;
    // Each group holds one camera and the next group, so group 1 is at level 1 and group 70 at
    // level 70.
    for (int i = 1; i <= 70; ++i)
        body += "<GROUP ID=\"" + QByteArray::number(i) + "\" Name=\"g\"><CAMERA ID=\"" + QByteArray::number(i) + "\"/>";
    for (int i = 1; i <= 70; ++i)
        body += "</GROUP>";
    WriteList(InList(body));
    ASSERT_EQ(1, platform.LoadCameraList(ListPath()));
    int depth = 0;
    // Goes down through the first child of each group; there is just one per level, so the steps
    // counted are the depth.
    for (const tagCameraGroup* g = &platform.RootGroup; !g->vecChildren.empty(); g = &g->vecChildren.front())
        ++depth;
    EXPECT_EQ(64, depth);
    // The cameras of levels 65 to 70 are dropped along with their groups, also from the
    // platform-wide map, yet the load still reports success.
    EXPECT_EQ(64u, platform.mapCameras.size());
    EXPECT_TRUE(LogText().contains("64"));
}

TEST_F(camera_list_file, ServiceSettingsComeFromTheirFile)
{
    // 300 characters are more than the setting may hold; the first 255 are kept.
    const QByteArray longIp(300, '1');
    ASSERT_TRUE(folder.Write("localplatform.ini", "[setting]\r\nip=" + longIp + "\r\nport=23456\r\n"));
    // A leftover value shows that loading replaces the settings as a whole: the file names no
    // user, so the old one has to go.
    platform.ServiceConfig.strUser = QStringLiteral("old");
    platform.LoadServiceSettings(folder.File("localplatform.ini"));
    EXPECT_EQ(1, platform.ServiceConfig.nEnable);
    EXPECT_EQ(1, platform.ServiceConfig.nForwardPort);
    EXPECT_TRUE(platform.ServiceConfig.strUser.isEmpty());
    EXPECT_EQ(QString::fromLatin1(longIp.left(255)), platform.ServiceConfig.strServiceIp);
    EXPECT_EQ(23456, platform.ServiceConfig.nServicePort);
    EXPECT_EQ(folder.File("localplatform.ini"), platform.strServiceIniPath);
    // With no file the values of the previous load may not linger: the port falls back to 12345
    // and the address is empty.
    platform.LoadServiceSettings(folder.File("missing.ini"));
    EXPECT_EQ(12345, platform.ServiceConfig.nServicePort);
    EXPECT_TRUE(platform.ServiceConfig.strServiceIp.isEmpty());
}

namespace {

// Sets the id inside the record as well; the tests pass the same number as key, as a list read
// from a file would have it.
tagCameraInfo Camera(int id, const wchar_t* name, const wchar_t* url = L"")
{
    tagCameraInfo camera;
    camera.nCameraId = id;
    camera.strName = name;
    camera.strUrl = url;
    return camera;
}

}  // namespace

TEST(camera_list_tree, NewIdsFollowTheLargestInUse)
{
    CLocalPlatform platform;
    EXPECT_EQ(1, platform.NextGroupId());
    EXPECT_EQ(1, platform.NextCameraId());
    // Written straight into the map, because the number is taken from the keys found there.
    platform.mapCameras[-5] = Camera(-5, L"negative");
    EXPECT_EQ(1, platform.NextCameraId()) << "keys below 0 count as 0";
    platform.UpdateCamera(7, Camera(7, L"a"), 0);
    EXPECT_EQ(8, platform.NextCameraId());
    platform.AddGroup(0, 4, QStringLiteral("a"));
    platform.AddGroup(4, 9, QStringLiteral("b"));
    // Added last and with a small id: the next number comes from the largest id at any depth, here
    // the nested 9, and not from the latest group.
    platform.AddGroup(0, 2, QStringLiteral("c"));
    EXPECT_EQ(10, platform.NextGroupId());
}

TEST(camera_list_tree, GroupsAreAddedRenamedAndDeleted)
{
    CLocalPlatform platform;
    EXPECT_EQ(0, platform.AddGroup(3, 4, QStringLiteral("x"))) << "unknown parent";
    ASSERT_EQ(1, platform.AddGroup(0, 1, QStringLiteral("A")));
    ASSERT_EQ(1, platform.AddGroup(1, 5, QStringLiteral("A1")));
    ASSERT_EQ(1, platform.AddGroup(5, 6, QStringLiteral("A11")));
    ASSERT_EQ(1, platform.AddGroup(0, 2, QStringLiteral("B")));
    // Id 5 already exists under group 1, so this call renames it and keeps its child 6 instead of
    // adding a second group.
    ASSERT_EQ(1, platform.AddGroup(1, 5, QStringLiteral("A1 renamed")));
    EXPECT_EQ(L"0 :\n  1 A:\n    5 A1 renamed:\n      6 A11:\n  2 B:\n", TreeText(platform.RootGroup));

    platform.UpdateCamera(11, Camera(11, L"deep"), 6);
    platform.UpdateCamera(12, Camera(12, L"top"), 1);
    EXPECT_EQ(0, platform.DeleteGroup(42));
    // Deleting group 5 takes its child 6 out of the tree with it, and so the group copy of camera
    // 11.
    ASSERT_EQ(1, platform.DeleteGroup(5));
    EXPECT_EQ(L"0 :\n  1 A: 12=top\n  2 B:\n", TreeText(platform.RootGroup));
    tagCameraInfo camera;
    EXPECT_EQ(1, platform.GetCameraById(11, camera)) << "the subtree's cameras stay findable";
    EXPECT_EQ(L"deep", camera.strName);

    // Every child of a node is looked at before the first child's subtree.
    platform.AddGroup(1, 2, QStringLiteral("nested B"));
    ASSERT_EQ(1, platform.DeleteGroup(2));
    EXPECT_EQ(L"0 :\n  1 A: 12=top\n    2 nested B:\n", TreeText(platform.RootGroup));
}

// A camera lives in the platform-wide map and in its group: each operation changes its own copies.
TEST(camera_list_tree, EachOperationChangesItsCopies)
{
    CLocalPlatform platform;
    platform.AddGroup(0, 3, QStringLiteral("g"));
    // Stores the camera twice: in the platform-wide map under 7 and in group 3 under the same key.
    platform.UpdateCamera(7, Camera(7, L"both", L"rtsp://x/7"), 3);
    tagCameraInfo camera;
    // The first argument is not a group for this lookup: the camera is in group 3, yet it is found
    // with 0 and not with 3.
    EXPECT_EQ(1, platform.GetCamera(0, 7, camera));
    EXPECT_EQ(0, platform.GetCamera(3, 7, camera)) << "file cameras are keyed by their own id";
    EXPECT_EQ(L"both", platform.RootGroup.vecChildren[0].mapCameras[7].strName);

    // Replaces the group's copy alone, so from here on the two copies carry different names.
    EXPECT_EQ(1, platform.AddCameraToGroup(3, Camera(7, L"group only")));
    EXPECT_EQ(0, platform.AddCameraToGroup(8, Camera(7, L"nowhere")));
    platform.GetCameraById(7, camera);
    EXPECT_EQ(L"both", camera.strName);
    EXPECT_EQ(L"group only", platform.RootGroup.vecChildren[0].mapCameras[7].strName);

    // Gives camera 8 the URL that camera 7 already has; the search goes through the map in
    // ascending key order and so stops at 7.
    platform.UpdateCamera(8, Camera(8, L"other", L"rtsp://x/7"), 0);
    EXPECT_EQ(1, platform.FindCameraByUrl(QStringLiteral("rtsp://x/7"), camera));
    EXPECT_EQ(7, camera.nCameraId) << "the first in key order";
    // The URL is compared exactly, so a different case in the scheme is enough to miss.
    EXPECT_EQ(0, platform.FindCameraByUrl(QStringLiteral("RTSP://x/7"), camera));

    EXPECT_EQ(0, platform.DeleteCamera(3, 99));
    // Takes the camera out of both places; an id that is not there, as above, gives 0.
    EXPECT_EQ(1, platform.DeleteCamera(3, 7));
    EXPECT_EQ(0, platform.GetCameraById(7, camera));
    EXPECT_TRUE(platform.RootGroup.vecChildren[0].mapCameras.empty());
    std::map<int, tagCameraInfo> copy;
    platform.CopyCameraMap(copy);
    // What is left is camera 8, which was stored under the root group.
    EXPECT_EQ(1u, copy.size());
    platform.ClearCameras();
    EXPECT_TRUE(platform.mapCameras.empty());
    // Camera 8 is still in the root group, so after ClearCameras the two places no longer agree
    // until the map is filled again.
    EXPECT_EQ(1u, platform.RootGroup.mapCameras.size()) << "clearing leaves the groups";
}
