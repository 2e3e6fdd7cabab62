// Painting the windows of the wall: bodies, the locked blend, captions, caption buttons, picture
// dividers, the live preview, the audio mark, and what a pass writes into the model.
#include "PaintFixture.h"
#include "devices/cximage/CxImage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>

#include <cstdlib>

using namespace walltest;

namespace {

using paint = PaintFixture;

// Paints windows into the view's back buffer and compares pixels with colours worked out
// beforehand. A test calls Start() for the layout, adds windows with AddWindow(), calls Paint()
// and probes with At() or CountColour(); the zoom ratio test instead calls a static function
// directly. Start() has to come before Cell(), which reads the screen grid. A pass also writes
// into its inputs, namely a window's source and kind and the text zoom, so tests that paint
// repeatedly clear the windows or reset such a value in between.
const QColor kBlack(0, 0, 0);
const QColor kDivider(64, 64, 64);

// A window well inside screen 1, clear of its sub-cell lines along its left part.
CRect InsideScreenOne(const CRect& cell, int width = 100, int height = 80)
{
    return {cell.left + 20, cell.top + 20, cell.left + 20 + width, cell.top + 20 + height};
}

TEST_F(paint, NothingIsPaintedBeforeTheFirstLayout)
{
    // Start() is left out on purpose: without a layout the pass must return without making a back
    // buffer.
    Paint();
    EXPECT_TRUE(view.BackBuffer().isNull());
}

TEST_F(paint, BackgroundAroundTheScreenArea)
{
    Start();
    Paint();
    const CRect cell = Cell(1);
    // Beyond the shadow's five lines left of the screens.
    EXPECT_EQ(At(cell.left - 6, cell.top + 30), kBackgroundGrey);
    EXPECT_EQ(At(cell.left + 30, cell.top + 30), kScreenGrey);
}

TEST_F(paint, WindowBodies)
{
    struct Case {
        const char* name;
        int locked;
        int backColourEnabled;
    };
    const Case cases[] = {{"own fill", 0, 0}, {"configured back colour", 0, 1}, {"locked", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is pure red
        // and the fill 0x3366CC below is QColor(0xCC, 0x66, 0x33).
        paintContext.settings.SetWindowBackColor(0x0000FF);  // red
        paintContext.settings.SetWindowBackColorEnable(c.backColourEnabled);
        view.m_wall.windows[0].clear();
        Start();
        const CRect rc = InsideScreenOne(Cell(1));
        AddWindow(rc, 0x3366CC).bLocked = c.locked;
        Paint();
        // Ten pixels above the bottom is well below the caption, so the probes meet the body
        // alone.
        const int y = rc.bottom - 10;
        // The blend is grey + (colour - grey) * 100 / 255 for each channel: red and green give 180
        // - 70.6 = 109, blue gives 180 + 7.8 = 188. The tolerance of 2 leaves room for rounding.
        if (c.locked) {
            // RGB(0, 0, 200) at 100 of 255 over the screen grey, with a black outline that
            // covers the right edge too.
            EXPECT_TRUE(Near(At(rc.left + 30, y), QColor(109, 109, 188), 2)) << At(rc.left + 30, y).name().toStdString();
            EXPECT_EQ(At(rc.right, y), kBlack);
            EXPECT_EQ(At(rc.right + 1, y), kScreenGrey);
            // The lock picture starts two pixels in from the left and directly below the 15
            // caption rows; the probe is its pixel (7, 10).
            EXPECT_EQ(At(rc.left + 2 + 7, rc.top + 15 + 10), bitmaps.imgLock.pixelColor(7, 10));
        } else {
            const QColor fill = c.backColourEnabled ? QColor(255, 0, 0) : QColor(0xCC, 0x66, 0x33);
            EXPECT_EQ(At(rc.left + 1, y), fill);
            EXPECT_EQ(At(rc.left, y), kBlack);
            // The body reaches one pixel past the right and bottom edges.
            EXPECT_EQ(At(rc.right - 1, y), fill);
            EXPECT_EQ(At(rc.right, y), kBlack);
            EXPECT_EQ(At(rc.right + 1, y), kScreenGrey);
            EXPECT_EQ(At(rc.left + 30, rc.bottom), kBlack);
            EXPECT_EQ(At(rc.left + 30, rc.bottom + 1), kScreenGrey);
        }
    }
}

TEST_F(paint, CaptionColourFollowsSelection)
{
    Start();
    const CRect rc = InsideScreenOne(Cell(1));
    for (int selected : {1, 0}) {
        SCOPED_TRACE(selected);
        view.m_wall.windows[0].clear();
        AddWindow(rc, 0x3366CC).bSelected = selected;
        Paint();
        // clrCaption 0xFF6464 is stored blue-green-red.
        EXPECT_EQ(At(rc.left + 1, rc.top + 1), selected ? QColor(100, 100, 255) : QColor(130, 130, 150));
        EXPECT_EQ(At(rc.left, rc.top + 1), kBlack);
        // The caption takes rows 0 to 14: the outline, 13 rows of colour and a black line at 14.
        // The body starts at row 15.
        EXPECT_EQ(At(rc.left + 1, rc.top + 14), kBlack);
        EXPECT_EQ(At(rc.left + 1, rc.top + 15), QColor(0xCC, 0x66, 0x33));
    }
}

TEST_F(paint, CaptionButtonStrip)
{
    Start();
    const QImage& strip = bitmaps.imgButtons;
    struct Case {
        int width;
        int firstColumn;  // first column of the strip shown
    };
    // The strip is 56 pixels wide and keeps to the right edge. A window 30 wide has room for 29
    // columns beside its left outline, so columns 27 to 55 are shown and the left end of the strip
    // is cut off.
    for (const Case c : {Case{100, 0}, Case{56, 0}, Case{30, 56 - 29}}) {
        SCOPED_TRACE(c.width);
        view.m_wall.windows[0].clear();
        const CRect rc = InsideScreenOne(Cell(1), c.width);
        AddWindow(rc);
        Paint();
        const int shown = 56 - c.firstColumn;
        // The first, middle and last visible columns are probed, which would reveal a strip that
        // is shifted or squeezed instead of cut.
        for (int x : {0, shown / 2, shown - 1})
            EXPECT_EQ(At(rc.right - shown + x, rc.top + 2 + 7), strip.pixelColor(c.firstColumn + x, 7)) << x;
        // On a wide window the column left of the strip is caption.
        if (c.width > 56) {
            EXPECT_EQ(At(rc.right - shown - 1, rc.top + 2 + 7), QColor(130, 130, 150));
        }
    }
}

TEST_F(paint, PressedCaptionButtons)
{
    Start();
    const CRect rc = InsideScreenOne(Cell(1));
    struct Case {
        int tagWallWindow::*state;
        const QImage* image;
        int offset;
    };
    // The four buttons are 14 pixels wide and counted from the right edge, so the offsets fall
    // from 56 to 14. Each row sets one state through its member pointer, and the new window leaves
    // the others unpressed.
    const Case cases[] = {{&tagWallWindow::nBtnRestoreState, &bitmaps.imgRestoreDown, 56},
                          {&tagWallWindow::nBtnMaxState, &bitmaps.imgMaxDown, 42},
                          {&tagWallWindow::nBtnFullState, &bitmaps.imgFullDown, 28},
                          {&tagWallWindow::nBtnCloseState, &bitmaps.imgCloseDown, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        view.m_wall.windows[0].clear();
        AddWindow(rc).*c.state = 1;
        Paint();
        // The pressed picture starts three rows below the top. Two pixels far apart, (1, 1) and
        // (7, 13), tie down both its place and its size.
        EXPECT_EQ(At(rc.right - c.offset + 1, rc.top + 3 + 1), c.image->pixelColor(1, 1));
        EXPECT_EQ(At(rc.right - c.offset + 7, rc.top + 3 + 13), c.image->pixelColor(7, 13));
    }
}

TEST_F(paint, ProcessorType4WindowsTakeTheKindOfTheirInput)
{
    paintContext.sources = {{5, 14, 1}};
    Start();
    tagWallWindow& known = AddWindow(InsideScreenOne(Cell(1)));
    // AddWindow() returns a reference into the stored windows. It is filled before the next window
    // is added, as that may move them, and the checks below go through the model again.
    known.nSource = 5;
    known.nKind = 1;
    tagWallWindow& unknown = AddWindow(InsideScreenOne(Cell(2)));
    unknown.nSource = 6;
    unknown.nKind = 3;
    Paint();
    EXPECT_EQ(view.m_wall.windows[0][0].nKind, 14);
    // Input 6 is not in the source list, so the window keeps the kind it had.
    EXPECT_EQ(view.m_wall.windows[0][1].nKind, 3);

    // Other processor types leave the kinds alone.
    context.nProcessorType = 2;
    // The earlier pass left 14 here. Without this reset the check could not tell whether the kind
    // was left alone or written again.
    view.m_wall.windows[0][0].nKind = 1;
    Paint();
    EXPECT_EQ(view.m_wall.windows[0][0].nKind, 1);
}

TEST_F(paint, MixedMatrixWindowsFollowTheStore)
{
    context.nProcessorType = 5;
    Start();
    tagMixOutput record;
    record.nLogical = 7;
    record.nPhysical = 9;
    // The key is the signal number. Signal 7 finds this record, whose physical output 9 becomes
    // the window's source, and the source list then gives input 9 the kind 11. Signal 8 finds
    // nothing and the window keeps source 3 and kind 2.
    paintContext.outputRecords2[7] = record;
    paintContext.sources = {{9, 11, 4}};
    struct Case {
        const char* name;
        int signal;
        int expectSource;
        int expectKind;
    };
    const Case cases[] = {{"signal with a record", 7, 9, 11}, {"signal without one", 8, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_wall.windows[0].clear();
        tagWallWindow& w = AddWindow(InsideScreenOne(Cell(1)));
        w.nSignalId = c.signal;
        w.nSource = 3;
        w.nKind = 2;
        Paint();
        EXPECT_EQ(view.m_wall.windows[0][0].nSource, c.expectSource);
        EXPECT_EQ(view.m_wall.windows[0][0].nKind, c.expectKind);
    }

    // A configured logical output of the screen under the window gives its physical output.
    tagMixOutput logical;
    logical.nLogical = 1;
    logical.nPhysical = 12;
    paintContext.logicalOutputs[1] = logical;
    // The window still comes from the last case, with signal 8 and no record, so the 12 can only
    // come from the logical output of screen 1.
    Paint();
    EXPECT_EQ(view.m_wall.windows[0][0].nSource, 12);
}

TEST_F(paint, PreviewFrameFillsTheWindowBelowItsCaption)
{
    // A quad picture of inputs 3..6: red upper-left (3), blue lower-left (5).
    QFile fixture(testsupport::Fixture(QStringLiteral("cameras/fixtures/four-colours.jpg")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray jpeg = fixture.readAll();
    auto* picture = new CxImage(0);
    ASSERT_TRUE(picture->Decode(reinterpret_cast<const uint8_t*>(jpeg.constData()), static_cast<uint32_t>(jpeg.size()),
                                CXIMAGE_FORMAT_JPG));
    frames.Insert(0, 1, 3, 4, 5, 6, picture, 1000);
    paintContext.pFrameCache = &frames;
    context.nProcessorType = 2;
    const QColor body(0xCC, 0x66, 0x33);
    struct Case {
        const char* name;
        int echo;
        int height;
        int source;
        QPoint probe;  // inside the window; away from the picture's quadrant edges, where JPEG colours bleed
        QColor expected;
    };
    // The probe (40, 40) lies in the upper left quarter of the picture area. Drawing the whole
    // quad picture would show red there for source 5 too, so the blue expected in the second case
    // proves that only the matching quarter is drawn, stretched over the window.
    const Case cases[] = {
        {"echo on", 1, 80, 3, QPoint(40, 40), QColor(255, 0, 0)},
        {"the part the cache names", 1, 80, 5, QPoint(40, 40), QColor(0, 0, 255)},
        {"echo off", 0, 80, 3, QPoint(40, 40), body},
        {"too low for a picture", 1, 16, 3, QPoint(10, 15), body},
    };
    // JPEG colours are near, not exact.
    const auto near = [](const QColor& a, const QColor& b) {
        // The body is (204, 102, 51) and differs from pure red by 51 in red alone, so a tolerance
        // below 24 cannot mistake one for the other.
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
               std::abs(a.blue() - b.blue()) < 24;
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintContext.bWindowEcho = c.echo;
        view.m_wall.windows[0].clear();
        const CRect rc = InsideScreenOne(Cell(1), 100, c.height);
        AddWindow(rc, 0x3366CC).nSource = c.source;
        Paint();
        const QColor seen = At(rc.left + c.probe.x(), rc.top + c.probe.y());
        EXPECT_TRUE(near(seen, c.expected)) << seen.name().toStdString();
        // The picture starts two pixels in from the left.
        EXPECT_EQ(At(rc.left + 1, rc.top + 15), body);
    }

    // No picture for the input: the body shows.
    frames.ReleaseBank(0);
    paintContext.bWindowEcho = 1;
    Paint();
    const CRect& last = view.m_wall.windows[0][0].rcWindow;
    EXPECT_EQ(At(last.left + 10, last.top + 15), body);
}

TEST_F(paint, PictureDividersOfCardsAndQuarterWindows)
{
    context.nProcessorType = 2;
    Start();
    struct Case {
        const char* name;
        int kind;
        int pictures;
        bool cameraCell;
        int verticalAt;    // numerator of the window width, in twelfths; 0 for none
        bool horizontal;   // at half the height
    };
    // Kind 14 with four pictures is cut at half its width and half its height, with two pictures
    // only at half its height. Kind 11 with nine has a divider at a third of the width and none at
    // half height. Kind 6 is divided at a quarter of the width, whatever its picture count.
    const Case cases[] = {
        {"four pictures", 14, 4, false, 6, true},
        {"two pictures", 14, 2, false, 0, true},
        {"nine pictures", 11, 9, false, 4, false},
        {"one picture", 14, 1, false, 0, false},
        {"the window shows one camera cell", 14, 4, true, 0, false},
        {"quarter window", 6, 1, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintContext.splitCounts = {{4, c.pictures}};
        paintContext.regions.clear();
        // The regions alone make the difference in this case, since the source cut below is set
        // for every window. That cut names the second region, with its numbers in another order:
        // {960, 960, 0, 540} against {960, 0, 960, 540}.
        if (c.cameraCell)
            paintContext.regions[4] = {{0, 0, 960, 540}, {960, 0, 960, 540}};
        view.m_wall.windows[0].clear();
        const CRect rc = InsideScreenOne(Cell(1), 120, 96);
        tagWallWindow& w = AddWindow(rc);
        w.nKind = c.kind;
        w.nSource = 4;
        const int cut[4] = {960, 960, 0, 540};
        std::copy(std::begin(cut), std::end(cut), w.rcSourceCut);
        Paint();
        // The area starts under the caption and leaves out the outline, so only dividers can
        // supply the colour counted here.
        const CRect below{rc.left + 1, rc.top + 16, rc.right - 1, rc.bottom};
        // The width of 120 divides evenly by twelve, so 6, 4 and 3 twelfths fall exactly on
        // columns 60, 40 and 30.
        const int x = rc.left + rc.Width() * c.verticalAt / 12;
        if (c.verticalAt) {
            EXPECT_GT(CountColour({x, below.top, x + 1, below.bottom}, kDivider), 0);
        }
        const int y = rc.top + rc.Height() / 2;
        // A vertical divider crosses the row in a pixel or two.
        EXPECT_EQ(CountColour({below.left, y, below.right, y + 1}, kDivider) > 10, c.horizontal);
        if (!c.verticalAt && !c.horizontal) {
            EXPECT_EQ(CountColour(below, kDivider), 0);
        }
    }
}

TEST_F(paint, AudioMarkOnWideMixedMatrixWindows)
{
    context.nProcessorType = 5;
    Start();
    tagMixOutput logical;
    logical.nLogical = 1;
    logical.nPhysical = 5;
    struct Case {
        const char* name;
        int width;
        bool logicalOutput;
        bool boundAudio;
        bool mark;
    };
    // The mark needs an unbroken chain: screen 1 has a logical output, that gives physical output
    // 5, and audio is bound to 5. Dropping either entry removes the mark, as does a width of 41
    // instead of 42.
    const Case cases[] = {
        {"bound audio", 60, true, true, true},     {"at the least width", 42, true, true, true},
        {"too narrow", 41, true, true, false},     {"no logical output", 60, false, true, false},
        {"no audio bound", 60, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintContext.logicalOutputs.clear();
        paintContext.audioOutputs.clear();
        if (c.logicalOutput)
            paintContext.logicalOutputs[1] = logical;
        if (c.boundAudio)
            paintContext.audioOutputs[5] = 2;
        view.m_wall.windows[0].clear();
        const CRect rc = InsideScreenOne(Cell(1), c.width);
        AddWindow(rc, 0x3366CC, 1);
        Paint();
        // The caption text may run under the mark's place; it is white, the mark's pixel green.
        const QColor markPixel = bitmaps.imgAudioMark.pixelColor(3, 6);
        // Comparing the match itself with c.mark covers both outcomes, so a mark drawn where none
        // belongs fails as well.
        EXPECT_EQ(At(rc.right - 16 + 3, rc.top + 1 + 6) == markPixel, c.mark);
    }
}

TEST_F(paint, ZoomRatioOfTheShownLevel)
{
    auto steps = [](int current, int base, std::vector<int> widths) {
        tagZoomSteps zoom;
        zoom.nCurrent = current;
        zoom.nBase = base;
        for (int w : widths) {
            tagZoomStep step;
            step.szScroll.cx = w;
            zoom.steps.push_back(step);
        }
        return zoom;
    };
    struct Case {
        const char* name;
        tagZoomSteps zoom;
        float ratio;
    };
    // The ratio is the current level's width over the base level's: 1500 / 1000 = 1.5 and 800 /
    // 1000 = 0.8. A current index past the end counts as the last level. A base outside the ladder
    // or of width 0 gives 1, which also avoids a division by zero.
    const Case cases[] = {
        {"no levels", steps(0, 0, {}), 1.0f},
        {"base level", steps(1, 1, {800, 1000, 1500}), 1.0f},
        {"grown", steps(2, 1, {800, 1000, 1500}), 1.5f},
        {"shrunk", steps(0, 1, {800, 1000, 1500}), 0.8f},
        {"current past the end", steps(7, 1, {800, 1000, 1500}), 1.5f},
        {"base of no width", steps(1, 0, {0, 1000}), 1.0f},
        {"base outside the ladder", steps(1, 5, {800, 1000}), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0 shows that the function writes the ratio even where it falls back to 1.
        float ratio = 0.0f;
        EXPECT_EQ(CExampleView::GetZoomRatio(c.zoom, ratio), 1);
        EXPECT_FLOAT_EQ(ratio, c.ratio);
    }
}

TEST_F(paint, PassSetsTheTextZoomAndLaysNothingOut)
{
    Start();
    // The factor is set away from 1 so that the value read after the pass must have been written
    // by it.
    paintContext.settings.SetZoomFactor(3.0f);
    // A window whose rectangle does not follow its placement: a layout would move it.
    tagWallWindow& w = AddWindow({13, 17, 91, 77});
    w.span.Set(0, 1, 0, 1);
    // A copy and not a reference, as a reference would follow any change and the comparison would
    // then prove nothing.
    const CRect wall = view.m_wall.geometry[0].rcWall;
    Paint();
    EXPECT_FLOAT_EQ(paintContext.settings.GetZoomFactor(), 1.0f);
    EXPECT_EQ(view.m_wall.windows[0][0].rcWindow, (CRect{13, 17, 91, 77}));
    EXPECT_EQ(view.m_wall.geometry[0].rcWall, wall);
}

}  // namespace
