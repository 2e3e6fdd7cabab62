// The screen adjustment dialogs as the screen menu opens them by protocol, their frames recorded
// instead of sent, and the Corvane panel's select, command and release frames, also through the
// display-wall plug-in to a Corvane wall played by the simulator.
#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/AdjustChannelProp.h"
#include "display/adjust/CorvaneDlg.h"
#include "display/adjust/MitsubishiInputSelect.h"
#include "display/adjust/OpenScreenParaCtrl.h"
#include "display/adjust/RawScreenFrames.h"
#include "display/adjust/ScreenMode.h"
#include "platform/Profile.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QSpinBox>

#include <cstring>
#include <mutex>
#include <utility>

namespace {

// Opens adjustment dialogs without waiting for an operator and checks the bytes they send to a
// screen wall. Open installs a runner that plays the test's script in the dialog and accepts it;
// the frames pass through the shared RawFrameSender into a recording transport, from which Frames
// hands them to the test. Sender, protocol table, runner and g_nPanel are global state, so SetUp
// prepares the table, transport and panel before a dialog opens, and TearDown puts the panel,
// transport and runner back. The last test swaps the recorder for the plug-in's transport and
// reads the outcome from the simulator.
constexpr int kGroup = 1;  // wall 2 of the display-wall plug-in

// The protocols of the adjustment dialogs, all declared.
const char kTable[] =
    "[ScreenFactory]\r\n5=present\r\n17=present\r\n21=present\r\n23=present\r\n27=present\r\n29=present\r\n"
    "37=present\r\n47=present\r\n"
    "[5]\r\nAddressMode=4\r\n[17]\r\nAddressMode=1\r\n[21]\r\nAddressMode=1\r\n[23]\r\nAddressMode=1\r\n"
    "[47]\r\nAddressMode=1\r\n";

// Dialogs opened by the screen menu, scripted by the test; frames recorded as hexadecimal (or
// as text for protocol 37) with wall and protocol.
class AdjustFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        // Dropped ahead of the load below, so that the protocol table comes from the file written
        // here and not from profile text read earlier.
        platform::DropProfileCache();
        ASSERT_TRUE(folder.Write("Controllers/Config/UserCustom.ini", kTable));
        CScreenCtrlSettings::GetInstance()->LoadProtocolTable(folder.Path(),
                                                              folder.Path() + "Controllers\\Config\\UserCustom.ini");
        m_savedPanel = g_nPanel;
        // Counts from 0, while the transport is given wall numbers from 1: panel 1 shows up as the
        // "2/" at the start of the recorded frames.
        g_nPanel = kGroup;
        // The lambda holds this, so it must not stay installed longer than the fixture lives;
        // TearDown replaces it.
        display::RawFrameSender().SetTransport([this](int wall, int protocol, const std::uint8_t* data, int count) {
            const QByteArray bytes(reinterpret_cast<const char*>(data), count);
            std::lock_guard<std::mutex> lock(m_lock);
            // Wall 2, protocol 21 and the bytes 94 45 03 FF are recorded as "2/21 94 45 03 FF";
            // protocol 37 keeps its characters readable.
            m_frames << QStringLiteral("%1/%2 %3").arg(wall).arg(protocol).arg(
                protocol == 37 ? QString::fromLatin1(bytes) : QString::fromLatin1(bytes.toHex(' ').toUpper()));
            return 1;
        });
    }
    void TearDown() override
    {
        // The runner left by the last Open holds this too, so it has to go before the fixture
        // does.
        display::SetAdjustDialogRunner({});
        display::RawFrameSender().SetTransport(CScreenFrameSender::PluginTransport());
        g_nPanel = m_savedPanel;
    }
    // Waits until the sender has worked off its queue, then takes the list and leaves an empty one
    // behind. A second call therefore sees just the frames sent since the first, which lets one
    // test check several dialogs in turn.
    QStringList Frames()
    {
        EXPECT_TRUE(display::RawFrameSender().WaitIdle(5000));
        std::lock_guard<std::mutex> lock(m_lock);
        return std::exchange(m_frames, {});
    }
    // A missing control fails the test, but the assertion leaves Click alone and the script goes
    // on. Qt ignores click() on a disabled button, so such a click yields no frame.
    static void Click(QDialog& dialog, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(GetDescendantWindow(&dialog, id));
        ASSERT_NE(nullptr, button) << id;
        button->click();
    }
    // Opens the dialog of the target, runs script in it and closes it with OK.
    int Open(const display::tagAdjustTarget& target, std::function<void(QDialog&)> script)
    {
        display::SetAdjustDialogRunner([script, this](QDialog& dialog) {
            // Counts the dialogs that really came up. Open returns 0 for a refused target, which
            // is also the value of QDialog::Rejected, so the return value alone would not tell the
            // two apart.
            ++m_opened;
            m_title = dialog.windowTitle();
            script(dialog);
            dialog.accept();
            return dialog.result();
        });
        return display::OpenAdjustChannelProp(target);
    }
    // Rows and columns count from 1 and both ends belong to the block, on a wall of 2 rows by 4
    // columns. The address mode is copied from the loaded table at this moment, so a test that
    // changes the mode must do it before calling Block.
    static display::tagAdjustTarget Block(int protocol, int firstRow, int lastRow, int firstCol, int lastCol,
                                          int input = 0)
    {
        display::tagAdjustTarget target;
        target.nProtocol = protocol;
        target.nAddressMode = CScreenCtrlSettings::GetInstance()->GetAddressMode(protocol);
        target.nCols = 4;
        target.nRows = 2;
        target.bSelected = true;
        target.nFirstRow = firstRow;
        target.nLastRow = lastRow;
        target.nFirstCol = firstCol;
        target.nLastCol = lastCol;
        target.nInput = input;
        return target;
    }

    testsupport::TempFolder folder;
    testsupport::PromptRecorder prompts;
    std::mutex m_lock;
    QStringList m_frames;
    int m_opened = 0;
    QString m_title;
    int m_savedPanel = 0;
};

using adjustDialogs = AdjustFixture;
using corvanePanel = AdjustFixture;

TEST_F(adjustDialogs, ParaCtrlAddressesTheBlockByTheAddressMode)
{
    // Row 2, column 3 under protocol 5: AddressMode 4 puts the column first.
    ASSERT_EQ(QDialog::Accepted, Open(Block(5, 2, 2, 3, 3), [](QDialog& d) {
                  EXPECT_TRUE(GetDescendantWindow(&d, 1666)->isEnabled());
                  EXPECT_EQ(128, qobject_cast<QSpinBox*>(GetDescendantWindow(&d, 2076))->value());
                  Click(d, 1991);
                  Click(d, 1666);
                  // Changing the value sends nothing by itself; the click on 1994 sends it, 200 as
                  // the byte C8.
                  qobject_cast<QSpinBox*>(GetDescendantWindow(&d, 2076))->setValue(200);
                  Click(d, 1994);
              }));
    EXPECT_EQ("屏幕参数调整", m_title);
    // The two bytes after D5 are the block's first and last corner, equal here because the block
    // is one screen: column 3 and row 2 give 32.
    EXPECT_EQ((QStringList{"2/5 D5 32 32 4E 01 AA", "2/5 D5 11 AA 70 01 AA", "2/5 D5 32 32 F4 C8 AA"}), Frames());

    // Changed in the loaded table, not in the file. Mode 1 puts the row in the high nibble, so the
    // same screen becomes 23 instead of 32.
    CScreenCtrlSettings::GetInstance()->FindProtocol(5)->AddressMode = 1;
    Open(Block(5, 2, 2, 3, 3), [](QDialog& d) { Click(d, 1991); });
    EXPECT_EQ(QStringList{"2/5 D5 23 23 4E 01 AA"}, Frames());

    Open(Block(17, 2, 2, 3, 3), [](QDialog& d) {
        // Protocol 17 has control 1666 disabled, unlike protocol 5 above. The frame of 1667
        // carries 11 FF and not the block's 23.
        EXPECT_FALSE(GetDescendantWindow(&d, 1666)->isEnabled());
        Click(d, 1667);
    });
    EXPECT_EQ(QStringList{"2/17 F5 B0 11 FF C0 01 AE"}, Frames());
}

TEST_F(adjustDialogs, ParamAdjustSendsNothingForAnInputWithoutCommandByte)
{
    Open(Block(29, 1, 2, 2, 3, 7), [](QDialog& d) {
        Click(d, 1734);
        Click(d, 1743);
    });
    // Column first again: the corners row 1, column 2 and row 2, column 3 become 21 and 32.
    EXPECT_EQ((QStringList{"2/29 E8 21 32 41 01 00 00 00 00 00 EE", "2/29 E8 21 32 20 01 00 00 00 00 00 EE"}), Frames());
    Open(Block(29, 1, 2, 2, 3, 3), [](QDialog& d) {
        Click(d, 1734);
        Click(d, 1738);
        Click(d, 1740);
    });
    // Three clicks but one frame: for input 3, two of these buttons have nothing to send.
    EXPECT_EQ(QStringList{"2/29 E8 21 32 70 01 00 00 00 00 00 EE"}, Frames());
}

TEST_F(adjustDialogs, ParamAdjust2SendsLetteredTextCommands)
{
    Open(Block(37, 1, 2, 1, 3, 8), [](QDialog& d) {
        EXPECT_EQ(80, qobject_cast<QSpinBox*>(GetDescendantWindow(&d, 1201))->value());
        Click(d, 2057);
        Click(d, 2041);
        qobject_cast<QSpinBox*>(GetDescendantWindow(&d, 1201))->setValue(7);
        Click(d, 1733);
        qobject_cast<QSpinBox*>(GetDescendantWindow(&d, 1201))->setValue(100);
        Click(d, 1733);
    });
    EXPECT_EQ("屏幕属性调整", m_title);
    // Letters stand for the numbers, a for 1, with the column first: "aa" is column 1, row 1 and
    // "cb" is column 3, row 2. The spin box value is padded to three digits, so 7 goes out as 007
    // and 100 as it is.
    EXPECT_EQ((QStringList{"2/37 <aacbajauto>", "2/37 <aacbvdbtup>", "2/37 <aacbsyl007>", "2/37 <aacbsyl100>"}),
              Frames());
}

TEST_F(adjustDialogs, DefogAndLowLightGoToTheWholeGroup)
{
    // No block is selected and the rows and columns are 0, yet this dialog opens: its frames carry
    // 11 FF in place of block corners.
    display::tagAdjustTarget target = Block(27, 0, 0, 0, 0);
    target.bSelected = false;
    Open(target, [](QDialog& d) {
        Click(d, 4);
        Click(d, 5);
    });
    EXPECT_EQ("透雾和低照度", m_title);
    EXPECT_EQ((QStringList{"2/27 E8 11 FF C3 01 00 EE", "2/27 E8 11 FF C4 01 00 EE"}), Frames());
}

TEST_F(adjustDialogs, NothingOpensWithoutABlockOrBeyondRow15)
{
    for (const int protocol : {5, 17, 29, 37}) {
        display::tagAdjustTarget target = Block(protocol, 1, 1, 1, 1);
        target.bSelected = false;
        EXPECT_EQ(0, Open(target, [](QDialog&) {})) << protocol;
    }
    // None of these numbers has an entry in kTable. They are refused even with a valid block, and
    // without a prompt.
    for (const int protocol : {28, 31, 0})
        EXPECT_EQ(0, Open(Block(protocol, 1, 1, 1, 1), [](QDialog&) {})) << protocol;
    EXPECT_EQ(0, m_opened);
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // Row 16 would spill into the column nibble and address other screens.
    for (const int protocol : {5, 29})
        EXPECT_EQ(0, Open(Block(protocol, 1, 16, 1, 2), [](QDialog&) {})) << protocol;
    EXPECT_EQ(0, m_opened);
    // One prompt for each of the two protocols. A nibble ends at 15: column 2 with row 16 would
    // add up to 20 + 10 = 30 hexadecimal, which reads as column 3, row 0.
    EXPECT_EQ(QStringList(2, "所选屏幕超出第15行或第15列，命令没有发送。"), prompts.Texts());
    EXPECT_TRUE(Frames().isEmpty());
}

TEST_F(adjustDialogs, ScreenModeOffersTheRangeOfItsMode)
{
    struct Case {
        int mode;
        int maximum;
        QString label;
        QString caption;
    };
    const Case cases[] = {{0, 128, "INPUT ID:", "INPUT MEMORY SELECT"}, {1, 256, "MEM ID:", "DISPLAY MEMORY CALL"}};
    for (const Case& c : cases) {
        // Unlike the runner of Open, this one does not accept the dialog: the click on button 5
        // has to end it and set the result. Holding c by reference is fine because the runner is
        // used within the same pass of the loop.
        display::SetAdjustDialogRunner([&c](QDialog& dialog) {
            auto* spin = qobject_cast<QSpinBox*>(GetDescendantWindow(&dialog, 1201));
            EXPECT_EQ(1, spin->minimum());
            EXPECT_EQ(c.maximum, spin->maximum());
            EXPECT_EQ(20, spin->value());
            EXPECT_EQ(c.label, qobject_cast<QLineEdit*>(GetDescendantWindow(&dialog, 1189))->text());
            EXPECT_EQ(c.caption, dialog.windowTitle());
            spin->setValue(300);  // beyond the range: the largest number it offers
            Click(dialog, 5);
            return dialog.result();
        });
        bool save = false;
        // The 20 passed in is what the spin box starts with; the 300 typed is cut to 128 or 256,
        // and that number comes back.
        EXPECT_EQ(c.maximum, display::AskScreenMemory(20, c.mode, &save)) << c.mode;
        EXPECT_TRUE(save);
    }
    // "调取" returns the call flag alone; Cancel no number.
    CScreenMode dialog;
    // Used directly, without a runner. A dialog nobody gave a number starts at 17, and the call
    // button leaves that number alone.
    dialog.OnInitDialog();
    EXPECT_EQ(17, dialog.GetMemoryId());
    Click(dialog, 3);
    EXPECT_TRUE(dialog.IsCall());
    EXPECT_FALSE(dialog.IsSave());
    EXPECT_EQ(17, dialog.GetMemoryId());
    display::SetAdjustDialogRunner([](QDialog& d) {
        d.reject();
        return d.result();
    });
    // Cancel gives 0 and not the starting number 5; the save flag may be left out with nullptr.
    EXPECT_EQ(0, display::AskScreenMemory(5, 1, nullptr));
}

TEST_F(adjustDialogs, InputSlotChoiceKeepsTheStoredSlotUntilOk)
{
    CMITSUISBUSHIInputSelect dialog;
    // Set before OnInitDialog, so that the list opens on the stored slot.
    dialog.SetParam(2, 1);
    dialog.OnInitDialog();
    ASSERT_EQ(3, dialog.SlotBox()->count());
    EXPECT_EQ("SLOT 2", dialog.SlotBox()->currentText());
    // List index 2 is slot 3. GetParam goes on returning slot 2 until button 1 takes the choice
    // over; the second value passes through unchanged.
    dialog.SlotBox()->setCurrentIndex(2);
    int slot = 0;
    int second = 0;
    dialog.GetParam(slot, second);
    EXPECT_EQ(2, slot);
    Click(dialog, 1);
    dialog.GetParam(slot, second);
    EXPECT_EQ(3, slot);
    EXPECT_EQ(1, second);
}

TEST_F(corvanePanel, OpeningSelectsTheScreensAndClosingReleasesThem)
{
    // Screens 3 and 4 of a 2 x 4 wall under protocol 21.
    Open(Block(21, 1, 1, 3, 4), [](QDialog& d) { Click(d, 1764); });
    EXPECT_EQ("调整通道属性", m_title);
    // One select per screen, then the command once for both, then as many releases as there were
    // selects. The releases come from Open accepting the dialog.
    EXPECT_EQ((QStringList{"2/21 94 45 03 FF", "2/21 94 45 04 FF", "2/21 94 20 FF FF", "2/21 94 48 FF FF",
                           "2/21 94 48 FF FF"}),
              Frames());

    // Protocol 23 on the whole wall: one select, one release.
    Open(Block(23, 1, 2, 1, 4), [](QDialog&) {});
    EXPECT_EQ((QStringList{"2/23 80 74 1B FF FF FF FF FF", "2/23 80 74 1C FF FF FF FF FF"}), Frames());

    // Without a selection the panel still opens, for screen 0.
    display::tagAdjustTarget none = Block(21, 0, 0, 0, 0);
    none.bSelected = false;
    Open(none, [](QDialog&) {});
    EXPECT_EQ((QStringList{"2/21 94 45 00 FF", "2/21 94 48 FF FF"}), Frames());
}

TEST_F(corvanePanel, TheTemperatureFlagChoosesTheControlsAndTheFrames)
{
    Open(Block(47, 2, 2, 1, 1), [](QDialog& d) {
        // isHidden asks whether the control itself was hidden, so the check holds even when the
        // dialog is not on screen; isVisible would be false for all of them then.
        for (const int id : {1766, 1777, 1799, 1789, 1797, 1175, 1184})
            EXPECT_TRUE(GetDescendantWindow(&d, id)->isHidden()) << id;
        for (const int id : {1808, 1805, 1200, 1807, 1816, 1477})
            EXPECT_FALSE(GetDescendantWindow(&d, id)->isHidden()) << id;
        auto* strength = qobject_cast<QComboBox*>(GetDescendantWindow(&d, 1785));
        ASSERT_EQ(101, strength->count());
        EXPECT_EQ("0", strength->currentText());
        EXPECT_EQ("100", strength->itemText(100));
        strength->setCurrentIndex(37);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to play the operator.
        emit strength->activated(37);
        Click(d, 1781);
    });
    // Row 2, column 1 on four columns is screen 4 + 1 = 5, named in both the select and the
    // release. Strength 37 is sent as 25 hexadecimal.
    EXPECT_EQ((QStringList{"2/47 80 74 19 05 FF FF FF FF", "2/47 80 74 64 25 FF FF FF FF", "2/47 80 74 10 FF FF FF FF FF",
                           "2/47 80 74 1A 05 FF FF FF FF"}),
              Frames());

    Open(Block(21, 1, 1, 1, 1), [](QDialog& d) {
        for (const int id : {1808, 1809, 1810, 1811, 1812, 1813, 1814, 1477, 1478, 1805, 1806, 1200, 1807, 1815, 1816})
            EXPECT_TRUE(GetDescendantWindow(&d, id)->isHidden()) << id;
        for (const int id : {1766, 1804, 1790, 1798, 1183, 1785})
            EXPECT_FALSE(GetDescendantWindow(&d, id)->isHidden()) << id;
        Click(d, 1183);
    });
    EXPECT_EQ((QStringList{"2/21 94 45 01 FF", "2/21 94 66 03 FF", "2/21 94 48 FF FF"}), Frames());
}

TEST_F(corvanePanel, AProtocolTheTableDoesNotHoldOpensNothing)
{
    // Overwrites the table from SetUp with one that lacks protocol 21. Both the cache drop and the
    // new load are needed for the change to count.
    ASSERT_TRUE(folder.Write("Controllers/Config/UserCustom.ini", "[ScreenFactory]\r\n5=present\r\n"));
    platform::DropProfileCache();
    CScreenCtrlSettings::GetInstance()->LoadProtocolTable(folder.Path(),
                                                          folder.Path() + "Controllers\\Config\\UserCustom.ini");
    EXPECT_EQ(0, Open(Block(21, 1, 1, 1, 1), [](QDialog&) {}));
    EXPECT_EQ(0, m_opened);
    EXPECT_TRUE(Frames().isEmpty());
}

TEST_F(corvanePanel, APictureOfThePanel)
{
    CCorvaneDlg dialog;
    // Given before OnInitDialog, as the panel is set up for these screens.
    dialog.SetScreens({1}, false);
    dialog.OnInitDialog();
    dialog.show();
    testsupport::WriteWindowPicture(dialog, "corvane-panel.png");
}

// Through the plug-in: a Corvane wall as group 2 keeps which screens the panel selected.
TEST_F(corvanePanel, TheSimulatedWallSeesTheSelectionComeAndGo)
{
    // From here frames leave through the plug-in and are no longer recorded, so the checks read
    // the simulator's state and not Frames().
    display::RawFrameSender().SetTransport(CScreenFrameSender::PluginTransport());
    const int controller = DeviceExGetDevPath();
    // Chosen before the link is stored below; the previous number is put back at the end.
    DeviceExSetDevPath(1);
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("screen-corvane.json")));
    tagScreenDeviceConfig link;
    link.nLinkKind = 2;
    std::strcpy(link.szIP, "127.0.0.1");
    // The simulator picks the port, so it can be asked for only after Start. The link then goes to
    // wall 2, the one that g_nPanel 1 sends to.
    link.nPort = sim.TcpPort(QStringLiteral("screenWall/2"));
    ASSERT_EQ(1, SCREENWALL_Modify(kGroup + 1, link));

    // Asks the simulator anew on each call, so WaitUntil can poll it and see frames arrive.
    const auto group = [&sim] { return sim.RoleState("screenWall").value("groups").toArray().at(0).toObject(); };
    const auto selected = [&group] {
        QList<int> screens;
        for (const QJsonValue& s : group().value("screens").toArray())
            if (s.toObject().value("selected").toInt())
                screens << s.toObject().value("screen").toInt();
        return screens;
    };
    QList<int> whileOpen;
    Open(Block(21, 1, 1, 3, 4), [&](QDialog& d) {
        Click(d, 1764);
        // An idle sender does not mean the simulator has read the bytes, hence the second wait for
        // three frames: two selects and the command. The selection must be read inside the script,
        // because Open releases the screens right after it.
        EXPECT_TRUE(display::RawFrameSender().WaitIdle(5000));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return group().value("frames").toArray().size() == 3; }));
        whileOpen = selected();
    });
    EXPECT_EQ((QList<int>{3, 4}), whileOpen);
    ASSERT_TRUE(display::RawFrameSender().WaitIdle(5000));
    // The three frames from before plus one release for each of the two screens.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return group().value("frames").toArray().size() == 5; }));
    EXPECT_EQ((QJsonArray{"944503FF", "944504FF", "9420FFFF", "9448FFFF", "9448FFFF"}), group().value("frames").toArray());
    EXPECT_TRUE(selected().isEmpty());
    // The command reached the two selected screens only.
    for (const QJsonValue& s : group().value("screens").toArray()) {
        const int screen = s.toObject().value("screen").toInt();
        EXPECT_EQ(screen == 3 || screen == 4 ? 1 : 0, s.toObject().value("commands").toArray().size()) << screen;
    }
    EXPECT_TRUE(group().value("refused").toArray().isEmpty());
    DeviceExSetDevPath(controller);
}

}  // namespace
