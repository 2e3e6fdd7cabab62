// Window commands the simulated processor refuses or leaves unanswered: after each, the wall
// shows what the processor's own window list holds, no open, place, layer or close it does not
// have. Every road that opens a window, the move, the maximise, the full screen, the layer, the
// close and the close-all, on processor types 4, 2 and 5.

#include "MouseFixture.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "devices/contrl/Contrl.h"
#include "scenes/AlarmDeviceManager.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WindowDevice.h"
#include "wall/view/DeviceWindowRect.h"
#include "wall/view/DropRequest.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace refusalssimtest {

using walltest::MouseFixture;

// The wall's state of one window as the processor would list it: number, input and rectangle in
// the processor's units (wall pixels here, whole screens on the simulated matrix).
struct ListedWindow {
    int nId = 0;
    int nInput = 0;
    CRect rc;
    bool operator==(const ListedWindow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListedWindow& w)
{
    return out << "window " << w.nId << " input " << w.nInput << " (" << w.rc.left << "," << w.rc.top << ","
               << w.rc.right << "," << w.rc.bottom << ")";
}

// The view of MouseFixture (3 x 2 screens of 1920 x 1080, no gaps, screens of 400 x 225 view
// pixels from (40, 175)) on a simulated processor of that machine whose group 0 holds `windows`.
class wallRefusals : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        m_noticesBefore = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            // What stands is kept as the frame keeps it: a success of the device clears its notice.
            if (bSucceeded) {
                m_standing.Clear(NoticeDevice(notice.failure, notice.args));
                return;
            }
            m_standing.Tell(notice);
            m_notices.push_back(notice);
        });
    }
    void TearDown() override
    {
        SetOperatorNoticeHandler(m_noticesBefore);
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {});
        MouseFixture::TearDown();
        m_link.reset();
    }

    void Start(const char* machine, int type, const char* windows = "")
    {
        context.nProcessorType = type;
        const QString scenario =
            QStringLiteral(R"({"processor": {"machine": "%1",
                "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "mask": 1},
                    {"slot": 3, "name": "DVI-3", "type": 2, "mask": 1},
                    {"slot": 5, "name": "IPC-5", "type": 14, "mask": 1}],
                "groups": [{"group": 0, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
                    "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60,
                        "height": 1080, "width": 1920},
                    "windows": [%2]}]}})")
                .arg(QLatin1String(machine), QLatin1String(windows));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        UseDevice(&m_device);
        commands.sourceModes[3] = {};
    }

    // What the processor lists for group 0, bottom first, in the units the wall keeps.
    std::vector<ListedWindow> Processor()
    {
        std::vector<ListedWindow> out;
        for (const QJsonValue& v : m_sim.Windows(0)) {
            const QJsonObject w = v.toObject();
            const QJsonArray r = w.value(QStringLiteral("rect")).toArray();
            CRect rc(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
            // The simulated matrix keeps its windows as whole screens already.
            if (context.nProcessorType != 2)
                DeviceRectToWall(context.panelConfig[0], rc);
            out.push_back({w.value(QStringLiteral("id")).toInt(), w.value(QStringLiteral("card")).toInt(), rc});
        }
        return out;
    }
    // The same of the wall's panel 0.
    std::vector<ListedWindow> Wall()
    {
        std::vector<ListedWindow> out;
        for (const tagWallWindow& w : Windows()) {
            const CRect rc = context.nProcessorType == 2
                                 ? CRect(w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3])
                                 : w.rcWall;
            out.push_back({w.nPos, w.nSource, rc});
        }
        return out;
    }

    // A window of input 2 given to the wall as the source tree's open gives it: one screen.
    int OpenOnScreen(int col, int row, int input = kInput)
    {
        tagWallWindow item;
        item.rcWindow = {40 + 400 * col + 50, 175 + 225 * row + 50, 40 + 400 * col + 350, 175 + 225 * row + 175};
        item.nPos = -1;
        item.nSource = input;
        item.nKind = 2;
        item.nGroup = 0;
        return view.SendWindowToDevice(item, 1, 1, 0, 0);
    }

    // A decoder card's window (input 5) on the second screen, as a camera dropped there gives it.
    int OpenDecoderWindow()
    {
        tagWallWindow item;
        item.nPos = -1;
        item.nSource = 5;
        item.nKind = 14;
        item.nGroup = 0;
        item.rcWall = item.rcWallSaved = {1920, 0, 3839, 1079};
        view.m_wall.PlaceFromWallRect(item, 0);
        return view.SendDecoderWindowToDevice(item, 1);
    }
    // A window of input 2 on the fourth screen, opened by the alarm-window record of alarm 7.
    int OpenByAlarm()
    {
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, kInput, 0}});
        tagWallWindow item;
        item.nSource = kInput;
        item.nKind = 2;
        item.nGroup = 0;
        item.nSpare1 = 7;
        item.rcWall = {0, 1080, 1919, 2159};
        view.m_wall.PlaceFromWallRect(item, 0);
        return view.OpenWindowFromRemote(item, 0, nullptr);
    }

    // Two windows drawn on the processor, the second on top; the first selected.
    void DrawTwo()
    {
        Drag({200, 200}, {400, 350}, {{300, 280}});
        Drag({700, 420}, {900, 580}, {{800, 500}});
        ASSERT_EQ(Processor().size(), 2u);
        ASSERT_EQ(Wall(), Processor());
        Select(Windows()[0].nPos);
    }
    void Select(int nPos)
    {
        for (tagWallWindow& w : Windows())
            w.bSelected = w.nPos == nPos ? 1 : 0;
    }

    bool RefuseEvery(const char* call) { return m_sim.Refuse(QString::fromLatin1(call), 0); }

    // The notices told since the last look, in the language given.
    QStringList Told(int language)
    {
        QStringList texts;
        for (const tagOperatorNotice& n : m_notices)
            texts << DeviceFailureText(n, language);
        m_notices.clear();
        return texts;
    }

    // Whether a window notice of group 0 stands.
    bool WindowNoticeStands() const { return m_standing.Has(NoticeDevice(DeviceFailure::WindowCommand, {"1"})); }

    // A new link to the simulator, as after a call nobody answered ended the last.
    void Reconnect()
    {
        m_link.reset();
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }

    // The simulator anew for the next case of a table: the wall empty, the operator an
    // administrator, nothing told.
    void StartAgain(const char* machine, int type, const char* windows = "")
    {
        m_link.reset();
        Windows().clear();
        commands.windowSources.clear();
        LogIn(0);
        m_notices.clear();
        m_standing = COperatorNotices();
        Start(machine, type, windows);
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CProcessorWindowDevice m_device;
    std::vector<tagOperatorNotice> m_notices;
    COperatorNotices m_standing;
    OperatorNoticeHandler m_noticesBefore;
};

TEST_F(wallRefusals, AnOpenTheProcessorRefusesOnAnyRoadLeavesNoWindowOnTheWall)
{
    Start("dual_mode", 4);
    struct Road {
        const char* name;
        std::function<void()> open;
    };
    const Road roads[] = {
        {"drawn", [this] { Drag({200, 200}, {400, 350}, {{300, 280}}); }},
        {"source tree", [this] { OpenOnScreen(1, 0); }},
        {"decoder card", [this] { EXPECT_EQ(OpenDecoderWindow(), 0); }},
        {"remote", [this] { EXPECT_EQ(OpenByAlarm(), 0); }},
    };
    for (const Road& road : roads) {
        ASSERT_TRUE(RefuseEvery("HT_OpenWindow"));
        ASSERT_TRUE(RefuseEvery("HT_MoveWindowEx"));
        ASSERT_TRUE(RefuseEvery("HT_ChangeWindowSignalSource"));
        road.open();
        EXPECT_TRUE(Processor().empty()) << road.name;
        EXPECT_EQ(Wall(), Processor()) << road.name;
        EXPECT_TRUE(commands.windowSources.empty()) << road.name << ": the input recorded for the window goes too";
        ASSERT_TRUE(m_sim.Clear());
        Windows().clear();
    }
}

TEST_F(wallRefusals, ADesignApplyLeavesOutTheWindowTheProcessorDoesNotOpenAgain)
{
    Start("dual_mode", 4);
    OpenOnScreen(0, 0);
    OpenOnScreen(1, 0, 3);
    ASSERT_EQ(Processor().size(), 2u);
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_OpenWindow"), 1));

    EXPECT_EQ(view.ReopenGroupWindows(0), 1);

    ASSERT_EQ(Processor().size(), 1u);
    EXPECT_EQ(Wall(), Processor());
}

TEST_F(wallRefusals, AnOpenOfANumberTheProcessorStillShowsTakesTheProcessorsWindow)
{
    // The processor kept window 0 from before; the view does not know it and numbers its new
    // window 0 again. The open is refused, and so are the move and the source change after it.
    Start("dual_mode", 4, R"({"id": 0, "card": 3, "channel": 1, "rect": [1920, 1080, 3839, 2159]})");
    ASSERT_TRUE(RefuseEvery("HT_MoveWindowEx"));
    ASSERT_TRUE(RefuseEvery("HT_ChangeWindowSignalSource"));

    OpenOnScreen(0, 0);

    ASSERT_EQ(Processor().size(), 1u);
    EXPECT_EQ(Wall(), Processor());
    EXPECT_EQ(commands.windowSources[0], 3);
    EXPECT_EQ(Told(2), QStringList{QStringLiteral("Screen group 1 did not open window 0: refused")});
}

TEST_F(wallRefusals, AMoveMaximiseFullScreenOrLayerTheProcessorRefusesPutsTheWindowBack)
{
    Start("dual_mode", 4);
    struct Command {
        const char* name;
        const char* refused;
        std::function<void()> run;
    };
    const Command commandsRefused[] = {
        {"move", "HT_MoveWindowEx", [this] { Drag({300, 280}, {500, 330}, {{400, 300}}); }},
        {"maximise", "HT_MoveWindowEx", [this] { view.OnMaximizeInUnit(); }},
        {"full screen", "HT_MoveWindowEx", [this] { view.OnFullScreen(); }},
        {"layer", "HT_TorbWindow", [this] { view.OnWindowTop(); }},
    };
    DrawTwo();
    for (const Command& c : commandsRefused) {
        Select(Windows()[0].nPos);
        const tagWallWindow before = Windows()[0];
        ASSERT_TRUE(RefuseEvery(c.refused));
        c.run();
        EXPECT_EQ(Wall(), Processor()) << c.name;
        EXPECT_EQ(Windows()[0].nPos, before.nPos) << c.name;
        EXPECT_EQ(Windows()[0].rcWindow, before.rcWindow) << c.name << ": drawn where it was";
        ASSERT_TRUE(m_sim.Clear());
    }
}

TEST_F(wallRefusals, ACloseOrCloseAllTheProcessorRefusesLeavesTheWindows)
{
    Start("dual_mode", 4);
    DrawTwo();
    ASSERT_TRUE(RefuseEvery("HT_ShutDownWindow"));
    view.OnCloseWindow();
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Wall(), Processor());

    ASSERT_TRUE(RefuseEvery("HT_ResetAllWindows"));
    view.OnCloseAllWindows();
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Wall(), Processor());

    // Told in each language, the close naming its window and the close-all none.
    const int first = Windows()[0].nPos;
    EXPECT_EQ(Told(0), (QStringList{QStringLiteral("屏组1未能关闭窗口%1: 被拒绝").arg(first),
                                    QStringLiteral("屏组1未能关闭全部窗口: 被拒绝")}));
    view.OnCloseWindow();
    view.OnCloseAllWindows();
    EXPECT_EQ(Told(1), (QStringList{QStringLiteral("屏組1未能關閉窗口%1: 被拒絕").arg(first),
                                    QStringLiteral("屏組1未能關閉全部窗口: 被拒絕")}));
    view.OnCloseWindow();
    view.OnCloseAllWindows();
    EXPECT_EQ(Told(2), (QStringList{QStringLiteral("Screen group 1 did not close window %1: refused").arg(first),
                                    QStringLiteral("Screen group 1 did not close all windows: refused")}));

    // A System User's close-all closes the own area window by window: what the processor did not
    // close stays.
    LogIn(3, {1, 2, 3, 4, 5, 6});
    view.OnCloseAllWindows();
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Wall(), Processor());
}

TEST_F(wallRefusals, SimulatedMatrixRefusedOpenAndMoveLeaveTheWallAsTheProcessorHasIt)
{
    Start("sim_matrix", 2);
    ASSERT_TRUE(RefuseEvery("HT_OpenWindow"));
    Drag({200, 200}, {400, 350}, {{300, 280}});
    EXPECT_TRUE(Processor().empty());
    EXPECT_EQ(Wall(), Processor());

    ASSERT_TRUE(m_sim.Clear());
    Drag({200, 200}, {400, 350}, {{300, 280}});
    ASSERT_EQ(Processor().size(), 1u);
    ASSERT_EQ(Wall(), Processor());
    const CRect drawn = Windows()[0].rcWindow;

    // Carried by its body onto the next screen; the processor keeps it where it was.
    ASSERT_TRUE(RefuseEvery("HT_MoveWindowEx"));
    Drag({300, 300}, {700, 300}, {{400, 300}, {600, 300}});
    EXPECT_EQ(Wall(), Processor());
    EXPECT_EQ(Windows()[0].rcWindow, drawn);
}

TEST_F(wallRefusals, SimulatedMatrixRefusedResizeLeavesTheWindowOnItsScreens)
{
    Start("sim_matrix", 2);
    Drag({200, 200}, {400, 350}, {{300, 280}});
    ASSERT_EQ(Processor().size(), 1u);
    const CRect drawn = Windows()[0].rcWindow;
    ASSERT_EQ(drawn, (CRect{40, 175, 440, 399})) << "the first screen";

    // The right edge's handle dragged onto the next screen; the release fits the window to the
    // two screens it then covers, which the processor does not take.
    ASSERT_TRUE(RefuseEvery("HT_MoveWindowEx"));
    Drag({440, 287}, {600, 287}, {{480, 287}, {540, 287}});
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 1);
    EXPECT_EQ(Wall(), Processor());
    EXPECT_EQ(Windows()[0].rcWindow, drawn) << "drawn on the screen the processor shows it on";
}

// Work run while the window is carried (here the input switched by the selected window's source
// command) changes what the window shows; a move the processor then refuses puts back its place
// only.
TEST_F(wallRefusals, ARefusedMoveKeepsWhatTheWindowWasGivenDuringTheDrag)
{
    Start("dual_mode", 4);
    DrawTwo();
    const CRect drawn = Windows()[0].rcWindow;
    ASSERT_TRUE(RefuseEvery("HT_MoveWindowEx"));
    QWidget* vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {300, 280});
    QTest::mouseMove(vp, {400, 300});
    QTest::mouseMove(vp, {500, 330});
    tagDropRequest input3;
    input3.nChannel = 3;
    input3.nSourceType = 2;
    view.ChangeWindowSource(input3);
    Windows()[0].SetName(QStringLiteral("Lobby"));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {500, 330});

    EXPECT_EQ(Wall(), Processor());
    EXPECT_EQ(Windows()[0].nSource, 3);
    EXPECT_EQ(Windows()[0].Name(), QStringLiteral("Lobby"));
    EXPECT_EQ(Windows()[0].rcWindow, drawn);
}

TEST_F(wallRefusals, ARefusedOpenWhoseListCannotBeReadIsLogged)
{
    ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
    Start("dual_mode", 4);
    for (const char* call : {"HT_OpenWindow", "HT_MoveWindowEx", "HT_ChangeWindowSignalSource", "HT_QueryWindowList"})
        ASSERT_TRUE(RefuseEvery(call));

    OpenOnScreen(0, 0);

    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(testsupport::DailyLogs(m_folder.Path() + QStringLiteral("Log"))
                    .contains(QStringLiteral("屏组1的窗口列表未能读回, 窗口0从墙面移除")));
}

TEST_F(wallRefusals, MixedMatrixOutputTheProcessorRefusesKeepsItsCellShowingTheProcessorsInput)
{
    Start("mix_matrix", 5, R"({"id": 0, "card": 3, "channel": 1, "rect": [0, 0, 1919, 1079]})");
    ASSERT_TRUE(RefuseEvery("HT_ChangeWindowSignalSource"));

    EXPECT_EQ(OpenOnScreen(0, 0), 1);

    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0].nPos, 0);
    EXPECT_EQ(Windows()[0].nSource, 3) << "the input the processor shows, not the one dropped";
}

TEST_F(wallRefusals, AnOutputNobodyAnswersOrWhoseInputIsNotReadBackLeavesTheWallAgain)
{
    // Processor types 5 and 0 show an input by changing an output's source; the cell the drop
    // added goes again when what the output shows is not known.
    struct Case {
        const char* name;
        const char* machine;
        int type;
        bool bSilent;  // else the source change and the read back are refused
        const char* told;
    };
    const Case cases[] = {
        {"mixed matrix, no answer", "mix_matrix", 5, true, "Screen group 1 did not open window 0: no answer"},
        {"mixed matrix, input not read back", "mix_matrix", 5, false, "Screen group 1 did not open window 0: refused"},
        {"unknown processor, no answer", "dual_mode", 0, true, "Screen group 1 did not open window 0: no answer"},
        {"unknown processor, input not read back", "dual_mode", 0, false,
         "Screen group 1 did not open window 0: refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartAgain(c.machine, c.type));
        if (c.bSilent) {
            ASSERT_TRUE(m_sim.Silence());
        } else {
            ASSERT_TRUE(RefuseEvery("HT_ChangeWindowSignalSource"));
            ASSERT_TRUE(RefuseEvery("HT_ReadWindow"));
        }

        EXPECT_EQ(OpenOnScreen(0, 0), 0);

        EXPECT_TRUE(Windows().empty());
        EXPECT_EQ(Wall(), Processor());
        EXPECT_TRUE(commands.windowSources.empty());
        EXPECT_EQ(Told(2), QStringList{QString::fromLatin1(c.told)});
    }
}

TEST_F(wallRefusals, AnOpenNobodyAnswersIsUndoneWithoutAnotherCall)
{
    Start("dual_mode", 4);
    ASSERT_TRUE(m_sim.ResetCalls());
    ASSERT_TRUE(m_sim.Silence());

    OpenOnScreen(0, 0);

    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(Told(2), QStringList{QStringLiteral("Screen group 1 did not open window 0: no answer")});
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ChangeWindowSignalSource")), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList")), 0);
}

// Each refused and unanswered command of wallRefusals, then the same again once the processor
// takes it: the window notice the failure raised goes, and the wall shows the processor's list.
class windowNoticesClear : public wallRefusals {
protected:
    void SetUp() override
    {
        wallRefusals::SetUp();
        m_logBefore = *GetLogDir();
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
    }
    void TearDown() override
    {
        SetLogDir(m_logBefore);
        wallRefusals::TearDown();
    }
    QString Logs() const { return testsupport::DailyLogs(m_folder.Path() + QStringLiteral("/Log")); }

    QString m_logBefore;
};

TEST_F(windowNoticesClear, ACommandTheProcessorTakesClearsTheNoticeOfTheOneItDidNot)
{
    const char* const twoOutputs = R"({"id": 0, "card": 3, "channel": 1, "rect": [0, 0, 1919, 1079]},
        {"id": 1, "card": 3, "channel": 1, "rect": [1920, 0, 3839, 1079]})";
    const char* const oneOutput = R"({"id": 0, "card": 3, "channel": 1, "rect": [0, 0, 1919, 1079]})";
    const char* const keptWindow = R"({"id": 0, "card": 3, "channel": 1, "rect": [1920, 1080, 3839, 2159]})";
    const auto refuseOpens = [this] {
        return RefuseEvery("HT_OpenWindow") && RefuseEvery("HT_MoveWindowEx") &&
               RefuseEvery("HT_ChangeWindowSignalSource");
    };
    const auto refuse = [this](const char* call) { return [this, call] { return RefuseEvery(call); }; };
    const auto silence = [this] { return m_sim.Silence(); };
    const auto decoderOpen = [this] { OpenDecoderWindow(); };
    const auto remoteOpen = [this] { OpenByAlarm(); };
    const auto resize = [this] {
        const CRect r = Windows()[0].rcWindow;
        Drag({r.right, r.bottom}, {r.right + 150, r.bottom + 80}, {{r.right + 70, r.bottom + 40}});
    };
    const std::function<void()> none;
    struct Case {
        const char* name;
        const char* machine;
        int type;
        const char* windows;
        std::function<void()> setup;
        std::function<bool()> fault;
        std::function<void()> command;
        std::function<void()> again;  // none: the command itself
        const char* told;             // the notice, in English
    };
    const Case cases[] = {
        {"drawn open", "dual_mode", 4, "", none, refuseOpens, [this] { Drag({200, 200}, {400, 350}, {{300, 280}}); },
         none, "did not open window 0: refused"},
        {"source tree open", "dual_mode", 4, "", none, refuseOpens, [this] { OpenOnScreen(1, 0); }, none,
         "did not open window 0: refused"},
        {"decoder card open", "dual_mode", 4, "", none, refuseOpens, decoderOpen, none,
         "did not open window 0: refused"},
        {"remote open", "dual_mode", 4, "", none, refuseOpens, remoteOpen, none, "did not open window 0: refused"},
        {"design apply", "dual_mode", 4, "",
         [this] {
             OpenOnScreen(0, 0);
             OpenOnScreen(1, 0, 3);
         },
         [this] { return m_sim.Refuse(QStringLiteral("HT_OpenWindow"), 1); }, [this] { view.ReopenGroupWindows(0); },
         none, "did not open window 0: refused"},
        {"open of a number the processor keeps", "dual_mode", 4, keptWindow, none,
         [this] { return RefuseEvery("HT_MoveWindowEx") && RefuseEvery("HT_ChangeWindowSignalSource"); },
         [this] { OpenOnScreen(0, 0); }, none, "did not open window 0: refused"},
        {"move", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_MoveWindowEx"),
         [this] { Drag({300, 280}, {500, 330}, {{400, 300}}); }, none, "did not move window 0: refused"},
        {"resize", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_MoveWindowEx"), resize, none,
         "did not resize window 0: refused"},
        {"maximise", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_MoveWindowEx"),
         [this] { view.OnMaximizeInUnit(); }, none, "did not maximise window 0: refused"},
        {"full screen", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_MoveWindowEx"),
         [this] { view.OnFullScreen(); }, none, "did not show window 0 full screen: refused"},
        {"restore", "dual_mode", 4, "",
         [this] {
             DrawTwo();
             view.OnFullScreen();
         },
         refuse("HT_MoveWindowEx"), [this] { view.OnRestoreWindow(); }, none, "did not restore window 0: refused"},
        {"layer", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_TorbWindow"), [this] { view.OnWindowTop(); },
         none, "did not restack window 0: refused"},
        {"close", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_ShutDownWindow"),
         [this] { view.OnCloseWindow(); }, none, "did not close window 0: refused"},
        {"close all", "dual_mode", 4, "", [this] { DrawTwo(); }, refuse("HT_ResetAllWindows"),
         [this] { view.OnCloseAllWindows(); }, none, "did not close all windows: refused"},
        {"close of the own area", "dual_mode", 4, "",
         [this] {
             DrawTwo();
             LogIn(3, {1, 2, 3, 4, 5, 6});
         },
         refuse("HT_ShutDownWindow"), [this] { view.OnCloseAllWindows(); }, none, "did not close window 1: refused"},
        {"simulated matrix open", "sim_matrix", 2, "", none, refuse("HT_OpenWindow"),
         [this] { Drag({200, 200}, {400, 350}, {{300, 280}}); }, none, "did not open window 0: refused"},
        {"simulated matrix move", "sim_matrix", 2, "", [this] { Drag({200, 200}, {400, 350}, {{300, 280}}); },
         refuse("HT_MoveWindowEx"), [this] { Drag({300, 300}, {700, 300}, {{400, 300}, {600, 300}}); }, none,
         "did not move window 0: refused"},
        {"mixed matrix output", "mix_matrix", 5, twoOutputs, none, refuse("HT_ChangeWindowSignalSource"),
         [this] { OpenOnScreen(0, 0); }, [this] { OpenOnScreen(1, 0); }, "did not open window 0: refused"},
        {"mixed matrix output not read back", "mix_matrix", 5, oneOutput, none,
         [this] { return RefuseEvery("HT_ChangeWindowSignalSource") && RefuseEvery("HT_ReadWindow"); },
         [this] { OpenOnScreen(0, 0); }, none, "did not open window 0: refused"},
        {"unanswered open", "dual_mode", 4, "", none, silence, [this] { OpenOnScreen(0, 0); }, none,
         "did not open window 0: no answer"},
        {"unanswered mixed matrix output", "mix_matrix", 5, oneOutput, none, silence, [this] { OpenOnScreen(0, 0); },
         none, "did not open window 0: no answer"},
        {"unanswered output of an unknown processor", "dual_mode", 0, oneOutput, none, silence,
         [this] { OpenOnScreen(0, 0); }, none, "did not open window 0: no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartAgain(c.machine, c.type, c.windows));
        if (c.setup)
            c.setup();
        ASSERT_FALSE(WindowNoticeStands());
        const qsizetype logged = Logs().size();
        ASSERT_TRUE(c.fault());
        c.command();
        ASSERT_TRUE(WindowNoticeStands());
        const QStringList told = Told(2);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.back(), QStringLiteral("Screen group 1 ") + QString::fromLatin1(c.told));
        // Every log line of the failure names the group as the notice does.
        const QString lines = Logs().mid(logged);
        EXPECT_FALSE(lines.contains(QStringLiteral("屏组0"))) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("of group 0"))) << lines.toStdString();

        // The fault cleared, and the link made anew (a call nobody answered ends it).
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        (c.again ? c.again : c.command)();

        EXPECT_FALSE(WindowNoticeStands());
        EXPECT_EQ(Wall(), Processor());
    }
}

// How a call failed is asked of the thread that made it, and only of a call that was made.
class failureCause : public wallRefusals {
protected:
    // One poll of the connection watcher's kind, on a thread of its own; how it failed, or Unknown
    // when it was answered.
    static FailureCause PollOnAnotherThread()
    {
        FailureCause cause = FailureCause::Unknown;
        std::thread poll([&cause] {
            tagINPUTSOURCE_LIST* list = nullptr;
            if (HT_QueryAllSlotCardList(g_lDeviceHandle, &list))
                HT_DestroySlotCardList(&list);
            else
                cause = wallcmd::LastFailureCause();
        });
        poll.join();
        return cause;
    }
    // Polls from another thread until the link the library reopens behind the handle answers.
    static bool LinkBackOnAnotherThread()
    {
        return testsupport::WaitUntil([] { return PollOnAnotherThread() == FailureCause::Unknown; }, 10000);
    }
    // A read of a window the processor does not have, on this thread.
    static int ReadMissingWindow()
    {
        tagWINCONTEXT window;
        window.nGroup = 0;
        window.nWindowId = 9;
        return HT_ReadWindow(g_lDeviceHandle, &window);
    }
};

TEST_F(failureCause, EachThreadIsToldHowItsOwnLastCallFailed)
{
    Start("dual_mode", 4);
    ASSERT_NE(HT_EnableReconnectThread(g_lDeviceHandle, 1), 0);

    // Refused here, then unanswered on the watcher's thread.
    ASSERT_EQ(ReadMissingWindow(), 0);
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_EQ(PollOnAnotherThread(), FailureCause::NoAnswer);
    EXPECT_EQ(wallcmd::LastFailureCause(), FailureCause::Refused);

    // Unanswered here (the link is down), then, once it is back, refused on the watcher's thread.
    ASSERT_EQ(ReadMissingWindow(), 0);
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(LinkBackOnAnotherThread());
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_QueryAllSlotCardList"), 1));
    EXPECT_EQ(PollOnAnotherThread(), FailureCause::Refused);
    EXPECT_EQ(wallcmd::LastFailureCause(), FailureCause::NoAnswer);
}

TEST_F(failureCause, AMixedMatrixOpenAfterAnUnansweredCallStillChangesTheSource)
{
    Start("mix_matrix", 5, R"({"id": 0, "card": 3, "channel": 1, "rect": [0, 0, 1919, 1079]})");
    ASSERT_NE(HT_EnableReconnectThread(g_lDeviceHandle, 1), 0);
    ASSERT_TRUE(m_sim.Silence());
    ASSERT_EQ(ReadMissingWindow(), 0);
    ASSERT_EQ(wallcmd::LastFailureCause(), FailureCause::NoAnswer);
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(LinkBackOnAnotherThread());
    ASSERT_TRUE(m_sim.ResetCalls());

    // The mixed matrix opens nothing: nothing is asked of an open never made.
    EXPECT_EQ(OpenOnScreen(0, 0), 1);

    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ChangeWindowSignalSource")), 1);
    EXPECT_EQ(Wall(), Processor());
    EXPECT_TRUE(m_notices.empty());
}

}  // namespace refusalssimtest
