// The outside display-wall controller driven from the wall: the screen menu's window commands on
// a display-panel wall of its protocol, their exchanges with the simulated screens, and the
// controller's windows drawn over the screens they cover.
#include "wall/PaintFixture.h"

#include "app/Language.h"
#include "app/Log.h"
#include "display/ScreenCtrlSettings.h"
#include "display/walls/MitsubishiWallControl.h"
#include "frame/wall/FramePaintContext.h"
#include "platform/Profile.h"
#include "support/InterfaceLanguage.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/CommandRouter.h"
#include "wall/editing/ScreenCommandContext.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace outsidewallcommandstest {

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

constexpr int kOutsideProtocol = 28;
const QColor kWindowFrame(230, 110, 20);

CMitsubishiWallControl& Wall()
{
    return *CMitsubishiWallControl::GetInstance();
}

// The menus' texts as the program's frame gives them: the string table of the language in use.
class LanguageMenuContext : public CWallMenuContext {
public:
    int LanguageIndex() const override { return GetLanguageIndex(); }
    QString ResourceString(unsigned id) const override { return LoadResourceString(id); }
};

// Panel 0 is a 3 x 2 display-panel wall of the outside controller's protocol, painted offscreen;
// its screens 1..6 are the simulator's outside-wall screens, and MITSUIBISHI.txt lays five windows
// on it: two side by side, one over the whole wall, one starting left of it and one off it.
class outsideWallCommands : public walltest::PaintFixture {
protected:
    void SetUp() override
    {
        PaintFixture::SetUp();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("outside-wall-commands.json"))));
        QByteArray text = "[WINLIST]\n1=0,0,1,0,5\n2=2,0,2,1,7\n3=0,0,2,1,9\n4=-1,1,0,1,0\n5=4,3,5,4,0\n[IPLIST]\n";
        for (int screen = 1; screen <= 6; ++screen)
            text += QByteArray::number(screen) + "=127.0.0.1," +
                    QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/%1").arg(screen))) + "\n";
        ASSERT_TRUE(m_folder.Write("MITSUIBISHI.txt", text));
        platform::DropProfileCache();
        m_path = m_folder.File("MITSUIBISHI.txt");
        Wall().Load(m_path);
        // The pause between the mute and its end is no part of what is checked here.
        Wall().SetSleeper([](std::stop_token, unsigned) { return true; });

        context.panelMode[0] = 1;
        menus.groupProtocols[0] = kOutsideProtocol;
        menus.groupProtocols[1] = 31;
        menus.protocols[kOutsideProtocol].vecInputs = {{2, 1, 0}};
        menus.protocols[31].vecInputs = {{2, 1, 0}};
        view.SetMenuContext(&menus);
        view.SetScreenCommandContext(&screens);
        // The program's painting answers, over the protocol the screen settings give the panel.
        m_protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(0);
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, kOutsideProtocol);
        view.SetPaintContext(&framePaint);
        Start();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Wall().WaitWorkers(20000)) << "no worker is left running";
        Wall().StopWorkers();
        Wall().SetSleeper({});
        CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, m_protocol);
    }

    tagDisplayScreen& Entry(int s)
    {
        auto it = view.m_layout.displayScreens[0].begin();
        std::advance(it, s - 1);
        return *it;
    }
    // Only these screens selected: by a click, or by the rubber band.
    void Select(std::initializer_list<int> clicked, std::initializer_list<int> banded = {})
    {
        for (tagDisplayScreen& e : view.m_layout.displayScreens[0])
            e.bSelected = e.bSelected2 = 0;
        for (const int s : clicked)
            Entry(s).bSelected = 1;
        for (const int s : banded)
            Entry(s).bSelected2 = 1;
    }
    void Command(unsigned id) { view.ViewCommands().SendCommand(id); }

    QStringList Lines(int screen)
    {
        for (const QJsonValue& s : m_sim.RoleState(QStringLiteral("outsideWall")).value(QStringLiteral("screens")).toArray()) {
            if (s.toObject().value(QStringLiteral("screen")).toInt() != screen)
                continue;
            QStringList lines;
            for (const QJsonValue& v : s.toObject().value(QStringLiteral("lines")).toArray())
                lines << v.toString();
            return lines;
        }
        return {};
    }
    // The lines of screens 1..6 once the workers ended and each screen has at least `counts` lines.
    QList<QStringList> AllLines(const QList<int>& counts = QList<int>(6, 0))
    {
        EXPECT_TRUE(Wall().WaitWorkers(10000));
        QList<QStringList> out;
        for (int screen = 1; screen <= 6; ++screen) {
            const int count = counts.value(screen - 1);
            WaitUntil([&] { return Lines(screen).size() >= count; }, 10000);
            out << Lines(screen);
        }
        return out;
    }
    std::vector<int> WindowIds() const
    {
        std::vector<int> ids;
        for (const tagMitsubishiWindow& w : Wall().GetWindowList())
            ids.push_back(w.nWinId);
        return ids;
    }
    std::vector<std::pair<int, CRect>> Drawn() const { return view.OutsideWallWindowRects(0); }
    QString FileValue(const QString& key) const
    {
        platform::DropProfileCache();
        return platform::GetPrivateProfileString(QStringLiteral("WINLIST"), key, QStringLiteral("<missing>"), m_path);
    }
    static CRect Union(const CRect& a, const CRect& b)
    {
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    }

    testsupport::TempFolder m_folder;
    SimProcess m_sim;
    QString m_path;
    int m_protocol = 0;
    LanguageMenuContext menus;
    CScreenCommandContext screens;
    CFramePaintContext framePaint;
};

TEST_F(outsideWallCommands, TheScreenMenuOffersTheWindowCommandsUnderTheOutsideProtocolOnlyInEveryLanguage)
{
    struct Case {
        int language;
        QStringList texts;
        QString scenes;
    };
    const Case cases[] = {
        {0, {"开窗口", "调整窗口", "关窗口"}, "保存调取场景"},
        {1, {"開窗口", "調整窗口", "關窗口"}, "保存調取場景"},
        {2, {"Open Window", "Adjust Window", "Close Window"}, "Call&Save Scenes"},
    };
    const CWallContextMenus builder(view, menus);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        testsupport::ScopedInterfaceLanguage language(c.language);
        QList<std::pair<unsigned, QString>> items;
        for (int panel : {0, 1}) {
            const std::unique_ptr<QMenu> menu = builder.ScreenMenu(panel, {Entry(1).rcScreen.left + 20, Entry(1).rcScreen.top + 20});
            ASSERT_TRUE(menu);
            items.clear();
            for (const QAction* action : menu->actions())
                items.append({action->data().toUInt(), action->text()});
            if (panel == 0)
                EXPECT_EQ(items, (QList<std::pair<unsigned, QString>>{{wallmenu::kScreenInputItems[2].nCommand, "DVI"},
                                                                     {wallmenu::kOpenOutsideWindow, c.texts[0]},
                                                                     {wallmenu::kAdjustOutsideWindow, c.texts[1]},
                                                                     {wallmenu::kCloseOutsideWindow, c.texts[2]}}));
            else  // protocol 31 keeps its scenes and gets nothing of the outside controller
                EXPECT_EQ(items, (QList<std::pair<unsigned, QString>>{{wallmenu::kScreenInputItems[2].nCommand, "DVI"},
                                                                     {wallmenu::kCallSaveScenes, c.scenes}}));
        }
    }
}

TEST_F(outsideWallCommands, OpenAndAdjustCallTheChosenMemoryOnEverySelectedScreenAndReturnBeforeTheScreensAreServed)
{
    // The display-memory exchange waits in its pause until released: the command is back while
    // every screen's worker still waits there.
    std::mutex lock;
    std::condition_variable changed;
    int paused = 0;
    bool released = false;
    Wall().SetSleeper([&](std::stop_token, unsigned) {
        std::unique_lock<std::mutex> guard(lock);
        ++paused;
        changed.notify_all();
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return released; });
    });

    Select({1, 2}, {5});
    screens.nMemoryChosen = 9;
    Command(wallmenu::kAdjustOutsideWindow);
    EXPECT_EQ(screens.memoryPresets, (std::vector<int>{17, 1})) << "display memory call";
    {
        std::unique_lock<std::mutex> guard(lock);
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return paused == 3; }));
        EXPECT_EQ(Wall().BusyScreens(), (std::vector<int>{1, 2, 5}));
        released = true;
    }
    changed.notify_all();
    const QStringList memory{"0001Pmute 1", "0002Calldisp 9", "0003SyncUP", "0004Pmute 0", "0005SyncUP"};
    EXPECT_EQ(AllLines({5, 5, 0, 0, 5, 0}), (QList<QStringList>{memory, memory, {}, {}, memory, {}}));

    screens.memoryPresets.clear();
    screens.nMemoryChosen = 4;
    Select({3, 6});
    Command(wallmenu::kOpenOutsideWindow);
    EXPECT_EQ(screens.memoryPresets, (std::vector<int>{17, 0})) << "input memory select";
    const QStringList input{"0001Callinp 4", "0002SyncUP"};
    EXPECT_EQ(AllLines({5, 5, 2, 0, 5, 2}), (QList<QStringList>{memory, memory, input, {}, memory, input}));
}

TEST_F(outsideWallCommands, NothingIsAskedOrSentWithoutASelectionOnAnotherProtocolOrAnotherModeOrWhenCancelled)
{
    using wallmenu::kAdjustOutsideWindow, wallmenu::kCloseOutsideWindow, wallmenu::kOpenOutsideWindow;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<unsigned> commands;
        bool asked;
    };
    const std::vector<unsigned> all{kOpenOutsideWindow, kAdjustOutsideWindow, kCloseOutsideWindow};
    const Case cases[] = {
        {"no selection", [&] { Select({}); }, all, false},
        {"protocol 31", [&] { menus.groupProtocols[0] = 31; }, all, false},
        {"window mode", [&] { context.panelMode[0] = 0; }, all, false},
        {"cancelled", [&] { screens.nMemoryChosen = 0; }, {kOpenOutsideWindow, kAdjustOutsideWindow}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({1, 2});
        menus.groupProtocols[0] = kOutsideProtocol;
        context.panelMode[0] = 1;
        screens.nMemoryChosen = 3;
        screens.memoryPresets.clear();
        c.arrange();
        for (unsigned command : c.commands)
            Command(command);
        EXPECT_EQ(!screens.memoryPresets.empty(), c.asked);
        EXPECT_EQ(AllLines(), QList<QStringList>(6, QStringList()));
        EXPECT_EQ(WindowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

TEST_F(outsideWallCommands, CloseDisablesTheFirstWindowCoveringTheSelectionOnItsScreensAndTheWallStopsDrawingIt)
{
    const CRect c1 = Entry(1).rcScreen, c2 = Entry(2).rcScreen, c3 = Entry(3).rcScreen;
    const CRect c4 = Entry(4).rcScreen, c6 = Entry(6).rcScreen;
    const CRect whole = Union(c1, c6);
    using Drawing = std::vector<std::pair<int, CRect>>;
    EXPECT_EQ(Drawn(), (Drawing{{1, Union(c1, c2)}, {2, Union(c3, c6)}, {3, whole}, {4, c4}}))
        << "the window off the panel is not drawn, the one starting left of it only where it covers screens";

    // Screen 2 lies in window 1 and in the whole-wall window 3: the first of the list is closed.
    Select({2});
    Command(wallmenu::kCloseOutsideWindow);
    const QStringList close1{"0001Oenb 1 ", "0001SyncUP "};
    EXPECT_EQ(AllLines({2, 2}), (QList<QStringList>{close1, close1, {}, {}, {}, {}}));
    EXPECT_EQ(WindowIds(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(FileValue(QStringLiteral("1")), QString());
    EXPECT_EQ(Drawn(), (Drawing{{2, Union(c3, c6)}, {3, whole}, {4, c4}}));

    // Screens 2 and 3 together lie in the whole-wall window only.
    Select({2}, {3});
    Command(wallmenu::kCloseOutsideWindow);
    const QStringList close3{"0001Oenb 3 ", "0001SyncUP "};
    EXPECT_EQ(AllLines({4, 4, 2, 2, 2, 2}),
              (QList<QStringList>{close1 + close3, close1 + close3, close3, close3, close3, close3}));
    EXPECT_EQ(Drawn(), (Drawing{{2, Union(c3, c6)}, {4, c4}}));

    // Screen 1 lies in no window left: nothing is sent or removed.
    Select({1});
    Command(wallmenu::kCloseOutsideWindow);
    EXPECT_EQ(AllLines({4, 4, 2, 2, 2, 2}),
              (QList<QStringList>{close1 + close3, close1 + close3, close3, close3, close3, close3}));
    EXPECT_EQ(WindowIds(), (std::vector<int>{2, 4, 5}));

    // What is left is what a later load finds.
    Wall().Load(m_path);
    EXPECT_EQ(WindowIds(), (std::vector<int>{2, 4, 5}));
}

TEST_F(outsideWallCommands, TheWindowsArePaintedFramedOverTheirScreensOnThatProtocolsPanelOnly)
{
    const CRect c3 = Entry(3).rcScreen, c6 = Entry(6).rcScreen;
    const int middle = (c3.top + c3.bottom) / 2;
    // Where window 2's label lies: the bottom left corner of screen 6, its lowest screen.
    const CRect label{c6.left + 6, c6.bottom - 40, c6.left + 80, c6.bottom - 7};
    Paint();
    // The frame of window 2 runs down the left of screens 3 and 6, across the line between them.
    EXPECT_EQ(At(c3.left + 3, middle), kWindowFrame);
    EXPECT_EQ(At(c3.left + 3, c3.bottom), kWindowFrame);
    EXPECT_GT(CountColour(label, kWindowFrame), 0);

    // Another protocol for the panel: the same screens, no window.
    CScreenCtrlSettings::GetInstance()->SetGroupProtocol(0, 7);
    EXPECT_TRUE(Drawn().empty());
    Paint();
    EXPECT_NE(At(c3.left + 3, middle), kWindowFrame);
    EXPECT_EQ(CountColour(label, kWindowFrame), 0);
}

// The same wall with damaged window lines and windows reaching past each edge of the panel.
class outsideWallBounds : public outsideWallCommands {
protected:
    void LoadWindows(const QByteArray& windows)
    {
        QByteArray text = "[WINLIST]\n" + windows + "[IPLIST]\n";
        for (int screen = 1; screen <= 6; ++screen)
            text += QByteArray::number(screen) + "=127.0.0.1," +
                    QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/%1").arg(screen))) + "\n";
        ASSERT_TRUE(m_folder.Write("MITSUIBISHI.txt", text));
        platform::DropProfileCache();
        Wall().Load(m_path);
    }
    static std::vector<std::vector<int>> Windows()
    {
        std::vector<std::vector<int>> out;
        for (const tagMitsubishiWindow& w : Wall().GetWindowList())
            out.push_back({w.nWinId, w.nFirstCol, w.nFirstRow, w.nLastCol, w.nLastRow, w.nValue});
        return out;
    }
};

TEST_F(outsideWallBounds, DamagedWindowLinesAreLeftOutAndLoggedAndTheRestOfTheFileIsRead)
{
    struct Line {
        const char* text;
        bool kept;
        bool logged;  // a window of five numbers refused
    } const lines[] = {
        {"-1,-1,0,0,1", true, false},
        {"0,0,0,0,2", true, false},
        {"3,2,3,2,3", true, false},  // the panel's own size: past its last column and row
        {"-60,-60,60,60,4", true, false},
        {"0,0,2000000000,2000000000,0", false, true},
        {"0,0,70000,0,5", false, true},
        {"-70000,0,0,0,5", false, true},
        {"0,0,0,61,5", false, true},
        {"0,0,2147483647,2147483647,5", false, true},
        {"-2147483648,0,0,0,5", false, true},
        {"2,0,1,0,5", false, true},  // columns swapped
        {"0,1,0,0,5", false, true},  // rows swapped
        {"0,0,1", false, false},
        {"0,0,x,1,5", false, false},
        {"one,two,three,four,five", false, false},
    };
    QByteArray text;
    std::vector<int> kept;
    for (size_t i = 0; i < std::size(lines); ++i) {
        text += QByteArray::number(int(i) + 1) + "=" + lines[i].text + "\n";
        if (lines[i].kept)
            kept.push_back(int(i) + 1);
    }
    LoadWindows(text);
    EXPECT_EQ(WindowIds(), kept);
    EXPECT_EQ(Wall().GetAddressList().size(), 6u) << "the addresses after the damaged lines are read";
    const QString log = testsupport::DailyLogs(m_folder.Path() + "Log");
    for (size_t i = 0; i < std::size(lines); ++i)
        EXPECT_EQ(log.contains(QStringLiteral("[WINLIST] %1=%2 ").arg(i + 1).arg(QLatin1String(lines[i].text))),
                  lines[i].logged)
            << lines[i].text;

    // An empty file and a missing one lay no window and give no address.
    for (const QString& path : {m_folder.File(QStringLiteral("empty.txt")), m_folder.File(QStringLiteral("none.txt"))}) {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("empty.txt"), QByteArray()));
        platform::DropProfileCache();
        Wall().Load(path);
        EXPECT_TRUE(Wall().GetWindowList().empty()) << path.toStdString();
        EXPECT_TRUE(Wall().GetAddressList().empty()) << path.toStdString();
    }
}

TEST_F(outsideWallBounds, AWindowReachingPastAnEdgeIsDrawnAndClosedOnTheScreensItCoversOnly)
{
    // On the 3 x 2 panel: past the left edge over screen 4, past the right over 3, past the top
    // over 2, past the bottom over 5, and one reaching past every edge by a whole wall.
    LoadWindows("1=-1,1,0,1,0\n2=2,0,3,0,0\n3=1,-1,1,0,0\n4=1,1,1,2,0\n5=-60,-60,60,60,0\n");
    ASSERT_EQ(WindowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    using Drawing = std::vector<std::pair<int, CRect>>;
    EXPECT_EQ(Drawn(), (Drawing{{1, Entry(4).rcScreen},
                                {2, Entry(3).rcScreen},
                                {3, Entry(2).rcScreen},
                                {4, Entry(5).rcScreen},
                                {5, Union(Entry(1).rcScreen, Entry(6).rcScreen)}}));

    struct Close {
        int selected;
        int window;
        std::vector<int> screens;
    } const closes[] = {{4, 1, {4}}, {3, 2, {3}}, {2, 3, {2}}, {5, 4, {5}}, {1, 5, {1, 2, 3, 4, 5, 6}}};
    QList<QStringList> expected(6);
    for (const Close& c : closes) {
        SCOPED_TRACE(c.window);
        Select({c.selected});
        Command(wallmenu::kCloseOutsideWindow);
        QList<int> counts;
        for (const int screen : c.screens)
            expected[screen - 1] << QStringLiteral("0001Oenb %1 ").arg(c.window) << QStringLiteral("0001SyncUP ");
        for (const QStringList& lines : expected)
            counts << int(lines.size());
        EXPECT_EQ(AllLines(counts), expected);
    }
    EXPECT_TRUE(WindowIds().empty());
    EXPECT_EQ(m_sim.Rejected(), 0);
}

}  // namespace outsidewallcommandstest
