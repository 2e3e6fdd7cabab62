// Scenes of a wall kept by the platform: saved, updated and called, checked in the simulator's world.
#include "ClientSdkFixture.h"

using namespace ClientSDK;

namespace {

// Saves the windows of a wall as a scene, changes the wall and calls the scene, then compares the
// simulator's windows with a snapshot taken earlier. The calls go through the SDK while the checks
// read the simulator's own state, so a wrong answer from the SDK cannot hide a wrong effect.
// Scenes are kept per wall, and the id passed to a save is both a proposal and an out-value.
class platformScenes : public ClientSdkTest {
protected:
    QJsonArray Windows(int wall) { return m_sim.PlatformWindows(QStringLiteral("P-001"), wall); }
    QJsonArray Scenes(int wall) { return SimWall(QStringLiteral("P-001"), wall).value(QStringLiteral("scenes")).toArray(); }
};

}  // namespace

TEST_F(platformScenes, ASavedSceneComesBackWhenCalled)
{
    const int h = Handle();
    const QJsonArray before = Windows(0);
    ASSERT_EQ(before.size(), 3);

    int id = 4;
    ASSERT_EQ(client_save_scene(h, "P-001", 0, id, Ansi(QStringLiteral("早班")).c_str()), CLIENT_SUCCESS);
    EXPECT_EQ(id, 4) << "a free proposed id is kept";
    ASSERT_EQ(Scenes(0).size(), 1);
    EXPECT_EQ(Scenes(0)[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("早班"));

    // The wall must differ from the snapshot before the call, or a call that did nothing would
    // pass as well.
    ASSERT_EQ(client_close_window(h, "P-001", 0, 1), CLIENT_SUCCESS);
    ASSERT_EQ(client_call_scene(h, "P-001", 0, 4), CLIENT_SUCCESS);
    // The arrays are compared whole, so the order of the windows has to come back along with their
    // fields.
    EXPECT_EQ(Windows(0), before);
    EXPECT_EQ(Windows(1).size(), 1) << "another wall is left alone";

    // A second save proposing the same id gets the lowest free one.
    int again = 4;
    ASSERT_EQ(client_save_scene(h, "P-001", 0, again, "second"), CLIENT_SUCCESS);
    // Id 4 is taken by now and scene ids start at 1, so the save hands out 1.
    EXPECT_EQ(again, 1);
}

TEST_F(platformScenes, AnUpdateTakesTheWallAsItIsNow)
{
    const int h = Handle();
    int id = 2;
    ASSERT_EQ(client_save_scene(h, "P-001", 0, id, "a"), CLIENT_SUCCESS);
    ASSERT_EQ(client_close_window(h, "P-001", 0, 1), CLIENT_SUCCESS);
    // Two of the three windows are left; this is the state the scene must hold after the update,
    // not the three it was saved with.
    const QJsonArray updated = Windows(0);
    ASSERT_EQ(updated.size(), 2);
    ASSERT_EQ(client_update_scene(h, "P-001", 0, 2, "b"), CLIENT_SUCCESS);
    // An empty wall makes sure that the two windows seen at the end come from the scene.
    ASSERT_EQ(client_close_allwin(h, "P-001", 0), CLIENT_SUCCESS);
    ASSERT_EQ(client_call_scene(h, "P-001", 0, 2), CLIENT_SUCCESS);
    EXPECT_EQ(Windows(0), updated);
    EXPECT_EQ(Scenes(0)[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("b"));
}

TEST_F(platformScenes, RefusalsLeaveTheWallAndTheOutValueAlone)
{
    const int h = Handle();
    const QJsonArray before = Windows(0);
    // The lambdas run only in the loop below, and the snapshot is compared once, after all of them
    // and the refused save.
    const struct {
        const char* what;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"call of a scene never saved", [&] { return client_call_scene(h, "P-001", 0, 9); }, CLIENT_BAD_ARGUMENT},
        {"update of a scene never saved", [&] { return client_update_scene(h, "P-001", 0, 9, "x"); }, CLIENT_BAD_ARGUMENT},
        {"wall not listed", [&] { return client_call_scene(h, "P-001", 3, 1); }, CLIENT_BAD_ARGUMENT},
        {"unknown processor", [&] { return client_call_scene(h, "P-404", 0, 1); }, CLIENT_UNKNOWN_DEVICE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;

    // Makes the platform answer the save with 403, which the SDK reports as CLIENT_NO_RIGHT; the
    // proposed id 5 must not be overwritten then.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_save_scene 403")));
    int id = 5;
    EXPECT_EQ(client_save_scene(h, "P-001", 0, id, "x"), CLIENT_NO_RIGHT);
    EXPECT_EQ(id, 5);
    EXPECT_TRUE(Scenes(0).isEmpty());
    EXPECT_EQ(Windows(0), before);
}
