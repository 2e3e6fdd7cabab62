// The splice-screen resolution dialogs against the simulated processor: what reaches the
// processor, the frame's record and setting.ini, the keep-or-revert countdown, and the refusals.
#include "app/DeviceList.h"
#include "frame/settings/FrameSpliceScreenContext.h"
#include "frame/MainFrame.h"
#include "settings/PinjieOne.h"
#include "settings/SplitOnePinjieSetting.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "frame/wall/FrameWallView.h"
#include "SpliceScreenFixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

using settingstest::Control;
using settingstest::SpliceScreenFixture;

// Group 0 of one screen at 1280 x 720, 60 Hz, holding two windows; the single splicer at the same.
constexpr char kSpliceScreenScenario[] = R"({"processor": {"machine": "dual_mode",
    "splitOne": {"width": 1280, "height": 720, "refresh": 60},
    "groups": [{"group": 0, "cols": 1, "rows": 1,
        "resolution": {"mode": 16, "lineRate": 750, "pixelRate": 1650, "refreshRate": 60, "hFrontPorch": 110,
                       "vFrontPorch": 5, "height": 720, "width": 1280, "hSyncWidth": 40, "vSyncWidth": 5,
                       "hPolarity": 1, "vPolarity": 1},
        "windows": [{"id": 1, "card": 1, "rect": [0, 0, 639, 359]},
                    {"id": 2, "card": 1, "rect": [640, 360, 1279, 719]}]}]}})";

// Runs the dialogs against a simulated processor process. The tests compare three places that have
// to agree after a change: the simulator's state, panel record 0 of the context and the settings
// file.
class splice_screen_dialog : public SpliceScreenFixture {
protected:
    void SetUp() override
    {
        // The base comes first, since it prepares the tables and globals that the dialogs read.
        // The scenario file has to exist before the simulator starts, and the link needs the
        // simulator's port.
        SpliceScreenFixture::SetUp();
        ASSERT_TRUE(m_folder.Write("world.json", kSpliceScreenScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File("world.json")));
        m_link = std::make_unique<settingstest::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        // Drops the calls recorded up to here, so that a test sees just what its dialogs send.
        m_sim.ResetCalls();
    }
    void TearDown() override
    {
        // The link closes before the base takes the tables and globals away; the simulator goes
        // later still, with the fixture's members.
        m_link.reset();
        SpliceScreenFixture::TearDown();
    }

    // The operator drags CPinjieOne's trackbar to the position and lets go.
    static void DragTo(CPinjieOne& dialog, int position)
    {
        // Setting the value in code doesn't make a QSlider report a release, so the dialog's
        // handler is called directly, as letting go of the trackbar would.
        Control<QSlider>(dialog, 2062)->setValue(position);
        dialog.OnTrackbarReleased();
    }

    QJsonObject Group0()
    {
        // Asks the simulator afresh at each call, so a result describes that moment and has to be
        // stored for a later comparison.
        return m_sim.Processor().value("groups").toArray().first().toObject();
    }
    std::vector<int> Resolution()
    {
        // The order is width, height, refresh rate and pixel rate; the tests use index 0 for the
        // width.
        const QJsonObject r = Group0().value("resolution").toObject();
        return {r.value("width").toInt(), r.value("height").toInt(), r.value("refreshRate").toInt(),
                r.value("pixelRate").toInt()};
    }
    std::vector<int> WindowRect(int id)
    {
        std::vector<int> rect;
        for (const QJsonValue& v : m_sim.Window(id).value("rect").toArray())
            rect.push_back(v.toInt());
        return rect;
    }
    std::vector<int> Wall0() const
    {
        // A snapshot of the fields a resolution change can touch, taken before an action and
        // compared after it to show that nothing moved.
        const tagPanelConfig& r = m_context.records[0];
        return {r.nCols, r.nRows, r.nUnitWidth, r.nUnitHeight, r.nResolutionParam, r.nOutputType, r.nResolutionMode};
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<settingstest::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
};

TEST_F(splice_screen_dialog, TheWallsOwnEntrySendsTheCombinationOnly)
{
    CPinjieOne dialog(m_context);
    // Entry 1 of the normal table is 1280 x 720, the size that the fixture gives wall 0.
    EXPECT_EQ(1, Control<QSlider>(dialog, 2062)->value()) << "the wall's size is selected at opening";
    dialog.show();
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    // The filter keeps names containing "HT_S", so this rules out a resolution call as well. The
    // position is still the wall's own, which also means that no scene is stored for the windows.
    EXPECT_EQ(QStringList{"HT_SetCombMode"}, m_sim.CallOrder().filter("HT_S"));
    EXPECT_FALSE(m_sim.Scene(30, 0).value("present").toBool());
    EXPECT_EQ("1", Key("Dev_%1_OutResolution", "selected"));
    EXPECT_EQ((QStringList{"sync", "build 0", "center 0"}), m_context.calls);
}

TEST_F(splice_screen_dialog, ANewResolutionReachesTheProcessorAndTheWindowsFollow)
{
    // The program's context: the frame carries the view's windows over to the new size.
    CMainFrame frame;
    g_nProcessorType = 4;  // which the frame's making sets back
    SetMainWindow(&frame);
    CFrameWallView view;
    frame.SetActiveView(&view);
    frame.m_strSettingFile = m_context.file;
    frame.m_PanelConfig[0] = m_context.records[0];
    // The same two rectangles as in the scenario, so the view and the processor start out
    // agreeing.
    for (const auto& [id, rect] : {std::pair{1, CRect(0, 0, 639, 359)}, std::pair{2, CRect(640, 360, 1279, 719)}}) {
        tagWallWindow w;
        w.nPos = id;
        w.rcWall = rect;
        view.m_wall.windows[0].push_back(w);
    }
    CFrameSpliceScreenContext context(frame);

    CPinjieOne dialog(context);
    DragTo(dialog, 8);  // 1920 x 1080 at 25 Hz
    dialog.show();
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    // The table gives 1920 + 280 = 2200 pixels per line; at 1080 lines and 25 Hz the dialog sends
    // the longer 2640.
    EXPECT_EQ((std::vector<int>{1920, 1080, 25, 2640}), Resolution());
    EXPECT_TRUE(m_sim.Scene(30, 0).value("present").toBool()) << "the windows were kept before the change";
    // Rectangles hold inclusive corners, and both directions grow by 1.5. The first window spans
    // 640 pixels, which become 960, so its right edge is 959; the second starts at 640 x 1.5 =
    // 960.
    EXPECT_EQ((std::vector<int>{0, 0, 959, 539}), WindowRect(1));
    EXPECT_EQ((std::vector<int>{960, 540, 1919, 1079}), WindowRect(2));
    EXPECT_EQ(1920, frame.m_PanelConfig[0].nUnitWidth);
    EXPECT_EQ(25, frame.m_PanelConfig[0].nResolutionParam);
    EXPECT_EQ(1920, g_nGroupResolution[0][0]);
    EXPECT_EQ(1080, g_nGroupResolution[0][1]);
    // The keys go to the frame's settings file, in the current controller's section.
    EXPECT_EQ("8", platform::GetPrivateProfileString(
                       QStringLiteral("Dev_%1_OutResolution").arg(CDeviceList::GetInstance().GetCurrentIndex()),
                       "panel_0_selected", "", frame.m_strSettingFile));
    // The view and the frame are locals, so the pointers to them are cleared before they go out of
    // scope.
    frame.SetActiveView(nullptr);
    SetMainWindow(nullptr);
}

TEST_F(splice_screen_dialog, TheCountdownEndsByPuttingTheOpeningsResolutionBack)
{
    // Both snapshots are taken before the dialog acts, since they are what the revert must bring
    // back.
    const std::vector<int> opening = Resolution();
    const std::vector<int> wall = Wall0();
    CPinjieOne dialog(m_context);
    DragTo(dialog, 7);  // 1920 x 1080 at 60 Hz
    dialog.show();
    QStringList shown;
    testsupport::ModalScript script;
    // OnApply doesn't return while the countdown is open, so the step is scripted beforehand and
    // runs inside that modal loop.
    script.Then<ApplyResolution>([&](ApplyResolution* countdown) {
        shown << countdown->CountdownText();
        // The processor has the new resolution while the operator decides.
        EXPECT_EQ(1920, Resolution()[0]);
        // The fixture's tick interval is too long to fire during a test, so the loop delivers the
        // seconds by hand. It stops once the countdown closes; the text is not collected at 0.
        for (int tick = 0; tick < ApplyResolution::kSeconds && countdown->isVisible(); ++tick) {
            countdown->OnTimer(ApplyResolution::kTimerId);
            if (countdown->SecondsLeft() > 0)
                shown << countdown->CountdownText();
        }
    });
    dialog.OnApply();
    ASSERT_EQ(1, script.Done());
    QStringList expected{"15 秒钟转换到以前的显示设置."};
    // The seconds are padded to two digits, so 9 reads "09" and the box's text keeps its length.
    for (int n = 14; n >= 1; --n)
        expected << QStringLiteral("%1 秒钟转换到以前的显示设置.").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(expected, shown);

    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open after the revert";
    EXPECT_EQ(opening, Resolution());
    EXPECT_EQ(wall, Wall0());
    EXPECT_EQ(1280, g_nGroupResolution[0][0]);
    // The geometry is rebuilt twice, once for the new resolution and once for the revert.
    EXPECT_EQ((QStringList{"sync", "build 0", "center 0", "sync", "build 0", "center 0"}), m_context.calls);
    // Applying goes through HT_SetScreenWallResolution2, so the single call under this name is the
    // revert.
    EXPECT_EQ(1, m_sim.CallCount("HT_SetScreenWallResolution"));

    // Kept, the new resolution stays and the dialog closes.
    DragTo(dialog, 7);
    testsupport::ModalScript keep;
    keep.Then<ApplyResolution>([](ApplyResolution* countdown) { countdown->accept(); });
    dialog.OnApply();
    EXPECT_EQ(1, keep.Done());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(1920, Resolution()[0]);
}

TEST_F(splice_screen_dialog, AfterAFailedOpeningReadTheRevertSendsNothing)
{
    // Has to come before the constructor, which reads the resolution that a revert would restore.
    m_sim.Refuse("HT_GetScreenWallResolution");
    CPinjieOne dialog(m_context);
    EXPECT_FALSE(dialog.HasKeptResolution());
    DragTo(dialog, 7);
    dialog.show();
    testsupport::ModalScript script;
    script.Then<ApplyResolution>([](ApplyResolution* countdown) { countdown->reject(); });
    dialog.OnApply();
    EXPECT_EQ(1, script.Done());
    // Without an opening resolution there is nothing to send back, so the operator gets a message
    // and the processor stays at 1920.
    EXPECT_EQ(0, m_sim.CallCount("HT_SetScreenWallResolution"));
    EXPECT_EQ(1920, Resolution()[0]) << "the processor keeps what it was given";
    ASSERT_EQ(1, m_prompts.Texts().size());
    EXPECT_TRUE(m_prompts.Texts()[0].contains("无法恢复"));
    EXPECT_TRUE(dialog.isVisible());
}

// Tries a refusal of the resolution and one of the combination, by OK and by Apply. In all four
// runs the processor, the record, the settings key and the geometry must stay as they were.
TEST_F(splice_screen_dialog, ARefusalIsToldAndKeepsTheDialogOpen)
{
    CPinjieOne dialog(m_context);
    dialog.show();
    const std::vector<int> wall = Wall0();
    struct Case {
        const char* call;
        QString text;
    };
    const Case cases[] = {
        {"HT_SetScreenWallResolution2", "系统不支持该设置:\n1X1"},
        {"HT_SetCombMode", "系统不支持该设置:\n组合方式错误:1X1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The recorder keeps earlier texts, so it is emptied for the comparison with this case's
        // single message.
        m_prompts.Forget();
        DragTo(dialog, 7);
        m_sim.Refuse(c.call);
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QStringList{c.text}, m_prompts.Texts());
        // Applied, a refusal runs no countdown.
        m_sim.Refuse(c.call);
        testsupport::ModalScript script;
        script.Then<ApplyResolution>([](ApplyResolution* countdown) {
            ADD_FAILURE() << "a countdown after a refusal";
            // An unexpected countdown is closed as well as reported; left open, it would block the
            // test.
            countdown->reject();
        });
        dialog.OnApply();
        EXPECT_EQ(0, script.Done());
        EXPECT_EQ(1280, Resolution()[0]);
        EXPECT_EQ(wall, Wall0());
        EXPECT_EQ("(none)", Key("Dev_%1_OutResolution", "selected"));
    }
    EXPECT_TRUE(m_context.calls.isEmpty());
}

TEST_F(splice_screen_dialog, TheSingleSplicersOKSetsItsResolutionUnlessRefused)
{
    CSplitOnePinjieSetting dialog(m_context);
    QSlider* slider = Control<QSlider>(dialog, 1185);
    EXPECT_EQ(0, slider->value());
    dialog.show();
    // The SDI table's entry 1 is listed at 30 Hz, but the box offers both rates of the size; index
    // 1 is 60.
    slider->setValue(1);  // 1920 x 1080, which offers 30 and 60
    Control<QComboBox>(dialog, 2077)->setCurrentIndex(1);

    m_sim.Refuse("SplitOne_SetScreenWallResolution");
    dialog.OnOK();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(1280, m_sim.Processor().value("splitOne").toObject().value("width").toInt());
    EXPECT_EQ(1280, m_context.records[0].nUnitWidth);

    // The earlier refusal covered one call, so the same choice now goes through with no further
    // input.
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
    const QJsonObject splitter = m_sim.Processor().value("splitOne").toObject();
    EXPECT_EQ((std::vector<int>{1920, 1080, 60}), (std::vector<int>{splitter.value("width").toInt(),
                                                                      splitter.value("height").toInt(),
                                                                      splitter.value("refresh").toInt()}));
    EXPECT_EQ(1920, m_context.records[0].nUnitWidth);
    EXPECT_EQ(1080, m_context.records[0].nUnitHeight);
}

TEST_F(splice_screen_dialog, EscapeIsCancelInBothDialogs)
{
    CPinjieOne pinjie(m_context);
    pinjie.show();
    testsupport::WriteWindowPicture(pinjie, "pinjie-one.png");
    QTest::keyClick(&pinjie, Qt::Key_Escape);
    EXPECT_FALSE(pinjie.isVisible());
    EXPECT_EQ(QDialog::Rejected, pinjie.result());
    CSplitOnePinjieSetting splitter(m_context);
    splitter.show();
    QTest::keyClick(&splitter, Qt::Key_Escape);
    EXPECT_FALSE(splitter.isVisible());
    EXPECT_EQ(QDialog::Rejected, splitter.result());
    EXPECT_TRUE(m_sim.CallOrder().filter("HT_S").isEmpty());
}

}  // namespace
