// Closing the windows of a System User's area: only windows the operator may act on close,
// whatever the area between the first and last listed screens holds.
#include "CommandsFixture.h"

#include <algorithm>
#include <tuple>

using namespace walltest;

namespace {

// 4 x 2 screens; screen s lies at column (s - 1) % 4, row (s - 1) / 4. One window on each of
// screens 1, 2, 3 and 7, numbered 1, 2, 3, 7.
class userarea : public CommandsFixture {
protected:
    static CRect Screen(int s)
    {
        const int c = (s - 1) % 4;
        const int r = (s - 1) / 4;
        return {c * 1920, r * 1080, c * 1920 + 1919, r * 1080 + 1079};
    }

    void SetUp() override
    {
        CommandsFixture::SetUp();
        std::vector<SimWindow> windows;
        for (int s : {1, 2, 3, 7})
            windows.push_back({s, 1, Screen(s)});
        StartProcessor("dual_mode", {Group(0, 4, 2, 0, 0, windows)});
        UsePanel(0, 4, 2);
        for (int s : {1, 2, 3, 7})
            AddWindow(s, Screen(s));
    }

    void LogIn(int type, std::vector<int> screens)
    {
        context.nLoginUserType = type;
        context.bUserFound = true;
        context.user = {};
        context.user.strName = "op";
        context.user.nPower = 3;
        context.user.vecScreens[0] = std::move(screens);
        view.ResetUserAreaCache();
    }
};

}  // namespace

TEST_F(userarea, OnlyWindowsOnTheOperatorsScreensClose)
{
    // user type, screens, windows left open
    const std::vector<std::tuple<int, std::vector<int>, std::vector<int>>> rows = {
        {3, {2, 7}, {1, 3}},
        // listed the other way round the area is inverted; it still holds screens 2 and 7 only
        {3, {7, 2}, {1, 3}},
        {3, {3}, {1, 2, 7}},
        {0, {}, {}},
    };
    for (const auto& [type, screens, left] : rows) {
        LogIn(type, screens);
        EXPECT_EQ(view.CloseWindowsInUserArea(), 1);
        EXPECT_EQ(DeviceWindows(0), left) << "type " << type << ", " << screens.size() << " screens";
        EXPECT_EQ(ViewWindows(0), left);
        // Back to four windows for the next row.
        for (int s : {1, 2, 3, 7}) {
            if (std::find(left.begin(), left.end(), s) != left.end())
                continue;
            tagWINCONTEXT ctx;
            ctx.nWindowId = s;
            ctx.nInput = 1;
            ctx.nRight = Screen(s).right;
            ctx.nLeft = Screen(s).left;
            ctx.nTop = Screen(s).top;
            ctx.nBottom = Screen(s).bottom;
            ASSERT_NE(HT_OpenWindow(g_lDeviceHandle, &ctx), 0);
            AddWindow(s, Screen(s));
        }
    }
}
