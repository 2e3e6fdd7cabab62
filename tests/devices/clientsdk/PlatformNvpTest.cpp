// The video-parameter calls of the network SDK against the platform role: the eight ints in both
// directions, the reset (the VGA call) that brings back a card's own values even on a card
// without VGA sampling, and a card the device does not have.
#include "ClientSdkFixture.h"

namespace platformnvptest {

class platformNvp : public ClientSdkTest {
protected:
    void SetUp() override
    {
        clientsdk::SetTimeouts(ShortTimeouts());
        ClientSDK::client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("video-params.json"))));
        m_handle = ClientSDK::client_login("127.0.0.1", m_sim.TcpPort("platform"), "op", "secret");
        ASSERT_GE(m_handle, 0);
    }
    static std::vector<int> Ints(const ClientSDK::_nvp_channel_param_& p)
    {
        return std::vector<int>(&p.nReserved, &p.nReserved + 8);
    }
    std::vector<int> Read(int card)
    {
        ClientSDK::_nvp_channel_param_ p;
        EXPECT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_query_nvp_channel(m_handle, "P-NVP", card, p));
        return Ints(p);
    }
    int m_handle = -1;
};

TEST_F(platformNvp, ASetChangesTheNextReadAndTheResetBringsBackTheCardsOwn)
{
    // 0, width, height, contrast, brightness, saturation, grey, 0.
    EXPECT_EQ((std::vector<int>{0, 1280, 720, 100, 110, 120, 130, 0}), Read(3));
    ClientSDK::_nvp_channel_param_ next;
    next.nWidth = 640;  // the card's own size stays
    next.nHeight = 480;
    next.nContrast = 10;
    next.nBrightness = 20;
    next.nSaturation = 30;
    next.nGrey = 40;
    ASSERT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_set_nvp_channel(m_handle, "P-NVP", 3, next));
    EXPECT_EQ((std::vector<int>{0, 1280, 720, 10, 20, 30, 40, 0}), Read(3));
    ASSERT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_reset_vga_channel(m_handle, "P-NVP", 3));
    EXPECT_EQ((std::vector<int>{0, 1280, 720, 100, 110, 120, 130, 0}), Read(3));

    // A card without VGA sampling keeps video parameters too.
    ASSERT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_set_nvp_channel(m_handle, "P-NVP", 1, next));
    EXPECT_EQ((std::vector<int>{0, 1920, 1080, 10, 20, 30, 40, 0}), Read(1));
    ASSERT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_reset_vga_channel(m_handle, "P-NVP", 1));
    EXPECT_EQ((std::vector<int>{0, 1920, 1080, 128, 128, 128, 128, 0}), Read(1));
}

TEST_F(platformNvp, UnknownCardsAndValuesOutOfRangeAreRefused)
{
    ClientSDK::_nvp_channel_param_ p;
    p.nContrast = 7;
    EXPECT_EQ(ClientSDK::CLIENT_BAD_ARGUMENT, ClientSDK::client_query_nvp_channel(m_handle, "P-NVP", 9, p));
    EXPECT_EQ(7, p.nContrast);  // untouched on failure
    EXPECT_EQ(ClientSDK::CLIENT_BAD_ARGUMENT, ClientSDK::client_set_nvp_channel(m_handle, "P-NVP", 9, p));
    EXPECT_EQ(ClientSDK::CLIENT_BAD_ARGUMENT, ClientSDK::client_reset_vga_channel(m_handle, "P-NVP", 9));
    EXPECT_EQ(ClientSDK::CLIENT_UNKNOWN_DEVICE, ClientSDK::client_query_nvp_channel(m_handle, "P-NONE", 3, p));
    ClientSDK::_nvp_channel_param_ bright;
    bright.nBrightness = 256;
    EXPECT_EQ(ClientSDK::CLIENT_BAD_ARGUMENT, ClientSDK::client_set_nvp_channel(m_handle, "P-NVP", 3, bright));
    EXPECT_EQ((std::vector<int>{0, 1280, 720, 100, 110, 120, 130, 0}), Read(3));
}

}  // namespace platformnvptest
