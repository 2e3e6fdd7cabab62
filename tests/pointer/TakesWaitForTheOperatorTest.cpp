// A list read in the background comes back while the operator's hand is on the wall: the
// unread-group retry's read of the wall's group lands while a window is dragged, while the window
// menu shows and while "属性" is open. It waits until the hand lets go, so the move, the Close and
// the edit go to the window the operator took, and the wall ends as the processor lists it. The
// read is made to land then by the simulator: a Refresh whose read it refuses leaves the group to
// the retry, whose first read it holds back long enough for the hand to take hold first.
#include "RetryReadFixture.h"

#include "support/ModalScript.h"
#include "ui/CommandRouter.h"
#include "wall/commands/WindowProp.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <vector>

namespace pointertest {
namespace takeswaitfortheoperatortest {

// The demo wall's window of Weather map on screen 3, and screen 6 below it in wall pixels.
constexpr int kWeatherMap = 1;
constexpr int kScreen6[4] = {3840, 1080, 5759, 2159};

class takesWaitForTheOperator : public RetryReadFixture {
protected:
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }
    // The window menu opened on the window's body: where its item of that command is.
    void OpenWindowMenu(int pos, unsigned command, QPoint* item)
    {
        QMenu* menu = RightClickForMenu(Body(pos), kWaitMs);
        ASSERT_NE(menu, nullptr)
            << "no window menu " << m_sim.CallOrder().mid(m_sim.CallOrder().size() - 25).join(QStringLiteral(" ")).toStdString()
            << " selected " << (Find(pos) ? Find(pos)->bSelected : -1) << " unread " << bool(CWallChanges::Get().Unread(0));
        QAction* action = CWallContextMenus::FindAction(*menu, command);
        ASSERT_NE(action, nullptr);
        *item = menu->mapToGlobal(menu->actionGeometry(action).center());
    }

    // The window selected by a click, and the retry's read on its way.
    void SelectThenStartARetryRead(int pos)
    {
        m_pointer.Click(Body(pos));
        ASSERT_EQ(Find(pos)->bSelected, 1);
        ASSERT_NO_FATAL_FAILURE(StartARetryReadHeldBack());
        ASSERT_NE(Find(pos), nullptr);
        ASSERT_EQ(Find(pos)->bSelected, 1) << "the refused Refresh changed the wall";
    }

    void ExpectTheWallAsTheProcessorListsIt()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ViewList() == m_sim.WindowsById(0) && !CWallChanges::Get().Unread(0); }, kWaitMs));
        EXPECT_EQ(ViewList(), m_sim.WindowsById(0));
        EXPECT_FALSE(Wall().HoldsReadOf(0));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

};

TEST_F(takesWaitForTheOperator, AWindowDraggedAsTheReadComesBackIsMovedWhereItIsLetGo)
{
    ASSERT_NO_FATAL_FAILURE(StartARetryReadHeldBack());
    const int moves = Moves();
    const QPoint from = Body(kWeatherMap);
    m_pointer.MoveTo(from, 4);
    m_pointer.Press();
    m_pointer.MoveTo(from + QPoint(-20, 20), 4);
    ASSERT_TRUE(TheRetrysReadCameBack());
    m_pointer.MoveTo(ScreenCentre(6), 8);
    m_pointer.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "the release sent no move";
    const QJsonArray rect = m_sim.Window(kWeatherMap)[QStringLiteral("rect")].toArray();
    ASSERT_EQ(rect.size(), 4);
    const int x = (rect[0].toInt() + rect[2].toInt()) / 2;
    const int y = (rect[1].toInt() + rect[3].toInt()) / 2;
    EXPECT_TRUE(x > kScreen6[0] && x < kScreen6[2] && y > kScreen6[1] && y < kScreen6[3])
        << "the processor has the window at " << x << "," << y;
    ExpectTheWallAsTheProcessorListsIt();
}

TEST_F(takesWaitForTheOperator, CloseChosenAsTheReadComesBackClosesTheWindowTheMenuWasOpenedOn)
{
    ASSERT_NO_FATAL_FAILURE(SelectThenStartARetryRead(kWeatherMap));
    QPoint close;
    ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kWeatherMap, wallmenu::kCloseWindow, &close));
    ASSERT_TRUE(TheRetrysReadCameBack());
    m_pointer.Click(close);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.Window(kWeatherMap).isEmpty(); }, kWaitMs))
        << "the window chosen is still open";
    EXPECT_EQ(m_sim.Windows(0).size(), 2) << "another window was closed";
    ExpectTheWallAsTheProcessorListsIt();
}

TEST_F(takesWaitForTheOperator, PropertiesOpenAsTheReadComesBackEditTheWindowTheyOpenedFor)
{
    // The read comes back while the window menu shows, and still waits while "属性", its command,
    // is open: the menu holds the wall until its command has returned. Or "属性" is reached
    // without the menu (a command of the view's, as the keyboard gives it), and the read comes back
    // while it is open: the dialog holds the wall itself.
    struct Case {
        const char* name;
        bool bByMenu;
    };
    const Case cases[] = {{"by the window menu, the read back while it shows", true},
                          {"without the menu, the read back while it is open", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bByMenu) {
            // The window where the processor has it again, as the demo starts it.
            ASSERT_TRUE(m_sim.Load(testsupport::Fixture(QStringLiteral("pointer/fixtures/wall.json"))));
            m_frame->ReloadGroupWindows();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ViewList() == m_sim.WindowsById(0); }, kWaitMs));
        }
        ASSERT_NO_FATAL_FAILURE(SelectThenStartARetryRead(kWeatherMap));
        const int moves = Moves();
        QPoint properties;
        if (c.bByMenu) {
            ASSERT_NO_FATAL_FAILURE(OpenWindowMenu(kWeatherMap, wallmenu::kWindowProperties, &properties));
            ASSERT_TRUE(TheRetrysReadCameBack());
        }
        // The dialog: the read is held while it is open, then the window goes down a screen by
        // its top, and OK.
        testsupport::ModalScript script;
        script.Then<CWindowProp>([&](CWindowProp* d) {
            if (!QTest::qWaitForWindowExposed(d, kWaitMs)) {
                ADD_FAILURE() << "the dialog never showed";
                d->reject();
                return;
            }
            if (c.bByMenu)
                EXPECT_TRUE(Wall().HoldsReadOf(0) && CWallChanges::Get().Unread(0)) << "the read was taken before the dialog";
            else
                EXPECT_TRUE(TheRetrysReadCameBack());
            auto* window = d->findChild<QLineEdit*>(QStringLiteral("id1200"));
            auto* top = d->findChild<QLineEdit*>(QStringLiteral("id1202"));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("id1288"));
            if (!window || !top || !ok) {
                ADD_FAILURE() << "no window number, top or OK";
                d->reject();
                return;
            }
            EXPECT_EQ(window->text(), QString::number(kWeatherMap));
            top->setText(QString::number(kScreen6[1]));
            m_pointer.Click(GlobalCentre(ok));
        });
        if (c.bByMenu)
            m_pointer.Click(properties);
        else
            Wall().ViewCommands().SendCommand(wallmenu::kWindowProperties);
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.Done() == 1 && !QApplication::activeModalWidget(); }, kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "OK sent nothing";
        EXPECT_EQ(m_sim.WindowsById(0)[kWeatherMap],
                  (std::vector<int>{3, kScreen6[0], kScreen6[1], kScreen6[2], kScreen6[3]}));
        ExpectTheWallAsTheProcessorListsIt();
    }
}

}  // namespace takeswaitfortheoperatortest
}  // namespace pointertest
