// Switching on the SDI matrix view against the simulator's SDI line (16 inputs, 24 outputs): a
// block of inputs dragged onto an output port where it fits, a double click on an output, and
// the reset of ticked outputs; what the processor refuses changes neither the model nor the ports.
#include "SdiViewFixture.h"

#include "ui/PopupMenu.h"

#include <QAction>
#include <QMenu>

namespace sditest {
namespace {

class sdiPortSwitching : public SdiViewTest {
protected:
    void SetUp() override
    {
        SdiViewTest::SetUp();
        if (HasFatalFailure())
            return;
        UseSim();
    }

    // The centre of an output port's picture on the screen: a drop there puts the block's first
    // port (pressed at its centre) on that port.
    QPoint OutputGlobal(int port) { return SdiGlobal(Outputs(), SdiPortCentre(Outputs(), port)); }

    // The inputs first..last selected by a band, then pressed at the first and dropped on the
    // output port. A click on input 15 (which feeds nothing) first lets the band replace the
    // selection whatever came before.
    void DragBlock(int first, int last, int output)
    {
        SdiClick(Inputs(), SdiPortCentre(Inputs(), 15));
        SdiBandOver(Inputs(), first, last);
        SdiDragTo(Inputs(), SdiPortCentre(Inputs(), first), OutputGlobal(output));
    }

    int Switches() { return sim.CallCount(QStringLiteral("SDI_MATRIX_Switch")); }
};

TEST_F(sdiPortSwitching, ABlockOfInputsLandsWhereItFitsTheRowAndTheOutputs)
{
    const auto before = SimRoutes();
    // Inputs 1 to 3 from output 7 would run over the row's end.
    DragBlock(1, 3, 7);
    EXPECT_EQ(Switches(), 0);
    EXPECT_FALSE(Inputs().IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Inputs().GetDragImage(), nullptr);

    SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 1), OutputGlobal(6));
    EXPECT_EQ(Switches(), 1);
    const auto after = SimRoutes();
    for (const auto& [input, output] : {std::pair{1, 6}, std::pair{2, 7}, std::pair{3, 8}})
        EXPECT_NE(std::find(after.begin(), after.end(), std::pair{input, output}), after.end())
            << input << " -> " << output;
    EXPECT_TRUE(Routing().HasRoute(2, 7));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), (std::vector<int>{6, 7, 8}));

    // A block of two rows on the last output row would leave the outputs.
    DragBlock(1, 10, 17);
    EXPECT_EQ(Switches(), 1);
    // Dropped off the output panel: nothing.
    SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 1), Inputs().viewport()->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(Switches(), 1);
    EXPECT_NE(SimRoutes(), before);
}

TEST_F(sdiPortSwitching, OneInputDroppedShowsAllItsOutputs)
{
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 9));
    SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 9), OutputGlobal(20));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), (std::vector<int>{10, 20}));
    EXPECT_TRUE(Routing().HasRoute(9, 20));
}

TEST_F(sdiPortSwitching, ARefusedBlockMarksNothing)
{
    ASSERT_TRUE(sim.Refuse(QStringLiteral("SDI_MATRIX_Switch")));
    const CSDIMatrixRouting::RouteMap routes = Routing().GetRoutes();
    DragBlock(1, 10, 5);
    EXPECT_EQ(Switches(), 1);
    EXPECT_TRUE(SdiPortsIn(Outputs(), kPortSelected).empty());
    EXPECT_EQ(Routing().GetRoutes(), routes);
}

TEST_F(sdiPortSwitching, ADoubleClickSwitchesTheSelectedInputOntoTheOutput)
{
    // Without a selected input nothing changes.
    const std::map<int, tagPortCell> ports = Outputs().GetPorts();
    SdiDoubleClick(Outputs(), SdiPortCentre(Outputs(), 12));
    EXPECT_EQ(Switches(), 0);
    EXPECT_EQ(Outputs().GetPorts(), ports);

    SdiClick(Inputs(), SdiPortCentre(Inputs(), 2));
    SdiDoubleClick(Outputs(), SdiPortCentre(Outputs(), 12));
    EXPECT_EQ(Switches(), 1);
    const auto routes = SimRoutes();
    EXPECT_NE(std::find(routes.begin(), routes.end(), std::pair{2, 12}), routes.end());
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), (std::vector<int>{3, 12}));

    // Refused: the port keeps its look and the model its routes.
    ASSERT_TRUE(sim.Refuse(QStringLiteral("SDI_MATRIX_Switch")));
    SdiDoubleClick(Outputs(), SdiPortCentre(Outputs(), 13));
    EXPECT_EQ(Outputs().GetPortState(13), kPortClosed);
    EXPECT_FALSE(Routing().HasRoute(2, 13));
}

TEST_F(sdiPortSwitching, TheResetDisconnectsTheTickedBlockOrThePortUnderTheCursor)
{
    std::vector<std::vector<int>> offered;
    const PopupMenuHandler saved = SetPopupMenuHandler([&](QMenu& menu, const QPoint&) {
        std::vector<int> commands;
        for (const QAction* action : menu.actions())
            commands.push_back(action->data().toInt());
        offered.push_back(commands);
        return CSdiPortPanel::ID_RESET_CHANNEL;
    });

    SdiBandOver(Outputs(), 1, 2);
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 2));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], std::vector<int>{CSdiPortPanel::ID_RESET_CHANNEL});
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortClosed).size(), 21u);
    EXPECT_EQ(Outputs().GetPortState(1), kPortClosed);
    EXPECT_EQ(Outputs().GetPortState(2), kPortClosed);
    EXPECT_FALSE(Routing().HasRoute(1, 1));
    EXPECT_FALSE(Routing().HasRoute(1, 2));
    EXPECT_EQ(SimRoutes(), (std::vector<std::pair<int, int>>{{2, 3}, {9, 10}, {16, 24}}));

    // Nothing ticked: the port under the cursor.
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 10));
    EXPECT_EQ(Outputs().GetPortState(10), kPortClosed);
    EXPECT_EQ(SimRoutes(), (std::vector<std::pair<int, int>>{{2, 3}, {16, 24}}));

    // Refused: the port and the route stay.
    ASSERT_TRUE(sim.Refuse(QStringLiteral("SDI_MATRIX_Switch")));
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 3));
    EXPECT_EQ(Outputs().GetPortState(3), kPortNormal);
    EXPECT_TRUE(Routing().HasRoute(2, 3));
    SetPopupMenuHandler(saved);
}

}  // namespace
}  // namespace sditest
