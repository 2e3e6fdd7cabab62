// Raw bytes relayed to the processor with its answer back (HT_SendRawDataCallback), against the
// simulator over TCP and over a pty.
#include "ContrlFixture.h"

#include <QJsonObject>

#include <string>

namespace {

// Relay turns one call into one string, so a test can compare the answer, its length and a refusal
// in a single line.
class rawRelay : public ContrlMatricesTest {
protected:
    // The answer to the block with room bytes, or "<refused>".
    static std::string Relay(long h, const std::string& block, int room = 4096)
    {
        // A negative room would become a huge size when cast, so it gives an empty buffer instead.
        // The filler byte makes room the call did not write stand out in a comparison.
        std::string answer(static_cast<size_t>(room > 0 ? room : 0), '\xEE');
        // Goes in as the room and comes out as the number of bytes answered.
        int length = room;
        if (!HT_SendRawDataCallback(h, block.data(), static_cast<int>(block.size()), answer.data(), &length))
            return "<refused>";
        EXPECT_GE(length, 0);
        EXPECT_LE(length, room);
        // Cuts by the reported length and not at a zero byte, so answers with zeros inside stay
        // whole.
        answer.resize(static_cast<size_t>(length));
        return answer;
    }
};

}  // namespace

TEST_F(rawRelay, TheBlockComesBackUnchangedAndIsKeptLikeRawData)
{
    ForEachLink(kWall, [&](long h) {
        // The length is given because the block has a zero byte in it; without it the string would
        // end after the first byte.
        const std::string binary("\x01\x00\xFE", 3);
        EXPECT_EQ(Relay(h, binary), binary);
        EXPECT_EQ(Relay(h, "<query>\r\n"), "<query>\r\n");
        // An answer longer than the caller's room is cut to it.
        EXPECT_EQ(Relay(h, "abcdef", 4), "abcd");
        EXPECT_EQ(Relay(h, "abcdef", 0), "");
        // The simulator keeps blocks as hex text and in full: "abcdef" is there twice, although
        // its answers were cut to 4 and 0 bytes.
        EXPECT_EQ(m_sim.RawData(), (QStringList{"0100FE", "3C71756572793E0D0A", "616263646566", "616263646566"}));

        // A "<sset,...>" block sets the group's timing as HT_SendRawData's does.
        const std::string sset = "<sset,0,2250,4400,82,2160,384,3840,88,10,30,7,0,1>";
        // After the group number, the sixth value is the width 3840 and the tenth the mode 7,
        // which the read below must return.
        EXPECT_EQ(Relay(h, sset), sset);
        tagSCREEN_RESOLUTIONEX timing;
        timing.nGroup = 0;
        long mode = -1;
        ASSERT_NE(HT_GetScreenWallResolution(h, &timing, mode), 0);
        EXPECT_EQ(timing.nDeLength, 3840);
        EXPECT_EQ(mode, 7);
    });
}

TEST_F(rawRelay, TheScenariosAnswerIsSentCutToTheRoom)
{
    // The scenario's rawAnswer is hex text for eight bytes, which the simulator sends instead of
    // echoing the block.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("answer.json"), R"({"processor": {"machine": "dual_mode",
        "groups": [{"group": 0, "cols": 2, "rows": 1}], "rawAnswer": "3C4F4B3E0D0A00FF"}})"));
    ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("answer.json"))));
    const long h = ConnectTcpTo(kWall);
    ASSERT_NE(h, -1);
    EXPECT_EQ(Relay(h, "xyz"), std::string("<OK>\r\n\0\xFF", 8)) << "zero bytes included";
    EXPECT_EQ(Relay(h, "xyz", 3), "<OK");
    // What is kept is the block sent, "xyz", not the answer given to it.
    EXPECT_EQ(m_sim.RawData(), (QStringList{"78797A", "78797A"}));
}

TEST_F(rawRelay, EmptyBlocksAndMissingBuffersAreRefusedUnsent)
{
    const long h = ConnectTcpTo(kWall);
    ASSERT_NE(h, -1);
    char answer[16] = {};
    const struct {
        const char* data;
        int count;
        char* answer;
        int room;
        const char* what;
    } refused[] = {
        {"abc", 0, answer, 16, "no bytes"},
        {"abc", -3, answer, 16, "a negative count"},
        {nullptr, 3, answer, 16, "no data"},
        {"abc", 3, nullptr, 16, "no answer buffer"},
        {"abc", 3, answer, -1, "a negative room"},
    };
    for (const auto& r : refused) {
        // A fresh copy for each row, so the check after the call shows that a refusal leaves the
        // caller's length as it was, even when it is -1.
        int length = r.room;
        EXPECT_EQ(HT_SendRawDataCallback(h, r.data, r.count, r.answer, &length), 0) << r.what;
        EXPECT_EQ(length, r.room) << r.what;
    }
    EXPECT_EQ(HT_SendRawDataCallback(h, "abc", 3, answer, nullptr), 0);
    // No call was counted, so the refusals above came from the library before anything was sent.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawDataCallback")), 0);
    // Refused by the processor (a fault): the caller's length stays.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SendRawDataCallback")));
    int length = 16;
    EXPECT_EQ(HT_SendRawDataCallback(h, "abc", 3, answer, &length), 0);
    EXPECT_EQ(length, 16);
}
