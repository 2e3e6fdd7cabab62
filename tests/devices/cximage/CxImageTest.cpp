// The picture library's stand-in: JPEGs decoded by libjpeg-turbo, at full size or scaled for the
// size they will be drawn at, and drawn with source rectangles counted from the bottom row up.
#include "devices/cximage/CxImage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// EXPECT, not ASSERT, because gtest's ASSERT macros return void and cannot stand in a function
// that gives a value. A fixture that fails to open is reported by name and the caller goes on with
// an empty array.
QByteArray Fixture(const char* name)
{
    QFile file(testsupport::Fixture(QStringLiteral("cameras/fixtures/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Draw sizes left at 0 ask for the picture at full size, as the 0 x 0 case below shows.
bool Decode(CxImage& image, const QByteArray& bytes, int drawWidth = 0, int drawHeight = 0,
            uint32_t type = CXIMAGE_FORMAT_JPG)
{
    return image.Decode(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size()), type,
                        drawWidth, drawHeight);
}

// Near enough for a JPEG of flat colours.
bool Near(QRgb pixel, const QColor& expected)
{
    const QColor c = QColor::fromRgb(pixel);
    // Strictly less than 24, so each channel may be up to 23 off: a red of 232 still passes for
    // 255, and 231 does not.
    return std::abs(c.red() - expected.red()) < 24 && std::abs(c.green() - expected.green()) < 24 &&
           std::abs(c.blue() - expected.blue()) < 24;
}

TEST(decode, FullSizeOrTheSmallestScaleThatCoversTheDrawingSize)
{
    const QByteArray preview = Fixture("preview-1920x1080.jpg");
    struct Case {
        int drawWidth, drawHeight;
        uint32_t width, height;
    };
    // The reduced sizes are eighths of 1920 x 1080. A width of 480 is exactly 2/8, so 481 needs
    // 3/8, which gives 720 x 405. A request of 100 x 50 would fit in less than 1/8, yet 240 x 135
    // is the smallest result here.
    const Case cases[] = {
        {0, 0, 1920, 1080},      {480, 270, 480, 270},     {481, 270, 720, 405},  // 3/8 is the next scale up
        {240, 135, 240, 135},    {100, 50, 240, 135},      {1920, 1080, 1920, 1080},
        {2000, 1000, 1920, 1080},  // nothing larger is made
    };
    for (const Case& c : cases) {
        CxImage image(0);
        ASSERT_TRUE(Decode(image, preview, c.drawWidth, c.drawHeight)) << c.drawWidth << "x" << c.drawHeight;
        EXPECT_EQ(c.width, image.GetWidth()) << c.drawWidth << "x" << c.drawHeight;
        EXPECT_EQ(c.height, image.GetHeight()) << c.drawWidth << "x" << c.drawHeight;
    }
}

TEST(decode, DataThatIsNoWholeJpegGivesFalse)
{
    const QByteArray four = Fixture("four-colours.jpg");
    // The seed is fixed, so the same 4096 bytes are tried on each run and a failure can be
    // repeated.
    QByteArray random(4096, '\0');
    QRandomGenerator generator(42);
    for (char& b : random)
        b = static_cast<char>(generator.bounded(256));
    QByteArray hostile = four;
    // Exactly 64 bytes are exchanged for 64 others: the length and the header stay as they were,
    // and only the middle of the data is spoilt.
    hostile.replace(hostile.size() / 2, 64, QByteArray(64, '\xFF'));
    struct Case {
        const char* name;
        QByteArray bytes;
        uint32_t type;
    };
    const Case cases[] = {
        {"empty", QByteArray(), CXIMAGE_FORMAT_JPG},
        {"text", QByteArray("not a picture"), CXIMAGE_FORMAT_JPG},
        {"random", random, CXIMAGE_FORMAT_JPG},
        {"random after a JPEG start", QByteArray("\xFF\xD8\xFF\xE0", 4) + random, CXIMAGE_FORMAT_JPG},
        {"header only", four.left(200), CXIMAGE_FORMAT_JPG},
        {"cut in the scan", Fixture("preview-1920x1080.jpg").left(60000), CXIMAGE_FORMAT_JPG},
        {"scan overwritten", hostile, CXIMAGE_FORMAT_JPG},
        {"wider than 8192", Fixture("wide-9000x8.jpg"), CXIMAGE_FORMAT_JPG},
        {"another format asked", four, 2},
    };
    for (const Case& c : cases) {
        CxImage image(0);
        // A good picture goes in first. Without it the checks below would also pass for an image
        // that merely kept its old state after a failed Decode.
        ASSERT_TRUE(Decode(image, four));
        EXPECT_FALSE(Decode(image, c.bytes, 0, 0, c.type)) << c.name;
        EXPECT_FALSE(image.IsValid()) << c.name << ": the earlier picture is gone";
        EXPECT_EQ(0u, image.GetWidth()) << c.name;
    }
    CxImage none(0);
    // The length says 100, so it is the null pointer that has to be noticed, not an empty input.
    EXPECT_FALSE(none.Decode(nullptr, 100, CXIMAGE_FORMAT_JPG));
}

// A 64 x 64 picture: red upper-left, green upper-right, blue lower-left, yellow lower-right.
TEST(decode, SourceRowsCountFromTheBottom)
{
    CxImage image(0);
    ASSERT_TRUE(Decode(image, Fixture("four-colours.jpg")));
    struct Case {
        const char* name;
        int x, y, w, h;  // y from the bottom row up
        QColor colour;
    };
    // With 64 rows, y 32 and height 31 mean rows 32 to 62 from the bottom, which are rows 1 to 31
    // from the top: the upper half. A width and height of 31 keep each rectangle inside its own
    // quarter.
    const Case cases[] = {
        {"upper-left", 0, 32, 31, 31, Qt::red},
        {"upper-right", 32, 32, 31, 31, Qt::green},
        {"lower-left", 0, 0, 31, 31, Qt::blue},
        {"lower-right", 32, 0, 31, 31, Qt::yellow},
    };
    for (const Case& c : cases) {
        QImage target(16, 16, QImage::Format_RGB32);
        // Black is near none of the four colours, so a Stretch that returns 1 without drawing is
        // caught.
        target.fill(Qt::black);
        QPainter painter(&target);
        EXPECT_EQ(1, image.Stretch(&painter, 0, 0, 16, 16, c.x, c.y, c.w, c.h, SRCCOPY)) << c.name;
        painter.end();
        // The probes lie near the four corners of the target, so a source rectangle that runs over
        // into a neighbouring quarter shows on that side.
        for (const QPoint probe : {QPoint(2, 2), QPoint(13, 2), QPoint(2, 13), QPoint(13, 13)})
            EXPECT_TRUE(Near(target.pixel(probe), c.colour)) << c.name << " at " << probe.x() << "," << probe.y();
    }

    QImage whole(8, 8, QImage::Format_RGB32);
    QPainter painter(&whole);
    EXPECT_EQ(1, image.Draw(&painter, 0, 0, 8, 8));
    EXPECT_EQ(0, image.Stretch(&painter, 0, 0, 8, 8, 0, 0, 10, 10, 0x00EE0086)) << "only SRCCOPY";
    EXPECT_EQ(0, image.Stretch(nullptr, 0, 0, 8, 8, 0, 0, 10, 10));
    painter.end();
    // Red above blue proves that the whole picture is drawn upright, although source rows are
    // counted from the bottom.
    EXPECT_TRUE(Near(whole.pixel(1, 1), Qt::red));
    EXPECT_TRUE(Near(whole.pixel(1, 6), Qt::blue));

    // After Destroy there is nothing to draw, and Draw has to say so with 0 even though the
    // painter is good.
    image.Destroy();
    QPainter again(&whole);
    EXPECT_EQ(0, image.Draw(&again, 0, 0, 8, 8));
}

}  // namespace
