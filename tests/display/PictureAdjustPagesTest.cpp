// The picture-adjust pages of the screen operation dialog: what each button sends under each
// protocol (to a recording transport, and once to a display wall played by the simulator), the
// power page's scene controls, the value plates and their captions, and the arrows on the plates.
#include "app/LanguageFixture.h"
#include "display/ScreenOperateFixture.h"

#include "app/Globals.h"
#include "controls/ButtonST.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/AdjustCommands.h"
#include "display/adjust/LedAdjustPages.h"
#include "display/adjust/MyStatic.h"
#include "display/adjust/ScreenOperate.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QSpinBox>
#include <QTabWidget>

#include <mutex>

namespace {

// The order counts: loops run from kPageA to kPageF, and the picture names in the arrow test are
// indexed by these values.
enum { kPageA, kPageB, kPageC, kPageD, kPageE, kPageF };

// A test opens a dialog, clicks a button, takes what the recording transport got and compares it
// with frames built from a list of command pairs. The cases therefore name commands, not raw
// bytes, and both sides use the screens marked on the dialog's own wall.
class pictureAdjustPages : public ScreenOperateFixture {
protected:
    // The dialog of a group of that protocol with screen 2 of its 3 x 2 wall chosen.
    std::unique_ptr<CScreenOperate> Open(int protocol)
    {
        // The panel is 3 columns by 2 rows. MarkScreens takes the row before the column, both
        // counted from one, so row 1, column 2 is screen (1 - 1) * 3 + 2 = 2.
        std::unique_ptr<CScreenOperate> dialog = ScreenOperateFixture::Open(protocol, ScreenPanel(3, 2));
        dialog->Wall()->MarkScreens(1, 2, 1, 1);
        return dialog;
    }
    // What the commands give, frame by frame, for the dialog's chosen screens.
    static QStringList Expected(const CScreenOperate& dialog, int protocol, const std::vector<display::AdjustCommand>& commands)
    {
        QStringList out;
        for (const display::AdjustCommand& c : commands) {
            std::vector<display::ScreenFrame> frames;
            // BuildCommandFrames needs somewhere to report skipped screens; the list is not looked
            // at here.
            std::vector<int> skipped;
            display::BuildCommandFrames(protocol, c.a, c.b, 0, dialog.Wall()->GetScreens(), &frames, &skipped);
            // The settings take kGroup itself while the frame text takes kGroup + 1, so the offset
            // must stay for the texts to match the recorded ones.
            for (const display::ScreenFrame& f : frames)
                out << FrameText(kGroup + 1, protocol, f.data(), static_cast<int>(f.size()));
        }
        return out;
    }
    // The frames sent since the last call (the pauses between them left out).
    QStringList Take(CScreenOperate& dialog)
    {
        // The wait comes before the lock, since holding the mutex while waiting could keep the
        // sending side from recording its frames. It is an EXPECT because ASSERT cannot be used in
        // a function that returns a value; after a timeout the frames recorded so far are still
        // returned.
        EXPECT_TRUE(dialog.Sender().WaitIdle(5000));
        std::lock_guard<std::mutex> g(m_lock);
        // Emptying the list here is what lets a second call in the same test see only the later
        // frames.
        QStringList frames = std::exchange(m_events, {});
        // The transport records pauses as events of their own. Expected builds none, so they have
        // to go before the lists are compared.
        frames.removeIf([](const QString& e) { return e.startsWith(QLatin1String("pause")); });
        return frames;
    }
    // Gives null when the page has no such control or the control is no button. The id has to be
    // paired with its page, since ids repeat: 1667 is an arrow on page D and CALL on page F.
    static QAbstractButton* Button(CScreenOperate& dialog, int page, int id)
    {
        return qobject_cast<QAbstractButton*>(dialog.Page(page)->Control(id));
    }
};

TEST_F(pictureAdjustPages, EachButtonSendsWhatItsTableGivesUnderTheProtocol)
{
    struct Case {
        const char* name;
        int protocol;
        int page;
        int button;
        // An empty list means that the click must send nothing.
        std::vector<display::AdjustCommand> commands;
        // The value put in the scene spin box before the click. It shows up in the CALL cases,
        // where 5 under protocol 7 gives {0xA1, 5}.
        int scene = 1;
    };
    // Each pair is a command and its argument. For an arrow the argument is the direction, mostly
    // 0 for left and 1 for right, but 降噪 turns this round under protocol 8. One arrow can send
    // several commands, and in list order: 水平 left sends 0x38 and then 0x4F under 7, but 0x4F
    // alone under 1.
    const Case cases[] = {
        {"水平 left under 7: 38 then 4F", 7, kPageC, 1657, {{0x38, 0}, {0x4F, 0}}},
        {"水平 right under 7", 7, kPageC, 1658, {{0x38, 1}, {0x4F, 1}}},
        {"水平 left under 1", 1, kPageC, 1657, {{0x4F, 0}}},
        {"红亮平衡 left under 1", 1, kPageD, 1664, {{0x35, 0}, {0x4B, 0}}},
        {"绿亮平衡 right under 1", 1, kPageD, 1667, {{0x36, 1}, {0x4C, 1}}},
        {"蓝亮平衡 left under 1", 1, kPageD, 1668, {{0x37, 0}, {0x4D, 0}}},
        {"蓝亮平衡 left under 7", 7, kPageD, 1668, {{0x4D, 0}}},
        {"降噪 left under 8 increases", 8, kPageA, 1651, {{0x45, 1}}},
        {"降噪 right under 8 decreases", 8, kPageA, 1652, {{0x45, 0}}},
        {"降噪 left under 3", 3, kPageA, 1651, {{0x45, 0}}},
        {"亮度 left (1644) under 1", 1, kPageA, 1644, {{0x31, 0}}},
        {"亮度 right (1643) under 3", 3, kPageA, 1643, {{0x41, 1}}},
        {"wide button 1648 under 1", 1, kPageB, 1648, {{0x4E, 1}}},
        {"wide button 1649 under 3", 3, kPageB, 1649, {{0x5B, 1}}},
        {"时钟 right under 8", 8, kPageB, 1656, {{0x52, 1}}},
        {"菜单 under 3", 3, kPageE, 1199, {{0x20, 0x4A}}},
        {"-> under 8", 8, kPageE, 1473, {{0x20, 0x48}}},
        {"CALL under 7 with the spin at 5", 7, kPageF, 1667, {{0xA1, 5}}, 5},
        {"CALL under 3 with the spin at 16", 3, kPageF, 1667, {{0xCA, 16}}, 16},
        {"SAVE under 7", 7, kPageF, 1666, {{0xA0, 0}}},
        {"SAVE under 8", 8, kPageF, 1666, {{0xC9, 0}}},
        // The controls the tables leave without a command.
        {"色调 under 8", 8, kPageA, 1654, {}},
        {"系统复位 under 3", 3, kPageE, 1204, {}},
        {"温度显示 under 8", 8, kPageE, 1205, {}},
        {"通道选择 under 8", 8, kPageE, 1201, {}},
        {"电源控制 under 8", 8, kPageE, 1202, {}},
        {"图像冻结 under 8", 8, kPageE, 1203, {}},
        {"SAVE under 3", 3, kPageF, 1666, {}},
        {"ON under 3", 3, kPageF, 1462, {}},
        {"Off under 7", 7, kPageF, 1463, {}},
        {"wide button 1649 under 8", 8, kPageB, 1649, {}},
        {"水平框架 under 1", 1, kPageC, 1661, {}},
        {"亮度 under 2, a protocol without the page", 2, kPageA, 1644, {}},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, because the protocol is given when it opens and a scene
        // value must not carry over to the next case.
        std::unique_ptr<CScreenOperate> dialog = Open(c.protocol);
        // Done before the click, as CALL sends the number in the box. QSpinBox clamps what it is
        // given, so a case's scene has to lie in the range its protocol allows; 16 is the top of
        // the range under 3.
        static_cast<CLedPanelF*>(dialog->Page(kPageF))->SceneSpin()->setValue(c.scene);
        QAbstractButton* button = Button(*dialog, c.page, c.button);
        // A missing button ends the whole test here, before the null pointer is used; the failed
        // comparisons below let the remaining cases run.
        ASSERT_NE(button, nullptr) << c.name;
        // click() works on a button that is not on screen, so pages and controls hidden under the
        // protocol can be tried too. On a disabled button it would do nothing.
        button->click();
        const QStringList sent = Take(*dialog);
        EXPECT_EQ(sent, Expected(*dialog, c.protocol, c.commands)) << c.name;
        // Guards the comparison above: if no frames were built for a listed command and none were
        // sent, two empty lists would match.
        EXPECT_EQ(sent.isEmpty(), c.commands.empty()) << c.name;
    }
}

TEST_F(pictureAdjustPages, AClickReadsTheProtocolAgainAndSendsNothingWithoutAnOwner)
{
    std::unique_ptr<CScreenOperate> dialog = Open(3);
    // The group took protocol 7 after the dialog chose its tabs: the page follows the group.
    Settings().SetGroupProtocol(kGroup, 7);
    // The dialog was opened under 3, yet the frames expected are those of 7, so a protocol
    // remembered from the opening would fail here.
    Button(*dialog, kPageC, 1657)->click();
    EXPECT_EQ(Take(*dialog), Expected(*dialog, 7, {{0x38, 0}, {0x4F, 0}}));

    // The owner is set page by page, so each page has to be cut off separately.
    for (int page = kPageA; page <= kPageF; ++page)
        dialog->Page(page)->SetOwner(nullptr);
    for (const auto& [page, id] : std::vector<std::pair<int, int>>{{kPageC, 1657}, {kPageA, 1644}, {kPageF, 1667}})
        Button(*dialog, page, id)->click();
    // The Take above emptied the record, so a frame found here could only come from the three
    // clicks without an owner.
    EXPECT_EQ(Take(*dialog), QStringList()) << "no owner, nothing sent";
}

TEST_F(pictureAdjustPages, ThePowerPageShowsTheSceneControlsOnlyWhereTheyWork)
{
    struct Case {
        int protocol;
        bool shown;
        int minimum, maximum;
    };
    // An untouched spin box supplies Qt's own limits, which are the ones expected where the page
    // sets no range.
    const QSpinBox defaults;
    // The limits are compared only where the controls are shown, so those given for protocols 1, 4
    // and 6 are not checked.
    const Case cases[] = {{1, false, defaults.minimum(), defaults.maximum()}, {4, false, 0, 99}, {6, false, 0, 99},
                          {3, true, 1, 16}, {8, true, 1, 16}, {7, true, defaults.minimum(), defaults.maximum()}};
    for (const Case& c : cases) {
        std::unique_ptr<CScreenOperate> dialog = Open(c.protocol);
        CLedAdjustPage* page = dialog->Page(kPageF);
        for (const int id : {1666, 1667, 1200, 1201}) {
            ASSERT_NE(page->Control(id), nullptr) << id;
            // The dialog is never shown, so isVisible() would be false for everything.
            // isVisibleTo(page) tells whether the control would appear once its page does.
            EXPECT_EQ(page->Control(id)->isVisibleTo(page), c.shown) << "protocol " << c.protocol << " control " << id;
        }
        for (const int id : {1462, 1463})
            EXPECT_TRUE(page->Control(id)->isVisibleTo(page)) << id;
        const QSpinBox* spin = static_cast<CLedPanelF*>(page)->SceneSpin();
        // A plain QSpinBox starts at 0, so the 1 has to be set by the page, also under protocols
        // that keep the default range or hide the box.
        EXPECT_EQ(spin->value(), 1) << c.protocol;
        if (c.shown) {
            EXPECT_EQ(spin->minimum(), c.minimum) << c.protocol;
            EXPECT_EQ(spin->maximum(), c.maximum) << c.protocol;
        }
    }
}

TEST_F(pictureAdjustPages, ThePlatesCarryTheCaptionOfTheLanguage)
{
    languagetest::ScopedLanguageState language;
    // Compared pictures are all brought to RGB32, because QImage treats images of different
    // formats as unequal even when they look the same.
    const QImage plate = QImage(QStringLiteral(":/bitmaps/426.bmp")).convertToFormat(QImage::Format_RGB32);
    // A bitmap that fails to load has size 0 x 0. Without this stop, the check that a captioned
    // plate differs from the bare one would pass against an empty image.
    ASSERT_EQ(plate.size(), QSize(169, 41)) << "the plate is served as a bitmap resource";
    struct Case {
        int language;
        int page;
        int label;
        const char* caption;
    };
    const Case cases[] = {{0, kPageA, 1534, "对比度"},    {1, kPageA, 1534, "對比度"},  {2, kPageA, 1534, "Constrast"},
                          {2, kPageB, 1645, "Contrase"},  {1, kPageD, 1658, "紅亮平衡"}, {2, kPageD, 1663, "Blue Bright-"},
                          {0, kPageC, 1655, "背光亮度"}, {2, kPageC, 1652, "Hor Scale"}};
    for (const Case& c : cases) {
        // Set before the dialog opens, so what is checked is the caption a new dialog gets, not a
        // change of language while one is open.
        SetLanguageIndex(c.language);
        std::unique_ptr<CScreenOperate> dialog = Open(3);
        auto* label = qobject_cast<CMyStatic*>(dialog->Page(c.page)->Control(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetCaption(), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_NE(label->grab().toImage().convertToFormat(QImage::Format_RGB32), plate) << "the caption is drawn";
    }
    // Languages 3 to 5 show every plate as it is, without a caption.
    for (const int l : {3, 4, 5}) {
        SetLanguageIndex(l);
        std::unique_ptr<CScreenOperate> dialog = Open(3);
        int plates = 0;
        for (int page = kPageA; page <= kPageD; ++page)
            for (CMyStatic* label : dialog->Page(page)->findChildren<CMyStatic*>()) {
                ++plates;
                EXPECT_TRUE(label->GetCaption().isEmpty());
                EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32), plate);
            }
        // Without the count, a search that found no plates would pass the loop unchecked. Adding
        // or removing a plate on pages A to D changes this number.
        EXPECT_EQ(plates, 22) << l;
    }
}

TEST_F(pictureAdjustPages, TheArrowsSitOnTheArrowPairOfEachPlate)
{
    std::unique_ptr<CScreenOperate> dialog = Open(3);
    dialog->show();
    const QImage plate = QImage(QStringLiteral(":/bitmaps/426.bmp")).convertToFormat(QImage::Format_RGB32);
    // The arrow bitmap covers 33 x 25 pixels, so (16, 12) is its middle.
    const QColor arrowFace = QImage(QStringLiteral(":/bitmaps/427.bmp")).pixelColor(16, 12);
    // Pixels in the key colour are not drawn. If the middle had that colour, it could not tell an
    // arrow from the plate beneath it.
    ASSERT_NE(arrowFace, QColor(0, 255, 0)) << "the arrow's middle is no key colour";
    const char* const names[] = {"video", "vga-dvi", "common", "white-balance", "remote-keys", "power"};
    for (int page = kPageA; page <= kPageF; ++page) {
        // The page has to be the current tab before the window picture is written, or the picture
        // would show another page.
        dialog->TabWindow()->setCurrentWidget(dialog->Page(page));
        testsupport::WriteWindowPicture(*dialog, QStringLiteral("picture-adjust-%1.png").arg(QLatin1String(names[page])));
        // The grab has the page's top left corner as its origin, as do the geometries of the
        // page's controls, so a label's corner can be used directly as a pixel position.
        const QImage shot = dialog->Page(page)->grab().toImage();
        // A page whose table has no rows only gets its picture written.
        for (const display::AdjustRow& row : display::AdjustRows(dialog->Page(page)->GetIDD())) {
            const QPoint corner = dialog->Page(page)->Control(row.nLabelId)->geometry().topLeft();
            auto* left = qobject_cast<CButtonST*>(dialog->Page(page)->Control(row.nLeftId));
            auto* right = qobject_cast<CButtonST*>(dialog->Page(page)->Control(row.nRightId));
            ASSERT_TRUE(left && right && left->HasBitmap() && right->HasBitmap()) << row.nLabelId;
            // The left arrow covers x 88 to 120 and y 8 to 32 of the plate, the right one x 128 to
            // 160. Their middles are therefore (88 + 16, 8 + 12) = (104, 20) and (144, 20), the
            // points probed below.
            EXPECT_EQ(left->geometry(), QRect(corner + QPoint(88, 8), QSize(33, 25))) << row.nLabelId;
            EXPECT_EQ(right->geometry(), QRect(corner + QPoint(128, 8), QSize(33, 25))) << row.nLabelId;
            // Both arrows show in the middle of their sockets, the plate between and around them.
            EXPECT_EQ(shot.pixelColor(corner + QPoint(104, 20)), arrowFace) << row.nLabelId;
            EXPECT_EQ(shot.pixelColor(corner + QPoint(144, 20)), arrowFace) << row.nLabelId;
            // The probes lie between the arrows, below and left of the left one, and above and
            // right of the right one. An arrow drawn too large, or with its key colour showing,
            // would change them.
            for (const QPoint probe : {QPoint(124, 20), QPoint(86, 36), QPoint(165, 4)})
                EXPECT_EQ(shot.pixelColor(corner + probe), plate.pixelColor(probe)) << row.nLabelId;
        }
    }
}

TEST_F(pictureAdjustPages, AMissingBitmapLeavesThePlainControls)
{
    CMyStatic plate;
    plate.resize(169, 41);
    // The failing id comes first, so the test also shows that a failed load does not stop a later
    // one on the same control.
    plate.SetImage(9999);
    EXPECT_FALSE(plate.HasImage());
    plate.SetImage(426);
    EXPECT_TRUE(plate.HasImage());
    CButtonST arrow;
    arrow.SetBitmapsById(9999, 0x00FF00, 0, 0);
    EXPECT_FALSE(arrow.HasBitmap()) << "the button stays a plain push button";
}

// A page's click really reaches the group's display wall, over its own link.
TEST_F(pictureAdjustPages, OneClickReachesTheSimulatedScreenWall)
{
    SimulatedScreenWall wall;
    // Group, protocol and wall size have to agree with the settings and the panel used below: the
    // dialog's 3 x 2 wall of kGroup is group 2 here.
    ASSERT_TRUE(wall.Folder().Write(QStringLiteral("wall.json"),
                                    R"({"screenWall": {"groups": [{"group": 2, "protocol": 7, "cols": 3, "rows": 2}]}})"));
    ASSERT_TRUE(wall.Start(wall.Folder().File(QStringLiteral("wall.json"))));

    Settings().SetGroupProtocol(kGroup, 7);
    {
        // Built directly and not through Open, so the click goes out over the dialog's own link
        // and not to the recording transport.
        CScreenOperate dialog(ScreenPanel(3, 2));
        dialog.Wall()->MarkScreens(2, 3, 1, 1);
        Button(dialog, kPageC, 1657)->click();
        // Waits while the dialog still exists; leaving the block destroys it, and its sender must
        // have finished by then.
        ASSERT_TRUE(dialog.Sender().WaitIdle(5000));
    }
    // Screen 6 (row 2, column 3) took both commands of the 水平 row's left arrow.
    QJsonArray commands;
    // An idle sender does not mean that the simulator has handled the frames, so its state is
    // polled. Until the data is there, the missing JSON values read as empty arrays and the size
    // stays 0.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const QJsonArray screens =
            wall.Sim().RoleState("screenWall").value("groups").toArray().at(0).toObject().value("screens").toArray();
        // Screens are listed from index 0, so screen (2 - 1) * 3 + 3 = 6 is at index 5.
        commands = screens.at(5).toObject().value("commands").toArray();
        return commands.size() == 2;
    }));
    // The order of the array is checked too: 0x38 has to arrive before 0x4F, each with a count of
    // 1. The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(commands, (QJsonArray{QJsonObject{{"a", 0x38}, {"b", 0}, {"value", 0}, {"count", 1}},
                                    QJsonObject{{"a", 0x4F}, {"b", 0}, {"value", 0}, {"count", 1}}}));
}

}  // namespace
