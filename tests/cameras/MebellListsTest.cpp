// The MEbell platform's lists in the window registry: the fetch from the simulated web services
// and what a failing service leaves, the searches, the decoder channels of MEbell cameras, and
// the frame's platform node searches.
#include "app/FixedText.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderSlotCamera.h"
#include "cameras/PlatformNodeList.h"
#include "cameras/WindowRegistry.h"
#include "devices/mebell/carema/MebellWebClient.h"
#include "frame/MainFrame.h"
#include "platform/CodePage.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// The user the simulated camera service knows. One of the failure cases swaps it for another id
// and gets no camera list.
const char kUserId[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// The registry holds its texts in the ANSI code page. Expected names and search texts written in
// UTF-8 are converted here before they are compared or passed in.
std::string Ansi(const char* utf8)
{
    return platform::ToAnsi(QString::fromUtf8(utf8));
}

tgaViewCamera NamedCamera(int id, const char* name)
{
    tgaViewCamera camera;
    camera.nId = id;
    // Copies at most one byte less than the field holds. For a shorter name strncpy fills the rest
    // of that range with zeros.
    std::strncpy(camera.szName, name, sizeof(camera.szName) - 1);
    return camera;
}

// Keeps the order of the list, so comparing the result checks the order as well as the contents.
std::vector<int> Ids(const std::vector<tgaViewCamera>& cameras)
{
    std::vector<int> ids;
    for (const tgaViewCamera& c : cameras)
        ids.push_back(c.nId);
    return ids;
}

std::vector<int> Ids(const std::vector<tgaMEBellAddress>& addresses)
{
    std::vector<int> ids;
    for (const tgaMEBellAddress& a : addresses)
        ids.push_back(a.nId);
    return ids;
}

}  // namespace

// The simulator's two web services and a registry of the test's own.
class mebell_lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits are set through a free function and outlast the fixture object, so TearDown
        // puts the defaults back for the tests that follow.
        mebell::Timeouts t;
        t.nConnectMs = 2000;
        // Bounds the wait in the silent services case, where no reply ever comes.
        t.nReplyMs = 500;
        mebell::SetTimeouts(t);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("mebell-basic.json"))));
        // The two URLs built on this base end in Camera and Address, which are the names the
        // simulator counts calls and sets refusals under.
        const QString base = QStringLiteral("http://127.0.0.1:%1/VSMS/").arg(m_sim.TcpPort(QStringLiteral("mebell")));
        m_services.bEnable = 1;
        m_services.strCameraUrl = base + QStringLiteral("Camera");
        m_services.strUserId = QString::fromLatin1(kUserId);
        m_services.strAddressUrl = base + QStringLiteral("Address");
        m_services.strRootName = QStringLiteral("市局");
    }

    void TearDown() override { mebell::SetTimeouts(mebell::Timeouts()); }

    // The callback stands in for the tree rebuild and only counts. The tests compare the count
    // with the result, since a rebuild belongs to a successful fetch alone.
    int Fetch() { return m_registry.FetchLists(m_services, [this] { ++m_rebuilds; }); }

    // Lists that no service sends, to tell kept lists from fetched ones.
    void SeedLists()
    {
        // Ids 900 and 990 lie outside the fetched ones, which are 1, 2 and 261 for cameras and 10
        // to 12 for addresses.
        m_registry.vecMebellCameras = {NamedCamera(900, "kept")};
        m_registry.vecMebellAddresses.assign(1, tgaMEBellAddress());
        m_registry.vecMebellAddresses[0].nId = 990;
    }

    testsupport::SimProcess m_sim;
    tagMebellServices m_services;
    // The test's own object, apart from the singleton that the frame tests fill through
    // CWindowRegistry::GetInstance.
    CWindowRegistry m_registry;
    int m_rebuilds = 0;
};

TEST_F(mebell_lists, AFetchTakesBothListsInTheCodePageAndRebuildsTheTree)
{
    ASSERT_EQ(Fetch(), 1);
    EXPECT_EQ(m_rebuilds, 1);
    EXPECT_EQ(Ids(m_registry.vecMebellCameras), (std::vector<int>{1, 2, 261}));
    EXPECT_EQ(Ids(m_registry.vecMebellAddresses), (std::vector<int>{10, 11, 12}));
    const tgaViewCamera& dome = m_registry.vecMebellCameras[1];
    EXPECT_EQ(std::string(dome.szName), Ansi("东门广场"));
    // The path begins with the root name given in the fetch settings, with a dot before the next
    // level.
    EXPECT_EQ(std::string(dome.szOrgPath), Ansi("市局.一分局"));
    EXPECT_EQ(std::string(dome.szKind), Ansi("球机"));
    EXPECT_STREQ(dome.szCode, "C002");
    EXPECT_STREQ(m_registry.vecMebellAddresses[0].szParentCode, "ROOT");
}

TEST_F(mebell_lists, AFailingServiceLeavesTheListsItWouldHaveChanged)
{
    // The camera list is taken only with the address list: every case keeps it. A failing camera
    // service still lets the fetch succeed on the address service's list.
    struct Case {
        const char* name;
        // Breaks one thing just before the fetch. Some cases act on the simulator, others change
        // m_services, so both are restored after each pass.
        std::function<void()> spoil;
        // Also the expected number of rebuilds: one when the fetch gives 1, none when it gives 0.
        int result;
    } const cases[] = {
        {"the camera service refuses", [&] { m_sim.Refuse(QStringLiteral("VSMS/Camera")); }, 1},
        {"the camera service knows no such user",
         [&] { m_services.strUserId = QStringLiteral("00000000-0000-0000-0000-000000000000"); }, 1},
        {"the camera service answers no list", [&] { m_sim.Command(QStringLiteral("mebell garbage 1")); }, 1},
        {"the camera service URL names another service",
         [&] { m_services.strCameraUrl.replace(QStringLiteral("Camera"), QStringLiteral("Cameras")); }, 1},
        {"the address service refuses", [&] { m_sim.Refuse(QStringLiteral("VSMS/Address")); }, 0},
        {"the address service knows no such root", [&] { m_services.strRootName = QStringLiteral("省厅"); }, 0},
        {"both answer no list", [&] { m_sim.Command(QStringLiteral("mebell garbage 2")); }, 0},
        {"half an address list", [&] { m_sim.Short(QStringLiteral("VSMS/Address")); }, 0},
        {"silent services", [&] { m_sim.Silence(); }, 0},
    };
    const tagMebellServices services = m_services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew in each pass, because a case with result 1 replaces the address list.
        SeedLists();
        m_rebuilds = 0;
        c.spoil();
        EXPECT_EQ(Fetch(), c.result);
        EXPECT_EQ(m_rebuilds, c.result);
        EXPECT_EQ(Ids(m_registry.vecMebellCameras), std::vector<int>{900});
        // With the camera service refusing, the addresses become 10, 11 and 12. With the address
        // service refusing, the seeded 990 stays.
        EXPECT_EQ(Ids(m_registry.vecMebellAddresses), (c.result ? std::vector<int>{10, 11, 12} : std::vector<int>{990}));
        // Resume ends a silence and Clear drops the other settings. Both are called each time, as
        // the loop does not know which kind of trouble the case made.
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_TRUE(m_sim.Clear());
        m_services = services;
    }
    // A fetch with nothing spoiled shows that the loop put everything back and that the kept lists
    // can still be replaced.
    ASSERT_EQ(Fetch(), 1);
    EXPECT_EQ(Ids(m_registry.vecMebellCameras), (std::vector<int>{1, 2, 261})) << "the services work again";
}

TEST_F(mebell_lists, SwitchOffOrADeadSimulatorGivesZeroAndChangesNothing)
{
    SeedLists();
    m_services.bEnable = 0;
    EXPECT_EQ(Fetch(), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("VSMS/Camera")) + m_sim.CallCount(QStringLiteral("VSMS/Address")), 0)
        << "nothing is asked with the switch off";

    m_services.bEnable = 1;
    // The URLs were built in SetUp and still name the old port, so with the switch on the fetch
    // does try and finds nobody there.
    m_sim.Stop();
    EXPECT_EQ(Fetch(), 0);
    EXPECT_EQ(m_rebuilds, 0);
    EXPECT_EQ(Ids(m_registry.vecMebellCameras), std::vector<int>{900});
    EXPECT_EQ(Ids(m_registry.vecMebellAddresses), std::vector<int>{990});
}

TEST_F(mebell_lists, SearchesMatchNamesAndCodesExactlyAndTextsAnywhere)
{
    ASSERT_EQ(Fetch(), 1);
    struct Case {
        const char* name;
        // One signature for both searches, so that names and codes can share a table. Each entry
        // captures the test's registry and fills the camera it is handed.
        std::function<int(tgaViewCamera*)> find;
        int id;  // 0: not found
    } const cases[] = {
        {"a name", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByName(Ansi("东门"), c); }, 1},
        {"a longer name", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByName(Ansi("东门广场"), c); }, 2},
        {"part of a name", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByName(Ansi("广场"), c); }, 0},
        {"a name in another case", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByName("west gate", c); }, 0},
        {"a code", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByCode("C261", c); }, 261},
        {"part of a code", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByCode("C26", c); }, 0},
        {"a name as code", [&](tgaViewCamera* c) { return m_registry.FindMebellCameraByCode("West gate", c); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Id -1 is the marker of an untouched camera. A search that finds nothing must give 0 and
        // leave it so.
        tgaViewCamera camera = NamedCamera(-1, "untouched");
        EXPECT_EQ(c.find(&camera), c.id ? 1 : 0);
        EXPECT_EQ(camera.nId, c.id ? c.id : -1);
    }

    struct TextCase {
        std::string text;
        // The empty text matches every camera. Case counts: "gate" finds 261, whose name is West
        // gate, but "Gate" finds none.
        std::vector<int> ids;
    } const texts[] = {{"", {1, 2, 261}}, {Ansi("东门"), {1, 2}}, {"gate", {261}}, {"Gate", {}}, {"北", {}}};
    for (const TextCase& t : texts) {
        // The result tells whether the list holds anything afterwards, not whether this search
        // added to it. A text without a match gives 1 here because of the earlier camera, and 0
        // once the list has been cleared.
        std::vector<tgaViewCamera> found = {NamedCamera(-1, "before")};
        EXPECT_EQ(m_registry.FindMebellCamerasByText(t.text, &found), 1) << "out already held a camera";
        // Matches are added behind what is already there, so the earlier camera is still the first
        // element.
        found.erase(found.begin());
        EXPECT_EQ(Ids(found), t.ids) << t.text;
        found.clear();
        EXPECT_EQ(m_registry.FindMebellCamerasByText(t.text, &found), t.ids.empty() ? 0 : 1) << t.text;
    }
}

TEST_F(mebell_lists, PtzFindsTheCameraAndSendsNothingWhileFetchesRefillTheList)
{
    ASSERT_EQ(Fetch(), 1);
    EXPECT_NE(m_registry.PreparePtz(261, 2, 5, 0), 0);
    // No camera in the fetched list has id 3, so the lookup gives 0, where the known 261 gives a
    // nonzero result.
    EXPECT_EQ(m_registry.PreparePtz(3, 2, 5, 0), 0);
    EXPECT_EQ(m_registry.OpenMebellCamera(5, "10.0.0.5", 0, m_registry.vecMebellCameras[0]), 0);

    // Forgets the fetch above, so that the count at the end is exactly the 20 of the loop.
    m_sim.ResetCalls();
    // Both values are shared between the threads without a lock, so they have to be atomic.
    std::atomic<bool> done{false};
    std::atomic<int> missed{0};
    // Camera 261 is in the old list and in each new one. A miss could therefore only mean that the
    // worker saw a list while it was being filled.
    std::thread worker([&] {
        while (!done)
            if (m_registry.PreparePtz(261, 2, 5, 0) == 0)
                ++missed;
    });
    // The check inside is an EXPECT on purpose of the thread: an ASSERT would leave the test with
    // the worker still joinable, and std::thread then ends the program.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Fetch(), 1);
    // Has to be set before the join, or the worker would loop on and the join would not return.
    done = true;
    worker.join();
    EXPECT_EQ(missed, 0) << "a refill swaps whole lists in";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("VSMS/Camera")), 20) << "PTZ asks no service";
}

TEST_F(mebell_lists, SetChannelCameraAnswersZeroAndTheEntryIsFound)
{
    CWindowRegistry registry;
    // An insert and a replacement give the same 0, so only reading the entry back shows which
    // camera it holds.
    EXPECT_EQ(registry.SetChannelCamera(3, 2, 261), 0) << "an insert";
    EXPECT_EQ(registry.SetChannelCamera(3, 2, 7), 0) << "a replacement";
    int camera = 0;
    ASSERT_EQ(registry.GetMebellChannelCamera(3, 2, &camera), 1);
    EXPECT_EQ(camera, 7);
    // Each of the two lookups below differs from the stored entry in one number only. Both must
    // miss and leave this marker alone.
    camera = -5;
    EXPECT_EQ(registry.GetMebellChannelCamera(3, 1, &camera), 0);
    EXPECT_EQ(registry.GetMebellChannelCamera(2, 2, &camera), 0);
    EXPECT_EQ(camera, -5);

    EXPECT_EQ(registry.ResetChannelCamera(4, QStringLiteral("ignored")), 1);
    // A reset entry is still found with result 1, under channel 0 and with camera -1. A caller has
    // to look at the camera as well as the result.
    ASSERT_EQ(registry.GetMebellChannelCamera(4, 0, &camera), 1);
    EXPECT_EQ(camera, -1);
}

TEST_F(mebell_lists, ReleasingAKeyFreesItsChannelsOnlyWhenItsFirstEntryHeldOne)
{
    // Each entry is a key and its channel, with -1 for released. Key 5 meets its released entry
    // first, so the later channel 3 stays. Key 6 meets 12 first, so both 12 and 13 are freed.
    const std::vector<tagWindowChannel> wall = {{5, -1}, {6, 12}, {5, 3}, {6, 13}, {7, 4}};
    struct Case {
        const char* name;
        int key, wall;
        std::vector<int> channels;  // of wall 1 afterwards
    } const cases[] = {
        {"first entry already released", 5, 1, {-1, 12, 3, 13, 4}},
        {"first entry with a channel", 6, 1, {-1, -1, 3, -1, 4}},
        {"a single entry", 7, 1, {-1, 12, 3, 13, -1}},
        {"an unknown key", 8, 1, {-1, 12, 3, 13, 4}},
        {"another wall", 6, 2, {-1, 12, 3, 13, 4}},
        {"a wall past the four", 6, 5, {-1, 12, 3, 13, 4}},
        {"a negative wall", 6, -1, {-1, 12, 3, 13, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowRegistry registry;
        registry.vecWallChannels[1] = wall;
        // Wall 2 holds key 6 as well, so a release that reached the wrong wall would show in
        // either list.
        registry.vecWallChannels[2] = {{6, 20}};
        registry.ReleaseDecoderChannel(c.key, c.wall);
        std::vector<int> channels;
        for (const tagWindowChannel& entry : registry.vecWallChannels[1])
            channels.push_back(entry.nChannel);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(registry.vecWallChannels[2][0].nChannel, c.wall == 2 ? -1 : 20);
    }
}

TEST_F(mebell_lists, ANodeIsFoundBeforeAChildOfTheSameId)
{
    // Node 1 holds children 2 and 3; node 2 holds child 1; node 4 holds child 5 (device 40).
    std::list<tagPlatformNode> nodes;
    // The fields are name, id, children and device ids, so node 1 holds device 10 itself while
    // device 30 belongs to its child 3.
    nodes.push_back({"one", 1, {{"two-child", 2, {}, {20}}, {"three", 3, {}, {30, 40}}}, {10}});
    nodes.push_back({"two", 2, {{"one-child", 1, {}, {10}}}, {20, 21}});
    nodes.push_back({"four", 4, {{platform::ToAnsi(QStringLiteral("五")), 5, {}, {40}}}, {}});

    struct Case {
        bool byDevice;
        int id;
        // Device 40 is held by children 3 and 5 but by no top node. The search goes through the
        // nodes in list order and so finds 3.
        int found;  // id of the node found, 0 for none
    } const cases[] = {
        {false, 2, 2}, {false, 1, 1},  {false, 3, 3},  {false, 5, 5},  {false, 6, 0},
        {true, 20, 2}, {true, 10, 1},  {true, 40, 3},  {true, 30, 3},  {true, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.byDevice ? "device " : "node ") << c.id);
        // The end iterator serves as the marker: a failed search must not write to it.
        PlatformNodeIter found = nodes.end();
        const int result = c.byDevice ? FindNodeOfDevice(nodes, c.id, &found) : FindPlatformNode(nodes, c.id, &found);
        EXPECT_EQ(result, c.found ? 1 : 0);
        if (c.found)
            EXPECT_EQ(found->nId, c.found);
        else
            EXPECT_TRUE(found == nodes.end()) << "untouched";
    }
    PlatformNodeIter top = nodes.end();
    ASSERT_EQ(FindPlatformNode(nodes, 2, &top), 1);
    // Both candidates have id 2, so the id checked in the table cannot tell them apart. The name
    // can.
    EXPECT_EQ(top->strName, "two") << "the top node, not node 1's child of the same id";

    PlatformNodeIter child = nodes.end();
    EXPECT_EQ(FindPlatformChildByName(nodes.back(), QStringLiteral("五"), &child), 1);
    EXPECT_EQ(child->nId, 5);
    // The child still points at the node of the previous search, and the next line checks that the
    // miss did not move it.
    EXPECT_EQ(FindPlatformChildByName(nodes.front(), QStringLiteral("two"), &child), 0) << "a child's name only";
    EXPECT_EQ(child->nId, 5);
}

// The frame's members over the registry singleton and the frame's own records.
TEST_F(mebell_lists, TheFrameFetchesWithItsWebServiceRecordOnlyWhenSwitchedOn)
{
    testsupport::TempFolder folder;
    // Set up before the frame is constructed. Locals are destroyed in reverse order, so the frame
    // goes first and the temporary folder last.
    testsupport::ScopedAppDir appDir(folder.Path());
    CMainFrame frame;
    // A reference to the frame's own record, so switching the flag later takes effect without
    // handing the settings over again.
    tagWebServiceSettings& web = frame.m_WebService;
    web.bMEBellEnable = 0;
    web.strCameraUrl = m_services.strCameraUrl;
    web.strUserID = m_services.strUserId;
    web.strAddrUrl = m_services.strAddressUrl;
    web.strAddressName = m_services.strRootName;
    EXPECT_EQ(frame.FetchMebellLists(), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("VSMS/Camera")) + m_sim.CallCount(QStringLiteral("VSMS/Address")), 0);

    web.bMEBellEnable = 1;
    EXPECT_EQ(frame.FetchMebellLists(), 1);
    // The frame fills the shared registry, not the m_registry of this fixture, so the lists are
    // read from the singleton.
    CWindowRegistry& registry = *CWindowRegistry::GetInstance();
    EXPECT_EQ(Ids(registry.vecMebellCameras), (std::vector<int>{1, 2, 261}));

    // The AEBELL list takes the first IP decoder card of the sources, card 1 without one.
    frame.BuildAebellList();
    ASSERT_EQ(registry.vecAebellList.size(), 3u);
    EXPECT_STREQ(registry.vecAebellList[2].szText, "C261");
    EXPECT_EQ(registry.vecAebellList[2].nCard, 1);
    tagSourceRecord decoder{};
    decoder.nCardType = kIpDecoderCardType;
    decoder.nSlotId = 6;
    tagSourceRecord other{};
    other.nSlotId = 2;
    // The record in front is not a decoder card. Getting 6 and not 2 below shows that the card is
    // picked by its type and not by its place.
    frame.m_vecSources[0] = {other, decoder};
    frame.BuildAebellList();
    EXPECT_EQ(registry.vecAebellList[0].nCard, 6);
}

TEST_F(mebell_lists, ReloadingThePlatformCameraListNamesItAndSaysItFailed)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    CMainFrame frame;
    QStringList prompts;
    // Takes the place of the prompt, collects its text and answers true. The handler refers to a
    // local list, so it has to be removed before the test ends.
    SetPromptHandler([&](const QString& text, PromptKind) {
        prompts << text;
        return true;
    });
    // The login record is part of the global application object. It is set back to its defaults at
    // the end so that other tests do not see these values.
    tagPlatformLogin& login = theApp.g_PlatformLogin;
    SetFixedText(login.szIP, QStringLiteral("10.1.2.3"));
    login.nPort = 9000;
    SetFixedText(login.szUserName, QStringLiteral("op"));
    login.n3PartyPlatformKind = 3;
    // A node from an earlier load. The failed reload still empties the list, so the old cameras do
    // not stay on show.
    frame.m_listPlatformNodes.push_back({"old", 1, {}, {}});
    frame.ReloadPlatformCameraList();
    EXPECT_TRUE(frame.m_listPlatformNodes.empty());
    EXPECT_EQ(frame.m_OutsidePlatform.strIP, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(frame.m_OutsidePlatform.nPort, 9000);
    EXPECT_EQ(frame.m_OutsidePlatform.strUser, QStringLiteral("op"));
    // The list name follows from the platform kind 3 set above. The other fields are copied from
    // the login record.
    EXPECT_EQ(frame.m_OutsidePlatform.strListName, QStringLiteral("AEBELL"));
    // Compares the whole list, so a second prompt would fail the test as well as a missing one.
    EXPECT_EQ(prompts, QStringList{QStringLiteral("读取摄像机列表失败")});
    SetPromptHandler(PromptHandler());
    theApp.g_PlatformLogin = tagPlatformLogin();
}
