// Schemes of a scene kept by the platform: saved from a wall, updated and called, checked in the
// simulator's world.
#include "ClientSdkFixture.h"
#include "devices/clientsdk/ClientSdkSchemes.h"

using namespace ClientSDK;

namespace {

// Follows a scheme through save, call and update, comparing the simulator's windows with snapshots
// taken before each change. Schemes are listed per processor and belong to a scene, so a call
// names wall, scene and scheme, while an update names only the last two. As with scenes, the id
// given to a save is a proposal that the platform may replace.
class platformSchemes : public ClientSdkTest {
protected:
    QJsonArray Windows(int wall) { return m_sim.PlatformWindows(QStringLiteral("P-001"), wall); }
    // One list for the whole processor: the scene is a field of each entry, and the order of the
    // entries matters to the checks that read the first one.
    QJsonArray Schemes() { return SimDevice(QStringLiteral("P-001")).value(QStringLiteral("schemes")).toArray(); }
};

}  // namespace

TEST_F(platformSchemes, ASavedSchemeBringsItsWindowsBackAndAnUpdateTakesItsWallAsItIsNow)
{
    const int h = Handle();
    const QJsonArray before = Windows(0);
    ASSERT_EQ(before.size(), 3);

    // Scene 7 therefore proposes 6; the variable also receives the id the platform settles on.
    int scheme = 6;  // the caller proposes scene - 1
    ASSERT_EQ(client_save_scheme(h, "P-001", 0, 7, Ansi(QStringLiteral("夜班")).c_str(), scheme), CLIENT_SUCCESS);
    EXPECT_EQ(scheme, 6) << "a free proposed id is kept";
    ASSERT_EQ(Schemes().size(), 1);
    const QJsonObject saved = Schemes()[0].toObject();
    EXPECT_EQ(saved.value(QStringLiteral("scene")).toInt(), 7);
    EXPECT_EQ(saved.value(QStringLiteral("name")).toString(), QStringLiteral("夜班"));

    // With the wall emptied, the windows compared below can only have come from the scheme.
    ASSERT_EQ(client_close_allwin(h, "P-001", 0), CLIENT_SUCCESS);
    ASSERT_EQ(client_call_scheme(h, "P-001", 0, 7, 6), CLIENT_SUCCESS);
    EXPECT_EQ(Windows(0), before);
    EXPECT_EQ(Windows(1).size(), 1) << "another wall is left alone";

    // The update names no wall: the scheme takes the windows of the wall it was saved from.
    ASSERT_EQ(client_close_window(h, "P-001", 0, 1), CLIENT_SUCCESS);
    // Two windows, since one of the three was just closed. The update must replace the three saved
    // earlier with these.
    const QJsonArray fewer = Windows(0);
    ASSERT_EQ(client_update_scheme(h, "P-001", 7, 6, "b"), CLIENT_SUCCESS);
    ASSERT_EQ(client_close_allwin(h, "P-001", 0), CLIENT_SUCCESS);
    ASSERT_EQ(client_call_scheme(h, "P-001", 0, 7, 6), CLIENT_SUCCESS);
    EXPECT_EQ(Windows(0), fewer);
    // The scheme is still the only entry, so index 0 is the updated one.
    EXPECT_EQ(Schemes()[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("b"));

    // The same proposal again gets the lowest free scheme of the scene; another scene is apart.
    int again = 6;
    ASSERT_EQ(client_save_scheme(h, "P-001", 0, 7, "c", again), CLIENT_SUCCESS);
    // Scheme 6 of scene 7 is in use and numbering starts at 0, so 0 is the lowest free one.
    EXPECT_EQ(again, 0);
    int other = 6;
    ASSERT_EQ(client_save_scheme(h, "P-001", 0, 8, "d", other), CLIENT_SUCCESS);
    // Scene 8 has its own numbering: 6 is free there although scene 7 uses it.
    EXPECT_EQ(other, 6);
}

TEST_F(platformSchemes, RefusalsLeaveTheWallTheSchemesAndTheOutValueAlone)
{
    const int h = Handle();
    const QJsonArray before = Windows(0);
    // No scheme has been saved in this test, so scene 7 with scheme 6 is unknown throughout. The
    // missing name is caught as a bad argument.
    const struct {
        const char* what;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"call of a scheme never saved", [&] { return client_call_scheme(h, "P-001", 0, 7, 6); }, CLIENT_BAD_ARGUMENT},
        {"update of a scheme never saved", [&] { return client_update_scheme(h, "P-001", 7, 6, "x"); },
         CLIENT_BAD_ARGUMENT},
        {"wall not listed", [&] { return client_call_scheme(h, "P-001", 3, 7, 6); }, CLIENT_BAD_ARGUMENT},
        {"unknown processor", [&] { return client_call_scheme(h, "P-404", 0, 7, 6); }, CLIENT_UNKNOWN_DEVICE},
        {"no name", [&] { int s = 0; return client_save_scheme(h, "P-001", 0, 7, nullptr, s); }, CLIENT_BAD_ARGUMENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;

    // From here the platform refuses saves with 403, which has to reach the caller as
    // CLIENT_NO_RIGHT with the proposed 6 unchanged.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_save_scheme 403")));
    int scheme = 6;
    EXPECT_EQ(client_save_scheme(h, "P-001", 0, 7, "x", scheme), CLIENT_NO_RIGHT);
    EXPECT_EQ(scheme, 6);
    // Covers both failed saves, the one without a name and the one refused by the platform.
    EXPECT_TRUE(Schemes().isEmpty());
    EXPECT_EQ(Windows(0), before);
}
