// Scenes saved on the simulated processor by group and called by group or by index, checked
// through its control interface.
#include "ContrlFixture.h"

#include <QJsonObject>

namespace {

class scenes : public ContrlBasicTest {
protected:

    // Changes every window of the group so that a restore shows: closes the first, moves and
    // re-sources the rest, and opens a new one.
    void Disturb(int group, int newId)
    {
        // The list is fetched once, so closing the first window does not shift the loop. With
        // three windows this gives one close, two moves and one open, leaving three windows that
        // differ from the saved ones.
        const QJsonArray windows = m_sim.Windows(group);
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const int id = windows[i].toObject().value(QStringLiteral("id")).toInt();
            if (i == 0) {
                ASSERT_NE(HT_ShutDownWindow(m_handle, id), 0);
                continue;
            }
            // The second int is the group and the third the window number; the remaining values
            // only have to differ from what the scenario set.
            const tagWINCONTEXT move = RecordOfInts<tagWINCONTEXT>({65, group, id, 1, 2, 3, 4, 5, 6, 7, 8});
            ASSERT_NE(HT_MoveWindowEx(m_handle, &move), 0);
        }
        const tagWINCONTEXT open = RecordOfInts<tagWINCONTEXT>({1, group, newId, 0, 0, 0, 0, 0, 0, 99, 99});
        ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);
    }
};

}  // namespace

TEST_F(scenes, GroupSceneSavedIsWhatALaterCallRestores)
{
    const QJsonArray group0 = m_sim.Windows(0);
    const QJsonArray group1 = m_sim.Windows(1);
    // Three windows make sure Disturb both closes and moves; a single one would leave the moves
    // untried.
    ASSERT_EQ(group0.size(), 3);
    ASSERT_NE(HT_SaveSceneByScrGroupID(m_handle, 30, 0), 0);
    const QJsonObject saved = m_sim.Scene(30, 0);
    EXPECT_TRUE(saved.value(QStringLiteral("present")).toBool());
    EXPECT_EQ(saved.value(QStringLiteral("windows")).toArray(), group0);
    EXPECT_FALSE(m_sim.Scene(30, 1).value(QStringLiteral("present")).toBool()) << "only the group asked for";

    Disturb(0, 40);
    // Without this check the comparison after the call would also pass if Disturb had changed
    // nothing.
    ASSERT_NE(m_sim.Windows(0), group0);
    ASSERT_NE(HT_CallSceneByScrGroupID(m_handle, 30, 0), 0);
    EXPECT_EQ(m_sim.Windows(0), group0) << "cut, rectangle, input and stacking order come back";
    EXPECT_EQ(m_sim.Windows(1), group1);
    EXPECT_TRUE(m_sim.Window(40).isEmpty()) << "a window opened since is closed";

    // Saving again under the same index replaces the scene.
    ASSERT_NE(HT_ResetAllWindows(m_handle, 0), 0);
    // Group 0 is empty at this save, so the call below must leave it empty; had the old scene
    // survived, its three windows would come back.
    ASSERT_NE(HT_SaveSceneByScrGroupID(m_handle, 30, 0), 0);
    ASSERT_NE(HT_CallSceneByScrGroupID(m_handle, 30, 0), 0);
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
}

TEST_F(scenes, CallByIndexRestoresEveryGroupTheSceneHolds)
{
    const QJsonArray group0 = m_sim.Windows(0);
    const QJsonArray group1 = m_sim.Windows(1);
    // Two saves under index 4, one per group, add up to one scene holding groups 0 and 1; the
    // second save must not replace the first.
    ASSERT_NE(HT_SaveSceneByScrGroupID(m_handle, 4, 0), 0);
    ASSERT_NE(HT_SaveSceneByScrGroupID(m_handle, 4, 1), 0);
    Disturb(0, 41);
    ASSERT_NE(HT_ResetAllWindows(m_handle, 1), 0);
    const tagWINCONTEXT open = RecordOfInts<tagWINCONTEXT>({2, 2, 42, 0, 0, 0, 0, 0, 0, 9, 9});
    ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);

    ASSERT_NE(HT_CallScene(m_handle, 4), 0);
    EXPECT_EQ(m_sim.Windows(0), group0);
    EXPECT_EQ(m_sim.Windows(1), group1);
    EXPECT_EQ(m_sim.Windows(2).size(), 1) << "a group the scene does not hold keeps its windows";

    EXPECT_EQ(HT_CallScene(m_handle, 5), 0) << "no group has a scene 5";
}

TEST_F(scenes, RefusedCallsChangeNothing)
{
    ASSERT_NE(HT_SaveSceneByScrGroupID(m_handle, 8, 1), 0);  // holds window 200
    ASSERT_NE(HT_ShutDownWindow(m_handle, 200), 0);
    // Number 200 is now opened in group 2, so the scene of group 1 cannot bring it back.
    const tagWINCONTEXT open = RecordOfInts<tagWINCONTEXT>({2, 2, 200, 0, 0, 0, 0, 0, 0, 9, 9});
    ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);
    // Taken after the setup, this covers the whole processor state, so a refused call that had
    // already closed or moved a window would show.
    const QJsonObject before = m_sim.Processor();

    // The lambdas capture nothing so that they convert to plain function pointers; the handle
    // comes in as their argument.
    const struct {
        const char* what;
        int (*call)(long);
    } cases[] = {
        {"call of a number open in another group", [](long h) { return HT_CallSceneByScrGroupID(h, 8, 1); }},
        {"call by index of the same", [](long h) { return HT_CallScene(h, 8); }},
        {"call of an index never saved", [](long h) { return HT_CallSceneByScrGroupID(h, 9, 0); }},
        {"call of a group the scene lacks", [](long h) { return HT_CallSceneByScrGroupID(h, 8, 0); }},
        {"save of a group the processor lacks", [](long h) { return HT_SaveSceneByScrGroupID(h, 1, 3); }},
        {"save under a negative index", [](long h) { return HT_SaveSceneByScrGroupID(h, -1, 0); }},
        {"call of a group out of range", [](long h) { return HT_CallSceneByScrGroupID(h, 8, 7); }},
    };
    // The state is compared once after all the cases, so a difference says that one of them
    // changed something but not which.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(m_handle), 0) << c.what;
    EXPECT_EQ(m_sim.Processor(), before);
}

TEST_F(scenes, ScenarioScenesAreCalledAndTheWallResolutionReadAfterwards)
{
    // The group starts with window 1 only, while the stored scene 2 holds windows 5 and 6, so
    // finding those two later shows that the scene was applied.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("scenes.json"), R"({"processor": {"machine": "quad_mode", "groups": [
        {"group": 0, "cols": 2, "rows": 1, "resolution": {"mode": 4, "refreshRate": 50, "width": 1280, "height": 720},
         "windows": [{"id": 1, "card": 1, "rect": [0, 0, 99, 99]}]}],
      "scenes": [{"index": 2, "group": 0, "windows": [
        {"id": 5, "card": 3, "channel": 2, "cut": [0, 624, 0, 496], "rect": [0, 0, 1279, 719]},
        {"id": 6, "card": 1, "rect": [1280, 0, 2559, 719]}]}]}})"));
    ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenes.json"))));

    ASSERT_NE(HT_CallSceneByScrGroupID(m_handle, 2, 0), 0);
    const QJsonArray windows = m_sim.Windows(0);
    ASSERT_EQ(windows.size(), 2);
    const QJsonObject first = windows[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("id")).toInt(), 5);
    EXPECT_EQ(first.value(QStringLiteral("channel")).toInt(), 2);
    EXPECT_EQ(JsonInts(first.value(QStringLiteral("cut"))), (std::vector<int>{0, 624, 0, 496}));
    EXPECT_EQ(windows[1].toObject().value(QStringLiteral("id")).toInt(), 6);

    // After a scene call the client reads the group's output: int 3 the rate, 6 the height, 7 the width.
    tagSCREEN_RESOLUTIONEX timing = RecordOfInts<tagSCREEN_RESOLUTIONEX>({0});
    long mode = -1;
    ASSERT_NE(HT_GetScreenWallResolution(m_handle, &timing, mode), 0);
    // Offsets are in bytes, four to an int: int 3 lies at 12, int 6 at 24 and int 7 at 28.
    EXPECT_EQ(IntAt(&timing, 12), 50);
    EXPECT_EQ(IntAt(&timing, 24), 720);
    EXPECT_EQ(IntAt(&timing, 28), 1280);
    EXPECT_EQ(mode, 4);

    // Calling a scene neither uses it up nor adds one: the single scene loaded is still there.
    const QJsonArray stored = m_sim.Processor().value(QStringLiteral("scenes")).toArray();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].toObject().value(QStringLiteral("index")).toInt(), 2);
}

namespace {

using saveByIndex = scenes;

}  // namespace

// The alias gives this test a suite name of its own on the same fixture, with its handle,
// simulator and Disturb.
TEST_F(saveByIndex, EveryGroupIsSavedAndACallByIndexBringsThemBack)
{
    // Groups 0 to 3 are covered, but only group 0 is required to hold windows; for an empty group
    // the later comparison checks that it stays empty.
    QJsonArray before[4];
    for (int g = 0; g < 4; ++g)
        before[g] = m_sim.Windows(g);
    ASSERT_FALSE(before[0].isEmpty());
    ASSERT_NE(HT_SaveScene(m_handle, 11), 0);
    EXPECT_EQ(m_sim.Scene(11, 0).value(QStringLiteral("windows")).toArray(), before[0]);
    EXPECT_EQ(m_sim.Scene(11, 1).value(QStringLiteral("windows")).toArray(), before[1]);

    // Group 0 is altered and group 1 emptied, so the call has to undo both kinds of change.
    Disturb(0, 43);
    ASSERT_NE(HT_ResetAllWindows(m_handle, 1), 0);
    ASSERT_NE(HT_CallScene(m_handle, 11), 0);
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(m_sim.Windows(g), before[g]) << "group " << g;
    // The by-group call finds the same scene.
    ASSERT_NE(HT_ResetAllWindows(m_handle, 0), 0);
    ASSERT_NE(HT_CallSceneByScrGroupID(m_handle, 11, 0), 0);
    EXPECT_EQ(m_sim.Windows(0), before[0]);

    const QJsonObject kept = m_sim.Processor();
    EXPECT_EQ(HT_SaveScene(m_handle, -1), 0) << "a negative index";
    EXPECT_EQ(m_sim.Processor(), kept);
}
