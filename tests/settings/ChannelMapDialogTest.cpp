// The screen-group dialog against the simulator: each wall's output channel map read from the
// processor (or the upper platform), channels dragged onto screens, and the map sent back.
#include "SettingsFixture.h"

#include "controls/DragTree.h"
#include "devices/clientsdk/ClientSDK.h"
#include "display/walls/SimpleScrWnd.h"
#include "platform/Profile.h"
#include "settings/SimpleScrGroup.h"
#include "support/PlatformMode.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using ChannelMap = std::map<int, int>;

// Stands in for the program around the dialog: the wall sizes come from panels, and the saved map
// goes below dir. The wall number is used as an index unchecked, so it must be 0 to 3.
class TestContext : public ISimpleScrGroupContext {
public:
    tagPanelConfig PanelConfig(int wall) const override { return panels[wall]; }
    QString ControllerDir() const override { return dir; }

    tagPanelConfig panels[4];
    QString dir;
};

tagPanelConfig Panel(int cols, int rows, bool enabled)
{
    tagPanelConfig panel;
    panel.nCols = cols;
    panel.nRows = rows;
    panel.bEnabled = enabled ? 1 : 0;
    return panel;
}

// The tests run against one simulator that offers both a processor and an upper platform. The
// helpers below ask Platform() which of the two is in use, so the same checks serve both passes of
// a test.
class channel_map_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        platform::DropProfileCache();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("channel-maps.json")));
        m_link = std::make_unique<settingstest::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        g_nProcessorType = 4;
        g_nWallCount = 4;
        // Tests begin connected directly to the processor; EnterPlatform() switches over later.
        theApp.g_PlatformLogin.nEnable = 0;
        // Wall 1 has more screens here than on the processor, wall 3 fewer; wall 2 is off.
        m_context.panels[0] = Panel(2, 2, true);
        m_context.panels[1] = Panel(3, 2, true);
        m_context.panels[2] = Panel(2, 2, false);
        m_context.panels[3] = Panel(1, 1, true);
        // The trailing separator is needed, because file names are appended to this text as it is.
        m_context.dir = m_folder.Path() + "Controllers\\1\\";
    }
    void TearDown() override
    {
        // The tests that loop over both modes end in platform mode, and a failed ASSERT can leave
        // from either, so it is left here whatever the test did.
        LeavePlatform();
        m_link.reset();
        g_nProcessorType = m_nProcessorType;
        g_nWallCount = m_nWallCount;
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
    }

    // Upper-platform mode, logged in to the simulated platform with its processor chosen.
    void EnterPlatform() { ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-MAPS")); }
    void LeavePlatform() { testsupport::LeavePlatformMode(); }
    // Reads the program's own switch instead of a flag kept by the test, so the helpers follow the
    // mode the dialog sees.
    bool Platform() const { return theApp.g_PlatformLogin.nEnable == 1; }

    // The map the processor (or the platform's processor) holds for a wall.
    ChannelMap DeviceMap(int wall)
    {
        QJsonArray walls;
        QString key = QStringLiteral("group");
        // The platform keeps walls under its first device, numbered by "wall"; the processor keeps
        // them as groups, numbered by "group". The entries of outputMap are read alike in both.
        if (Platform()) {
            walls = m_sim.Platform().value("devices").toArray().at(0).toObject().value("walls").toArray();
            key = QStringLiteral("wall");
        } else {
            walls = m_sim.Processor().value("groups").toArray();
        }
        ChannelMap map;
        for (const QJsonValue& w : walls) {
            if (w.toObject().value(key).toInt() != wall)
                continue;
            // Screens count from 0 here, but from 1 in OnScreen, SavedChannel and the messages:
            // the dialog's screen 2 is entry 1. A wall that is not found gives an empty map.
            for (const QJsonValue& e : w.toObject().value("outputMap").toArray())
                map[e.toObject().value("screen").toInt()] = e.toObject().value("channel").toInt();
        }
        return map;
    }
    QString SetCall() const { return Platform() ? "client_set_outputmap" : "HT_SetOutputChannelMap"; }

    // One number per screen in the view's own order, with 0 for a screen that has no channel.
    static std::vector<int> Channels(const CSimpleScrWnd& view)
    {
        std::vector<int> channels;
        for (const display::tagScreenCell& cell : view.GetScreens())
            channels.push_back(cell.nChannel);
        return channels;
    }
    // The free channels in the order the tree shows them, read from the items' data and not from
    // their captions.
    static std::vector<int> TreeChannels(const CDragTree& tree)
    {
        std::vector<int> channels;
        for (int i = 0; i < tree.FirstRoot()->childCount(); ++i)
            channels.push_back(CDragTree::ItemData(tree.FirstRoot()->child(i)));
        return channels;
    }
    static bool Lists(const std::vector<int>& channels, int channel)
    {
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    }
    // The viewport point of screen k of a wall of that many columns.
    static QPoint OnScreen(int k, int cols) { return QPoint((k - 1) % cols * 100 + 50, (k - 1) / cols * 80 + 40); }
    // The wall in the section name counts from 0, the screen key from 1. "(none)" means the key
    // was never written, which differs from "0", a screen saved without a channel.
    QString SavedChannel(int wall, int screen) const
    {
        return platform::GetPrivateProfileString(QStringLiteral("ScreenGroup%1").arg(wall), QString::number(screen),
                                                 "(none)", m_context.dir + "Config\\SimpScrGroup.ini");
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<settingstest::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
    TestContext m_context;
    // These three are set when the fixture is constructed, before SetUp changes the globals, and
    // so hold what TearDown has to put back.
    int m_nProcessorType = g_nProcessorType;
    int m_nWallCount = g_nWallCount;
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
};

TEST_F(channel_map_dialog, OpeningShowsEachWallsMapAndLeavesOnlyFreeChannelsInTheTree)
{
    // The processor pass must come first, since nothing inside the loop leaves platform mode
    // again.
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        // What was saved last does not count: the device's map does.
        ASSERT_TRUE(platform::WritePrivateProfileString("ScreenGroup0", "2", "44", m_context.dir + "Config\\SimpScrGroup.ini"));
        CSimpleScrGroup dialog(m_context);
        EXPECT_EQ((std::vector<int>{3, 0, 0, 7}), Channels(*dialog.View(0)));
        EXPECT_EQ((std::vector<int>{0, 9, 0, 0, 0, 0}), Channels(*dialog.View(1)));
        // A switched-off wall shows no screens; a screen the wall does not have takes nothing.
        EXPECT_EQ(0, dialog.View(2)->GetScreenCount());
        // The device's map gives this wall a channel for a screen outside its 1 x 1 here, so its
        // one screen stays empty.
        EXPECT_EQ((std::vector<int>{0}), Channels(*dialog.View(3)));
        EXPECT_EQ(QStringLiteral("输出通道 3"), FixedText(dialog.View(0)->GetScreens().front().szName));

        const std::vector<int> tree = TreeChannels(*dialog.Tree());
        // 144 channels less the three on screens, 3, 7 and 9.
        EXPECT_EQ(141u, tree.size());
        for (const int assigned : {3, 7, 9})
            EXPECT_FALSE(Lists(tree, assigned)) << assigned;
        // 44 is the channel saved in the file above. Finding it still free shows that the file was
        // not used for the map.
        for (const int free : {4, 5, 44})
            EXPECT_TRUE(Lists(tree, free)) << free;
        EXPECT_TRUE(dialog.Tree()->FirstRoot()->isExpanded());

        EXPECT_TRUE(dialog.GroupButton(0)->isEnabled());
        EXPECT_FALSE(dialog.GroupButton(2)->isEnabled());
        EXPECT_EQ(0, dialog.GetShownWall());
        // The tree drops onto the shown wall's view, so the target has to change together with the
        // wall button.
        EXPECT_EQ(dialog.View(0), dynamic_cast<CSimpleScrWnd*>(dialog.Tree()->GetDropTarget()));
        dialog.GroupButton(1)->click();
        EXPECT_EQ(dialog.View(1), dynamic_cast<CSimpleScrWnd*>(dialog.Tree()->GetDropTarget()));
        // The dialog itself is never shown in this test, so isVisible() would be false for both
        // views; isVisibleTo() tells whether a view would appear along with the dialog.
        EXPECT_FALSE(dialog.View(0)->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.View(1)->isVisibleTo(&dialog));
    }
}

TEST_F(channel_map_dialog, OkSendsEveryAssignedScreenAndSavesEachWall)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        CSimpleScrGroup dialog(m_context);
        dialog.show();
        // The bool adds 1 on the platform, giving channel 20 in the first pass and 21 in the
        // second. Both passes save to the same file, so a value left from the first cannot pass
        // for the second's. OnScreen(2, 2) is the point (150, 40).
        ASSERT_EQ(1, dialog.View(0)->DropChannelAt(OnScreen(2, 2), 20 + platform, "输出通道 20"));
        if (!platform)
            testsupport::WriteWindowPicture(dialog, "simple-scr-group.png");
        // Forgets the calls made while the dialog opened, so the count below covers the transfer
        // alone.
        m_sim.ResetCalls();
        dialog.accept();
        ASSERT_EQ(QDialog::Accepted, dialog.result()) << m_prompts.Texts().join("|").toStdString();
        EXPECT_TRUE(m_prompts.Texts().isEmpty());
        // Screens without a channel are not sent: 3, 20, 7 on wall 0, 9 on wall 1.
        EXPECT_EQ(4, m_sim.CallCount(SetCall()));
        EXPECT_EQ((ChannelMap{{0, 3}, {1, 20 + platform}, {3, 7}}), DeviceMap(0));
        EXPECT_EQ((ChannelMap{{1, 9}}), DeviceMap(1));
        EXPECT_EQ(QString::number(20 + platform), SavedChannel(0, 2));
        // A screen without a channel is not sent but is still saved, as 0.
        EXPECT_EQ(QStringLiteral("0"), SavedChannel(0, 3));
        EXPECT_EQ(QStringLiteral("9"), SavedChannel(1, 2));
        EXPECT_EQ(QStringLiteral("0"), SavedChannel(3, 1));
        EXPECT_EQ(QStringLiteral("(none)"), SavedChannel(2, 1)) << "a switched-off wall has no screens to save";
    }
}

TEST_F(channel_map_dialog, ARefusedScreenStopsTheTransferAndKeepsTheDialogOpen)
{
    for (const bool platform : {false, true}) {
        SCOPED_TRACE(platform ? "upper platform" : "processor");
        if (platform)
            EnterPlatform();
        // The second pass must not find what the first one saved, or the "(none)" check below
        // would fail. The file is deleted behind the profile functions' back, so their cache has
        // to be dropped too.
        QFile::remove(m_context.dir + "Config/SimpScrGroup.ini");
        platform::DropProfileCache();
        CSimpleScrGroup dialog(m_context);
        // Wall 0 sends screen 1 alone, wall 1 screen 2, then screen 5, which the device's wall
        // of 3 x 1 does not have.
        ASSERT_TRUE(dialog.View(0)->ReturnChannelAt(OnScreen(4, 2)));
        dialog.ShowWall(1);
        // Screen 5 is in the second row of the dialog's 3 x 2 wall, at (150, 120), so the drop
        // itself succeeds and the refusal comes later, from the device.
        ASSERT_EQ(1, dialog.View(1)->DropChannelAt(OnScreen(5, 3), 11, "输出通道 11"));
        m_prompts.Forget();
        m_sim.ResetCalls();
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        // The refused call counts as well: one for wall 0 and two for wall 1.
        EXPECT_EQ(3, m_sim.CallCount(SetCall()));
        ASSERT_FALSE(m_prompts.Texts().isEmpty());
        // Group and screen count from 1 in the message, so wall 1 is group 2. It is looked for
        // last because the platform pass reports the failed call first.
        EXPECT_EQ(QStringLiteral("第2组第5屏的输出通道没有设置成功，发送已停止。"), m_prompts.Texts().last());
        if (platform)
            EXPECT_EQ(QStringLiteral("用户操作失败 , 代码=-6"), m_prompts.Texts().first());
        EXPECT_TRUE(dialog.findChild<QPushButton*>("buttonCancel")->isEnabled());
        // Screen 4 gave its channel back, so 0 is the value saved for it; "(none)" would mean that
        // wall 0 was not saved.
        EXPECT_EQ(QStringLiteral("0"), SavedChannel(0, 4)) << "the wall sent before is saved";
        EXPECT_EQ(QStringLiteral("(none)"), SavedChannel(1, 2)) << "the wall being sent is not";
        // Screen 2 was sent with the channel it already had and screen 5 was refused, so the
        // device's map is the same as before.
        EXPECT_EQ((ChannelMap{{1, 9}}), DeviceMap(1));
    }
}

TEST_F(channel_map_dialog, ResetNumbersTheEnabledWallsAndRefillsTheTree)
{
    CSimpleScrGroup dialog(m_context);
    dialog.OnReset();
    // The numbers run on from wall to wall and replace the channels read from the device: 4
    // screens take 1 to 4, 6 take 5 to 10, the switched-off wall takes none, and the last wall's
    // screen gets 11.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Channels(*dialog.View(0)));
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8, 9, 10}), Channels(*dialog.View(1)));
    EXPECT_EQ((std::vector<int>{11}), Channels(*dialog.View(3)));
    const std::vector<int> tree = TreeChannels(*dialog.Tree());
    // 144 less the 11 just given out, which makes 12 the first channel left in the tree.
    EXPECT_EQ(133u, tree.size());
    EXPECT_EQ(12, tree.front());
}

}  // namespace
