// Gap conversions between wall pixels and processor coordinates, screen-protocol byte tables
// and the pixel clock of a custom timing.
#include "wall/view/WallHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(gridCoords, GapsAreAddedAndRemovedPerScreen)
{
    struct Case {
        int unit, gap, coord, removed;
    };
    const Case removeCases[] = {
        {1920, 40, 4000, 3920},  // 4000 - 40 * 2
        {1920, 40, 3900, 3860},  // inside the second gap: not restored
        {1920, 40, 1919, 1919},
        {1920, 40, 1960, 1920},
        {1920, 0, 4000, 4000},
        {1920, -60, 4000, 4000},  // overlaps are not converted
        {0, 0, 123, 123},         // nothing to divide by
        {40, -40, 123, 123},
    };
    for (const Case& c : removeCases)
        EXPECT_EQ(RemoveGapsFromCoord(c.unit, c.gap, c.coord), c.removed) << c.unit << "," << c.gap << "," << c.coord;

    const Case addCases[] = {
        {1920, 40, 3920, 4000},  // 80 + 2 * 1960
        {1920, 40, 3860, 3940},
        {1920, 40, 1919, 1919},
        {1920, 40, 1920, 1960},
        {1920, 0, 3920, 3920},
        {1920, -60, 3920, 3920},
        {0, 40, 123, 123},  // nothing to divide by
    };
    for (const Case& c : addCases)
        EXPECT_EQ(AddGapsToCoord(c.unit, c.gap, c.coord), c.removed) << c.unit << "," << c.gap << "," << c.coord;
}

TEST(gridHelpers, HexBytesAreReadUpToTheCapacity)
{
    struct Case {
        const char* text;
        int capacity;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"01 A2 ff", 8, {0x01, 0xA2, 0xFF}},
        {"  0a   0B  ", 8, {0x0A, 0x0B}},
        {"123 7", 8, {0x12, 0x07}},      // two digits at most
        {"zz 01", 8, {0x00, 0x01}},      // an unreadable token still takes its place
        {"", 8, {}},
        {"aa bb cc dd", 2, {0xAA, 0xBB}},  // stops at the end of the buffer
        {"aa bb", 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(c.capacity + 1, 0xEE);
        const int count = ParseHexBytes(QString::fromLatin1(c.text), out.data(), c.capacity);
        ASSERT_EQ(count, static_cast<int>(c.bytes.size())) << c.text;
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + count), c.bytes) << c.text;
        EXPECT_EQ(out[c.capacity], 0xEE) << c.text;
    }
}

TEST(gridHelpers, TimingClockIsCheckedInSixtyFourBits)
{
    struct Case {
        const char* name;
        int hTotal, vTotal, refresh, hActive, vActive, hOther, vOther;
        int hRest, vRest, mhz, fraction;
        bool valid;
    };
    const Case cases[] = {
        {"1080p60", 2200, 1125, 60, 1920, 1080, 280, 45, 0, 0, 148, 32768, true},
        // 241 699 200 Hz halved for a width above 2559.
        {"1440p60", 2720, 1481, 60, 2560, 1440, 100, 30, 60, 11, 120, 55679, true},
        {"blanking short", 2200, 1125, 60, 1920, 1080, 300, 45, -20, 0, 148, 32768, false},
        {"clock too slow", 100, 100, 60, 80, 80, 0, 0, 20, 20, 0, 39321, false},
        {"clock too fast", 2200, 1125, 120, 1920, 1080, 0, 0, 280, 45, 297, 0, false},
        // 65536 x 65537 x 60 wraps to 3 932 160 in 32 bits and would pass as 3 MHz.
        {"product past 32 bits", 65536, 65537, 60, 1920, 1080, 0, 0, 63616, 64457, 257701, 63564, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hRest = -1, vRest = -1, mhz = -1, fraction = -1;
        EXPECT_EQ(CheckTimingClock(c.hTotal, c.vTotal, c.refresh, c.hActive, c.vActive, c.hOther, c.vOther,
                                   hRest, vRest, mhz, fraction),
                  c.valid);
        EXPECT_EQ(hRest, c.hRest);
        EXPECT_EQ(vRest, c.vRest);
        EXPECT_EQ(mhz, c.mhz);
        EXPECT_EQ(fraction, c.fraction);
    }
}

TEST(gridHelpers, TimingClockOverflowingSixtyFourBitsIsInvalid)
{
    int hRest = 0, vRest = 0, mhz = 0, fraction = 0;
    EXPECT_FALSE(CheckTimingClock(2000000000, 2000000000, 2000000000, 1920, 1080, 0, 0, hRest, vRest, mhz, fraction));
    EXPECT_GT(mhz, 165);
}
