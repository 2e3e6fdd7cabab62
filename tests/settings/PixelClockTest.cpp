/*
 * Checks the values derived from a display timing and the decision whether an output takes it. A
 * builder fills in the seven given values; WithDerivedValues adds the sync offsets and the clock,
 * and TimingRefusal returns an empty text for acceptance or a message naming the bad value. Both
 * tests walk tables of cases and share no state.
 */
#include "settings/TimingClock.h"

#include <gtest/gtest.h>

namespace {

tagRESOLUTION_TIMING Timing(int width, int height, int hTotal, int vTotal, int refresh, int hPorch, int vPorch)
{
    tagRESOLUTION_TIMING t;
    t.nDeLength = width;
    t.nDeHeight = height;
    t.nPixelRate = hTotal;
    t.nLineRate = vTotal;
    t.nRefreshRate = refresh;
    t.nHFrontPorch = hPorch;
    t.nVFrontPorch = vPorch;
    return t;
}

TEST(pixel_clock, DerivedValuesAndWhetherAnOutputTakesTheTiming)
{
    struct Case {
        const char* what;
        tagRESOLUTION_TIMING timing;
        int type;
        int left, top, mhz, fraction;
        bool accepted;
    };
    // An offset is total minus active minus front porch: 2200 - 1920 - 88 = 192. The clock is both
    // totals times the refresh rate, with its remainder in 65536ths of a MHz: 2200 x 1125 x 60 =
    // 148.5 MHz gives 148 and 32768. From 2560 active pixels it is halved, so 8800 x 4500 x 60 =
    // 2376000000, too large for a signed 32-bit int, gives 1188.
    const Case cases[] = {
        {"1080p60", Timing(1920, 1080, 2200, 1125, 60, 88, 4), 0, 192, 41, 148, 32768, true},
        {"the clock halved from 2560 pixels", Timing(3840, 2160, 4400, 2250, 30, 176, 8), 0, 384, 82, 148, 32768,
         true},
        {"2559 pixels are not halved", Timing(2559, 1080, 2700, 1125, 50, 88, 4), 0, 53, 41, 151, 57344, true},
        {"no overflow past 2^31, then refused", Timing(7680, 4320, 8800, 4500, 60, 176, 16), 0, 944, 164, 1188, 0,
         false},
        {"a negative offset", Timing(1920, 1080, 1950, 1125, 60, 88, 4), 0, -58, 41, 131, 40960, false},
        {"a high-resolution output above 165 MHz", Timing(1920, 2160, 2200, 2250, 60, 88, 8), 3, 192, 82, 297, 0,
         true},
        {"the same on a normal output", Timing(1920, 2160, 2200, 2250, 60, 88, 8), 0, 192, 82, 297, 0, false},
        {"a clock below 1 MHz", Timing(64, 48, 80, 60, 60, 4, 2), 3, 12, 10, 0, 18874, false},
    };
    for (const Case& c : cases) {
        const tagRESOLUTION_TIMING d = WithDerivedValues(c.timing);
        EXPECT_EQ(c.left, d.nDeLeft) << c.what;
        EXPECT_EQ(c.top, d.nDeTop) << c.what;
        EXPECT_EQ(c.mhz, d.nDisFreqH) << c.what;
        EXPECT_EQ(c.fraction, d.nDisFreqL) << c.what;
        EXPECT_EQ(1920, WithDerivedValues(Timing(1920, 1080, 2200, 1125, 60, 88, 4)).nDeLength) << "the rest stays";
        EXPECT_EQ(c.accepted, TimingRefusal(c.timing, c.type).isEmpty())
            << c.what << ": " << TimingRefusal(c.timing, c.type).toStdString();
    }
}

TEST(pixel_clock, ARefusalNamesTheValue)
{
    struct Case {
        tagRESOLUTION_TIMING timing;
        const char* named;
    };
    // A vertical total of 0 also makes the offset negative (0 - 1080 - 4 = -1084), yet the message
    // must still name the total.
    const Case cases[] = {
        {Timing(0, 1080, 2200, 1125, 60, 88, 4), "活动水平像素必须大于0: 0"},
        {Timing(1920, 1080, 2200, 0, 60, 88, 4), "垂直总数必须大于0: 0"},
        {Timing(1920, 1080, 2200, 1125, -5, 88, 4), "刷新频率必须大于0: -5"},
        {Timing(1920, 1080, 1950, 1125, 60, 88, 4), "-58"},
        {Timing(1920, 1080, 2200, 1080, 60, 88, 4), "-4"},
        {Timing(7680, 4320, 8800, 4500, 60, 176, 16), "1188 MHz"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(TimingRefusal(c.timing, 0).contains(QString::fromUtf8(c.named)))
            << c.named << ": " << TimingRefusal(c.timing, 0).toStdString();
}

}  // namespace
