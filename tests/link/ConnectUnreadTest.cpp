// A group the processor has whose window list could not be read is unread from that moment,
// whichever road read it: the connect's or a Refresh's read refused, or one nobody answered at the
// connect. It is told, the retry reads it, and until a list of it is taken no window opens on it,
// of a new number or of one the view holds, so no window of the processor is moved or switched
// (the simulator's call log). A group the processor lacks (the basic processor has three) is
// neither told nor read again. At the link's return every group the processor has is read before
// a number is handed out on it, one that a Refresh listed after the connect could not included.
// Against the simulated processor, with the whole frame; the retry's seconds last 50 ms.
#include "link/ConnectFixture.h"

#include "link/ConnectionWatcher.h"
#include "link/WallReadSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <vector>

namespace connectunreadtest {

constexpr int kWaitMs = 20000;
constexpr unsigned kRetrySecondMs = 50;

using wallreads::WallList;

class connectUnread : public QuickLinkViewTest {
protected:
    void SetUp() override
    {
        SetUpQuickLink(kRetrySecondMs);
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }

    // The basic processor afresh, its faults cleared and its calls forgotten, the watcher on or off.
    void Afresh(bool watcher)
    {
        if (m_frame->m_bOnline)
            m_frame->Disconnect();
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
        ASSERT_TRUE(m_sim.ResetCalls());
        m_frame->m_bAutoCheckSourceList = watcher ? 1 : 0;
    }

    WallList ViewWindows(int group = 0) const { return wallreads::ViewWindows(*m_view, group); }
    bool WallAsProcessor() { return ViewWindows() == m_sim.WindowsById(0); }
    int Calls(const char* call) { return m_sim.CallCount(QString::fromLatin1(call)); }
    // The calls by which an open or a reopen would reach a window of the processor.
    int WindowCalls()
    {
        return Calls("HT_OpenWindow") + Calls("HT_MoveWindowEx") + Calls("HT_ChangeWindowSignalSource");
    }
    QString Notice() const { return m_frame->GetOperatorNotice(); }
    static QString Told(DeviceFailure failure, int group = 0)
    {
        return DeviceFailureText({failure, {QString::number(group + 1)}}, GetLanguageIndex());
    }

    // The source tree's open of input 1 on screen 4, and its "全屏置顶" of window `reopened` (of the
    // first window when the view holds none); neither may reach the processor.
    void OpenAndReopen(int reopened)
    {
        const int windowCalls = WindowCalls();
        const int told = ToldUnreadLines();
        wallreads::OpenOnScreen(*m_view, 0, 3, 2, 4, 1);
        EXPECT_EQ(ToldUnreadLines(), told + 1) << "the open is told";
        for (tagWallWindow& w : m_view->m_wall.windows[0])
            w.bSelected = w.nPos == reopened ? 1 : 0;
        const WallList before = ViewWindows();
        EXPECT_EQ(m_view->ReplaceWindowOnEmptiestScreen(before.empty() ? 1 : -1), 0);
        EXPECT_EQ(ViewWindows(), before) << "the reopened window stays where it was";
        EXPECT_EQ(ToldUnreadLines(), told + 2) << "the reopen is told";
        EXPECT_TRUE(Notice().contains(
            DeviceFailureText({DeviceFailure::WindowListUnread, {"1", "1"}}, GetLanguageIndex())))
            << Notice().toStdString();
        EXPECT_EQ(WindowCalls(), windowCalls) << "nothing reached a window of the processor";
    }
    // The log's lines of a new window of group 0 refused for its unread list.
    int ToldUnreadLines() const { return LogText().count(QStringLiteral("新窗口: 屏组1的窗口列表未能读出")); }

    // processor-basic.json with scene 10, and windows 2 and 3 on group 0 besides its own: the
    // numbers the view would hand out next.
    static QByteArray ChangedWorld()
    {
        QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld()).object();
        QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
        QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
        QJsonObject group0 = groups[0].toObject();
        QJsonArray windows = group0.value(QStringLiteral("windows")).toArray();
        windows.append(QJsonDocument::fromJson(R"({"id": 2, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080],
            "rect": [3840, 1080, 5759, 2159]})").object());
        windows.append(QJsonDocument::fromJson(R"({"id": 3, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080],
            "rect": [1920, 1080, 3839, 2159]})").object());
        group0[QStringLiteral("windows")] = windows;
        groups[0] = group0;
        processor[QStringLiteral("groups")] = groups;
        root[QStringLiteral("processor")] = processor;
        return QJsonDocument(root).toJson();
    }
};

// Group 0's list refused until the faults are cleared: at the connect (the view then holds none of
// its windows), or at a Refresh after a good connect (the view keeps the windows it showed).
TEST_F(connectUnread, AGroupWhoseListCouldNotBeReadOpensNothingUntilTheRetryReadsIt)
{
    struct RefusedCase {
        const char* what;
        bool atConnect;
    };
    const std::vector<RefusedCase> cases = {
        {"refused at the connect", true},
        {"refused at a Refresh", false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Afresh(false));
        if (c.atConnect) {
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 0));
        }
        ASSERT_EQ(Connect(), 1);
        if (!c.atConnect) {
            ASSERT_TRUE(WallAsProcessor());
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 0));
            g_nPanel = 0;
            m_frame->ReloadGroupWindows();
            ASSERT_EQ(ViewWindows().size(), 3u) << "the Refresh kept what the view showed";
        }
        EXPECT_TRUE(CWallChanges::Get().Unread(0));
        EXPECT_TRUE(Notice().contains(Told(DeviceFailure::GroupWallNotRead))) << Notice().toStdString();

        ASSERT_NO_FATAL_FAILURE(OpenAndReopen(7));

        // Once the processor gives the list, the retry's read shows it and the notice goes.
        const int reads = Calls("HT_QueryWindowList/0");
        ASSERT_TRUE(m_sim.Clear());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !CWallChanges::Get().Unread(0); }, kWaitMs));
        EXPECT_GT(Calls("HT_QueryWindowList/0"), reads);
        EXPECT_TRUE(WallAsProcessor());
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotRead)));
        EXPECT_EQ(Calls("HT_MoveWindowEx") + Calls("HT_ChangeWindowSignalSource"), 0)
            << "no window of the processor was moved or switched";

        // Group 3, which the processor lacks, was read once at the connect and never again.
        EXPECT_EQ(Calls("HT_QueryWindowList/3"), 1);
        EXPECT_FALSE(CWallChanges::Get().Unread(3));
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotRead, 3)));
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect, 3)));
    }
}

// Group 0's list at the connect answered after the library's time limit: the link is gone. With the
// watcher the link's return reads the group; without it the frame goes offline, the notice names
// Connect, and Connect reads the group.
TEST_F(connectUnread, AListNobodyAnsweredAtTheConnectIsReadWhenTheLinkIsBack)
{
    for (const bool watcher : {true, false}) {
        SCOPED_TRACE(watcher ? "the watcher on" : "the watcher off");
        ASSERT_NO_FATAL_FAILURE(Afresh(watcher));
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), 800));
        Connect();
        if (watcher) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return m_frame->m_bOnline == 1 && !CWallChanges::Get().Unread(0) && WallAsProcessor(); },
                kWaitMs));
        } else {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect)); }, kWaitMs))
                << Notice().toStdString();
            EXPECT_EQ(m_frame->m_bOnline, 0);
            ASSERT_EQ(Connect(), 1);
            EXPECT_TRUE(WallAsProcessor());
            EXPECT_FALSE(CWallChanges::Get().Unread(0));
        }
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotRead)));
        EXPECT_FALSE(Notice().contains(Told(DeviceFailure::GroupWallNotReadAtConnect)));
        EXPECT_EQ(Calls("HT_MoveWindowEx") + Calls("HT_ChangeWindowSignalSource"), 0);
    }
}

// Group 0 refused its list at the connect, or every read of it (it is then taken for a group the
// processor lacks); a Refresh lists it. Then the link goes, and meanwhile the processor opens
// windows 2 and 3. An open while the return's read of group 0 is held reads the list first: it
// takes neither number and moves no window. So too when the watcher started anew after the
// Refresh (as the start of scene polling starts it), from what the frame holds.
TEST_F(connectUnread, AGroupARefreshListedIsReadAtTheReturnBeforeANumberIsHandedOut)
{
    struct ListedCase {
        const char* what;
        bool everyReadRefused;
        bool watcherRestarted;
    };
    const std::vector<ListedCase> cases = {
        {"its list refused at the connect", false, false},
        {"every read of it refused at the connect", true, false},
        {"every read of it refused at the connect, the watcher started anew after the Refresh", true, true},
    };
    for (const ListedCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Afresh(true));
        // The retry leaves the group to the Refresh.
        CUnreadRetry::SetSecondForTests(60000);
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryWindowList/0"), 1));
        if (c.everyReadRefused) {
            // Every group's state, until the connect has read them.
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetScreenWallEnableStatus"), 0));
            ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetCombMode"), 0));
        }
        ASSERT_EQ(Connect(), 1);
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_frame->m_hConnectThread);
        ASSERT_EQ(CWallChanges::Get().Unread(0).has_value(), !c.everyReadRefused);
        g_nPanel = 0;
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(WallAsProcessor());
        ASSERT_FALSE(CWallChanges::Get().Unread(0));
        if (c.watcherRestarted) {
            m_frame->StartScenePolling(0);
            ASSERT_TRUE(m_frame->m_hConnectThread);
        }

        ASSERT_TRUE(m_sim.Silence());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
        ASSERT_NO_FATAL_FAILURE(LoadScenario(ChangedWorld()));
        // The return's read of group 0 held, but answered within the library's time limit.
        const int reads = Calls("HT_QueryWindowList/0");
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList/0"), 300));
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Calls("HT_QueryWindowList/0") > reads; }, kWaitMs));
        const WallList processor = m_sim.WindowsById(0);
        ASSERT_EQ(processor.size(), 5u);
        const int moves = Calls("HT_MoveWindowEx") + Calls("HT_ChangeWindowSignalSource");
        wallreads::OpenOnScreen(*m_view, 0, 3, 2, 4, 1);
        EXPECT_EQ(Calls("HT_MoveWindowEx") + Calls("HT_ChangeWindowSignalSource"), moves);
        const WallList after = m_sim.WindowsById(0);
        for (const auto& [id, window] : processor)
            EXPECT_EQ(after.count(id) ? after.at(id) : std::vector<int>{}, window) << "window " << id;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !CWallChanges::Get().Unread(0) && WallAsProcessor(); }, kWaitMs));
        EXPECT_EQ(m_sim.WindowsById(0).size(), 6u) << "the open took a number of its own";
    }
}

}  // namespace connectunreadtest
