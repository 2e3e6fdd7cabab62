// The audio-card calls against the simulator's cards, over TCP and over a pty: the card
// information, the counts, the channel map of logical outputs 1..16 read from the physical
// crosspoints, switches of single crosspoints, and what is refused. Records are read at their
// byte offsets (five ints each: output, even input, even on, odd input, odd on).
#include "ContrlFixture.h"

#include "support/ContrlFake.h"

namespace {

constexpr int kRecordInts = 5;
constexpr int kRecords = 16;

class audioCards : public ContrlMatricesTest {
protected:
    // The channel map of a card as (output, even input, even on, odd input, odd on) per record;
    // empty when the read failed.
    static std::vector<std::vector<int>> Map(long handle, int card)
    {
        tagAudioChannelMapST records[kRecords];
        std::memset(static_cast<void*>(records), 0, sizeof(records));
        if (!HT_GetAudioChannelMap(handle, card, records))
            return {};
        std::vector<std::vector<int>> map;
        for (int n = 0; n < kRecords; ++n)
            map.push_back(IntsAt(records, 4 * kRecordInts * static_cast<size_t>(n), kRecordInts));
        return map;
    }

    // A map with no route on, outputs numbered 1..16.
    static std::vector<std::vector<int>> EmptyMap()
    {
        std::vector<std::vector<int>> map;
        for (int o = 1; o <= kRecords; ++o)
            map.push_back({o, 0, 0, 0, 0});
        return map;
    }
};

}  // namespace

TEST_F(audioCards, InformationAndCountsAreTheScenarios)
{
    ForEachLink(kWall, [&](long h) {
        int32_t info[2] = {0, 0};
        ASSERT_NE(HT_GetAudioCardInfor(h, reinterpret_cast<tagAudioInfor*>(info)), 0);
        EXPECT_EQ(info[0], 2) << "two cards";
        EXPECT_NE(HT_DestroyAudioCardInfor(reinterpret_cast<tagAudioInfor*>(info)), 0);

        const struct {
            long card, inputs, outputs;
        } counts[] = {{9, 16, 16}, {10, 24, 20}};
        for (const auto& c : counts) {
            long inputs = -1, outputs = -1;
            ASSERT_NE(HT_GetAudioCardCount(h, c.card, inputs, outputs), 0) << c.card;
            EXPECT_EQ(inputs, c.inputs);
            EXPECT_EQ(outputs, c.outputs);
        }
        // More than 16 outputs still maps 16: the records of outputs 1..16.
        EXPECT_EQ(Map(h, 10), EmptyMap());
    });
}

TEST_F(audioCards, EachSwitchSetsOrClearsOnePhysicalCrosspoint)
{
    ForEachLink(kWall, [&](long h) {
        // The scenario routes physical 1 -> 1, 2 -> 2 (logical 1 on output 1, both channels) and
        // 6 -> 8 (logical 3's even channel on output 4's).
        std::vector<std::vector<int>> expected = EmptyMap();
        expected[0] = {1, 1, 1, 1, 1};
        expected[3] = {4, 3, 1, 0, 0};
        EXPECT_EQ(Map(h, 9), expected);

        ASSERT_NE(HT_AudioSwitch(h, 9, 5, 7, 1), 0);
        expected[3] = {4, 3, 1, 3, 1};
        EXPECT_EQ(Map(h, 9), expected) << "output 4 with odd input 3, on";

        ASSERT_NE(HT_AudioSwitch(h, 9, 6, 8, 0), 0);
        expected[3] = {4, 0, 0, 3, 1};
        EXPECT_EQ(Map(h, 9), expected) << "the clear leaves output 4's even channel off, its odd one on";

        // Clearing a crosspoint that is not set leaves the output's input; an input of the other
        // parity is no route of the logical map.
        ASSERT_NE(HT_AudioSwitch(h, 9, 9, 7, 0), 0);
        ASSERT_NE(HT_AudioSwitch(h, 9, 3, 2, 1), 0);
        expected[0] = {1, 0, 0, 1, 1};
        EXPECT_EQ(Map(h, 9), expected);
        EXPECT_EQ(Map(h, 10), EmptyMap()) << "the other card is apart";
    });
}

TEST_F(audioCards, NumbersOutsideTheCardsAreRefusedAndChangeNothing)
{
    ForEachLink(kWall, [&](long h) {
        const QJsonValue before = Section(kWall).value(QStringLiteral("audioCards"));
        const struct {
            int card, input, output, on;
            const char* what;
        } refused[] = {
            {11, 1, 1, 1, "a card the processor does not have"},
            {9, 0, 1, 1, "physical input 0"},
            {9, 33, 1, 1, "physical input 33"},
            {9, 1, 0, 1, "physical output 0"},
            {9, 1, 33, 1, "physical output 33"},
            {9, 1, 1, 2, "an on value other than 0 and 1"},
        };
        for (const auto& r : refused)
            EXPECT_EQ(HT_AudioSwitch(h, r.card, r.input, r.output, r.on), 0) << r.what;
        EXPECT_EQ(Section(kWall).value(QStringLiteral("audioCards")), before);

        long inputs = -1, outputs = -1;
        EXPECT_EQ(HT_GetAudioCardCount(h, 11, inputs, outputs), 0);
        EXPECT_EQ(HT_GetAudioCardCount(h, 1L << 40, inputs, outputs), 0) << "a card no int holds";
        EXPECT_EQ(inputs, -1);
        EXPECT_EQ(outputs, -1);
        tagAudioChannelMapST records[kRecords];
        std::memset(static_cast<void*>(records), 0x5A, sizeof(records));
        EXPECT_EQ(HT_GetAudioChannelMap(h, 11, records), 0);
        EXPECT_EQ(IntAt(records, 0), 0x5A5A5A5A) << "a failed read leaves the caller's array";
        EXPECT_EQ(HT_GetAudioChannelMap(h, 9, nullptr), 0);
    });
}

TEST_F(audioCards, ProcessorWithoutAudioCardsFailsTheInformation)
{
    const long sdi = ConnectTcpTo(kSdi);
    ASSERT_NE(sdi, -1);
    int32_t info[2] = {7, 7};
    EXPECT_EQ(HT_GetAudioCardInfor(sdi, reinterpret_cast<tagAudioInfor*>(info)), 0);
    EXPECT_EQ(info[0], 7) << "nothing written";

    // A closed handle fails at once, well within the library's time-outs.
    const long wall = ConnectTcpTo(kWall);
    ASSERT_NE(wall, -1);
    HT_CloseConnection(wall);
    long inputs = -1, outputs = -1;
    EXPECT_EQ(HT_GetAudioCardCount(wall, 9, inputs, outputs), 0);
    EXPECT_EQ(HT_AudioSwitch(wall, 9, 1, 1, 1), 0);
    EXPECT_EQ(HT_AudioSwitch(12345, 9, 1, 1, 1), 0) << "an unknown handle";
}

TEST_F(audioCards, AMapReplyOfOtherThanSixteenRecordsLeavesTheArrayUntouched)
{
    // A cut reply from the simulator.
    const long h = ConnectTcpTo(kWall);
    ASSERT_NE(h, -1);
    ASSERT_TRUE(m_sim.Short(QStringLiteral("HT_GetAudioChannelMap")));
    tagAudioChannelMapST records[kRecords + 2];
    std::memset(static_cast<void*>(records), 0x5A, sizeof(records));
    EXPECT_EQ(HT_GetAudioChannelMap(h, 9, records), 0);
    EXPECT_EQ(IntAt(records, 0), 0x5A5A5A5A);

    // Whole replies of other counts, and one of 16 that must stop at the 16th record.
    testsupport::ContrlFake fake;
    const long faked = fake.OpenHandle();
    for (const int count : {15, 17, 40, 16}) {
        SCOPED_TRACE(count);
        std::vector<tagAudioChannelMapST> reply(static_cast<size_t>(count));
        for (int n = 0; n < count; ++n)
            reply[static_cast<size_t>(n)] = RecordOfInts<tagAudioChannelMapST>({n + 1, 2, 1, 3, 1});
        fake.AnswerList("HT_GetAudioChannelMap", reply);
        std::memset(static_cast<void*>(records), 0x5A, sizeof(records));
        const int result = HT_GetAudioChannelMap(faked, 9, records);
        EXPECT_EQ(IntAt(&records[kRecords], 0), 0x5A5A5A5A) << "nothing past the 16 records";
        if (count != kRecords) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(IntAt(records, 0), 0x5A5A5A5A);
        } else {
            EXPECT_NE(result, 0);
            EXPECT_EQ(IntsAt(&records[kRecords - 1], 0, kRecordInts), (std::vector<int>{16, 2, 1, 3, 1}));
        }
    }
    EXPECT_EQ(fake.Calls().back().Ints(), std::vector<int>{9}) << "the card goes out as one int";
}
