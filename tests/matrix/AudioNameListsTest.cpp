// The audio slot lists of the four walls: reordering when a camera's window is raised or lowered,
// naming and removing slots, and what a camera new to a list or a wall outside 0..3 does.
#include "matrix/audio/AudioNameLists.h"

#include <gtest/gtest.h>

namespace {

using List = CAudioNameLists::List;

// Three cameras in slots 1, 2 and 3 on wall 2.
CAudioNameLists ThreeOnWall2()
{
    CAudioNameLists lists;
    for (const auto& [slot, name] : {std::pair{1, "a"}, std::pair{2, "b"}, std::pair{3, "c"}})
        lists.SetName(0, "P1", 2, slot, name);
    return lists;
}

List ListOf(const CAudioNameLists& lists, int wall)
{
    List list;
    EXPECT_EQ(lists.GetList(wall, list), 1);
    return list;
}

}  // namespace

TEST(audioNameLists, RaisingAndLoweringACameraMovesTheOthersAlong)
{
    const struct {
        const char* what;
        bool front;
        const char* name;
        int result;
        List expected;
    } cases[] = {
        {"the third to the front", true, "c", 1, {{1, "c"}, {2, "a"}, {3, "b"}}},
        {"the second to the front", true, "b", 1, {{1, "b"}, {2, "a"}, {3, "c"}}},
        {"the first to the back", false, "a", 1, {{1, "b"}, {2, "c"}, {3, "a"}}},
        {"the last to the back", false, "c", 1, {{1, "a"}, {2, "b"}, {3, "c"}}},
        // A camera new to the list: slot 1 is its alone, the others move down one.
        {"a new camera to the front", true, "d", 1, {{1, "d"}, {2, "a"}, {3, "b"}, {4, "c"}}},
        // A new camera goes after the last slot and nobody moves, so no slot becomes 0.
        {"a new camera to the back", false, "d", 1, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAudioNameLists lists = ThreeOnWall2();
        EXPECT_EQ(c.front ? lists.MoveToFront(0, "P1", 2, c.name) : lists.MoveToBack(0, "P1", 2, c.name), c.result);
        EXPECT_EQ(ListOf(lists, 2), c.expected);
        EXPECT_TRUE(ListOf(lists, 1).empty()) << "other walls untouched";
    }
}

TEST(audioNameLists, ANewCameraNeverPushesASlotBeyondEight)
{
    CAudioNameLists lists;
    for (int slot = 1; slot <= 8; ++slot)
        lists.SetName(0, "P1", 0, slot, std::string(1, static_cast<char>('a' + slot - 1)));
    EXPECT_EQ(lists.MoveToFront(0, "P1", 0, "new"), 1);
    List list = ListOf(lists, 0);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front(), (tagAudioName{1, "new"}));
    EXPECT_EQ(list.back(), (tagAudioName{8, "g"})) << "the camera of slot 8 is dropped";

    EXPECT_EQ(lists.MoveToBack(0, "P1", 0, "other"), 1);
    EXPECT_EQ(ListOf(lists, 0), list) << "no slot after 8";

    // Gaps: the new camera goes after the highest slot, not onto a taken one.
    CAudioNameLists gaps;
    gaps.SetName(0, "P1", 1, 1, "a");
    gaps.SetName(0, "P1", 1, 3, "b");
    gaps.MoveToBack(0, "P1", 1, "c");
    EXPECT_EQ(ListOf(gaps, 1), (List{{1, "a"}, {3, "b"}, {4, "c"}}));

    // An empty list is left alone.
    CAudioNameLists empty;
    EXPECT_EQ(empty.MoveToFront(0, "P1", 0, "a"), 1);
    EXPECT_EQ(empty.MoveToBack(0, "P1", 0, "a"), 0);
    EXPECT_TRUE(ListOf(empty, 0).empty());
}

TEST(audioNameLists, SlotsAreNamedRemovedAndFoundByTheirFirstEntry)
{
    CAudioNameLists lists = ThreeOnWall2();
    EXPECT_EQ(lists.SetName(0, "P1", 2, 2, "b"), 1);
    EXPECT_EQ(ListOf(lists, 2), (List{{1, "a"}, {2, "b"}, {3, "c"}})) << "the slot's own name changes nothing";
    lists.SetName(0, "P1", 2, 2, "x");
    lists.SetName(0, "P1", 2, 7, "y");
    EXPECT_EQ(ListOf(lists, 2), (List{{1, "a"}, {2, "x"}, {3, "c"}, {7, "y"}}));
    EXPECT_EQ(lists.FindSlotByName(2, "y"), 7);
    EXPECT_EQ(lists.FindSlotByName(2, "b"), -1);

    EXPECT_EQ(lists.RemoveSlot(0, "P1", 2, 3), 1);
    EXPECT_EQ(lists.RemoveSlot(0, "P1", 2, 5), 1) << "a slot not in the list";
    EXPECT_EQ(ListOf(lists, 2), (List{{1, "a"}, {2, "x"}, {7, "y"}}));
    lists.SetName(0, "P1", 0, 4, "z");
    lists.ClearWall(0, "P1", 2);
    EXPECT_TRUE(ListOf(lists, 2).empty());
    EXPECT_EQ(ListOf(lists, 0).size(), 1u);
    EXPECT_EQ(lists.ClearAll(0, "P1"), 1);
    EXPECT_TRUE(ListOf(lists, 0).empty());
}

TEST(audioNameLists, AWallOutsideTheFourIsRefused)
{
    CAudioNameLists lists = ThreeOnWall2();
    List list{{5, "kept"}};
    for (const int wall : {-1, 4}) {
        SCOPED_TRACE(wall);
        EXPECT_EQ(lists.GetList(wall, list), 0);
        EXPECT_EQ(list, (List{{5, "kept"}}));
        EXPECT_EQ(lists.SetName(0, "P1", wall, 1, "a"), 0);
        EXPECT_EQ(lists.RemoveSlot(0, "P1", wall, 1), 0);
        EXPECT_EQ(lists.MoveToFront(0, "P1", wall, "a"), 0);
        EXPECT_EQ(lists.MoveToBack(0, "P1", wall, "a"), 0);
        EXPECT_EQ(lists.FindSlotByName(wall, "a"), -1);
        lists.ClearWall(0, "P1", wall);
    }
    EXPECT_EQ(ListOf(lists, 2).size(), 3u);
}
