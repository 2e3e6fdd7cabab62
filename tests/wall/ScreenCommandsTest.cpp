// The screen menu's commands on a display-panel wall: inputs, power, display memories,
// adjustment dialogs and the matrix pass-through, against the simulator's display wall and
// upper platform, with the operator's rights over the selection's bounding box.
#include "support/QuickDeviceEx.h"
#include "WallFixture.h"

#include "app/ControlId.h"
#include "app/Log.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/RawScreenFrames.h"
#include "frame/wall/FrameWallView.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/editing/ScreenCommandContext.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <utility>

using namespace walltest;
using namespace wallmenu;
using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// Upper bound for every WaitIdle in these tests. A queue that is not empty by then fails the
// check, and a quick run does not wait this long.
constexpr int kWaitMs = 5000;
constexpr int kLeft = 100;
constexpr int kTop = 50;
constexpr int kCell = 200;
constexpr unsigned kHdmi = 33091;  // input code 4
constexpr unsigned kDvi = 33085;   // input code 2

// The protocols the adjustment dialogs look up in the program's table.
const char kTable[] =
    "[ScreenFactory]\r\n5=present\r\n21=present\r\n37=present\r\n"
    "[5]\r\nAddressMode=4\r\n[21]\r\nAddressMode=1\r\n[37]\r\nAddressMode=1\r\n";

// Panel 0 is a 3 x 2 display-panel wall whose screen cells run from (100, 50) in 200-pixel steps;
// its screens are group 1 of the simulator's display wall, over TCP.
class screenCommands : public ::testing::Test {
protected:
    // The simulator has to be running before the link is set up, because the port is asked from
    // it. Everything the view reads through its context is filled before the first command.
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        platform::DropProfileCache();
        testsupport::UseQuickDeviceEx();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-commands.json"))));
        tagScreenDeviceConfig link;
        link.nLinkKind = 2;
        std::strcpy(link.szIP, "127.0.0.1");
        // The simulator tells which port its display wall 1 listens on, so no fixed port has to be
        // free on the machine.
        link.nPort = m_sim.TcpPort(QStringLiteral("screenWall/1"));
        ASSERT_EQ(SCREENWALL_Modify(1, link), 1);

        context.nProcessorType = 4;
        context.panelConfig[0] = PlainConfig(3, 2, 1);
        context.panelMode[0] = 1;
        tagPanelGeometry& geo = view.m_wall.geometry[0];
        geo.nCols = 3;
        geo.nRows = 2;
        geo.rcWall = {kLeft, kTop, kLeft + 3 * kCell, kTop + 2 * kCell};
        view.m_wall.RebuildGrid(0);
        // Two lists describe the same six screens: the layout entries with their cells and
        // selection flags, and the status records in the context. Both are filled in the order 1
        // to 6, so index s - 1 means the same screen in each. Screen 5 gives row (5 - 1) / 3 + 1 =
        // 2 and column (5 - 1) % 3 + 1 = 2.
        for (int s = 1; s <= 6; ++s) {
            tagDisplayScreen screen;
            screen.nRow = (s - 1) / 3 + 1;
            screen.nCol = (s - 1) % 3 + 1;
            screen.nNumber = s;
            screen.rcScreen = Cell(s);
            view.m_layout.displayScreens[0].push_back(screen);
            tagScreenStatus status;
            status.nScreen = s;
            context.screens[0].push_back(status);
        }
        // Protocol 5 starts with address mode 4 and the others with 0, the second number of the
        // expected calls. 12 is left out on purpose, for the test of an unknown protocol.
        for (const int id : {5, 7, 21, 28, 31, 37})
            menus.protocols[id].AddressMode = id == 5 ? 4 : 0;
        menus.groupProtocols[0] = 7;
        view.SetMenuContext(&menus);
        screens.strScreenStatusPath = m_folder.Path() + "Controllers/1/Config/ScreenColor.ini";
        view.SetScreenCommandContext(&screens);
    }
    // The dialog runner, the raw frame transport, the controller path and the timeouts outlive a
    // fixture. They are put back here so that the next test does not inherit them, and so that no
    // runner or transport is left pointing at a finished test's locals.
    void TearDown() override
    {
        display::SetAdjustDialogRunner({});
        display::RawFrameSender().SetTransport(CScreenFrameSender::PluginTransport());
        DeviceExSetDevPath(m_controller);
        deviceex::SetTimeouts(deviceex::Timeouts());
    }

    // Counts from 1, row by row. Screen 5 has c = 1 and r = 1, which gives left 300, top 250,
    // right 500 and bottom 450.
    static CRect Cell(int s)
    {
        const int c = (s - 1) % 3;
        const int r = (s - 1) / 3;
        return {kLeft + c * kCell, kTop + r * kCell, kLeft + (c + 1) * kCell, kTop + (r + 1) * kCell};
    }
    tagDisplayScreen& Entry(int s)
    {
        // s must be 1 to 6, as the step through the list is not checked.
        auto it = view.m_layout.displayScreens[0].begin();
        std::advance(it, s - 1);
        return *it;
    }
    // Screens selected by a click, or by the rubber band when byBand.
    void Select(std::initializer_list<int> list, bool byBand = false)
    {
        // Flags are only added. A test that wants a different selection clears the old flags
        // itself first.
        for (const int s : list)
            (byBand ? Entry(s).bSelected2 : Entry(s).bSelected) = 1;
    }
    void Command(unsigned id) { view.ViewCommands().SendCommand(id); }
    // What the display wall was sent, once every queued call went out.
    QStringList Calls()
    {
        // Commands hand their calls to the sender's queue, so reading the simulator earlier could
        // miss the last ones. The list returned covers the whole test so far, which is why some
        // tests compare sizes or look at the last entry.
        EXPECT_TRUE(screens.sender.WaitIdle(kWaitMs));
        return m_sim.ScreenCalls(1);
    }
    // One value per screen as the simulated wall holds it, in contrast to Inputs(), which shows
    // what the program recorded. The two differ when a bounding box covers screens that were not
    // selected.
    QList<int> SimValues(const char* key)
    {
        EXPECT_TRUE(screens.sender.WaitIdle(kWaitMs));
        return m_sim.ScreenValues(1, QLatin1String(key));
    }
    QList<int> Inputs() const
    {
        QList<int> out;
        for (const tagScreenStatus& s : context.screens[0])
            out << s.nInput;
        return out;
    }
    QString StatusLine(int s) const
    {
        // The default "none" lets a test tell a screen that was never saved from one saved with
        // some value.
        return platform::GetPrivateProfileString(QStringLiteral("Panel1"), QString::number(s), QStringLiteral("none"),
                                                 screens.strScreenStatusPath);
    }
    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(m_folder.Path() + "Log").entryList({"*.log"}))
            text += QString::fromUtf8(m_folder.Read("Log/" + file));
        return text;
    }
    // Order matters here: m_appDir takes its path from m_folder, and members are destroyed in
    // reverse. The view therefore goes before the contexts it points to, and the sender in screens
    // goes before the simulator.
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    SimProcess m_sim;
    CWallViewContext context;
    CWallMenuContext menus;
    CScreenCommandContext screens;
    CFrameWallView view{nullptr, &context};
    // Read while the fixture is constructed, thus before SetUp runs, and handed back in TearDown.
    int m_controller = DeviceExGetDevPath();
};

}  // namespace

TEST_F(screenCommands, AnInputIsRecordedAndSavedPerSelectedScreenAndSentOnceForTheBoundingBox)
{
    // Address mode, columns, rows, first and last row, first and last column. This covers the
    // whole 3 x 2 wall and puts every screen on input 1, so that the check below can show screens
    // 1, 3, 4 and 6 keeping it.
    const int whole[7] = {0, 3, 2, 1, 2, 1, 3};
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 7, whole, 1), 1);
    Select({2});
    Select({5}, true);
    Command(kHdmi);
    EXPECT_EQ(Inputs(), (QList<int>{0, 4, 0, 0, 4, 0}));
    EXPECT_EQ(Entry(5).status.nInput, 4);
    EXPECT_EQ(StatusLine(2), QStringLiteral("4,-1,-1,-1,-1,0"));
    EXPECT_EQ(StatusLine(5), QStringLiteral("4,-1,-1,-1,-1,0"));
    EXPECT_EQ(StatusLine(1), QStringLiteral("none"));
    // Screens 2 and 5 are rows 1 to 2 of column 2, hence "1 2 2 2" before the input code 4. One
    // control serves both screens.
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("CONTROL 7 0 3 2 1 2 1 3 1"), QStringLiteral("CONTROL 7 0 3 2 1 2 2 2 4")}));
    EXPECT_EQ(SimValues("input"), (QList<int>{1, 4, 1, 1, 4, 1}));

    // Screens 1 and 6 span the whole wall: every screen hears the control, only they are recorded.
    for (tagDisplayScreen& e : view.m_layout.displayScreens[0])
        e.bSelected = e.bSelected2 = 0;
    Select({1, 6});
    Command(kDvi);
    // Screens 2 and 5 still show the recorded 4, although the wall has switched them to 2 with the
    // rest.
    EXPECT_EQ(Inputs(), (QList<int>{2, 4, 0, 0, 4, 2}));
    EXPECT_EQ(SimValues("input"), QList<int>(6, 2));
}

TEST_F(screenCommands, WithoutASelectionOrAKnownProtocolNothingIsRecordedOrSent)
{
    Command(kHdmi);
    Command(kScreenPowerOff);
    // From here a selection exists, so it is the missing protocol alone that must stop the
    // command, before it records anything.
    menus.groupProtocols[0] = 12;  // not in the controller's table
    Select({2, 5});
    Command(kHdmi);
    EXPECT_EQ(Inputs(), QList<int>(6, 0));
    EXPECT_EQ(StatusLine(2), QStringLiteral("none"));
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(screenCommands, PowerGoesPerScreenThroughThePlatformElseAsOneControl)
{
    // These timeouts are not covered by TearDown, so the test restores the defaults itself after
    // client_uninit.
    clientsdk::Timeouts t;
    t.nConnectMs = 2000;
    t.nReplyMs = 1000;
    clientsdk::SetTimeouts(t);
    ClientSDK::client_init();
    screens.nSdkHandle = ClientSDK::client_login("127.0.0.1", m_sim.TcpPort(QStringLiteral("platform")), "op", "secret");
    ASSERT_GE(screens.nSdkHandle, 0);
    screens.strSdkProcessorId = "P-001";
    screens.bUpperPlatform = true;
    // All screens start as on, otherwise switching off 2 and 5 would leave nothing to see.
    for (tagDisplayScreen& e : view.m_layout.displayScreens[0])
        e.nPower = 1;
    Select({2, 5});
    Command(kScreenPowerOff);
    ASSERT_TRUE(screens.sender.WaitIdle(kWaitMs));
    const QJsonArray devices = m_sim.Platform().value(QStringLiteral("devices")).toArray();
    const QJsonArray walls = devices.first().toObject().value(QStringLiteral("walls")).toArray();
    EXPECT_EQ(walls.first().toObject().value(QStringLiteral("power")).toArray(), (QJsonArray{1, 0, 1, 1, 0, 1}));
    // One platform call for each of the two selected screens, where the control path sends a
    // single call for the box.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_screens_power")), 2);
    EXPECT_TRUE(Calls().isEmpty()) << "no control in upper-platform mode";
    EXPECT_EQ(Entry(2).nPower, 0);
    EXPECT_EQ(Entry(5).nPower, 0);
    EXPECT_EQ(Entry(1).nPower, 1);
    ClientSDK::client_uninit();
    clientsdk::SetTimeouts(clientsdk::Timeouts());

    // The selection of 2 and 5 is still in place. Power on now travels as control value 24 over
    // the same box.
    screens.bUpperPlatform = false;
    Command(kScreenPowerOn);
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("CONTROL 7 0 3 2 1 2 2 2 24")});
    // The display wall keeps its own power values, untouched by the platform calls above, so the
    // screens outside the box read 0.
    EXPECT_EQ(SimValues("power"), (QList<int>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(context.screens[0][4].nPower, 1);
}

TEST_F(screenCommands, TheStateOfTheSelectedAllOrOneScreen)
{
    Select({2, 5});
    struct Case {
        int screen;
        QList<int> power;
    };
    // Screen 0 stands for the selected ones, -1 for all, and a positive number for that screen
    // provided it is selected.
    const Case cases[] = {
        {0, {0, 1, 0, 0, 1, 0}},
        {-1, {1, 1, 1, 1, 1, 1}},
        {5, {0, 0, 0, 0, 1, 0}},
        {4, {0, 0, 0, 0, 0, 0}},  // not selected: nothing
    };
    for (const Case& c : cases) {
        // Switches every screen off first, so no case sees the result of the one before.
        view.SetSelectedScreensState(0, -1, 0);
        view.SetSelectedScreensState(0, c.screen, 1);
        QList<int> shown, kept;
        for (int s = 1; s <= 6; ++s) {
            shown << Entry(s).nPower;
            kept << context.screens[0][s - 1].nPower;
        }
        EXPECT_EQ(shown, c.power) << c.screen;
        EXPECT_EQ(kept, c.power) << c.screen;
    }
}

TEST_F(screenCommands, DisplayMemoriesAreSavedAndCalledByProtocol)
{
    Select({1, 2, 3, 4, 5, 6});
    menus.groupProtocols[0] = 28;
    Command(kSaveChannelState);
    EXPECT_TRUE(Calls().isEmpty()) << "save status is protocol 5's";

    menus.groupProtocols[0] = 5;
    screens.bLinkOpen = true;
    Command(kSaveChannelState);
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("SAVESCENE 5 4 3 2 1 2 1 3 1")});
    EXPECT_FALSE(screens.bLinkOpen) << "the processor's link was given up first";

    // Input 4 is stored in memory 3, the wall is moved to input 2, and calling memory 3 must bring
    // 4 back on all six screens. Without the DVI step in between, a call that did nothing would
    // pass as well.
    menus.groupProtocols[0] = 31;
    Command(kHdmi);
    screens.nMemoryChosen = 3;
    screens.bMemorySave = true;
    Command(kCallSaveScenes);
    Command(kDvi);
    screens.bMemorySave = false;
    Command(kCallSaveScenes);
    EXPECT_EQ(screens.memoryPresets, (std::vector<int>{1, 1, 1, 1})) << "memory 1, display memory call";
    EXPECT_EQ(Calls().last(), QStringLiteral("CALLSCENE 31 0 3 2 1 2 1 3 3"));
    EXPECT_EQ(SimValues("input"), QList<int>(6, 4));

    screens.nMemoryChosen = 0;  // cancelled
    const qsizetype before = Calls().size();
    Command(kCallSaveScenes);
    EXPECT_EQ(Calls().size(), before);
}

TEST_F(screenCommands, AdjustmentDialogsGetTheRangeOfTheSelection)
{
    ASSERT_TRUE(m_folder.Write("Controllers/Config/UserCustom.ini", kTable));
    CScreenCtrlSettings::GetInstance()->LoadProtocolTable(m_folder.Path(),
                                                          m_folder.Path() + "Controllers\\Config\\UserCustom.ini");
    // The transport may run while the test is reading, so the list of frames is guarded.
    std::mutex lock;
    QStringList frames;
    display::RawFrameSender().SetTransport([&](int, int, const std::uint8_t* data, int count) {
        std::lock_guard<std::mutex> guard(lock);
        frames << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data), count).toHex(' ').toUpper());
        return 1;
    });
    const auto Frames = [&] {
        // Wait before taking the lock: the transport needs the same lock to add a frame, and
        // waiting while holding it would block the queue.
        EXPECT_TRUE(display::RawFrameSender().WaitIdle(kWaitMs));
        std::lock_guard<std::mutex> guard(lock);
        // Takes the frames out and leaves the list empty, so each case compares only its own.
        return std::exchange(frames, {});
    };
    int opened = 0;
    screens.adjustDialog = [](const display::tagAdjustTarget& target, QWidget* parent) {
        return display::OpenAdjustChannelProp(target, parent);
    };
    // "位置自动调整" of protocol 5 carries the block's address bytes.
    display::SetAdjustDialogRunner([&](QDialog& dialog) {
        // Replaces the modal run of the dialog: it counts the dialog, presses the button if there
        // is one, and returns at once, so the test never waits for a user.
        ++opened;
        if (auto* button = qobject_cast<QAbstractButton*>(GetDescendantWindow(&dialog, 1991)))
            button->click();
        return 1;
    });

    struct Case {
        const char* what;
        int protocol, addressMode;
        std::initializer_list<int> selected;
        QStringList frames;
    };
    // Screens 1 and 2 are row 1, columns 1 and 2. Column first gives the corners as 11 and 21, row
    // first as 11 and 12.
    const Case cases[] = {
        {"column first", 5, 4, {1, 2}, {"D5 11 21 4E 01 AA"}},
        {"row first", 5, 1, {1, 2}, {"D5 11 12 4E 01 AA"}},
        {"the whole wall", 21, 1, {1, 6}, {"94 47 FF FF", "94 46 FF FF"}},
        {"part of it", 21, 1, {2}, {"94 45 02 FF", "94 48 FF FF"}},
        {"no selection", 21, 1, {}, {"94 45 00 FF", "94 48 FF FF"}},
    };
    screens.bLinkOpen = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (tagDisplayScreen& e : view.m_layout.displayScreens[0])
            e.bSelected = 0;
        Select(c.selected);
        menus.groupProtocols[0] = c.protocol;
        // The address mode is held in two tables, the menu's and the one the dialogs look up, and
        // both are set so that they agree for the case.
        menus.protocols[c.protocol].AddressMode = c.addressMode;
        CScreenCtrlSettings::GetInstance()->FindProtocol(c.protocol)->AddressMode = c.addressMode;
        Command(kAdjustChannelProp);
        EXPECT_EQ(Frames(), c.frames);
    }
    EXPECT_FALSE(screens.bLinkOpen);
    // Five dialogs but one close: the first case gives up the link, and the later ones find it
    // already closed.
    EXPECT_EQ(screens.nLinkCloses, 1);
    // The last case had no selection. Its target keeps address mode 1 while the wall size and the
    // range are all 0.
    const display::tagAdjustTarget& none = screens.adjustTargets.back();
    EXPECT_EQ((std::array<int, 7>{none.nAddressMode, none.nCols, none.nRows, none.nFirstRow, none.nLastRow,
                                  none.nFirstCol, none.nLastCol}),
              (std::array<int, 7>{1, 0, 0, 0, 0, 0, 0}));

    // The selection is still empty from the last case. Protocol 21 opened its dialog that way,
    // whereas 37 must not, so the count stays at the five cases.
    menus.groupProtocols[0] = 37;
    Command(kAdjustChannelProp);
    EXPECT_EQ(opened, 5) << "37 shows nothing without a selection";
}

TEST_F(screenCommands, RangeCommandsNeedTheRightToEveryScreenOfTheBox)
{
    struct Case {
        const char* what;
        int type, wall;
        std::vector<int> screens;
        bool allowed;
    };
    // Type 0 may do everything and type 1 nothing here. Type 2 needs its wall number to match, and
    // type 3 needs each screen of the box in its list: {2, 3} lacks screen 5, so the command is
    // refused as a whole.
    const Case cases[] = {
        {"Admin", 0, 0, {}, true},
        {"System User with both", 3, 0, {2, 5}, true},
        {"System User without 5", 3, 0, {2, 3}, false},
        {"Advanced User of the wall", 2, 1, {}, true},
        {"Advanced User of another wall", 2, 2, {}, false},
        {"User", 1, 0, {}, false},
    };
    Select({2, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.nLoginUserType = c.type;
        context.nLoginUserWall = c.wall;
        context.bUserFound = !c.screens.empty();
        context.user = {};
        context.user.vecScreens[0] = c.screens;
        for (tagScreenStatus& s : context.screens[0])
            s.nInput = 0;
        // The simulator's list grows over the cases, so only the difference counts: one call for
        // the input and one for the power, or none.
        const qsizetype calls = Calls().size();
        Command(kHdmi);
        Command(kScreenPowerOn);
        EXPECT_EQ(Inputs()[4], c.allowed ? 4 : 0);
        EXPECT_EQ(Entry(5).nPower, c.allowed ? 1 : 0);
        EXPECT_EQ(Calls().size() - calls, c.allowed ? 2 : 0);
        // Power is cleared here and the inputs at the top of the loop. Otherwise a refused case
        // would find the values left by an allowed one.
        view.SetSelectedScreensState(0, -1, 0);
    }
    EXPECT_EQ(StatusLine(5), QStringLiteral("4,-1,-1,-1,-1,0")) << "written by the allowed ones only";
    EXPECT_TRUE(LogText().contains(QStringLiteral("无权操作"))) << LogText().toStdString();
}

TEST_F(screenCommands, ASilentWallIsLoggedAndTheNextCallStillGoesOut)
{
    Select({2});
    ASSERT_TRUE(m_sim.Silence());
    Command(kHdmi);
    // The queue has to drain while the wall is still silent. Resuming earlier could let the first
    // control be answered, and nothing would be logged.
    ASSERT_TRUE(screens.sender.WaitIdle(kWaitMs));
    ASSERT_TRUE(m_sim.Resume());
    Command(kDvi);
    // A single screen makes a box of one cell: row 1 to 1, column 2 to 2, then input code 2.
    EXPECT_EQ(Calls().last(), QStringLiteral("CONTROL 7 0 3 2 1 1 2 2 2"));
    EXPECT_EQ(SimValues("input")[1], 2);
    // The 4 in the message is the input code of the HDMI command that got no answer.
    EXPECT_TRUE(LogText().contains(QStringLiteral("屏幕控制4未被接受"))) << LogText().toStdString();
}

TEST_F(screenCommands, PassThroughOpensTheMatrixSwitchOfTheScreensRoute)
{
    // Indexes count from 0, so these lines prepare screens 4, 5 and 6.
    context.screens[0][3].nInput = 4;  // HDMI: the digital class, second route
    context.screens[0][3].nRoute[1] = 7;
    context.screens[0][4].nInput = 4;  // no route
    context.screens[0][5].nInput = 1;  // Componet: no class
    // The route is set although the input has no class, to show that a route alone opens nothing.
    context.screens[0][5].nRoute[0] = 3;
    for (const int s : {4, 5, 6}) {
        // The screen is chosen by the point of the right click, here 10 pixels inside its cell,
        // and no screen is selected in this test.
        g_ptRButtonDown = {Cell(s).left + 10, Cell(s).top + 10};
        Command(kPassThrough);
    }
    g_ptRButtonDown = {kLeft - 10, kTop};  // off the screens
    Command(kPassThrough);
    // Four commands leave one entry, that of screen 4, with class 1 and the route 7 stored at that
    // index.
    ASSERT_EQ(screens.matrixSwitches.size(), 1u);
    EXPECT_EQ(screens.matrixSwitches[0].nClass, 1);
    EXPECT_EQ(screens.matrixSwitches[0].nRoute, 7);
}
