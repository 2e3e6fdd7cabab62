// The VGA input calls against the simulator: the record's layout on the wire, the sampling a
// set leaves on the card, the reset to the card's own sampling and the signal form.
#include "ContrlFixture.h"

#include <QJsonObject>

namespace {

// The scenario also plays a platform, so the processor is not the simulator's first role.
class vgaCalls : public ContrlTest {
protected:
    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("vga-inputs.json")));
        tagIPPort address = Address(m_sim);
        address.nPort = m_sim.TcpPort("processor");
        ASSERT_NE(0, HT_Connect(&address, &m_handle, 1));
    }

    QJsonObject Input(int slot)
    {
        for (const QJsonValue& c : m_sim.Processor().value(QStringLiteral("inputCards")).toArray())
            if (c.toObject().value(QStringLiteral("slot")).toInt() == slot)
                return c.toObject();
        return {};
    }
    // [contrast, brightness, frequency, phase, left, right, top, bottom] as the card holds it.
    std::vector<int> Sampling(int slot)
    {
        std::vector<int> v = JsonInts(Input(slot).value(QStringLiteral("vgaSampling")));
        const std::vector<int> area = JsonInts(Input(slot).value(QStringLiteral("vga")));
        v.insert(v.end(), area.begin(), area.end());
        return v;
    }
    std::vector<int> Read(int slot)
    {
        auto config = RecordOfInts<tagVGAChannelConfig>({slot});
        EXPECT_NE(0, HT_GetVgaChannelConfig(m_handle, &config));
        return IntsAt(&config, 0, 10);
    }

    testsupport::SimProcess m_sim;
    long m_handle = -1;
};

}  // namespace

TEST_F(vgaCalls, SetChangesTheSamplingAndResetBringsBackTheCardsOwn)
{
    EXPECT_EQ((std::vector<int>{5, 100, 90, 1344, 64, 16, 1039, 8, 775, 0}), Read(5));

    // Ten ints in the order channel, contrast, brightness, frequency, phase, left, right, top,
    // bottom, 0.
    const auto next = RecordOfInts<tagVGAChannelConfig>({5, 140, 120, 1400, 96, 32, 1055, 10, 777, 0});
    ASSERT_NE(0, HT_SetVgaChannelConfig(m_handle, &next));
    EXPECT_EQ((std::vector<int>{140, 120, 1400, 96, 32, 1055, 10, 777}), Sampling(5));
    EXPECT_EQ((std::vector<int>{5, 140, 120, 1400, 96, 32, 1055, 10, 777, 0}), Read(5));

    ASSERT_NE(0, HT_SetVgaMode(m_handle, 5, VGA_CHANNEL_MODE_YPBPR));
    ASSERT_NE(0, HT_ResetVgaChannelConfig(m_handle, 5));
    EXPECT_EQ((std::vector<int>{100, 90, 1344, 64, 16, 1039, 8, 775}), Sampling(5));
    // The reset leaves the signal form alone.
    int mode = -1;
    ASSERT_NE(0, HT_GetVgaMode(m_handle, 5, &mode));
    EXPECT_EQ(2, mode);
}

TEST_F(vgaCalls, RefusedSamplingsAndInputsChangeNothing)
{
    struct Case {
        const char* name;
        std::initializer_list<int> record;
    };
    const Case cases[] = {
        {"right end before the left start", {5, 128, 128, 1344, 128, 600, 599, 0, 767, 0}},
        {"bottom past the card", {5, 128, 128, 1344, 128, 0, 1023, 0, 5000, 0}},
        {"phase past 32 steps", {5, 128, 128, 1344, 264, 0, 1023, 0, 767, 0}},
        {"last int not 0", {5, 128, 128, 1344, 128, 0, 1023, 0, 767, 1}},
        {"no VGA input", {1, 128, 128, 1344, 128, 0, 1023, 0, 767, 0}},
        {"no card", {9, 128, 128, 1344, 128, 0, 1023, 0, 767, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = RecordOfInts<tagVGAChannelConfig>(c.record);
        EXPECT_EQ(0, HT_SetVgaChannelConfig(m_handle, &record));
    }
    EXPECT_EQ((std::vector<int>{100, 90, 1344, 64, 16, 1039, 8, 775}), Sampling(5));

    int mode = 7;
    EXPECT_EQ(0, HT_GetVgaMode(m_handle, 1, &mode));
    EXPECT_EQ(7, mode);  // untouched on failure
    EXPECT_EQ(0, HT_SetVgaMode(m_handle, 6, 1));
    EXPECT_EQ(0, HT_ResetVgaChannelConfig(m_handle, 1));
    ASSERT_NE(0, HT_GetVgaMode(m_handle, 6, &mode));
    EXPECT_EQ(2, mode);
    EXPECT_EQ(0, HT_SetVgaChannelConfig(m_handle, nullptr));
}
