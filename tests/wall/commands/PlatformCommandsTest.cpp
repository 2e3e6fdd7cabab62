// Window commands through the upper platform's network SDK: the round trips on a processor of
// the platform, and a refusal that stops a command before anything changes.
#include "CommandsFixture.h"

#include <functional>

using namespace walltest;

namespace {

// Processor "P-001" of the platform scenario shows windows 0, 1 and 7 (bottom first) on wall 0.
class platform : public CommandsFixture {
protected:
    void AddPlatformWindows()
    {
        UsePanel(0, 3, 2);
        AddWindow(0, {0, 0, 1919, 1079});
        AddWindow(1, {1920, 0, 5759, 2159});
        AddWindow(7, {100, 1080, 900, 2000});
    }
};

}  // namespace

TEST_F(platform, RaiseLowerCloseAndCloseAllReachTheWall)
{
    JoinPlatform(QStringLiteral("op"), QStringLiteral("secret"));
    AddPlatformWindows();
    const std::vector<int> start = PlatformWindows(0);
    ASSERT_EQ(start, (std::vector<int>{0, 1, 7}));

    EXPECT_EQ(view.BringWindowToTop(view.m_wall.windows[0][0]), 1);
    EXPECT_EQ(PlatformWindows(0), (std::vector<int>{1, 7, 0}));
    EXPECT_EQ(view.SendWindowToBottom(view.m_wall.windows[0][2]), 1);
    EXPECT_EQ(PlatformWindows(0), (std::vector<int>{7, 1, 0}));

    EXPECT_EQ(view.CloseWindowOnDevice(1), 1);
    EXPECT_EQ(PlatformWindows(0), (std::vector<int>{7, 0}));
    EXPECT_EQ(view.CloseAllWindowsOnDevice(), 1);
    EXPECT_TRUE(PlatformWindows(0).empty());
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(platform, AMovedWindowIsSentLeftRightTopBottom)
{
    JoinPlatform(QStringLiteral("op"), QStringLiteral("secret"));
    AddPlatformWindows();
    view.m_wall.windows[0][2].rcWall = {-5, 1080, 1919, 2159};
    view.ModifyWindowOnDevice(2);
    QJsonArray rect;
    for (const QJsonValue& w : m_sim.PlatformWindows(QStringLiteral("P-001"), 0)) {
        if (w.toObject().value(QStringLiteral("id")).toInt() == 7)
            rect = w.toObject().value(QStringLiteral("rect")).toArray();
    }
    EXPECT_EQ(rect, (QJsonArray{0, 1080, 1919, 2159}));
}

// An operator the platform refuses every window command: the refusal is shown and the command
// ends with 0, the wall and the view as they were.
TEST_F(platform, ARefusalStopsTheCommandBeforeAnyChange)
{
    JoinPlatform(QStringLiteral("viewer"), QStringLiteral("look"));
    AddPlatformWindows();
    const std::vector<std::function<int()>> commands = {
        [this] { return view.CloseWindowOnDevice(1); },
        [this] { return view.CloseAllWindowsOnDevice(); },
        [this] { return view.BringWindowToTop(view.m_wall.windows[0][0]); },
        [this] { return view.SendWindowToBottom(view.m_wall.windows[0][2]); },
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        m_prompts.Forget();
        EXPECT_EQ(commands[i](), 0) << "command " << i;
        ASSERT_EQ(m_prompts.Texts().size(), 1) << "command " << i;
        EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("403"))) << m_prompts.Texts()[0].toStdString();
        EXPECT_EQ(PlatformWindows(0), (std::vector<int>{0, 1, 7}));
        EXPECT_EQ(ViewWindows(0), (std::vector<int>{0, 1, 7}));
    }
}
