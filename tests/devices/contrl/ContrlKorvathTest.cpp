// The Korvath 500 calls against the simulator's mixed matrix: output timings, the input feeding
// each output and the logical/physical input map. Expected values come from the simulator's
// state and the byte offsets written here.
#include "ContrlFixture.h"

#include <QJsonObject>

namespace {

// The fourteen ints of an output timing in record order, as the scenario names them.
const char* const kTimingOrder[] = {"lineRate",   "pixelRate",  "refreshRate", "hFrontPorch", "vFrontPorch",
                                    "height",     "width",      "hSyncWidth",  "vSyncWidth",  "hPolarity",
                                    "vPolarity",  "interlaceV", "interlaceH"};

// The base SetUp calls Scenario() on the finished object, so this override decides what the
// simulator loads before m_handle is connected. Tests start with a live handle and need no connect
// of their own.
class korvath : public ContrlBasicTest {
protected:
    QString Scenario() const override { return QStringLiteral("processor-korvath.json"); }

    // Asks the simulator's state again on each call, so a result taken before a change does not
    // follow it. A processor without the section gives an empty object, whose lookups yield empty
    // arrays and zeros rather than an error.
    QJsonObject Korvath() { return m_sim.Processor().value(QStringLiteral("korvath")).toObject(); }

    QJsonArray Outputs() { return Korvath().value(QStringLiteral("outputs")).toArray(); }
};

// Output timings set on the Korvath 500 and read back, as the layout import sets them.
using mixTiming = korvath;

}  // namespace

TEST_F(korvath, OutputTimingsFieldByFieldWithTheModeValue)
{
    const QJsonArray outputs = Outputs();
    ASSERT_GE(outputs.size(), 6);
    int withTiming = 0;
    for (const QJsonValue& v : outputs) {
        const QJsonObject output = v.toObject();
        const int number = output.value(QStringLiteral("output")).toInt();
        SCOPED_TRACE(number);
        // The -1 entries and the mode of -9 are marks, not requests: only the first int tells the
        // call which output is meant. If the call fails, the marks must still be there, which
        // shows it wrote nothing.
        auto record = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({number, -1, -1, -1});
        long mode = -9;
        const int result = KORVATHS_500_GetScreenWallResolution(m_handle, &mode, &record);
        // An output the scenario gives no resolution is a failed read, not a timing of zeros.
        if (!output.contains(QStringLiteral("resolution"))) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(IntsAt(&record, 0, 4), (std::vector<int>{number, -1, -1, -1}));
            EXPECT_EQ(mode, -9);
            continue;
        }
        ++withTiming;
        ASSERT_NE(result, 0);
        const QJsonObject timing = output.value(QStringLiteral("resolution")).toObject();
        // The channel number comes first and the thirteen keys of kTimingOrder follow, which makes
        // the fourteen ints compared below. Height, for example, is the sixth key and so the int
        // at index 6, byte 24. Reordering the keys breaks the comparison.
        std::vector<int> expected{number};
        for (const char* key : kTimingOrder)
            expected.push_back(timing.value(QLatin1String(key)).toInt());
        EXPECT_EQ(IntsAt(&record, 0, 14), expected);
        EXPECT_EQ(mode, output.value(QStringLiteral("mode")).toInt());
    }
    // Without this floor the test would pass on a scenario where no output has a timing, as the
    // field comparison would then not run.
    EXPECT_GE(withTiming, 2);

    // Outputs 1 to 6 exist, so 7 is the first number past the end. Output 0 means every output
    // when a timing is set, but a read needs one output and refuses it.
    for (const int unknown : {0, -1, 7, 1000}) {
        auto record = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({unknown, 5});
        long mode = -9;
        EXPECT_EQ(KORVATHS_500_GetScreenWallResolution(m_handle, &mode, &record), 0) << unknown;
        EXPECT_EQ(IntsAt(&record, 0, 2), (std::vector<int>{unknown, 5}));
        EXPECT_EQ(mode, -9);
    }
}

TEST_F(korvath, InputFeedingEachOutput)
{
    const QJsonArray outputs = Outputs();
    bool sawWithout = false;
    for (const QJsonValue& v : outputs) {
        const QJsonObject output = v.toObject();
        const int number = output.value(QStringLiteral("output")).toInt();
        // The output number sits at byte 0 as the request and the input comes back at byte 4. The
        // -4 there tells an untouched field from an answered one.
        auto channel = RecordOfInts<tagSWITCH_CHANNEL>({number, -4});
        const int result = KORVATHS_500_QueryInputOutputMap(m_handle, &channel);
        if (output.contains(QStringLiteral("input"))) {
            EXPECT_NE(result, 0) << number;
            EXPECT_EQ(IntsAt(&channel, 0, 2), (std::vector<int>{number, output.value(QStringLiteral("input")).toInt()}));
        } else {
            sawWithout = true;
            EXPECT_EQ(result, 0) << number;
            EXPECT_EQ(IntsAt(&channel, 0, 2), (std::vector<int>{number, -4}));
        }
    }
    // Makes sure the refusal branch above ran at least once; a scenario feeding each output would
    // otherwise skip it silently.
    EXPECT_TRUE(sawWithout) << "the scenario should hold an output nothing feeds";

    auto unknown = RecordOfInts<tagSWITCH_CHANNEL>({99, -4});
    EXPECT_EQ(KORVATHS_500_QueryInputOutputMap(m_handle, &unknown), 0);
    EXPECT_EQ(KORVATHS_500_QueryInputOutputMap(m_handle, nullptr), 0);
}

TEST_F(korvath, LogicalPhysicalMapEntryByEntryAndItsHandBack)
{
    const QJsonArray map = Korvath().value(QStringLiteral("logPhyMap")).toArray();
    ASSERT_FALSE(map.isEmpty());
    tagLOGPHY_MAP_CHANNEL_LIST* list = nullptr;
    ASSERT_NE(KORVATHS_500_GetLogPhyMapChanList(m_handle, &list), 0);
    ASSERT_NE(list, nullptr);
    // Has to stop the test on a mismatch, because the loop indexes both the JSON array and the
    // library's memory by this count.
    ASSERT_EQ(list->nCount, map.size());
    for (int i = 0; i < list->nCount; ++i) {
        const QJsonObject entry = map[i].toObject();
        // An entry is three ints, 12 bytes: logical, physical, value. Entry 2 is thus read from
        // byte 24, without relying on the declared item type.
        EXPECT_EQ(IntsAt(reinterpret_cast<const char*>(list->pItems) + 12 * i, 0, 3),
                  (std::vector<int>{entry.value(QStringLiteral("logical")).toInt(),
                                    entry.value(QStringLiteral("physical")).toInt(),
                                    entry.value(QStringLiteral("value")).toInt()}))
            << "entry " << i;
    }
    // The list belongs to the library until it is handed back here, so its items must be read
    // before this line. Handing back the same pointer again has to answer 0 and do no harm to the
    // run.
    EXPECT_NE(KORVATHS_500_DestroyLogPhiMapChanList(list), 0);
    EXPECT_EQ(KORVATHS_500_DestroyLogPhiMapChanList(list), 0) << "handed back twice";

    tagLOGPHY_MAP_CHANNEL_LIST* again = nullptr;
    ASSERT_NE(KORVATHS_500_GetLogPhyMapChanList(m_handle, &again), 0);
    // Given the address of the pointer instead of the pointer itself, the call also resets the
    // caller's variable to null.
    EXPECT_NE(KORVATHS_500_DestroyLogPhiMapChanList(&again), 0);
    EXPECT_EQ(again, nullptr);
}

TEST_F(korvath, ProcessorOfAnotherLineRefusesTheFamily)
{
    // The world is exchanged under the open connection, so the same m_handle now reaches a
    // processor of another machine type and the calls below fail because of that type, not because
    // of a lost link.
    LoadScenario(R"({"processor": {"machine": "dual_mode", "groups": [{"group": 0, "cols": 2, "rows": 1}]}})");
    auto record = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({1});
    long mode = -9;
    EXPECT_EQ(KORVATHS_500_GetScreenWallResolution(m_handle, &mode, &record), 0);
    auto channel = RecordOfInts<tagSWITCH_CHANNEL>({1, -4});
    EXPECT_EQ(KORVATHS_500_QueryInputOutputMap(m_handle, &channel), 0);
    tagLOGPHY_MAP_CHANNEL_LIST* list = nullptr;
    EXPECT_EQ(KORVATHS_500_GetLogPhyMapChanList(m_handle, &list), 0);
    EXPECT_EQ(list, nullptr);

    // A Korvath 500 with an empty map answers an empty list, which is not a failure.
    LoadScenario(R"({"processor": {"machine": "mix_matrix", "korvath": {"outputs": [{"output": 1, "input": 2}]}}})");
    // The list pointer is still null from the refusal above. Success must supply a real list
    // object even with nothing in it, since the count is read through it next and it still has to
    // be handed back.
    ASSERT_NE(KORVATHS_500_GetLogPhyMapChanList(m_handle, &list), 0);
    EXPECT_EQ(list->nCount, 0);
    KORVATHS_500_DestroyLogPhiMapChanList(&list);
    // The record still asks for output 1, which the new scenario feeds from input 2.
    EXPECT_NE(KORVATHS_500_QueryInputOutputMap(m_handle, &channel), 0);
    EXPECT_EQ(IntAt(&channel, 4), 2);
}

TEST_F(korvath, ChannelSwitchAndSourceChangeShareOneOutputState)
{
    // Reads through the library rather than the simulator's state, so it shows what a client would
    // see after a switch. A failed query, as for an output nothing feeds, becomes -1.
    const auto input = [&](int output) {
        auto channel = RecordOfInts<tagSWITCH_CHANNEL>({output, -4});
        return KORVATHS_500_QueryInputOutputMap(m_handle, &channel) ? IntAt(&channel, 4) : -1;
    };
    auto channel = RecordOfInts<tagSWITCH_CHANNEL>({3, 5});
    ASSERT_NE(KORVATHS_500_SwithChannel(m_handle, &channel), 0);
    EXPECT_EQ(input(3), 5);
    // Output 5 has no input in the scenario until one is switched to it.
    ASSERT_EQ(input(5), -1);
    // The first int is the output and the second the input, so output 5 now takes input 2. The
    // switch that follows replaces it with 3: both calls write the same state, and the later one
    // wins.
    const tagSIGNAL_INNER_DEPA change = RecordOfInts<tagSIGNAL_INNER_DEPA>({5, 2, 0, 960, 0, 540});
    ASSERT_NE(HT_ChangeWindowSignalSource(m_handle, &change), 0);
    EXPECT_EQ(input(5), 2);
    channel = RecordOfInts<tagSWITCH_CHANNEL>({5, 3});
    ASSERT_NE(KORVATHS_500_SwithChannel(m_handle, &channel), 0);
    EXPECT_EQ(input(5), 3);

    // Outputs the Korvath 500 does not have, and input 0, are refused.
    const QJsonValue before = m_sim.Processor().value(QStringLiteral("outputSources"));
    // Pairs are output, then input. The first three name outputs outside 1 to 6; the last has a
    // valid output, so only its input 0 can cause the refusal.
    for (const auto& [output, in] : {std::pair{7, 1}, {0, 1}, {-1, 1}, {2, 0}}) {
        channel = RecordOfInts<tagSWITCH_CHANNEL>({output, in});
        EXPECT_EQ(KORVATHS_500_SwithChannel(m_handle, &channel), 0) << output << " " << in;
    }
    const tagSIGNAL_INNER_DEPA outside = RecordOfInts<tagSIGNAL_INNER_DEPA>({7, 2});
    EXPECT_EQ(HT_ChangeWindowSignalSource(m_handle, &outside), 0);
    // Compares the whole source table, so a refused call that altered some other output would show
    // up too.
    EXPECT_EQ(m_sim.Processor().value(QStringLiteral("outputSources")), before);
    EXPECT_EQ(KORVATHS_500_SwithChannel(m_handle, nullptr), 0);
}

TEST_F(mixTiming, ATimingSetIsReadBackAndOutputZeroSetsEveryOutput)
{
    // Returns channel, width, height and refresh rate, from bytes 0, 28, 24 and 12; height
    // precedes width in the record. A failed read gives an empty vector, which matches none of the
    // expected ones.
    const auto size = [&](int output) {
        auto record = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({output});
        long mode = 0;
        return KORVATHS_500_GetScreenWallResolution(m_handle, &mode, &record)
                   ? std::vector<int>{IntAt(&record, 0), IntAt(&record, 28), IntAt(&record, 24), IntAt(&record, 12)}
                   : std::vector<int>{};
    };
    // Channel, line rate, pixel rate, refresh, porches, height, width: 1280 x 720 at 60 Hz.
    const auto hd = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({0, 750, 1650, 60, 110, 5, 720, 1280});
    // Channel 0 in the record applies the timing to all six outputs, yet each one reads back with
    // its own number, not 0.
    ASSERT_NE(KORVATHS_500_SetScreenWallResolution(m_handle, &hd), 0);
    for (int output = 1; output <= 6; ++output)
        EXPECT_EQ(size(output), (std::vector<int>{output, 1280, 720, 60})) << output;

    auto full = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({3, 1125, 2200, 50, 528, 4, 1080, 1920});
    ASSERT_NE(KORVATHS_500_SetScreenWallResolution(m_handle, &full), 0);
    EXPECT_EQ(size(3), (std::vector<int>{3, 1920, 1080, 50}));
    // Output 3 was set alone, so its neighbour must keep the timing from the channel 0 call.
    EXPECT_EQ(size(4), (std::vector<int>{4, 1280, 720, 60}));

    // An output the processor lacks, and a timing it cannot drive, change nothing.
    full.nChannel = 7;
    EXPECT_EQ(KORVATHS_500_SetScreenWallResolution(m_handle, &full), 0);
    // Output 4 exists, so the refusal comes from the timing, whose refresh rate and porches are 0.
    // Output 4 then still has to report 1280 x 720.
    auto undrivable = RecordOfInts<tagOUTPUT_CHANNL_RESOLUTION>({4, 1125, 2200, 0, 0, 0, 1080, 1920});
    EXPECT_EQ(KORVATHS_500_SetScreenWallResolution(m_handle, &undrivable), 0);
    EXPECT_EQ(size(4), (std::vector<int>{4, 1280, 720, 60}));
}
