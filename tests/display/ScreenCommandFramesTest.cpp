// The frames of the screen protocols for the chosen screens of a grid, and the sender that
// hands them to the display wall one command after another.
#include "display/adjust/ScreenFrameSender.h"
#include "display/adjust/ScreenFrames.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <mutex>

using display::ScreenFrame;
using display::ScreenFramesResult;

namespace {

// A grid of rows x cols cells (unfitted) with the blocks given as {first row, first column,
// rows, columns} chosen.
display::ScreenCellList Grid(int rows, int cols, std::initializer_list<std::array<int, 4>> blocks)
{
    // The list starts with no screen chosen and the blocks are marked one after another, so
    // separate blocks add up to one choice. An empty block list gives a grid with nothing chosen.
    display::ScreenCellList cells;
    display::BuildScreenCells(cells, rows, cols, CRect{}, false);
    for (const auto& b : blocks)
        display::MarkScreenBlock(cells, b[0], b[1], b[2], b[3]);
    return cells;
}

// The whole frame as upper-case hexadecimal pairs with a blank between bytes, so a failed
// comparison prints a frame that can be read byte by byte.
QString CommandHex(const ScreenFrame& frame)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(frame.data()), static_cast<qsizetype>(frame.size()))
                                   .toHex(' ')
                                   .toUpper());
}

// The result code is checked in here with a non-fatal expectation, so a wrong code is reported and
// the frames still come back for the caller's comparison. The null last argument means these tests
// do not ask for the list of skipped screens.
QStringList Frames(int protocol, int a, int b, int value, const display::ScreenCellList& cells,
                   ScreenFramesResult expected = ScreenFramesResult::Built)
{
    std::vector<ScreenFrame> frames;
    EXPECT_EQ(expected, display::BuildCommandFrames(protocol, a, b, value, cells, &frames, nullptr));
    QStringList hex;
    for (const ScreenFrame& f : frames)
        hex << CommandHex(f);
    return hex;
}

TEST(screenCommandFrames, EachProtocolBuildsItsFrames)
{
    // The four numbers are aggregate-initialised in the order protocol, a, b, value, which is also
    // the order BuildCommandFrames takes them in.
    struct Case {
        const char* what;
        int protocol, a, b, value;
        display::ScreenCellList cells;
        QStringList frames;
    };
    // Protocol 1 carries the screen's number, counted along the rows: row 2, column 3 of 4 columns
    // is 4 + 3 = 07. The block protocols pack a corner into one byte, column in the high nibble
    // and row in the low one, so rows 1 to 3 of columns 2 to 3 are 21 33. The sum of protocol 2
    // leaves out the leading AA: 14 + 05 + 30 + 01 = 4A, and 125 wraps to 25. The last byte of
    // both protocol 9 frames is the XOR of the bytes after 89: 07^11^22^30^01 = 05.
    const Case cases[] = {
        {"protocol 1: one frame per screen, in cell order", 1, 0x20, 1, 9, Grid(2, 4, {{1, 2, 1, 2}, {2, 3, 1, 1}}),
         {"D5 EE 02 20 01 A8", "D5 EE 03 20 01 A8", "D5 EE 07 20 01 A8"}},
        {"protocol 2: the sum of bytes 1 to 4", 2, 0x30, 1, 0, Grid(2, 4, {{2, 1, 1, 1}}), {"AA 14 05 30 01 4A"}},
        {"protocol 2: the sum wraps", 2, 0xF0, 0x20, 0, Grid(2, 4, {{1, 1, 1, 1}}), {"AA 14 01 F0 20 25"}},
        {"protocol 3: one screen at row 2, column 3", 3, 48, 12, 0, Grid(3, 4, {{2, 3, 1, 1}}), {"F5 B0 32 32 30 0C AE"}},
        {"protocol 6", 6, 73, 78, 52, Grid(3, 4, {{1, 2, 3, 2}}), {"02 04 21 33 49 4E 34 03"}},
        {"protocol 7", 7, 32, 2, 0, Grid(3, 4, {{2, 1, 2, 4}}), {"D5 12 43 20 02 AA"}},
        {"protocol 8", 8, 48, 13, 7, Grid(3, 4, {{1, 1, 1, 1}}), {"F5 B0 11 11 30 0D 07 AE"}},
        {"protocol 9, command A1: the long form", 9, 0xA1, 1, 4, Grid(2, 2, {{1, 1, 2, 2}}),
         {"89 08 11 22 A1 01 04 9F"}},
        {"protocol 9, another command: the short form whatever the value", 9, 0x30, 1, 4, Grid(2, 2, {{1, 1, 2, 2}}),
         {"89 07 11 22 30 01 05"}},
        {"a, b and value by their low bytes", 6, 0x149, 0x24E, 0x334, Grid(1, 1, {{1, 1, 1, 1}}),
         {"02 04 11 11 49 4E 34 03"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frames, Frames(c.protocol, c.a, c.b, c.value, c.cells)) << c.what;
}

TEST(screenCommandFrames, NothingIsBuiltWithoutAScreenOrAFrame)
{
    const display::ScreenCellList none = Grid(2, 2, {});
    // A supported protocol with no chosen screen gives NoFrames, not Built with an empty list.
    for (const int protocol : {1, 2, 3, 9})
        EXPECT_TRUE(Frames(protocol, 1, 1, 1, none, ScreenFramesResult::NoFrames).isEmpty()) << protocol;
    const display::ScreenCellList all = Grid(2, 2, {{1, 1, 2, 2}});
    // Here the whole grid is chosen, so the empty result comes from the protocol number alone.
    for (const int protocol : {0, 4, 5, 10, 28})
        EXPECT_TRUE(Frames(protocol, 1, 1, 1, all, ScreenFramesResult::NoFrames).isEmpty()) << protocol;

    // The -1 values show that the function writes its outputs even when it returns false. What it
    // leaves, first 100 and last 0, is an empty range, so a caller must look at the return value
    // before using it.
    int firstCol = -1, lastCol = -1, firstRow = -1, lastRow = -1;
    EXPECT_FALSE(display::GetSelectedRange(none, firstCol, lastCol, firstRow, lastRow));
    EXPECT_EQ((std::array<int, 4>{100, 0, 100, 0}), (std::array<int, 4>{firstCol, lastCol, firstRow, lastRow}));
}

TEST(screenCommandFrames, ABlockBeyondRowOrColumn15IsRefused)
{
    // Row 16 would spill into the column nibble and address other screens.
    EXPECT_TRUE(Frames(3, 1, 1, 0, Grid(17, 2, {{15, 1, 2, 1}}), ScreenFramesResult::BlockTooLarge).isEmpty());
    // The same limit holds for columns, and one screen past it is enough to refuse the command.
    EXPECT_TRUE(Frames(7, 1, 1, 0, Grid(1, 16, {{1, 16, 1, 1}}), ScreenFramesResult::BlockTooLarge).isEmpty());
    // Row 15, column 15 is the last screen that fits, with both nibbles full: FF.
    EXPECT_EQ(QStringList{"F5 B0 FF FF 01 01 AE"}, Frames(3, 1, 1, 0, Grid(15, 15, {{15, 15, 1, 1}})));
}

TEST(screenCommandFrames, AScreenWithoutAOneByteNumberGetsNoFrame)
{
    // Screens 255 and 256 of a 16 x 16 grid.
    display::ScreenCellList cells = Grid(16, 16, {{16, 15, 1, 2}});
    std::vector<ScreenFrame> frames;
    // The result is still Built when a screen is left out; the skipped list is how the caller
    // learns which one. Number 255 fits the byte as FF, 256 does not.
    std::vector<int> skipped;
    EXPECT_EQ(ScreenFramesResult::Built, display::BuildCommandFrames(1, 1, 1, 0, cells, &frames, &skipped));
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(QStringLiteral("D5 EE FF 01 01 A8"), CommandHex(frames[0]));
    EXPECT_EQ(std::vector<int>{256}, skipped);
}

TEST(screenCommandFrames, TheSenderPausesAfterEachPerScreenFrameInPostingOrder)
{
    // The lock and the event list are declared before the sender, so they outlive it and the
    // callbacks that hold references to them.
    std::mutex lock;
    QStringList events;
    CScreenFrameSender sender;
    sender.SetTransport([&](int wall, int protocol, const std::uint8_t* data, int count) {
        std::lock_guard<std::mutex> g(lock);
        events << QStringLiteral("wall %1 protocol %2: %3").arg(wall).arg(protocol).arg(CommandHex(ScreenFrame(data, data + count)));
        return 1;
    });
    sender.SetSleeper([&](std::stop_token, unsigned ms) {
        std::lock_guard<std::mutex> g(lock);
        events << QStringLiteral("pause %1").arg(ms);
    });
    // The last argument asks for the 50 ms pause after each frame of this posting; the block frame
    // posted next goes out without one.
    sender.Post(2, 1, {{0xD5, 0xEE, 0x02, 0x20, 0x01, 0xA8}, {0xD5, 0xEE, 0x03, 0x20, 0x01, 0xA8}}, true);
    sender.Post(3, 3, {{0xF5, 0xB0, 0x11, 0x11, 0x30, 0x0C, 0xAE}}, false);
    // The events are compared without the lock, so the sender has to be idle first.
    ASSERT_TRUE(sender.WaitIdle(5000));
    // The pause also follows the last frame of the first posting, which keeps the next posting at
    // a distance from it.
    EXPECT_EQ((QStringList{"wall 2 protocol 1: D5 EE 02 20 01 A8", "pause 50", "wall 2 protocol 1: D5 EE 03 20 01 A8",
                           "pause 50", "wall 3 protocol 3: F5 B0 11 11 30 0C AE"}),
              events);
}

}  // namespace
