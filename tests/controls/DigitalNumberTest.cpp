// The seven-segment time display, read back by sampling the segments of its drawn image.
#include "controls/DigitalNumber.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Where each segment a..g is surely inside its polygon, as factors of L from the digit's left
// edge and the top margin.
constexpr double kSample[7][2] = {{0.5, 0.1}, {0.9, 0.55}, {0.9, 1.35}, {0.5, 1.8}, {0.1, 1.35}, {0.1, 0.55}, {0.5, 1.0}};

class digitalNumber : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_display.resize(200, 48);
        m_display.SetSegmentColor(0x0000FF);  // red, as the timed power dialog uses it
        m_display.SetBackColor(0xFFFFFF);
        m_display.show();
        m_display.grab();  // the first paint makes the image
    }

    // The digit drawn with its left edge at x: 0..9, or -1 when the lit segments are no digit.
    int DigitAt(int x) const
    {
        const QImage& image = m_display.GetImage();
        const int L = m_display.GetUnit();
        const int T = m_display.GetMargin();
        int lit = 0;
        for (int k = 0; k < 7; ++k) {
            const QPoint p(x + static_cast<int>(kSample[k][0] * L), T + static_cast<int>(kSample[k][1] * L));
            if (image.pixelColor(p) == QColor(Qt::red))
                lit |= 1 << k;
        }
        for (int digit = 0; digit <= 9; ++digit)
            if (CDigitalNumber::Segments(digit) == lit)
                return digit;
        return -1;
    }

    // The time as shown: "hh:mm ss", the seconds' second digit where a value below 10 puts it.
    QString Shown(bool secondsBelowTen) const
    {
        const int x = m_display.GetLeft();
        const int L = m_display.GetUnit();
        const int G = m_display.GetGap();
        const int s = x + 6 * L + 2 * G;
        const int last = secondsBelowTen ? s + static_cast<int>(1.4 * L) : s + L + G;
        return QStringLiteral("%1%2:%3%4 %5%6")
            .arg(DigitAt(x))
            .arg(DigitAt(x + L + G))
            .arg(DigitAt(x + 3 * L + G))
            .arg(DigitAt(x + 4 * L + 2 * G))
            .arg(DigitAt(s))
            .arg(DigitAt(last));
    }

    CDigitalNumber m_display;
};

}  // namespace

TEST_F(digitalNumber, TheTimeReadsBackFromTheSegments)
{
    struct Case {
        int hour, minute, second;
        const char* shown;
    };
    const Case cases[] = {
        {5, 7, 3, "05:07 03"},
        {12, 34, 56, "12:34 56"},
        {123, 0, 10, "12:00 10"},            // a larger value shows its first two digits
        {987654321, 99, 9, "98:99 09"},     // nine digits too
    };
    for (const Case& c : cases) {
        m_display.SetTime(c.hour, c.minute, c.second);
        EXPECT_EQ(Shown(c.second <= 9), QString::fromLatin1(c.shown)) << c.shown;
    }
    m_display.SetTime(12, 34, 56);
    m_display.GetImage().save(QStringLiteral(TESSALY_BINARY_DIR "/controls-digitalnumber.png"));
}

TEST_F(digitalNumber, TheUnitAndThePlacementFollowTheClientHeightAndTheAlignment)
{
    EXPECT_EQ(m_display.GetMargin(), 4);
    m_display.SetTime(1, 2, 3);
    EXPECT_EQ(m_display.GetUnit(), 20);
    const int width = 8 * m_display.GetUnit() + 3 * m_display.GetGap();
    EXPECT_EQ(width, 175);
    EXPECT_EQ(m_display.GetLeft(), (200 - 175) / 2);
    m_display.SetAlignment(0);
    EXPECT_EQ(m_display.GetLeft(), 4);
    m_display.SetAlignment(2);
    EXPECT_EQ(m_display.GetLeft(), 200 - 175 - 4);
    m_display.SetGap(10);
    EXPECT_EQ(m_display.GetLeft(), 200 - 190 - 4);
    EXPECT_EQ(m_display.GetSegmentColor(), 0x0000FFu);
    EXPECT_EQ(m_display.GetBackColor(), 0xFFFFFFu);
}

TEST_F(digitalNumber, NoDigitOutsideZeroToNineAndNothingBeforeTheFirstPaint)
{
    m_display.SetTime(-5, 7, 3);
    EXPECT_EQ(DigitAt(m_display.GetLeft() + m_display.GetUnit() + m_display.GetGap()), -1) << "nothing lit";
    EXPECT_EQ(CDigitalNumber::Segments(10), 0);

    CDigitalNumber fresh;
    fresh.resize(200, 48);
    fresh.SetTime(5, 7, 3);
    EXPECT_TRUE(fresh.GetImage().isNull());
    EXPECT_EQ(fresh.GetUnit(), 0);
}
