// The SDI matrix view under the operator's hand: the demo's SDI controller chosen in the
// controller box shows its view; an input port dragged onto an output port switches it there on
// the matrix; released over another program's window, or ended by Escape, it switches nothing;
// the mouse is free afterwards.
#include "ProgramFixture.h"

#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "ui/RibbonComboBox.h"

#include <functional>

namespace pointertest {
namespace {

constexpr uint kControllerCombo = 33337;
constexpr int kSdiController = 2;

class sdiPortDrag : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The operator picks the SDI matrix in the controller box; the frame connects to it.
        m_frame->ActivateCategory(0);
        auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(kControllerCombo));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->SelectItem(QStringLiteral("SDI matrix")));
        QSignalSpy connected(m_frame, &CMainFrame::connectFinished);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kControllerCombo));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !connected.isEmpty(); }, kWaitMs)) << "no connect to the SDI matrix";
        ASSERT_EQ(connected.takeFirst().at(0).toInt(), 1);
        ASSERT_EQ(g_nProcessorType, 6);
        m_view = m_frame->GetSdiView();
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_view->IsLaidOut() && m_view->isVisible(); }, kWaitMs))
            << "the SDI view did not show";
        ASSERT_EQ(Inputs().GetPorts().size(), 16u);
        ASSERT_EQ(Outputs().GetPorts().size(), 24u);
    }

    CInputPanel& Inputs() const { return *m_view->GetInputPanel(); }
    COutputPanel& Outputs() const { return *m_view->GetOutputPanel(); }
    static QPoint PortCentre(const CSdiPortPanel& panel, int port)
    {
        const tagPortCell& cell = *panel.FindPort(port);
        const CPoint scroll = panel.GetScrollPosition();
        return panel.viewport()->mapToGlobal(
            QPoint(cell.rcCell.left + panel.GetPictureSize().width() / 2 - scroll.x,
                   cell.rcCell.top + panel.GetPictureSize().height() / 2 - scroll.y));
    }
    // Whether the matrix itself (read back) routes the input to the output.
    static bool MatrixRoutes(int input, int output)
    {
        std::vector<_SDI_MATRIX_ITEM> items;
        if (!SDI_MATRIX_GetInputOutputMap(g_lDeviceHandle, items))
            return false;
        for (const _SDI_MATRIX_ITEM& item : items)
            if (item.nInput == input && item.nOutput == output)
                return true;
        return false;
    }

    CSDIMatrixFormView* m_view = nullptr;
};

TEST_F(sdiPortDrag, AnInputDroppedOnAnOutputIsSwitchedThere)
{
    // The press on an unselected input selects it; the next press on it drags.
    m_pointer.Click(PortCentre(Inputs(), 9));
    ASSERT_EQ(Inputs().GetPortState(9), kPortSelected);
    EXPECT_EQ(Outputs().GetPortState(10), kPortSelected) << "where input 9 goes";

    m_pointer.MoveTo(PortCentre(Inputs(), 9), 4);
    m_pointer.Press();
    m_pointer.MoveTo(PortCentre(Inputs(), 9) + QPoint(20, 0), 6);
    ASSERT_TRUE(Inputs().IsDragging());
    EXPECT_NE(Inputs().GetDragImage(), nullptr);
    m_pointer.MoveTo(PortCentre(Outputs(), 20), 40);
    m_pointer.Release();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Inputs().IsDragging(); }, kWaitMs));
    EXPECT_EQ(Inputs().GetDragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(MatrixRoutes(9, 20));
    EXPECT_EQ(Outputs().GetPortState(20), kPortSelected);
    ExpectAClickReachesTheRibbon();
}

TEST_F(sdiPortDrag, ADragEndedOffTheOutputsSwitchesNothing)
{
    m_pointer.Click(PortCentre(Inputs(), 2));
    ASSERT_EQ(Inputs().GetPortState(2), kPortSelected);
    const CSDIMatrixRouting::RouteMap routes = CSDIMatrixRouting::GetInstance().GetRoutes();
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"released over another program's window on an output",
         [&] {
             const QPoint at = PortCentre(Outputs(), 12);
             m_pointer.OpenForeignWindow(QRect(at - QPoint(30, 30), QSize(60, 60)));
             m_pointer.MoveTo(at, 30);
             m_pointer.Release();
         }},
        {"Escape over an output", [&] {
             m_pointer.MoveTo(PortCentre(Outputs(), 13), 30);
             m_pointer.Key("Escape");
             EXPECT_FALSE(Inputs().IsDragging());
             EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
             m_pointer.Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pointer.MoveTo(PortCentre(Inputs(), 2), 4);
        m_pointer.Press();
        m_pointer.MoveTo(PortCentre(Inputs(), 2) + QPoint(20, 0), 6);
        ASSERT_TRUE(Inputs().IsDragging());
        c.end();
        // A loaded machine may hand the program the end of the gesture late.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Inputs().IsDragging(); }, kWaitMs));
        EXPECT_EQ(Inputs().GetDragImage(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(CSDIMatrixRouting::GetInstance().GetRoutes(), routes);
        EXPECT_FALSE(MatrixRoutes(2, 12));
        EXPECT_FALSE(MatrixRoutes(2, 13));
        Activate(m_frame);
    }
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
