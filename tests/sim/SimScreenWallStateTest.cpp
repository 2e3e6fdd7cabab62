// The display wall's screens under the plug-in's range calls: a control reaches the screens of
// its rectangle, display memories keep and put back their states, and malformed calls are
// refused without changing anything.
#include "devices/deviceex/DeviceExWire.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTcpSocket>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::SimScenario;

namespace {

constexpr int kStateWaitMs = 5000;

class screenWallState : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("screen-commands.json")))); }

    // One call of the plug-in to group 1 and the wall's answer line.
    QByteArray Call(const std::string& text)
    {
        if (m_group.state() != QAbstractSocket::ConnectedState) {
            m_group.connectToHost(QStringLiteral("127.0.0.1"), m_sim.TcpPort(QStringLiteral("screenWall/1")));
            if (!m_group.waitForConnected(kStateWaitMs))
                return {};
        }
        m_group.write(QByteArray::fromStdString(deviceex::wire::ScreenCall(text)));
        QDeadlineTimer deadline(kStateWaitMs);
        while (!m_group.canReadLine() && m_group.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        return m_group.readLine().trimmed();
    }
    QList<int> Inputs() { return m_sim.ScreenValues(1, QStringLiteral("input")); }
    QList<int> Power() { return m_sim.ScreenValues(1, QStringLiteral("power")); }
    QJsonArray Scenes()
    {
        const QJsonArray groups = m_sim.RoleState(QStringLiteral("screenWall")).value(QStringLiteral("groups")).toArray();
        return groups.first().toObject().value(QStringLiteral("scenes")).toArray();
    }

    SimProcess m_sim;
    QTcpSocket m_group;
};

}  // namespace

TEST_F(screenWallState, MemoriesPutBackOnlyTheScreensOfTheCallsRangeThatTheyHold)
{
    // Row 1 on input 2 and on; memory 4 keeps row 1 only.
    ASSERT_EQ(Call("CONTROL 7 0 3 2 1 1 1 3 2"), "OK");
    ASSERT_EQ(Call("CONTROL 7 0 3 2 1 1 1 3 24"), "OK");
    ASSERT_EQ(Call("SAVESCENE 31 0 3 2 1 1 1 3 4"), "OK");
    ASSERT_EQ(Call("CONTROL 7 0 3 2 1 2 1 3 5"), "OK");
    ASSERT_EQ(Call("CONTROL 7 0 3 2 1 2 1 3 25"), "OK");
    EXPECT_EQ(Inputs(), QList<int>(6, 5));
    // Called for columns 2..3 of both rows: screens 2 and 3 come back, 1 is outside the call,
    // 5 and 6 are not in the memory.
    ASSERT_EQ(Call("CALLSCENE 31 0 3 2 1 2 2 3 4"), "OK");
    EXPECT_EQ(Inputs(), (QList<int>{5, 2, 2, 5, 5, 5}));
    EXPECT_EQ(Power(), (QList<int>{0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Scenes(), QJsonArray{4});
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_GeneralControls")), 4);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_SaveScene")), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SCREENWALL_CallScene")), 1);
}

TEST_F(screenWallState, MalformedOrForeignCallsAreRefusedAndChangeNothing)
{
    ASSERT_EQ(Call("SAVESCENE 31 0 3 2 1 2 1 3 1"), "OK");
    const char* const calls[] = {
        "CONTROL 9 0 3 2 1 1 1 1 4",      // a protocol the group does not list
        "CONTROL 7 0 2 3 1 1 1 1 4",      // another grid
        "CONTROL 7 0 3 2 1 3 1 1 4",      // row 3 of 2
        "CONTROL 7 0 3 2 2 1 1 1 4",      // rows the wrong way round
        "CONTROL 7 0 3 2 1 1 0 1 4",      // column 0
        "CONTROL 7 0 3 2 1 1 1 1 22",     // no such control
        "CONTROL 7 0 3 2 1 1 1 1",        // one number short
        "CONTROL 7 0 3 2 1 1 1 1 4 4",    // one too many
        "CONTROL 7 0 3 2 1 1 1 1 +4",
        "CALLSCENE 31 0 3 2 1 2 1 3 2",   // never saved
        "SAVESCENE 31 0 3 2 1 2 1 3 257",
        "CALLSCENE 31 0 3 2 1 2 1 3 0",
    };
    for (const char* call : calls)
        EXPECT_TRUE(Call(call).startsWith("ER")) << call;
    EXPECT_EQ(Inputs(), QList<int>(6, 0));
    EXPECT_EQ(Scenes(), QJsonArray{1});
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("SCREENWALL_GeneralControls")));
    EXPECT_TRUE(Call("CONTROL 7 0 3 2 1 1 1 1 4").startsWith("ER"));
    EXPECT_EQ(Inputs(), QList<int>(6, 0));
}
