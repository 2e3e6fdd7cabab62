// Window, stream and power commands, checked in the simulator's world.
#include "ClientSdkFixture.h"

using namespace ClientSDK;

// Changes windows, screen power and stream texts through the SDK and looks at the outcome in the
// simulator's world, or reads that world back through the SDK. The two sides order a rectangle
// differently: the SDK has left, right, top, bottom, the simulator left, top, right, bottom. Much
// of the checking is about that mapping and about refused calls changing nothing. The helpers
// fetch the windows anew on each use, so they show the state after the latest call.
class windows : public ClientSdkTest {
protected:
    // Gives an empty object when no window has the id; its fields then read as 0 or as empty
    // arrays, so a missing window shows up as failed value checks.
    QJsonObject SimWindow(const QString& device, int wall, int id)
    {
        for (const QJsonValue& w : m_sim.PlatformWindows(device, wall))
            if (w.toObject().value(QStringLiteral("id")).toInt() == id)
                return w.toObject();
        return {};
    }

    // Keeps the simulator's order, which is the stacking order from bottom to top.
    std::vector<int> SimWindowIds(const QString& device, int wall)
    {
        std::vector<int> ids;
        for (const QJsonValue& w : m_sim.PlatformWindows(device, wall))
            ids.push_back(w.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }
};

TEST_F(windows, QueryGivesTheInputAndTheRectangleLeftRightTopBottom)
{
    const int h = Handle();
    _source_ source;
    _windows_ rect;
    ASSERT_EQ(client_query_window(h, "P-001", 0, 1, &source, &rect), CLIENT_SUCCESS);
    // The simulator holds window 1 on card 3, cut [624, 624, 0, 496], rect [1920, 0, 5759, 2159].
    EXPECT_EQ(source.nChannel, 3);
    // The cut has the same order on both sides: x, width, y, height. Only the rectangle is
    // rearranged.
    EXPECT_EQ((std::vector<int>{source.nCutX, source.nCutWidth, source.nCutY, source.nCutHeight}),
              (std::vector<int>{624, 624, 0, 496}));
    // nPos carries the window's id, not a place on the wall.
    EXPECT_EQ(rect.nPos, 1);
    EXPECT_EQ(rect.nLeft, 1920);
    EXPECT_EQ(rect.nRight, 5759);
    EXPECT_EQ(rect.nTop, 0);
    EXPECT_EQ(rect.nBottom, 2159);

    // Recognisable values, so that a failed query which wrote to either struct can be noticed; the
    // last member of each is checked.
    _source_ keptSource{1, 2, 3, 4, 5};
    _windows_ keptRect{6, 7, 8, 9, 10};
    EXPECT_EQ(client_query_window(h, "P-001", 0, 99, &keptSource, &keptRect), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(keptSource.nCutHeight, 5);
    EXPECT_EQ(keptRect.nBottom, 10);
    EXPECT_EQ(client_query_window(h, "P-001", 0, 1, nullptr, &keptRect), CLIENT_BAD_ARGUMENT);
}

TEST_F(windows, ModifiedWindowLandsFieldByFieldAndReadsBack)
{
    const int h = Handle();
    // Every number differs from the others within its struct, so two swapped fields cannot cancel
    // out.
    const _source_ source{5, 10, 20, 30, 40};
    const _windows_ rect{7, 100, 300, 50, 250};  // left 100, right 300, top 50, bottom 250
    ASSERT_EQ(client_modify_window(h, "P-001", 0, source, rect), CLIENT_SUCCESS);
    const QJsonObject w = SimWindow(QStringLiteral("P-001"), 0, 7);
    EXPECT_EQ(w.value(QStringLiteral("card")).toInt(), 5);
    EXPECT_EQ(Ints(w.value(QStringLiteral("cut"))), (std::vector<int>{10, 20, 30, 40}));
    // 100, 300, 50, 250 on the SDK's side becomes 100, 50, 300, 250 here.
    EXPECT_EQ(Ints(w.value(QStringLiteral("rect"))), (std::vector<int>{100, 50, 300, 250}));

    _source_ readSource;
    _windows_ readRect;
    ASSERT_EQ(client_query_window(h, "P-001", 0, 7, &readSource, &readRect), CLIENT_SUCCESS);
    // Compares raw bytes, padding included if there is any, so a member added later that brings
    // padding could make this fail for equal values.
    EXPECT_EQ(std::memcmp(&readSource, &source, sizeof(source)), 0);
    EXPECT_EQ(std::memcmp(&readRect, &rect, sizeof(rect)), 0);
}

TEST_F(windows, ModifiedSourceKeepsTheRectangle)
{
    const int h = Handle();
    // The second 0 is the window id, the first the wall. Only the input and its cut are sent, and
    // the rectangle checked below is the one window 0 already had.
    ASSERT_EQ(client_modify_source(h, "P-001", 0, 0, _source_{3, 0, 624, 496, 496}), CLIENT_SUCCESS);
    const QJsonObject w = SimWindow(QStringLiteral("P-001"), 0, 0);
    EXPECT_EQ(w.value(QStringLiteral("card")).toInt(), 3);
    EXPECT_EQ(Ints(w.value(QStringLiteral("cut"))), (std::vector<int>{0, 624, 496, 496}));
    EXPECT_EQ(Ints(w.value(QStringLiteral("rect"))), (std::vector<int>{0, 0, 1919, 1079}));
}

TEST_F(windows, RefusedChangesLeaveTheWallAsItWas)
{
    const int h = Handle();
    const QJsonArray before = m_sim.PlatformWindows(QStringLiteral("P-001"), 0);
    // Window 7 exists, so where it is named another argument causes the refusal: card 77, right 9
    // with left 10, bottom 9 with top 10, or level 2.
    struct Case {
        const char* what;
        int result;
        std::function<int()> call;
    } const cases[] = {
        {"unknown window", CLIENT_BAD_ARGUMENT,
         [h] { return client_modify_window(h, "P-001", 0, _source_{1}, _windows_{42, 0, 10, 0, 10}); }},
        {"unknown card", CLIENT_BAD_ARGUMENT,
         [h] { return client_modify_window(h, "P-001", 0, _source_{77}, _windows_{7, 0, 10, 0, 10}); }},
        {"right left of left", CLIENT_BAD_ARGUMENT,
         [h] { return client_modify_window(h, "P-001", 0, _source_{1}, _windows_{7, 10, 9, 0, 10}); }},
        {"bottom above top", CLIENT_BAD_ARGUMENT,
         [h] { return client_modify_window(h, "P-001", 0, _source_{1}, _windows_{7, 0, 10, 10, 9}); }},
        {"source of an unknown window", CLIENT_BAD_ARGUMENT, [h] { return client_modify_source(h, "P-001", 0, 42, _source_{1}); }},
        {"close an unknown window", CLIENT_BAD_ARGUMENT, [h] { return client_close_window(h, "P-001", 0, 42); }},
        {"unknown level", CLIENT_BAD_ARGUMENT, [h] { return client_win_topdown(h, "P-001", 0, 7, 2); }},
        {"wall out of range", CLIENT_BAD_ARGUMENT, [h] { return client_close_allwin(h, "P-001", 4); }},
        {"unknown processor", CLIENT_UNKNOWN_DEVICE, [h] { return client_close_allwin(h, "P-404", 0); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.result) << c.what;
    // One comparison after all the cases; it covers the contents and the stacking order of wall 0.
    EXPECT_EQ(m_sim.PlatformWindows(QStringLiteral("P-001"), 0), before);
}

TEST_F(windows, LayersAndClosing)
{
    const int h = Handle();
    const QString p1 = QStringLiteral("P-001");
    EXPECT_EQ(SimWindowIds(p1, 0), (std::vector<int>{0, 1, 7}));  // bottom first
    // Level 0 raises a window to the top, which is the end of the list: 0, 1, 7 becomes 1, 7, 0.
    ASSERT_EQ(client_win_topdown(h, "P-001", 0, 0, 0), CLIENT_SUCCESS);
    EXPECT_EQ(SimWindowIds(p1, 0), (std::vector<int>{1, 7, 0}));
    // Level 1 sends it to the bottom, so 7 moves to the front and the other two keep their order.
    ASSERT_EQ(client_win_topdown(h, "P-001", 0, 7, 1), CLIENT_SUCCESS);
    EXPECT_EQ(SimWindowIds(p1, 0), (std::vector<int>{7, 1, 0}));
    ASSERT_EQ(client_close_window(h, "P-001", 0, 1), CLIENT_SUCCESS);
    EXPECT_EQ(SimWindowIds(p1, 0), (std::vector<int>{7, 0}));

    ASSERT_EQ(client_close_allwin(h, "P-001", 0), CLIENT_SUCCESS);
    EXPECT_TRUE(SimWindowIds(p1, 0).empty());
    // Only that wall of that processor.
    EXPECT_EQ(SimWindowIds(p1, 1), (std::vector<int>{200}));
    EXPECT_EQ(SimWindowIds(QStringLiteral("P-002"), 0), (std::vector<int>{4}));
    // Starts with one blank entry, so an empty list afterwards shows that a successful query
    // replaces the old contents even when there is nothing to report.
    std::list<_window_info_> list{_window_info_{}};
    ASSERT_EQ(client_query_all_windows(h, "P-001", 0, list), CLIENT_SUCCESS);
    EXPECT_TRUE(list.empty());
}

TEST_F(windows, ScreenPowerOfOneScreenOrOfTheWholeWall)
{
    const int h = Handle();
    // Reads the simulator on every call, one entry per screen of wall 1.
    const auto power = [this] { return Ints(SimWall(QStringLiteral("P-001"), 1).value(QStringLiteral("power"))); };
    EXPECT_EQ(power(), (std::vector<int>{1, 0, 1, 0}));
    // Screens are numbered from 1, so screen 2 is the entry at index 1.
    ASSERT_EQ(client_screens_power(h, "P-001", 1, 2, true), CLIENT_SUCCESS);
    EXPECT_EQ(power(), (std::vector<int>{1, 1, 1, 0}));
    // Screen 0 stands for the whole wall; all four entries go off, whatever they were.
    ASSERT_EQ(client_screens_power(h, "P-001", 1, 0, false), CLIENT_SUCCESS);
    EXPECT_EQ(power(), (std::vector<int>{0, 0, 0, 0}));
    // The wall has four screens, so 5 is just past the end, and -1 is not another way to say the
    // whole wall.
    EXPECT_EQ(client_screens_power(h, "P-001", 1, 5, true), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(client_screens_power(h, "P-001", 1, -1, true), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(power(), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(client_screens_power(h, "P-001", 1, 4, true), CLIENT_SUCCESS);
    EXPECT_EQ(power(), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(windows, StreamTextOfADecoderPicture)
{
    const int h = Handle();
    // Chinese characters and a tab test both the conversion to and from the SDK's text and its way
    // through the messages.
    const QString url = QStringLiteral("rtsp://10.0.0.9/大门\t备用");
    ASSERT_EQ(client_set_cardurl(h, "P-001", 5, 3, Ansi(url)), CLIENT_SUCCESS);
    const QJsonArray urls =
        SimDevice(QStringLiteral("P-001")).value(QStringLiteral("cards")).toArray().at(2).toObject().value(QStringLiteral("urls")).toArray();
    // Four entries, for pictures 0 to 3: pictures count from 0, and the new text belongs in the
    // last one.
    ASSERT_EQ(urls.size(), 4);
    EXPECT_EQ(urls.at(3).toString(), url);
    // Setting picture 3 must leave the text of picture 0 alone.
    EXPECT_EQ(urls.at(0).toString(), QStringLiteral("rtsp://10.0.0.1/main"));
    std::string back;
    ASSERT_EQ(client_get_cardurl(h, "P-001", 5, 3, back), CLIENT_SUCCESS);
    EXPECT_EQ(Wide(back), url);
    // Picture 16 is out of range on a card that exists, while the next call names a valid picture
    // on an unknown card.
    EXPECT_EQ(client_set_cardurl(h, "P-001", 5, 16, "x"), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(client_set_cardurl(h, "P-001", 99, 0, "x"), CLIENT_BAD_ARGUMENT);
}
