// A decoder card's address and split through the network SDK against the platform role: the four
// texts both ways, the split of each card type, and what the platform refuses.
#include "ClientSdkFixture.h"

using namespace ClientSDK;

namespace {

class platformCards : public ClientSdkTest {
protected:
    // Stands in for the base SetUp and does not call it, as that would start the simulator on
    // another scenario. The base TearDown still runs and undoes the time-outs and the
    // initialisation. The simulator must be up before the login, which needs its port.
    void SetUp() override
    {
        clientsdk::SetTimeouts(ShortTimeouts());
        client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("ip-card-props.json"))));
        m_handle = client_login("127.0.0.1", m_sim.TcpPort("platform"), "op", "secret");
        ASSERT_GE(m_handle, 0);
    }
    // Reads the simulator's own record, so a test can check what arrived without relying on the
    // SDK's read calls. An unknown id gives an empty object, whose fields read as 0 or "".
    QJsonObject Card(int id)
    {
        for (const QJsonValue& c : SimDevice("P-IPC").value("cards").toArray())
            if (c.toObject().value("id").toInt() == id)
                return c.toObject();
        return {};
    }
    int m_handle = -1;
};

}  // namespace

TEST_F(platformCards, AnAddressTravelsAsFourTextsAndIsReadBackAsSet)
{
    _ip_info_ info;
    ASSERT_EQ(CLIENT_SUCCESS, client_get_cardip(m_handle, "P-IPC", 5, &info));
    EXPECT_EQ(info.strIp, "192.168.1.50");
    EXPECT_EQ(info.strMask, "255.255.255.0");
    EXPECT_EQ(info.strGateway, "192.168.1.1");
    EXPECT_EQ(info.strMac, "00:0C:30:A8:01:50");

    // The MAC is written with dashes where the scenario's has colons: it has to come back as it
    // was set, not in one common form.
    const _ip_info_ next{"10.20.30.40", "255.255.0.0", "10.20.0.1", "00-0C-30-01-02-03"};
    ASSERT_EQ(CLIENT_SUCCESS, client_set_cardip(m_handle, "P-IPC", 5, next));
    ASSERT_EQ(CLIENT_SUCCESS, client_get_cardip(m_handle, "P-IPC", 5, &info));
    EXPECT_EQ(info.strIp, "10.20.30.40");
    EXPECT_EQ(info.strMac, "00-0C-30-01-02-03");
    EXPECT_EQ(Card(5).value("gateway").toString(), "10.20.0.1");

    // A card of this type that was never given an address gets its first one.
    ASSERT_EQ(CLIENT_SUCCESS, client_set_cardip(m_handle, "P-IPC", 6, next));
    EXPECT_EQ(Card(6).value("ip").toString(), "10.20.30.40");
}

TEST_F(platformCards, CardsWithoutAnAddressAndMalformedAddressesAreRefused)
{
    _ip_info_ info;
    info.strIp = "untouched";
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_get_cardip(m_handle, "P-IPC", 6, &info));  // none given yet
    EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_get_cardip(m_handle, "P-IPC", 1, &info));  // no card of its own
    EXPECT_EQ(CLIENT_UNKNOWN_DEVICE, client_get_cardip(m_handle, "P-NONE", 5, &info));
    EXPECT_EQ(info.strIp, "untouched");

    // The malformed cases each take this address and spoil one text, so the refusal can come only
    // from that text. The last case sends it unchanged to a card that takes no address.
    const _ip_info_ good{"10.0.0.1", "255.0.0.0", "10.0.0.254", "00:0C:30:A8:01:50"};
    struct Case {
        const char* name;
        int card;
        _ip_info_ address;
    } cases[] = {
        {"an octet above 255", 5, {"192.168.1.300", good.strMask, good.strGateway, good.strMac}},
        {"three octets", 5, {good.strIp, "255.255.0", good.strGateway, good.strMac}},
        {"a MAC of five pairs", 5, {good.strIp, good.strMask, good.strGateway, "00:0C:30:A8:01"}},
        {"a MAC with no hex digit", 5, {good.strIp, good.strMask, good.strGateway, "00:0C:30:A8:01:GG"}},
        {"a card of another type", 1, good},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLIENT_BAD_ARGUMENT, client_set_cardip(m_handle, "P-IPC", c.card, c.address)) << c.name;
    EXPECT_EQ(Card(5).value("ip").toString(), "192.168.1.50");
}

TEST_F(platformCards, TheSplitIsOneTwoFourOrNineOnTheNineWindowCardOnly)
{
    // Card 3 is the nine-window card. Card 5 takes 4 but not 9, and card 1 does not even take 1.
    struct Case {
        int card, mode, result;
    } cases[] = {
        {3, 9, CLIENT_SUCCESS}, {3, 2, CLIENT_SUCCESS}, {5, 4, CLIENT_SUCCESS},   {5, 9, CLIENT_BAD_ARGUMENT},
        {3, 3, CLIENT_BAD_ARGUMENT}, {3, 0, CLIENT_BAD_ARGUMENT}, {1, 1, CLIENT_BAD_ARGUMENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, client_set_ip_decoder_mode(m_handle, "P-IPC", c.card, c.mode)) << c.card << "/" << c.mode;
    // The cases run in order on the same cards: card 3 went to 9 and then to 2, and the refused 3
    // and 0 must leave it at 2. Card 5 likewise keeps its 4 after the refused 9.
    EXPECT_EQ(Card(3).value("decoderMode").toInt(), 2);
    EXPECT_EQ(Card(5).value("decoderMode").toInt(), 4);
}
