// An IP decoder card's address set and its stream lines read back, against the simulated
// processor: the bytes of the record as the processor holds them, the "(url" reply, and what is
// refused. Expected bytes are written here, not taken from the record declarations.
#include "ContrlFixture.h"

#include <QJsonObject>

#include <cstring>
#include <string>

namespace {

class cardAddress : public ContrlTest {
protected:
    // The scenario has a platform beside the processor: connect to the processor's own port.
    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("ip-card-props.json"))));
        tagIPPort address = Address(m_sim);
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        ASSERT_NE(HT_Connect(&address, &m_handle, 1), 0);
    }

    QJsonObject Card(int slot)
    {
        for (const QJsonValue& c : m_sim.Processor().value(QStringLiteral("inputCards")).toArray())
            if (c.toObject().value(QStringLiteral("slot")).toInt() == slot)
                return c.toObject();
        return {};
    }

    // A record of 24 bytes: the channel, then the bytes as given.
    static tagIPSLOTCARD_IP Record(int channel, const std::vector<uint8_t>& bytes)
    {
        tagIPSLOTCARD_IP card;
        std::memset(static_cast<void*>(&card), 0, sizeof(card));
        std::memcpy(static_cast<void*>(&card), &channel, 4);
        if (!bytes.empty())
            std::memcpy(reinterpret_cast<char*>(&card) + 4, bytes.data(), bytes.size());
        return card;
    }

    static std::vector<uint8_t> BytesOf(const tagIPSLOTCARD_IP& card)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&card);
        return std::vector<uint8_t>(p + 4, p + 24);
    }

    testsupport::SimProcess m_sim;
    long m_handle = -1;

    static tagIPSLOTCARD_URL Url(int slot, int picture, const std::string& line = {})
    {
        tagIPSLOTCARD_URL url = RecordOfInts<tagIPSLOTCARD_URL>({slot, 0, picture});
        std::memcpy(url.szUrl, line.data(), line.size());
        return url;
    }
};

// 192.168.1.100 / 255.255.255.0 / 192.168.1.1, MAC 00-0C-30-01-02-03, two padding bytes.
const std::vector<uint8_t> kNewAddress = {0x64, 0x01, 0xA8, 0xC0, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 0x01,
                                          0xA8, 0xC0, 0x03, 0x02, 0x01, 0x30, 0x0C, 0x00, 0x00, 0x00};

}  // namespace

TEST_F(cardAddress, ANewAddressIsHeldAndReadBackInItsByteOrder)
{
    const tagIPSLOTCARD_IP card = Record(5, kNewAddress);
    ASSERT_NE(HT_SetIPSlotCardIP(m_handle, &card), 0);
    const QJsonObject state = Card(5);
    EXPECT_EQ(state.value("ip").toString(), "192.168.1.100");
    EXPECT_EQ(state.value("netmask").toString(), "255.255.255.0");
    EXPECT_EQ(state.value("gateway").toString(), "192.168.1.1");
    EXPECT_EQ(state.value("mac").toString(), "00-0C-30-01-02-03");

    tagIPSLOTCARD_IP back = Record(5, {});
    ASSERT_NE(HT_GetIPSlotCardIP(m_handle, &back), 0);
    EXPECT_EQ(BytesOf(back), kNewAddress);
}

TEST_F(cardAddress, ACardWithoutAnAddressOfItsOwnOrPaddingSetIsRefused)
{
    std::vector<uint8_t> padded = kNewAddress;
    padded[19] = 1;
    struct Case {
        const char* name;
        tagIPSLOTCARD_IP record;
    } cases[] = {
        {"a card without an address", Record(1, kNewAddress)},
        {"no card in the slot", Record(9, kNewAddress)},
        {"padding set", Record(5, padded)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HT_SetIPSlotCardIP(m_handle, &c.record), 0) << c.name;
    }
    EXPECT_EQ(Card(5).value("ip").toString(), "10.1.2.5");
    EXPECT_FALSE(Card(1).contains("ip"));
    EXPECT_EQ(HT_SetIPSlotCardIP(m_handle, nullptr), 0);
}

TEST_F(cardAddress, AUrlReadAnswersTheLineSetBehindItsUrlMark)
{
    tagIPSLOTCARD_URL set = Url(5, 2, "rtsp://10.0.0.52/path?a=1,b=2");
    ASSERT_NE(HT_SetIPSlotCardURL(m_handle, &set), 0);

    struct Case {
        int slot, picture;
        const char* reply;  // null: refused
    } cases[] = {
        {5, 2, "(url2:rtsp://10.0.0.52/path?a=1,b=2"},
        {5, 0, "(url0:rtsp://10.0.0.50/main"},
        {5, 1, "(url1:"},  // a picture without a line
        {5, 8, "(url8:"},
        {5, 9, nullptr},  // beyond a card's nine pictures
        {5, -1, nullptr},
        {7, 0, nullptr},  // no card in the slot
    };
    for (const Case& c : cases) {
        tagIPSLOTCARD_URL read = Url(c.slot, c.picture, "untouched");
        const int result = HT_GetIPSlotCardURL(m_handle, &read);
        EXPECT_EQ(result != 0, c.reply != nullptr) << c.slot << "/" << c.picture;
        EXPECT_STREQ(read.szUrl, c.reply ? c.reply : "untouched") << c.slot << "/" << c.picture;
    }
}

TEST_F(cardAddress, ALongLineComesBackCutToTheFieldAndTerminated)
{
    // The longest line a record can set; its reply is six bytes longer than the field.
    const std::string line(1023, 'u');
    tagIPSLOTCARD_URL set = Url(6, 1, line);
    ASSERT_NE(HT_SetIPSlotCardURL(m_handle, &set), 0);
    tagIPSLOTCARD_URL read = Url(6, 1);
    std::memset(read.szUrl, 'x', sizeof(read.szUrl));
    ASSERT_NE(HT_GetIPSlotCardURL(m_handle, &read), 0);
    EXPECT_EQ(std::string(read.szUrl), "(url1:" + line.substr(0, 1017));
    EXPECT_EQ(HT_GetIPSlotCardURL(m_handle, nullptr), 0);
}
