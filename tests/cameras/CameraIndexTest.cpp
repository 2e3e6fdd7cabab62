// The upper platform's camera index: numbering, name and leaf searches, the per-processor
// channel maps, and the index as a platform login fills it from the simulator.
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The URL goes into strKey, the field that FindLeafByField3 searches. The display name differs
// from the id, so a test can tell whether the whole record was copied.
tagCameraNodeInfo Camera(const std::string& id, const std::string& url = std::string())
{
    tagCameraNodeInfo c;
    c.strNodeName = id;
    c.strDisplayName = "shown " + id;
    c.strKey = url;
    c.nKind = 1;
    return c;
}

// A root with cameras P and Q and one sub-group holding R.
tagClientDevList RootPQWithR()
{
    tagClientDevList root;
    root.cameras = {Camera("P@1", "rtsp://p"), Camera("Q", "rtsp://q")};
    tagClientDevList lobby;
    lobby.cameras = {Camera("R@3", "rtsp://r/main")};
    root.children = {lobby};
    return root;
}

// Asks for numbers 1, 2, 3 and so on until one is unknown. The numbering has no gaps in these
// tests; a gap would end the list early.
std::vector<std::string> Names(const CCameraTreeIndex& index)
{
    std::vector<std::string> names;
    std::string name;
    for (int n = 1; index.GetNameById(n, &name); ++n)
        names.push_back(name);
    return names;
}

// Stores the tree and numbers its cameras from 1. Build goes on from m_nLeafCounter and Clear does
// not reset it, so the counter has to be set before each Build.
void Number(CCameraTreeIndex& index, const tagClientDevList& tree)
{
    index.SetDeviceTree(tree);
    index.m_nLeafCounter = 1;
    index.Build(tree);
}

}  // namespace

TEST(camera_index, CamerasAreNumberedSubGroupsFirstUnderTheirNameBeforeTheAtSign)
{
    CCameraTreeIndex index;
    Number(index, RootPQWithR());
    // R sits in the sub-group and still gets number 1; the root's own P and Q follow as 2 and 3.
    EXPECT_EQ(Names(index), (std::vector<std::string>{"R", "P", "Q"})) << "Q has no at-sign: its whole id";

    tagClientDevList pair;
    pair.cameras = {Camera("cam1@x"), Camera("cam10@y")};
    CCameraTreeIndex two;
    Number(two, pair);
    struct Case {
        const char* text;
        // The text is cut at its first at-sign and then compared whole. "cam1@y@z" becomes "cam1"
        // and gives 1, "cam10@z" gives 2, and "cam" is a mere beginning of both names and gives 0.
        int number;
    } const cases[] = {{"cam10@z", 2}, {"cam1", 1}, {"cam10", 2}, {"cam", 0}, {"cam1@y@z", 1}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(two.FindByName(c.text), c.number) << c.text;

    std::string name = "untouched";
    // With two cameras the valid numbers are 1 and 2, so 3 and 0 lie just outside. A failed lookup
    // must leave the caller's string alone.
    EXPECT_EQ(two.GetNameById(3, &name), 0);
    EXPECT_EQ(two.GetNameById(0, &name), 0);
    EXPECT_EQ(name, "untouched");
}

TEST(camera_index, EqualNamesGetTwoNumbersAndTheSmallerIsFound)
{
    tagClientDevList root;
    // Both ids shorten to "gate", so the part after the at-sign cannot tell them apart: asking for
    // "gate@b" gives number 1, although that camera was numbered second.
    root.cameras = {Camera("gate@a"), Camera("gate@b")};
    CCameraTreeIndex index;
    Number(index, root);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"gate", "gate"}));
    EXPECT_EQ(index.FindByName("gate@b"), 1);
}

// Unlike FindByName, the leaf searches accept the text anywhere in the id or URL and return the
// camera itself. Their order also differs from the numbering: with "@" the root's P@1 is found
// first, though R has the smaller number.
TEST(camera_index, LeavesAreSearchedAGroupsOwnCamerasBeforeItsSubGroups)
{
    tagClientDevList pair;
    pair.cameras = {Camera("cam1@x", "rtsp://one"), Camera("cam10@y", "rtsp://ten")};
    CCameraTreeIndex two;
    Number(two, pair);
    CCameraTreeIndex pqr;
    Number(pqr, RootPQWithR());

    struct Case {
        const char* name;
        const CCameraTreeIndex& index;
        bool byUrl;
        const char* text;
        const char* found;  // resource id, null for none
    } const cases[] = {
        {"first of two that hold the text", two, false, "cam1", "cam1@x"},
        {"only the second holds it", two, false, "cam10", "cam10@y"},
        {"case counts", two, false, "CAM1", nullptr},
        {"an empty text takes the first camera", pqr, false, "", "P@1"},
        {"a group's own cameras before its sub-group's", pqr, false, "@", "P@1"},
        {"a sub-group's camera", pqr, false, "R", "R@3"},
        {"on the URL", pqr, true, "/main", "R@3"},
        {"the URL search does not look at the id", pqr, true, "Q", nullptr},
        {"no such text", pqr, false, "Z", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recognisable value in the output shows whether a search without a hit wrote to it.
        tagCameraNodeInfo out = Camera("untouched");
        const int result = c.byUrl ? c.index.FindLeafByField3(c.text, &out) : c.index.FindLeafByName(c.text, &out);
        if (!c.found) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(out.strNodeName, "untouched");
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_EQ(out.strNodeName, c.found);
        EXPECT_EQ(out.strDisplayName, std::string("shown ") + c.found) << "every field is copied";
        EXPECT_EQ(out.nKind, 1);
    }
}

TEST(camera_index, ClearForgetsTreeAndNumbersButKeepsTheChannelMaps)
{
    CCameraTreeIndex index;
    Number(index, RootPQWithR());
    // Filled by hand so that Clear has a device list to drop; Number only deals with the camera
    // tree.
    index.m_DevList.devices = {{"P-1", "Hall"}};
    index.SetChannelCamera(0, 5, 2, 3);
    index.Clear();

    std::string name;
    EXPECT_EQ(index.GetNameById(1, &name), 0);
    EXPECT_EQ(index.FindByName("R"), 0);
    tagCameraNodeInfo out;
    // An empty text matches the first camera of any tree, so a 0 here means that the tree itself
    // is gone.
    EXPECT_EQ(index.FindLeafByName("", &out), 0);
    EXPECT_TRUE(index.m_DevList.devices.empty());
    int camera = 0;
    EXPECT_EQ(index.GetChannelCamera(0, 5, 2, &camera), 1);
    EXPECT_EQ(camera, 3);
    // Three cameras numbered from 1 leave the counter at 4, and Clear does not move it.
    EXPECT_EQ(index.m_nLeafCounter, 4) << "the counter is set by the next login, not by Clear";

    index.ClearChannelMap(0);
    EXPECT_EQ(index.GetChannelCamera(0, 5, 2, &camera), 0);
}

TEST(camera_index, ASecondNumberingWithoutClearInsertsNothing)
{
    CCameraTreeIndex index;
    Number(index, RootPQWithR());
    tagClientDevList other;
    other.cameras = {Camera("X"), Camera("Y"), Camera("Z"), Camera("W")};
    // X, Y and Z are given 1, 2 and 3, which R, P and Q still hold. A taken number is not
    // overwritten but the counter moves on, so W arrives at 4 and is inserted.
    index.m_nLeafCounter = 1;
    index.Build(other);
    EXPECT_EQ(Names(index), (std::vector<std::string>{"R", "P", "Q", "W"})) << "only the fourth number was free";
}

TEST(camera_index, EachProcessorPositionHasItsOwnChannelMapAndOthersHaveNone)
{
    CCameraTreeIndex index;
    index.SetChannelCamera(2, 3, 1, 7);
    index.SetChannelCamera(2, 3, 1, 8);  // overwrites
    index.SetChannelCamera(2, 3, 1, 7);
    // Positions 4 and -1 have no map; storing there must be ignored without touching position 2.
    index.SetChannelCamera(4, 3, 1, 9);
    index.SetChannelCamera(-1, 3, 1, 9);
    struct Case {
        int processor;
        bool packed;
        int card, channel, key;
        int result, camera;
    } const cases[] = {
        {2, false, 3, 1, 0, 1, 7},       {2, true, 0, 0, 0x30001, 1, 7}, {1, false, 3, 1, 0, 0, -5},
        {2, false, 3, 2, 0, 0, -5},      {4, false, 3, 1, 0, 0, -5},     {-1, true, 0, 0, 0x30001, 0, -5},
        {100, false, 3, 1, 0, 0, -5},
    };
    for (const Case& c : cases) {
        int camera = -5;
        // A packed key holds the card in the upper 16 bits and the channel in the lower ones: card
        // 3, channel 1 is 3 * 65536 + 1 = 0x30001. Both ways of asking must reach the same entry.
        const int result = c.packed ? index.GetCameraByKey(c.processor, c.key, &camera)
                                    : index.GetChannelCamera(c.processor, c.card, c.channel, &camera);
        EXPECT_EQ(result, c.result) << c.processor;
        // The -5 set before the lookup must still be there when nothing was found.
        EXPECT_EQ(camera, c.camera) << c.processor;
    }
    for (int p = 0; p < CCameraTreeIndex::kProcessorMaps; ++p)
        EXPECT_EQ(index.m_mapChannelCamera[p].size(), p == 2 ? 1u : 0u) << p;
    index.ClearChannelMap(4);  // nothing to empty, nothing touched
    EXPECT_EQ(index.m_mapChannelCamera[2].size(), 1u);
}

// The PTZ worker resolves cameras while a new login renumbers the index on the user-interface
// thread: every answer it gets is one the index held whole at some moment.
TEST(camera_index, LookupsWhileTheIndexIsRebuiltSeeWholeStates)
{
    CCameraTreeIndex index;
    const tagClientDevList tree = RootPQWithR();
    Number(index, tree);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread worker([&] {
        while (!done) {
            std::string name;
            tagCameraNodeInfo camera;
            // A lookup that fails is allowed, since the worker may arrive between Clear and Build.
            // What counts as torn is a successful answer with the wrong content.
            if (index.GetNameById(1, &name) && name != "R")
                ++torn;
            if (index.FindLeafByName("R", &camera) && camera.strKey != "rtsp://r/main")
                ++torn;
        }
    });
    for (int i = 0; i < 300; ++i) {
        // Clear has to precede each numbering; without it the old numbers would stay and Build
        // would insert nothing.
        index.Clear();
        Number(index, tree);
    }
    // Set before the join, because the worker loops until it sees this flag.
    done = true;
    worker.join();
    EXPECT_EQ(torn, 0);
}

// Logs the application's global object in to a simulated platform for each test. Timeouts, SDK
// state and the camera index are shared by the whole process, so TearDown has to undo what SetUp
// changed.
class camera_index_sim : public ::testing::Test {
protected:
    void SetUp() override
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        ClientSDK::client_init();
        theApp.ClearClientSdkSnapshot();
        theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
        ASSERT_TRUE(m_sim.Start(testsupport::Fixture(QStringLiteral("cameras/fixtures/platform-pqr.json"))));
        ASSERT_GE(theApp.LoginClientSdk(m_sim.Host(), m_sim.Port(), QStringLiteral("op"), QStringLiteral("secret")), 0);
    }

    void TearDown() override
    {
        // Logs out while the SDK is still initialised; the timeouts and the global login data are
        // put back after that.
        theApp.LogoutClientSdk();
        ClientSDK::client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
        theApp.ClearClientSdkSnapshot();
        theApp.m_CurClientDevice = tagClientDevice();
    }

    testsupport::SimProcess m_sim;
};

TEST_F(camera_index_sim, APlatformLoginNumbersTheSubGroupsCameraFirst)
{
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    const CCameraTreeIndex& index = *CCameraTreeIndex::GetInstance();
    EXPECT_EQ(Names(index), (std::vector<std::string>{"cam-R", "cam-P", "cam-Q"}));
    // The address after the at-sign is cut off, so "cam-P" is looked up; it has number 2 because
    // cam-R from the sub-group took 1.
    EXPECT_EQ(index.FindByName("cam-P@10.0.0.1"), 2);
    tagCameraNodeInfo camera;
    ASSERT_EQ(index.FindLeafByName("cam-R", &camera), 1);
    EXPECT_EQ(camera.strKey, "rtsp://10.0.0.3/main");
    EXPECT_EQ(index.m_DevList.devices.size(), 2u);
    EXPECT_EQ(theApp.GetClientDeviceIndex(), 0);
}

TEST_F(camera_index_sim, AFailedDeviceListLeavesTheIndexEmpty)
{
    // Starts with a sync that works, so the index holds cameras which the failures below have to
    // remove.
    ASSERT_EQ(theApp.SyncClientSdkDevice(), 1);
    for (const int code : {403, -1, -5}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_query_devlist %1").arg(code)));
        // Drops the device list kept from the previous round, so that the sync starts without one.
        theApp.ClearClientSdkSnapshot();
        EXPECT_EQ(theApp.SyncClientSdkDevice(), 0);
        const CCameraTreeIndex& index = *CCameraTreeIndex::GetInstance();
        std::string name = "untouched";
        EXPECT_EQ(index.GetNameById(1, &name), 0);
        EXPECT_EQ(name, "untouched");
        tagCameraNodeInfo camera;
        EXPECT_EQ(index.FindLeafByName("", &camera), 0);
        EXPECT_TRUE(index.m_DevList.devices.empty());
    }
    // The simulator keeps giving the last answer it was told, so it is set back to 0 to show that
    // the index fills again after failures.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_query_devlist 0")));
    theApp.ClearClientSdkSnapshot();
    EXPECT_EQ(theApp.SyncClientSdkDevice(), 1);
    EXPECT_EQ(CCameraTreeIndex::GetInstance()->FindByName("cam-Q"), 3);
}
