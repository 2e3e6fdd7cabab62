// The background a platform processor's wall shows, as the platform reports it.
#include "ClientSdkFixture.h"

namespace {

class platformBackground : public ClientSdkTest {};

// Puts the eight values in one vector, so that a single comparison covers the record and a
// mismatch prints all of it.
std::vector<int> Fields(const ClientSDK::_backgroud_info_& info)
{
    return {info.nEnable, info.nValue, info.nExtra[0], info.nExtra[1],
            info.nStartCol, info.nStartRow, info.nWidth, info.nHeight};
}

TEST_F(platformBackground, TheWallsRecordComesBackWhole)
{
    const int handle = Handle();
    ClientSDK::_backgroud_info_ info;
    ASSERT_EQ(ClientSDK::CLIENT_SUCCESS, ClientSDK::client_query_backgroud(handle, "P-001", 2, info));
    // In the order of Fields: enabled, value 3, extras 5 and 6, from column 1 and row 0, 2 wide
    // and 1 high.
    EXPECT_EQ((std::vector<int>{1, 3, 5, 6, 1, 0, 2, 1}), Fields(info));
}

TEST_F(platformBackground, RefusalsLeaveTheRecordAsItWas)
{
    const int handle = Handle();
    // This account can log in, so its refusal below concerns the query and not the login.
    const int viewer = Login("viewer", "look");
    ASSERT_GE(viewer, 0);
    struct Case {
        const char* what;
        int handle;
        const char* device;
        int wall;
        int result;
    };
    const Case cases[] = {
        {"an account without the right", viewer, "P-001", 2, ClientSDK::CLIENT_NO_RIGHT},
        {"a wall beyond 0..3", handle, "P-001", 4, ClientSDK::CLIENT_BAD_ARGUMENT},
        {"a wall without a background", handle, "P-001", 0, ClientSDK::CLIENT_BAD_ARGUMENT},
        {"an unknown processor", handle, "P-404", 0, ClientSDK::CLIENT_UNKNOWN_DEVICE},
    };
    for (const Case& c : cases) {
        ClientSDK::_backgroud_info_ info;
        // A marker: a refused query must leave the 77 standing, whichever of the four reasons it
        // has.
        info.nWidth = 77;
        EXPECT_EQ(c.result, ClientSDK::client_query_backgroud(c.handle, c.device, c.wall, info)) << c.what;
        EXPECT_EQ(77, info.nWidth) << c.what;
    }
    // A 403 the platform answers whoever asks is passed through as it stands.
    ASSERT_TRUE(m_sim.Command("platform answer client_query_backgroud 403"));
    ClientSDK::_backgroud_info_ info;
    // The same processor and wall gave this account its record in the test above, so the 403 can
    // come only from the answer ordered here.
    EXPECT_EQ(ClientSDK::CLIENT_NO_RIGHT, ClientSDK::client_query_backgroud(handle, "P-001", 2, info));
}

}  // namespace
