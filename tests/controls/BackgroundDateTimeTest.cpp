// Tiled background bitmaps with their palettes, and the date-time picker wrappers.
#include "controls/BackgroundUtil.h"
#include "controls/DateTimeWrappers.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The resource root is set through the class and not through an object, so it is shared state.
// Each test points it at its own temporary folder, and TearDown puts the default path back before
// that folder goes away with the fixture.
class BackgroundUtilTest : public ::testing::Test {
protected:
    void SetUp() override { CBackgroundUtil::SetResourceRoot(dir.path()); }
    void TearDown() override { CBackgroundUtil::SetResourceRoot(QStringLiteral(":/bitmaps")); }

    void Save(const QString& name, const QImage& image) { ASSERT_TRUE(image.save(dir.filePath(name), "BMP")); }

    QTemporaryDir dir;
};

TEST_F(BackgroundUtilTest, palettesFollowTheColourDepth)
{
    QImage indexed(8, 8, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Entry i is (i, 255 - i, 7), so a shifted or reordered table would show: entry 10 must read
    // back as (10, 245, 7).
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(i, 255 - i, 7));
    indexed.setColorTable(table);
    indexed.fill(3);
    Save("paper.bmp", indexed);
    QImage rgb(8, 4, QImage::Format_RGB32);
    rgb.fill(Qt::darkCyan);
    Save("stone.bmp", rgb);

    CBackgroundUtil util;
    ASSERT_TRUE(util.SetBitmap(L"paper"));
    EXPECT_EQ(util.Palette().size(), 256);
    EXPECT_EQ(util.Palette()[10], qRgb(10, 245, 7));
    // The name loads with or without its extension. A 32-bit picture has no colour table of its
    // own, so the halftone palette is reported instead.
    ASSERT_TRUE(util.SetBitmap(L"stone.bmp"));
    EXPECT_EQ(util.Palette(), CBackgroundUtil::HalftonePalette());
    EXPECT_EQ(util.Palette().size(), 256);
    EXPECT_EQ(util.nWidth, 8);
    EXPECT_EQ(util.nHeight, 4);

    // A failed load drops the previous bitmap. A null name succeeds and leaves no bitmap, so the
    // width is 0 and tiling returns false.
    EXPECT_FALSE(util.SetBitmap(L"missing"));
    EXPECT_TRUE(util.Bitmap().isNull());
    EXPECT_TRUE(util.SetBitmap(nullptr));
    EXPECT_EQ(util.nWidth, 0);
    QImage target(10, 10, QImage::Format_RGB32);
    QPainter painter(&target);
    EXPECT_FALSE(util.TileBitmap(&painter, QRect(0, 0, 10, 10)));
}

TEST_F(BackgroundUtilTest, tilesFromTheOriginOverTheRectangleSize)
{
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(Qt::red);
    Save("tile.bmp", tile);
    CBackgroundUtil util;
    ASSERT_TRUE(util.SetBitmap(L"tile"));

    QImage target(200, 200, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        // Only the rectangle's size counts: 100 x 50 gives two tiles, one row.
        EXPECT_TRUE(util.TileBitmap(&painter, QRect(30, 30, 100, 50)));
    }
    // 100 / 64 rounds up to two columns and 50 / 64 to one row. Tiles are painted whole, so red
    // reaches (127, 63).
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(127, 63), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(128, 10), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(10, 64), QColor(Qt::white));
}

TEST(dateTimeWrappers, createOnePickerInTheirRectangle)
{
    QWidget parent;
    CDBCGDateTime wrapper;
    ASSERT_TRUE(wrapper.Create("unused", "when", 0x10000000u, QRect(5, 6, 120, 24), &parent, 1234));
    EXPECT_EQ(wrapper.parentWidget(), &parent);
    EXPECT_EQ(wrapper.geometry(), QRect(5, 6, 120, 24));
    EXPECT_EQ(wrapper.ControlId(), 1234);
    ASSERT_NE(wrapper.Picker(), nullptr);
    // A wrapper that already has its picker refuses a second Create, and the child count shows
    // that no extra editor was left behind.
    EXPECT_FALSE(wrapper.Create("unused", "again", 0, QRect(), &parent, 1));
    EXPECT_EQ(wrapper.findChildren<QDateTimeEdit*>().size(), 1);
}

}  // namespace
