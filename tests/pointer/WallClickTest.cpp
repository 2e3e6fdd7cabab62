// A window of the demo wall under the operator's hand: a click, or a press that shakes by a pixel
// or two, selects it and moves nothing, on the wall or on the processor; a drag moves it.
#include "ProgramFixture.h"

namespace pointertest {
namespace {

class wallClick : public ProgramFixture {
protected:
    QJsonArray SimRects()
    {
        QJsonArray rects;
        for (const QJsonValue& w : m_sim.Windows(0))
            rects.append(w[QStringLiteral("rect")]);
        return rects;
    }
    std::vector<CRect> ViewRects()
    {
        std::vector<CRect> rects;
        for (const tagWallWindow& w : Wall().m_wall.windows[0])
            rects.push_back(w.rcWindow);
        return rects;
    }
};

TEST_F(wallClick, AClickOnAWindowMovesNothing)
{
    const QJsonArray onProcessor = SimRects();
    const std::vector<CRect> onWall = ViewRects();
    // Inside the large window (screens 1 and 2), clear of its caption.
    const QPoint inside = ScreenCentre(1) + QPoint(60, 20);
    ASSERT_TRUE(m_sim.ResetCalls());

    // Each of the two windows, the small one first; then the large one with a hand that shakes
    // by a few pixels, less than the drag distance.
    m_pointer.Click(ScreenCentre(3));
    m_pointer.Click(inside);
    const int shake = QApplication::startDragDistance() * 2 / 3;
    m_pointer.MoveTo(inside + QPoint(-40, 20), 6);
    m_pointer.Press();
    m_pointer.MoveTo(inside + QPoint(-40 + shake / 2, 20 + shake / 3), 3);
    m_pointer.MoveTo(inside + QPoint(-40 + shake, 20 + shake / 2), 3);
    m_pointer.Release();

    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
    EXPECT_EQ(SimRects(), onProcessor);
    EXPECT_EQ(ViewRects(), onWall);
    const tagWallWindow& large = Wall().m_wall.windows[0][0];
    EXPECT_EQ(large.bSelected, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // A drag past the drag distance moves it, once.
    m_pointer.Drag(inside, inside + QPoint(150, 0), 20);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")) == 1; }, kWaitMs));
    EXPECT_NE(SimRects(), onProcessor);
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
