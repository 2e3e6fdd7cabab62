// A list read in the background comes back while the operator's hand is on the wall: the
// unread-group retry's read of the wall's group lands while a window is dragged, while the window
// menu shows and while "属性" is open. It waits until the hand lets go, so the move, the Close and
// the edit go to the window the operator took, and the wall ends as the processor lists it. The
// read is made to land then by the simulator: a Refresh whose read it refuses leaves the group to
// the retry, whose first read it holds back long enough for the hand to take hold first.
#include "ProgramFixture.h"

#include "support/ModalScript.h"
#include "ui/CommandRouter.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WindowProp.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <map>
#include <vector>

namespace pointertest {
namespace takeswaitfortheoperatortest {

// The demo wall's window of Weather map on screen 3, and screen 6 below it in wall pixels.
constexpr int kWeatherMap = 1;
constexpr int kScreen6[4] = {3840, 1080, 5759, 2159};
// How long the simulator holds the retry's read back: the hand takes hold within it, however slow
// a busy machine makes the hand. The processor library waits longer for it.
constexpr int kReadHeldBackMs = 5000;
constexpr int kReplyWaitMs = 30000;
constexpr unsigned kRetrySecondMs = 10;

// window number -> input and rectangle in wall pixels, as the simulator's WindowsById gives them.
using WallList = std::map<int, std::vector<int>>;

class takesWaitForTheOperator : public ProgramFixture {
protected:
    void SetUp() override
    {
        CUnreadRetry::SetSecondForTests(kRetrySecondMs);
        m_timeouts = contrl::GetTimeouts();
        contrl::Timeouts longer = m_timeouts;
        longer.nReceiveMs = kReplyWaitMs;
        contrl::SetTimeouts(longer);
        ProgramFixture::SetUp();
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        contrl::SetTimeouts(m_timeouts);
        CUnreadRetry::SetSecondForTests(0);
    }

    int ListReads() { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")); }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }
    const tagWallWindow* Find(int pos) const { return Wall().m_wall.FindWindow(pos, 0); }
    WallList ViewList() const
    {
        WallList out;
        for (const tagWallWindow& w : Wall().m_wall.windows[0])
            out[w.nPos] = {w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
        return out;
    }
    // The middle of the window's body, on the screen.
    QPoint Body(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    // Refresh, its read refused, leaves group 0 to the retry; the retry's first read is on its
    // way, held back by the simulator.
    void StartARetryReadHeldBack()
    {
        // The connect's last reads on the user-interface thread are done: none waits behind the
        // held read while the hand acts (the program would see the hand only after it).
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("HT_GetJPGEncoderIP")) > 0; }, kWaitMs));
        const int reads = ListReads();
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), kReadHeldBackMs, 2));
        g_nPanel = 0;
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(CWallChanges::Get().Unread(0)) << "the refused Refresh left nothing to the retry";
        ASSERT_TRUE(QTest::qWaitFor([&] { return ListReads() >= reads + 2; }, kWaitMs)) << "the retry read nothing";
    }
    // The retry's read has come back to the program while the hand held on, and waits for it: a
    // read taken, or one that came back before the hand took hold, fails.
    bool TheRetrysReadCameBack()
    {
        const bool came =
            QTest::qWaitFor([&] { return Wall().HoldsReadOf(0) || !CWallChanges::Get().Unread(0); }, kWaitMs);
        return came && Wall().HoldsReadOf(0) && CWallChanges::Get().Unread(0);
    }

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

    contrl::Timeouts m_timeouts;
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
