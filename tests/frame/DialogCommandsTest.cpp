// The frame's scene, matrix, audio, camera and settings-dialog commands: scene polling from its
// dialog, a scene called from its file, the alarm configuration, the audio that follows the windows
// after the sync map changed, the camera search on each platform and the scene manager's hot
// keys.
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "app/FixedText.h"
#include "app/HotkeyFixture.h"
#include "app/HotkeyManager.h"
#include "app/Threads.h"
#include "cameras/LocalCameraTreeContext.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/WindowRegistry.h"
#include "frame/FrameDialogs.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "platform/Profile.h"
#include "scenes/ScenePollDlgSetting.h"
#include "scenes/SceneStore.h"
#include "support/FrameDialogFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cstring>

namespace {

// Each test sends a menu command through the frame's router, with a fake in place of the dialog it
// would open, and checks what the frame did before, during and after that dialog. The fake gets
// the command's input, can write an output record and ends with a chosen result, so OK, cancel and
// stop paths run without a window. The frame, the stores and the managers are shared state: tests
// save what they replace in the singletons and put it back at their end, while the fixture resets
// the frame's globals.
constexpr uint kScenePolling = 33210;
constexpr uint kSceneFromFile = 33213;
constexpr uint kAlarmConfig = 33402;
constexpr uint kCommunicationSettings = 33200;
constexpr uint kFindCamera = 33126;
constexpr uint kSceneManager = 33242;

// A wall view that keeps the scene calls it is asked for.
class DialogRecordingView : public CFrameWallView {
public:
    // Nothing is rebuilt: the scene id and group index are kept and 1 is returned to the frame.
    // The tests compare the recorded pairs, so the ignored arguments are not covered.
    int CallSceneAndRebuild(int sceneId, int, int, ScreenGroup group, IWallFrame*) override
    {
        calls.push_back({sceneId, group.Index()});
        return 1;
    }
    std::vector<std::pair<int, int>> calls;
};

// Gives each test a main window, two controllers, group 0 as the current one and no third-party
// platform. The base SetUp has to run first because m_frame is used straight after it, and the
// base TearDown runs last for the same reason.
class DialogCommandsTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        UseControllers({{.nId = 1}, {.nId = 2}});
        g_nPanel = 0;
        theApp.g_PlatformLogin.n3PartyPlatformEnable = 0;
    }

    void TearDown() override
    {
        // The chooser and the view come from the test body and refer to its locals, so the frame
        // lets go of both before the rest is torn down.
        CMainFrame::SetSceneFileChooser({});
        m_frame->SetActiveView(nullptr);
        SetMainWindow(nullptr);
        g_nPanel = 0;
        g_bScenePolling = 0;
        theApp.g_PlatformLogin.n3PartyPlatformEnable = 0;
        theApp.g_PlatformLogin.n3PartyPlatformKind = 0;
        ConnectTest::TearDown();
    }

    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }

    // The dialog is a stand-in that sees the command's record and ends with result.
    void FakeDialog(const QString& name, int result, std::function<void(tagFrameDialogIo*)> onRun = {})
    {
        // A fake stays in force until the same name is faked again, so one call can serve several
        // commands in a test.
        m_dialogs.Fake(name, result, std::move(onRun));
    }

    testsupport::FrameDialogFakes m_dialogs;
};

// Adds nothing to the fixture; it only gives the tests their suite name.
class dialogcmds : public DialogCommandsTest {};

// Runs the command once per dialog outcome from the same starting list, then compares the stored
// list, the enabled flag and the timer with the row's expectation.
TEST_F(dialogcmds, ThePollingDialogsRowsBecomeTheGroupsListOrStopIt)
{
    CSceneStore& store = *CSceneStore::GetInstance();
    struct Case {
        const char* what;
        int result;
        std::vector<int> rows;
        std::vector<tagScenePollItem> list;  // afterwards
        int enabled;
    };
    // The rows come back from the dialog with flag 0, so the expected {1, 5} shows that the
    // command itself marks the first scene. A single scene gives nothing to alternate with: {7} is
    // not stored and the list ends empty.
    const Case cases[] = {
        {"one scene: the list emptied, polling off", IDOK, {7}, {}, 0},
        {"three scenes in order, the first called next", IDOK, {5, 9, 6}, {{1, 5}, {0, 9}, {0, 6}}, 1},
        {"cancelled: the list stays", IDCANCEL, {8, 9}, {{0, 3}, {1, 4}}, 1},
        {"the stop button: polling of the group stops", IDNO, {8, 9}, {{0, 3}, {1, 4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Group 1 rather than 0, so that a command which ignored the current group would be
        // noticed.
        g_nPanel = 1;
        tagScenePoll before;
        // Flag 1 sits on the second scene here. The cancel and stop cases expect it still there,
        // while an accepted list has it on the first.
        before.vecItems = {{0, 3}, {1, 4}};
        before.interval = 30;
        store.SetPollSettings(1, &before);
        g_bScenePolling = 1;
        tagScenePollDialogIo seen;
        FakeDialog(QStringLiteral("CScenePollDlgSetting"), c.result, [&](tagFrameDialogIo* io) {
            // Copied out of the record so that it can be checked after the command has returned.
            seen = std::any_cast<tagScenePollDialogIo>(io->input);
            std::vector<tagScenePollItem> rows;
            for (int id : c.rows)
                rows.push_back({0, id});
            // The interval 12 differs from the stored 30, which tells an accepted answer from the
            // old settings.
            io->output = tagScenePollDialogIo{1, rows, 12};
        });
        ASSERT_TRUE(Send(kScenePolling));
        EXPECT_EQ(seen.group, 1);
        ASSERT_EQ(seen.list.size(), 2u);
        EXPECT_EQ(seen.list[0].sceneId, 3);
        EXPECT_EQ(seen.list[1].sceneId, 4);
        EXPECT_EQ(seen.interval, 30);
        tagScenePoll after;
        store.GetPollSettings(&after, 1);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(after.vecItems.size(), c.list.size());
        for (size_t i = 0; i < c.list.size(); ++i) {
            EXPECT_EQ(after.vecItems[i].flag, c.list[i].flag);
            EXPECT_EQ(after.vecItems[i].sceneId, c.list[i].sceneId);
        }
        EXPECT_EQ(after.enabled, c.enabled);
        if (c.rows.size() == 3 && c.result == IDOK) {
            EXPECT_EQ(after.interval, 12);
            EXPECT_EQ(g_bScenePolling, 1);
            // The timer first runs for a fixed 2000 ms, not for the 12 just chosen as the
            // interval.
            EXPECT_EQ(TimerPeriod(CMainFrame::kScenePollTimer + 1), 2000) << "the next step after 2 s";
        }
        if (c.result == IDNO || c.rows.size() == 1)
            EXPECT_EQ(g_bScenePolling, 0);
    }
    // Leaves group 1 with default settings; the temporary lives until the end of this statement,
    // long enough for the call.
    store.SetPollSettings(1, std::make_unique<tagScenePoll>().get());
    m_frame->KillAllScenePolling();

    // In platform mode the command does nothing.
    theApp.g_PlatformLogin.nEnable = 1;
    // The cases above have filled this list, so it is emptied before checking that no dialog ran.
    m_dialogs.ran.clear();
    Send(kScenePolling);
    EXPECT_TRUE(m_dialogs.ran.isEmpty());
}

// The current controller is number 1, so only a path through Controllers/1 may lead to a call. A
// path naming controller 2 prompts; one that does not fit the expected form is dropped silently.
TEST_F(dialogcmds, ASceneFileOfTheCurrentControllerIsCalledAndOthersAreNot)
{
    DialogRecordingView view;
    m_frame->SetActiveView(&view);
    // Makes the expected group index 2, so the first row must record the pair {12, 2}.
    g_nPanel = 2;
    struct Case {
        const char* what;
        QString path;
        int called;  // the scene id, 0 for none
        bool prompted;
    };
    const Case cases[] = {
        {"own controller", QStringLiteral("/opt/t/Controllers/1/Layouts/12.Layouts.scd"), 12, false},
        {"backslashes", QStringLiteral("C:\\t\\Controllers\\1\\Layouts\\7.Layouts.scd"), 7, false},
        {"another controller", QStringLiteral("/opt/t/Controllers/2/Layouts/12.Layouts.scd"), 0, true},
        {"outside any Controllers folder", QStringLiteral("/opt/t/Layouts/12.Layouts.scd"), 0, false},
        {"a file without the pattern", QStringLiteral("/opt/t/Controllers/1/Layouts/scene.scd"), 0, false},
        {"cancelled", QString(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.calls.clear();
        QString folder;
        // Stands in for the Open dialog: it keeps the folder it was offered and answers with the
        // case's path, where an empty string means cancelled.
        CMainFrame::SetSceneFileChooser([&](const QString& f) {
            folder = f;
            return c.path;
        });
        // Made anew for each case, so prompts from an earlier path are not counted.
        testsupport::PromptRecorder prompts;
        ASSERT_TRUE(Send(kSceneFromFile));
        EXPECT_TRUE(folder.endsWith(QStringLiteral("/Controllers/1/Layouts"))) << folder.toStdString();
        if (c.called) {
            ASSERT_EQ(view.calls.size(), 1u);
            // The parentheses keep the macro from splitting the pair at its commas.
            EXPECT_EQ(view.calls[0], (std::pair<int, int>{c.called, 2}));
        } else {
            EXPECT_TRUE(view.calls.empty());
        }
        EXPECT_EQ(prompts.Texts(), c.prompted ? QStringList{QStringLiteral("选择错误的预案文件")} : QStringList{});
    }
}

TEST_F(dialogcmds, TheAlarmThreadsStopBeforeTheConfigurationAndStayStoppedAfterCancel)
{
    // Runs until asked to stop, so an empty handle later means the command stopped it and not that
    // it ended by itself.
    m_frame->g_hAlarmThreads[0] = CWorkerThread::Start("alarm", [](std::stop_token stop) {
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    bool stoppedBefore = false;
    // The handle is read while the dialog is running, which proves the order; a check after the
    // command could not tell before from after.
    FakeDialog(QStringLiteral("CAlarmConfig"), IDCANCEL,
               [&](tagFrameDialogIo*) { stoppedBefore = !m_frame->g_hAlarmThreads[0]; });
    ASSERT_TRUE(Send(kAlarmConfig));
    EXPECT_TRUE(stoppedBefore);
    EXPECT_FALSE(m_frame->g_hAlarmThreads[0]);
}

// Four windows are offered and two may switch. Window 3 shows source 2, which leads to input 4 and
// device 11; window 5 shows source 6 with kind 9, matched to sub-picture 2, input 8 and device 12.
// Window 4 lacks an output and window 9 lacks an enabled input.
TEST_F(dialogcmds, TheResyncSwitchesAndLogsOnlyWindowsBoundInTheSyncMap)
{
    DialogRecordingView view;
    m_frame->SetActiveView(&view);
    CAudioVideoSyncMap& map = *CAudioVideoSyncMap::GetInstance();
    // The map is a singleton that outlives the test, so its panel 1 entries and mode are kept here
    // and put back at the end.
    std::vector<tagAVSyncInputChannel> savedInputs;
    std::vector<tagAVSyncOutputChannel> savedOutputs;
    map.GetInputChannels(savedInputs);
    map.GetOutputChannels(savedOutputs);
    const int savedMode = map.IsMatrixMode();
    map.SetMatrixMode(0);
    // Inputs: 2 as a whole to card 3 input 4; quad input 6's second picture to card 5 input 8;
    // input 7 is not enabled.
    map.SaveInputPanel(1, {{1, 2, 0, 3, 4}, {1, 6, 2, 5, 8}, {0, 7, 0, 3, 9}});
    // Windows 3 and 5 have audio outputs (devices 11 and 12); window 4 none.
    map.SaveOutputPanel(1, {{1, 11, 1, 3}, {2, 12, 2, 5}, {3, 13, 3, 9}});
    auto window = [](int pos, int source, int kind) {
        tagWallWindow w;
        w.nPos = pos;
        w.nSource = source;
        w.nKind = kind;
        return w;
    };
    // Index 0 is the current group set by SetUp.
    view.m_wall.windows[0] = {window(3, 2, 1), window(4, 2, 1), window(5, 6, 9), window(9, 7, 1)};
    g_nProcessorType = 4;

    FakeDialog(QStringLiteral("CChannelAudioMatrixSynMap"), IDOK);
    ASSERT_TRUE(Send(35404));
    // Each switched window writes one line with this text, so the number of lines is the number of
    // switches.
    const QStringList lines = LogText().split('\n').filter(QStringLiteral("音视频同步切换"));
    EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(LogText().contains(QStringLiteral("音视频同步切换:[ChannelId:2:SubId=0, WinId = 3]  4 ==>11")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("音视频同步切换:[ChannelId:6:SubId=2, WinId = 5]  8 ==>12")));

    // A cancelled dialog switches nothing.
    FakeDialog(QStringLiteral("CChannelAudioMatrixSynMap"), IDCANCEL);
    Send(35404);
    // The log keeps growing through the test, so a count still at 2 means the cancelled dialog
    // added none.
    EXPECT_EQ(LogText().split('\n').filter(QStringLiteral("音视频同步切换")).size(), 2);

    map.SaveInputPanel(1, savedInputs);
    map.SaveOutputPanel(1, savedOutputs);
    map.SetMatrixMode(savedMode);
}

// One fixed pick is sent three times while the platform settings change, and each time only the
// tree of the platform in use should take the selection.
TEST_F(dialogcmds, TheCameraSearchSelectsInTheTreeOfThePlatformInUse)
{
    ASSERT_TRUE(m_frame->CreateNavigationBar());
    COutlookBar& bar = m_frame->m_wndNavigationBar;

    // The local platform's tree, from a camera list of the test's.
    CLocalPlatform platform;
    QFile list(testsupport::Fixture(QStringLiteral("cameras/fixtures/local_camera_list.xml")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("cameras.xml"), list.readAll()));
    ASSERT_EQ(platform.LoadCameraList(m_folder.File(QStringLiteral("cameras.xml"))), 1);
    CLocalCameraTreeContext context(platform);
    bar.m_wndCameraTree.SetContext(&context);
    bar.m_wndCameraTree.RebuildGroupTree(1);

    // The outside platforms' trees, given a window here with one camera each.
    auto fill = [&bar](CTreeOptionsCtrl& tree, const QString& name) {
        tree.setParent(&bar);
        QTreeWidgetItem* root = tree.AddGroupItem(QStringLiteral("root"), 0x80000000u, 0);
        QTreeWidgetItem* group = tree.AddGroupItem(QStringLiteral("group"), 0x80000001u, 0, root);
        tree.AddGroupItem(QStringLiteral("other"), 1, 0, group);
        tree.AddGroupItem(name, 2, 0, group);
    };
    fill(bar.m_wndMebellTree, QStringLiteral("Gate"));
    fill(bar.m_wndMingSoftTree, QStringLiteral("Lobby"));
    CWindowRegistry& registry = *CWindowRegistry::GetInstance();
    const auto savedCameras = registry.vecMebellCameras;
    // Ties code C-7 to the camera with id 2, the id its tree item carries.
    tgaViewCamera gate;
    gate.nId = 2;
    std::strcpy(gate.szCode, "C-7");
    std::strcpy(gate.szName, "Gate");
    registry.vecMebellCameras = {gate};
    CMingSoftPlatform& mingSoft = *CMingSoftPlatform::GetInstance();
    const auto savedTree = mingSoft.Resources.RootGroup;
    tagMingSoftResGroup lobbyGroup;
    lobbyGroup.nGroupId = 1;
    tagPlatformCamera lobby;
    lobby.nId = 2;
    lobby.strName = "Lobby";
    lobbyGroup.vecCameras = {lobby};
    mingSoft.Resources.RootGroup.vecChildren = {lobbyGroup};

    FakeDialog(QStringLiteral("CRedaduzuFindCameraDlg"), IDOK, [](tagFrameDialogIo* io) {
        // The three fields point at different cameras on purpose: C-7 leads to Gate, the name to
        // Lobby and 12 to a local camera. A search using the wrong field for its platform would
        // select nothing or the wrong item.
        io->output = tagFindCameraPick{QStringLiteral("C-7"), QStringLiteral("Lobby"), 12};
    });
    auto selected = [](const QTreeWidget& tree) { return tree.currentItem() ? tree.currentItem()->text(0) : QString(); };

    theApp.g_PlatformLogin.n3PartyPlatformEnable = 1;
    theApp.g_PlatformLogin.n3PartyPlatformKind = 3;
    ASSERT_TRUE(Send(kFindCamera));
    EXPECT_EQ(selected(bar.m_wndMebellTree), QStringLiteral("Gate"));
    EXPECT_EQ(selected(bar.m_wndMingSoftTree), QString());

    theApp.g_PlatformLogin.n3PartyPlatformKind = 2;
    Send(kFindCamera);
    EXPECT_EQ(selected(bar.m_wndMingSoftTree), QStringLiteral("Lobby"));
    EXPECT_EQ(bar.m_wndCameraTree.GetSelectedCameraId(), 0);

    theApp.g_PlatformLogin.n3PartyPlatformEnable = 0;
    Send(kFindCamera);
    EXPECT_EQ(bar.m_wndCameraTree.GetSelectedCameraId(), 12);

    // The find-camera pad runs the same search.
    bar.m_wndCameraTree.setCurrentItem(nullptr);
    bar.m_wndFindCamera.FindButton()->click();
    EXPECT_EQ(bar.m_wndCameraTree.GetSelectedCameraId(), 12);

    // The context and its platform are locals, while the tree belongs to the frame and lives on.
    bar.m_wndCameraTree.SetContext(nullptr);
    registry.vecMebellCameras = savedCameras;
    mingSoft.Resources.RootGroup = savedTree;
}

TEST_F(dialogcmds, TheSceneManagerInstallsTheHotKeysAgainEvenWhenCancelled)
{
    CHotkeyManager& keys = CHotkeyManager::GetInstance();
    const QString savedPath = keys.GetIniPath();
    hotkeytest::RecordingRegistrar registrar;
    // Registrations go to the recorder instead of the system, so the test takes no real hot key.
    platform::IHotkeyRegistrar* saved = CHotkeyManager::SetRegistrar(&registrar);
    keys.SetOwnerWindow(m_frame.get());
    keys.SetIniPath(m_folder.File(QStringLiteral("xcode_config.ini")));
    keys.m_mapHotkeys.clear();
    keys.PutHotkey(5, 0x41, CHotkeyManager::kControl);
    ASSERT_TRUE(keys.SaveHotkeys());
    keys.InstallHotkeys();
    ASSERT_EQ(registrar.registered.size(), 1u);

    // Neither 0 nor 1, so the check below also fails if the dialog never ran.
    size_t duringDialog = 99;
    FakeDialog(QStringLiteral("CSceneManagrDialog"), IDCANCEL,
               [&](tagFrameDialogIo*) { duringDialog = registrar.registered.size(); });
    ASSERT_TRUE(Send(kSceneManager));
    EXPECT_EQ(duringDialog, 0u) << "the dialog's key controls see the keys";
    EXPECT_EQ(registrar.registered.size(), 1u);

    // The keys are released while the recorder is still in place; it is a local, so the manager
    // must have its former registrar back before the test returns.
    keys.UnregisterHotkeys();
    keys.m_mapHotkeys.clear();
    keys.SetIniPath(savedPath);
    keys.SetOwnerWindow(nullptr);
    CHotkeyManager::SetRegistrar(saved);
}

}  // namespace

// Switches the service on through the settings dialog, talks to it as a network client, then
// switches it off and expects the connection to drop.
TEST_F(dialogcmds, TheCommunicationSettingsRunTheAlarmServiceOnlyWhileItIsSwitchedOn)
{
    // The service's steps on the frame wait for this thread, so the test keeps its loop turning.
    const auto spin = [](const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Asked once more, so a condition met just as the deadline passes still counts.
        return done();
    };
    // Port 0 lets the system pick a free port; the probe is closed again so that the service can
    // bind that number.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    int flag = 1;
    FakeDialog(QStringLiteral("CCommunicateSetting"), IDOK, [&](tagFrameDialogIo*) {
        // The fake captures flag by reference, so the second command writes 0 without a new fake.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/setting.ini"),
                                   QStringLiteral("[CtlSet]\r\nLocalListenPortFlag=%1\r\nLocalUDPort=%2\r\n"
                                                  "AlarmLinkProtocal=3\r\nAlarmBindAddress=127.0.0.1\r\n")
                                       .arg(flag)
                                       .arg(port)
                                       .toLatin1()));
        // Drops cached settings, so the values just written are read from the file.
        platform::DropProfileCache();
    });
    ASSERT_TRUE(Send(kCommunicationSettings));
    ASSERT_TRUE(m_frame->m_hAlarmServiceThread);

    // The service binds on its own thread: a connection made before that is refused and tried again.
    QTcpSocket client;
    ASSERT_TRUE(spin([&] {
        if (client.state() == QAbstractSocket::UnconnectedState)
            client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        return client.state() == QAbstractSocket::ConnectedState;
    }));
    client.write("<CALL,-1,9>");
    const QByteArray warning =
        "<Warning ,Client Software doesnt has Layouts id=[0] file ,hardware may has it, try other id>\r\n";
    QByteArray reply;
    // The answer may arrive in pieces, so they are gathered until the length is reached; the
    // comparison after it then checks the content.
    EXPECT_TRUE(spin([&] {
        reply += client.readAll();
        return reply.size() >= warning.size();
    }));
    EXPECT_EQ(reply, warning);

    flag = 0;
    ASSERT_TRUE(Send(kCommunicationSettings));
    EXPECT_FALSE(m_frame->m_hAlarmServiceThread);
    // The client learns of the closed connection only through the event loop, hence another spin.
    EXPECT_TRUE(spin([&] { return client.state() == QAbstractSocket::UnconnectedState; }))
        << "switching the service off closes its clients";
}
