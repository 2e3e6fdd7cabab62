// The VGA input calls of the network SDK against the platform role: the nine ints of the
// sampling in both directions, the reset and the signal form, and what a card without VGA says.
#include "ClientSdkFixture.h"

using namespace ClientSDK;

namespace {

// A value that is not an array gives an empty vector, so a field missing from the record fails the
// comparison.
std::vector<int> JsonInts(const QJsonValue& value)
{
    std::vector<int> ints;
    for (const QJsonValue& v : value.toArray())
        ints.push_back(v.toInt());
    return ints;
}

class platformVga : public ClientSdkTest {
protected:
    // Starts the VGA scenario instead of the base's one; the SDK has to be initialised before the
    // login.
    void SetUp() override
    {
        clientsdk::SetTimeouts(ShortTimeouts());
        client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("vga-inputs.json"))));
        m_handle = ClientSDK::client_login("127.0.0.1", m_sim.TcpPort("platform"), "op", "secret");
        ASSERT_GE(m_handle, 0);
    }
    std::vector<int> Params(const _channel_param_& p) { return std::vector<int>(&p.nContrast, &p.nContrast + 9); }
    QJsonObject Card(int id)
    {
        for (const QJsonValue& c : SimDevice("P-VGA").value("cards").toArray())
            if (c.toObject().value("id").toInt() == id)
                return c.toObject();
        return {};
    }
    int m_handle = -1;
};

}  // namespace

TEST_F(platformVga, SamplingTravelsAsNineIntsAndResetsToTheCardsOwn)
{
    _channel_param_ p;
    ASSERT_EQ(CLIENT_SUCCESS, client_query_vga_channel(m_handle, "P-VGA", 5, &p));
    // The order is contrast, brightness, frequency, phase, one value this test does not set, then
    // left, right, top, bottom.
    EXPECT_EQ((std::vector<int>{100, 90, 1344, 64, 0, 16, 1039, 8, 775}), Params(p));

    _channel_param_ next;
    next.nContrast = 150;
    next.nBrightness = 90;
    next.nFrequency = 1300;
    next.nPhase = 128;
    // The frame is moved but keeps its extent: right minus left is 1023 and bottom minus top 767,
    // as in the card's own 16..1039 and 8..775.
    next.nLeft = 0;
    next.nRight = 1023;
    next.nTop = 2;
    next.nBottom = 769;
    ASSERT_EQ(CLIENT_SUCCESS, client_set_vga_channel(m_handle, "P-VGA", 5, next));
    ASSERT_EQ(CLIENT_SUCCESS, client_query_vga_channel(m_handle, "P-VGA", 5, &p));
    EXPECT_EQ((std::vector<int>{150, 90, 1300, 128, 0, 0, 1023, 2, 769}), Params(p));

    // Set before the reset to show that the reset leaves the signal form alone: it is still 2
    // afterwards, while the sampling goes back.
    ASSERT_EQ(CLIENT_SUCCESS, client_set_srcmode(m_handle, "P-VGA", 5, 2));
    ASSERT_EQ(CLIENT_SUCCESS, client_reset_vga_channel(m_handle, "P-VGA", 5));
    int mode = -1;
    ASSERT_EQ(CLIENT_SUCCESS, client_get_srcmode(m_handle, "P-VGA", 5, &mode));
    EXPECT_EQ(2, mode);
    // The simulator keeps the sampling in two arrays, the first four values here and the frame in
    // "vga". Both must match the first read again.
    EXPECT_EQ((std::vector<int>{100, 90, 1344, 64}), JsonInts(Card(5).value("vgaSampling")));
    EXPECT_EQ((std::vector<int>{16, 1039, 8, 775}), JsonInts(Card(5).value("vga")));
}

TEST_F(platformVga, CardsWithoutVgaAndBadValuesAreRefused)
{
    _channel_param_ p;
    p.nContrast = 1;
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_query_vga_channel(m_handle, "P-VGA", 1, &p));
    EXPECT_EQ(1, p.nContrast);  // untouched on failure
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_reset_vga_channel(m_handle, "P-VGA", 9));
    // The field serves only as an int to write to; the call fails on the processor's id.
    EXPECT_EQ(CLIENT_UNKNOWN_DEVICE, client_get_srcmode(m_handle, "P-NONE", 5, &p.nContrast));
    // The test above set 2 on this same card, so it is the value 1 that is refused.
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_set_srcmode(m_handle, "P-VGA", 5, 1));
    _channel_param_ backwards;
    // The right edge lies one short of the left, the smallest step that turns the frame round.
    backwards.nLeft = 600;
    backwards.nRight = 599;
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_set_vga_channel(m_handle, "P-VGA", 6, backwards));
    // Card 6 still has its own frame, so nothing of the refused set reached it.
    EXPECT_EQ((std::vector<int>{0, 1279, 0, 1023}), JsonInts(Card(6).value("vga")));
}
