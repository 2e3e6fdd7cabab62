// A window drawn with the monitor tree in front, against the simulator: the matrix switcher
// takes the switch over its own link and the processor opens the window on the input the
// matrix output is cabled to.

#include "MatrixSimFixture.h"

namespace walltest {
namespace {

class monitorRouteSim : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        StartSim(QStringLiteral(R"([{"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}])"),
                 QStringLiteral("[]"));
        // Output 9 of matrix 1 is cabled to processor input 3.
        Wire(3, 0, kMatrix, 9);
        commands.nNavPageKind = 2;
        commands.nSelectedMatrix = kMatrix;
        commands.nSelectedMatrixInput = 14;
    }
};

}  // namespace

TEST_F(monitorRouteSim, AWindowDrawnFromTheMonitorTreeSwitchesTheMatrixAndOpensOnTheWiredInput)
{
    Drag({200, 200}, {400, 350}, {{300, 280}});
    const QJsonArray windows = m_sim.Windows(0);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].toObject().value("card").toInt(), 3);
    EXPECT_EQ(Crosspoint(9), 14);
    EXPECT_EQ(commands.matrices.mapRoutes[1][9], 14);
}

}  // namespace walltest
