// The frame's command table on a live frame: each id reaches its handler, a command whose rule
// disables it does nothing when it arrives anyway, and the commands of the window as a whole.
#include "FrameCommandsFixture.h"

#include "link/Korvaths500Config.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "ui/UiPalette.h"
#include "ui/XListCtrl.h"

#include <QPushButton>

namespace {

// Exercises the frame's command table on a live frame: ids go through the router, and the tests
// check which dialog ran, which state the rule reports and what the frame, the ribbon and the
// settings file hold afterwards. The fixture starts as administrator on a type 4 processor, and
// its fake dialogs record their names in m_ran, so a command refused by its rule shows as an empty
// list. Later groups cover the application menu, the language change and connecting, where
// choosing another controller must first end the running link or connect. Only the tests that
// really connect start the simulated processor.
class routing : public FrameCommandsTest {};

// The log line of a disconnect. Tests look for it to prove that one ran, and for its absence to
// prove that a greyed command did not.
const QString kDisconnectLine = QStringLiteral("断开处理器连接");

}  // namespace

TEST_F(routing, EveryIdOfTheTableHasItsHandlerAndItsRule)
{
    for (const uint id : CFrameCommandTable::AllCommandIds()) {
        // Compared both ways: an id without an execute entry must not have a handler either.
        EXPECT_EQ(Router().HasCommandHandler(id), CFrameCommandTable::HasExecute(id)) << id;
        // With a default state and no place for a result, GetRule serves only to tell whether the
        // id has a rule.
        EXPECT_EQ(Router().HasUpdateHandler(id), CFrameCommandTable::GetRule(id, tagCommandState(), nullptr)) << id;
    }
    // The ids with a rule and no handler are enabled by their rule.
    EXPECT_TRUE(Router().QueryState(32905).m_bEnabled);
    EXPECT_FALSE(Router().HasCommandHandler(33117));
}

TEST_F(routing, DialogCommandsOpenTheirDialogWithTheFrameAsOwner)
{
    struct Case {
        uint id;
        const char* dialog;
    };
    const Case cases[] = {
        {33112, "CExPlatformToolBox"},   {33116, "CUserManagement"},          {33119, "CProcessModule"},
        {33124, "CKeyboardSettting"},    {33151, "CContrlMatrixMapSetDlg"},   {33200, "CCommunicateSetting"},
        {33201, "CPingJieSettings"},     {33202, "CMatrixSetting2"},          {33205, "CColorTest"},
        {33208, "CCombGroupCtrl"},       {33210, "CScenePollDlgSetting"},     {33211, "CScenseSavDialog"},
        {33219, "CCustomedTimeCtl"},     {33226, "CCameraCfgDlg"},            {33242, "CSceneManagrDialog"},
        {33326, "CSceneFileExport"},     {33328, "CScreenOperate"},           {33333, "CAdvPassword"},
        {33336, "CKorvaths500Config"},   {33352, "CHotkeyPanel"},             {33353, "CWindowConfig"},
        {33354, "CAppModulConfig"},      {33401, "CMultiScrControl"},         {33402, "CAlarmConfig"},
        {35404, "CChannelAudioMatrixSynMap"}, {35520, "CAboutSoft"},          {35523, "CInitMode"},
        {35524, "CAllVersion"},
    };
    for (const Case& c : cases)
        FakeDialog(QString::fromLatin1(c.dialog));
    for (const Case& c : cases) {
        // Cleared for each id, so the comparison demands exactly one dialog and the right one.
        m_ran.clear();
        EXPECT_TRUE(Router().SendCommand(c.id)) << c.id;
        EXPECT_EQ(m_ran, QStringList{QString::fromLatin1(c.dialog)}) << c.id;
    }
}

TEST_F(routing, TheScreenGroupCommandOpensTheDialogOfTheProcessorType)
{
    struct Case {
        int type;
        const char* dialog;
    };
    const Case cases[] = {{2, "CSimpleScrGroup"}, {4, "CSimpleScrGroup"}, {5, "CMixMatrixChanMap"}};
    FakeDialog("CSimpleScrGroup");
    FakeDialog("CMixMatrixChanMap");
    for (const Case& c : cases) {
        m_inputs.Set({.userType = 0, .processorType = c.type});
        m_ran.clear();
        EXPECT_TRUE(Router().SendCommand(33216)) << c.type;
        EXPECT_EQ(m_ran, QStringList{QString::fromLatin1(c.dialog)}) << c.type;
    }

    // The mixed matrix's map accepted: the source tree is built anew from what the processor
    // holds; cancelled, it stays as it was.
    CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
    m_inputs.Set({.userType = 0, .processorType = 5});
    for (const int result : {IDCANCEL, IDOK}) {
        FakeDialog("CMixMatrixChanMap", result);
        // Emptied before each run, so the count tells whether the tree was rebuilt: one top-level
        // item after OK, none after cancel.
        tree.clear();
        EXPECT_TRUE(Router().SendCommand(33216));
        EXPECT_EQ(result == IDOK ? 1 : 0, tree.topLevelItemCount()) << result;
    }
}

TEST_F(routing, ACommandItsRuleDisablesDoesNothingWhenItArrivesAnyway)
{
    struct Case {
        const char* what;
        int userType;
        uint id;
        const char* dialog;
    };
    const Case cases[] = {
        {"communication settings, operator", 1, 33200, "CCommunicateSetting"},
        {"advanced password, operator", 1, 33333, "CAdvPassword"},
        {"advanced password, advanced operator", 2, 33333, "CAdvPassword"},
        {"multi-device settings, locked administrator", 3, 33336, "CKorvaths500Config"},
        {"modules, advanced operator", 2, 33354, "CAppModulConfig"},
        {"hot keys, operator", 1, 33352, "CHotkeyPanel"},
        {"outside tools, operator", 1, 33112, "CExPlatformToolBox"},
        {"screen control, operator", 1, 33401, "CMultiScrControl"},
    };
    for (const Case& c : cases) {
        FakeDialog(QString::fromLatin1(c.dialog), IDOK);
        theApp.g_nLoginUserType = c.userType;
        m_ran.clear();
        EXPECT_FALSE(Router().SendCommand(c.id)) << c.what;
        EXPECT_TRUE(m_ran.isEmpty()) << c.what;
        // The same command for an administrator runs.
        theApp.g_nLoginUserType = 0;
        // The positive half shows that the refusal came from the user type and not from a missing
        // handler or dialog.
        EXPECT_TRUE(Router().SendCommand(c.id)) << c.what;
        EXPECT_EQ(m_ran, QStringList{QString::fromLatin1(c.dialog)}) << c.what;
    }

    // Disconnect while offline, connect while online.
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    EXPECT_FALSE(Router().SendCommand(33221));
    EXPECT_FALSE(LogText().contains(kDisconnectLine));
    // The flags are set by hand and no processor is running. Were the connect command to run, it
    // would show as a connect in progress, a finished signal or an HT_Connect call.
    m_frame->m_bOnline = m_frame->m_bLinkUp = 1;
    EXPECT_FALSE(Router().SendCommand(33220));
    EXPECT_FALSE(m_frame->IsConnecting());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 0);
}

TEST_F(routing, TheOnlineNoticeFollowsTheLinkOnIdlePassesOnly)
{
    m_frame->CreateOnlineMessageWnd();
    QSignalSpy shown(m_frame.get(), &CMainFrame::onlineStateShown);
    // Before the first connect request nothing is shown.
    EXPECT_FALSE(Router().QueryState(33221).m_bEnabled);
    // The rule was evaluated, yet no notice appeared: being offline is worth telling only after a
    // connection was asked for.
    EXPECT_TRUE(shown.isEmpty());

    m_frame->m_bConnectRequested = 1;
    // Queried for its side effect: evaluating the rule of the disconnect command is what shows the
    // notice.
    Router().QueryState(33221);
    ASSERT_EQ(shown.size(), 1);
    // takeFirst also empties the spy, so the checks that follow count only new notices.
    EXPECT_EQ(shown.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(m_frame->m_wndOnlineMessage.GetMessage(), QStringLiteral("设备掉线！\r\n"));
    // The same state again shows nothing more.
    Router().RunIdleUpdate();
    Router().QueryState(33221);
    EXPECT_TRUE(shown.isEmpty());

    // A greyed disconnect that arrives anyway shows nothing and disconnects nothing.
    EXPECT_FALSE(Router().SendCommand(33221));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(LogText().contains(kDisconnectLine));

    // Both flags go up together, as for a finished connect. The next query sees the changed state,
    // enables the command and shows the notice once more, now with 1.
    m_frame->m_bOnline = m_frame->m_bLinkUp = 1;
    EXPECT_TRUE(Router().QueryState(33221).m_bEnabled);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(m_frame->m_wndOnlineMessage.GetMessage(), QStringLiteral("设备连接成功！\r\n"));
}

TEST_F(routing, TheFrameStateReachesTheRules)
{
    struct Case {
        const char* what;
        std::function<void()> set;
        uint id;
        bool enabled;
        int check;
    };
    // Each case changes only what it names and then asks for one command's state. With the link up
    // but not yet online, connect and disconnect are both greyed, which is why that state appears
    // twice.
    const Case cases[] = {
        {"administrator offline", [] {}, 33220, true, 0},
        {"linked, not yet online", [this] { m_frame->m_bLinkUp = 1; }, 33220, false, 0},
        {"linked, not yet online", [this] { m_frame->m_bLinkUp = 1; }, 33221, false, 0},
        {"operator", [] { theApp.g_nLoginUserType = 1; }, 33205, false, 0},
        {"output-channel processor", [] { g_nProcessorType = 3; }, 33230, false, 0},
        {"platform mode", [] { theApp.g_PlatformLogin.nEnable = 1; }, 33210, false, 0},
        {"group 2 in cascade",
         [] {
             // The check mark belongs to the current group's mode, so both the group and its entry
             // in the mode table are set.
             g_nPanel = 2;
             g_nPanelMode[2] = 2;
         },
         33343, true, 1},
        {"power-off lock", [] { g_nPowerOffState = 1; }, 33331, false, 0},
        {"2K", [] { g_b4KMode = 0; }, 33348, true, 1},
        {"panel 3 enabled and current",
         [this] {
             g_nPanel = 3;
             m_frame->m_PanelConfig[3].bEnabled = 1;
         },
         33324, true, 1},
        {"left bank of the current group shown",
         [this] {
             // The mark needs a bank that exists and is shown: nBank gives it a size, bBank1 turns
             // it on.
             g_nPanel = 0;
             m_frame->m_PanelConfig[0].nBank[0] = 2;
             m_frame->m_PanelConfig[0].bBank1 = 1;
         },
         33227, true, 1},
    };
    for (const Case& c : cases) {
        // The user type, processor type, platform login and link flags are put back before each
        // case, because the cases change them for the whole process.
        theApp.g_nLoginUserType = 0;
        g_nProcessorType = 4;
        theApp.g_PlatformLogin.nEnable = 0;
        m_frame->m_bOnline = m_frame->m_bLinkUp = 0;
        c.set();
        const CCmdUI state = Router().QueryState(c.id);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.what;
        EXPECT_EQ(state.m_nCheck, c.check) << c.what;
        // The power-off lock and the panel settings are cleared after the query, so they do not
        // reach the next case. The current group and the modes are left for TearDown.
        g_nPowerOffState = 0;
        m_frame->m_PanelConfig[0] = tagPanelConfig();
        m_frame->m_PanelConfig[3] = tagPanelConfig();
    }
}

TEST_F(routing, FourKModeIsKeptInTheSettingsFile)
{
    struct Case {
        uint id;
        int b4K;
    };
    // Goes to 0, then 1, then 0 again, so the switch is seen in both directions whatever the mode
    // was at the start.
    for (const Case& c : {Case{33348, 0}, Case{33350, 1}, Case{33348, 0}}) {
        EXPECT_TRUE(Router().SendCommand(c.id));
        EXPECT_EQ(g_b4KMode, c.b4K);
        // The default is empty, so a key that was never written cannot pass for a stored 0.
        EXPECT_EQ(platform::GetPrivateProfileString("RunStatus", "4kmode", "", CMainFrame::SettingFilePath()),
                  QString::number(c.b4K));
        // The two commands behave like a pair of radio buttons: in mode 0 only 33348 is checked,
        // in mode 1 only 33350.
        EXPECT_EQ(Router().QueryState(33348).m_nCheck, c.b4K == 0 ? 1 : 0);
        EXPECT_EQ(Router().QueryState(33350).m_nCheck, c.b4K);
    }
}

TEST_F(routing, TheAdvancedPasswordSwitchesTheConfigurationLock)
{
    struct Case {
        const char* what;
        int userTypeBefore;
        int result;
        int configMode;
        int userTypeAfter;
    };
    // The dialog leaves its outcome in m_nConfigMode: 2 unlocks and gives user type 0, 1 locks and
    // gives type 3. The third case sets 2 as well but ends with cancel, so the type must stay 3.
    const Case cases[] = {
        {"unlocked", 3, IDOK, 2, 0},
        {"locked", 0, IDOK, 1, 3},
        {"cancelled", 3, IDCANCEL, 2, 3},
    };
    for (const Case& c : cases) {
        FakeDialog("CAdvPassword", c.result, [&c] { theApp.m_nConfigMode = c.configMode; });
        theApp.g_nLoginUserType = c.userTypeBefore;
        EXPECT_TRUE(Router().SendCommand(33333)) << c.what;
        EXPECT_EQ(theApp.g_nLoginUserType, c.userTypeAfter) << c.what;
    }
    // Locked, the menu keeps only the way back.
    EXPECT_EQ(MenuIds(), std::vector<uint>{33333});
}

TEST_F(routing, WindowCommands)
{
    // The look of any index; outside 0..3 it is the first.
    struct LookCase {
        uint id;
        int look;
    };
    // The look is the id minus 32969: 32972 gives 3 and 32970 gives 1. The id seven further on is
    // out of range and falls back to 0; since the look before it was 1, the 0 cannot be a
    // leftover.
    for (const LookCase& c : {LookCase{32972, 3}, LookCase{32970, 1}, LookCase{32969 + 7, 0}, LookCase{32969, 0}}) {
        // Called directly, so that the out-of-range id reaches the handler without depending on
        // the router.
        m_frame->OnApplicationLook(c.id);
        EXPECT_EQ(theApp.m_nApplicationLook, c.look) << c.id;
    }
    EXPECT_TRUE(Router().SendCommand(32971));
    EXPECT_EQ(theApp.m_nApplicationLook, 2);

    // The about command goes on to the framework's.
    int abouts = 0;
    // Puts a counter behind the framework's about id, so no real dialog opens and the forwarded
    // command can be counted.
    Router().AddCommand(57664, [&abouts] { ++abouts; });
    EXPECT_TRUE(Router().SendCommand(32951));
    EXPECT_EQ(abouts, 1);

    // The scene caption bar shows and hides.
    EXPECT_EQ(Router().QueryState(33225).m_nCheck, 1);
    EXPECT_TRUE(Router().SendCommand(33225));
    EXPECT_TRUE(m_frame->m_wndSceneCaptionBar.isHidden());
    EXPECT_EQ(Router().QueryState(33225).m_nCheck, 0);
    EXPECT_TRUE(Router().SendCommand(33225));
    EXPECT_EQ(Router().QueryState(33225).m_nCheck, 1);

    // Commands that do nothing run and change nothing.
    for (const uint id : {33145u, 33146u, 33233u, 33236u, 33349u, 33400u, 33431u})
        EXPECT_TRUE(Router().SendCommand(id)) << id;

    // Group modes of the current group.
    g_nPanel = 1;
    // Each mode is set and read back through the mark of its own command: cascade 2, design 4,
    // pass-through 1, window 0.
    for (const auto& [id, mode] : {std::pair{33343u, 2}, {33346u, 4}, {33330u, 1}, {33329u, 0}}) {
        EXPECT_TRUE(Router().SendCommand(id));
        EXPECT_EQ(g_nPanelMode[1], mode) << id;
        EXPECT_EQ(Router().QueryState(id).m_nCheck, 1) << id;
    }
    // Modes are kept per group, so group 0 must not follow the changes made to group 1.
    EXPECT_EQ(g_nPanelMode[0], 0);
}

// ---- The application menu and the ribbon -------------------------------------------------------------

namespace {

class menu : public FrameCommandsTest {};

}  // namespace

TEST_F(menu, TheApplicationMenuAppearsForAnAdministratorOnly)
{
    // A tool's menu id is 10 plus its number: tools 1 and 3 become 11 and 13. Tool 12 is out of
    // range and gets no item, so 22 is missing from the expected list.
    theApp.m_arrExtPlatforms = {{1, "Tool A", "/opt/a"}, {3, "Tool C", "/opt/c"}, {12, "Beyond", "/opt/x"}};
    const std::vector<uint> administrator = {33336, 33354, 33352, 33402, 35523, 33347, 33333, 33112, 11, 13};
    struct Case {
        int userType;
        std::vector<uint> ids;
    };
    // The administrator comes first and last, which shows that a rebuild restores the whole menu
    // after it was emptied and does not append to what is there.
    const Case cases[] = {{0, administrator}, {1, {}}, {2, {}}, {3, {33333}}, {0, administrator}};
    for (const Case& c : cases) {
        theApp.g_nLoginUserType = c.userType;
        m_frame->RebuildRibbon(2);
        EXPECT_EQ(MenuIds(), c.ids) << "user type " << c.userType;
    }
    // A frame built for an operator has none either.
    theApp.g_nLoginUserType = 1;
    // The user type is set before the frame is made, so this covers a menu that was never filled,
    // not one emptied by a rebuild. A new frame has no bars until BuildBars runs.
    m_frame = std::make_unique<CMainFrame>();
    BuildBars();
    EXPECT_TRUE(MenuIds().empty());
}

TEST_F(menu, TheModuleConfigurationRebuildsTheRibbonOnOkOnly)
{
    CRibbonCategory* before = m_frame->m_pCategories[0];
    FakeDialog("CAppModulConfig", IDCANCEL);
    EXPECT_TRUE(Router().SendCommand(33354));
    // The same category object is still there, so cancel did not rebuild the ribbon.
    EXPECT_EQ(m_frame->m_pCategories[0], before);

    FakeDialog("CAppModulConfig", IDOK);
    EXPECT_TRUE(Router().SendCommand(33354));
    EXPECT_NE(m_frame->m_pCategories[0], before);
    EXPECT_EQ(Ribbon().GetActiveCategory(), m_frame->m_pCategories[2]);
}

TEST_F(menu, TheMultiDeviceSettingsRefillTheControllerBox)
{
    FakeDialog("CKorvaths500Config", IDOK, [this] {
        // The dialog enabled a third controller and disabled the first.
        CDeviceList& devices = CDeviceList::GetInstance();
        // Copying controller 2 into slot 3 gives it an enabled entry. With controller 1 disabled,
        // 2 and 3 are left for the box.
        devices.EditDevice(3) = devices.GetDevice(2);
        devices.EditDevice(3).strName = "C3";
        devices.EditDevice(1).nEnable = 0;
    });
    EXPECT_TRUE(Router().SendCommand(33336));
    CRibbonComboBox* combo = Combo(33337);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    // The item data is the controller's number, not its position: row 0 now stands for controller
    // 2.
    EXPECT_EQ(combo->GetItemData(0), 2u);
    EXPECT_EQ(combo->GetItemData(1), 3u);
    EXPECT_EQ(combo->GetCurSel(), -1);  // the current controller is not among them
}

TEST_F(menu, TheMultiDeviceSettingsShowTheDeviceCountAndStoreTheTable)
{
    // The dialog is expected to show one row per counted device, so three here, although only two
    // controllers are set up.
    m_frame->m_nDeviceCount = 3;
    testsupport::ModalScript script;
    int rows = 0;
    // The step runs while the real dialog is open. SendCommand returns only after the dialog
    // closes, so the step must end by clicking OK.
    script.Then<CKorvaths500Config>([&](CKorvaths500Config* dialog) {
        CXListCtrl& list = dialog->List();
        // Read inside the step, because the list belongs to the dialog and is gone once the
        // command has returned.
        rows = list.GetItemCount();
        // Controller 1 withdrawn, a third one added on the network.
        list.SetCheckbox(0, 1, 0);
        for (int row : {0, 1})
            list.SetItemText(row, 4, "5000");
        list.SetItemText(2, 2, "C3");
        // Rows count from 0 and controllers from 1, so row 2 is controller 3. Column 1 holds the
        // enable box, followed by name, address and port.
        list.SetItemText(2, 3, "10.0.0.3");
        list.SetItemText(2, 4, "6000");
        list.SetCheckbox(2, 1, 1);
        dialog->OkButton()->click();
    });
    EXPECT_TRUE(Router().SendCommand(33336));
    // Confirms that the step ran. Without it, a dialog that never opened would show only as wrong
    // rows and devices.
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(rows, 3);
    CRibbonComboBox* combo = Combo(33337);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetItemData(0), 2u);
    EXPECT_EQ(combo->GetItemData(1), 3u);
    EXPECT_EQ(CDeviceList::GetInstance().GetDevice(3).strIP, "10.0.0.3");
    EXPECT_EQ(CDeviceList::GetInstance().GetDevice(3).nPort, 6000);
}

// ---- The language ---------------------------------------------------------------------------------------

namespace {

class language : public FrameCommandsTest {};

}  // namespace

TEST_F(language, ALanguageChangeRebuildsTheRibbonAndSetsTheCaption)
{
    // The language file as the product lays it (the program only reads it).
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Languages/English.ini"), "[Setting]\r\nQuorlinCaptionName=Video wall\r\n"));
    CRibbonCategory* before = m_frame->m_pCategories[2];
    CRibbonComboBox* combo = Combo(33118);
    ASSERT_NE(combo, nullptr);
    // Selecting only prepares the box; the language changes when the command of that box is sent
    // below.
    ASSERT_TRUE(combo->SelectItem(QStringLiteral("English")));

    EXPECT_TRUE(Router().SendCommand(33118));

    EXPECT_EQ(GetLanguageIndex(), 2);
    // The caption comes from the language file, and the frame adds the link state behind it.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Video wall[Disconnected]"));
    EXPECT_EQ(platform::GetPrivateProfileString("SoftWare", "Language", "", CMainFrame::SettingFilePath()),
              QStringLiteral("English"));
    EXPECT_NE(m_frame->m_pCategories[2], before);
    EXPECT_EQ(Ribbon().GetActiveCategory(), m_frame->m_pCategories[2]);
    EXPECT_EQ(frametest::TextOf(*m_frame, 33337), QStringLiteral("Controller"));
    // Looked up again, because the rebuild replaces the ribbon's contents and the earlier pointer
    // may no longer be used.
    ASSERT_NE(Combo(33118), nullptr);
    EXPECT_EQ(Combo(33118)->GetItem(Combo(33118)->GetCurSel()), QStringLiteral("English"));
    // The menu follows the language too, once.
    EXPECT_EQ(MenuIds().size(), 8u);
    EXPECT_EQ(Ribbon().GetApplicationMenu()->actions().first()->text(), QStringLiteral("Multiple devices"));
}

TEST_F(language, NoSelectionChangesNothing)
{
    CRibbonCategory* before = m_frame->m_pCategories[2];
    const QString title = m_frame->windowTitle();
    // An index of -1 clears the selection. The command still runs and returns true, but must find
    // no language to switch to.
    Combo(33118)->SelectItem(-1);
    EXPECT_TRUE(Router().SendCommand(33118));
    EXPECT_EQ(m_frame->m_pCategories[2], before);
    EXPECT_EQ(m_frame->windowTitle(), title);
}

// ---- The link ---------------------------------------------------------------------------------------------

namespace {

class connection : public FrameCommandsTest {};

}  // namespace

TEST_F(connection, DisconnectWhileOfflineStillRunsAndLogs)
{
    g_bScenePolling = 1;
    // Called directly, since the router refuses the disconnect command while offline. The function
    // itself must still stop scene polling, tell a connect thread to stop and write the log line.
    m_frame->Disconnect();
    EXPECT_EQ(m_frame->m_bOnline, 0);
    EXPECT_EQ(m_frame->m_bLinkUp, 0);
    EXPECT_EQ(g_bScenePolling, 0);
    EXPECT_EQ(g_bStopConnectThread, 1);
    EXPECT_TRUE(LogText().contains(kDisconnectLine));
}

TEST_F(connection, ChoosingAnotherControllerConnectsToIt)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    // Only controller 2 gets the simulator's port, so a successful connect proves that the newly
    // chosen controller was used.
    UseControllers({{.nId = 1, .nType = 4}, {.nId = 2, .nType = 4, .nPort = m_sim.Port()}}, 1);
    // The box was filled in SetUp from the earlier device list and has to be refilled after the
    // change.
    m_frame->FillControllerCombo();
    CRibbonComboBox* combo = Combo(33337);
    ASSERT_NE(combo, nullptr);
    // A marker: choosing the same controller must leave group 3 current, while a real change
    // returns to group 0.
    g_nPanel = 3;

    // The current controller again: nothing.
    ASSERT_TRUE(combo->SelectItem(0));
    EXPECT_TRUE(Router().SendCommand(33337));
    EXPECT_FALSE(m_frame->IsConnecting());
    EXPECT_EQ(g_nPanel, 3);

    // Set up before the command, so that the end of the connect cannot be missed.
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    ASSERT_TRUE(combo->SelectItem(1));
    EXPECT_TRUE(Router().SendCommand(33337));
    // Row 1 of the box is controller 2, since the rows count from 0 and the controllers from 1.
    EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 2);
    EXPECT_EQ(g_nPanel, 0);
    EXPECT_EQ(m_frame->m_strControllerDir, CMainFrame::ControllerDir(2));
    EXPECT_TRUE(LogText().contains(kDisconnectLine));
    ASSERT_TRUE(WaitForEnd(finished));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 1);
    // One call in all, so choosing the current controller again did not connect either.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_Connect")), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
}

TEST_F(connection, AControllerChosenDuringAConnectGivesItUpFirst)
{
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}, {.nId = 2, .nType = 4, .nPort = m_sim.Port()}}, 1);
    m_frame->FillControllerCombo();
    QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
    m_frame->OnConnectRequest();
    // The case needs a connect still in progress. Had it already ended, the switch below would
    // happen at once.
    ASSERT_TRUE(m_frame->IsConnecting());

    ASSERT_TRUE(Combo(33337)->SelectItem(1));
    // The command is accepted but only noted: the current controller stays 1 until the running
    // connect has ended.
    EXPECT_TRUE(Router().SendCommand(33337));
    // Nothing of the old controller's connect is replaced under it.
    EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 1);

    // The old controller's connect ends first, given up: offline, and not told as failed.
    ASSERT_TRUE(WaitForEnd(finished));
    // Taking the signal out leaves the spy empty, so the next one read below belongs to the new
    // controller's connect.
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 2);
    // The new controller's connect follows.
    ASSERT_TRUE(WaitForEnd(finished));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(m_frame->m_bOnline, 1);
}
