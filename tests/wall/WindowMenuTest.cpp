// The window and panel menu commands on the simulated processor (and the simulated upper platform
// where the audio order and a refusing platform matter): what they change in the view, the lock
// table, the audio slots and on the device.

#include "MouseFixture.h"
#include "app/CameraTreeIndex.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/ModifyName.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioNameLists.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/commands/WindowDevice.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WindowMenuContext.h"
#include "wall/view/WallPaintContext.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include <cstring>
#include <map>
#include <string>

namespace walltest {
namespace {

using namespace wallmenu;

// A window of panel 0 as both the view and the device hold it: screens of 1920 x 1080.
struct Win {
    // The tests fill these fields by position, so their order matters: {1, Screen(1), 2, 2, 1, 1}
    // is window 1 on screen 1 with input 2 and kind 2, selected and locked.
    int id = 0;
    CRect rcWall;
    int input = 2;
    int kind = 2;
    int selected = 0;
    int locked = 0;
};

// Screens count from 1, row by row, three to a row. Screen 5 gives column 1 and row 1, so its
// rectangle is 1920, 1080, 3840, 2160, with right and bottom just outside the screen.
CRect Screen(int screen)
{
    const int c = (screen - 1) % 3;
    const int r = (screen - 1) / 3;
    return {c * 1920, r * 1080, (c + 1) * 1920, (r + 1) * 1080};
}

// The scenario takes the last pixel inside as right and bottom, hence the one taken off: 3840 is
// written as 3839.
QString RectJson(const CRect& rc)
{
    return QStringLiteral("[%1, %2, %3, %4]").arg(rc.left).arg(rc.top).arg(rc.right - 1).arg(rc.bottom - 1);
}

class windowMenu : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        view.SetWindowMenuContext(&names);
        // The receive timeout is shared by the whole process, so TearDown puts the default values
        // back.
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
    }
    // Most of what these tests change is global: device handle, lock table, platform login, camera
    // index, audio lists. Each must be put back here, or the next test would start with it.
    void TearDown() override
    {
        MouseFixture::TearDown();
        // The name context is a member of this fixture, so the view must not keep a pointer to it
        // beyond the test.
        view.SetWindowMenuContext(nullptr);
        // Only a test that went through Start has initialised the processor library; the flag
        // keeps the other tests from closing it.
        if (m_bConnected)
            HT_Uninitialize();
        g_lDeviceHandle = 0;
        contrl::SetTimeouts(contrl::Timeouts());
        theApp.m_LockWinTable.Clear();
        // Closes the platform client and empties the camera and audio tables, which are single
        // instances that outlive the test.
        if (m_bPlatform) {
            ClientSDK::client_uninit();
            theApp.g_PlatformLogin.nEnable = 0;
            g_nClientSdkHandle = -1;
            theApp.g_strControlIID.clear();
            CCameraTreeIndex::GetInstance()->Clear();
            CCameraTreeIndex::GetInstance()->ClearChannelMap(0);
            CAudioNameLists::GetInstance().ClearAll(-1, "");
        }
        // Put back in every test, with or without a device: the audio test changes the first and
        // the echo test the second.
        theApp.m_bSingleAudioChannel = 1;
        g_bWindowEcho = 0;
    }

    // The processor with group 0 of 3 x 2 screens holding the windows (bottom first), and the
    // same windows in the view.
    void Start(const std::vector<Win>& windows)
    {
        // The same list feeds the scenario and, through Place, the view, so both start with the
        // same windows in the same order.
        QStringList items;
        for (const Win& w : windows)
            items << QStringLiteral(R"({"id": %1, "card": %2, "rect": %3})").arg(w.id).arg(w.input).arg(RectJson(w.rcWall));
        const QString scenario = QStringLiteral(R"({"processor": {"machine": "dual_mode",
            "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2}, {"slot": 3, "name": "DVI-3", "type": 2}],
            "groups": [{"group": 0, "cols": 3, "rows": 2, "windows": [%1]},
                       {"group": 1, "cols": 3, "rows": 2, "windows": []}]}})")
                                     .arg(items.join(QStringLiteral(", ")));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        // The scenario file has to be written before the simulator starts, and the simulator has
        // to run before its port can be asked for.
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        HT_Initialize();
        // Set before connecting, so that TearDown also closes the library when the connection
        // fails.
        m_bConnected = true;
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        // The handle goes into the global before any command runs on the device.
        g_lDeviceHandle = handle;
        UseDevice(&m_device);
        Place(windows);
    }

    // The upper platform's processor "P-1" with decoder cards 5 and 6 and the windows on its
    // wall 0, logged in as `user` ("op" may do everything, "viewer" only log in).
    void StartPlatform(const std::vector<Win>& windows, const char* user)
    {
        QStringList items;
        for (const Win& w : windows)
            items << QStringLiteral(R"({"id": %1, "card": %2, "rect": %3})").arg(w.id).arg(w.input).arg(RectJson(w.rcWall));
        const QString scenario = QStringLiteral(R"({"platform": {
            "accounts": [{"user": "op", "password": "pw"}, {"user": "viewer", "password": "pw", "rights": ["client_login"]}],
            "devices": [{"id": "P-1", "cards": [{"id": 2, "type": 2}, {"id": 5, "type": 14}, {"id": 6, "type": 14}],
                         "walls": [{"wall": 0, "mode": [3, 2, 0, 0], "windows": [%1]}]}]}})")
                                     .arg(items.join(QStringLiteral(", ")));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("platform.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("platform.json"))));
        ClientSDK::client_init();
        // Set before the login, so a refused login is still cleaned up in TearDown.
        m_bPlatform = true;
        g_nClientSdkHandle = ClientSDK::client_login("127.0.0.1", m_sim.Port(), user, "pw");
        // A negative handle means the login failed; without this check the later commands would
        // fail for an unclear reason.
        ASSERT_GE(g_nClientSdkHandle, 0);
        // The control id must be the scenario's device "P-1", whose wall 0 holds the windows.
        theApp.g_strControlIID = "P-1";
        theApp.g_PlatformLogin.nEnable = 1;
        UseDevice(&m_device);
        Place(windows);
    }

    // Puts the windows into the view only, bottom first; the device has them from its scenario
    // already.
    void Place(const std::vector<Win>& windows)
    {
        for (const Win& w : windows) {
            tagWallWindow item;
            item.nPos = w.id;
            item.rcWall = item.rcWallSaved = w.rcWall;
            item.nSource = w.input;
            item.nKind = w.kind;
            item.bSelected = w.selected;
            item.bLocked = w.locked;
            // This computes the view rectangle from the wall rectangle and must come before
            // UpdateCaptionRects, which builds the strip from that view rectangle. A refused
            // placement ends the helper and fails the test.
            ASSERT_TRUE(view.m_wall.PlaceFromWallRect(item, 0));
            item.UpdateCaptionRects();
            Windows().push_back(item);
            // Only locked windows get an entry in the lock table. A window that starts unlocked
            // has none until a command toggles it.
            if (w.locked)
                theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(0), w.id, 1);
        }
    }

    // Sends the command through the view's command router, as a menu choice would, and fails when
    // nothing there handles the id.
    void Command(unsigned id) { ASSERT_TRUE(view.ViewCommands().SendCommand(id)) << id; }

    // Window numbers from the bottom to the top. Comparing them with DeviceOrder or PlatformOrder
    // shows whether view and device still agree.
    std::vector<int> ViewOrder()
    {
        std::vector<int> ids;
        for (const tagWallWindow& w : Windows())
            ids.push_back(w.nPos);
        return ids;
    }
    static std::vector<int> Ids(const QJsonArray& windows)
    {
        std::vector<int> ids;
        for (const QJsonValue& v : windows)
            ids.push_back(v.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }
    std::vector<int> DeviceOrder() { return Ids(m_sim.Windows(0)); }
    std::vector<int> PlatformOrder() { return Ids(m_sim.PlatformWindows(QStringLiteral("P-1"), 0)); }
    // The locked windows of panel 0 as the lock table has them.
    static std::vector<std::pair<int, int>> Locks(int group = 0)
    {
        std::vector<std::pair<int, int>> out;
        LockPair pair;
        // Walks the group's entries by index until GetAt reports that there is no further one.
        for (int n = 0; theApp.m_LockWinTable.GetAt(ScreenGroup::Numbered(group), n, &pair); ++n)
            out.emplace_back(pair.nWindowKey, pair.nStatus);
        return out;
    }

    // Slot -> camera of wall 0's audio list.
    static std::map<int, std::string> HeardOnWall0()
    {
        CAudioNameLists::List list;
        CAudioNameLists::GetInstance().GetList(0, list);
        std::map<int, std::string> heard;
        // Keyed by slot, so the comparison depends on which camera sits in which slot and not on
        // the order of the list.
        for (const tagAudioName& entry : list)
            heard[entry.nSlot] = entry.strName;
        return heard;
    }

    CWindowMenuContext names;
    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
    // These two flags tell TearDown which library the test started, if any.
    bool m_bConnected = false;
    bool m_bPlatform = false;
};

}  // namespace

TEST_F(windowMenu, TopRaisesTheTopMostSelectedWindowAndSendsEvenWhenItIsOnTop)
{
    Start({{1, Screen(1)}, {2, Screen(2)}, {3, Screen(3)}});
    // Clears the calls made while connecting, so the counts below belong to the commands alone.
    ASSERT_TRUE(m_sim.ResetCalls());
    Command(kWindowTop);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_TorbWindow")), 0) << "no selection: nothing is sent";

    Windows()[2].bSelected = 1;
    Command(kWindowTop);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_TorbWindow")), 1);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{1, 2, 3}));

    // Of two selected windows the upper one is raised.
    Windows()[2].bSelected = 0;
    // Windows 1 and 2 are both selected; only 2, the upper one, moves, which turns 1, 2, 3 into 1,
    // 3, 2.
    Windows()[0].bSelected = 1;
    Windows()[1].bSelected = 1;
    Command(kWindowTop);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(DeviceOrder(), ViewOrder());

    // The selection moved along with the windows, so 1 and 2 are still selected. Bottom also takes
    // the upper one, 2, and 1, 3, 2 becomes 2, 1, 3.
    Command(kWindowBottom);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(DeviceOrder(), ViewOrder());
}

TEST_F(windowMenu, ATopOrBottomThePlatformRefusesKeepsTheOrder)
{
    StartPlatform({{1, Screen(1)}, {2, Screen(2), 2, 2, 1}}, "viewer");
    // Catches the message each refused command shows, so the test can count them.
    testsupport::PromptRecorder prompts;
    // The selection moves to the lower window, for which an accepted top would give the order 2,
    // 1.
    Windows()[1].bSelected = 0;
    Windows()[0].bSelected = 1;
    Command(kWindowTop);
    Command(kWindowBottom);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(PlatformOrder(), (std::vector<int>{1, 2}));
    // One message for each of the two refused commands.
    EXPECT_EQ(prompts.Texts().size(), 2);
}

TEST_F(windowMenu, BottomHearsTheCardOfTheBottomMostDecoderWindowLast)
{
    // Card 5 shows camera A, card 6 camera B; both are heard, A first.
    StartPlatform({{7, Screen(1), 5, 14}, {8, Screen(2), 6, 14}, {9, Screen(3), 2, 2, 1}}, "op");
    // The cameras must be in the index before they can be looked up by name and tied to the
    // channels of cards 5 and 6.
    tagClientDevList tree;
    tree.devices.push_back({"P-1", "Hall"});
    tree.cameras.push_back({"A@platform", "A", "rtsp://a", 0});
    tree.cameras.push_back({"B@platform", "B", "rtsp://b", 0});
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    index->SetDeviceTree(tree);
    index->m_nLeafCounter = 1;
    index->Build(tree);
    index->SetChannelCamera(0, 5, 0, index->FindByName("A"));
    index->SetChannelCamera(0, 6, 0, index->FindByName("B"));
    // The automatic audio order has to be on, and more than one channel allowed, for two cameras
    // to be heard in a given order.
    theApp.m_bAutoAudio = 1;
    theApp.m_bSingleAudioChannel = 0;
    CAudioNameLists::GetInstance().SetName(g_nClientSdkHandle, "P-1", 0, 1, "rtsp://a");
    CAudioNameLists::GetInstance().SetName(g_nClientSdkHandle, "P-1", 0, 2, "rtsp://b");

    // The selected window 9 goes to the bottom, but it shows card 2, which is no decoder. The
    // bottom-most decoder window is therefore 7 on card 5, and its camera A moves to the last
    // slot.
    Command(kWindowBottom);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{9, 7, 8}));
    EXPECT_EQ(PlatformOrder(), ViewOrder());
    using Heard = std::map<int, std::string>;
    EXPECT_EQ(HeardOnWall0(), (Heard{{1, "rtsp://b"}, {2, "rtsp://a"}}));

    // Raised again: its own card shows no camera, so the audio stays.
    Command(kWindowTop);
    EXPECT_EQ(HeardOnWall0(), (Heard{{1, "rtsp://b"}, {2, "rtsp://a"}}));
    // Card 5's window raised: its camera is heard first.
    Windows()[2].bSelected = 0;
    Windows()[0].bSelected = 1;
    Command(kWindowTop);
    // After window 9 was raised the order was 7, 8, 9, so index 0 is window 7. Raising it gives 8,
    // 9, 7 and brings camera A back to slot 1.
    EXPECT_EQ(ViewOrder(), (std::vector<int>{8, 9, 7}));
    EXPECT_EQ(HeardOnWall0(), (Heard{{1, "rtsp://a"}, {2, "rtsp://b"}}));
}

TEST_F(windowMenu, LockTogglesEachSelectedWindowAndCloseTakesTheBottomMostSelectedWithItsLock)
{
    Start({{1, Screen(1), 2, 2, 1, 1}, {2, Screen(2)}, {3, Screen(3), 2, 2, 1, 0}});
    Command(kWindowLock);
    EXPECT_EQ(Windows()[0].bLocked, 0);
    EXPECT_EQ(Windows()[2].bLocked, 1);
    // Unlocking keeps the window's entry with status 0 rather than removing it, while window 3
    // gets a new entry.
    EXPECT_EQ(Locks(), (std::vector<std::pair<int, int>>{{1, 0}, {3, 1}}));

    // Windows 1 and 3 are both selected, but one command closes just the lower one. Its entry
    // leaves the lock table with it, even though its status was 0.
    Command(kCloseWindow);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{2, 3}));
    EXPECT_EQ(DeviceOrder(), ViewOrder());
    EXPECT_EQ(Locks(), (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST_F(windowMenu, AUsersLockAndCloseChangeNothing)
{
    Start({{1, Screen(1), 2, 2, 1, 1}, {2, Screen(2), 2, 2, 1, 0}});
    // From here on a plain user is logged in. The windows stay selected, so it is the user's kind
    // and not a missing selection that stops the commands.
    LogIn(1);
    Command(kWindowLock);
    Command(kCloseWindow);
    Command(kCloseAllWindows);
    EXPECT_EQ(Windows()[0].bLocked, 1);
    EXPECT_EQ(Windows()[1].bLocked, 0);
    EXPECT_EQ(Locks(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(ViewOrder(), (std::vector<int>{1, 2}));
    EXPECT_EQ(DeviceOrder(), ViewOrder());
}

TEST_F(windowMenu, CloseAllEmptiesTheGroupOnTheDeviceAndItsLocksAndMatrixInputs)
{
    Start({{1, Screen(1), 2, 2, 0, 1}, {2, Screen(2)}, {3, Screen(4), 3, 2, 0, 1}});
    // A lock and a matrix input for window 201, which belongs to panel 1, show that closing all
    // windows of panel 0 stays within that panel.
    theApp.m_LockWinTable.SetStatus(ScreenGroup::Numbered(1), 201, 1);
    commands.matrices.SetWindowSource(1, 2);
    commands.matrices.SetWindowSource(201, 3);
    Command(kCloseAllWindows);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(DeviceOrder().empty());
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(Locks(1), (std::vector<std::pair<int, int>>{{201, 1}})) << "other panels keep theirs";
    // An answer of -1 means that no input is noted for the window any more.
    EXPECT_EQ(commands.matrices.WindowSource(1), -1);
    EXPECT_EQ(commands.matrices.WindowSource(201), 3);
}

TEST_F(windowMenu, ASystemUsersCloseAllLeavesTheWindowsOutsideTheAreaWithTheirLocks)
{
    Start({{1, Screen(1), 2, 2, 0, 1}, {2, Screen(4), 2, 2, 0, 1}, {3, Screen(2)}});
    // The system user's area is screens 1 and 2. Windows 1 and 3 lie there and are closed,
    // although window 1 is locked; window 2 on screen 4 stays.
    LogIn(3, {1, 2});
    Command(kCloseAllWindows);
    EXPECT_EQ(ViewOrder(), (std::vector<int>{2}));
    EXPECT_EQ(DeviceOrder(), ViewOrder());
    EXPECT_EQ(Locks(), (std::vector<std::pair<int, int>>{{2, 1}}));
    // Only window 2 is left, so index 0 is now that window.
    EXPECT_EQ(Windows()[0].bLocked, 1);
}

TEST_F(windowMenu, FullScreenAndRestoreSendTheFirstSelectedWindowsNewRectangle)
{
    Start({{1, Screen(5), 2, 2, 1}, {2, Screen(2), 2, 2, 1}});
    // Reads the rectangle the simulated processor holds, so the checks see what was really sent
    // and not only the view's state.
    auto deviceRect = [this](int id) {
        std::vector<int> rc;
        for (const QJsonValue& v : m_sim.Window(id).value(QStringLiteral("rect")).toArray())
            rc.push_back(v.toInt());
        return rc;
    };
    Command(kFullScreen);
    // The whole wall of 3 x 2 screens with inclusive edges: 3 * 1920 - 1 = 5759 and 2 * 1080 - 1 =
    // 2159.
    EXPECT_EQ(deviceRect(1), (std::vector<int>{0, 0, 5759, 2159}));
    EXPECT_EQ(Windows()[0].rcWindow, kWall);
    EXPECT_EQ(deviceRect(2), (std::vector<int>{1920, 0, 3839, 1079})) << "only the first selected window";
    Command(kRestoreWindow);
    // The saved wall rectangle is sent as it stands, so right and bottom are 3840 and 2160, one
    // more than RectJson wrote into the scenario.
    EXPECT_EQ(deviceRect(1), (std::vector<int>{1920, 1080, 3840, 2160})) << "the wall rectangle it had";
    EXPECT_EQ(Windows()[0].bMaximumFlag, 0);
}

TEST_F(windowMenu, TheEchoCommandsSwitchWindowEcho)
{
    // No device is started here: the command only has to switch the global flag.
    Command(kEchoOn);
    EXPECT_EQ(g_bWindowEcho, 1);
    Command(kEchoOff);
    EXPECT_EQ(g_bWindowEcho, 0);
}

TEST_F(windowMenu, ScreenNameEditsTheCellUnderTheRightPressInEveryLanguage)
{
    // Screens of 400 x 225 view pixels from (40, 175): the first column of the second row.
    g_ptRButtonDown = {60, 420};
    tagNameSet old;
    old.SetText(0, QStringLiteral("old"));
    // The key is the panel and the screen's number. The press at (60, 420) is column (60 - 40) /
    // 400 = 0 and row (420 - 175) / 225 = 1, which is screen 1 * 3 + 0 + 1 = 4.
    names.screenNames[{0, 4}] = old;
    QString shown;
    testsupport::ModalScript script;
    // The script must be in place before the command, because the dialog runs inside SendCommand
    // and would otherwise wait for an answer.
    script.Then<CModifyName>([&](CModifyName* d) {
        shown = d->findChild<QLineEdit*>(QStringLiteral("id1581"))->text();
        // At 130 characters the text is longer than the field, which keeps 127.
        d->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(QString(130, QLatin1Char('s')));
        d->accept();
    });
    Command(kSetScreenName);
    ASSERT_EQ(script.Done(), 1);
    EXPECT_EQ(shown, QStringLiteral("old"));
    const tagNameSet& stored = names.screenNames[std::make_pair(0, 4)];
    for (int language = 0; language < kNameLanguageCount; ++language)
        EXPECT_EQ(stored.Text(language), QString(127, QLatin1Char('s'))) << language;

    // Off the cells (left of the wall, and on its right edge) nothing is asked.
    testsupport::ModalScript none;
    // The wall's right edge is 40 + 3 * 400 = 1240, and a press exactly on it already counts as
    // outside.
    for (const CPoint& pt : {CPoint{30, 420}, CPoint{1240, 420}}) {
        g_ptRButtonDown = pt;
        Command(kSetScreenName);
    }
    EXPECT_EQ(none.Done(), 0);
    // A press off the cells must not leave an empty entry behind in the map either.
    EXPECT_EQ(names.screenNames.size(), 1u);
}

TEST_F(windowMenu, WallNameIsStoredCutToItsFieldAndTheRibbonRebuilt)
{
    names.wallNames[0] = QStringLiteral("Hall");
    // Left of and above the wall, which starts at (40, 175).
    g_ptRButtonDown = {20, 100};
    testsupport::ModalScript none;
    Command(kSetWallName);
    EXPECT_EQ(none.Done(), 0) << "a press off the wall names nothing";

    g_ptRButtonDown = {600, 400};
    QString shown;
    testsupport::ModalScript script;
    script.Then<CModifyName>([&](CModifyName* d) {
        shown = d->findChild<QLineEdit*>(QStringLiteral("id1581"))->text();
        d->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(QString(300, QLatin1Char('w')));
        d->accept();
    });
    Command(kSetWallName);
    ASSERT_EQ(script.Done(), 1);
    EXPECT_EQ(shown, QStringLiteral("Hall"));
    // Of the 300 characters typed the wall name keeps 259.
    EXPECT_EQ(names.wallNames[0], QString(259, QLatin1Char('w')));
    // A single entry: the ribbon is rebuilt once, for the name that was stored, and not for the
    // press off the wall.
    EXPECT_EQ(names.ribbonRebuilds, std::vector<int>{1});
}

}  // namespace walltest
