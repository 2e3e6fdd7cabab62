// The plug-in's power and input calls reaching a screen group's display wall over the group's
// link, and the wall's refusal coming back as a failure.
#include "DeviceExFixture.h"

#include "support/SimProcess.h"

#include <QByteArray>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

// The number is tied to the simulator's group 1 by MapComPort; a serial record for it is of use
// only after that.
constexpr int kPowerScreenCom = 7;

QByteArray g_powerDelivered;
// The bytes are collected outside the fixture because the callback is given no pointer to it;
// SetUp empties them for each test.
void KeepPowerBytes(int, int, int nLength, const unsigned char* pData)
{
    g_powerDelivered.append(reinterpret_cast<const char*>(pData), nLength);
}

class screenWallPower : public DeviceExTest {
protected:
    void SetUp() override
    {
        DeviceExTest::SetUp();
        g_powerDelivered.clear();
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-power.json")), {.pty = true}));
    }

    // Group 1's record: the simulator's group 1 over TCP, or over a serial line.
    void LinkGroup1(bool serial)
    {
        // Both links are made ready whichever is asked for, and calling this again replaces group
        // 1's record, so one test can go through both.
        ASSERT_TRUE(m_sim.MapComPort(kPowerScreenCom, QStringLiteral("screenWall/1")));
        ASSERT_EQ(SCREENWALL_Modify(1, ScreenLink(serial, kPowerScreenCom, m_sim.TcpPort(QStringLiteral("screenWall/1")))), 1);
    }

    SimProcess m_sim;
};

// The two bytes travel with the power command and appear in it as "02 03".
const unsigned char kGrid[] = {2, 3};

}  // namespace

TEST_F(screenWallPower, BothCallsReachTheGroupOverItsLink)
{
    for (bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "serial" : "tcp");
        LinkGroup1(serial);
        ASSERT_EQ(SCREENWALL_ControlPowerAll(1, 7, 1, kGrid, 2), 1);
        EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), QList<int>(6, 1));
        // The input is 2 over TCP and 1 over the serial line, so the second round cannot pass on
        // what the first one left behind.
        ASSERT_EQ(SCREENWALL_SelectInput(1, 9, serial ? 1 : 2), 1);
        EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), QList<int>(6, serial ? 1 : 2));
        // Each round ends with the power off, so the next one has to switch it on again by its own
        // link.
        ASSERT_EQ(SCREENWALL_ControlPowerAll(1, 7, 0, kGrid, 2), 1);
        EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), QList<int>(6, 0));
    }
    EXPECT_EQ(m_sim.ScreenCalls(1).first(), QStringLiteral("POWER 7 ON 02 03"));
}

TEST_F(screenWallPower, WithTheLoopFlagTheCallGoesToTheCallback)
{
    tagScreenDeviceConfig s;
    s.bLoopThrough = 1;
    ASSERT_EQ(SCREENWALL_Modify(2, s), 1);
    SCREENWALL_SetScreenCallBack(this, KeepPowerBytes);
    ASSERT_EQ(SCREENWALL_SelectInput(2, 7, 2), 1);
    EXPECT_EQ(g_powerDelivered, QByteArray("\x1BTX INPUT 7 2\n"));
    SCREENWALL_SetScreenCallBack(nullptr, nullptr);
    // The record and the arguments are the same as in the call that worked; only the callback is
    // gone. The bytes are not sent by another way, and the call fails.
    EXPECT_EQ(SCREENWALL_SelectInput(2, 7, 2), 0) << "nobody relays it";
}

TEST_F(screenWallPower, ARefusedProtocolBadArgumentsAndDeadLinksFail)
{
    LinkGroup1(false);
    tagScreenDeviceConfig closedPort;
    closedPort.nLinkKind = 2;
    std::strcpy(closedPort.szIP, "127.0.0.1");
    closedPort.nPort = 1;  // nobody listens there
    ASSERT_EQ(SCREENWALL_Modify(3, closedPort), 1);

    // Protocol 12 passes the library's own checks and is turned down by the wall, whose answer has
    // to come back as 0. Protocols 0 and 51 below do not get that far.
    EXPECT_EQ(SCREENWALL_ControlPowerAll(1, 12, 1, kGrid, 2), 0) << "the wall does not speak 12";
    EXPECT_EQ(SCREENWALL_SelectInput(1, 12, 1), 0);
    struct Case {
        const char* what;
        int group, protocol, on, length;
        const unsigned char* data;
    };
    // Group 1 is linked and answering, so its cases can fail only for the argument named. Group 4
    // has no record, and group 3 points at a port without a listener.
    const Case cases[] = {
        {"group 0", 0, 7, 1, 2, kGrid},          {"group 5", 5, 7, 1, 2, kGrid},
        {"protocol 0", 1, 0, 1, 2, kGrid},       {"protocol 51", 1, 51, 1, 2, kGrid},
        {"on 2", 1, 7, 2, 2, kGrid},             {"no data", 1, 7, 1, 2, nullptr},
        {"negative length", 1, 7, 1, -1, kGrid}, {"no link kind", 4, 7, 1, 2, kGrid},
        {"nobody at the port", 3, 7, 1, 2, kGrid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCREENWALL_ControlPowerAll(c.group, c.protocol, c.on, c.data, c.length), 0) << c.what;
    EXPECT_EQ(SCREENWALL_SelectInput(1, 7, 0), 0) << "input 0";
    // One of the cases asked for power on with nearly everything right, so six zeros confirm that
    // a refused call switches nothing.
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), QList<int>(6, 0));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_ControlPowerAll")), 1) << "only protocol 12 was sent";
}
