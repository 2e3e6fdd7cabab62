// The display walls' screens as the simulator keeps them: the plug-in's power and input calls
// switch every screen of a group's grid, in a protocol the group lists only.
#include "devices/deviceex/DeviceExWire.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

constexpr int kPowerWaitMs = 5000;

// Sends the plug-in's calls to group 1 over one connection and then compares the values kept for
// its screens. Call waits for the answer line, so the state can be read straight afterwards
// without polling.
class screenWallPower : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-power.json")))); }

    // One call of the plug-in to group 1 and the wall's answer line.
    QByteArray Call(const std::string& call)
    {
        // Connects on first use. A failed connection returns an empty line, which matches neither
        // OK nor ER.
        if (m_group.state() != QAbstractSocket::ConnectedState) {
            m_group.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("screenWall/1")));
            if (!m_group.waitForConnected(kPowerWaitMs))
                return {};
        }
        m_group.write(QByteArray::fromStdString(call));
        // A single deadline for the whole line, however many pieces it comes in.
        QDeadlineTimer deadline(kPowerWaitMs);
        while (!m_group.canReadLine() && m_group.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        return m_group.readLine().trimmed();
    }

    SimProcess m_sim;
    QTcpSocket m_group;
};

using Values = QList<int>;

}  // namespace

TEST_F(screenWallPower, PowerAndInputCallsSetEveryScreenOfTheGrid)
{
    // Six entries of 0, one for each screen of the grid; the parentheses make it a count and a
    // value, not a list of two numbers.
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Values(6, 0));
    const unsigned char grid[] = {2, 3};
    using deviceex::wire::InputCall;
    using deviceex::wire::PowerCall;
    EXPECT_EQ(Call(PowerCall(7, true, grid, 2)), "OK");
    EXPECT_EQ(Call(InputCall(9, 2)), "OK");
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Values(6, 1));
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), Values(6, 2));
    // The two grid bytes appear as two-digit data, "02 03". The calls are kept in the order they
    // were made.
    EXPECT_EQ(m_sim.ScreenCalls(1), (QStringList{QStringLiteral("POWER 7 ON 02 03"), QStringLiteral("INPUT 9 2")}));
    EXPECT_EQ(m_sim.ScreenValues(2, QStringLiteral("power")), Values(4, 0)) << "group 2 heard nothing";

    // Without grid bytes the call must still reach all six screens.
    EXPECT_EQ(Call(PowerCall(7, false, nullptr, 0)), "OK");
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Values(6, 0));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_ControlPowerAll")), 2);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_SelectInput")), 1);
}

TEST_F(screenWallPower, AnUnlistedProtocolABadCallOrAFaultIsRefusedAndChangesNothing)
{
    using deviceex::wire::ScreenCall;
    // Apart from the unlisted protocols 12 and 8, the faults are in the arguments: input 0, a
    // number with a sign, a word that is neither state, one-digit data, and a protocol that is no
    // number.
    const char* const calls[] = {
        "POWER 12 ON 02 03",  // the group speaks 7 and 9
        "INPUT 8 1",
        "INPUT 7 0",
        "INPUT 7 +2",
        "POWER 7 MAYBE",
        "POWER 7 ON 2 3",  // data bytes are two digits
        "POWER x ON",
    };
    for (const char* call : calls)
        EXPECT_TRUE(Call(ScreenCall(call)).startsWith("ER")) << call;
    // The call that follows is valid and names a listed protocol, so its ER is due to the fault
    // alone.
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SCREENWALL_ControlPowerAll")));
    EXPECT_TRUE(Call(ScreenCall("POWER 7 ON")).startsWith("ER"));
    // The screens start at 0, so one refused call taking effect would show here.
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("power")), Values(6, 0));
    EXPECT_EQ(m_sim.ScreenValues(1, QStringLiteral("input")), Values(6, 0));
}

TEST_F(screenWallPower, AGridNeedsBothSidesWithinFifteen)
{
    // In turn: a side missing, a side of 16, protocol 51, and a protocol given as text instead of
    // a number.
    const char* const bad[] = {
        R"({"screenWall": {"groups": [{"group": 1, "cols": 3}]}})",
        R"({"screenWall": {"groups": [{"group": 1, "cols": 16, "rows": 1}]}})",
        R"({"screenWall": {"groups": [{"group": 1, "protocols": [51]}]}})",
        R"({"screenWall": {"groups": [{"group": 1, "protocols": ["7"]}]}})",
    };
    testsupport::TempFolder folder;
    for (const char* json : bad) {
        ASSERT_TRUE(folder.Write(QStringLiteral("bad.json"), json));
        // The simulator is already running its own scenario; each bad one must be turned down when
        // loaded. The same file name is rewritten for each case.
        EXPECT_FALSE(m_sim.Load(folder.File(QStringLiteral("bad.json")))) << json;
    }
}
