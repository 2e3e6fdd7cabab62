// The test colours: what each command gives the test-pattern generator, the levels, the grid
// patterns that go on across openings, the background colour kept in Bkmap.ini, and the dialog
// against a simulated processor.
#include "platform/Profile.h"
#include "settings/ColorTest.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

// What reached the generator: the library's records as {wall, mode, sub-mode, R, G, B}, the
// network SDK's as {wall, mode, sub-mode, R, G, B} with "sdk" in front.
class RecordingDevice : public ITestPatternDevice {
public:
    // The record is kept before the answer is given, so a test can also read a command that was
    // refused. With accept false the answer is 0, which keeps the dialog from storing the
    // background.
    int SendMode(const tagTGRID_RGB_MODE& m) override
    {
        sent.push_back({m.nGroup, m.nMode, m.nSubMode, m.byR, m.byG, m.byB});
        return accept ? 1 : 0;
    }
    // The answer is 0 whatever accept says. The wall comes as a separate argument and is put in
    // front, so both lists have the same layout.
    int SendPlatformTest(int wall, const ClientSDK::_output_test_& t) override
    {
        sdk.push_back({wall, t.nMode, t.nSubMode, t.nR, t.nG, t.nB});
        return 0;
    }
    std::vector<std::vector<int>> sent;
    std::vector<std::vector<int>> sdk;
    bool accept = true;
};

using Sent = std::vector<std::vector<int>>;

// g_nGridPattern is a global that keeps its value after a dialog closes. Setting it to 4 before
// and after each test makes the expected pattern numbers independent of the order in which tests
// run.
class test_colours : public ::testing::Test {
protected:
    void SetUp() override { g_nGridPattern = 4; }
    void TearDown() override { g_nGridPattern = 4; }

    QString Bkmap() const { return m_folder.File("Controllers/1/Config/Bkmap.ini"); }
    // A missing key comes back as a question mark, which no expected colour equals, so an absent
    // entry cannot pass for a stored one.
    QString Stored(int panel) const
    {
        return platform::GetPrivateProfileString("setting", QStringLiteral("scr_%1_back_clr").arg(panel), "?", Bkmap());
    }
    std::unique_ptr<CColorTest> Open(int type, int panel, bool platform = false)
    {
        return std::make_unique<CColorTest>(m_device, type, panel, platform, Bkmap());
    }
    template <class T = QPushButton>
    static T* Item(const CColorTest& d, int id)
    {
        T* w = qobject_cast<T*>(d.GetDlgItem(id));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }

    testsupport::TempFolder m_folder;
    RecordingDevice m_device;
};

TEST_F(test_colours, LevelsGiveTheColourOfTheIndexWithAFloorForTheSixColours)
{
    struct Case {
        int index;
        int level;
        tagTestColour colour;
    };
    // The level is a percentage of 255 with the fraction dropped: 50 gives 127. For indices 1 to 6
    // a lit component does not fall below 20, so level 5 gives 20 instead of 12, while white (7)
    // keeps its 12 and goes down to 0.
    const Case cases[] = {
        {1, 5, {20, 0, 0}},     {7, 5, {12, 12, 12}},  {4, 100, {255, 255, 0}}, {8, 100, {0, 0, 0}},
        {8, 40, {0, 0, 0}},     {0, 70, {0, 0, 0}},    {6, 50, {0, 127, 127}},  {5, 0, {20, 0, 20}},
        {3, 100, {0, 0, 255}},  {7, 0, {0, 0, 0}},     {2, 7, {0, 20, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, CColorTestCommands::LevelColour(c.index, c.level)) << c.index << " at " << c.level;
}

TEST_F(test_colours, OpeningTurnsTheWallRedAndTheButtonsAndSliderFollow)
{
    auto dialog = Open(4, 2);
    // The constructor alone sends this record, before any button is pressed: wall 2, mode 2,
    // sub-mode 0, red.
    EXPECT_EQ((Sent{{2, 2, 0, 255, 0, 0}}), m_device.sent) << "the start command";
    EXPECT_TRUE(Item<QCheckBox>(*dialog, 2103)->isHidden());
    EXPECT_FALSE(Item<QCheckBox>(*dialog, 2103)->isChecked());

    m_device.sent.clear();
    Item(*dialog, 1197)->click();  // yellow
    EXPECT_EQ((Sent{{2, 2, 0, 255, 255, 0}}), m_device.sent) << "a test runs: no second start";
    EXPECT_EQ(4, dialog->Commands().m_nColourIndex);

    // Paging down one step is level 90; arrow steps send nothing.
    m_device.sent.clear();
    QSlider* slider = Item<QSlider>(*dialog, 1215);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(m_device.sent.empty());
    // Back to a known position, so that one page step lands on level 90, where 255 * 90 / 100 is
    // 229.5 and 229 is sent. Setting the value sends nothing itself, as the single expected record
    // shows.
    slider->setValue(0);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ((Sent{{2, 2, 0, 229, 229, 0}}), m_device.sent);
}

TEST_F(test_colours, GridPatternsGoOnAcrossOpeningsAndStopTheColourTestFirst)
{
    {
        auto dialog = Open(2, 1);
        Item(*dialog, 1223)->click();  // red
        // Drops the start command and the red record, so that the list below holds only what the
        // two grid presses send.
        m_device.sent.clear();
        Item(*dialog, 1214)->click();
        Item(*dialog, 1214)->click();
        // The first press ends the running test (pattern 0 in black), then pattern 4 in red.
        EXPECT_EQ((Sent{{1, 1, 0, 0, 0, 0}, {1, 1, 4, 255, 0, 0}, {1, 1, 5, 255, 0, 0}}), m_device.sent);
        // Closing sends the background once more, which is why the list is cleared again before
        // the second opening.
        dialog->reject();
    }
    m_device.sent.clear();
    auto again = Open(2, 1);
    Item(*again, 1200)->click();  // white
    Item(*again, 1214)->click();
    EXPECT_EQ((std::vector<int>{1, 1, 6, 255, 255, 255}), m_device.sent.back());
    // The global holds the pattern that comes next, not the one on the wall: sending 6 leaves 7.
    // The count runs from 0 to 7 and then wraps.
    EXPECT_EQ(7, g_nGridPattern);
    for (int n = 0; n < 5; ++n)
        again->Commands().ShowGrid();
    EXPECT_EQ(4, g_nGridPattern) << "7, 0, 1, 2, 3 and round to 4";
}

TEST_F(test_colours, TheMixedMatrixNamesWallZeroAndThePlatformTakesGridAndStop)
{
    auto mixed = Open(5, 3);
    Item(*mixed, 1200)->click();
    for (const std::vector<int>& record : m_device.sent)
        EXPECT_EQ(0, record[0]) << "every record of the mixed matrix names wall 0";

    // On the upper platform grid and stop go through the SDK with the current wall; colours,
    // the start and the background stay with the library.
    m_device.sent.clear();
    auto platform = Open(5, 3, true);
    Item(*platform, 1214)->click();
    EXPECT_EQ((Sent{{0, 2, 0, 255, 0, 0}}), m_device.sent);
    // The SDK records carry the real wall 3, where the library's record above names wall 0. The
    // stop, pattern 0, still comes before the grid.
    EXPECT_EQ((Sent{{3, 1, 0, 0, 0, 0}, {3, 1, 4, 0, 0, 0}}), m_device.sdk);
    platform->reject();
    // Mode 0 with sub-mode 4 is the background command. Bkmap.ini has no colour for this wall, so
    // black goes out.
    EXPECT_EQ((std::vector<int>{0, 0, 4, 0, 0, 0}), m_device.sent.back());
}

TEST_F(test_colours, OkKeepsTheBackgroundOnlyWhenTheProcessorTookIt)
{
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini", "[setting]\r\nscr_2_back_clr=FF8000\r\n"));
    {
        auto dialog = Open(4, 2);
        Item(*dialog, 1224)->click();
        // Refusal starts only here: the start command and the colour have been accepted, and OK is
        // the first command to fail.
        m_device.accept = false;
        Item(*dialog, 1)->click();
        EXPECT_EQ((std::vector<int>{2, 0, 4, 0, 0, 0}), m_device.sent.back()) << "black: the box is unchecked";
        EXPECT_EQ("FF8000", Stored(2)) << "refused: the file stays";
    }
    m_device.accept = true;
    {
        auto dialog = Open(4, 2);
        // The box is hidden for type 4 but can still be set from code. Checked, it makes OK send
        // the current colour as background instead of black.
        Item<QCheckBox>(*dialog, 2103)->setChecked(true);
        Item(*dialog, 1199)->click();  // cyan
        Item(*dialog, 1)->click();
        EXPECT_EQ((std::vector<int>{2, 0, 4, 0, 255, 255}), m_device.sent.back());
        // The colour is stored as two lower-case hex digits for each component, red first, so 0,
        // 255, 255 becomes 00ffff.
        EXPECT_EQ("00ffff", Stored(2));
    }
}

TEST_F(test_colours, CancelSendsTheStoredBackgroundBack)
{
    struct Case {
        const char* stored;
        std::vector<int> sent;
    };
    // A stored value counts only as a whole: six hex digits in either case. One bad digit or a
    // short value gives black, so zz8000 does not keep its green of 128.
    const Case cases[] = {
        {"FF8000", {1, 0, 4, 255, 128, 0}},
        {"0a0b0c", {1, 0, 4, 10, 11, 12}},
        {"zz8000", {1, 0, 4, 0, 0, 0}},
        {"FF80", {1, 0, 4, 0, 0, 0}},
        {nullptr, {1, 0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The null case writes an empty file, which replaces the key left by the case before it.
        const QByteArray file = c.stored ? QByteArray("[setting]\r\nscr_1_back_clr=") + c.stored + "\r\n" : QByteArray();
        ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini", file));
        auto dialog = Open(2, 1);
        dialog->reject();  // Escape and the close box come here too
        EXPECT_EQ(c.sent, m_device.sent.back()) << (c.stored ? c.stored : "no key");
    }
}

TEST_F(test_colours, OtherProcessorsGetNothingAndTheFileStays)
{
    ASSERT_TRUE(m_folder.Write("Controllers/1/Config/Bkmap.ini", "[setting]\r\nscr_0_back_clr=123456\r\n"));
    // The file is written once and the record list is not cleared between rounds, so anything sent
    // or stored for one type would also show in the rounds after it.
    for (const int type : {0, 1, 3, 6}) {
        auto dialog = Open(type, 0);
        Item(*dialog, 1198)->click();
        Item(*dialog, 1214)->click();
        Item(*dialog, 1)->click();
        EXPECT_TRUE(m_device.sent.empty()) << type;
        EXPECT_EQ("123456", Stored(0)) << type;
    }
}

TEST_F(test_colours, TheSimulatedProcessorShowsWhatTheDialogSent)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-basic.json")));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    CTestPatternDevice device;
    // The link has to be connected by now, because constructing the dialog already sends the start
    // command to the processor.
    auto dialog = std::make_unique<CColorTest>(device, 4, 0, false, Bkmap());
    Item(*dialog, 1196)->click();  // blue
    Item(*dialog, 1214)->click();
    Item(*dialog, 1)->click();
    QJsonArray patterns;
    for (const QJsonValue& g : sim.Processor().value("groups").toArray())
        if (g.toObject().value("group").toInt() == 0)
            patterns = g.toObject().value("testPatterns").toArray();
    // The simulator lists mode, sub-mode and colour for each command in order of arrival: red at
    // the start, blue, the stop before the grid, pattern 4 in blue, and the black background that
    // OK sends.
    const QJsonArray expected = {QJsonArray{2, 0, 255, 0, 0}, QJsonArray{2, 0, 0, 0, 255}, QJsonArray{1, 0, 0, 0, 0},
                                 QJsonArray{1, 4, 0, 0, 255}, QJsonArray{0, 4, 0, 0, 0}};
    EXPECT_EQ(expected, patterns);
    EXPECT_EQ("000000", Stored(0));
}

}  // namespace
