// The window calls change the simulated processor's windows, checked through its control
// interface. Records are filled and read by byte offset, so the tests state the layouts
// (eleven ints: input, group, number, cut as x, width, y, height, then left, top, right,
// bottom) without the library's declarations.
#include "ContrlFixture.h"

#include "platform/CodePage.h"

#include <QJsonObject>

namespace {

// The ints fill the record in order from offset 0. Right and bottom are the last pixel or screen
// inside the window, not one past it: left 100 and right 1099 make 1000 columns.
tagWINCONTEXT Context(std::initializer_list<int> ints)
{
    return RecordOfInts<tagWINCONTEXT>(ints);
}

// Order here is window number (or physical output), source card, then the cut as x, width, y,
// height. There is no group. A short list is allowed: the mixed matrix test gives two ints and
// expects a cut of four zeros.
tagSIGNAL_INNER_DEPA Source(std::initializer_list<int> ints)
{
    return RecordOfInts<tagSIGNAL_INNER_DEPA>(ints);
}

class windows : public ContrlBasicTest {
protected:
    // Keeps the simulator's order, which is the stacking order from the bottom window to the top
    // one, so comparing the ids also checks the stacking.
    std::vector<int> IdsOf(int group)
    {
        std::vector<int> ids;
        for (const QJsonValue& w : m_sim.Windows(group))
            ids.push_back(w.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }

    // The items of the group's window list, 44 bytes each, as ints.
    std::vector<std::vector<int>> ListedWindows(int group)
    {
        // A failed query gives the same empty result as a group without windows, so tests that
        // need the difference call the query themselves.
        std::vector<std::vector<int>> items;
        tagWINCONTEXTLIST* list = nullptr;
        if (HT_QueryWindowList(m_handle, group, &list) == 0)
            return items;
        // Items are reached by byte offset, 11 ints of 4 bytes making the step of 44, so a
        // declaration with another size or order would show up as wrong values.
        for (int i = 0; i < list->nCount; ++i)
            items.push_back(IntsAt(reinterpret_cast<const char*>(list->pItems) + 44 * i, 0, 11));
        // The ints are copied out before this call, since the list and its items must not be read
        // once it is destroyed.
        HT_DestroyWindowList(&list);
        return items;
    }
};

}  // namespace

TEST_F(windows, OpenedWindowReadsBackWithItsCutAndRectangle)
{
    // Source card 3, group 0, number 20; the cut starts at 10, 20 and is 320 by 240; the rectangle
    // runs from 100, 200 to 1099, 899, which is 1000 by 700 pixels. All the values that matter
    // differ, so two swapped fields cannot go unnoticed.
    const tagWINCONTEXT open = Context({3, 0, 20, 10, 320, 20, 240, 100, 200, 1099, 899});
    ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);

    const QJsonObject w = m_sim.Window(20);
    ASSERT_FALSE(w.isEmpty());
    EXPECT_EQ(w.value(QStringLiteral("group")).toInt(), 0);
    EXPECT_EQ(w.value(QStringLiteral("card")).toInt(), 3);
    EXPECT_EQ(JsonInts(w.value(QStringLiteral("cut"))), (std::vector<int>{10, 320, 20, 240}));
    EXPECT_EQ(JsonInts(w.value(QStringLiteral("rect"))), (std::vector<int>{100, 200, 1099, 899}));

    // Group and number select the window; the input is passed as 0 and must come back as 3.
    tagWINCONTEXT read = Context({0, 0, 20});
    ASSERT_NE(HT_ReadWindow(m_handle, &read), 0);
    EXPECT_EQ(IntsAt(&read, 0, 11), (std::vector<int>{3, 0, 20, 10, 320, 20, 240, 100, 200, 1099, 899}));

    // A new window is the top one: last in the list, as source card, channel, number, cut, rectangle.
    const auto listed = ListedWindows(0);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), (std::vector<int>{3, 0, 20, 10, 320, 20, 240, 100, 200, 1099, 899}));
}

TEST_F(windows, OpenIsRefusedForANumberOpenInAnyGroupOrAGroupThatIsNotThere)
{
    // Numbers are unique across the whole processor: 7 belongs to a window of group 0 and 200 to
    // one of group 1, so each blocks the other group as well. The last two rows use the free
    // number 30, which leaves the group as the only reason to refuse.
    const struct {
        int group, id;
        const char* why;
    } cases[] = {
        {0, 7, "open in the same group"},
        {1, 7, "open in group 0"},
        {0, 200, "open in group 1"},
        {3, 30, "group 3 is not on the processor"},
        {4, 30, "no such group"},
    };
    // The complete state is compared afterwards, so a refused open that changed anything at all
    // would be noticed.
    const auto before = m_sim.Processor();
    for (const auto& c : cases) {
        const tagWINCONTEXT open = Context({1, c.group, c.id, 0, 0, 0, 0, 0, 0, 99, 99});
        EXPECT_EQ(HT_OpenWindow(m_handle, &open), 0) << c.why;
    }
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), static_cast<int>(std::size(cases)))
        << "the processor decides, not the library";
    EXPECT_EQ(m_sim.Processor(), before);
}

TEST_F(windows, MoveTakesTheNewRectangleCutAndInputOfAWindowOfItsGroup)
{
    // Window 7 gets a new card, cut and rectangle in one call. Only the group and the number have
    // to match an open window.
    const tagWINCONTEXT move = Context({2, 0, 7, 5, 6, 7, 8, 40, 50, 1959, 1129});
    ASSERT_NE(HT_MoveWindowEx(m_handle, &move), 0);
    QJsonObject w = m_sim.Window(7);
    EXPECT_EQ(w.value(QStringLiteral("card")).toInt(), 2);
    EXPECT_EQ(JsonInts(w.value(QStringLiteral("cut"))), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(JsonInts(w.value(QStringLiteral("rect"))), (std::vector<int>{40, 50, 1959, 1129}));
    EXPECT_EQ(IdsOf(0), (std::vector<int>{0, 1, 7})) << "a move keeps the stacking order";

    // One record has a known number with the wrong group, the other the right group with a number
    // that is not open. Both must fail and leave the rectangle of the first move in place.
    const tagWINCONTEXT otherGroup = Context({2, 1, 7, 0, 0, 0, 0, 1, 1, 2, 2});
    const tagWINCONTEXT unknown = Context({2, 0, 77, 0, 0, 0, 0, 1, 1, 2, 2});
    EXPECT_EQ(HT_MoveWindowEx(m_handle, &otherGroup), 0);
    EXPECT_EQ(HT_MoveWindowEx(m_handle, &unknown), 0);
    EXPECT_EQ(JsonInts(m_sim.Window(7).value(QStringLiteral("rect"))), (std::vector<int>{40, 50, 1959, 1129}));
}

TEST_F(windows, ReadFailsForAnUnknownNumberOrAnotherGroupAndLeavesTheRecord)
{
    // Window 7 is in group 0, so the pairs stand for a wrong group, an unknown number and a group
    // the processor does not have.
    for (const auto [group, id] : {std::pair{1, 7}, {0, 77}, {3, 7}}) {
        // Every int except group and number is -5, a marker. Offsets 0 and 40 checked below are
        // the first and the last int, so a partly written record would show at either end.
        tagWINCONTEXT read = Context({-5, group, id, -5, -5, -5, -5, -5, -5, -5, -5});
        EXPECT_EQ(HT_ReadWindow(m_handle, &read), 0) << group << "/" << id;
        EXPECT_EQ(IntAt(&read, 0), -5);
        EXPECT_EQ(IntAt(&read, 40), -5);
    }
}

TEST_F(windows, SourceChangeKeepsTheRectangle)
{
    const QJsonObject before = m_sim.Window(1);
    // Window 1 switches to card 65 with a cut 800 wide and 600 high. The record has no place for a
    // rectangle or a sub-channel, hence the old rectangle and channel 0 below.
    const tagSIGNAL_INNER_DEPA change = Source({1, 65, 0, 800, 0, 600});
    ASSERT_NE(HT_ChangeWindowSignalSource(m_handle, &change), 0);
    const QJsonObject after = m_sim.Window(1);
    EXPECT_EQ(after.value(QStringLiteral("card")).toInt(), 65);
    EXPECT_EQ(after.value(QStringLiteral("channel")).toInt(), 0) << "the new card's sub-channel is not known";
    EXPECT_EQ(JsonInts(after.value(QStringLiteral("cut"))), (std::vector<int>{0, 800, 0, 600}));
    EXPECT_EQ(after.value(QStringLiteral("rect")), before.value(QStringLiteral("rect")));

    // The call names no group: a window of group 1 is found by its number.
    const tagSIGNAL_INNER_DEPA other = Source({200, 3, 1, 2, 3, 4});
    ASSERT_NE(HT_ChangeWindowSignalSource(m_handle, &other), 0);
    EXPECT_EQ(m_sim.Window(200).value(QStringLiteral("card")).toInt(), 3);

    const tagSIGNAL_INNER_DEPA unknown = Source({77, 3});
    EXPECT_EQ(HT_ChangeWindowSignalSource(m_handle, &unknown), 0);
    EXPECT_TRUE(m_sim.Window(77).isEmpty());
}

TEST_F(windows, TopAndBottomReorderTheWindowsGroup)
{
    ASSERT_EQ(IdsOf(0), (std::vector<int>{0, 1, 7}));
    // Level 0 moves a window to the end of the list, which is the top, and level 1 to the front.
    // From 0, 1, 7, raising 0 gives 1, 7, 0, and lowering 7 then gives 7, 1, 0. Raising the top
    // window again succeeds without a change; level 2 and number 77 are refused.
    const struct {
        int id, level;
        bool done;
        std::vector<int> order;
    } steps[] = {
        {0, 0, true, {1, 7, 0}},
        {7, 1, true, {7, 1, 0}},
        {0, 0, true, {7, 1, 0}},  // already on top
        {1, 2, false, {7, 1, 0}},
        {77, 0, false, {7, 1, 0}},
    };
    // The steps build on each other: every expected order assumes that the rows before it have
    // run.
    for (const auto& s : steps) {
        EXPECT_EQ(HT_TorbWindow(m_handle, s.id, static_cast<tgaWINDOWPOS_LEVEL>(s.level)) != 0, s.done)
            << s.id << " level " << s.level;
        EXPECT_EQ(IdsOf(0), s.order) << s.id << " level " << s.level;
    }
    std::vector<int> listed;
    for (const auto& item : ListedWindows(0))
        listed.push_back(item[2]);
    EXPECT_EQ(listed, (std::vector<int>{7, 1, 0})) << "the list runs from the bottom window to the top one";
}

TEST_F(windows, ShutDownByNumberAndResetAllOfAGroup)
{
    EXPECT_NE(HT_ShutDownWindow(m_handle, 1), 0);
    EXPECT_EQ(IdsOf(0), (std::vector<int>{0, 7}));
    EXPECT_EQ(HT_ShutDownWindow(m_handle, 1), 0) << "closed already";
    EXPECT_NE(HT_ShutDownWindow(m_handle, 200), 0) << "a window of group 1, by number alone";
    EXPECT_TRUE(IdsOf(1).empty());

    // Group 1 is empty by now, so it gets a window again; otherwise the reset of group 0 could not
    // be shown to spare other groups.
    const tagWINCONTEXT open = Context({1, 1, 201, 0, 0, 0, 0, 0, 0, 9, 9});
    ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);
    // An existing group may be reset even when it has no windows, as group 2 shows; the call fails
    // only for group 3, which is not there.
    EXPECT_NE(HT_ResetAllWindows(m_handle, 0), 0);
    EXPECT_TRUE(IdsOf(0).empty());
    EXPECT_EQ(IdsOf(1), (std::vector<int>{201})) << "other groups keep their windows";
    EXPECT_NE(HT_ResetAllWindows(m_handle, 2), 0) << "a group without windows";
    EXPECT_EQ(HT_ResetAllWindows(m_handle, 3), 0) << "a group the processor does not have";

    // A closed number may be opened again, in any group.
    const tagWINCONTEXT again = Context({1, 2, 1, 0, 0, 0, 0, 0, 0, 9, 9});
    EXPECT_NE(HT_OpenWindow(m_handle, &again), 0);
}

TEST_F(windows, SimulatedMatrixTakesWholeScreensAndListsThemInPixels)
{
    // 3 x 2 screens of 1920 x 1080 with gaps, which whole-screen windows do not span.
    LoadScenario(R"({"processor": {"machine": "sim_matrix", "groups": [
        {"group": 0, "cols": 3, "rows": 2, "gapH": 10, "gapV": 6,
         "resolution": {"mode": 2, "width": 1920, "height": 1080, "refreshRate": 60}},
        {"group": 1, "cols": 2, "rows": 2}]}})");

    // On this machine the rectangle counts screens: columns 1 to 2 and rows 0 to 1, so four
    // screens.
    const tagWINCONTEXT open = Context({5, 0, 3, 0, 0, 0, 0, 1, 0, 2, 1});
    ASSERT_NE(HT_OpenWindow(m_handle, &open), 0);
    EXPECT_EQ(JsonInts(m_sim.Window(3).value(QStringLiteral("rect"))), (std::vector<int>{1, 0, 2, 1}));
    tagWINCONTEXT read = Context({0, 0, 3});
    ASSERT_NE(HT_ReadWindow(m_handle, &read), 0);
    // Offset 28 is the eighth int, the start of the rectangle after seven ints of 4 bytes.
    EXPECT_EQ(IntsAt(&read, 28, 4), (std::vector<int>{1, 0, 2, 1})) << "read back in screens, as opened";
    const auto listed = ListedWindows(0);
    ASSERT_EQ(listed.size(), 1u);
    // The list converts to pixels: left is 1 * 1920, right 3 * 1920 - 1 = 5759 and bottom 2 * 1080
    // - 1 = 2159. Adding the gap of 10 would move the left edge to 1930.
    EXPECT_EQ(std::vector<int>(listed[0].begin() + 7, listed[0].end()), (std::vector<int>{1920, 0, 5759, 2159}));

    const tagWINCONTEXT single = Context({5, 0, 4, 0, 0, 0, 0, 0, 1, 0, 1});
    ASSERT_NE(HT_OpenWindow(m_handle, &single), 0);
    const auto two = ListedWindows(0);
    ASSERT_EQ(two.size(), 2u);
    // The single screen in column 0, row 1 starts at 1080 and ends at 1919, 2159.
    EXPECT_EQ(std::vector<int>(two[1].begin() + 7, two[1].end()), (std::vector<int>{0, 1080, 1919, 2159}));

    const struct {
        std::vector<int> screens;
        const char* why;
    } refused[] = {
        {{2, 0, 3, 1}, "a fourth column"},
        {{0, 1, 0, 2}, "a third row"},
        {{1, 0, 0, 1}, "last column before the first"},
        {{-1, 0, 0, 0}, "a column before the first"},
    };
    int id = 10;
    for (const auto& r : refused) {
        // Each attempt takes a fresh number, so a refusal cannot come from a number already in
        // use.
        const tagWINCONTEXT bad = Context({5, 0, id++, 0, 0, 0, 0, r.screens[0], r.screens[1], r.screens[2], r.screens[3]});
        EXPECT_EQ(HT_OpenWindow(m_handle, &bad), 0) << r.why;
    }
    // A move obeys the same limits as an open: column 3 is outside the columns 0 to 2.
    const tagWINCONTEXT moveOut = Context({5, 0, 3, 0, 0, 0, 0, 0, 0, 3, 0});
    EXPECT_EQ(HT_MoveWindowEx(m_handle, &moveOut), 0);

    // Without an output size the processor cannot give pixels.
    const tagWINCONTEXT noSize = Context({5, 1, 30, 0, 0, 0, 0, 0, 0, 1, 1});
    // Opening works, since screens need no size. Only the list, which must give pixels, fails for
    // this group.
    ASSERT_NE(HT_OpenWindow(m_handle, &noSize), 0);
    tagWINCONTEXTLIST* list = nullptr;
    EXPECT_EQ(HT_QueryWindowList(m_handle, 1, &list), 0);
}

TEST_F(windows, MixedMatrixSourceChangeSwitchesAPhysicalOutput)
{
    LoadScenario(R"({"processor": {"machine": "mix_matrix", "groups": [{"group": 0, "cols": 4, "rows": 2}]}})");
    // Here the first int names physical output 3, not a window.
    const tagSIGNAL_INNER_DEPA change = Source({3, 5, 0, 960, 0, 540});
    ASSERT_NE(HT_ChangeWindowSignalSource(m_handle, &change), 0);
    const tagSIGNAL_INNER_DEPA again = Source({3, 6});
    ASSERT_NE(HT_ChangeWindowSignalSource(m_handle, &again), 0);
    const QJsonArray outputs = m_sim.Processor().value(QStringLiteral("outputSources")).toArray();
    // The second change replaced the entry for output 3 instead of adding one, and its omitted cut
    // cleared the earlier 960 by 540.
    ASSERT_EQ(outputs.size(), 1);
    const QJsonObject output = outputs[0].toObject();
    EXPECT_EQ(output.value(QStringLiteral("output")).toInt(), 3);
    EXPECT_EQ(output.value(QStringLiteral("card")).toInt(), 6);
    EXPECT_EQ(JsonInts(output.value(QStringLiteral("cut"))), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(m_sim.Windows(0).isEmpty()) << "no window is opened for an output";

    const tagSIGNAL_INNER_DEPA negative = Source({-1, 5});
    EXPECT_EQ(HT_ChangeWindowSignalSource(m_handle, &negative), 0);
}

TEST_F(windows, DecoderCardStreamLinesPerPicture)
{
    // The record: slot, a zero int, picture index, then 1024 bytes of text.
    const auto url = [](int slot, int picture, const std::string& text) {
        tagIPSLOTCARD_URL record;
        // Zeroing first supplies the terminator for texts up to 1023 bytes.
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        const int32_t head[3] = {slot, 0, picture};
        std::memcpy(static_cast<void*>(&record), head, sizeof(head));
        // The text starts after the three ints, at byte 12. The copy stops at 1024 bytes so that
        // it cannot run past the field; a text of exactly that length leaves no zero behind it.
        std::memcpy(reinterpret_cast<char*>(&record) + 12, text.data(), std::min<size_t>(text.size(), 1024));
        return record;
    };
    const QString chinese = QStringLiteral("rtsp://10.0.0.9/大厅\ttcp");
    // The rows run in order and share the card's state: the third overwrites the line of the
    // first, so the check afterwards expects the Chinese one for picture 0. It is sent in the ANSI
    // code page and must come back as the same text. 1023 characters is the longest line that
    // still has room for its terminator.
    const struct {
        int slot, picture;
        std::string text;
        QString expected;  // null: refused
    } cases[] = {
        {5, 0, "rtsp://10.0.0.9/live\ttcp", QStringLiteral("rtsp://10.0.0.9/live\ttcp")},
        {5, 2, "rtp://media\t10.1.1.1\t8000", QStringLiteral("rtp://media\t10.1.1.1\t8000")},
        {5, 0, platform::ToAnsi(chinese), chinese},  // replaces the first line of picture 0
        {5, 3, std::string(1023, 'a'), QString(1023, QLatin1Char('a'))},
        {99, 0, "rtsp://x", QString()},
        {5, -1, "rtsp://x", QString()},
    };
    for (const auto& c : cases) {
        const tagIPSLOTCARD_URL record = url(c.slot, c.picture, c.text);
        EXPECT_EQ(HT_SetIPSlotCardURL(m_handle, &record) != 0, !c.expected.isNull()) << c.slot << "/" << c.picture;
    }
    // Read back only after all rows have run, which also shows that the refused ones disturbed no
    // stored line.
    for (const auto& [picture, expected] : {std::pair{0, chinese}, {2, QStringLiteral("rtp://media\t10.1.1.1\t8000")},
                                            {3, QString(1023, QLatin1Char('a'))}}) {
        const QJsonObject reply = m_sim.Url(5, picture);
        EXPECT_TRUE(reply.value(QStringLiteral("present")).toBool()) << picture;
        EXPECT_EQ(reply.value(QStringLiteral("url")).toString(), expected) << picture;
    }
    // Picture 1 was skipped between 0 and 2, and must not appear as an empty line.
    EXPECT_FALSE(m_sim.Url(5, 1).value(QStringLiteral("present")).toBool());

    // A line that fills all 1024 bytes has no terminator: refused before anything is sent.
    const int sent = m_sim.CallCount(QStringLiteral("HT_SetIPSlotCardURL"));
    const tagIPSLOTCARD_URL full = url(5, 1, std::string(1024, 'b'));
    EXPECT_EQ(HT_SetIPSlotCardURL(m_handle, &full), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetIPSlotCardURL")), sent);
    EXPECT_FALSE(m_sim.Url(5, 1).value(QStringLiteral("present")).toBool());
}

TEST_F(windows, NullRecordsFailWithoutASend)
{
    EXPECT_EQ(HT_OpenWindow(m_handle, nullptr), 0);
    EXPECT_EQ(HT_MoveWindowEx(m_handle, nullptr), 0);
    EXPECT_EQ(HT_ReadWindow(m_handle, nullptr), 0);
    EXPECT_EQ(HT_ChangeWindowSignalSource(m_handle, nullptr), 0);
    EXPECT_EQ(HT_SetIPSlotCardURL(m_handle, nullptr), 0);
    // The fixture's connect is the only call the simulator has seen, so all five failures came
    // from the library.
    EXPECT_EQ(m_sim.CallOrder(), QStringList{QStringLiteral("HT_Connect")});
}
