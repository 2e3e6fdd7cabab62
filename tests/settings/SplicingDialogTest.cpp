/*
 * Drives the splicing settings dialog against a simulated processor and checks what reaches the
 * processor, the setting file, the frame's records and the view. The fixture starts the simulator,
 * links to it and fills four wall records, which a fake context lends to the dialog. Tests then
 * edit pages and boxes, close the dialog with accept or reject, and read the simulator's call log
 * and state. The processor type, current timings and window counts are process-wide globals, so
 * tests set the values they depend on and the fixture puts several of them back afterwards.
 */
#include "app/DialogResult.h"
#include "app/OperatorNotice.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "platform/Profile.h"
#include "settings/PingJieSettings.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "PageFixture.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSlider>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using settingstest::kGroupScenesDate;

// Fills the %1 of the section names, so "Dev_%1_OutResolution" is read as "Dev_2_OutResolution".
// The OK test writes that section by hand and has to change along with this number.
constexpr int kController = 2;
const char kSetting[] = "Controllers/Config/setting.ini";

// Stands in for the frame: it lends out the records and the file path, and notes each view request
// as text. One list for all the requests lets a test compare the order between different kinds of
// call.
class TestSplicingContext : public ISplicingContext {
public:
    // Returns the array itself, not a copy, so what the dialog writes on OK is what the tests read
    // in records. The context must therefore outlive the dialog.
    tagPanelConfig* PanelConfigs() override { return records; }
    QString SettingFile() const override { return file; }
    int ControllerIndex() const override { return kController; }
    void ResetAllWindows() override { calls << "reset"; }
    void BuildGroupGeometry(int panel) override { calls << QStringLiteral("build %1").arg(panel); }
    void CenterGroupInView(int panel) override { calls << QStringLiteral("center %1").arg(panel); }
    void ReloadScenes(int group) override { calls << QStringLiteral("scenes %1").arg(group); }

    tagPanelConfig records[4] = {};
    QString file;
    QStringList calls;
};

class splicing_dialog : public settingstest::PageFixture {
protected:
    // The order matters: the simulator has to be running before RolePort can find the port the
    // link needs. A failed ASSERT skips the test body, but TearDown still runs, so it has to cope
    // with a half-built fixture.
    void SetUp() override
    {
        PageFixture::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("splicing.json")));
        m_link = std::make_unique<settingstest::ProcessorLink>(RolePort("processor"));
        ASSERT_TRUE(m_link->Connected());
        // With a count of 1 the box of a wall the processor reports as off can still be changed;
        // with 0 it is greyed. Tests that switch wall 2 rely on this.
        g_nOstrelCount = 1;
        m_context.file = m_folder.File(kSetting);
        for (int wall = 0; wall < 4; ++wall) {
            m_context.records[wall] = SplicedRecord();
            // Walls 0 and 1 start on, walls 2 and 3 off. The expected call lists follow from this:
            // a wall that is on gets its grid sent, a wall that is off just its enable state.
            m_context.records[wall].bEnabled = wall < 2 ? 1 : 0;
            g_CurOutputTiming[wall] = Timing(60);
        }
        // Comes last, so the calls made while connecting stay out of the lists the tests compare.
        m_sim.ResetCalls();
    }
    void TearDown() override
    {
        // Handle 0 is a valid login and -1 stands for none, hence the comparison with zero. The
        // logout precedes client_uninit, while the client is still initialised.
        if (g_nClientSdkHandle >= 0)
            ClientSDK::client_logout(g_nClientSdkHandle);
        ClientSDK::client_uninit();
        g_nClientSdkHandle = -1;
        theApp.g_strControlIID.clear();
        m_link.reset();
        // Puts back the counts read when the fixture was constructed, since later tests in the
        // same process see the same globals.
        g_nOstrelCount = m_nOstrelCount;
        g_nWallCount = m_nWallCount;
        for (int wall = 0; wall < 4; ++wall) {
            g_CurOutputTiming[wall] = tagRESOLUTION_TIMING();
            CSceneStore::GetInstance()->SetWallOutputParam(wall, 0);
        }
        PageFixture::TearDown();
    }

    // The port a role of the scenario listens on ("LISTEN processor 127.0.0.1:40123").
    int RolePort(const QString& role) const
    {
        for (const QString& line : m_sim.Announced()) {
            const QStringList words = line.split(' ');
            if (words.size() == 3 && words[0] == "LISTEN" && words[1] == role)
                return words[2].section(':', 1).toInt();
        }
        // ASSERT macros return without a value and cannot be used in a function that returns int,
        // so the failure is recorded and 0 goes back to the caller.
        ADD_FAILURE() << "no " << role.toStdString() << " in the scenario";
        return 0;
    }

    // The processor's group as the simulator holds it.
    QJsonObject Group(int group)
    {
        return m_sim.ProcessorGroup(group);
    }

    // The output-setting calls the processor received, in order.
    QStringList SetCalls()
    {
        // The prefix keeps out reads such as status queries and also the platform's client_ calls,
        // so a wall switched through the platform leaves no entry here.
        return m_sim.CallsStartingWith(QStringLiteral("HT_Set"));
    }

    // Reads one key of a wall: section "Dev_%1_OutComb", wall 1 and key "comb_internal" become
    // panel_1_comb_internal in Dev_2_OutComb. The default "(none)" tells a missing key from an
    // empty one.
    QString Key(const char* section, int wall, const char* key)
    {
        return platform::GetPrivateProfileString(QString::fromLatin1(section).arg(kController),
                                                 QStringLiteral("panel_%1_%2").arg(wall).arg(key), "(none)",
                                                 m_context.file);
    }
    // Adds up the wall's keys over both sections. The underscore closing the prefix keeps panel_1_
    // from also matching a name like panel_10_.
    int KeysOfWall(int wall)
    {
        int count = 0;
        for (const char* section : {"Dev_%1_OutResolution", "Dev_%1_OutComb"})
            for (const QString& key : platform::GetPrivateProfileKeyNames(QString::fromLatin1(section).arg(kController),
                                                                         m_context.file))
                count += key.startsWith(QStringLiteral("panel_%1_").arg(wall)) ? 1 : 0;
        return count;
    }

    // Takes rows before columns, the order used in the prompts and in comb_internal. The values
    // are text, so a test can type a grid the dialog has to refuse.
    static void SetPageGrid(CPingJieSettings& dialog, int wall, const char* rows, const char* cols)
    {
        SetText(*dialog.Page(wall), 1187, rows);
        SetText(*dialog.Page(wall), 1189, cols);
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<settingstest::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
    TestSplicingContext m_context;

private:
    // Initialisers run while the fixture is being constructed, before SetUp changes the globals,
    // so these hold the values from before the test.
    int m_nOstrelCount = g_nOstrelCount;
    int m_nWallCount = g_nWallCount;
};

TEST_F(splicing_dialog, FourWallsGetFourPagesTheMixedMatrixOneAndOtherProcessorsNone)
{
    struct Case {
        int type;
        QStringList tabs;
    };
    // Types 4 and 2 get a page per wall, type 5 a single page without a number, and type 3 no page
    // at all.
    const Case cases[] = {
        {4, {"拼接设置 1", "拼接设置 2", "拼接设置 3", "拼接设置 4"}},
        {2, {"拼接设置 1", "拼接设置 2", "拼接设置 3", "拼接设置 4"}},
        {5, {"拼接设置"}},
        {3, {}},
    };
    for (const Case& c : cases) {
        g_nProcessorType = c.type;
        CPingJieSettings dialog(m_context);
        QStringList tabs;
        for (int i = 0; i < dialog.TabWindow()->count(); ++i)
            tabs << dialog.TabWindow()->tabText(i);
        EXPECT_EQ(c.tabs, tabs) << c.type;
        // Group 3 is unknown to the processor: its box is not offered.
        for (int wall = 0; wall < 4; ++wall)
            EXPECT_EQ((c.type != 4 && c.type != 2) || wall == 3, dialog.EnableBox(wall)->isHidden())
                << c.type << " box " << wall;
    }

    // Another processor type: OK closes without a device call or a key.
    g_nProcessorType = 3;
    CPingJieSettings dialog(m_context);
    // Cleared after the dialog is built, so the empty list below speaks for accept alone.
    m_sim.ResetCalls();
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(SetCalls().isEmpty());
    EXPECT_FALSE(QFile::exists(m_context.file));
    EXPECT_TRUE(m_context.calls.isEmpty());
}

TEST_F(splicing_dialog, TheFirstWallIsAlwaysOnAndTheOthersAreOfferedByTheProcessor)
{
    // Wall 1 reports enabled, wall 2 disabled, wall 3 is unknown to the processor.
    struct Case {
        int ostrel;
        int wall;
        bool shown;
        bool enabled;
    };
    // With a count of 0 a box is enabled just when the processor reports its wall on: wall 1 yes,
    // wall 2 no. With 1 the boxes listed are enabled, even the hidden one of wall 3.
    const Case cases[] = {
        {0, 1, true, true}, {0, 2, true, false}, {0, 3, false, false},
        {1, 1, true, true}, {1, 2, true, true},  {1, 3, false, true},
    };
    g_nProcessorType = 4;
    // The record says on while the processor says off for wall 2, so the last check shows that the
    // tick comes from the record.
    m_context.records[2].bEnabled = 1;
    for (const Case& c : cases) {
        g_nOstrelCount = c.ostrel;
        CPingJieSettings dialog(m_context);
        EXPECT_TRUE(dialog.EnableBox(0)->isChecked());
        EXPECT_FALSE(dialog.EnableBox(0)->isEnabled());
        QCheckBox* box = dialog.EnableBox(c.wall);
        // Uses isHidden because the dialog is never shown: isVisible would be false for every
        // child, whatever the dialog decided.
        EXPECT_EQ(c.shown, !box->isHidden()) << "ostrel " << c.ostrel << " wall " << c.wall;
        EXPECT_EQ(c.enabled, box->isEnabled()) << "ostrel " << c.ostrel << " wall " << c.wall;
        EXPECT_EQ(m_context.records[c.wall].bEnabled != 0, box->isChecked()) << "the record says";
    }
}

TEST_F(splicing_dialog, OkAppliesEachEnabledWallInTurnAndStoresItsKeys)
{
    g_nProcessorType = 4;
    // Wall 2 is on at the processor and has keys of its own from before.
    ASSERT_EQ(1, HT_SetScreenWallEnableStatus(g_lDeviceHandle, 2, 1));
    // A key left from an earlier save. The 7 must still be there after the OK, because a wall that
    // is switched off has its keys left alone.
    ASSERT_TRUE(m_folder.Write(kSetting, "[Dev_2_OutResolution]\r\npanel_2_selected=7\r\n"));
    m_context.records[2].bEnabled = 1;
    // The record starts at 2 by 2 and the page is set to 3 rows by 4 columns, so a 4 found later
    // can only have come from the page.
    m_context.records[1].nCols = 2;
    m_context.records[1].nRows = 2;
    CPingJieSettings dialog(m_context);
    dialog.EnableBox(2)->setChecked(false);
    SetPageGrid(dialog, 1, "3", "4");
    // Control 1192 holds the horizontal gap and 1946 the window count. The negative gap has to
    // come through with its sign, both at the processor and in the file.
    SetText(*dialog.Page(1), 1192, "-16");
    SetText(*dialog.Page(1), 1946, "20");
    // The enable call made above as preparation would otherwise head the expected list.
    m_sim.ResetCalls();

    dialog.accept();
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << m_prompts.Texts().join("|").toStdString();
    // Eight calls in wall order: walls 0 and 1 take enable state, grid and timing, which makes
    // six, and walls 2 and 3 take the enable state alone.
    EXPECT_EQ((QStringList{"HT_SetScreenWallEnableStatus", "HT_SetCombMode", "HT_SetScreenWallResolution2",
                           "HT_SetScreenWallEnableStatus", "HT_SetCombMode", "HT_SetScreenWallResolution2",
                           "HT_SetScreenWallEnableStatus", "HT_SetScreenWallEnableStatus"}),
              SetCalls());

    // The processor holds what was sent.
    const QJsonObject g1 = Group(1);
    EXPECT_EQ(4, g1.value("cols").toInt());
    EXPECT_EQ(3, g1.value("rows").toInt());
    EXPECT_EQ(-16, g1.value("gapH").toInt());
    EXPECT_EQ(1920, g1.value("resolution").toObject().value("width").toInt());
    EXPECT_EQ(20, g1.value("resolution").toObject().value("mode").toInt()) << "the window count";
    EXPECT_EQ(0, Group(2).value("enabled").toInt()) << "a cleared box switches the wall off";
    // Switching the wall off leaves its grid at the processor as it was.
    EXPECT_EQ(2, Group(2).value("cols").toInt());
    EXPECT_EQ(1, g_CurOutputTiming[1].nId);
    EXPECT_EQ(2200, g_CurOutputTiming[1].nPixelRate);

    // Nine keys for walls 0 and 1; wall 2 keeps its own, wall 3 has none.
    EXPECT_EQ(9, KeysOfWall(0));
    EXPECT_EQ(9, KeysOfWall(1));
    EXPECT_EQ(1, KeysOfWall(2));
    EXPECT_EQ("7", Key("Dev_%1_OutResolution", 2, "selected"));
    EXPECT_EQ(0, KeysOfWall(3));
    // The fields are rows, columns, a value that stays 0 here, and the horizontal gap, so 3 rows
    // by 4 columns with gap -16 reads "3,4,0,-16".
    EXPECT_EQ("3,4,0,-16", Key("Dev_%1_OutComb", 1, "comb_internal"));
    EXPECT_EQ("5760x2160", Key("Dev_%1_OutResolution", 1, "DevScreenWall_W_H"));

    // The frame's records take the pages, and the view is laid out again, the current wall last.
    const tagPanelConfig& r1 = m_context.records[1];
    EXPECT_EQ(4, r1.nCols);
    EXPECT_EQ(20, r1.nResolutionMode);
    // The window count is kept in three places, which must agree after an OK: the processor's
    // mode, the wall's record and the scene store.
    EXPECT_EQ(20, CSceneStore::GetInstance()->GetWallOutputParam(1));
    EXPECT_EQ(0, m_context.records[2].bEnabled);
    EXPECT_EQ((QStringList{"reset", "build 1", "build 2", "build 3", "build 0", "center 0"}), m_context.calls);

    // The frame's loader reads the keys back into the same fields.
    CMainFrame frame;
    frame.m_strSettingFile = m_context.file;
    frame.LoadSettings(kController);
    for (int wall = 0; wall < 2; ++wall) {
        // Both are copies, so levelling the three fields the loader skips changes neither the
        // frame nor the context, and the comparison covers the remaining fields.
        tagPanelConfig stored = m_context.records[wall];
        tagPanelConfig loaded = frame.m_PanelConfig[wall];
        // The loader does not read the refresh rate, the window count or the enable flag.
        loaded.nResolutionParam = stored.nResolutionParam;
        loaded.nResolutionMode = stored.nResolutionMode;
        loaded.bEnabled = stored.bEnabled;
        EXPECT_TRUE(loaded == stored) << "wall " << wall;
    }
}

TEST_F(splicing_dialog, ARefusedWallStopsTheApplyAndKeepsTheWallsBefore)
{
    g_nProcessorType = 4;
    // Group 1 unknown to the processor: its grid is refused.
    ASSERT_TRUE(m_folder.Write("world.json", R"({"processor": {"machine": "dual_mode", "groups": [
        {"group": 0, "enabled": 1, "cols": 3, "rows": 2}, {"group": 2, "enabled": 0, "cols": 2, "rows": 1}]}})"));
    // Replaces the scenario's groups with 0 and 2, so wall 0 goes through and wall 1 is the first
    // to fail.
    ASSERT_TRUE(m_sim.Load(m_folder.File("world.json")));

    CPingJieSettings dialog(m_context);
    SetPageGrid(dialog, 1, "2", "3");
    // Has to be shown first: a dialog that was never shown is not visible either, and the check
    // that it stays open would fail.
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    ASSERT_EQ(1, m_prompts.Texts().size());
    EXPECT_EQ("系统不支持该设置:\n组合方式错误:2X3", m_prompts.Texts()[0]);
    // Keys are written wall by wall as the processor accepts them, so a refusal at wall 1 finds
    // the nine keys of wall 0 already in the file.
    EXPECT_EQ(9, KeysOfWall(0)) << "the wall before stays saved";
    EXPECT_EQ(0, KeysOfWall(1));
    EXPECT_EQ(3, Group(0).value("cols").toInt());
    EXPECT_TRUE(m_context.calls.isEmpty()) << "the records and the view wait for a full OK";
}

TEST_F(splicing_dialog, APageWithoutAUsableGridOrTimingIsNotSent)
{
    struct Case {
        const char* rows;
        const char* cols;
        int position;
        QString text;
    };
    // The first two rows fail on the grid, with 0 outputs and with 12 x 13 = 156. The third has a
    // good grid and fails on its timing, so its text lacks the words about the grid.
    const Case cases[] = {
        {"0", "3", 3, "系统不支持该设置:\n组合方式错误:0X3"},
        {"12", "13", 3, "系统不支持该设置:\n组合方式错误:12X13"},
        {"2", "3", 2, "系统不支持该设置:\n2X3"},  // the table has no entry of id 2
    };
    g_nProcessorType = 4;
    for (const Case& c : cases) {
        // The recorder lives as long as the fixture, so without this the prompts of earlier cases
        // would add to the exact list compared below.
        m_prompts.Forget();
        CPingJieSettings dialog(m_context);
        SetPageGrid(dialog, 1, c.rows, c.cols);
        // Position 3 leaves the timing usable, so the grid is the one thing wrong in the first two
        // cases.
        qobject_cast<QSlider*>(dialog.Page(1)->GetDlgItem(1185))->setValue(c.position);
        m_sim.ResetCalls();
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result()) << c.text.toStdString();
        EXPECT_EQ(QStringList{c.text}, m_prompts.Texts());
        // Wall 0 goes through with three calls. Wall 1 gets its enable state before its page is
        // checked, and then the apply stops: no grid for wall 1 and nothing for walls 2 and 3.
        EXPECT_EQ((QStringList{"HT_SetScreenWallEnableStatus", "HT_SetCombMode", "HT_SetScreenWallResolution2",
                               "HT_SetScreenWallEnableStatus"}),
                  SetCalls())
            << c.text.toStdString();
    }
}

TEST_F(splicing_dialog, TheWindowBudgetHoldsInDirectModeOnly)
{
    g_nProcessorType = 4;
    // Walls 0 and 1 together ask for 60 + 50 = 110 windows, which is over the limit in direct
    // mode.
    m_context.records[0].nResolutionMode = 60;
    m_context.records[1].nResolutionMode = 50;
    {
        CPingJieSettings dialog(m_context);
        SetText(*dialog.Page(0), 1946, "60");
        SetText(*dialog.Page(1), 1946, "50");
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(QStringList{"窗口的数量超过最大值!"}, m_prompts.Texts());
        // The budget is checked over all walls before the first one is sent, so no wall is left
        // half applied.
        EXPECT_TRUE(SetCalls().isEmpty());
    }

    // The upper platform counts windows itself; it switches the walls, the processor takes the
    // grids and timings.
    clientsdk::Timeouts t;
    t.nConnectMs = 2000;
    t.nReplyMs = 2000;
    clientsdk::SetTimeouts(t);
    ClientSDK::client_init();
    // Kept in the global handle, through which TearDown logs out again.
    g_nClientSdkHandle = ClientSDK::client_login("127.0.0.1", RolePort("platform"), "op", "secret");
    ASSERT_GE(g_nClientSdkHandle, 0);
    theApp.g_strControlIID = "P-SPLICE";
    theApp.g_PlatformLogin.nEnable = 1;
    m_prompts.Forget();
    CPingJieSettings dialog(m_context);
    dialog.EnableBox(1)->setChecked(false);
    dialog.EnableBox(2)->setChecked(true);
    // Wall 0 still asks for 60, so the sum is at least 60 + 90 = 150. That is more than the 110
    // refused above, yet the OK has to pass.
    SetText(*dialog.Page(2), 1946, "90");
    m_sim.ResetCalls();
    dialog.accept();
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << m_prompts.Texts().join("|").toStdString();
    // One call for each of the four walls, those being switched off included.
    EXPECT_EQ(4, m_sim.CallCount("client_enable_screen"));
    QJsonArray walls;
    // Each device overwrites the list, so the walls of the last device are the ones compared.
    for (const QJsonValue& d : m_sim.Platform().value("devices").toArray())
        walls = d.toObject().value("walls").toArray();
    std::vector<int> statuses;
    for (const QJsonValue& w : walls)
        statuses.push_back(w.toObject().value("status").toInt());
    // The index is the wall: 0 is fixed on, 1 was cleared, 2 was ticked, and 3 was off from the
    // start.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 0}), statuses);
    EXPECT_EQ((QStringList{"HT_SetCombMode", "HT_SetScreenWallResolution2", "HT_SetCombMode",
                           "HT_SetScreenWallResolution2"}),
              SetCalls())
        << "the grids and timings of walls 0 and 2 through the library, no enable state";
    EXPECT_EQ(0, m_context.records[1].bEnabled);
    EXPECT_EQ(1, m_context.records[2].bEnabled);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(splicing_dialog, TheMixedMatrixStoresItsOneWallUnderWallZero)
{
    g_nProcessorType = 5;
    g_nWallCount = 1;
    // The current panel is 2 while the keys, record and timing are expected under 0, so a mix-up
    // of the two indices would show.
    g_nPanel = 2;
    m_context.records[2].nCols = 4;
    m_context.records[2].nGapH = 8;
    CPingJieSettings dialog(m_context);
    EXPECT_EQ("4", PageFixture::Text(*dialog.Page(0), 1189)) << "the page shows the current panel's record";
    dialog.accept();
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << m_prompts.Texts().join("|").toStdString();
    EXPECT_EQ(QStringList{"HT_SetScreenWallResolution2"}, SetCalls()) << "the mixed matrix takes no grid";
    EXPECT_EQ(9, KeysOfWall(0));
    EXPECT_EQ(0, KeysOfWall(2));
    EXPECT_EQ("5760x2160", Key("Dev_%1_OutResolution", 0, "DevScreenWall_W_H"));
    EXPECT_EQ("2,4,0,8", Key("Dev_%1_OutComb", 0, "comb_internal"));
    EXPECT_EQ(4, m_context.records[0].nCols);
    EXPECT_EQ(8, m_context.records[0].nGapH);
    EXPECT_EQ(0, g_CurOutputTiming[0].nId);
    EXPECT_EQ(1920, g_CurOutputTiming[0].nDeLength);
    // Unlike the four-wall path, the scenes are reloaded first, and wall 0 is the only one built.
    EXPECT_EQ((QStringList{"scenes 0", "reset", "build 0", "center 0"}), m_context.calls);

    // A refused timing is reported, and nothing is stored.
    m_sim.Refuse("HT_SetScreenWallResolution2");
    // The first OK wrote this file. It has to go, or its presence would say nothing about the
    // refused OK.
    QFile::remove(m_context.file);
    CPingJieSettings refused(m_context);
    refused.accept();
    EXPECT_NE(QDialog::Accepted, refused.result());
    EXPECT_EQ(QStringList{"设备不支持,显示预案设置错误"}, m_prompts.Texts());
    EXPECT_FALSE(QFile::exists(m_context.file));
}

// The processor takes the walls before their keys are written: an OK whose file write fails
// closes with the walls in force and in the frame's records, and tells that the keys are kept in
// the program; the next OK, whose pages show those records, writes them.
TEST_F(splicing_dialog, AnOkTheFileDoesNotTakeIsToldAsKeptAndTheNextOkWritesTheWalls)
{
    QStringList told;
    int cleared = 0;
    // The handler refers to the two locals above, so the previous one is kept and put back before
    // they go out of scope.
    OperatorNoticeHandler before = SetOperatorNoticeHandler([&](const tagOperatorNotice& notice, bool succeeded) {
        // Other notices may pass through the same handler; filtering leaves the counts to failures
        // of the store.
        if (notice.failure != DeviceFailure::StoreNotWritten && notice.failure != DeviceFailure::StoreNotSaved)
            return;
        if (succeeded)
            ++cleared;
        else
            told << DeviceFailureText(notice, 2);
    });
    g_nProcessorType = 4;
    // A folder in the file's place: the tests run as root, whom no permission stops.
    ASSERT_TRUE(QDir().mkpath(m_context.file));
    {
        CPingJieSettings dialog(m_context);
        SetPageGrid(dialog, 1, "3", "4");
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    EXPECT_EQ(4, Group(1).value("cols").toInt()) << "the processor took the wall";
    EXPECT_EQ(4, m_context.records[1].nCols) << "and the frame's records hold it";
    ASSERT_EQ(1, told.size()) << "the write that failed is told";
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(m_context.file)) && told[0].contains("kept in the program"))
        << told[0].toStdString();

    // Clears the path, so the next write can create a file there. rmdir succeeds only on an empty
    // folder, so it also shows that nothing was put inside.
    ASSERT_TRUE(QDir().rmdir(m_context.file));
    {
        CPingJieSettings dialog(m_context);
        // Nothing is typed into this dialog, so the grid found in the file must have come from the
        // records.
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    EXPECT_EQ("3,4,0,0", Key("Dev_%1_OutComb", 1, "comb_internal")) << "the next OK writes the wall it held";
    EXPECT_EQ(9, KeysOfWall(0));
    EXPECT_EQ(1, told.size());
    EXPECT_EQ(1, cleared) << "the notice goes with the good write";
    SetOperatorNoticeHandler(std::move(before));
}

TEST_F(splicing_dialog, CancelSendsTheStoredEnableStateAndGridAgain)
{
    g_nProcessorType = 4;
    // The count goes into the scene store, and the cancel has to bring it to the processor as mode
    // 24, even though no timing call is sent.
    CSceneStore::GetInstance()->SetWallOutputParam(0, 24);
    m_context.records[0].nCols = 4;
    m_context.records[0].nRows = 1;
    m_context.records[0].nGapH = 8;
    CPingJieSettings dialog(m_context);
    // The page asks for 5 by 5 while the record holds 1 row by 4 columns, so the processor's grid
    // tells which of them was sent.
    SetPageGrid(dialog, 0, "5", "5");
    dialog.EnableBox(1)->setChecked(false);
    m_sim.ResetCalls();
    dialog.reject();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    // Walls 0 and 1 are on in the records and get enable state and grid; walls 2 and 3 get the
    // enable state alone. That makes 2 x 2 + 2 = 6 calls.
    EXPECT_EQ((QStringList{"HT_SetScreenWallEnableStatus", "HT_SetCombMode", "HT_SetScreenWallEnableStatus",
                           "HT_SetCombMode", "HT_SetScreenWallEnableStatus", "HT_SetScreenWallEnableStatus"}),
              SetCalls());
    const QJsonObject g0 = Group(0);
    EXPECT_EQ(4, g0.value("cols").toInt());
    EXPECT_EQ(1, g0.value("rows").toInt());
    EXPECT_EQ(8, g0.value("gapH").toInt());
    EXPECT_EQ(24, g0.value("resolution").toObject().value("mode").toInt());
    EXPECT_EQ(1, Group(1).value("enabled").toInt()) << "the stored state, not the box";
    EXPECT_FALSE(QFile::exists(m_context.file));
    CSceneStore::GetInstance()->SetWallOutputParam(0, 0);
}

TEST_F(splicing_dialog, EscapeIsCancelAndTheFrameCommandOpensTheDialog)
{
    g_nProcessorType = 4;
    CPingJieSettings dialog(m_context);
    dialog.show();
    testsupport::WriteWindowPicture(dialog, "splicing-dialog.png");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog.result());

    CMainFrame frame;
    // Set again after the frame is built, so the four pages expected below do not depend on what
    // its constructor leaves in the global.
    g_nProcessorType = 4;
    RegisterFrameDialogs();
    testsupport::ModalScript script;
    // The step has to be queued before RunFrameDialog, which returns once the dialog is closed.
    // The step's reject is what closes it and yields IDCANCEL.
    script.Then<CPingJieSettings>([](CPingJieSettings* d) {
        EXPECT_EQ(4, d->TabWindow()->count());
        d->reject();
    });
    EXPECT_EQ(IDCANCEL, RunFrameDialog("CPingJieSettings", &frame));
    // Shows that the step really ran; without it, an IDCANCEL from a dialog that never opened
    // would pass.
    EXPECT_EQ(1, script.Done());
}

}  // namespace
