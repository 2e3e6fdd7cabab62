// The wall is rebuilt only from lists read after what they show: windows the operator opened, moved
// or closed stay as the processor has them when the link comes back with one group's list refused,
// at every poll after, when a poll's read is held while the operator opens a window, and when
// another group is refreshed; and a later open never takes a number the processor still uses, so
// it never moves or switches one of the processor's windows. Against the simulator's basic
// processor (three groups; group 1 enabled and without gaps here, so that its windows are placed as
// the operator sees them), with the connection watcher polling every 120 ms. A fault is aimed at
// one group's list by its group: "HT_QueryWindowList/1" names only the reads of group 1.
#include "ConnectFixture.h"

#include "link/ConnectionWatcher.h"
#include "link/WallReadSupport.h"
#include "wall/commands/UnreadRetry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <vector>

namespace viewfromfreshreadstest {

using wallreads::WallList;

class viewFromFreshReads : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        CConnectionWatcher::SetSecondForTests(10);
        CUnreadRetry::SetSecondForTests(50);
        m_frame->m_bAutoCheckSourceList = 1;
        m_frame->m_nPollTime = 12;
        ASSERT_NO_FATAL_FAILURE(LoadScenario(ThreeGroups()));
        UseSimController(4);
        g_nPanel = 0;
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_TRUE(m_frame->m_hConnectThread);
        ExpectWallAsProcessor("connected");
    }

    void TearDown() override
    {
        m_frame->StopConnectThread();
        CConnectionWatcher::SetSecondForTests(0);
        CUnreadRetry::SetSecondForTests(0);
        g_nPanel = m_nPanel;
        ConnectViewTest::TearDown();
    }

    // processor-basic.json with group 1 enabled and without gaps.
    static QByteArray ThreeGroups()
    {
        QFile in(testsupport::SimScenario("processor-basic.json"));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
        QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
        QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
        QJsonObject group1 = groups[1].toObject();
        group1[QStringLiteral("enabled")] = 1;
        group1[QStringLiteral("gapH")] = 0;
        group1[QStringLiteral("gapV")] = 0;
        groups[1] = group1;
        processor[QStringLiteral("groups")] = groups;
        root[QStringLiteral("processor")] = processor;
        return QJsonDocument(root).toJson();
    }

    WallList ViewList(int group) const { return wallreads::ViewWindows(*m_view, group); }

    void ExpectWallAsProcessor(const char* step)
    {
        for (int group = 0; group < 3; ++group)
            EXPECT_EQ(ViewList(group), m_sim.WindowsById(group)) << step << ", group " << group;
    }

    // The operator opens input `input` on screen `screen` of the group's panel, as the source
    // tree's open on a screen does; the processor's windows of the group before it stay as they
    // were whatever the open came to.
    void Open(int group, int screen, int input)
    {
        const WallList before = m_sim.WindowsById(group);
        const int moves = m_sim.CallCount(QStringLiteral("HT_MoveWindowEx"));
        const int switches = m_sim.CallCount(QStringLiteral("HT_ChangeWindowSignalSource"));
        g_nPanel = group;
        const tagPanelConfig& cfg = m_frame->m_PanelConfig[group];
        wallreads::OpenOnScreen(*m_view, group, cfg.nCols, cfg.nRows, screen, input);
        WallList after = m_sim.WindowsById(group);
        for (const auto& [id, window] : before) {
            EXPECT_EQ(after.count(id) ? after.at(id) : std::vector<int>{}, window)
                << "the open on group " << group << " changed window " << id;
        }
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), moves) << "an open moved a window";
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ChangeWindowSignalSource")), switches)
            << "an open switched a window";
    }

    // The operator shows the group's window of that number full screen.
    void FullScreen(int group, int nPos)
    {
        g_nPanel = group;
        const std::vector<tagWallWindow>& list = m_view->m_wall.windows[group];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].nPos == nPos) {
                m_view->SendFullScreenWindow(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no window " << nPos << " on group " << group;
    }

    // The operator closes the group's window of that number.
    void Close(int group, int nPos)
    {
        g_nPanel = group;
        std::vector<tagWallWindow>& list = m_view->m_wall.windows[group];
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].nPos == nPos) {
                if (m_view->CloseWindowOnDevice(static_cast<int>(i)))
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
        ADD_FAILURE() << "no window " << nPos << " on group " << group;
    }

    // Lets the watcher poll a few more times.
    void LetPollsPass(int polls = 3)
    {
        const QString poll = QStringLiteral("HT_QueryAllSlotCardList");
        const int until = m_sim.CallCount(poll) + polls;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(poll) >= until; }, kLinkWaitMs));
        QCoreApplication::processEvents();
    }

    int m_nPanel = g_nPanel;
};

// Opened, moved and closed before the link goes (the records read at the connect know nothing of
// it); group 1's list refused at the return and twice after; more opens, moves and closes between
// the polls, on group 1 and on group 0.
TEST_F(viewFromFreshReads, ARefusedGroupListAtTheReturnUndoesNothingTheOperatorDid)
{
    Open(0, 4, 1);
    Open(1, 3, 3);
    FullScreen(1, 200);
    Close(0, 7);
    ExpectWallAsProcessor("before the link goes");

    ASSERT_NO_FATAL_FAILURE(
        LoseTheLinkUntil([this] { ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/1"), 3)); }));
    ExpectWallAsProcessor("the return, group 1 refused");
    ASSERT_NO_FATAL_FAILURE(LetPollsPass());
    ExpectWallAsProcessor("the polls after");

    // While group 1 is unread an open on it first reads its list (when that read is refused too,
    // nothing is opened).
    Open(1, 0, 1);
    Open(0, 5, 3);
    ExpectWallAsProcessor("opens while group 1 is unread");
    ASSERT_NO_FATAL_FAILURE(LetPollsPass());
    FullScreen(0, 1);
    Close(1, 200);
    ExpectWallAsProcessor("a move and a close between polls");

    // The retry reads group 1 once the processor gives its list.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !CWallChanges::Get().Unread(1); }, kLinkWaitMs));
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList/1")) > 3, true);
    Open(1, 2, 5);
    ASSERT_NO_FATAL_FAILURE(LetPollsPass());
    ExpectWallAsProcessor("group 1 read again");
}

// The operator opens a window on group 0 while the read of its list after the return is held: the
// open reads the list itself, and the held list, read before the open, is not taken.
TEST_F(viewFromFreshReads, AnOpenWhileAPollsReadIsHeldStaysOnTheWall)
{
    const int reads = m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0"));
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
    // Held, but answered within the library's time limit (500 ms here).
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), 300));
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")) > reads; }, kLinkWaitMs));
    Open(0, 4, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 1; }, kLinkWaitMs));
    ASSERT_NO_FATAL_FAILURE(LetPollsPass());
    ExpectWallAsProcessor("after the held read");
    EXPECT_EQ(m_sim.WindowsById(0).size(), 4u);
}

// Refresh reads the current group only: a window opened on another group since the connect stays.
TEST_F(viewFromFreshReads, ARefreshOfOneGroupLeavesTheOthersChanges)
{
    Open(1, 3, 3);
    Close(0, 7);
    ExpectWallAsProcessor("the operator's changes");
    g_nPanel = 0;
    m_frame->ReloadGroupWindows();
    ExpectWallAsProcessor("group 0 refreshed");
    g_nPanel = 1;
    m_frame->ReloadGroupWindows();
    ExpectWallAsProcessor("group 1 refreshed");
}

}  // namespace viewfromfreshreadstest
