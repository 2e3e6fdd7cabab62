// Bitmap strips (cells, drawing, hit test), the thumb's looks by its number of cells, and the
// slider painted from strips with its thumb following and dragging the handle.
#include "controls/BackgroundUtil.h"
#include "controls/BitSlider.h"
#include "controls/BitWnd.h"
#include "controls/BitmapStrip.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Cells of one colour each, side by side (or stacked when vertical).
QImage Cells(const std::vector<QColor>& colours, QSize cell, bool vertical = false)
{
    // The picture is exactly as large as its cells together, so cell i starts at i times the
    // cell's width, or its height when stacked.
    const int n = static_cast<int>(colours.size());
    QImage picture(vertical ? QSize(cell.width(), cell.height() * n) : QSize(cell.width() * n, cell.height()),
                   QImage::Format_RGB32);
    QPainter painter(&picture);
    for (int i = 0; i < n; ++i)
        painter.fillRect(vertical ? QRect(QPoint(0, i * cell.height()), cell) : QRect(QPoint(i * cell.width(), 0), cell),
                         colours[static_cast<size_t>(i)]);
    return picture;
}

// For as long as it lives, the shared resource root points at a temporary folder; afterwards the
// default path returns. Pictures added under a number can then be loaded by that number.
class ResourceFolder {
public:
    ResourceFolder() { CBackgroundUtil::SetResourceRoot(folder.Path()); }
    ~ResourceFolder() { CBackgroundUtil::SetResourceRoot(QStringLiteral(":/bitmaps")); }
    void Add(uint id, const QImage& picture) const
    {
        ASSERT_TRUE(picture.save(folder.File(QStringLiteral("%1.bmp").arg(id))));
    }

private:
    testsupport::TempFolder folder;
};

TEST(bitmapStrip, CellsFromThePictureAndTheCellSize)
{
    struct Case {
        QSize picture, cell;
        unsigned cells;
        bool vertical;
        QSize cellSize;
    };
    // 18 / 6 gives three cells side by side, and 36 / 12 three stacked ones. A width of 20 also
    // gives three, with the last 2 pixels left over. A cell size of zero or less makes the whole
    // picture a single cell.
    const Case cases[] = {
        {{18, 12}, {6, 12}, 3, false, {6, 12}},   {{100, 15}, {0, 0}, 1, false, {100, 15}},
        {{12, 36}, {12, 12}, 3, true, {12, 12}},  {{20, 12}, {6, 12}, 3, false, {6, 12}},
        {{18, 12}, {-6, -1}, 1, false, {18, 12}},
    };
    for (const Case& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        const CBitmapStrip strip(picture, c.cell.width(), c.cell.height());
        EXPECT_EQ(strip.nCells, c.cells) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(strip.bVertical, c.vertical);
        EXPECT_EQ(strip.CellSize(), c.cellSize);
    }

    // From the resources; a picture that does not load has no cells and draws nothing.
    ResourceFolder resources;
    resources.Add(373, Cells({Qt::red, Qt::green, Qt::blue}, {6, 12}));
    const CBitmapStrip thumb(373, 6, 12);
    EXPECT_EQ(thumb.nCells, 3u);
    const CBitmapStrip missing(999, 6, 12);
    EXPECT_EQ(missing.nCells, 0u);
    const CBitmapStrip missingWhole(999);
    EXPECT_EQ(missingWhole.nCells, 0u);
    EXPECT_EQ(missingWhole.CellSize(), QSize(0, 0));
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Drawing a missing strip must do nothing, even with an empty target rectangle or with both
    // stretch and centre requested; the white pixel below confirms it.
    EXPECT_FALSE(missing.DrawCell(&painter, 0));
    missing.Draw(&painter, 0, 0, 20, 20);
    missing.Draw(&painter, 0, 0, 0, 0, 0, 0, true, true);
    painter.end();
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(bitmapStrip, CellsDrawHitAndCopy)
{
    // The last argument asks for a second copy of the picture, which CopyCellFrom needs further
    // down.
    CBitmapStrip strip(Cells({Qt::red, Qt::green, Qt::blue}, {6, 12}), 6, 12, true);
    strip.ptOrigin = QPoint(10, 10);
    QRect rect;
    EXPECT_FALSE(strip.GetCellRect(rect, 3));
    // Cell 1 starts one cell width after the origin, 10 + 6 = 16. With the extra flag the origin
    // is left out, so cell 2 is at 2 * 6 = 12 and row 0.
    ASSERT_TRUE(strip.GetCellRect(rect, 1));
    EXPECT_EQ(rect, QRect(16, 10, 6, 12));
    ASSERT_TRUE(strip.GetCellRect(rect, 2, true));
    EXPECT_EQ(rect, QRect(12, 0, 6, 12));
    strip.GetBounds(rect);
    EXPECT_EQ(rect, QRect(10, 10, 18, 12));

    // Only the first cell counts, columns 10 to 15 and rows 10 to 21, so (15, 21) is its last
    // pixel. A given origin replaces the strip's own, which is why (2, 2) hits below.
    EXPECT_TRUE(strip.HitTest({10, 10}));
    EXPECT_TRUE(strip.HitTest({15, 21}));
    EXPECT_FALSE(strip.HitTest({16, 10})) << "cell 1";
    EXPECT_FALSE(strip.HitTest({9, 10}));
    const QPoint origin(0, 0);
    EXPECT_TRUE(strip.HitTest({2, 2}, &origin));

    QImage canvas(40, 30, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    EXPECT_FALSE(strip.DrawCell(&painter, 3));
    EXPECT_FALSE(strip.DrawCell(nullptr, 0));
    // Without the offset flag any cell is drawn at the origin itself, as one look of a control in
    // a fixed place. With the flag, cell 1 moves 6 to the right and covers column 7.
    EXPECT_TRUE(strip.DrawCell(&painter, 2));
    EXPECT_EQ(canvas.pixel(12, 12), QColor(Qt::blue).rgb()) << "at the origin";
    EXPECT_TRUE(strip.DrawCell(&painter, 1, true, &origin));
    EXPECT_EQ(canvas.pixel(7, 5), QColor(Qt::green).rgb()) << "at the cell's own offset";

    // The second copy takes cells of another strip.
    const CBitmapStrip other(Cells({Qt::yellow, Qt::cyan}, {6, 12}), 6, 12);
    // Only the second copy is changed: column 8 lies in cell 1, which turns cyan there and stays
    // green in the first. Drawing uses the second copy, and CopyToSecond later restores it from
    // the first.
    EXPECT_TRUE(strip.CopyCellFrom(other, 1));
    EXPECT_EQ(strip.Second().pixel(8, 3), QColor(Qt::cyan).rgb());
    EXPECT_EQ(strip.First().pixel(8, 3), QColor(Qt::green).rgb());
    EXPECT_TRUE(strip.DrawCell(&painter, 1, false, &origin));
    EXPECT_EQ(canvas.pixel(2, 2), QColor(Qt::cyan).rgb()) << "the second copy is drawn";
    strip.CopyToSecond();
    EXPECT_EQ(strip.Second().pixel(8, 3), QColor(Qt::green).rgb());
    CBitmapStrip single(Cells({Qt::red}, {6, 12}));
    EXPECT_FALSE(single.CopyCellFrom(other, 0)) << "no second copy";
}

TEST(bitmapStrip, DrawCentresAndStretches)
{
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const CBitmapStrip strip(red);
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        strip.Draw(&painter, 0, 0, 100, 100, 0, 0, false, true);
    }
    // (100 - 10) / 2 = 45, so the centred picture covers pixels 45 to 54 both ways, and 44 and 55
    // stay white.
    EXPECT_EQ(canvas.pixel(45, 45), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(54, 54), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(44, 45), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(55, 54), qRgb(255, 255, 255));

    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        strip.DrawInRect(&painter, QRect(0, 0, 40, 20), 0, 0, true, false);
    }
    EXPECT_EQ(canvas.pixel(39, 19), qRgb(255, 0, 0)) << "stretched over the whole rectangle";
    EXPECT_EQ(canvas.pixel(40, 19), qRgb(255, 255, 255));
}

class bitmapSlider : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Lead: blue going lighter; tail: grey; thumb: three cells of 12 x 15.
        QImage lead(160, 15, QImage::Format_RGB32);
        {
            QPainter painter(&lead);
            QLinearGradient gradient(0, 0, 160, 0);
            gradient.setColorAt(0, QColor(20, 60, 160));
            gradient.setColorAt(1, QColor(90, 160, 240));
            painter.fillRect(lead.rect(), gradient);
            painter.fillRect(0, 6, 160, 3, QColor(240, 240, 255));
        }
        QImage tail(160, 15, QImage::Format_RGB32);
        tail.fill(QColor(150, 150, 150));
        // This painter is a temporary that ends with the statement, so the picture is no longer
        // being painted on when it is saved.
        QPainter(&tail).fillRect(0, 6, 160, 3, QColor(90, 90, 90));
        resources.Add(371, tail);
        resources.Add(372, lead);
        resources.Add(373, Cells({QColor(230, 120, 20), QColor(250, 170, 60), QColor(180, 70, 0)}, {12, 15}));
        // The pictures must be in the folder before this call, which loads them by number: tail
        // first, then lead.
        slider.SetBitmaps(371, 372);
        slider.SetThumb(373, 12, 15);
        slider.setRange(0, 100);
        slider.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    }
    // The slider painted as it stands now.
    QImage Paint() { return slider.grab().toImage(); }

    // Declared before the slider, so the folder and the resource root outlive it.
    ResourceFolder resources;
    CBitSlider slider;
};

// The thumb's cell, by its number of cells: hovered, pressed, released.
TEST_F(bitmapSlider, TheThumbsLooksFollowItsCells)
{
    // With three cells, cell 0 is idle, 1 hovered and 2 pressed. With two, a press falls back to
    // cell 0 so that it still shows against the hovered look. With one, the look cannot change.
    struct Case {
        int cells;
        int hover, pressed, released;
    };
    const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (const Case c : {Case{3, 1, 2, 1}, Case{2, 1, 0, 1}, Case{1, 0, 0, 0}}) {
        QWidget parent;
        parent.resize(50, 50);
        auto* thumb = new CBitWnd(&parent);
        thumb->SetStrip(new CBitmapStrip(Cells({colours.begin(), colours.begin() + c.cells}, {6, 12}), 6, 12), true);
        thumb->SetControlId(77);
        EXPECT_EQ(thumb->size(), QSize(6, 12));
        QSignalSpy commands(thumb, &CBitWnd::command);
        // The move is built by hand with no button held, so it counts as hovering and not as
        // dragging.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), thumb->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(thumb, &move);
        EXPECT_EQ(thumb->nState, c.hover) << c.cells;
        QTest::mousePress(thumb, Qt::LeftButton, {}, {3, 3});
        EXPECT_EQ(thumb->nState, c.pressed) << c.cells;
        QTest::mouseRelease(thumb, Qt::LeftButton, {}, {3, 3});
        // The mouse is still over the thumb after the release, so the hovered look returns and not
        // the idle one. The press and release together send one command, carrying the control id.
        EXPECT_EQ(thumb->nState, c.released) << c.cells;
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(commands[0][0].toUInt(), 77u);
        // Leaving brings back cell 0, whatever the number of cells.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(thumb, &leave);
        EXPECT_EQ(thumb->nState, 0);
    }
}

TEST_F(bitmapSlider, TheThumbFollowsTheHandleAndTheTrackSplitsAtIt)
{
    EXPECT_EQ(slider.size(), QSize(160, 15)) << "sized to the lead picture";
    ASSERT_NE(slider.Thumb(), nullptr);
    EXPECT_EQ(slider.Thumb()->size(), QSize(12, 15));
    slider.SetThumb(373, 12, 15);
    // The pointer is fetched after the second SetThumb, so the loop follows the thumb that the
    // slider uses now.
    CBitWnd* thumb = slider.Thumb();
    for (const int value : {0, 30, 75, 100}) {
        slider.setValue(value);
        // The slider is painted before the geometry is compared, so the thumb is checked as it
        // stands after a paint.
        const QImage picture = Paint();
        EXPECT_EQ(thumb->geometry(), slider.ThumbWindowRect()) << value;
        // Row 1 lies above the light and dark bars in rows 6 to 8, so it shows the plain track:
        // the tail is grey 150 and the lead's blue runs from 160 to 240. At 0 and 100 there is no
        // room on one side of the thumb, so that side is skipped.
        const QRect at = thumb->geometry();
        if (at.left() > 2)
            EXPECT_EQ(QColor(picture.pixel(at.left() - 2, 1)).blue() > 150, true) << "lead before, " << value;
        if (at.right() + 2 < slider.width())
            EXPECT_EQ(picture.pixel(at.right() + 2, 1), qRgb(150, 150, 150)) << "tail after, " << value;
    }
    slider.setValue(60);
    Paint();
    EXPECT_TRUE(Paint().save(QStringLiteral(TESSALY_BINARY_DIR "/controls-bitslider.png")));

    // The caller's strips are taken only both together.
    CBitmapStrip only(QImage(10, 10, QImage::Format_RGB32));
    // With the first strip null the call is ignored; otherwise the slider would have taken the
    // size of the 10 x 10 picture.
    slider.SetBitmaps(nullptr, &only);
    EXPECT_EQ(slider.size(), QSize(160, 15));
}

TEST_F(bitmapSlider, TheWheelDoesNothingAndTheThumbDragsTheSlider)
{
    slider.setValue(20);
    Paint();
    // An angle of -120 is one ordinary wheel notch, which a plain slider would answer by changing
    // its value.
    QWheelEvent wheel(QPointF(50, 7), slider.mapToGlobal(QPointF(50, 7)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    EXPECT_EQ(slider.value(), 20);

    CBitWnd* thumb = slider.Thumb();
    const QPoint centre = thumb->rect().center();
    // The press goes to the thumb, a child window covering the handle, and must be passed on for
    // the slider to start its own drag.
    QTest::mousePress(thumb, Qt::LeftButton, {}, centre);
    EXPECT_EQ(thumb->nState, 2);
    EXPECT_TRUE(slider.isSliderDown()) << "the press reached the handle";
    QTest::mouseMove(thumb, centre + QPoint(40, 0));
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, centre + QPoint(40, 0));
    EXPECT_FALSE(slider.isSliderDown());
    // The handle can travel at most 160 pixels for 100 values, so 40 pixels are worth at least 25.
    // Starting from 20, the value passes 40 whatever the exact width of the handle.
    EXPECT_GT(slider.value(), 40);
    Paint();
    EXPECT_EQ(thumb->geometry(), slider.ThumbWindowRect());
}

}  // namespace
