#pragma once
// What the tests of the wall's reads from the processor share: the basic processor holding a
// scene the program does not, the whole frame with its wall view and alarm box, the remote road's
// scene call on a worker of its own, and a connection watcher that polls only when the test lets it.

#include "app/Globals.h"
#include "app/LockWinTable.h"
#include "app/TessalyApp.h"
#include "app/Threads.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallView.h"
#include "link/ConnectionWatcher.h"
#include "platform/Profile.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "support/SharedScene.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/ExampleView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace wallreads {

// window number -> input and rectangle in wall pixels, as the simulator's WindowsById gives a
// group's windows (equal for a group without gaps).
using WallList = std::map<int, std::vector<int>>;

inline WallList ViewWindows(const CExampleView& view, int group)
{
    WallList out;
    for (const tagWallWindow& w : view.m_wall.windows[group])
        out[w.nPos] = {w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
    return out;
}

// The operator opens `input` on screen `screen` (numbered along the rows) of the group's panel,
// cols x rows screens, as the source tree's open on a screen does; what the open returned.
inline int OpenOnScreen(CExampleView& view, int group, int cols, int rows, int screen, int input)
{
    const CRect wall = view.m_wall.geometry[group].rcWall;
    const int w = wall.Width() / cols;
    const int h = wall.Height() / rows;
    const int col = screen % cols;
    const int row = screen / cols;
    tagWallWindow item;
    item.rcWindow = {wall.left + w * col + w / 4, wall.top + h * row + h / 4, wall.left + w * col + 3 * w / 4,
                     wall.top + h * row + 3 * h / 4};
    item.nPos = -1;
    item.nSource = input;
    item.nKind = 2;
    item.nCutMode = -1;
    item.nGroup = group;
    return view.SendWindowToDevice(item, 1, 1, 0, 0);
}

// True when no group of the view shows a window.
inline bool WallEmpty(const CExampleView& view)
{
    for (const auto& list : view.m_wall.windows) {
        if (!list.empty())
            return false;
    }
    return true;
}

// Scene 10 (index 9) is held by the processor only, on group 0: windows 0 and 1, the numbers an
// open on an empty group 0 would take first.
constexpr int kProcessorOnlyScene = 10;

// Scene 3 (index 2) is held by the program and the processor: window 1 lower left of group 0.
using testsupport::kSharedScene;

// Scene 3 as the program keeps it for group 0.
inline void StoreSharedScene()
{
    ASSERT_TRUE(testsupport::SaveSharedScene());
}

// processor-basic.json with scene 10 on group 0; on the simulated matrix (type 2) its groups
// hold no windows, each has the first group's screen size, and the scene's window is whole screens.
inline QByteArray BasicWorld(bool bSimMatrix = false)
{
    QFile in(testsupport::SimScenario(QStringLiteral("processor-basic.json")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    const char* scene = R"([{"index": 9, "group": 0, "windows": [
        {"id": 0, "card": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
        {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [1920, 0, 3839, 1079]}]}])";
    if (bSimMatrix) {
        processor[QStringLiteral("machine")] = QStringLiteral("sim_matrix");
        QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
        const QJsonValue resolution = groups.first().toObject().value(QStringLiteral("resolution"));
        for (qsizetype i = 0; i < groups.size(); ++i) {
            QJsonObject group = groups[i].toObject();
            group[QStringLiteral("windows")] = QJsonArray();
            // A matrix lists its windows in the screens of its group's size: every group has one.
            if (!group.contains(QStringLiteral("resolution")))
                group[QStringLiteral("resolution")] = resolution;
            groups[i] = group;
        }
        processor[QStringLiteral("groups")] = groups;
        scene = R"([{"index": 9, "group": 0, "windows": [{"id": 0, "card": 1, "rect": [0, 0, 0, 0]}]}])";
    }
    processor[QStringLiteral("scenes")] = QJsonDocument::fromJson(scene).array();
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

// Window n of a group g is 200·g + n: input 1 on the first screen, input 3 on the second.
inline int WindowOf(int group, int n)
{
    return 200 * group + n;
}

// processor-basic.json with `count` groups of two 1920 x 1080 screens side by side, each holding
// its two windows; on the simulated matrix (type 2) in screens.
inline QByteArray FourGroups(bool bSimMatrix, int count = 4)
{
    QJsonObject root = QJsonDocument::fromJson(BasicWorld(bSimMatrix)).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    const QJsonObject resolution = processor.value(QStringLiteral("groups")).toArray()[0].toObject().value(
        QStringLiteral("resolution")).toObject();
    QJsonArray groups;
    for (int g = 0; g < count; ++g) {
        const auto window = [&](int n, int card, const QJsonArray& rect) {
            return QJsonObject{{"id", WindowOf(g, n)},
                               {"card", card},
                               {"channel", 1},
                               {"cut", QJsonArray{0, 1920, 0, 1080}},
                               {"rect", rect}};
        };
        const QJsonArray first = bSimMatrix ? QJsonArray{0, 0, 0, 0} : QJsonArray{0, 0, 1919, 1079};
        const QJsonArray second = bSimMatrix ? QJsonArray{1, 0, 1, 0} : QJsonArray{1920, 0, 3839, 1079};
        groups.append(QJsonObject{{"group", g},
                                  {"enabled", 1},
                                  {"cols", 2},
                                  {"rows", 1},
                                  {"gapH", 0},
                                  {"gapV", 0},
                                  {"resolution", resolution},
                                  {"windows", QJsonArray{window(1, 1, first), window(2, 3, second)}}});
    }
    processor[QStringLiteral("groups")] = groups;
    processor[QStringLiteral("scenes")] = QJsonArray();
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

// What a wall shows, as the simulator gives its group (SimProcess::WindowsById): each window's
// input and the rectangle the processor holds it at (whole screens on the simulated matrix, wall
// pixels otherwise).
inline WallList HeldWall(const CExampleView& view, int group)
{
    WallList out;
    for (const tagWallWindow& w : view.m_wall.windows[group]) {
        out[w.nPos] = g_nProcessorType == 2
                          ? std::vector<int>{w.nSource, w.unitSpan[0], w.unitSpan[1], w.unitSpan[2], w.unitSpan[3]}
                          : std::vector<int>{w.nSource, w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
    }
    return out;
}

// BasicWorld with scene 3 on group 0 too, as StoreSharedScene keeps it in the program: one window
// of input 3 on the lower left screen.
inline QJsonObject BasicWorldWithScene3()
{
    QJsonObject root = QJsonDocument::fromJson(BasicWorld()).object();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    QJsonArray scenes = processor.value(QStringLiteral("scenes")).toArray();
    scenes.append(QJsonDocument::fromJson(R"({"index": 2, "group": 0, "windows": [
        {"id": 1, "card": 3, "cut": [0, 1248, 0, 992], "rect": [0, 1080, 1919, 2159]}]})")
                      .object());
    processor[QStringLiteral("scenes")] = scenes;
    root[QStringLiteral("processor")] = processor;
    return root;
}

// The alarm box's channels start afresh on a clock the test turns (`seconds` past noon of a fixed
// day), and the scenes are kept in the test's folder.
inline void UseAlarmClockAndScenes(const testsupport::TempFolder& folder, const std::atomic<qint64>& seconds)
{
    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.SetClock([&seconds] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)).addSecs(seconds.load()); });
    alarms.ResetChannelStates();
    CSceneStore::GetInstance()->SetFolder(folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
}

// Alarm box 1 on COM3, asked every 3 seconds, calling the scenes of `sceneList` (the lines of its
// [AlarmDev1_Scene] section).
inline void LoadAlarmBox(const testsupport::TempFolder& folder, const char* sceneList)
{
    ASSERT_TRUE(folder.Write(QStringLiteral("Alarm/alarm_config.ini"),
                             "[Devices]\nCount=1\nchecktime=3\n[Device1]\nID=1\nCOM=COM3\nbaudrate=9600\n"
                             "DevAlarmStatus=1\n"));
    ASSERT_TRUE(folder.Write(QStringLiteral("Alarm/alarmscenelist.ini"),
                             QByteArray("[AlarmDev1_Scene]\n") + sceneList));
    CAlarmDeviceManager::GetInstance()->LoadConfig(folder.File(QStringLiteral("Alarm/alarmscenelist.ini")),
                                                   folder.File(QStringLiteral("Alarm/alarm_config.ini")));
}

// The whole frame shown on panel 0 with the watcher on (polling every 12 s, when the test lets
// it) and, when asked, the scene bar; a wall view in front of it that has had its first update.
inline void ShowWholeFrame(CMainFrame& frame, std::unique_ptr<CExampleView>& view, bool bSceneBar)
{
    g_nPanel = 0;
    SetMainWindow(&frame);
    frame.m_bAutoCheckSourceList = 1;
    frame.m_nPollTime = 12;
    frame.CreateStatusBar();
    if (bSceneBar) {
        ASSERT_TRUE(frame.CreateSceneCaptionBar());
    }
    frame.resize(1240, 500);
    frame.show();
    view = std::make_unique<CFrameWallView>();
    frame.SetActiveView(view.get());
    for (tagPanelConfig& record : frame.m_PanelConfig)
        record.nLogSub = 2;
    view->resize(1280, 800);
    view->show();
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
    frame.InitialUpdateFrame();
}

// The retry's own second back, the scenes of the test's folder forgotten and the groups left
// unread, which belong to this test's link, dropped: once the threads that use them have stopped.
inline void ForgetScenesAndReads()
{
    CUnreadRetry::SetSecondForTests(0);
    CSceneStore::GetInstance()->SetFolder(QString());
    CSceneStore::GetInstance()->LoadAll();
    platform::DropProfileCache();
    CWallChanges::Get().NewLink();
}

// Undoes ShowWholeFrame, UseAlarmClockAndScenes and LoadAlarmBox once the frame's threads have
// stopped.
inline void EndWholeFrame(CMainFrame& frame, std::unique_ptr<CExampleView>& view, const testsupport::TempFolder& folder)
{
    frame.StopAlarmThreads();
    frame.StopConnectThread();
    frame.SetActiveView(nullptr);
    view.reset();
    SetMainWindow(nullptr);
    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.SetClock(nullptr);
    alarms.LoadConfig(folder.File(QStringLiteral("none.ini")), folder.File(QStringLiteral("none.ini")));
    alarms.ResetChannelStates();
    theApp.m_LockWinTable.Clear();
    g_nGroupResolution[0][0] = g_nGroupResolution[0][1] = 0;
    ForgetScenesAndReads();
}

// The remote road's scene call (the alarm and remote service's) on a worker of its own, as the
// remote and alarm threads make it; the test's events run while it waits for it.
class CRemoteSceneCall {
public:
    ~CRemoteSceneCall() { Join(); }

    void Start(CExampleView& view, CMainFrame& frame, int panel, int sceneId)
    {
        Join();
        m_bDone = false;
        m_worker = std::thread([this, &view, &frame, panel, sceneId] {
            view.CallSceneOnDevice(&frame, panel, sceneId);
            m_bDone = true;
        });
    }
    // True once the call has returned within waitMs; the events it posted have run.
    bool Finish(int waitMs)
    {
        const bool done = QTest::qWaitFor([&] { return m_bDone.load(); }, waitMs);
        if (done)
            m_worker.join();
        QCoreApplication::processEvents();
        return done;
    }
    void Join()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    std::thread m_worker;
    std::atomic<bool> m_bDone{false};
};

// The connection watcher's pause replaced while the gate lives: it polls only when let.
class CWatcherPollGate {
public:
    CWatcherPollGate()
    {
        CConnectionWatcher::SetTimerForTests([this](std::stop_token stop, unsigned) {
            while (!stop.stop_requested()) {
                int allowed = m_nAllowed.load();
                if (allowed > 0 && m_nAllowed.compare_exchange_weak(allowed, allowed - 1))
                    return true;
                if (!SleepFor(stop, 5))
                    break;
            }
            return false;
        });
    }
    // The watcher must have stopped before the gate goes: its pause calls the gate.
    ~CWatcherPollGate() { CConnectionWatcher::SetTimerForTests(nullptr); }
    CWatcherPollGate(const CWatcherPollGate&) = delete;
    CWatcherPollGate& operator=(const CWatcherPollGate&) = delete;

    // One poll more, then the events run until `shown`.
    bool PollUntil(const std::function<bool()>& shown, int waitMs)
    {
        ++m_nAllowed;
        return QTest::qWaitFor(shown, waitMs);
    }
    // One poll more, without running any event: for a wait that runs where no event may (inside
    // a device call's hook on the user-interface thread).
    void Allow() { ++m_nAllowed; }
    // Polls, one after another, until `shown` (a lost link takes a failed poll and the pause after it).
    bool PollsUntil(const std::function<bool()>& shown, int waitMs)
    {
        return QTest::qWaitFor(
            [&] {
                if (m_nAllowed.load() == 0)
                    ++m_nAllowed;
                return shown();
            },
            waitMs);
    }

private:
    std::atomic<int> m_nAllowed{0};
};

}  // namespace wallreads
