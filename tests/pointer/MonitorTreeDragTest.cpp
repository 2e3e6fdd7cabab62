// A matrix input dragged from the monitor tree by the operator's hand onto an empty screen: the
// matrix switches it to the output cabled to a processor input no window shows, and a window of
// that input opens on the screen; released over the tree itself nothing is switched.
#include "ProgramFixture.h"

#include "sources/MonitorTree.h"
#include "sources/SignalSourceTree.h"

namespace pointertest {
namespace {

constexpr int kMatrix = 1;
constexpr int kMatrixAddress = 2;
// Matrix output 10 is cabled to processor input 2, which no window of the wall shows.
constexpr int kCabledOutput = 10;
constexpr int kCabledInput = 2;

class monitorTreeDrag : public ProgramFixture {
protected:
    void Configure() override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigureAMatrixCabledToTheProcessor(kMatrix, kMatrixAddress, kCabledOutput, kCabledInput));
    }
    CMonitorTree& Tree() { return m_frame->m_wndNavigationBar.m_wndMonitorTree; }
    int Crosspoint(int output) { return m_sim.Crosspoint(kMatrixAddress, output); }
    QTreeWidgetItem* MatrixInput(const QString& name)
    {
        Tree().expandAll();
        const QList<QTreeWidgetItem*> found = Tree().findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(monitorTreeDrag, AMatrixInputDroppedOnAnEmptyScreenOpensItThroughTheMatrix)
{
    // The operator picks a processor input in the source tree first: the window the drop opens
    // is one of a processor input.
    CSignalSourceTree& sources = m_frame->m_wndNavigationBar.m_wndSourceTree;
    const QList<QTreeWidgetItem*> lobby =
        sources.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(lobby.size(), 1);
    m_pointer.Click(ItemCentre(sources, lobby.first()));

    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kMonitorPage));
    QTreeWidgetItem* input = MatrixInput(QStringLiteral("Input 12"));
    ASSERT_NE(input, nullptr) << "no matrix input 12 in the monitor tree";
    const QPoint from = ItemCentre(Tree(), input);
    const std::vector<int> cards = SimCards();

    // Released over the tree itself, nothing is switched.
    m_pointer.Drag(from, from + QPoint(20, 40), 10);
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Crosspoint(kCabledOutput), 0);
    EXPECT_EQ(SimCards(), cards);

    m_pointer.MoveTo(ItemCentre(Tree(), input), 4);
    m_pointer.Press();
    m_pointer.MoveTo(from + QPoint(30, 0), 6);
    ASSERT_TRUE(Tree().IsDragging());
    m_pointer.MoveTo(ScreenCentre(5), 40);
    m_pointer.Release();
    EXPECT_FALSE(Tree().IsDragging());
    EXPECT_EQ(Tree().DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Crosspoint(kCabledOutput) == 12; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimCards().size() == cards.size() + 1; }, kWaitMs));
    EXPECT_EQ(SimCards().back(), kCabledInput);
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
