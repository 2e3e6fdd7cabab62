// The video-parameter calls against the simulator: the twelve ints of the record in both
// directions, the crops only the extended read gives back, the reset to the input's own values,
// and an input the processor does not have.
#include "ContrlFixture.h"

#include <QJsonObject>

#include <cstring>

namespace contrlnvptest {

class nvpCalls : public ContrlTest {
protected:
    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("video-params.json")));
        tagIPPort address = Address(m_sim);
        address.nPort = m_sim.TcpPort("processor");
        ASSERT_NE(0, HT_Connect(&address, &m_handle, 1));
    }

    // [width, height, contrast, brightness, saturation, grey, crops left, right, top, bottom] as
    // the input holds them.
    std::vector<int> Held(int slot)
    {
        for (const QJsonValue& c : m_sim.Processor().value(QStringLiteral("inputCards")).toArray())
            if (c.toObject().value(QStringLiteral("slot")).toInt() == slot)
                return JsonInts(c.toObject().value(QStringLiteral("nvp")));
        return {};
    }
    // The record as a read fills it; empty when the read is refused.
    std::vector<int> Read(int slot, bool extended)
    {
        auto config = RecordOfInts<tagNVPParamConfig>({slot});
        const int done = extended ? HT_GetNVPParam51(m_handle, &config) : HT_GetNVPParam(m_handle, &config);
        return done ? IntsAt(&config, 0, 12) : std::vector<int>{};
    }

    testsupport::SimProcess m_sim;
    long m_handle = -1;
};

TEST_F(nvpCalls, ASetChangesTheNextReadAndTheResetBringsBackTheInputsOwn)
{
    // Channel, height, width, contrast, brightness, saturation, grey, 0, crops left, right, top,
    // bottom; the plain read has no crops.
    EXPECT_EQ((std::vector<int>{3, 720, 1280, 100, 110, 120, 130, 0, 2, 4, 6, 8}), Read(3, true));
    EXPECT_EQ((std::vector<int>{3, 720, 1280, 100, 110, 120, 130, 0, 0, 0, 0, 0}), Read(3, false));

    // The size is the input's own: a set's is not taken.
    const auto next = RecordOfInts<tagNVPParamConfig>({3, 480, 640, 10, 20, 30, 40, 0, 12, 14, 16, 18});
    ASSERT_NE(0, HT_SetNVPParam51(m_handle, &next));
    EXPECT_EQ((std::vector<int>{3, 720, 1280, 10, 20, 30, 40, 0, 12, 14, 16, 18}), Read(3, true));
    const auto plain = RecordOfInts<tagNVPParamConfig>({3, 0, 0, 50, 60, 70, 80, 0, 20, 22, 24, 26});
    ASSERT_NE(0, HT_SetNVPParam(m_handle, &plain));
    EXPECT_EQ((std::vector<int>{3, 720, 1280, 50, 60, 70, 80, 0, 0, 0, 0, 0}), Read(3, false));
    EXPECT_EQ((std::vector<int>{1280, 720, 50, 60, 70, 80, 20, 22, 24, 26}), Held(3));

    ASSERT_NE(0, HT_ResetNVPParam(m_handle, 3));
    EXPECT_EQ((std::vector<int>{1280, 720, 100, 110, 120, 130, 2, 4, 6, 8}), Held(3));
    // An input the scenario gives no values has the simulator's.
    EXPECT_EQ((std::vector<int>{5, 1080, 1920, 128, 128, 128, 128, 0, 0, 0, 0, 0}), Read(5, true));
}

TEST_F(nvpCalls, UnknownInputsAndValuesOutOfRangeAreRefused)
{
    EXPECT_TRUE(Read(9, true).empty());
    EXPECT_TRUE(Read(9, false).empty());
    EXPECT_EQ(0, HT_ResetNVPParam(m_handle, 9));
    const struct {
        std::vector<int> ints;
    } refused[] = {
        {{9, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0}},    // no such input
        {{3, 0, 0, 256, 1, 1, 1, 0, 0, 0, 0, 0}},  // contrast above 255
        {{3, 0, 0, 1, 1, 1, -1, 0, 0, 0, 0, 0}},   // grey below 0
        {{3, 0, 0, 1, 1, 1, 1, 0, 0, 0, 130, 0}},  // crop above 128
        {{3, 0, 0, 1, 1, 1, 1, 7, 0, 0, 0, 0}},    // the value sent as 0 is not
    };
    for (const auto& c : refused) {
        tagNVPParamConfig config;
        std::memcpy(&config, c.ints.data(), sizeof config);
        EXPECT_EQ(0, HT_SetNVPParam51(m_handle, &config)) << ::testing::PrintToString(c.ints);
        EXPECT_EQ(0, HT_SetNVPParam(m_handle, &config)) << ::testing::PrintToString(c.ints);
    }
    EXPECT_EQ((std::vector<int>{1280, 720, 100, 110, 120, 130, 2, 4, 6, 8}), Held(3));
}

}  // namespace contrlnvptest
