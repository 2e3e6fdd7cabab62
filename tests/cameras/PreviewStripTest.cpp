// The input preview strip: its layout, paging, locating and reordering of thumbnails, and play and
// stop against the preview encoders of tessaly-sim (sim/scenarios/preview-encoders.json: encoder 2
// at 127.0.0.42 alternates inputs 0..3 as quadrants with input 4 whole).
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/PreviewCardTable.h"
#include "cameras/ImageDisplayEx.h"
#include "cameras/Input64Image.h"
#include "cameras/JpegFrameCache.h"
#include "cameras/PreviewFrameQueue.h"
#include "platform/Profile.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// GetChannelList is keyed by position, so walking it gives the channels in strip order. The tests
// compare this result to see a reorder in the list itself, apart from what the thumbnails show.
std::vector<int> Channels(const CInput64Image& strip)
{
    std::vector<int> channels;
    for (const auto& [position, entry] : strip.GetChannelList())
        channels.push_back(entry.nChannel);
    return channels;
}

// A strip of the first card in a window of the given size.
struct StripWindow {
    // The defaults give one row of 192 by 144 cells, four to a page. Tests that need more cells on
    // a page pass two rows, which gives ten columns and so 20 cells.
    explicit StripWindow(int width = 1000, int height = 150, int rows = 1)
    {
        strip.nCardSlot = 1;
        strip.nRows = rows;
        strip.Create(&parent);
        strip.resize(width, height);
        // Qt holds back the resize event of a widget that is not shown yet, so the layout is asked
        // for directly after the resize.
        strip.RecalcLayout();
    }
    // Declared before strip and therefore destroyed after it. A Qt parent deletes the children it
    // still has, which must not happen to a strip that is a member and not a heap object.
    QWidget parent;
    CInput64Image strip;
};

TEST(preview_strip_layout, CellsColumnsAndPagesFollowTheClientAreaAndRows)
{
    struct Case {
        int width, height, rows, channels;
        int cellWidth, cellHeight, columns, pages;
    };
    // Cells keep a 4:3 shape, and pages are channels divided by columns times rows, rounded up.
    // With 10 columns and 2 rows a page holds 20, so 64 channels need 4 pages and 21 channels need
    // 2.
    const Case cases[] = {
        {1000, 150, 1, 64, 192, 144, 4, 16},
        {1000, 150, 2, 64, 92, 69, 10, 4},
        {1000, 150, 2, 21, 92, 69, 10, 2},
        {120, 150, 1, 64, 192, 144, 1, 64},  // too narrow for one cell: still one column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " rows " << c.rows);
        const tagStripLayout layout = ComputeStripLayout(c.width, c.height, c.rows, c.channels);
        ASSERT_TRUE(layout.bThumbsPlaced);
        EXPECT_EQ(layout.nCellWidth, c.cellWidth);
        EXPECT_EQ(layout.nCellHeight, c.cellHeight);
        EXPECT_EQ(layout.nCols, c.columns);
        EXPECT_EQ(layout.nPageCount, c.pages);
        // A thumbnail is 5 pixels smaller than its cell each way, which leaves the gap to its
        // neighbours: a 192 by 144 cell holds a 187 by 139 thumbnail.
        EXPECT_EQ(layout.Thumb(0).size(), QSize(c.cellWidth - 5, c.cellHeight - 5));
    }
    // Too little height gives no layout at all, unlike too little width, which still gives one
    // column.
    EXPECT_FALSE(ComputeStripLayout(1000, 15, 1, 64).bLaidOut);

    // The strip places its thumbnails so, and shows the first page.
    StripWindow one;
    EXPECT_EQ(one.strip.Thumb(0)->geometry(), QRect(41, 10, 187, 139));
    EXPECT_EQ(one.strip.Thumb(1)->geometry(), QRect(41 + 192, 10, 187, 139));
    // With four columns, indexes 0 to 3 make up the first page. isHidden reads the thumbnail's own
    // state; isVisible would be false for both, because the parent window is not shown here.
    EXPECT_FALSE(one.strip.Thumb(3)->isHidden());
    EXPECT_TRUE(one.strip.Thumb(4)->isHidden());
    EXPECT_EQ(one.strip.nPageCount, 16);
    StripWindow two(1000, 150, 2);
    // Index 10 is the first cell of the second row: same left edge as index 0, one cell height of
    // 69 further down.
    EXPECT_EQ(two.strip.Thumb(10)->geometry(), QRect(41, 10 + 69, 87, 64));
    EXPECT_EQ(two.strip.Thumb(0)->GetChannel(), 1);
    EXPECT_EQ(two.strip.Thumb(63)->GetChannel(), 64);
}

TEST(preview_strip_layout, PagingStopsAtEitherEndAndLocatingShowsTheChannelsPage)
{
    StripWindow w;
    CInput64Image& strip = w.strip;
    strip.OnPrevPage();
    EXPECT_EQ(strip.nCurPage, 0) << "previous on the first page";
    for (int i = 0; i < 20; ++i)
        strip.OnNextPage();
    EXPECT_EQ(strip.nCurPage, 15) << "next stops at the last page";
    // Turning the page also selects its first channel: page 15 with four to a page starts at index
    // 60, which holds channel 61.
    EXPECT_EQ(strip.nSelChannel, 61);
    EXPECT_FALSE(strip.Thumb(60)->isHidden());
    EXPECT_TRUE(strip.Thumb(0)->isHidden());

    // Not on the strip: nothing changes. Channel 10 is on the third page.
    EXPECT_EQ(strip.ShowChannelPage(65), 0);
    EXPECT_EQ(strip.nCurPage, 15);
    EXPECT_EQ(strip.ShowChannelPage(10), 1);
    // Channel 10 sits at index 9, and 9 / 4 gives page 2, which shows indexes 8 to 11. That is why
    // index 7 must be hidden below while 8 is shown without a highlight.
    EXPECT_EQ(strip.nCurPage, 2);
    EXPECT_FALSE(strip.Thumb(9)->isHidden());
    EXPECT_TRUE(strip.Thumb(9)->IsHighlighted());
    EXPECT_FALSE(strip.Thumb(8)->IsHighlighted());
    EXPECT_TRUE(strip.Thumb(7)->isHidden());
    strip.OnResetHighlight();
    EXPECT_FALSE(strip.Thumb(9)->IsHighlighted());
}

TEST(preview_strip_layout, ADroppedThumbnailMovesItsChannelAndShiftsTheOnesBetween)
{
    StripWindow w(1000, 150, 2);
    CInput64Image& strip = w.strip;
    // The channels are numbered 11 to 16 at positions 1 to 6, so a mix-up of position and channel
    // would show in the result.
    strip.SetChannelList({{1, {11, 1}}, {2, {12, 1}}, {3, {13, 1}}, {4, {14, 1}}, {5, {15, 1}}, {6, {16, 1}}});
    strip.RecalcLayout();
    const QPoint onSecond = strip.Thumb(1)->mapToGlobal(QPoint(10, 10));
    strip.MoveThumbnail(15, onSecond.x(), onSecond.y());
    // Channel 15 goes from position 5 to 2, and 12, 13 and 14 each move one place back. The two
    // checks after this one confirm that the thumbnails follow without another layout call.
    EXPECT_EQ(Channels(strip), (std::vector<int>{11, 15, 12, 13, 14, 16}));
    EXPECT_EQ(strip.Thumb(1)->GetChannel(), 15);
    EXPECT_EQ(strip.Thumb(4)->GetChannel(), 14);
    // And back the other way.
    const QPoint onFifth = strip.Thumb(4)->mapToGlobal(QPoint(10, 10));
    strip.MoveThumbnail(15, onFifth.x(), onFifth.y());
    EXPECT_EQ(Channels(strip), (std::vector<int>{11, 12, 13, 14, 15, 16}));
    // Outside every thumbnail nothing moves.
    strip.MoveThumbnail(15, -500, -500);
    EXPECT_EQ(Channels(strip), (std::vector<int>{11, 12, 13, 14, 15, 16}));
}

TEST(preview_strip_layout, ListsEmptyOrLongerThanTheThumbnails)
{
    StripWindow w(1000, 150, 2);
    CInput64Image& strip = w.strip;
    strip.SetChannelList({});
    EXPECT_EQ(strip.nChannelCount, 64) << "an empty list changes nothing";
    std::map<int, tagPreviewChannel> many;
    for (int i = 1; i <= 70; ++i)
        many[i] = {i, 1};
    strip.SetChannelList(many);
    strip.RecalcLayout();
    EXPECT_EQ(strip.nPageCount, 4);
    EXPECT_EQ(strip.Thumb(63)->GetChannel(), 64) << "only the first 64 positions have thumbnails";
    for (int i = 0; i < 4; ++i)
        strip.OnNextPage();
    // Pages hold 20 thumbnails, so the fourth and last one starts at index 60. The fourth step
    // forward has no page to go to.
    EXPECT_EQ(strip.nCurPage, 3);
    EXPECT_FALSE(strip.Thumb(60)->isHidden());
}

// A card that encodes no input shows no blank thumbnails: the strip says so in the operator's
// language, until a list comes.
TEST(preview_strip_layout, ACardWithoutInputsSaysSoInsteadOfBlankThumbnails)
{
    // The language file is a global that later tests read too. Only EXPECT checks follow, and
    // these do not leave the test on failure, so the restoring line at the end is reached.
    const QString savedLanguage = g_strLanguageFile;
    const std::pair<const char*, const char*> cases[] = {
        {"Chinese.ini", "此预览卡没有输入画面"},
        {"ChineseT.ini", "此預覽卡沒有輸入畫面"},
        {"English.ini", "This preview card shows no inputs"},
    };
    for (const auto& [file, text] : cases) {
        // Set before the strip is built, so that each case has a new strip that has known no other
        // language.
        g_strLanguageFile = QString::fromLatin1(file);
        StripWindow w(1000, 150, 2);
        CInput64Image& strip = w.strip;
        w.parent.show();
        strip.SetNoPictures();
        strip.RecalcLayout();
        EXPECT_EQ(strip.NoPicturesText(), QString::fromUtf8(text)) << file;
        EXPECT_TRUE(strip.GetChannelList().empty());
        for (int i = 0; i < CInput64Image::kThumbCount; ++i)
            EXPECT_TRUE(strip.Thumb(i)->isHidden()) << file << " thumbnail " << i;

        // A list that arrives later must undo the empty state completely: the text goes and the
        // thumbnails come back.
        strip.SetChannelList({{1, {11, 1}}, {2, {12, 1}}});
        strip.RecalcLayout();
        EXPECT_TRUE(strip.NoPicturesText().isEmpty()) << file;
        EXPECT_FALSE(strip.Thumb(1)->isHidden()) << file;
    }
    g_strLanguageFile = savedLanguage;
}

TEST(preview_strip_layout, ARowsChangeIsWrittenToTheProgramFoldersSettings)
{
    testsupport::TempFolder home;
    testsupport::ScopedAppDir appDir(home.Path());
    StripWindow w;
    // The slot number becomes part of the section name, so slot 2 is read back below from
    // PreViewCard2. The combo box counts from 0, so its index 2 means three rows.
    w.strip.nCardSlot = 2;
    w.strip.findChild<QComboBox*>(QStringLiteral("combo1877"))->setCurrentIndex(2);
    EXPECT_EQ(w.strip.nRows, 3);
    // The default of 0 differs from the expected 3, so a missing file, section or key fails the
    // check.
    EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("PreViewCard2"), QStringLiteral("Rows"), 0,
                                             home.File(QStringLiteral("Config/setting.ini"))),
              3);
    EXPECT_FALSE(QFile::exists(home.File(QStringLiteral("Controllers/Config/setting.ini"))));
}

// The frame as the strip sees it: a wall view that counts its paints.
class WallProbe : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class FakeHost : public IPreviewStripHost {
public:
    void RefreshEncoderBar() override { ++refreshes; }
    QWidget* GetWallView() override { return &wall; }
    // There is one strip in these tests; a request for the second one gets null.
    CInput64Image* GetStrip(int second) override { return second ? nullptr : strip; }
    int refreshes = 0;
    WallProbe wall;
    CInput64Image* strip = nullptr;
};

// Runs the strip against a simulated encoder in another process. The link settings and the card
// table are shared by the whole program, so each test has to leave them cleared for the next.
class preview_strip_play : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here skips the test body, yet TearDown still runs, so TearDown must cope
        // with a strip that has not played.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("preview-encoders.json"))));
        CInput64Image::SetTestLink(m_sim.TcpPort(QStringLiteral("processor/encoder/2")), 1000, 50);
        m_host.strip = &m_window.strip;
        m_window.strip.SetHost(&m_host);
        m_host.wall.resize(320, 240);
        // A hidden widget gets no paint events, so the wall has to be shown for its paints to
        // count.
        m_host.wall.show();
        m_window.parent.show();
    }
    void TearDown() override
    {
        // The threads go first, before the link and the cards they were started with are cleared.
        // A test that has already called OnStop gets here too, so a second stop must do no harm.
        m_window.strip.StopThreads();
        CInput64Image::SetTestLink(0, 0, 0);
        CPreviewCardTable::GetInstance().SetValid(0, 0);
        CPreviewCardTable::GetInstance().SetValid(1, 0);
    }
    static void SetCard(int slot, const QString& ip, const QString& mac)
    {
        tagPreviewCardInfo card;
        SetFixedText(card.szIP, ip);
        SetFixedText(card.szMac, mac);
        CPreviewCardTable::GetInstance().SetCard(slot, card);
        CPreviewCardTable::GetInstance().SetValid(slot, 1);
    }

    // Members are destroyed in reverse order: the strip goes before the host it points to, and the
    // simulator goes last.
    testsupport::SimProcess m_sim;
    FakeHost m_host;
    StripWindow m_window;
};

TEST_F(preview_strip_play, PlayShowsTheCardsPicturesUntilTheStopBlanksThem)
{
    SetCard(0, QStringLiteral("127.0.0.42"), QStringLiteral("00-0C-30-A8-02-02"));
    CInput64Image& strip = m_window.strip;
    strip.OnPlay();
    EXPECT_EQ(g_bPreviewRunning, 1);
    EXPECT_FALSE(strip.IsPlayEnabled());
    EXPECT_TRUE(strip.IsStopEnabled());

    // Channel fields (0, 1, 2, 3) are inputs 1 to 4 as the four quarters; input 5 comes whole.
    ASSERT_TRUE(QTest::qWaitFor([] { return g_JpegFrameCache.GetFrame(1, nullptr, nullptr) && g_JpegFrameCache.GetFrame(5, nullptr, nullptr); }, 5000));
    {
        // The lock is held while pictures from the cache are examined, and the block ends before
        // the next wait so that it does not hold up the drawing.
        std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
        CxImage* image = nullptr;
        CRect part;
        ASSERT_TRUE(g_JpegFrameCache.GetFrame(5, &image, &part));
        // The bounds are inclusive, hence the + 1. CxImage counts rows from the bottom, so the
        // upper quarters have the larger y values: at 320 by 240, input 1 is (0, 120, 159, 239).
        const int w = part.right + 1, h = part.bottom + 1;
        const CRect quarters[] = {{0, h / 2, w / 2 - 1, h - 1}, {w / 2, h / 2, w - 1, h - 1}, {0, 0, w / 2 - 1, h / 2 - 1},
                                  {w / 2, 0, w - 1, h / 2 - 1}};
        for (int input = 1; input <= 4; ++input) {
            ASSERT_TRUE(g_JpegFrameCache.GetFrame(input, &image, &part));
            EXPECT_EQ(part, quarters[input - 1]) << "input " << input;
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_host.wall.paints > 1; }, 5000)) << "the wall view is repainted";
    // The thumbnail of input 1 draws the upper-left quarter: input 0's colour, (40, 40, 40).
    const QImage shown = strip.Thumb(0)->grab().toImage();
    // The limit leaves room for JPEG loss around 40 and is still far below the blank ground of
    // 240. A third of the way down keeps the probe clear of the caption.
    EXPECT_LT(qGray(shown.pixel(shown.width() / 2, shown.height() / 3)), 80);

    strip.OnStop();
    EXPECT_FALSE(strip.hRecvThread);
    EXPECT_FALSE(strip.hRenderThread);
    EXPECT_EQ(g_PreviewQueues[0].Count(), 0);
    EXPECT_EQ(g_bPreviewRunning, 0);
    EXPECT_TRUE(strip.IsPlayEnabled());
    EXPECT_FALSE(g_JpegFrameCache.GetFrame(1, nullptr, nullptr));
    // The blanking is triggered by hand instead of waiting for its timer. The ground is drawn and
    // not decoded from a JPEG, so its colour is compared exactly.
    strip.OnTimer(CInput64Image::kBlankTimer);
    const QImage blank = strip.Thumb(0)->grab().toImage();
    EXPECT_EQ(QColor(blank.pixel(blank.width() / 2, blank.height() / 3)), QColor(0xF0, 0xF0, 0xF0));
}

TEST_F(preview_strip_play, TwoCardsAtOneAddressStartNothing)
{
    testsupport::PromptRecorder prompts;
    // The addresses match and the MACs differ, so only the first check can raise the prompt. The
    // second half turns this round: card 1 gets its own address but the MAC that card 0 still has.
    SetCard(0, QStringLiteral("127.0.0.42"), QStringLiteral("00-0C-30-A8-02-01"));
    SetCard(1, QStringLiteral("127.0.0.42"), QStringLiteral("00-0C-30-A8-02-02"));
    m_window.strip.OnPlay();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("2个回显编码卡的IP 地址相同")});
    EXPECT_FALSE(m_window.strip.hRecvThread);
    EXPECT_EQ(g_bPreviewRunning, 0);

    prompts.Forget();
    SetCard(1, QStringLiteral("127.0.0.43"), QStringLiteral("00-0C-30-A8-02-01"));
    m_window.strip.OnPlay();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("2个回显编码卡的MAC 地址相同")});
    EXPECT_FALSE(m_window.strip.hRecvThread);
}

TEST_F(preview_strip_play, PlayWithoutACardRecordLeavesTheStripStopped)
{
    // An empty program folder and the card slots left invalid mean there is no card to play, and
    // the fake host's refresh adds none.
    testsupport::TempFolder home;
    testsupport::ScopedAppDir appDir(home.Path());
    CInput64Image& strip = m_window.strip;
    strip.OnPlay();
    EXPECT_EQ(m_host.refreshes, 1) << "the encoder list is read again first";
    EXPECT_FALSE(strip.hRecvThread);
    EXPECT_EQ(g_bPreviewRunning, 0);
    EXPECT_TRUE(strip.IsPlayEnabled());
    EXPECT_FALSE(strip.IsStopEnabled());
}

}  // namespace
