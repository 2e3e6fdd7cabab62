// The device-independent bitmap block: its layout, where a pixel lands, and the BMP file it
// writes, read back by Qt as the picture it drew.
#include "controls/CeXDib.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The block is a 40-byte header, four bytes for each palette entry, then the rows, each padded to
// a multiple of four bytes. For 3 x 2 at 8 bits that is 40 + 256 * 4 + 2 * 4 = 1072. The same
// object takes every later Allocate, so each call must replace what the one before it left.
TEST(deviceIndependentBitmap, AllocateLaysOutHeaderPaletteAndRows)
{
    CCeXDib dib;
    const std::uint8_t* block = dib.Allocate(3, 2, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(dib.RowBytes(), 4);
    EXPECT_EQ(dib.ColorCount(), 256);
    EXPECT_EQ(dib.PaletteBytes(), 1024);
    EXPECT_EQ(dib.TotalSize(), 1072);
    EXPECT_EQ(dib.PixelData(), block + 40 + 1024);
    EXPECT_EQ(qFromLittleEndian<quint32>(block), 40u);
    EXPECT_EQ(qFromLittleEndian<qint32>(block + 4), 3);
    EXPECT_EQ(qFromLittleEndian<qint32>(block + 8), 2) << "positive: the bottom row first";
    EXPECT_EQ(qFromLittleEndian<quint16>(block + 12), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(block + 14), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(block + 20), 8u) << "image size";

    struct Case {
        int width, height, bits;
        int rowBytes, colours;
    };
    // Rows are rounded up to 32 bits: 17 pixels of 1 bit fit in 4 bytes, 9 of 4 bits are 36 bits
    // and take 8, and 5 of 24 bits are 15 bytes and take 16. The 24 and 32-bit images have no
    // palette.
    for (const Case c : {Case{17, 1, 1, 4, 2}, Case{9, 1, 4, 8, 16}, Case{5, 1, 24, 16, 0}, Case{2, 1, 32, 8, 0}}) {
        ASSERT_NE(dib.Allocate(c.width, c.height, c.bits), nullptr) << c.bits;
        EXPECT_EQ(dib.RowBytes(), c.rowBytes) << c.bits;
        EXPECT_EQ(dib.ColorCount(), c.colours) << c.bits;
    }
    // Sizes of 0 or less, other depths and huge blocks give nothing.
    for (const Case c : {Case{0, 5, 8}, Case{5, 0, 8}, Case{-3, 5, 8}, Case{5, 5, 3}, Case{70000, 70000, 32},
                         Case{0x7FFFFFFF, 0x7FFFFFFF, 32}}) {
        // The 2 x 1 image of 32 bits is still held when the first of these calls runs, so a
        // refused size must also drop the old block, not only return null.
        EXPECT_EQ(dib.Allocate(c.width, c.height, c.bits), nullptr) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(dib.TotalSize(), 0);
        EXPECT_EQ(dib.PixelData(), nullptr);
    }
}

TEST(deviceIndependentBitmap, PutIndexWritesOnlyEightBitImagesFromTheTop)
{
    CCeXDib dib;
    ASSERT_NE(dib.Allocate(3, 2, 8), nullptr);
    // Rows are stored bottom first, so (1, 0) lands at (2 - 1 - 0) * 4 + 1 = 5, and (2, 1) on the
    // next line at byte 2 of the first stored row.
    dib.PutIndex(1, 0, 7);
    dib.PutIndex(2, 1, 9);
    // Column 3 exists in memory as the padding byte of a 4-byte row; the limit is the width, not
    // RowBytes.
    dib.PutIndex(3, 0, 5);
    dib.PutIndex(0, -1, 5);
    const std::uint8_t* pixels = dib.PixelData();
    EXPECT_EQ(pixels[4 + 1], 7) << "y = 0 is the block's last row";
    EXPECT_EQ(pixels[2], 9);
    EXPECT_EQ(std::count(pixels, pixels + 8, 5), 0) << "outside the image";

    // One byte per pixel would run past a 4-bit row (and past the block on the top row).
    ASSERT_NE(dib.Allocate(9, 2, 4), nullptr);
    const std::vector<std::uint8_t> before(dib.Block(), dib.Block() + dib.TotalSize());
    dib.PutIndex(8, 0, 0xFF);
    // Taken as a byte offset this point lies inside the block, so the comparison of the whole
    // block would show a write.
    dib.PutIndex(0, 1, 0xFF);
    EXPECT_EQ(std::vector<std::uint8_t>(dib.Block(), dib.Block() + dib.TotalSize()), before);
}

TEST(deviceIndependentBitmap, PaletteRampTintAndCopy)
{
    CCeXDib dib;
    for (const int bits : {1, 4, 8}) {
        ASSERT_NE(dib.Allocate(1, 1, bits), nullptr);
        dib.MakeGreyRamp();
        EXPECT_EQ(dib.GetPaletteEntry(0), qRgb(0, 0, 0)) << bits;
        EXPECT_EQ(dib.GetPaletteEntry(dib.ColorCount() - 1), qRgb(255, 255, 255)) << bits;
    }
    // The block of the loop's last pass, with 8 bits, is still in place; with 256 entries the ramp
    // gives each index its own value.
    EXPECT_EQ(dib.GetPaletteEntry(100), qRgb(100, 100, 100));
    dib.PutPaletteEntry(256, 1, 2, 3);
    dib.PutPaletteEntry(-1, 1, 2, 3);
    EXPECT_EQ(dib.Block()[40 + 256 * 4 - 4], 255) << "an index beyond the count is ignored";
    dib.PutPaletteEntry(3, 10, 20, 30);
    EXPECT_EQ(dib.Block()[40 + 12], 30) << "blue first";
    // Entry 3 starts 12 bytes into the palette and is stored blue, green, red, so red is two bytes
    // further on.
    EXPECT_EQ(dib.Block()[40 + 14], 10);

    // Entry 0 is black, so only the tint's share shows: 200 * 50 / 100 = 100 for red and 100 * 50
    // / 100 = 50 for blue.
    dib.TintPalette(qRgb(200, 0, 100), 50);
    EXPECT_EQ(dib.GetPaletteEntry(0), qRgb(100, 0, 50));
    dib.TintPalette(qRgb(200, 0, 100), 250);
    EXPECT_EQ(dib.GetPaletteEntry(255), qRgb(200, 0, 100)) << "above 100 percent counts as 100";

    // A pixel value other than zero makes the comparison below cover the copied pixels as well as
    // the header and palette.
    dib.FillBytes(0x5A);
    CCeXDib copy;
    copy.CopyFrom(dib);
    EXPECT_EQ(copy.Width(), 1);
    EXPECT_EQ(copy.BitsPerPixel(), 8);
    EXPECT_EQ(std::vector<std::uint8_t>(copy.Block(), copy.Block() + copy.TotalSize()),
              std::vector<std::uint8_t>(dib.Block(), dib.Block() + dib.TotalSize()));
    copy.Release();
    EXPECT_EQ(copy.TotalSize(), 0);
    EXPECT_EQ(copy.Width(), 0);
}

// A picture of every depth: drawn by Render and written as a BMP that Qt reads back the same.
TEST(deviceIndependentBitmap, TheSavedFileIsThePictureRenderDraws)
{
    testsupport::TempFolder folder;
    for (const int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CCeXDib dib;
        ASSERT_NE(dib.Allocate(7, 5, bits), nullptr);
        dib.MakeGreyRamp();
        // In a grey ramp red and blue are equal, so swapped channels would go unseen; this one
        // coloured entry shows them.
        if (bits == 4)
            dib.PutPaletteEntry(3, 200, 40, 10);
        std::uint8_t* pixels = dib.PixelData();
        // The fill covers the padding bytes too. The factor 37 is odd, so values repeat only after
        // 256 bytes, and the largest image here has 28 * 5 = 140.
        for (int i = 0; i < dib.RowBytes() * dib.Height(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);

        QImage drawn(7, 5, QImage::Format_RGB32);
        // A pixel that Render leaves out stays magenta and then differs from the picture read from
        // the file.
        drawn.fill(Qt::magenta);
        {
            // The painter must be finished before the image is compared, hence its own scope.
            QPainter painter(&drawn);
            dib.Render(&painter, 0, 0);
        }
        const QString path = folder.File(QStringLiteral("dib%1.bmp").arg(bits));
        ASSERT_EQ(dib.SaveToFile(path), 1);
        const QByteArray file = folder.Read(QStringLiteral("dib%1.bmp").arg(bits));
        ASSERT_EQ(file.size(), dib.TotalSize() + 14);
        EXPECT_EQ(file.left(2), "BM");
        const auto* header = reinterpret_cast<const std::uint8_t*>(file.constData());
        EXPECT_EQ(qFromLittleEndian<quint32>(header + 2), static_cast<quint32>(dib.TotalSize() + 14));
        EXPECT_EQ(qFromLittleEndian<quint32>(header + 6), 0u);
        // Pixels start after the 14-byte file header, the 40-byte bitmap header and the palette:
        // 14 + 40 + 64 = 118 for 4 bits.
        EXPECT_EQ(qFromLittleEndian<quint32>(header + 10), static_cast<quint32>(14 + 40 + dib.PaletteBytes()));
        EXPECT_EQ(file.mid(14), QByteArray(reinterpret_cast<const char*>(dib.Block()), dib.TotalSize()));

        QImage read;
        ASSERT_TRUE(read.load(path));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), drawn);
    }
}

TEST(deviceIndependentBitmap, RenderKeepsThePaletteOfItsFirstCall)
{
    CCeXDib dib;
    ASSERT_NE(dib.Allocate(2, 1, 8), nullptr);
    dib.PutPaletteEntry(1, 255, 0, 0);
    // Entry 2 is set before the first Render, so the kept palette already knows it when pixel 1
    // switches to it later.
    dib.PutPaletteEntry(2, 0, 255, 0);
    dib.PutIndex(0, 0, 1);
    QImage picture(2, 1, QImage::Format_RGB32);
    QPainter painter(&picture);
    dib.Render(&painter, 0, 0);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    dib.PutPaletteEntry(1, 0, 0, 255);
    dib.PutIndex(1, 0, 2);
    dib.Render(&painter, 0, 0);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0)) << "the palette change does not reach it";
    EXPECT_EQ(picture.pixel(1, 0), qRgb(0, 255, 0)) << "the pixel change does";
}

TEST(deviceIndependentBitmap, SavingNothingOrFailingKeepsTheOldFile)
{
    testsupport::TempFolder folder;
    CCeXDib dib;
    EXPECT_EQ(dib.SaveToFile(folder.File("none.bmp")), 0) << "no image";
    EXPECT_FALSE(QFile::exists(folder.File("none.bmp")));
    ASSERT_NE(dib.Allocate(4, 4, 24), nullptr);
    EXPECT_EQ(dib.SaveToFile(QString()), 0);

    // A name of 250 characters leaves no room for the name of the file written first, so the
    // write fails (whoever runs the test).
    const QString name = QString(246, QLatin1Char('o')) + QStringLiteral(".bmp");
    ASSERT_TRUE(folder.Write(name, "old picture"));
    // The new picture goes to another file first, so a failure there comes before the old one is
    // touched.
    EXPECT_EQ(dib.SaveToFile(folder.File(name)), 0);
    EXPECT_EQ(folder.Read(name), "old picture");
}

}  // namespace
