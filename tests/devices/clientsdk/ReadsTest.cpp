// What the platform tells about its processors, compared with the simulator's world.
#include "ClientSdkFixture.h"

using namespace ClientSDK;

class reads : public ClientSdkTest {};

// Walks the tree from the root through Lobby to the group below it, and checks at each level that
// the cameras hang where they belong. Sizes are asserted before front() is used, as that needs a
// list with something in it.
TEST_F(reads, DeviceTreeWithItsGroupsCamerasAndProcessors)
{
    const int h = Handle();
    Group tree;
    ASSERT_EQ(client_query_devlist(h, tree), CLIENT_SUCCESS);
    EXPECT_EQ(tree.strId, "root");
    // Names arrive in the ANSI code page, so those beyond ASCII go through Wide before they are
    // compared; "Lobby" reads the same either way.
    EXPECT_EQ(Wide(tree.strName), QStringLiteral("平台"));
    ASSERT_EQ(tree.children.size(), 1u);
    const Group& lobby = tree.children.front();
    EXPECT_EQ(lobby.strName, "Lobby");
    ASSERT_EQ(lobby.children.size(), 1u);
    ASSERT_EQ(lobby.children.front().cameras.size(), 1u);
    EXPECT_EQ(lobby.children.front().cameras.front().strNodeName, "cam-S@10.0.0.4");
    ASSERT_EQ(lobby.cameras.size(), 1u);
    const _camera_& dome = lobby.cameras.front();
    EXPECT_EQ(dome.strNodeName, "cam-R@10.0.0.3");
    EXPECT_EQ(dome.strDisplayName, "Lobby dome");
    EXPECT_EQ(dome.strKey, "rtsp://10.0.0.3/main");
    EXPECT_EQ(dome.nKind, 1);
    ASSERT_EQ(tree.cameras.size(), 2u);
    EXPECT_EQ(tree.cameras.front().strNodeName, "cam-P@10.0.0.1");
    // This node name has no "@" part and must come through as it is.
    EXPECT_EQ(tree.cameras.back().strNodeName, "cam-Q");

    // Gathers id and name in pairs, so one comparison checks the number of processors, their order
    // and their names.
    std::vector<std::pair<std::string, QString>> devices;
    for (const _device_& d : tree.devices)
        devices.emplace_back(d.strId, Wide(d.strName));
    EXPECT_EQ(devices, (std::vector<std::pair<std::string, QString>>{
                           {"P-001", QStringLiteral("Hall")}, {"P-002", QStringLiteral("控制室")}, {"P-003", QStringLiteral("Annex")}}));
}

TEST_F(reads, CardsFieldByField)
{
    const int h = Handle();
    std::list<_card_info_> cards;
    ASSERT_EQ(client_get_cardlist(h, "P-001", cards), CLIENT_SUCCESS);
    // The expected values come from the simulator's record, so the test follows the scenario file
    // and not a copy of its numbers.
    const QJsonArray expected = SimDevice(QStringLiteral("P-001")).value(QStringLiteral("cards")).toArray();
    // Must hold before the loop, which steps through the SDK's list without looking for its end.
    ASSERT_EQ(cards.size(), static_cast<size_t>(expected.size()));
    auto card = cards.begin();
    for (const QJsonValue& v : expected) {
        const QJsonObject e = v.toObject();
        EXPECT_EQ(card->nCardId, e.value(QStringLiteral("id")).toInt());
        EXPECT_EQ(card->nCardType, e.value(QStringLiteral("type")).toInt());
        EXPECT_EQ(card->nValid, e.value(QStringLiteral("valid")).toInt());
        EXPECT_EQ(card->nMask, e.value(QStringLiteral("mask")).toInt());
        EXPECT_EQ(card->nPictureCount, e.value(QStringLiteral("pictures")).toInt());
        EXPECT_EQ(Wide(card->strName), e.value(QStringLiteral("name")).toString());
        ++card;
    }
    // The loop only compares two sides with each other. This ties the second card's name to a
    // literal, so that at least one name beyond ASCII is known to have crossed intact.
    EXPECT_EQ(Wide(std::next(cards.begin())->strName), QStringLiteral("四画面卡"));
}

TEST_F(reads, WindowsOfEveryWallFieldByField)
{
    const int h = Handle();
    for (const char* device : {"P-001", "P-002", "P-003"}) {
        for (int wall : {0, 1, 3}) {
            // Empty when the processor has no such wall; the same loop then checks the refusal
            // instead of the windows.
            const QJsonObject simWall = SimWall(QString::fromLatin1(device), wall);
            // Starts with one entry to tell the outcomes apart: a refusal must keep it, and a
            // success must replace it instead of adding to it.
            std::list<_window_info_> windows{_window_info_{}};
            const int result = client_query_all_windows(h, device, wall, windows);
            if (simWall.isEmpty()) {
                EXPECT_EQ(result, CLIENT_BAD_ARGUMENT) << device << " " << wall;
                EXPECT_EQ(windows.size(), 1u);
                continue;
            }
            ASSERT_EQ(result, CLIENT_SUCCESS) << device << " " << wall;
            const QJsonArray expected = simWall.value(QStringLiteral("windows")).toArray();
            ASSERT_EQ(windows.size(), static_cast<size_t>(expected.size()));
            auto w = windows.begin();
            for (const QJsonValue& v : expected) {
                const QJsonObject e = v.toObject();
                EXPECT_EQ(w->nWindowId, e.value(QStringLiteral("id")).toInt());
                EXPECT_EQ(w->nCardId, e.value(QStringLiteral("card")).toInt());
                EXPECT_EQ(w->nChannel, e.value(QStringLiteral("channel")).toInt());
                // The cut runs x, width, y, height, while the rect below runs left, top, right,
                // bottom, so the two arrays cannot be read in the same order.
                EXPECT_EQ((std::vector<int>{w->nCutX, w->nCutWidth, w->nCutY, w->nCutHeight}),
                          Ints(e.value(QStringLiteral("cut"))));
                EXPECT_EQ((std::vector<int>{w->nLeft, w->nTop, w->nRight, w->nBottom}), Ints(e.value(QStringLiteral("rect"))));
                ++w;
            }
        }
    }
}

TEST_F(reads, ScreenModeResolutionAndStatusOfEachWall)
{
    // The three calls succeed or fail independently of each other: wall 1 of P-001 has a screen
    // mode and a status but no resolution. Its gaps of -16 and 12 also show that a negative gap
    // keeps its sign.
    struct Case {
        const char* device;
        int wall;
        std::vector<int> mode;        // empty: the call fails
        std::vector<int> resolution;  // mode, width, height, refresh; empty: fails
        int status;                   // -100: fails
    } const cases[] = {
        {"P-001", 0, {3, 2, 0, 0}, {3, 1920, 1080, 60}, 1},
        {"P-001", 1, {2, 2, -16, 12}, {}, 0},
        {"P-001", 2, {}, {}, -100},
        {"P-001", 3, {}, {}, -100},  // a wall the processor does not have
        {"P-002", 0, {2, 1, 0, 0}, {1, 1024, 768, 60}, 2},
        {"P-003", 3, {4, 1, 8, 0}, {2, 1280, 720, 50}, 1},
    };
    const int h = Handle();
    for (const Case& c : cases) {
        const auto what = [&c] { return std::string(c.device) + " wall " + std::to_string(c.wall); };
        // The 9s are markers that a refused call must leave in place. For wall 2 of P-001 the mode
        // call fails, and nCols has to be 9 still.
        _screen_mode_ mode{9, 9, 9, 9};
        const int modeResult = client_get_screen(h, c.device, c.wall, mode);
        if (c.mode.empty()) {
            EXPECT_EQ(modeResult, CLIENT_BAD_ARGUMENT) << what();
            EXPECT_EQ(mode.nCols, 9) << what();
        } else {
            EXPECT_EQ(modeResult, CLIENT_SUCCESS) << what();
            EXPECT_EQ((std::vector<int>{mode.nCols, mode.nRows, mode.nGapH, mode.nGapV}), c.mode) << what();
        }
        _resolution_info_ res{9, 9, 9, 9};
        const int resResult = client_get_resolution(h, c.device, c.wall, res);
        if (c.resolution.empty()) {
            EXPECT_EQ(resResult, CLIENT_BAD_ARGUMENT) << what();
            EXPECT_EQ(res.nWidth, 9) << what();
        } else {
            EXPECT_EQ(resResult, CLIENT_SUCCESS) << what();
            EXPECT_EQ((std::vector<int>{res.nMode, res.nWidth, res.nHeight, res.nRefreshRate}), c.resolution) << what();
        }
        // No status in the table is 77, so finding it afterwards means nothing was written. The
        // -100 only marks a failing row: for it the call must return CLIENT_BAD_ARGUMENT and leave
        // the 77.
        int status = 77;
        const int statusResult = client_screen_status(h, c.device, c.wall, status);
        EXPECT_EQ(statusResult, c.status == -100 ? CLIENT_BAD_ARGUMENT : CLIENT_SUCCESS) << what();
        EXPECT_EQ(status, c.status == -100 ? 77 : c.status) << what();
    }
}

TEST_F(reads, PollStatusAndDecoderCardStreams)
{
    const int h = Handle();
    std::list<int> schemes;
    ASSERT_EQ(client_query_poll_status(h, "P-001", schemes), CLIENT_SUCCESS);
    EXPECT_EQ(schemes, (std::list<int>{11, 12}));
    // The list still holds 11 and 12 from the first call, so it ends up empty only if a success
    // replaces what was there.
    ASSERT_EQ(client_query_poll_status(h, "P-002", schemes), CLIENT_SUCCESS);
    EXPECT_TRUE(schemes.empty());

    // Pictures 0 to 15 are valid on card 5. One without a stream succeeds with an empty text,
    // which differs from a refusal: there the url in the table is null and the caller's text must
    // stay as it was.
    struct Case {
        int card, picture, result;
        const char* url;
    } const cases[] = {
        {5, 0, CLIENT_SUCCESS, "rtsp://10.0.0.1/main"},
        {5, 1, CLIENT_SUCCESS, ""},
        {5, 2, CLIENT_SUCCESS, "rtsp://10.0.0.3/main&subtype=1"},
        {5, 15, CLIENT_SUCCESS, ""},
        {5, 16, CLIENT_BAD_ARGUMENT, nullptr},
        {5, -1, CLIENT_BAD_ARGUMENT, nullptr},
        {99, 0, CLIENT_BAD_ARGUMENT, nullptr},
    };
    for (const Case& c : cases) {
        std::string url = "untouched";
        EXPECT_EQ(client_get_cardurl(h, "P-001", c.card, c.picture, url), c.result) << c.card << "/" << c.picture;
        EXPECT_EQ(url, c.url ? c.url : "untouched") << c.card << "/" << c.picture;
    }
}

// Fills the lists beforehand and goes through a run of refused calls with them, so that a single
// one which cleared or extended a list would show in the sizes at the end.
TEST_F(reads, UnknownProcessorsAndWallsLeaveTheOutValues)
{
    const int h = Handle();
    std::list<_card_info_> cards{_card_info_{}};
    EXPECT_EQ(client_get_cardlist(h, "P-404", cards), CLIENT_UNKNOWN_DEVICE);
    // An empty id counts as an unknown processor and not as a bad argument.
    EXPECT_EQ(client_get_cardlist(h, "", cards), CLIENT_UNKNOWN_DEVICE);
    EXPECT_EQ(cards.size(), 1u);
    std::list<_window_info_> windows{_window_info_{}};
    // Just below the first wall, just beyond the last one, which is 3, and far out.
    for (int wall : {-1, 4, 1000})
        EXPECT_EQ(client_query_all_windows(h, "P-001", wall, windows), CLIENT_BAD_ARGUMENT) << wall;
    EXPECT_EQ(client_query_all_windows(h, "P-404", 0, windows), CLIENT_UNKNOWN_DEVICE);
    EXPECT_EQ(windows.size(), 1u);
}

TEST_F(reads, CallsTheAccountMayNotMakeAnswer403AndChangeNothing)
{
    // This account may log in and read, but not change anything the test tries, so a 403 concerns
    // the single call and the handle stays usable.
    const int viewer = Login(QStringLiteral("viewer"), QStringLiteral("look"));
    ASSERT_GE(viewer, 0);
    std::list<_window_info_> windows;
    EXPECT_EQ(client_query_all_windows(viewer, "P-001", 0, windows), CLIENT_SUCCESS);
    EXPECT_EQ(windows.size(), 3u);
    // These calls name a processor, wall and card that exist, so the missing right is what stops
    // them.
    EXPECT_EQ(client_close_allwin(viewer, "P-001", 0), CLIENT_NO_RIGHT);
    EXPECT_EQ(client_close_window(viewer, "P-001", 0, 7), CLIENT_NO_RIGHT);
    EXPECT_EQ(client_screens_power(viewer, "P-001", 1, 0, false), CLIENT_NO_RIGHT);
    EXPECT_EQ(client_set_cardurl(viewer, "P-001", 5, 0, "rtsp://elsewhere"), CLIENT_NO_RIGHT);
    // The right is checked before the processor: 403 tells nothing about which ids exist.
    EXPECT_EQ(client_close_allwin(viewer, "P-404", 0), CLIENT_NO_RIGHT);
    // Still the three windows that the query above counted, looked up in the simulator itself.
    EXPECT_EQ(m_sim.PlatformWindows(QStringLiteral("P-001"), 0).size(), 3);
    // The refused call passed false, yet the flags that were 1 still are.
    EXPECT_EQ(Ints(SimWall(QStringLiteral("P-001"), 1).value(QStringLiteral("power"))), (std::vector<int>{1, 0, 1, 0}));
    std::string url;
    // Reading stays allowed, and the answer is the old address and not the one the refused set
    // carried.
    EXPECT_EQ(client_get_cardurl(viewer, "P-001", 5, 0, url), CLIENT_SUCCESS);
    EXPECT_EQ(url, "rtsp://10.0.0.1/main");
}
