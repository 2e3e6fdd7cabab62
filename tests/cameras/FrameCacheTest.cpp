// The cache of decoded preview pictures: which picture and which part of it answers an input,
// replacement and time-out of entries, the banks of the two preview cards.
#include "app/Globals.h"
#include "cameras/JpegFrameCache.h"
#include "devices/cximage/CxImage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A decoded 64 x 64 picture: red upper-left, green upper-right, blue lower-left, yellow lower-right.
CxImage* Picture()
{
    static const QByteArray bytes = [] {
        QFile file(testsupport::Fixture(QStringLiteral("cameras/fixtures/four-colours.jpg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto* image = new CxImage(0);
    EXPECT_TRUE(image->Decode(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size()),
                              CXIMAGE_FORMAT_JPG));
    return image;
}

class frame_cache : public ::testing::Test {
protected:
    void SetUp() override { g_nPreviewFrameTimeout = 3000; }
    void TearDown() override { g_nPreviewFrameTimeout = m_timeout; }

    // The picture holding the input and its part; null when none does.
    CxImage* Find(int id, CRect* part = nullptr)
    {
        CxImage* image = nullptr;
        CRect found;
        const int result = m_cache.GetFrame(id, &image, &found);
        EXPECT_EQ(result == 1, image != nullptr) << id;
        if (part)
            *part = found;
        return result ? image : nullptr;
    }

    CJpegFrameCache m_cache;
    int m_timeout = g_nPreviewFrameTimeout;
};

TEST_F(frame_cache, QuadPictureAnswersEachQuadrantInBottomUpRows)
{
    CxImage* quad = Picture();
    m_cache.Insert(0, 1, 5, 6, 7, 8, quad, 1000);
    CxImage* whole = Picture();
    m_cache.Insert(0, 2, 3, 3, 3, 3, whole, 1000);
    struct Case {
        int id;
        CxImage* image;
        CRect part;
    };
    const Case cases[] = {
        {5, quad, {0, 32, 31, 63}},  {6, quad, {32, 32, 63, 63}}, {7, quad, {0, 0, 31, 31}},
        {8, quad, {32, 0, 63, 31}},  {3, whole, {0, 0, 63, 63}},  {9, nullptr, {}},
        {0, nullptr, {}},            {145, nullptr, {}},          {-1, nullptr, {}},
    };
    for (const Case& c : cases) {
        CRect part;
        EXPECT_EQ(c.image, Find(c.id, &part)) << c.id;
        if (c.image) {
            EXPECT_EQ(c.part, part) << c.id;
        }
    }

    // The drawers stretch the part from its left and top with right - left and bottom - top:
    // part 3 (input 7) is the lower-left quadrant.
    QImage target(16, 16, QImage::Format_RGB32);
    QPainter painter(&target);
    EXPECT_TRUE(m_cache.WithFrame(7, [&](const CxImage& image, const CRect& part) {
        image.Stretch(&painter, 0, 0, 16, 16, part.left, part.top, part.Width(), part.Height());
    }));
    EXPECT_FALSE(m_cache.WithFrame(9, [](const CxImage&, const CRect&) { ADD_FAILURE() << "nothing to draw"; }));
    painter.end();
    for (const QPoint probe : {QPoint(1, 1), QPoint(14, 14)}) {
        const QColor c = QColor::fromRgb(target.pixel(probe));
        EXPECT_TRUE(c.blue() > 200 && c.red() < 40 && c.green() < 40) << c.name().toStdString();
    }
}

TEST_F(frame_cache, ThePictureOfTheSameInputsReplacesTheOldOne)
{
    m_cache.Insert(0, 1, 5, 6, 7, 8, Picture(), 1000);
    m_cache.Insert(0, 1, 1, 1, 1, 1, Picture(), 1000);
    CxImage* second = Picture();
    m_cache.Insert(0, 2, 5, 6, 7, 8, second, 1100);
    ASSERT_EQ(2u, m_cache.Banks[0].size());
    EXPECT_EQ(second, Find(7));
    EXPECT_EQ(2, m_cache.Banks[0].back().nFrame);
    EXPECT_EQ(1100, m_cache.Banks[0].back().GetTime());
}

TEST_F(frame_cache, EntriesTheFrameTimeOutAwayGoWithTheNextInsert)
{
    struct Case {
        const char* name;
        int old;
        int now;
        bool kept;
    };
    const Case cases[] = {
        {"3000 ms behind", 1000, 4000, false},
        {"2999 ms behind", 1000, 3999, true},
        {"3000 ms ahead", 4000, 1000, false},
        {"across midnight", 86399500, 200, false},
    };
    for (const Case& c : cases) {
        CJpegFrameCache cache;
        cache.Insert(0, 1, 5, 6, 7, 8, Picture(), c.old);
        cache.Insert(0, 2, 1, 1, 1, 1, Picture(), c.now);
        CxImage* image = nullptr;
        EXPECT_EQ(c.kept ? 1 : 0, cache.GetFrame(5, &image, nullptr)) << c.name;
        EXPECT_EQ(c.kept ? 2u : 1u, cache.Banks[0].size()) << c.name;
    }
}

TEST_F(frame_cache, ReleasedBankAnswersNothingUntilANewPicture)
{
    m_cache.Insert(0, 1, 3, 3, 3, 3, Picture(), 1000);
    m_cache.Insert(1, 1, 70, 70, 70, 70, Picture(), 1000);
    m_cache.ReleaseBank(0);
    EXPECT_EQ(nullptr, Find(3));
    ASSERT_EQ(1u, m_cache.Banks[0].size()) << "the entry stays, without its picture";
    EXPECT_EQ(nullptr, m_cache.Banks[0][0].pImage);
    EXPECT_NE(nullptr, Find(70)) << "the other bank keeps its pictures";
    CxImage* fresh = Picture();
    m_cache.Insert(0, 2, 3, 3, 3, 3, fresh, 1200);
    EXPECT_EQ(fresh, Find(3));
    EXPECT_EQ(1u, m_cache.Banks[0].size());
}

// A card may send a picture of an input the other card's strip lists: it is found all the same.
TEST_F(frame_cache, PictureInTheOtherCardsBankIsFound)
{
    CxImage* high = Picture();
    m_cache.Insert(0, 1, 70, 70, 70, 70, high, 1000);
    CxImage* low = Picture();
    m_cache.Insert(1, 1, 12, 13, 14, 15, low, 1000);
    EXPECT_EQ(high, Find(70));
    EXPECT_EQ(low, Find(14));
    // Stopping the first card's strip releases what it inserted, wherever its inputs belong.
    m_cache.ReleaseBank(0);
    EXPECT_EQ(nullptr, Find(70));
    EXPECT_EQ(low, Find(14));
}

TEST_F(frame_cache, BadIdsStoreNothing)
{
    for (const int id : {0, 145, -3})
        m_cache.Insert(0, 1, id, id, id, id, Picture(), 1000);
    m_cache.Insert(2, 1, 5, 5, 5, 5, Picture(), 1000);
    m_cache.Insert(0, 1, 5, 5, 5, 5, nullptr, 1000);
    EXPECT_TRUE(m_cache.Banks[0].empty());
    EXPECT_TRUE(m_cache.Banks[1].empty());
}

}  // namespace
