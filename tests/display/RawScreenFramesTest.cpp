// The fixed frames of the screen adjustment dialogs, built without a dialog.
#include "display/adjust/RawScreenFrames.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

using display::ScreenFrame;

// An empty frame becomes an empty string, so "" in the tables below stands for "no frame is
// built".
QString Hex(const ScreenFrame& frame)
{
    // toHex writes lower case and puts the space between bytes with none at the end; the expected
    // strings are upper case, hence toUpper.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()))
                                   .toHex(' ')
                                   .toUpper());
}

// For the frames made of readable characters. The length comes from the frame itself, so no
// terminating zero is needed.
QString Text(const ScreenFrame& frame)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()));
}

TEST(rawFrames, BlockAddressPutsTheColumnFirstOnlyWhenAsked)
{
    std::uint8_t s = 0;
    std::uint8_t e = 0;
    // The arguments run first row, last row, first column, last column. Row 2 and column 3 give
    // 0x32 with the column in the high nibble; the next call, with the flag off, puts the row
    // there, so row 2 and column 3 end as 0x23.
    ASSERT_TRUE(display::BlockAddress(2, 2, 3, 3, true, &s, &e));
    EXPECT_EQ(0x32, s);
    EXPECT_EQ(0x32, e);
    ASSERT_TRUE(display::BlockAddress(1, 2, 1, 3, false, &s, &e));
    EXPECT_EQ(0x11, s);
    EXPECT_EQ(0x23, e);
    // A sixteenth row or column would spill into the other nibble: refused, bytes untouched.
    for (const auto& [lastRow, lastCol] : {std::pair{16, 2}, std::pair{2, 16}, std::pair{0, 2}}) {
        // Both bytes are preset again for each case, so a refused call that still wrote one of
        // them would show up. Row 0 is refused just like 16.
        s = e = 0x77;
        EXPECT_FALSE(display::BlockAddress(1, lastRow, 1, lastCol, true, &s, &e)) << lastRow << "/" << lastCol;
        EXPECT_EQ(0x77, s);
        EXPECT_EQ(0x77, e);
    }
}

TEST(rawFrames, ParaCtrlFramesOfProtocols5And17)
{
    struct Case {
        int protocol;
        int button;
        const char* frame;
    };
    // Each case gets block bytes 0x32 and 0x45 and the value 200. The value shows up in button
    // 1994 alone, as C8. Protocol 17 carries 11 FF where protocol 5 carries the block, and button
    // 1666 of protocol 5 does not use the block either.
    const Case cases[] = {
        {5, 1991, "D5 32 45 4E 01 AA"},  {5, 1667, "D5 32 45 82 01 AA"}, {5, 1989, "D5 32 45 76 01 AA"},
        {5, 1990, "D5 32 45 76 02 AA"},  {5, 1666, "D5 11 AA 70 01 AA"}, {5, 1992, "D5 32 45 F5 01 AA"},
        {5, 1993, "D5 32 45 F5 00 AA"},  {5, 1994, "D5 32 45 F4 C8 AA"}, {17, 1991, "F5 B0 11 FF 5A 01 AE"},
        {17, 1667, "F5 B0 11 FF C0 01 AE"}, {17, 1989, "F5 B0 11 FF B4 01 AE"}, {17, 1990, "F5 B0 11 FF B4 00 AE"},
        {17, 1666, ""},                  {17, 1992, ""},                   {6, 1991, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.frame), Hex(display::OpenScreenParaFrame(c.protocol, c.button, 0x32, 0x45, 200)))
            << c.protocol << "/" << c.button;
}

TEST(rawFrames, ParamAdjustCommandBytesFollowTheInput)
{
    struct Case {
        int button;
        int input;
        const char* kv;  // K and V, or empty for no frame
    };
    // For 1734 and 1739 the input picks K and the button picks V: input 7 gives 41 with 01 or 00,
    // while inputs 8 and 11 share 31. Button 1743 works the other way round, with K fixed at 20
    // and V taken from the input.
    const Case cases[] = {
        {1734, 7, "41 01"}, {1739, 7, "41 00"}, {1734, 8, "31 01"}, {1734, 11, "31 01"}, {1734, 2, "65 01"},
        {1739, 4, "65 00"}, {1735, 7, "40 01"}, {1738, 8, "30 00"}, {1735, 2, "66 01"},
        // No command byte for these inputs: nothing goes out.
        {1734, 3, ""}, {1738, 0, ""}, {1735, 21, ""},
        {1736, 3, "90 01"}, {1737, 3, "90 00"}, {1740, 3, "70 01"}, {1741, 3, "DB 01"}, {1742, 3, "4E 01"},
        {1743, 8, "20 00"}, {1743, 7, "20 01"}, {1743, 2, "20 02"}, {1743, 4, "20 03"}, {1743, 3, "20 00"},
        {1999, 7, ""},
    };
    for (const Case& c : cases) {
        const QString kv = QString::fromLatin1(c.kv);
        // An empty kv needs its own branch, because gluing it into the template would expect a
        // frame with a gap instead of no frame. A built frame has 11 bytes, with 13 24 passed
        // through unchanged.
        EXPECT_EQ(kv.isEmpty() ? QString() : "E8 13 24 " + kv + " 00 00 00 00 00 EE",
                  Hex(display::ParamAdjustFrame(c.button, 0x13, 0x24, c.input)))
            << c.button << "/" << c.input;
    }
}

TEST(rawFrames, ParamAdjust2SendsTextCommandsToTheLetteredBlock)
{
    // The letters count from a = 1 and are reordered: both starts come first, then both ends, so 1
    // to 3 and 1 to 2 become "aa" and "cb".
    const std::string letters = display::AddressLetters(1, 3, 1, 2);
    EXPECT_EQ("aacb", letters);
    EXPECT_EQ("<aacbajauto>", Text(display::ParamAdjust2Frame(letters, display::ParamAdjust2Command(2057, 0))));
    // The level is padded to three digits, so 7 is sent as 007. Both ends of the range, 0 and 100,
    // are accepted.
    EXPECT_EQ("<aacbsyl007>", Text(display::ParamAdjust2Frame(letters, display::BacklightCommand(7))));
    EXPECT_EQ("<aacbsyl100>", Text(display::ParamAdjust2Frame(letters, display::BacklightCommand(100))));
    EXPECT_EQ("<aacbsyl000>", Text(display::ParamAdjust2Frame(letters, display::BacklightCommand(0))));
    // A level just outside 0 to 100 must end in an empty frame, not in brackets around the bare
    // letters.
    for (const int level : {101, -1})
        EXPECT_TRUE(display::ParamAdjust2Frame(letters, display::BacklightCommand(level)).empty()) << level;
    // Brightness takes the picture commands for DVI, HDMI and VGA, the video ones otherwise.
    EXPECT_EQ("cmbtup", display::ParamAdjust2Command(2041, 7));
    EXPECT_EQ("cmbtdw", display::ParamAdjust2Command(2042, 4));
    EXPECT_EQ("vdbtup", display::ParamAdjust2Command(2041, 8));
    EXPECT_EQ("vdbtdw", display::ParamAdjust2Command(2042, 0));
    // Input 0 gives brightness the "vd" prefix above, but this button keeps "cm" with the same
    // input.
    EXPECT_EQ("cmcsup", display::ParamAdjust2Command(2043, 0));
    EXPECT_EQ("ajbodw", display::ParamAdjust2Command(2056, 0));
    EXPECT_EQ("ajggup", display::ParamAdjust2Command(2047, 0));
}

TEST(rawFrames, DefogAndLowLightOfProtocol27)
{
    EXPECT_EQ("E8 11 FF C3 01 00 EE", Hex(display::ScrModifyPropFrame(4)));
    EXPECT_EQ("E8 11 FF C4 01 00 EE", Hex(display::ScrModifyPropFrame(5)));
    // A value without a command yields an empty frame, not one with a default byte.
    EXPECT_TRUE(display::ScrModifyPropFrame(1).empty());
}

TEST(rawFrames, CorvaneSelectionAndReleaseByModel)
{
    struct Case {
        bool temperature;
        bool whole;
        std::vector<int> screens;
        QStringList select;
        QStringList release;
        std::vector<int> skipped;
    };
    // The temperature flag switches from four-byte to eight-byte frames. The plain release carries
    // no screen number, so screens 3 and 4 give two identical frames, while the temperature
    // release names each screen. With the whole flag, one frame replaces the per-screen ones and
    // the list is not used.
    const Case cases[] = {
        {false, false, {3, 4}, {"94 45 03 FF", "94 45 04 FF"}, {"94 48 FF FF", "94 48 FF FF"}, {}},
        {true, false, {3, 4}, {"80 74 19 03 FF FF FF FF", "80 74 19 04 FF FF FF FF"},
         {"80 74 1A 03 FF FF FF FF", "80 74 1A 04 FF FF FF FF"}, {}},
        {false, true, {1, 2}, {"94 47 FF FF"}, {"94 46 FF FF"}, {}},
        {true, true, {1, 2}, {"80 74 1B FF FF FF FF FF"}, {"80 74 1C FF FF FF FF FF"}, {}},
        // Screen 256 has no byte: it is left out, not sent as screen 0.
        {false, false, {255, 256}, {"94 45 FF FF"}, {"94 48 FF FF"}, {256}},
        {true, false, {256, 7}, {"80 74 19 07 FF FF FF FF"}, {"80 74 1A 07 FF FF FF FF"}, {256}},
    };
    for (const Case& c : cases) {
        const display::CorvaneTarget target{c.temperature, c.whole, c.screens};
        // Starts empty for each case, so numbers left out in an earlier case cannot leak into this
        // one.
        std::vector<int> skipped;
        QStringList select;
        for (const ScreenFrame& f : display::CorvaneSelectFrames(target, &skipped))
            select << Hex(f);
        QStringList release;
        // Release reports no skipped screens but must drop the same ones as selection: 255 and 256
        // give one release frame, not two.
        for (const ScreenFrame& f : display::CorvaneReleaseFrames(target))
            release << Hex(f);
        EXPECT_EQ(c.select, select);
        EXPECT_EQ(c.release, release);
        EXPECT_EQ(c.skipped, skipped);
    }
}

TEST(rawFrames, CorvaneCommandsByModel)
{
    struct Case {
        int control;
        const char* plain;
        const char* temperature;
    };
    // Some controls exist for one model only, such as 1807 and 1777, and some send the same bytes
    // to both, such as 1183. The last three have no frame for either model.
    const Case cases[] = {
        {1781, "94 10 FF FF", "80 74 10 FF FF FF FF FF"}, {1807, "", "80 74 48 FF FF FF FF FF"},
        {1764, "94 20 FF FF", "80 74 20 FF FF FF FF FF"}, {1777, "94 32 FF FF", ""},
        {1175, "94 65 01 FF", ""},                        {1183, "94 66 03 FF", "94 66 03 FF"},
        {1808, "80 74 76 FF FF FF FF FF", "80 74 76 FF FF FF FF FF"},
        {1477, "80 94 06 FF FF FF FF FF", "80 94 06 FF FF FF FF FF"},
        {1817, "", "80 74 40 FF FF FF FF FF"},         {1476, "80 89 B8 33 01 FF FF FF", "80 89 B8 33 01 FF FF FF"},
        {1785, "94 64 25 FF", "80 74 64 25 FF FF FF FF"}, {1813, "", ""},
        {1814, "", ""},                                 {1, "", ""},
    };
    for (const Case& c : cases) {
        // The value 37 is 0x25 and appears in control 1785 alone; the other frames must not change
        // with it.
        EXPECT_EQ(QString::fromLatin1(c.plain), Hex(display::CorvaneCommandFrame(false, c.control, 37))) << c.control;
        EXPECT_EQ(QString::fromLatin1(c.temperature), Hex(display::CorvaneCommandFrame(true, c.control, 37)))
            << c.control;
    }
}

}  // namespace
