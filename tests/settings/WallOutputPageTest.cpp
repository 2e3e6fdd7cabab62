/*
 * Works the wall output page through its widgets and checks what it shows and what GetWallValues()
 * hands back. A case opens a page on a panel record, types into boxes, clicks radios or moves the
 * trackbar, then reads the widgets or a fresh record. The trackbar's value is an id in the timing
 * table of the chosen output type, and the resolution text, the unit size and the LED grid all
 * come from that entry. Which controls are enabled or hidden depends on shared state such as the
 * processor type and the device version, so those cases set it first and open a new page after
 * each change.
 */
#include "PageFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using settingstest::kGroupScenesDate;
using settingstest::kVersion160;

// Ids by which the tests find the page's controls; they have to match the ids the page gives its
// widgets.
constexpr int kDvi = 1805;
constexpr int kWallSdi = 1806;
constexpr int kInterlace = 1807;
constexpr int kHigh = 1808;
constexpr int kWallTrackbar = 1185;
constexpr int kAdvanced = 1196;
constexpr int kRows = 1187;
constexpr int kCols = 1189;
constexpr int kGapH = 1192;
constexpr int kGapV = 1197;
constexpr int kMaxWindows = 1946;
constexpr int kLeft1 = 1732;
constexpr int kLeft2 = 1733;
constexpr int kRight1 = 1734;
constexpr int kRight2 = 1735;
constexpr int kLed = 2137;
constexpr int kSpliced = 2136;
constexpr int kLedWidth = 2140;
constexpr int kLedHeight = 1205;

class wall_output_page : public settingstest::PageFixture {
protected:
    // Reads the page into a record whose untouched fields are marked.
    int Read(CControlSettingOutput& page, tagPanelConfig* record, tagRESOLUTION_TIMING* timing = nullptr)
    {
        // These four values are marks that a read must leave alone. They are set on each call and
        // replace what the caller had there; other fields, such as an nLogSub of -1, reach the
        // page as the caller set them.
        record->nResolutionParam = 77;
        record->bEnabled = 1;
        record->bBank1 = 5;
        record->bBank2 = 6;
        tagRESOLUTION_TIMING t;
        // Starts at a value no window count has, so an output left unwritten fails the comparison
        // with the record, which carries the same count.
        int windows = -1;
        const int result = page.GetWallValues(record, &t, &windows);
        EXPECT_EQ(windows, record->nResolutionMode);
        if (timing)
            *timing = t;
        return result;
    }
    static int Position(const CControlSettingOutput& page) { return Item<QSlider>(page, kWallTrackbar)->value(); }
};

TEST_F(wall_output_page, TheGridMustFitTwentyRowsFiftyColumnsAndAHundredFortyFourScreens)
{
    struct Case {
        const char* rows;
        const char* cols;
        int result;
    };
    // 12 x 12 is exactly 144 and passes, 12 x 13 is 156 and does not. 1 x 51 and 21 x 1 have few
    // screens but break the limit of one side. "3x" is read as 3 and passes, while "abc" gives no
    // number and fails.
    const Case cases[] = {
        {"12", "12", 1}, {"12", "13", 0}, {"1", "51", 0}, {"1", "50", 1}, {"20", "7", 1},
        {"21", "1", 0},  {"0", "3", 0},   {"2", "abc", 0}, {"3x", "4", 1},
    };
    auto page = OpenPage(0, SplicedRecord());
    for (const Case& c : cases) {
        SetText(*page, kRows, c.rows);
        SetText(*page, kCols, c.cols);
        tagPanelConfig r;
        // A mark that survives only when the grid is refused; a grid that fits stores 2 over it.
        r.nLogSub = -1;
        EXPECT_EQ(c.result, Read(*page, &r)) << c.rows << " x " << c.cols;
        EXPECT_EQ(c.result ? 2 : -1, r.nLogSub) << "fields 12..14 only for a grid that fits";
    }
}

TEST_F(wall_output_page, GetWallValuesWritesThePageFieldsAndLeavesTheOthers)
{
    auto page = OpenPage(1, SplicedRecord());
    // A gap may be negative, and the sign has to reach the record.
    SetText(*page, kGapH, "-16");
    SetText(*page, kGapV, "12");
    SetText(*page, kLeft1, "3");
    SetText(*page, kLeft2, "4");
    SetText(*page, kRight1, "2");
    SetText(*page, kRight2, "5");
    tagPanelConfig r;
    tagRESOLUTION_TIMING timing;
    ASSERT_EQ(1, Read(*page, &r, &timing));
    EXPECT_EQ(3, r.nCols);
    EXPECT_EQ(2, r.nRows);
    EXPECT_EQ(-16, r.nGapH);
    EXPECT_EQ(12, r.nGapV);
    EXPECT_EQ(3, r.nResolutionId);
    EXPECT_EQ(1920, r.nUnitWidth);
    EXPECT_EQ(1080, r.nUnitHeight);
    EXPECT_EQ(2200, timing.nPixelRate) << "the entry of the trackbar's id";
    EXPECT_EQ(0, r.nOutputType);
    EXPECT_EQ(0, r.nWallType);
    // Three columns of 1920 give 5760; the gap of -16 is not part of the width.
    EXPECT_EQ(5760, r.nWallWidth);
    EXPECT_EQ(16, r.nResolutionMode);
    EXPECT_EQ(3, r.nLogHNum);
    EXPECT_EQ(2, r.nLogVNum);
    // Field 18 is the left bank's first box, 17 its second; 20 and 19 the right bank's.
    EXPECT_EQ((std::vector<int>{4, 3, 5, 2}), (std::vector<int>(std::begin(r.nBank), std::end(r.nBank))));
    EXPECT_EQ(77, r.nResolutionParam);
    EXPECT_EQ(1, r.bEnabled);
    EXPECT_EQ(5, r.bBank1);
    EXPECT_EQ(6, r.bBank2);
}

TEST_F(wall_output_page, ABankValueOfTenOrMoreOrNoNumberClearsItsBank)
{
    struct Case {
        const char* first;
        const char* second;
        int bank0;
        int bank1;
    };
    // One bad value clears both fields of the bank: "3" with "12" gives 0 and 0. 9 is the largest
    // value that passes, and "3" with "9" is stored as 9, 3 because the second box goes into the
    // first field.
    const Case cases[] = {{"3", "12", 0, 0}, {"3", "9", 9, 3}, {"x", "2", 0, 0}, {"-1", "2", 0, 0}};
    auto page = OpenPage(0, SplicedRecord());
    // The right bank holds valid values throughout, so clearing more than the left one would show.
    SetText(*page, kRight1, "2");
    SetText(*page, kRight2, "2");
    for (const Case& c : cases) {
        SetText(*page, kLeft1, c.first);
        SetText(*page, kLeft2, c.second);
        tagPanelConfig r;
        Read(*page, &r);
        EXPECT_EQ(c.bank0, r.nBank[0]) << c.first << "," << c.second;
        EXPECT_EQ(c.bank1, r.nBank[1]) << c.first << "," << c.second;
        EXPECT_EQ(2, r.nBank[2]) << "the other bank stays";
    }
}

TEST_F(wall_output_page, SetWallValuesChoosesTheEntryOfTheRecordsSizeAndTheTimingsRefresh)
{
    struct Case {
        int width;
        int height;
        int refresh;
        int id;
    };
    // The normal table holds 1920 x 1080 at 60 Hz (id 3) and at 50 Hz (id 4).
    const Case cases[] = {
        {1920, 1080, 60, 3}, {1920, 1080, 50, 4}, {1920, 1080, 30, 4}, {1280, 720, 50, 1}, {800, 600, 60, 0},
    };
    for (const Case& c : cases) {
        tagPanelConfig record = SplicedRecord();
        record.nUnitWidth = c.width;
        record.nUnitHeight = c.height;
        auto page = OpenPage(0, record, c.refresh);
        EXPECT_EQ(c.id, Position(*page)) << c.width << "x" << c.height << "@" << c.refresh;
        // The member and the trackbar must agree, as both stand for the chosen id.
        EXPECT_EQ(c.id, page->m_nResolutionIndex);
    }
    // An SDI record keeps its id as it stands.
    tagPanelConfig sdi = SplicedRecord();
    sdi.nOutputType = 1;
    sdi.nResolutionId = 1;
    auto page = OpenPage(0, sdi, 60);
    EXPECT_EQ(1, Position(*page));
    EXPECT_FALSE(Item(*page, kAdvanced)->isEnabled());
    // The SDI entry of id 1 has no size and a refresh of 25. The 60 passed to the page plays no
    // part, and the id is kept even without a size.
    EXPECT_EQ("0*0P@25", page->ResolutionText());
}

TEST_F(wall_output_page, TypingAnLedSizeSetsTheGridFromTheEntrysUnitSize)
{
    tagPanelConfig record = SplicedRecord();
    // A gap other than 0, so that the switch to an LED wall has something to clear.
    record.nGapH = 8;
    auto page = OpenPage(0, record);
    Item<QAbstractButton>(*page, kLed)->click();
    ASSERT_TRUE(Item(*page, kLedWidth)->isEnabled());
    // On an LED wall the columns are worked out from the width, so the box takes no typing.
    EXPECT_FALSE(Item(*page, kCols)->isEnabled());
    // The numbers below rest on this unit size, so the test stops if another entry is chosen.
    ASSERT_EQ("1920*1080P@60", page->ResolutionText());

    Type(*page, kLedWidth, "5000");
    // The grid is rounded up so that it covers the whole LED size: 5000 / 1920 is 2.6, which gives
    // 3 columns.
    EXPECT_EQ("3", Text(*page, kCols));
    EXPECT_EQ("0", Text(*page, kGapH)) << "an LED wall has no gaps";
    EXPECT_EQ("0", Text(*page, kGapV));
    Type(*page, kLedWidth, "60000");
    EXPECT_EQ("50000", Text(*page, kLedWidth)) << "the box takes the largest width back";
    // 50000 / 1920 is 26.04, so 27 columns; the limited width is used, not the typed 60000.
    EXPECT_EQ("27", Text(*page, kCols));
    Type(*page, kLedHeight, "2200");
    // 2200 / 1080 is 2.04, so 3 rows.
    EXPECT_EQ("3", Text(*page, kRows));

    // Moving the trackbar recomputes the grid with the new entry (1280 x 720).
    Item<QSlider>(*page, kWallTrackbar)->setValue(1);
    // 50000 / 1280 is 39.06 and gives 40 columns; 2200 / 720 is 3.06 and gives 4 rows.
    EXPECT_EQ("40", Text(*page, kCols));
    EXPECT_EQ("4", Text(*page, kRows));

    // An entry of width 0 (SDI id 1) leaves the grid as it is.
    Item<QAbstractButton>(*page, kWallSdi)->click();
    Item<QSlider>(*page, kWallTrackbar)->setValue(1);
    ASSERT_EQ("0*0P@25", page->ResolutionText());
    // With a unit width of 0 there is nothing to divide by, so the earlier 40 and 4 must remain.
    Type(*page, kLedWidth, "7000");
    EXPECT_EQ("40", Text(*page, kCols));
    EXPECT_EQ("4", Text(*page, kRows));
}

TEST_F(wall_output_page, AnLedRecordWithoutAUnitSizeKeepsItsGrid)
{
    tagPanelConfig record = SplicedRecord();
    record.nWallType = 1;
    record.nUnitWidth = 0;
    record.nUnitHeight = 0;
    m_panels[2] = record;
    CControlSettingOutput page(2, m_panels);
    EXPECT_TRUE(Item<QAbstractButton>(page, kLed)->isChecked());
    EXPECT_EQ("", Text(page, kCols)) << "no division by a unit of size 0";
    EXPECT_EQ("", Text(page, kRows));
    // Only the unit size differs from the first record, so the empty boxes above can be put down
    // to that alone.
    tagPanelConfig led = record;
    led.nUnitWidth = 1920;
    led.nUnitHeight = 1080;
    m_panels[2] = led;
    CControlSettingOutput sized(2, m_panels);
    EXPECT_EQ("3", Text(sized, kCols));
    EXPECT_EQ("2", Text(sized, kRows));
}

TEST_F(wall_output_page, ChangingTheOutputTypeStartsItsTableAtIdZero)
{
    auto page = OpenPage(0, SplicedRecord());
    // The start has to be an id other than 0, or the jump to 0 below would prove nothing.
    ASSERT_EQ(3, Position(*page));
    Item<QAbstractButton>(*page, kWallSdi)->click();
    EXPECT_EQ(1, page->m_nOutputType);
    EXPECT_EQ(0, Position(*page));
    EXPECT_FALSE(Item(*page, kAdvanced)->isEnabled());
    EXPECT_EQ("1920*1080I@30", page->ResolutionText()) << "SDI follows the entry's interlace flag";

    Item<QSlider>(*page, kWallTrackbar)->setValue(1);
    // The trackbar was moved off 0 just before, so a second reset by the same radio would be seen.
    Item<QAbstractButton>(*page, kWallSdi)->click();
    EXPECT_EQ(1, Position(*page)) << "the current type's radio changes nothing";

    // The interlaced output shows every entry as interlaced; DVI and high never.
    Item<QAbstractButton>(*page, kInterlace)->click();
    EXPECT_EQ("1920*1080I@30", page->ResolutionText());
    EXPECT_TRUE(Item(*page, kAdvanced)->isEnabled());
    Item<QAbstractButton>(*page, kHigh)->click();
    EXPECT_EQ("1920*2160P@60", page->ResolutionText());
    // The trackbar ends at the largest id of the new table, not at the 4 of the normal one.
    EXPECT_EQ(2, Item<QSlider>(*page, kWallTrackbar)->maximum());
    tagPanelConfig r;
    ASSERT_EQ(1, Read(*page, &r));
    EXPECT_EQ(3, r.nOutputType);
}

TEST_F(wall_output_page, ProcessorTypeRulesApplyToTheFirstPageOnly)
{
    struct Case {
        int type;
        bool interlace;
        bool high;
        bool led;
        bool combination;
        bool maxWindows;
    };
    // Type 4 allows everything. Type 3 lacks only the combination controls and type 2 only the
    // high output, while type 5 keeps just the interlaced output and the combination controls.
    const Case cases[] = {
        {3, true, true, true, false, true},
        {5, true, false, false, true, false},
        {2, true, false, true, true, true},
        {4, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Set before the pages are opened, and both are opened under the same type, so any
        // difference between them comes from the page number.
        g_nProcessorType = c.type;
        auto first = OpenPage(0, SplicedRecord());
        auto second = OpenPage(1, SplicedRecord());
        EXPECT_EQ(c.interlace, Item(*first, kInterlace)->isEnabled()) << c.type;
        EXPECT_EQ(c.high, Item(*first, kHigh)->isEnabled()) << c.type;
        EXPECT_EQ(c.led, Item(*first, kLed)->isEnabled()) << c.type;
        for (int id : {1325, 1326, 1327})
            EXPECT_EQ(c.combination, Item(*first, id)->isEnabled()) << c.type << " control " << id;
        // The window count is hidden rather than disabled. isHidden() tells of the widget's own
        // state, whereas isVisible() would also depend on the page being on screen.
        EXPECT_EQ(c.maxWindows, !Item(*first, kMaxWindows)->isHidden()) << c.type;
        // The boxes of the grid stay usable.
        for (int id : {kRows, 1188, kCols, 1190, kGapH, 1193, kGapV, 1198}) {
            EXPECT_TRUE(Item(*first, id)->isEnabled()) << c.type << " control " << id;
            EXPECT_TRUE(Item(*second, id)->isEnabled()) << c.type << " control " << id;
        }
        for (int id : {1325, 1326, 1327, kHigh, kLed})
            EXPECT_TRUE(Item(*second, id)->isEnabled()) << c.type << " control " << id;
    }
}

TEST_F(wall_output_page, TheWindowCountRunsToTheProcessorsLimitAndShowsWithGroupScenesOrThePlatform)
{
    auto page = OpenPage(0, SplicedRecord());
    // 500 lies above both limits, so the value read back is the limit itself.
    SetText(*page, kMaxWindows, "500");
    tagPanelConfig r;
    Read(*page, &r);
    EXPECT_EQ(100, r.nResolutionMode) << "100 until the processor says more";

    CSceneStore::GetInstance()->SetDeviceVersion(kVersion160, kGroupScenesDate);
    EXPECT_EQ(160, CSceneStore::GetInstance()->GetMaxWindowCount());
    // A new page is opened after the version changes, and its box then runs to 160.
    page = OpenPage(0, SplicedRecord());
    SetText(*page, kMaxWindows, "500");
    Read(*page, &r);
    EXPECT_EQ(160, r.nResolutionMode);
    EXPECT_FALSE(Item(*page, kMaxWindows)->isHidden());

    // One less than the date at which group scenes begin: the controls go, and the limit falls
    // back to 100.
    CSceneStore::GetInstance()->SetDeviceVersion(0x0300, kGroupScenesDate - 1);
    EXPECT_EQ(100, CSceneStore::GetInstance()->GetMaxWindowCount());
    page = OpenPage(1, SplicedRecord());
    for (int id : {1329, kMaxWindows, 1204})
        EXPECT_TRUE(Item(*page, id)->isHidden()) << "without group scenes, control " << id;
    // Group scenes are still missing here, so the platform login alone brings the window count
    // back.
    theApp.g_PlatformLogin.nEnable = 1;
    page = OpenPage(1, SplicedRecord());
    EXPECT_FALSE(Item(*page, kMaxWindows)->isHidden()) << "the upper platform keeps a window count";
}

TEST_F(wall_output_page, WithoutIndependentMonitorsTheBankControlsAreHidden)
{
    CModuleConfig::GetInstance().SetDependMonitor(0);
    auto page = OpenPage(0, SplicedRecord());
    for (int id : {1332, 1330, 1331, kLeft1, kLeft2, kRight1, kRight2, 1199, 1200, 1201, 1202, 2037, 2038})
        EXPECT_TRUE(Item(*page, id)->isHidden()) << "control " << id;
    // Only the bank controls may go; the grid boxes do not depend on independent monitors.
    EXPECT_FALSE(Item(*page, kRows)->isHidden());
}

TEST_F(wall_output_page, ATableWithASkippedIdIsReachableToItsLastIdAndTheGapGivesNoTiming)
{
    auto page = OpenPage(0, SplicedRecord());
    QSlider* trackbar = Item<QSlider>(*page, kWallTrackbar);
    // The range goes by id and not by count. The table has 4 entries, and a range ending at 3
    // would put id 4 out of reach.
    EXPECT_EQ(4, trackbar->maximum()) << "the custom normal table ends with id 4";
    trackbar->setValue(4);
    EXPECT_EQ("1920*1080P@50", page->ResolutionText());
    // The tip writes the size with "x", the resolution text with "*".
    EXPECT_EQ("1920x1080P@50", page->TrackbarTipText());
    trackbar->setValue(2);
    EXPECT_EQ("", page->ResolutionText());
    EXPECT_EQ(QString::fromUtf8("选择分辨率"), page->TrackbarTipText());
    tagPanelConfig r;
    tagRESOLUTION_TIMING timing;
    // Read() copies its own timing over this record, so the 0 expected below is what
    // GetWallValues() left when it found no entry.
    timing.nPixelRate = 9;
    EXPECT_EQ(0, Read(*page, &r, &timing));
    EXPECT_EQ(0, timing.nPixelRate);
    // The id is stored although the result is 0, so a caller has to look at the result before it
    // uses the record.
    EXPECT_EQ(2, r.nResolutionId);
}

TEST_F(wall_output_page, AdvancedTimingTakesTheEditedTimingAndItsRefreshRate)
{
    auto page = OpenPage(2, SplicedRecord());
    tagAdvancedTimingRequest asked;
    int runs = 0;
    // Takes the place of the dialog: it keeps the request for the checks and hands back the entry
    // with a new refresh and width. Returning true makes the page take the result over.
    CControlSettingOutput::SetAdvancedTimingRunner(
        [&](QWidget*, const tagAdvancedTimingRequest& request, tagRESOLUTION_TIMING* result) {
            ++runs;
            asked = request;
            *result = request.entry;
            result->nRefreshRate = 75;
            result->nDeLength = 1900;
            return true;
        });
    Item<QAbstractButton>(*page, kAdvanced)->click();
    EXPECT_EQ(1, runs);
    // The page was opened as number 2, and with a processor type set the timing belongs to that
    // wall.
    EXPECT_EQ(2, asked.nWall);
    EXPECT_EQ(4, asked.nProcessorType);
    EXPECT_EQ(0, asked.nOutputType);
    EXPECT_EQ(3, asked.nIndex);
    EXPECT_EQ(1920, asked.entry.nDeLength);
    EXPECT_EQ(75, m_panels[2].nResolutionParam);
    EXPECT_EQ(75, page->m_CurTiming.nRefreshRate);
    // 1900 is found in no table entry, so the text must come from the edited timing.
    EXPECT_EQ("1900*1080P@75", page->ResolutionText());

    // Without a processor type the timing is the current panel's.
    g_nProcessorType = 0;
    g_nPanel = 1;
    Item<QAbstractButton>(*page, kAdvanced)->click();
    // The page is still number 2, but the request and the new refresh now go to g_nPanel, which is
    // 1.
    EXPECT_EQ(1, asked.nWall);
    EXPECT_EQ(75, m_panels[1].nResolutionParam);
}

TEST_F(wall_output_page, EscapeInThePageIsItsDialogsCancel)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    m_panels[0] = SplicedRecord();
    // The dialog is the parent and owns the page, so the test does not delete it.
    auto* page = new CControlSettingOutput(0, m_panels, &dialog);
    layout->addWidget(page);
    // The dialog has to be visible first, or finding it not visible afterwards would prove
    // nothing.
    dialog.show();
    // The key goes to a box inside the page, not to the dialog, so it has to get through both the
    // box and the page to act as cancel.
    QTest::keyClick(page->GetDlgItem(kRows), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog.result());
}

}  // namespace
