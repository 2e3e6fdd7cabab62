// The choices of the splice-screen resolution dialogs, over a processor that takes every call:
// which entry a trackbar position names and what it writes, the refresh rates a size offers, and
// the longer line of 1080 lines at 25 Hz.
#include "settings/PinjieOne.h"
#include "settings/PixelRateSetting.h"
#include "support/ModalScript.h"
#include "settings/SplitOnePinjieSetting.h"
#include "support/ContrlFake.h"
#include "SpliceScreenFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

using settingstest::Control;
using settingstest::SpliceScreenFixture;

// Puts a fake in place of the processor, so a test can script an answer and look at the exact
// integers that were sent. It shows what the dialogs choose, without a simulated state behind it.
class splice_screen_values : public SpliceScreenFixture {
protected:
    void SetUp() override
    {
        SpliceScreenFixture::SetUp();
        HT_Initialize();
        // The dialogs reach the processor through this global handle, so it must be set before a
        // test builds one. TearDown clears it before the library is shut down.
        g_lDeviceHandle = m_fake.OpenHandle();
        m_fake.Answer("HT_SetScreenWallResolution2", contrl::wire::Writer().Text("<ok>").Bytes());
    }
    void TearDown() override
    {
        g_lDeviceHandle = 0;
        HT_Uninitialize();
        SpliceScreenFixture::TearDown();
    }

    // The operator drags the trackbar to the position and lets go.
    static void DragTo(CPinjieOne& dialog, int position)
    {
        Control<QSlider>(dialog, 2062)->setValue(position);
        dialog.OnTrackbarReleased();
    }

    static QList<tagRefreshItem> Items(const QDialog& dialog, int id)
    {
        QList<tagRefreshItem> items;
        const QComboBox* box = Control<QComboBox>(dialog, id);
        // Keeps each rate's text together with its data, so a box showing one rate but carrying
        // another would fail the comparison.
        for (int i = 0; i < box->count(); ++i)
            items.append({box->itemText(i), box->itemData(i).toInt()});
        return items;
    }

    static QString Selected(const QDialog& dialog, int id) { return Control<QComboBox>(dialog, id)->currentText(); }

    testsupport::ContrlFake m_fake;
};

using Rates = QList<tagRefreshItem>;

// The trackbar runs through the normal table and then the high-resolution one. With 10 and 4
// entries the valid positions are 0 to 13, and position 12 is id 12 - 10 = 2 of the high table,
// output type 3.
TEST_F(splice_screen_values, PositionsPastTheNormalTableAreTheHighTablesIds)
{
    const CSpliceScreenTable table;
    ASSERT_EQ(10, table.NormalCount());
    ASSERT_EQ(4, table.HighCount());
    struct Case {
        int position;
        bool exists;
        int type, id, width;
    };
    const Case cases[] = {{0, true, 0, 0, 1024}, {9, true, 0, 9, 1920},  {10, true, 3, 0, 1920},
                          {12, true, 3, 2, 3840}, {13, true, 3, 3, 2560}, {14, false, 0, 0, 0}, {-1, false, 0, 0, 0}};
    for (const Case& c : cases) {
        tagRESOLUTION_TIMING entry;
        // The outputs are compared just for positions that exist; for 14 and -1 the return value
        // is what counts.
        int type = -1, id = -1;
        ASSERT_EQ(c.exists, table.EntryAt(c.position, &entry, &type, &id)) << c.position;
        if (c.exists) {
            EXPECT_EQ(std::make_tuple(c.type, c.id, c.width), std::make_tuple(type, id, entry.nDeLength)) << c.position;
        }
    }

    // Position 12 writes the high table's id 2 and its output type into wall 0's keys.
    CPinjieOne dialog(m_context);
    DragTo(dialog, 12);
    ASSERT_EQ(1, dialog.ApplyAndSave());
    // The saved selection is the id within its table, not the trackbar position, so the output
    // type is needed with it to find the entry again.
    const std::pair<const char*, const char*> resolution[] = {
        {"selected", "2"}, {"DevOutputType", "3"}, {"DevScreenWallType", "0"}, {"DevScreenWall_W_H", "0x0"}};
    for (const auto& [key, value] : resolution)
        EXPECT_EQ(value, Key("Dev_%1_OutResolution", key)) << key;
    const std::pair<const char*, const char*> comb[] = {
        {"comb_internal", "1,1,0,0"}, {"monitorGroup", "0,0,0,0"}, {"logSub", "0"}, {"logVNum", "0"}, {"logHNum", "0"}};
    for (const auto& [key, value] : comb)
        EXPECT_EQ(value, Key("Dev_%1_OutComb", key)) << key;
    // nResolutionParam holds the refresh rate, here that of the 3840 x 2400 entry.
    EXPECT_EQ(30, m_context.records[0].nResolutionParam);
}

// Letting go of the trackbar fills the box with the rates of the size, while passing a position
// selects the rate of the entry there. Entry 11 is listed at 30 Hz, for instance, yet its size
// also offers 25.
TEST_F(splice_screen_values, EachSizeOffersItsOwnRefreshRates)
{
    CPinjieOne dialog(m_context);
    struct Case {
        int position;
        Rates released;  // the box once the trackbar is let go there
        const char* scrolled;  // the rate selected while the trackbar passes there
    };
    const Case cases[] = {
        {10, {{"60", 60}, {"50", 50}}, "60"},  // 1920 x 2160
        {11, {{"30", 30}, {"25", 25}}, "30"},  // 3840 x 2160
        {12, {{"30", 30}, {"25", 25}}, "30"},  // 3840 x 2400
        {13, {{"60", 60}}, "60"},              // 2560 x 1600
        {1, {{"60", 60}}, "60"},               // 1280 x 720
    };
    for (const Case& c : cases) {
        DragTo(dialog, c.position);
        EXPECT_EQ(c.released, Items(dialog, 1191)) << c.position;
        dialog.OnTrackbarScrolled(c.position);
        EXPECT_EQ(c.scrolled, Selected(dialog, 1191)) << c.position;
    }
    // The 4K rates select the rate asked for, else their first.
    dialog.Fill4kRefresh(3840, 2160, 25);
    EXPECT_EQ("25", Selected(dialog, 1191));
    // 1920 x 2160 offers 60 and 50, so the 30 asked for isn't there and the first one, 60, is
    // selected.
    dialog.Fill4kRefresh(1920, 2160, 30);
    EXPECT_EQ("60", Selected(dialog, 1191));
    // Opening on a 4K wall offers its rates with the wall's selected.
    m_context.records[0].nUnitWidth = 3840;
    m_context.records[0].nUnitHeight = 2160;
    m_context.records[0].nResolutionParam = 25;
    // The wall is read at construction, hence the record changes above. The table lists this size
    // at 30 Hz and the wall runs at 25, but the size alone leads to position 10 + 1 = 11.
    CPinjieOne opened(m_context);
    EXPECT_EQ(11, Control<QSlider>(opened, 2062)->value());
    EXPECT_EQ((Rates{{"30", 30}, {"25", 25}}), Items(opened, 1191));
    EXPECT_EQ("25", Selected(opened, 1191));
    EXPECT_EQ("3840*2160", Control<QLabel>(opened, 1186)->text());
}

TEST_F(splice_screen_values, TheSingleSplicerAt1280x720OffersOnly60)
{
    tagSCREEN_RESOLUTIONEX running;
    running.nDeLength = 1280;
    running.nDeHeight = 720;
    running.nRefreshRate = 60;
    // The running resolution must be scripted before the dialog is built, because the constructor
    // asks for it.
    m_fake.AnswerRecord("SplitOne_GetScreenWallResolution", running);
    CSplitOnePinjieSetting dialog(m_context);
    EXPECT_EQ((Rates{{"60", 60}}), Items(dialog, 2077));
    EXPECT_EQ("60", Selected(dialog, 2077));
    EXPECT_EQ("1280*720", Control<QLabel>(dialog, 2078)->text());

    dialog.FillRefresh(1080, 30);
    EXPECT_EQ((Rates{{"30", 30}, {"60", 60}}), Items(dialog, 2077));
    EXPECT_EQ("30", Selected(dialog, 2077));
    // Unlike the 4K rates, this box doesn't fall back to its first entry when the rate is missing.
    dialog.FillRefresh(1080, 50);
    EXPECT_EQ("", Selected(dialog, 2077)) << "no rate of the box matches";

    // A size the SDI table lacks selects nothing.
    running.nDeLength = 800;
    running.nDeHeight = 600;
    m_fake.AnswerRecord("SplitOne_GetScreenWallResolution", running);
    // With no matching size the trackbar rests at 0 and the label shows that entry's size, but the
    // empty rate shows that nothing was selected.
    CSplitOnePinjieSetting missing(m_context);
    EXPECT_EQ(0, Control<QSlider>(missing, 1185)->value());
    EXPECT_EQ("", Selected(missing, 2077));
    EXPECT_EQ("1280*720", Control<QLabel>(missing, 2078)->text());
}

// The longer line makes up for the lower rate: 2640 x 1125 x 25 is 74.25 MHz, the same clock as
// 2200 x 1125 x 30. Both conditions must hold, so 1080 lines at 30 Hz and 720 lines at 25 Hz keep
// 2200.
TEST_F(splice_screen_values, A1080LineOutputAt25HzGetsTheLongerLine)
{
    struct Case {
        int height, refresh, total;
    };
    for (const Case& c : {Case{1080, 25, 2640}, Case{1080, 30, 2200}, Case{720, 25, 2200}}) {
        tagSCREEN_RESOLUTIONEX record;
        record.nDeHeight = c.height;
        record.nRefreshRate = c.refresh;
        record.nPixelRate = 2200;
        CSpliceScreenTable::LengthenLine(&record);
        EXPECT_EQ(c.total, record.nPixelRate) << c.height << "@" << c.refresh;
    }
    CPinjieOne dialog(m_context);
    DragTo(dialog, 8);  // 1920 x 1080 at 25 Hz
    ASSERT_EQ(1, dialog.ApplyAndSave());
    std::vector<int> sent;
    // If the call was made more than once, the last one counts.
    for (const auto& call : m_fake.Calls())
        if (call.name == "HT_SetScreenWallResolution2")
            sent = call.Ints();
    ASSERT_EQ(12u, sent.size());
    // Index 2 carries the pixels per line and index 3 the refresh rate.
    EXPECT_EQ(2640, sent[2]);
    EXPECT_EQ(25, sent[3]);
    // The process-wide timing must hold the lengthened line too, to agree with what was sent.
    EXPECT_EQ(2640, g_CurOutputTiming[0].nPixelRate);
}

TEST_F(splice_screen_values, AdvancedTimingEditsTheWallsEntryAtTheBoxesRate)
{
    CPinjieOne dialog(m_context);
    testsupport::ModalScript script;
    // The timing dialog is modal inside OnAdvancedTiming, so the script checks its starting
    // values, edits the rate and accepts it from within.
    script.Then<CPixelRateSetting>([](CPixelRateSetting* timing) {
        // The normal table's 1280 x 720 entry of the wall, at the rate the box shows.
        EXPECT_EQ(std::make_tuple(0, 1, 1280, 60), std::make_tuple(timing->m_nOutputType, timing->m_nIndex,
                                                                   timing->m_Timing.nDeLength,
                                                                   timing->m_Timing.nRefreshRate));
        timing->m_Timing.nRefreshRate = 50;
        timing->done(QDialog::Accepted);
    });
    dialog.OnAdvancedTiming();
    ASSERT_EQ(1, script.Done());
    EXPECT_EQ(50, dialog.m_Timing.nRefreshRate);
    EXPECT_EQ(50, m_context.records[0].nResolutionParam);
    // The edited rate replaces the 60 that the box offered for this size.
    EXPECT_EQ((Rates{{"50", 50}}), Items(dialog, 1191));
}

TEST_F(splice_screen_values, NothingToChooseSendsNothing)
{
    CPinjieOne dialog(m_context);
    // The tables are still full here, so the missing rate alone has to stop the values from being
    // gathered.
    Control<QComboBox>(dialog, 1191)->clear();
    tagPanelConfig record;
    tagRESOLUTION_TIMING timing;
    int count = 0;
    EXPECT_EQ(0, dialog.GetWallValues(&record, &timing, &count)) << "an empty refresh box";
    EXPECT_EQ(0, dialog.ApplyAndUpdate());

    // Empty tables leave the trackbar nothing to offer.
    ASSERT_TRUE(WriteTable("resolution.ini", Table({})));
    ASSERT_TRUE(WriteTable("resolution_high.ini", Table({})));
    // The tables are held in memory, so the emptied files matter only after loading, and the
    // second dialog must be built after that.
    LoadTables();
    CPinjieOne empty(m_context);
    EXPECT_FALSE(Control<QSlider>(empty, 2062)->isEnabled());
    empty.OnOK();
    // The fake counts from the start of the test, so this covers the first dialog's attempt as
    // well as the OK on empty tables.
    EXPECT_EQ(0, m_fake.Count("HT_SetCombMode"));
    EXPECT_EQ(0, m_fake.Count("HT_SetScreenWallResolution2"));
    EXPECT_EQ("(none)", Key("Dev_%1_OutResolution", "selected"));
}

}  // namespace
