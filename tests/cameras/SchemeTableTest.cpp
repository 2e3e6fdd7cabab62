// The upper platform's scheme table: per wall the scenes, and per scene its schemes and tours.
#include "app/Globals.h"
#include "app/SchemeListTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The defaults allow a tour of just an id where presence or order is all that counts. The scheme
// list comes by value and is moved into the tour.
tagSchemeTour TableTour(int id, const char* name = "", int seconds = 0, std::list<int> schemes = {})
{
    tagSchemeTour t;
    t.nId = id;
    t.strName = name;
    t.nLoopSeconds = seconds;
    t.lstSchemeIds = std::move(schemes);
    return t;
}

// The second argument is the flag by which Assign finds the wall's current scene: 1 marks it, 0
// does not.
tagSchemeScene TableScene(int id, int current, const char* name = "")
{
    return tagSchemeScene{id, current, name};
}

// Keeps the list order, so an expectation on the ids checks order as well as membership.
std::vector<int> TourIds(const std::list<tagSchemeTour>& tours)
{
    std::vector<int> ids;
    for (const tagSchemeTour& t : tours)
        ids.push_back(t.nId);
    return ids;
}

class scheme_table : public ::testing::Test {
protected:
    // Calls without a wall argument act on wall g_nPanel. The variable is global, and one test
    // leaves it at -1, so it is reset on both sides of each test.
    void SetUp() override { g_nPanel = 0; }
    void TearDown() override { g_nPanel = 0; }

    // A map entry with an empty list still counts as content, so a lookup that merely inserted a
    // key is noticed. The current-scene values are not looked at.
    bool IsEmpty() const
    {
        for (int wall = 0; wall < 4; ++wall)
            if (!table.m_Scenes[wall].empty() || !table.m_mapTours[wall].empty() || !table.m_mapSchemes[wall].empty())
                return false;
        return true;
    }

    CSchemeListTable table;
};

}  // namespace

TEST_F(scheme_table, AFreshTableAnswersZeroAndAddsNothing)
{
    for (int wall = 0; wall < 4; ++wall)
        EXPECT_EQ(table.m_nCurrentScene[wall], -1);
    std::list<tagSchemeItem> schemes = {{9, "kept"}};
    std::list<tagSchemeTour> tours = {TableTour(9)};
    const struct {
        const char* what;
        // Wrapping the calls lets operations with different arguments share one table of cases.
        // They capture the same objects by reference, so any trace one leaves stays for the checks
        // at the end.
        std::function<int()> call;
    } cases[] = {
        {"GetSchemes", [&] { return table.GetSchemes(0, 1, &schemes); }},
        {"GetTourList", [&] { return table.GetTourList(0, 1, &tours); }},
        {"RenameScene", [&] { return table.RenameScene(1, "a"); }},
        {"RenameScheme", [&] { return table.RenameScheme(1, 1, "a"); }},
        {"RemoveScene", [&] { return table.RemoveScene(1); }},
        {"RemoveScheme", [&] { return table.RemoveScheme(1, 1); }},
        {"RemoveTour", [&] { return table.RemoveTour(1, 1); }},
        {"UpdateTour", [&] { return table.UpdateTour(1, TableTour(1)); }},
        {"SaveTour", [&] { return table.SaveTour(1, TableTour(1)); }},
        {"SetScheme", [&] { return table.SetScheme(1, 1, "a"); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), 0) << c.what;
    // Indexing a std::map inserts a missing key. An operation that looked up its scene that way
    // would answer 0 and still leave an entry behind.
    EXPECT_TRUE(IsEmpty());
    EXPECT_EQ(schemes.size(), 1u) << "a failed get leaves the out list alone";
    EXPECT_EQ(tours.size(), 1u);
}

TEST_F(scheme_table, OperationsActOnTheCurrentWallAndOutsideWallsAnswerZero)
{
    // Scene 5 is known but has no schemes, while scene 6 has one. A scene absent from the map is a
    // different case and answers 0, as the fresh table shows.
    ASSERT_EQ(table.SetSchemeMap(0, {{5, {}}, {6, {{1, "a"}}}}), 1);
    ASSERT_EQ(table.SetTourMap(0, {{5, {}}}), 1);
    ASSERT_EQ(table.SetTourMap(1, {{5, {TableTour(3)}}}), 1);

    // An empty list is still the scene's: 1 and nothing in it.
    std::list<tagSchemeItem> schemes = {{9, "old"}};
    EXPECT_EQ(table.GetSchemes(0, 5, &schemes), 1);
    EXPECT_TRUE(schemes.empty());

    // SetScheme appends, then renames; RenameScheme renames only.
    EXPECT_EQ(table.SetScheme(5, 2, "b"), 1);
    EXPECT_EQ(table.SetScheme(5, 2, "c"), 1);
    EXPECT_EQ(table.RenameScheme(5, 2, "d"), 1);
    EXPECT_EQ(table.RenameScheme(5, 3, "e"), 0);
    ASSERT_EQ(table.GetSchemes(0, 5, &schemes), 1);
    ASSERT_EQ(schemes.size(), 1u);
    EXPECT_EQ(schemes.front().strName, "d");

    // The wall is read at each call: a tour list fetched on wall 0 is saved into wall 1.
    std::list<tagSchemeTour> tours;
    ASSERT_EQ(table.GetTourList(0, 5, &tours), 1);
    g_nPanel = 1;
    EXPECT_EQ(table.SaveTour(5, TableTour(8, "n", 45, {1})), 1);
    // Wall 1 held tour 3, and tour 8 is appended behind it. Wall 0's list for the same scene
    // number stays empty.
    EXPECT_EQ(TourIds(table.m_mapTours[1][5]), (std::vector<int>{3, 8}));
    EXPECT_TRUE(table.m_mapTours[0][5].empty());
    // SaveTour overwrites a tour it holds; UpdateTour never appends.
    EXPECT_EQ(table.SaveTour(5, TableTour(8, "m", 60, {2, 1})), 1);
    EXPECT_EQ(table.UpdateTour(5, TableTour(9, "x")), 0);
    EXPECT_EQ(table.UpdateTour(5, TableTour(3, "y", 31)), 1);
    ASSERT_EQ(table.GetTourList(1, 5, &tours), 1);
    // Both tours were overwritten in place: the order is still 3, 8, and the refused tour 9 has
    // not been added.
    EXPECT_EQ(TourIds(tours), (std::vector<int>{3, 8}));
    EXPECT_EQ(tours.back().strName, "m");
    EXPECT_EQ(tours.back().lstSchemeIds, (std::list<int>{2, 1}));
    EXPECT_EQ(tours.front().nLoopSeconds, 31);
    EXPECT_EQ(table.RemoveTour(5, 3), 1);
    EXPECT_EQ(table.RemoveTour(5, 3), 0);

    // A wall outside 0..3, given or current, answers 0 and touches nothing.
    const CSchemeListTable before = table;
    EXPECT_EQ(table.GetSchemes(4, 5, &schemes), 0);
    EXPECT_EQ(table.SetTourMap(4, {}), 0);
    EXPECT_EQ(table.SetSchemeMap(-1, {}), 0);
    for (int wall : {4, -1}) {
        g_nPanel = wall;
        EXPECT_EQ(table.SaveTour(5, TableTour(1)), 0) << wall;
        EXPECT_EQ(table.SetScheme(5, 1, "a"), 0) << wall;
        EXPECT_EQ(table.RemoveScene(5), 0) << wall;
        EXPECT_EQ(table.RenameScene(5, "a"), 0) << wall;
    }
    for (int wall = 0; wall < 4; ++wall) {
        EXPECT_EQ(table.m_mapTours[wall].size(), before.m_mapTours[wall].size());
        EXPECT_EQ(table.m_mapSchemes[wall].size(), before.m_mapSchemes[wall].size());
    }
}

TEST_F(scheme_table, RemovingAScenesOrASchemeLeavesOtherEntriesAlone)
{
    tagWallSchemeLists lists;
    // Scene 5 appears in this list but gets no entry in either map, so its removal covers a scene
    // without schemes or tours.
    lists[0] = {TableScene(5, 0, "five"), TableScene(6, 0), TableScene(8, 0)};
    table.Assign(lists);
    // Scheme 8 of scene 6 has the same number as scene 8. A removal that confused scheme ids with
    // scene ids would take scene 8's tours with it.
    table.SetSchemeMap(0, {{6, {{1, "a"}, {8, "b"}}}, {8, {}}});
    table.SetTourMap(0, {{6, {TableTour(2)}}, {8, {TableTour(4)}}});
    table.SetTourMap(1, {{6, {TableTour(7)}}});

    // No map entries: only the list entry goes.
    EXPECT_EQ(table.RemoveScene(5), 1);
    EXPECT_EQ(table.m_Scenes[0].size(), 2u);
    EXPECT_EQ(table.RenameScene(5, "x"), 0);
    EXPECT_EQ(table.RenameScene(6, "six"), 1);
    EXPECT_EQ(table.m_Scenes[0].front().strName, "six");

    // Scheme 8 of scene 6 goes; the tours of scene 8 stay.
    EXPECT_EQ(table.RemoveScheme(6, 8), 1);
    EXPECT_EQ(table.RemoveScheme(6, 8), 0);
    EXPECT_EQ(table.m_mapSchemes[0][6].size(), 1u);
    EXPECT_EQ(TourIds(table.m_mapTours[0][8]), std::vector<int>{4});

    // A scene with entries leaves both maps of its wall, not another wall's.
    EXPECT_EQ(table.RemoveScene(6), 1);
    // Uses count and not indexing, because indexing would insert the very key whose absence is
    // being checked.
    EXPECT_EQ(table.m_mapSchemes[0].count(6), 0u);
    EXPECT_EQ(table.m_mapTours[0].count(6), 0u);
    EXPECT_EQ(table.m_mapTours[1].count(6), 1u);

    EXPECT_EQ(table.Clear(), 1);
    EXPECT_TRUE(IsEmpty());
}

TEST_F(scheme_table, AssignTakesTheFirstSceneFlaggedCurrentAndKeepsTheValueWithoutOne)
{
    // A value set beforehand shows what Assign does on a wall whose scenes carry no flag: wall 1
    // must still hold 9 afterwards.
    table.m_nCurrentScene[1] = 9;
    table.SetTourMap(2, {{3, {TableTour(1)}}});
    tagWallSchemeLists lists;
    // Scenes 2 and 3 are both flagged, and the first in list order wins, so wall 0 ends with 2.
    lists[0] = {TableScene(1, 0), TableScene(2, 1), TableScene(3, 1)};
    lists[1] = {TableScene(4, 0)};
    lists[3] = {TableScene(7, 1)};
    table.Assign(lists);
    EXPECT_EQ(table.m_nCurrentScene[0], 2);
    EXPECT_EQ(table.m_nCurrentScene[1], 9);
    // Wall 2 is given no scenes at all and keeps the -1 of a fresh table.
    EXPECT_EQ(table.m_nCurrentScene[2], -1);
    EXPECT_EQ(table.m_nCurrentScene[3], 7);
    EXPECT_EQ(table.m_Scenes[0].size(), 3u);
    EXPECT_EQ(table.m_mapTours[2].size(), 1u) << "the maps are not touched";

    // The process-wide table is one and the same.
    EXPECT_EQ(GetSchemeListTable(), GetSchemeListTable());
}
