// The screen operation dialog: its tabs by the group's protocol, the wall of the group's screens,
// and the commands sent to the chosen screens (to a recording transport, and to a display wall
// played by the simulator).
#include "app/LanguageFixture.h"
#include "display/ScreenOperateFixture.h"

#include "app/Globals.h"
#include "app/Prompt.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/LedAdjustPages.h"
#include "display/adjust/ScreenOperate.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <mutex>

namespace {

class screenOperateDlg : public ScreenOperateFixture {
protected:
    // The labels in tab order, so a comparison checks which tabs exist and how they are arranged.
    static QStringList Tabs(const CScreenOperate& dialog)
    {
        QStringList labels;
        for (int i = 0; i < dialog.TabWindow()->count(); ++i)
            labels << dialog.TabWindow()->tabText(i);
        return labels;
    }

    // Keeps the texts of the dialog's messages so that a test can compare them.
    testsupport::PromptRecorder m_prompts;
};

TEST_F(screenOperateDlg, TheGroupsProtocolDecidesTheTabs)
{
    // In page order, so the cases below can name a tab by its page index.
    const QStringList all{"VIDEO/S-VIDEO/YPBPR/HDMI   ..", "VGA/DVI    ....", "公共参数    ..",
                          "白平衡调整    ..",               "遥控指令/系统    ..", "开关机/场景    ."};
    struct Case {
        int protocol;
        QStringList tabs;
    };
    // Protocols 1 and 7 lack only the remote command page, 3 and 8 have all six, and 2, 4 and 6
    // have the power page alone. A power tab does not imply screen frames: protocol 4 has one, yet
    // SendScreenCommand returns 0 for it.
    const Case cases[] = {
        {1, {all[0], all[1], all[2], all[3], all[5]}}, {7, {all[0], all[1], all[2], all[3], all[5]}},
        {3, all},                                      {8, all},
        {2, {all[5]}},                                 {4, {all[5]}},
        {6, {all[5]}},                                 {10, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CScreenOperate> dialog = Open(c.protocol, ScreenPanel(3, 2));
        EXPECT_EQ(c.tabs, Tabs(*dialog)) << "protocol " << c.protocol;
        // Every page knows its dialog, with a tab or without.
        for (int i = 0; i < CScreenOperate::kPageCount; ++i)
            EXPECT_EQ(dialog.get(), dialog->Page(i)->GetOwner());
    }
}

TEST_F(screenOperateDlg, TheLabelsFollowTheLanguage)
{
    // TabLabels takes the language index directly, so these checks do not depend on the current
    // language.
    EXPECT_EQ((std::array<QString, 6>{"VIDEO/S-VIDEO/YPBPR/HDMI   ..", "VGA/DVI    ....", "公共參數    ..",
                                      "白平衡調整    ..", "遙控指令/系統    ..", "開關機/場景    ."}),
              CScreenOperate::TabLabels(1));
    EXPECT_EQ((std::array<QString, 6>{"VIDEO/S-VIDEO/YPBPR/HDMI   ..", "VGA/DVI    ....", "Command Param    ..",
                                      "White Balance    ..", "Remote Command/System    ..", "Power On/Off    ."}),
              CScreenOperate::TabLabels(2));
    // A language without labels of its own never shows empty tabs.
    for (const int language : {3, 4, 5})
        EXPECT_EQ(CScreenOperate::TabLabels(2), CScreenOperate::TabLabels(language)) << language;

    languagetest::ScopedLanguageState language;
    // The language is set before the dialog is opened, as the tabs are labelled while it is built.
    SetLanguageIndex(2);
    std::unique_ptr<CScreenOperate> dialog = Open(2, ScreenPanel(3, 2));
    EXPECT_EQ(QStringList{"Power On/Off    ."}, Tabs(*dialog));
    SetLanguageIndex(4);
    // The new dialog is complete before the assignment destroys the old one, so two dialogs exist
    // for a moment.
    dialog = Open(3, ScreenPanel(3, 2));
    EXPECT_EQ((QStringList{"VIDEO/S-VIDEO/YPBPR/HDMI   ..", "VGA/DVI    ....", "Command Param    ..",
                           "White Balance    ..", "Remote Command/System    ..", "Power On/Off    ."}),
              Tabs(*dialog));
}

TEST_F(screenOperateDlg, ScreenCommandsGoToTheChosenScreensOfTheGroup)
{
    // ScreenPanel takes columns before rows, so this is 2 rows of 4. MarkScreens takes first row,
    // first column, rows, columns.
    std::unique_ptr<CScreenOperate> dialog = Open(1, ScreenPanel(4, 2));
    CVirWall* wall = dialog->Wall();
    ASSERT_EQ(8u, wall->GetScreens().size());
    EXPECT_EQ(0, dialog->SendScreenCommand(1, 0x20, 1, 0)) << "no screen chosen";

    wall->MarkScreens(1, 2, 1, 2);
    wall->MarkScreens(2, 3, 1, 1);
    // The result is 1 for the command as a whole, although three chosen screens mean three frames.
    EXPECT_EQ(1, dialog->SendScreenCommand(1, 0x20, 1, 0));
    // Sending goes on after SendScreenCommand returns, so the events are complete only once the
    // sender is idle.
    ASSERT_TRUE(dialog->Sender().WaitIdle(5000));
    EXPECT_EQ((QStringList{"2/1 D5 EE 02 20 01 A8", "pause 50", "2/1 D5 EE 03 20 01 A8", "pause 50",
                           "2/1 D5 EE 07 20 01 A8", "pause 50"}),
              Events());

    // The wall's input menu sends through the dialog: "DVI" under protocol 1.
    m_events.clear();
    // The runner stands in for showing the menu and picks the action at index 5, which goes out as
    // command byte 25.
    wall->SetMenuRunner([](QMenu& menu, const QPoint&) { return menu.actions().value(5); });
    QTest::mousePress(wall, Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(dialog->Sender().WaitIdle(5000));
    EXPECT_EQ(QStringList{"2/1 D5 EE 02 25 01 A8"}, Events().mid(0, 1));
    // The earlier choice still holds after the right click: three frames with a pause after each
    // make six events.
    EXPECT_EQ(6, Events().size());

    // Screens are still chosen, so the 0 comes from protocols that build no frames.
    for (const int protocol : {4, 5, 10})
        EXPECT_EQ(0, dialog->SendScreenCommand(protocol, 1, 1, 1)) << protocol;
}

TEST_F(screenOperateDlg, ABlockBeyondRow15IsRefusedWithAMessage)
{
    std::unique_ptr<CScreenOperate> dialog = Open(3, ScreenPanel(2, 17));
    // Rows 15 and 16. The first would fit, but the block is refused whole and not cut down to the
    // part that fits.
    dialog->Wall()->MarkScreens(15, 1, 2, 1);
    EXPECT_EQ(0, dialog->SendScreenCommand(3, 48, 0, 0));
    EXPECT_EQ(QStringList{"所选屏幕超出第15行或第15列，命令没有发送。"}, m_prompts.Texts());
    ASSERT_TRUE(dialog->Sender().WaitIdle(5000));
    // The refusal comes before anything is posted.
    EXPECT_TRUE(Events().isEmpty());
}

TEST_F(screenOperateDlg, APictureOfTheDialog)
{
    std::unique_ptr<CScreenOperate> dialog = Open(3, ScreenPanel(4, 3));
    dialog->show();
    // A drag across the wall, so the picture is taken after a choice made with the mouse.
    QTest::mousePress(dialog->Wall(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(dialog->Wall(), QPoint(400, 200));
    QTest::mouseRelease(dialog->Wall(), Qt::LeftButton, {}, QPoint(400, 200));
    testsupport::WriteWindowPicture(*dialog, "screen-operate.png");
}

// The frames really reach the group's display wall, over its own link.
TEST_F(screenOperateDlg, AProtocol2CommandChangesTheSimulatedScreen)
{
    SimulatedScreenWall wall;
    ASSERT_TRUE(wall.Start(testsupport::SimScenario("screen-frames.json")));
    testsupport::SimProcess& sim = wall.Sim();

    // Set before the dialog is built, because the dialog follows the protocol of its group.
    Settings().SetGroupProtocol(kGroup, 2);
    {
        CScreenOperate dialog(ScreenPanel(4, 2));
        dialog.Wall()->MarkScreens(2, 1, 1, 1);
        EXPECT_EQ(1, dialog.SendScreenCommand(2, 0x30, 1, 0));
        ASSERT_TRUE(dialog.Sender().WaitIdle(5000));
    }
    // An idle sender has handed its frames over, but the simulator may take them in later, so its
    // own record is awaited.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !sim.ScreenFrames(2).isEmpty(); }));
    // Every screen of the grid is listed; only the chosen one received the command.
    QJsonArray commanded;
    for (const QJsonValue& s : sim.RoleState("screenWall").value("groups").toArray().at(0).toObject().value("screens").toArray())
        if (!s.toObject().value("commands").toArray().isEmpty())
            commanded.append(s);
    // Fatal, because the checks below index the first entry.
    ASSERT_EQ(1, commanded.size());
    // Row 2, column 1 of a grid with 4 columns: 4 + 1 = 5.
    EXPECT_EQ(5, commanded.at(0).toObject().value("screen").toInt());
    // The simulator's view of the frame: the same a, b and value that were sent, and a count of 1,
    // so the command arrived once.
    EXPECT_EQ((QJsonObject{{"a", 0x30}, {"b", 1}, {"value", 0}, {"count", 1}}),
              commanded.at(0).toObject().value("commands").toArray().at(0).toObject());
}

}  // namespace
