// Switching a wall of a platform processor on and off.
#include "ClientSdkFixture.h"

namespace {

// Switches walls through the SDK and reads the status back, once through the SDK and once from the
// simulator. The cases run in order on one handle, and the checks after the loop rely on the state
// they leave.
class screens : public ClientSdkTest {};

TEST_F(screens, EnableScreenSetsTheStatusTheWallReportsAfterwards)
{
    const int handle = Handle();
    struct Case {
        int wall;
        int enable;
        int result;
    };
    const Case cases[] = {
        {1, 1, ClientSDK::CLIENT_SUCCESS}, {0, 0, ClientSDK::CLIENT_SUCCESS}, {2, 1, ClientSDK::CLIENT_SUCCESS},
        {1, 5, ClientSDK::CLIENT_BAD_ARGUMENT}, {3, 1, ClientSDK::CLIENT_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, ClientSDK::client_enable_screen(handle, "P-001", c.wall, c.enable)) << c.wall;
        int status = -1;
        // Only accepted values are read back; wall 3, for one, is refused.
        if (c.result == ClientSDK::CLIENT_SUCCESS) {
            EXPECT_EQ(0, ClientSDK::client_screen_status(handle, "P-001", c.wall, status));
            EXPECT_EQ(c.enable, status) << c.wall;
        }
    }
    // The first case set wall 1 to 1, and the later 5 was refused.
    EXPECT_EQ(1, SimWall("P-001", 1).value("status").toInt()) << "the refused value changed nothing";
    // An account without the right gets 403.
    const int viewer = Login("viewer", "look");
    EXPECT_EQ(ClientSDK::CLIENT_NO_RIGHT, ClientSDK::client_enable_screen(viewer, "P-001", 0, 1));
    // The second case switched wall 0 off, so a 1 here would mean the viewer's call took effect.
    EXPECT_EQ(0, SimWall("P-001", 0).value("status").toInt());
}

}  // namespace
