// The plug-in's range calls (a control, a display memory saved or called) reaching a screen
// group's display wall over the group's link, and what the library refuses before sending.
#include "DeviceExFixture.h"

#include "support/SimProcess.h"

#include <QByteArray>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// The callback has no pointer to the fixture among its arguments, so the bytes are gathered here.
// They are appended, which lets a test check several calls and their order at once.
QByteArray g_delivered;
void Keep(int, int, int nLength, const unsigned char* pData)
{
    g_delivered.append(reinterpret_cast<const char*>(pData), nLength);
}

// Address mode 0 on the simulator's 3 x 2 wall: rows first..last, columns first..last.
constexpr int kScreens25[7] = {0, 3, 2, 1, 2, 2, 2};
// After the address mode come 3 columns and 2 rows, then rows 1 to 2 and columns 1 to 3.
constexpr int kWholeWall[7] = {0, 3, 2, 1, 2, 1, 3};

class screenWallCalls : public DeviceExTest {
protected:
    void SetUp() override
    {
        DeviceExTest::SetUp();
        // The bytes outlive the fixture object, so each test has to begin with an empty store.
        g_delivered.clear();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-commands.json"))));
        ASSERT_EQ(SCREENWALL_Modify(1, ScreenLink(false, 0, m_sim.TcpPort(QStringLiteral("screenWall/1")))), 1);
    }
    // Six values come back, row by row: the screen in row 2, column 2 is number (2 - 1) * 3 + 2 =
    // 5, at index 4 of the list.
    QList<int> Inputs() { return m_sim.ScreenValues(1, QStringLiteral("input")); }
    QList<int> Power() { return m_sim.ScreenValues(1, QStringLiteral("power")); }

    SimProcess m_sim;
};

}  // namespace

TEST_F(screenWallCalls, AControlReachesOnlyTheScreensOfItsRange)
{
    // Column 2 of both rows is screens 2 and 5, so input 4 appears at indexes 1 and 4 and the rest
    // stay at 0.
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 7, kScreens25, 4), 1);
    EXPECT_EQ(Inputs(), (QList<int>{0, 4, 0, 0, 4, 0}));
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 7, kWholeWall, 24), 1);
    // Row 1, columns 1 to 2, under address mode 4. Control 24 has just switched all six on, so
    // after control 25 the two zeros show exactly which screens were reached.
    const int firstRow[7] = {4, 3, 2, 1, 1, 1, 2};
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 7, firstRow, 25), 1);
    EXPECT_EQ(Power(), (QList<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(m_sim.ScreenCalls(1).first(), QStringLiteral("CONTROL 7 0 3 2 1 2 2 2 4"));
}

TEST_F(screenWallCalls, AMemoryBringsBackTheStatesSavedInItAndAMissingOneIsRefused)
{
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 31, kWholeWall, 24), 1);
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 31, kScreens25, 9), 1);
    // Memory 3 holds power on everywhere and input 9 on screens 2 and 5. The next two controls
    // change both for the whole wall, so only a real recall can bring those values back.
    ASSERT_EQ(SCREENWALL_SaveScene(1, 31, kWholeWall, 3), 1);
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 31, kWholeWall, 2), 1);
    ASSERT_EQ(SCREENWALL_GeneralControls(1, 31, kWholeWall, 25), 1);
    ASSERT_EQ(SCREENWALL_CallScene(1, 31, kWholeWall, 3), 1);
    EXPECT_EQ(Inputs(), (QList<int>{0, 9, 0, 0, 9, 0}));
    EXPECT_EQ(Power(), QList<int>(6, 1));
    EXPECT_EQ(SCREENWALL_CallScene(1, 31, kWholeWall, 9), 0) << "memory 9 was never saved";
    // The refused call is still in the wall's log, so it was the wall and not the library that
    // turned memory 9 down.
    EXPECT_EQ(m_sim.ScreenCalls(1).last(), QStringLiteral("CALLSCENE 31 0 3 2 1 2 1 3 9"));
}

TEST_F(screenWallCalls, BadArgumentsSendNothingAndARefusalOrADeadLinkFails)
{
    const int outside[7] = {0, 3, 2, 1, 3, 1, 1};  // row 3 of 2
    // The row cases keep the valid column 1 and a proper grid, so the rows alone can be the reason
    // for the refusal.
    const int inverted[7] = {0, 3, 2, 2, 1, 1, 1};
    const int noRow[7] = {0, 3, 2, 0, 1, 1, 1};
    const int noGrid[7] = {0, 0, 2, 1, 1, 1, 1};
    struct Case {
        const char* what;
        int wall, protocol;
        const int* range;
        int command;
    };
    // Wall 1 has a working link throughout, so a bad argument that was let through would show in
    // its log.
    const Case controls[] = {
        {"wall 0", 0, 7, kWholeWall, 4},     {"wall 5", 5, 7, kWholeWall, 4},     {"protocol 51", 1, 51, kWholeWall, 4},
        {"null range", 1, 7, nullptr, 4},    {"row past the grid", 1, 7, outside, 4},
        {"inverted rows", 1, 7, inverted, 4}, {"row 0", 1, 7, noRow, 4},         {"no columns", 1, 7, noGrid, 4},
        {"control 22", 1, 7, kWholeWall, 22}, {"control 23", 1, 7, kWholeWall, 23}, {"control 26", 1, 7, kWholeWall, 26},
        {"control -1", 1, 7, kWholeWall, -1},
    };
    for (const Case& c : controls)
        EXPECT_EQ(SCREENWALL_GeneralControls(c.wall, c.protocol, c.range, c.command), 0) << c.what;
    for (const int scene : {0, 257}) {
        EXPECT_EQ(SCREENWALL_SaveScene(1, 31, kWholeWall, scene), 0) << scene;
        EXPECT_EQ(SCREENWALL_CallScene(1, 31, kWholeWall, scene), 0) << scene;
    }
    EXPECT_EQ(SCREENWALL_SaveScene(1, 31, nullptr, 1), 0);
    // This check has to stand before the calls below, because some of those do go out and are
    // refused by the wall.
    EXPECT_TRUE(m_sim.ScreenCalls(1).isEmpty()) << "nothing went out";

    EXPECT_EQ(SCREENWALL_GeneralControls(1, 9, kWholeWall, 4), 0) << "the wall does not speak 9";
    // Two columns and three rows also make six screens, so comparing the number of screens would
    // not be enough.
    const int otherGrid[7] = {0, 2, 3, 1, 1, 1, 1};
    EXPECT_EQ(SCREENWALL_GeneralControls(1, 7, otherGrid, 4), 0) << "a grid not the wall's";
    tagScreenDeviceConfig closedPort = ScreenLink(false, 0, 1);  // nobody listens there
    ASSERT_EQ(SCREENWALL_Modify(2, closedPort), 1);
    EXPECT_EQ(SCREENWALL_GeneralControls(2, 7, kWholeWall, 4), 0);
    // No refused call left a trace: input 4, asked for again and again above, is set on no screen.
    EXPECT_EQ(Inputs(), QList<int>(6, 0));
}

TEST_F(screenWallCalls, WithTheLoopFlagTheCallsGoToTheCallback)
{
    tagScreenDeviceConfig s;
    s.bLoopThrough = 1;
    ASSERT_EQ(SCREENWALL_Modify(3, s), 1);
    SCREENWALL_SetScreenCallBack(this, Keep);
    ASSERT_EQ(SCREENWALL_GeneralControls(3, 7, kScreens25, 25), 1);
    ASSERT_EQ(SCREENWALL_SaveScene(3, 31, kWholeWall, 12), 1);
    // Each command is framed by an escape character with "TX " and a line feed, around the same
    // text that the wall logs when it is reached over TCP. Both calls are here in the order made.
    EXPECT_EQ(g_delivered, QByteArray("\x1BTX CONTROL 7 0 3 2 1 2 2 2 25\n\x1BTX SAVESCENE 31 0 3 2 1 2 1 3 12\n"));
}
