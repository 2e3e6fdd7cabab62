// The cameras a decoder window takes into its cells, looked up by the program's command context in
// the platform in use: the upper platform's channel map with its camera index, MingSoft's map with
// its resource tree, and the local platform after the wall was read back from the processor.
// Everything the lookups read is filled from the simulator.

#include "SendDropFixture.h"
#include "app/CameraTreeIndex.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/IPCardRound.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "devices/mingsoft/MingSoftRes.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContexts.h"
#include "link/ConnectFixture.h"
#include "support/PlatformMode.h"
#include "support/PlatformWall.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <cstring>
#include <memory>

namespace walltest {
namespace cardcamerasframe {

// A platform of five processors; the first has decoder card 3 and window 2 on its wall 0. Its
// tree holds seven cameras, numbered 1 to 7 in order.
const QByteArray kUpperScenario = R"({"platform": {
  "accounts": [{"user": "op", "password": "secret"}],
  "tree": {"id": "root", "name": "P", "cameras": [
    {"id": "cam-1", "name": "1", "url": "rtsp://10.0.1.1/m", "kind": 0},
    {"id": "cam-2", "name": "2", "url": "rtsp://10.0.1.2/m", "kind": 0},
    {"id": "cam-3", "name": "3", "url": "rtsp://10.0.1.3/m", "kind": 0},
    {"id": "cam-4", "name": "4", "url": "rtsp://10.0.1.4/m", "kind": 0},
    {"id": "cam-5", "name": "5", "url": "rtsp://10.0.1.5/m", "kind": 0},
    {"id": "cam-6", "name": "6", "url": "rtsp://10.0.1.6/m", "kind": 0},
    {"id": "cam-7@10.0.1.7", "name": "7", "url": "rtsp://10.0.1.7/m", "kind": 1}]},
  "devices": [
    {"id": "P-1", "name": "One",
     "cards": [{"id": 1, "name": "C1", "type": 2}, {"id": 3, "name": "IPC", "type": 14, "mask": 15, "pictures": 4}],
     "walls": [{"wall": 0, "mode": [4, 2, 0, 0], "status": 1,
                "windows": [{"id": 2, "card": 1, "channel": 1, "rect": [0, 0, 1919, 1079]}]}]},
    {"id": "P-2", "name": "Two", "cards": [{"id": 3, "name": "IPC", "type": 14}]},
    {"id": "P-3", "name": "Three", "cards": [{"id": 3, "name": "IPC", "type": 14}]},
    {"id": "P-4", "name": "Four", "cards": [{"id": 3, "name": "IPC", "type": 14}]},
    {"id": "P-5", "name": "Five", "cards": [{"id": 3, "name": "IPC", "type": 14}]}]}})";

// A processor with decoder card 3 and window 4 on group 0, and a MingSoft server whose group 2
// holds camera 5.
const QByteArray kMingSoftScenario = R"({
  "processor": {"machine": "dual_mode", "inputCards": [
      {"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
      {"slot": 3, "name": "IPC-3", "type": 14, "mask": 15, "picture": [1920, 1080], "ip": "127.0.0.3", "mode": 4}],
    "groups": [{"group": 0, "enabled": 1, "cols": 4, "rows": 2, "windows": [
      {"id": 4, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]}]}]},
  "mingsoft": {
    "accounts": [{"user": "ms-op", "password": "ms-secret"}],
    "tree": {"id": 0, "name": "MingSoft", "groups": [
      {"id": 2, "name": "Two", "cameras": [{"id": 5, "code": "c-5", "name": "Five", "stream": "s-5", "number": 105}]}]}}})";

// Runs the wall view against a real CMainFrame and the program's own command context instead of
// the base fixture's `commands`. A test first picks its platform with JoinPlatform or
// JoinMingSoft, then fills a channel map, and checks either the lookup itself or the cells of a
// window whose source was changed.
class cardCamerasFrame : public SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        // The frame is registered as the main window before the context is made. The view gets a
        // bare pointer, so m_commands has to stay alive for as long as the view uses it.
        m_frame = std::make_unique<CMainFrame>();
        SetMainWindow(m_frame.get());
        m_commands = MakeFrameCommandContext();
        view.SetCommandContext(m_commands.get());
    }
    // The login, the camera index and the MingSoft platform are process-wide, so whatever a test
    // put there is taken out again before the next one starts.
    void TearDown() override
    {
        // The flag is set after EnterPlatformMode succeeded, so a test that never joined the
        // platform, or failed on the way, does not leave it here.
        if (m_bPlatform)
            testsupport::LeavePlatformMode();
        m_link.reset();
        theApp.g_PlatformLogin = m_savedLogin;
        theApp.m_CurClientDevice = {};
        CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
        index->Clear();
        // Channel maps are kept per processor and are emptied one by one, from 0 to kProcessorMaps
        // - 1.
        for (int p = 0; p < CCameraTreeIndex::kProcessorMaps; ++p)
            index->ClearChannelMap(p);
        CMingSoftPlatform* mingSoft = CMingSoftPlatform::GetInstance();
        mingSoft->ClearResourceTree();
        mingSoft->mapChannelCamera.clear();
        mingsoft::Disconnect();
        // The view goes back to the base fixture's context before m_commands is destroyed; the
        // other order would leave it with a dangling pointer. The main window is likewise unset
        // before the frame goes.
        view.SetCommandContext(&commands);
        m_commands.reset();
        SetMainWindow(nullptr);
        m_frame.reset();
        SendDropFixture::TearDown();
    }

    // Logged in to the simulated platform with processor `position` (from 1) current, the index
    // numbered from its tree as a platform sync does.
    void JoinPlatform(int position)
    {
        // The simulator is started and logged in to once per test. A second call, such as
        // JoinPlatform(5) after JoinPlatform(1), just moves the current processor.
        if (!m_bPlatform) {
            ASSERT_TRUE(m_folder.Write(QStringLiteral("upper.json"), kUpperScenario));
            ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("upper.json"))));
            ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-1"));
            m_bPlatform = true;
        }
        // The position counts from 1 while GetClientDeviceIndex counts from 0: position 1 gives
        // index 0 and position 5 gives index 4. The sync comes after the write because it has to
        // see the new position.
        theApp.g_PlatformLogin.nRedaduzuControlIID = position;
        theApp.SyncClientSdkDevice();
    }

    // The processor linked and MingSoft logged in, the outside platform on.
    void JoinMingSoft()
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("mingsoft.json"), kMingSoftScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("mingsoft.json"))));
        // One simulator process serves both the processor and the MingSoft server, each on its own
        // port. The link is held in a member so that it outlives this helper.
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort(QStringLiteral("processor")));
        ASSERT_TRUE(m_link->Connected());
        CMingSoftPlatform* mingSoft = CMingSoftPlatform::GetInstance();
        // The platform's configuration file is pointed into the temporary folder before the login,
        // which keeps the test away from a real one.
        mingSoft->m_strConfigFile = m_folder.File(QStringLiteral("Config/TopPlant.ini"));
        tagMingSoftLoginData login{};
        std::strcpy(login.szUser, "ms-op");
        std::strcpy(login.szPassword, "ms-secret");
        std::strcpy(login.szIp, "127.0.0.1");
        std::strcpy(login.szMac, "00:11:22:33:44:55");
        login.nPort = m_sim.TcpPort(QStringLiteral("mingsoft"));
        ASSERT_EQ(mingSoft->Login(login), 1);
        // With these two values the command context answers CardCameraPlatform::Outside. TearDown
        // undoes them by restoring the saved login.
        theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
        theApp.g_PlatformLogin.n3PartyPlatformKind = 2;
    }

    // The frame's source list of the current controller: inputs 1 and 3 as `type3`.
    void ListSources(int index, int type3)
    {
        // The second record is a copy of the first, so the two differ in slot and card type alone.
        // The controller's previous list is replaced, not extended.
        tagSourceRecord plain;
        plain.nSlotId = 1;
        plain.nCardType = 2;
        tagSourceRecord card = plain;
        card.nSlotId = 3;
        card.nCardType = type3;
        m_frame->m_vecSources[index] = {plain, card};
    }

    // The fixed array is copied into a vector so that one EXPECT_EQ compares all cells and prints
    // them when they differ.
    static std::vector<int> Cells(const tagWallWindow& w) { return {std::begin(w.nCellCamera), std::end(w.nCellCamera)}; }
    // A cell without a camera holds -1. CellsWith(1, 7) gives -1, 7, -1 and so on, as long as the
    // window's own array; `picture` must lie within that length.
    static std::vector<int> CellsWith(int picture, int camera)
    {
        std::vector<int> cells(std::size(tagWallWindow{}.nCellCamera), -1);
        cells[static_cast<size_t>(picture)] = camera;
        return cells;
    }
    static std::vector<int> NoCells() { return std::vector<int>(std::size(tagWallWindow{}.nCellCamera), -1); }

    // Members are destroyed in reverse order: the context goes before the frame, and the link
    // before the simulator and the folder.
    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<IWallCommandContext> m_commands;
    bool m_bPlatform = false;
    // Copied when the fixture is constructed, before SetUp or a test changes the login.
    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

using Cameras = std::vector<std::tuple<int, int, int>>;

// Flattens each record to (input, picture, camera id) in the order the lookup returned them, so a
// test can compare with a literal list.
Cameras Listed(const std::vector<tagCardCamera>& cameras)
{
    Cameras out;
    for (const tagCardCamera& c : cameras)
        out.emplace_back(c.nInput, c.nPicture, c.nCameraId);
    return out;
}

// Of four recorded entries one passes: picture 1 of input 3 with camera 7. The others fail on the
// picture's range, on the input and on a number without a name.
TEST_F(cardCamerasFrame, TheUpperPlatformGivesTheNumbersItsIndexStillNames)
{
    JoinPlatform(1);
    ASSERT_EQ(m_commands->CameraPlatform(), CardCameraPlatform::Upper);
    ASSERT_EQ(theApp.GetClientDeviceIndex(), 0);
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    // The arguments are processor index, input, picture and camera number, with the processor and
    // the picture counted from 0.
    index->SetChannelCamera(0, 3, 1, 7);
    index->SetChannelCamera(0, 3, 9, 6);  // a tenth picture is no picture of a card
    index->SetChannelCamera(0, 4, 0, 5);  // another input
    index->SetChannelCamera(0, 3, 2, 8);  // a number the tree never had
    EXPECT_EQ(Listed(m_commands->CardCameras(3)), (Cameras{{3, 1, 7}}));

    // A name whose camera left the tree gives nothing either.
    index->m_mapNumberName[7] = "cam-gone";
    // The channel map still holds 7 here; the lookup has to go on from the number to the name and
    // from there to the tree.
    EXPECT_TRUE(m_commands->CardCameras(3).empty());
    // The name is put back so that the empty answer below comes from the processor's position and
    // not from the missing camera.
    index->m_mapNumberName[7] = "cam-7";

    // The fifth processor of the list has no channel map.
    JoinPlatform(5);
    ASSERT_EQ(theApp.GetClientDeviceIndex(), 4);
    // All five processors in the scenario have a card 3, so the empty list is not due to a missing
    // card.
    EXPECT_TRUE(m_commands->CardCameras(3).empty());
}

// Drops decoder input 3 on window 2 and compares all its cells. Picture 1 is recorded with camera
// 7, so cell 1 becomes 7 and the rest stay -1.
TEST_F(cardCamerasFrame, ADecoderSourceDroppedOnAWindowBringsTheCameraOfEachPicture)
{
    struct Case {
        bool bForget;  // the index is emptied before the drop (a new login brought no tree)
        std::vector<int> cells;
    } const cases[] = {{false, CellsWith(1, 7)}, {true, NoCells()}};
    // The case that empties the index comes last, since JoinPlatform does not log in a second time
    // within a test.
    for (const Case& c : cases) {
        JoinPlatform(1);
        ListSources(0, 11);
        CCameraTreeIndex::GetInstance()->SetChannelCamera(0, 3, 1, 7);
        if (c.bForget)
            CCameraTreeIndex::GetInstance()->Clear();
        view.m_wall.windows[0].clear();
        PutWindow(2, 1);
        // The drop succeeds in both cases: finding no camera leaves the cells at -1 but does not
        // stop the source change.
        EXPECT_EQ(view.DropSourceOnWall(Drop(3, 0, 11), Centre(1)), 1) << c.bForget;
        const tagWallWindow& w = view.m_wall.windows[0].front();
        EXPECT_EQ(w.nSource, 3);
        EXPECT_EQ(Cells(w), c.cells) << c.bForget;
    }
}

// The same card 3 is given to a window by drop and by double click, as type 14 and as type 11. The
// double click with type 14 is the one case that leaves the cells empty.
TEST_F(cardCamerasFrame, MingSoftCamerasComeAfterADropButNotAfterADoubleClickOnACardWindow)
{
    JoinMingSoft();
    ListSources(0, 14);
    ASSERT_EQ(m_commands->CameraPlatform(), CardCameraPlatform::Outside);
    std::map<int, int>& map = CMingSoftPlatform::GetInstance()->mapChannelCamera;
    // The key packs the input above bit 16 and the picture below it; the value packs the group and
    // the camera the same way. Input 3, picture 0 is 196608, and group 2, camera 5 is 131077,
    // which the lookup reports as camera 5.
    map[3 << 16] = (2 << 16) | 5;
    map[(3 << 16) | 1] = (2 << 16) | 6;  // gone from the tree
    map[(3 << 16) | 9] = (2 << 16) | 5;  // no picture of a card
    map[4 << 16] = (2 << 16) | 5;
    EXPECT_EQ(Listed(m_commands->CardCameras(3)), (Cameras{{3, 0, 5}}));

    struct Case {
        bool bDrop;
        int type;  // of the source
        std::vector<int> cells;
    } const cases[] = {
        {true, 14, CellsWith(0, 5)},
        {false, 14, NoCells()},
        {false, 11, CellsWith(0, 5)},  // a plain decoder window takes them after a double click too
    };
    for (const Case& c : cases) {
        view.m_wall.windows[0].clear();
        tagWallWindow& w = PutWindow(4, 1);
        // ChangeWindowSource is given no point, unlike the drop, so the window is marked as
        // selected for it.
        w.bSelected = 1;
        if (c.bDrop)
            EXPECT_EQ(view.DropSourceOnWall(Drop(3, 0, c.type), Centre(1)), 1);
        else
            view.ChangeWindowSource(Drop(3, 0, c.type));
        // The window is fetched again instead of reusing `w`, because a change to the window list
        // could invalidate that reference.
        const tagWallWindow& after = view.m_wall.windows[0].front();
        // Source and kind change in all three cases, so empty cells cannot be explained by a
        // change that did not happen.
        EXPECT_EQ(std::make_pair(after.nSource, after.nKind), std::make_pair(3, c.type)) << c.bDrop << " " << c.type;
        EXPECT_EQ(Cells(after), c.cells) << c.bDrop << " " << c.type;
    }
}

// A processor whose decoder card 3 plays a local camera's URL in picture 0, with a window of that
// card on group 0.
const QByteArray kLocalScenario = R"({"processor": {"machine": "dual_mode", "inputCards": [
    {"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
    {"slot": 3, "name": "IPC-3", "type": 14, "mask": 1, "picture": [1920, 1080], "ip": "127.0.0.3", "mode": 4,
     "urls": [{"picture": 0, "url": "rtsp://10.0.0.30/main"}]}],
  "groups": [{"group": 0, "enabled": 1, "cols": 2, "rows": 2,
    "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                   "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                   "hPolarity": 1, "vPolarity": 1},
    "windows": [{"id": 5, "card": 3, "channel": 1, "cut": [0, 960, 0, 540], "rect": [0, 0, 1919, 1079]}]}]}})";

// Here the cells are filled by reading the wall back from the processor through the frame, not by
// a drop. The tests fill process-wide camera data, which TearDown empties.
class decoderCamerasRestore : public ConnectViewTest {
protected:
    void TearDown() override
    {
        if (m_bPlatform)
            LeavePlatform();
        // Workers are joined before the test port, the timeout cap and the card lists are reset,
        // so none is still running while these change.
        CIPCardRound::JoinWorkers();
        CDecoderCardLink::SetTestPort(0);
        CDecoderCardLink::SetTestTimeoutCap(0);
        CLocalPlatform* platform = CLocalPlatform::GetInstance();
        platform->ClearCards();
        platform->ClearRegions();
        platform->ClearChannelCameras();
        platform->ClearCameras();
        CCameraTreeIndex::GetInstance()->Clear();
        CCameraTreeIndex::GetInstance()->ClearChannelMap(0);
        theApp.g_strControlIID.clear();
        theApp.m_CurClientDevice = {};
        ConnectViewTest::TearDown();
    }

    // Looks on wall 0 by window number, not by position in the list. The result is nullptr when
    // there is no such window, and points into the list, so it must be fetched after the
    // read-back.
    const tagWallWindow* Window(int number) const
    {
        for (const tagWallWindow& w : m_view->m_wall.windows[0]) {
            if (w.nPos == number)
                return &w;
        }
        return nullptr;
    }

    bool m_bPlatform = false;
};

// Camera 11 is never assigned to a channel by the test. The card reports the URL it plays in
// picture 0, the local camera list has that URL under 11, and the read-back puts 11 into cell 0 of
// window 5.
TEST_F(decoderCamerasRestore, AReadBackPutsTheLocalCameraOfTheCardsPictureIntoItsWindow)
{
    tagCameraInfo camera;
    camera.nCameraId = 11;
    // This must equal the URL of picture 0 in the scenario, as nothing else ties the camera to the
    // card.
    camera.strUrl = L"rtsp://10.0.0.30/main";
    CLocalPlatform::GetInstance()->ClearCameras();
    CLocalPlatform::GetInstance()->UpdateCamera(11, camera, 0);
    ASSERT_TRUE(m_folder.Write(QStringLiteral("cards.json"), kLocalScenario));
    ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("cards.json"))));
    // The card's port and timeout cap are set before connecting, so that card links opened from
    // then on reach the simulator.
    CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
    CDecoderCardLink::SetTestTimeoutCap(1500);
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);

    ASSERT_EQ(m_frame->RefreshWindowsFromDevice(), 1);
    const tagWallWindow* w = Window(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::make_pair(w->nSource, w->nKind), std::make_pair(3, 14));
    EXPECT_EQ(w->nCellCamera[0], 11);
}

// The counterpart of the local case: a camera recorded before the read-back is dropped from the
// map, so the window returns with its source but without a camera.
TEST_F(decoderCamerasRestore, AnUpperPlatformReadBackEmptiesTheChannelMapSoNoCameraComesBack)
{
    JoinPlatform();
    m_bPlatform = true;
    theApp.g_PlatformLogin.nEnable = 1;
    theApp.g_PlatformLogin.nRedaduzuControlIID = 1;
    theApp.SyncClientSdkDevice();
    theApp.g_strControlIID = "P-001";
    g_nProcessorType = 4;
    testsupport::UsePlatformHallWall(m_frame->m_PanelConfig[0]);
    // The list is emptied first, leaving card 5 as the controller's single source.
    m_frame->m_vecSources[0] = {};
    tagSourceRecord card;
    card.nSlotId = 5;
    card.nCardType = 14;
    card.nPictureCount = 4;
    m_frame->m_vecSources[0].push_back(card);
    // Camera 3 (cam-P, the gate) recorded on the first picture of card 5 before the read-back.
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    // Index 0 is checked because the camera is recorded in map 0 and that same map is examined
    // after the read-back.
    ASSERT_EQ(theApp.GetClientDeviceIndex(), 0);
    std::string name;
    // Camera 3 must have a name in the index; otherwise the cells could stay empty merely because
    // the number is unknown.
    ASSERT_EQ(index->GetNameById(3, &name), 1);
    index->SetChannelCamera(0, 5, 0, 3);

    ASSERT_EQ(m_frame->RefreshWindowsFromDevice(), 1);
    EXPECT_TRUE(index->CopyChannelMap(0).empty());
    const tagWallWindow* w = Window(7);
    ASSERT_NE(w, nullptr);
    // Window 7 still shows card 5, the card the camera was recorded on, so the -1 cells below
    // follow from the emptied map.
    EXPECT_EQ(w->nSource, 5);
    for (int cell : w->nCellCamera)
        EXPECT_EQ(cell, -1);
}

}  // namespace cardcamerasframe
}  // namespace walltest
