// Reset of the screen-group editor: output channels numbered anew across the walls.
#include "settings/ChannelMapNumbering.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Channels = std::vector<std::vector<int>>;

TEST(channel_map_numbering, WallsTakeNumbersInTurn)
{
    struct Case {
        const char* what;
        int type;
        std::vector<tagWallNumbering> walls;
        Channels expected;
    };
    // The pair holds the wall's output count and whether the wall is enabled. The result keeps one
    // list for each wall, so a disabled wall leaves an empty list in its place and the positions
    // still match.
    const tagWallNumbering quad{4, true};
    const tagWallNumbering triple{3, true};
    // Type 4 moves a later wall on to the next odd number: three outputs end at 3, so 4 stays free
    // and the next wall starts at 5. Four outputs end at 4 and leave no gap.
    const Case cases[] = {
        {"type 4, walls of 2 x 2", 4, {quad, quad, quad, quad},
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
        {"type 4, walls of 3 x 1: each later wall starts odd", 4, {triple, triple, triple, triple},
         {{1, 2, 3}, {5, 6, 7}, {9, 10, 11}, {13, 14, 15}}},
        {"type 2 goes on without a gap", 2, {triple, triple, triple, triple},
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}},
        {"a disabled wall takes no numbers", 2, {triple, {3, false}, triple, triple},
         {{1, 2, 3}, {}, {4, 5, 6}, {7, 8, 9}}},
        {"type 4 with a disabled wall between", 4, {triple, {3, false}, triple, {1, true}},
         {{1, 2, 3}, {}, {5, 6, 7}, {9}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, NumberOutputChannels(c.walls, c.type)) << c.what;
}

}  // namespace
