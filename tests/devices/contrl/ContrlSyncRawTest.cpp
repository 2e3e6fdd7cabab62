// The panels' screen synchronisation values and raw data sent to the processor, against the
// simulator over TCP and over a pty.
#include "ContrlFixture.h"

namespace {

class syncMode : public ContrlMatricesTest {
protected:
    // The four panels' values; -1 for a panel whose read failed.
    static std::vector<int> Values(long h)
    {
        // A failed read is entered as -1 whatever the call left in the variable, so a failure
        // cannot pass for a mode.
        std::vector<int> values;
        for (int panel = 0; panel < 4; ++panel) {
            int value = -1;
            values.push_back(HT_GetScreenSynModeType(h, panel, &value) ? value : -1);
        }
        return values;
    }
};

class rawData : public ContrlMatricesTest {
};

}  // namespace

TEST_F(syncMode, EachPanelKeepsItsOwnValue)
{
    // The body runs once per link and opens with the scenario's values, so every pass must start
    // afresh although the one before it ended at 0, 4, 6, 5.
    ForEachLink(kWall, [&](long h) {
        EXPECT_EQ(Values(h), (std::vector<int>{1, 4, 0, 5}));
        ASSERT_NE(HT_SetScreenSynModeType(h, 2, 6), 0);
        EXPECT_EQ(Values(h), (std::vector<int>{1, 4, 6, 5})) << "panel 2 reads 6 back, panel 1 keeps its value";
        ASSERT_NE(HT_SetScreenSynModeType(h, 0, 0), 0);
        EXPECT_EQ(Values(h), (std::vector<int>{0, 4, 6, 5}));
    });
}

TEST_F(syncMode, PanelsAndValuesOutsideTheProcessorAreRefused)
{
    ForEachLink(kWall, [&](long h) {
        // Each row breaks one rule only. 7 is 4 + 3, the 4K part on top of the refused mode 3,
        // whereas 6 = 4 + 2 is accepted in the test above.
        const struct {
            int panel, value;
            const char* what;
        } refused[] = {
            {4, 1, "panel 4"}, {-1, 1, "panel -1"}, {1, 3, "mode 3"},
            {1, 7, "4K and mode 3"}, {1, 8, "no such base"}, {1, -1, "a negative value"},
        };
        for (const auto& r : refused)
            EXPECT_EQ(HT_SetScreenSynModeType(h, r.panel, r.value), 0) << r.what;
        EXPECT_EQ(Values(h), (std::vector<int>{1, 4, 0, 5}));
        // 77 is no mode, so finding it again shows that the failed get did not write to the
        // caller's variable.
        int value = 77;
        EXPECT_EQ(HT_GetScreenSynModeType(h, 4, &value), 0);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(HT_GetScreenSynModeType(h, 0, nullptr), 0);
    });
}

TEST_F(rawData, BlocksArriveVerbatimApartFromTheLoopOut)
{
    ForEachLink(kWall, [&](long h) {
        // The zero in the middle shows that the given length counts, not a terminator. The bytes
        // above 0x7F must arrive unchanged too.
        const char block[] = {'\x81', '\x01', '\x00', '\x06', '\xFF'};
        ASSERT_NE(HT_SendRawData(h, block, sizeof(block)), 0);
        ASSERT_NE(HT_SendRawData(h, "1Ua", 3), 0);
        ASSERT_NE(HT_Passthough(h, "~Ua", 3), 0);
        // The loop-out's block is kept in a list of its own: "~Ua" is 7E 55 61 there and does not
        // appear among the raw blocks.
        EXPECT_EQ(m_sim.RawData(), (QStringList{"81010006FF", "315561"}));
        EXPECT_EQ(m_sim.Passthrough(), QStringList{"7E5561"});

        // No bytes is refused without a send, as for the loop-out.
        const int sent = m_sim.CallCount(QStringLiteral("HT_SendRawData"));
        EXPECT_EQ(HT_SendRawData(h, block, 0), 0);
        EXPECT_EQ(HT_SendRawData(h, block, -5), 0);
        EXPECT_EQ(HT_SendRawData(h, nullptr, 3), 0);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawData")), sent);
    });
    // Another processor's blocks are its own.
    const long sdi = ConnectTcpTo(kSdi);
    ASSERT_NE(sdi, -1);
    ASSERT_NE(HT_SendRawData(sdi, "x", 1), 0);
    EXPECT_EQ(m_sim.RawData(kSdi), QStringList{"78"});
    // Still the two blocks of the last link's pass: the one sent to the other processor was not
    // added.
    EXPECT_EQ(m_sim.RawData().size(), 2);
}
