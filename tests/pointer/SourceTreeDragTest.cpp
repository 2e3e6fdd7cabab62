// The source tree's drag as the operator's hand makes it in the demo: an input dragged onto an
// empty screen opens its window on the processor, and the mouse is free afterwards; released
// anywhere but on the wall, or ended by Escape or another program taking the focus, it opens
// nothing and leaves the mouse free.
#include "ProgramFixture.h"

#include "sources/SignalSourceTree.h"

#include <QLabel>

#include <functional>

namespace pointertest {
namespace {

class sourceTreeDrag : public ProgramFixture {
protected:
    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }
    QPoint Lobby()
    {
        const QList<QTreeWidgetItem*> found =
            Tree().findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() != 1) {
            ADD_FAILURE() << "no Lobby camera in the source tree";
            return {};
        }
        return ItemCentre(Tree(), found.first());
    }
    void ExpectTheDragEnded()
    {
        EXPECT_FALSE(Tree().IsDragging());
        EXPECT_EQ(Tree().DragImage(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
};

TEST_F(sourceTreeDrag, AnInputDroppedOnAnEmptyScreenOpensThere)
{
    // Screen 6 is empty.
    m_pointer.MoveTo(Lobby(), 4);
    m_pointer.Press();
    m_pointer.MoveTo(Lobby() + QPoint(40, 0), 8);
    ASSERT_TRUE(Tree().IsDragging());
    ASSERT_NE(Tree().DragImage(), nullptr);
    m_pointer.MoveTo(ScreenCentre(6), 40);
    // The picture follows the pointer all the way.
    EXPECT_EQ(Tree().DragImage()->pos(), ScreenCentre(6) - QPoint(4, 4));
    m_pointer.Release();
    ExpectTheDragEnded();
    ASSERT_TRUE(QTest::qWaitFor([this] { return SimCards().size() == 4; }, kWaitMs));
    EXPECT_EQ(SimCards().back(), 2);
    EXPECT_EQ(Wall().m_wall.windows[0].size(), 4u);

    ExpectAClickReachesTheRibbon();
}

TEST_F(sourceTreeDrag, AReleaseAnywhereButTheWallOpensNothing)
{
    // Room beside the program's window where no window is.
    const QRect narrower(0, 0, kScreenWidth - 200, kScreenHeight);
    m_frame->setGeometry(narrower);
    // Once the X server has the window there, the program has its word of it to read; reading
    // the pointer's next receipt it has read that too, and laid its window out anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pointer.WindowOnScreen(m_frame->winId()) == narrower; }, kWaitMs))
        << "the window did not move";
    m_pointer.Sync();
    const QPoint bare(kScreenWidth - 100, kScreenHeight / 2);
    const std::vector<int> cards = SimCards();
    const std::size_t windows = Wall().m_wall.windows[0].size();
    struct Case {
        const char* name;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"over another program's window on the wall",
         [&] {
             const QPoint at = ScreenCentre(6);
             m_pointer.OpenForeignWindow(QRect(at - QPoint(60, 40), QSize(120, 80)));
             m_pointer.MoveTo(at, 30);
             m_pointer.Release();
         }},
        {"over no window at all",
         [&] {
             m_pointer.MoveTo(bare, 30);
             m_pointer.Release();
         }},
        {"over the ribbon",
         [&] {
             m_pointer.MoveTo(GlobalCentre(RibbonButton(kDisconnectButton)) + QPoint(0, 30), 20);
             m_pointer.Release();
         }},
        {"over the tree itself",
         [&] {
             m_pointer.MoveTo(Lobby() + QPoint(0, 60), 10);
             m_pointer.Release();
         }},
        {"Escape on the way, then over the wall",
         [&] {
             m_pointer.MoveTo(ScreenCentre(6) - QPoint(100, 0), 20);
             m_pointer.Key("Escape");
             ExpectTheDragEnded();
             m_pointer.MoveTo(ScreenCentre(6), 10);
             m_pointer.Release();
         }},
        {"another program taking the focus on the way, then over the wall",
         [&] {
             m_pointer.FocusForeignWindow(m_pointer.OpenForeignWindow(QRect(bare - QPoint(40, 40), QSize(80, 80))));
             EXPECT_TRUE(QTest::qWaitFor(
                 [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, kWaitMs));
             ExpectTheDragEnded();
             m_pointer.MoveTo(ScreenCentre(6), 20);
             m_pointer.Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pointer.MoveTo(Lobby(), 4);
        m_pointer.Press();
        m_pointer.MoveTo(Lobby() + QPoint(40, 0), 8);
        ASSERT_TRUE(Tree().IsDragging());
        c.release();
        ExpectTheDragEnded();
        EXPECT_EQ(SimCards(), cards);
        EXPECT_EQ(Wall().m_wall.windows[0].size(), windows);
    }
    Activate(m_frame);
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
