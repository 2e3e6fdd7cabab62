// The remote and alarm operations as the alarm and remote-control service calls them: on worker
// threads, while the user-interface thread runs its loop and repaints, against the simulated
// processor; the wall changes on the user-interface thread only and a worker waiting for a frame
// that stops gives up.
#include "SendDropFixture.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/Threads.h"
#include "cameras/WindowRegistry.h"
#include "frame/MainFrame.h"
#include "scenes/AlarmDeviceManager.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/SceneCallContext.h"
#include "wall/view/WallPaintContext.h"
#include "wall/WorkerCall.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegion>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

namespace walltest {
namespace {

constexpr int kDecoderInput = 5;
// The registry id of the camera whose code is "C77". Requests name the camera by the code, while
// an opened window keeps this id.
constexpr int kCamera = 77;

// Turns a JSON array into a vector that can be compared with an expected one. A value that is no
// array gives an empty vector, and an element that is no number counts as 0.
std::vector<int> Ints(const QJsonValue& v)
{
    std::vector<int> out;
    for (const QJsonValue& x : v.toArray())
        out.push_back(x.toInt());
    return out;
}

// A stored scene window with its rectangle in wall pixels, right and bottom inclusive: {0, 0,
// 1919, 1079} is exactly one screen of 1920 x 1080.
tagSceneWindow Stored(int nPos, int input, const CRect& rc)
{
    tagSceneWindow w;
    w.nPos = nPos;
    w.signalsource = input;
    w.mediatype = 2;
    w.RealDataLeft = rc.left;
    w.RealDataTop = rc.top;
    w.RealDataRight = rc.right;
    w.RealDataBottom = rc.bottom;
    return w;
}

}  // namespace

// The hit-test wall without gaps (4 x 2 screens of 1920 x 1080 per panel) on a simulated
// splicing processor that keeps scene 3 (index 2) for groups 0 and 1; a decoder card in slot 5
// feeds the first source list, and the registry knows MEbell camera C77.
class remote : public SendDropFixture {
protected:
    void SetUp() override
    {
        SendDropFixture::SetUp();
        // The log goes into the test's own temporary folder, so Logs() finds only what this test
        // wrote.
        SetLogDir(m_folder.Path() + QStringLiteral("/Log"));
        m_appDir = std::make_unique<testsupport::ScopedAppDir>(m_folder.Path());
        m_frame = std::make_unique<CMainFrame>();
        // Without the gap, the left edge of a screen is its column times 1920, which the expected
        // rectangles below rely on: column 3 starts at 5760.
        for (tagPanelConfig& cfg : context.panelConfig)
            cfg.nGapH = 0;
        AddSource(kDecoderInput, 14);
        calls.store.SetFolder(m_folder.Path() + QStringLiteral("Controllers/1/Layouts/"));
        calls.registerWindow = [this](tagWallWindow& item) { view.m_wall.PlaceFromWallRect(item, item.nGroup); };
        view.SetSceneCallContext(&calls);
        view.SetPaintContext(&paint);
        tgaViewCamera camera;
        camera.nId = kCamera;
        std::strcpy(camera.szCode, "C77");
        CWindowRegistry::GetInstance()->vecMebellCameras = {camera};
        StartSim();
    }
    // The alarm device manager and the window registry are singletons that outlive the fixture, so
    // records, cameras and window numbers left here would reach the next test in the same process.
    void TearDown() override
    {
        for (const int type : {2, 4, 5})
            CAlarmDeviceManager::GetInstance()->SetAlarmWindows(type, {});
        CWindowRegistry& registry = *CWindowRegistry::GetInstance();
        registry.vecMebellCameras.clear();
        registry.ClearWindowNumbers();
        m_frame.reset();
        m_link.reset();
    }

    // Can be called again within a test to change the machine. Each call writes a new scenario
    // whose groups have no windows, and connects to the port of the newly started simulator.
    void StartSim(const char* machine = "dual_mode")
    {
        // The link to the old simulator is dropped before that process is stopped and before a new
        // link is made.
        m_link.reset();
        if (m_sim.IsRunning())
            m_sim.Stop();
        // The scene is kept in wall pixels, which the simulated matrix does not take.
        const bool pixels = std::strcmp(machine, "sim_matrix") != 0;
        // The text begins with its own comma, so the scenario stays valid JSON when the matrix
        // leaves it out. Index 2 is scene number 3, as the index counts from zero.
        const QString scenes = pixels ? QStringLiteral(R"(, "scenes": [{"index": 2, "group": 0, "windows": [
                    {"id": 20, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]}]},
                {"index": 2, "group": 1, "windows": [
                    {"id": 300, "card": 1, "cut": [0, 0, 0, 0], "rect": [0, 0, 1919, 1079]},
                    {"id": 301, "card": 3, "cut": [0, 0, 0, 0], "rect": [1920, 0, 3839, 2159]}]}])")
                                      : QString();
        const QString scenario = QStringLiteral(R"({"processor": {"machine": "%1", "groups": [
            {"group": 0, "cols": 4, "rows": 2, "windows": []},
            {"group": 1, "cols": 4, "rows": 2, "windows": []},
            {"group": 2, "cols": 4, "rows": 2, "windows": []}]%2}})")
                                     .arg(QLatin1String(machine), scenes);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        commands.pDevice = &m_processor;
    }

    // The stored scene 3 the simulator keeps, for groups 0 and 1.
    void StoreScene3()
    {
        // Window numbers, inputs and rectangles repeat the scenes in StartSim. The scene tests
        // compare the wall with the simulator's list, so a change in one place needs the same
        // change in the other.
        tagSceneGroup header;
        header.no = 3;
        header.columncount = 4;
        header.rowcount = 2;
        header.HResolute = 1920;
        header.VResolute = 1080;
        ASSERT_TRUE(calls.store.SaveSceneGroup(4, 0, header, {Stored(20, 1, {0, 0, 1919, 1079})}));
        ASSERT_TRUE(calls.store.SaveSceneGroup(
            4, 1, header, {Stored(300, 1, {0, 0, 1919, 1079}), Stored(301, 3, {1920, 0, 3839, 2159})}));
    }

    // The key is what a request is matched with: the input for a camera, the alarm number for a
    // linked window. Cut and window are given as left, top, right, bottom, and an empty {} fills
    // all four with 0.
    static tagAlarmWindowRecord Record(int key, std::array<int, 4> cut, std::array<int, 4> window, int panel,
                                       int input)
    {
        return {key, cut[0], cut[1], cut[2], cut[3], window[0], window[1], window[2], window[3], panel, input, 0};
    }

    // The answer comes back only when the operation has ended, so the lambdas passed here may
    // capture the test's locals by reference.
    static int OnWorker(const std::function<int()>& operation) { return RunOnWorkerThread(operation); }

    // The answers the tests expect are 0 for a camera opened, 1 for a panel or screen outside the
    // wall, and 4 when the input, its record, the named camera or the processor type does not fit.
    int CameraOpen(int panel, int screen, int input, int placement, const QString& text)
    {
        return OnWorker(
            [&] { return view.OpenCameraOnScreen(panel, screen, input, placement, m_frame.get(), text); });
    }

    // window number -> rectangle, of the view's panel and of the simulator's group.
    std::map<int, std::vector<int>> ViewRects(int panel) const
    {
        // Keyed by window number, so the order of the windows does not matter in a comparison. Two
        // windows with the same number would fall into one entry, which makes the size a count of
        // distinct numbers.
        std::map<int, std::vector<int>> out;
        for (const tagWallWindow& w : view.m_wall.windows[panel])
            out[w.nPos] = {w.rcWall.left, w.rcWall.top, w.rcWall.right, w.rcWall.bottom};
        return out;
    }
    std::map<int, std::vector<int>> SimRects(int group)
    {
        // The rectangle is taken as the simulator keeps it: wall pixels on the splicing processor,
        // screen columns and rows on the simulated matrix. It can equal ViewRects only on the
        // former.
        std::map<int, std::vector<int>> out;
        for (const QJsonValue& v : m_sim.Windows(group))
            out[v.toObject().value(QStringLiteral("id")).toInt()] = Ints(v.toObject().value(QStringLiteral("rect")));
        return out;
    }

    QString Logs() const { return testsupport::DailyLogs(m_folder.Path() + QStringLiteral("/Log")); }

    // Declared before the other members and so destroyed after them, since the scenario file, the
    // log and the stored scenes lie in this folder.
    testsupport::TempFolder m_folder;
    std::unique_ptr<testsupport::ScopedAppDir> m_appDir;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CProcessorWindowDevice m_processor;
    CSceneCallContext calls{context};
    CWallPaintContext paint;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(remote, ACameraGoesToItsQuarterOfTheScreenAndABadRequestChangesNothing)
{
    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {Record(kDecoderInput, {0, 0, 960, 540}, {}, 0, 1)});

    EXPECT_EQ(CameraOpen(0, 0, kDecoderInput, 1, QStringLiteral("C77")), 0);
    // Placement 1 centres a window of half the screen's width and height: 960 x 540 on screen 0
    // leaves 480 at the left and 270 at the top, so it ends at 1439 and 809.
    EXPECT_EQ(SimRects(0), (std::map<int, std::vector<int>>{{0, {480, 270, 1439, 809}}}));
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    // This reference is used only before the next window is opened, because adding to the vector
    // may move its elements.
    const tagWallWindow& w = view.m_wall.windows[0][0];
    EXPECT_EQ(w.nKind, 11);
    EXPECT_EQ(w.nCellCamera[0], kCamera);
    // The simulator lists a cut as left, right, top, bottom, so the record's {0, 0, 960, 540}
    // appears here as 0, 960, 0, 540.
    EXPECT_EQ(Ints(m_sim.Windows(0)[0].toObject().value(QStringLiteral("cut"))), (std::vector<int>{0, 960, 0, 540}));

    struct Case {
        int panel, screen, input;
        int code;
    };
    // The panel has 4 x 2 screens numbered 0 to 7, so 8 is the first one outside. A bad panel or
    // screen answers 1, but input 0 on a valid screen answers 4.
    const Case refused[] = {{0, 8, kDecoderInput, 1}, {7, 0, kDecoderInput, 1}, {0, -1, kDecoderInput, 1},
                            {0, 0, 0, 4}};
    for (const Case& c : refused) {
        EXPECT_EQ(CameraOpen(c.panel, c.screen, c.input, 1, QStringLiteral("C77")), c.code)
            << c.panel << " " << c.screen << " " << c.input;
        EXPECT_EQ(view.m_wall.windows[0].size(), 1u);
    }
    // The one call is that of the first camera: the refused requests never reached the processor.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 1);

    // Other placements, each on its own screen: halves truncated.
    EXPECT_EQ(CameraOpen(0, 5, kDecoderInput, 5, QStringLiteral("C77")), 0);
    // Screen 5 is column 1, row 1, so it starts at 1920, 1080, and placement 5 takes its lower
    // right quarter. Were window 1 missing, the map would give an empty vector and the check would
    // fail without a crash.
    EXPECT_EQ(SimRects(0)[1], (std::vector<int>{1920 + 960, 1080 + 540, 3839, 2159}));
    EXPECT_EQ(CameraOpen(0, 3, kDecoderInput, 9, QStringLiteral("C77")), 0);
    // Placement 9 covers the whole screen: screen 3 is the last column of the top row, 5760 to
    // 7679.
    EXPECT_EQ(SimRects(0)[2], (std::vector<int>{5760, 0, 7679, 1079}));
}

TEST_F(remote, ACameraThatWasNotOpenedOrNamedAnswersFour)
{
    // Opened, but the text names no registry camera.
    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {Record(kDecoderInput, {}, {}, 0, 1)});
    // Code 4 does not mean that nothing was opened: the window is on the processor, and only the
    // camera could not be found.
    EXPECT_EQ(CameraOpen(0, 0, kDecoderInput, 0, QStringLiteral("C99")), 4);
    EXPECT_EQ(m_sim.Windows(0).size(), 1);

    // No record for the input: nothing opened, the window stays in the view.
    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {});
    EXPECT_EQ(CameraOpen(0, 1, kDecoderInput, 0, QStringLiteral("C77")), 4);
    EXPECT_EQ(m_sim.Windows(0).size(), 1);
    // The view now holds one window more than the processor, as the failed open is not taken back
    // from the wall.
    EXPECT_EQ(view.m_wall.windows[0].size(), 2u);

    // Another processor type opens nothing.
    context.nProcessorType = 2;
    EXPECT_EQ(CameraOpen(0, 2, kDecoderInput, 0, QStringLiteral("C77")), 4);
    EXPECT_EQ(view.m_wall.windows[0].size(), 2u);
}

TEST_F(remote, RegisteredWindowsCloseInEveryPanel)
{
    EXPECT_EQ(OnWorker([&] { return view.CloseRegisteredWindows(m_frame.get()); }), 1) << "an empty list";

    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {Record(kDecoderInput, {}, {}, 0, 1)});
    ASSERT_EQ(CameraOpen(0, 1, kDecoderInput, 0, QStringLiteral("C77")), 0);
    ASSERT_EQ(CameraOpen(0, 2, kDecoderInput, 0, QStringLiteral("C77")), 0);
    PutWindow(7, 3);  // not registered: it stays
    // This window exists only in the view, in another panel, which shows that closing goes by
    // number through the panels and not by the panel a window was opened in.
    tagWallWindow same;  // the number of an opened window in panel 1 goes too
    same.nPos = 1;
    view.m_wall.windows[1].push_back(same);
    // Replaces whatever the two opens registered. No window has number 9, and such a number
    // neither stops the others from closing nor changes the answer 0.
    CWindowRegistry::GetInstance()->vecOpenWindows = {0, 1, 9};

    EXPECT_EQ(OnWorker([&] { return view.CloseRegisteredWindows(m_frame.get()); }), 0);
    EXPECT_TRUE(m_sim.Windows(0).isEmpty());
    ASSERT_EQ(view.m_wall.windows[0].size(), 1u);
    EXPECT_EQ(view.m_wall.windows[0][0].nPos, 7);
    EXPECT_TRUE(view.m_wall.windows[1].empty());
    EXPECT_TRUE(CWindowRegistry::GetInstance()->WindowNumbers().empty());

    // The list of numbers is empty again, yet the answer is 2 and not the 1 of the first call, so
    // the missing input is found before the empty list. The other processor type then answers 0
    // with both missing, so it is looked at first.
    commands.sources[0].clear();
    EXPECT_EQ(OnWorker([&] { return view.CloseRegisteredWindows(m_frame.get()); }), 2) << "no decoder-card input";
    context.nProcessorType = 2;
    EXPECT_EQ(OnWorker([&] { return view.CloseRegisteredWindows(m_frame.get()); }), 0);
}

TEST_F(remote, AnAlarmOpensItsRecordsRectangleOrScreens)
{
    struct Case {
        const char* machine;
        int type;
        std::array<int, 4> window;
        std::vector<int> held;  // as the simulator keeps it
        CRect wall;             // as the view keeps it
    };
    // The splicing processor takes the record's window as wall pixels. The matrix takes it as
    // screens: columns 1 to 2 and rows 0 to 1 become 1 x 1920 = 1920 to 3 x 1920 - 1 = 5759 across
    // and 0 to 2 x 1080 - 1 = 2159 down.
    const Case cases[] = {
        {"dual_mode", 4, {100, 200, 1999, 1299}, {100, 200, 1999, 1299}, {100, 200, 1999, 1299}},
        {"sim_matrix", 2, {1, 0, 2, 1}, {1, 0, 2, 1}, {1920, 0, 5759, 2159}},
    };
    for (const Case& c : cases) {
        // The new simulator starts with empty groups, but the view is the same for both cases, so
        // its panel has to be cleared by hand below.
        StartSim(c.machine);
        context.nProcessorType = c.type;
        view.m_wall.windows[1].clear();
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(
            c.type, {Record(3, {10, 20, 300, 400}, c.window, 1, 1), Record(4, {}, c.window, 9, 1)});

        EXPECT_EQ(OnWorker([&] { return view.OpenAlarmLinkedWindows(3, m_frame.get()); }), 1) << c.machine;
        const QJsonArray held = m_sim.Windows(1);
        ASSERT_EQ(held.size(), 1) << c.machine;
        EXPECT_EQ(Ints(held[0].toObject().value(QStringLiteral("rect"))), c.held) << c.machine;
        EXPECT_EQ(Ints(held[0].toObject().value(QStringLiteral("cut"))), (std::vector<int>{10, 300, 20, 400}));
        ASSERT_EQ(view.m_wall.windows[1].size(), 1u);
        EXPECT_EQ(view.m_wall.windows[1][0].rcWall, c.wall) << c.machine;
        // The window carries the key of the alarm record, 3, and not the record's input, which is
        // 1.
        EXPECT_EQ(view.m_wall.windows[1][0].nSpare1, 3);

        // A record naming panel 9 is skipped.
        EXPECT_EQ(OnWorker([&] { return view.OpenAlarmLinkedWindows(4, m_frame.get()); }), 0);
        EXPECT_EQ(m_sim.Windows(1).size(), 1);
        EXPECT_EQ(view.m_wall.windows[1].size(), 1u);
    }
}

TEST_F(remote, ASceneCallIsLoggedCallsTheMatricesAndRebuildsTheWall)
{
    StoreScene3();
    EXPECT_EQ(OnWorker([&] { return view.CallSceneOnDevice(m_frame.get(), 1, 3); }), 1);
    // The log names the scene by its index, one below the requested number 3, while the matrices
    // get the number itself.
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=2,成功")));
    EXPECT_EQ(commands.matrixScenes, (std::vector<std::pair<int, int>>{{-1, 3}}));
    EXPECT_EQ(ViewRects(1), SimRects(1));
    EXPECT_EQ(ViewRects(1).size(), 2u);
    EXPECT_EQ(calls.sceneWindows[1].size(), 2u);

    // Without a frame the processor is not called; the wall is rebuilt all the same.
    ASSERT_TRUE(m_sim.ResetCalls());
    // Emptied so that the two windows found afterwards can only come from the new call.
    view.m_wall.windows[1].clear();
    EXPECT_EQ(OnWorker([&] { return view.CallSceneOnDevice(nullptr, 1, 3); }), 1);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")), 0);
    EXPECT_EQ(ViewRects(1).size(), 2u);
    EXPECT_EQ(commands.matrixScenes.size(), 1u);

    // A refused call changes nothing.
    view.m_wall.windows[1].pop_back();
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_CallSceneByScrGroupID")));
    EXPECT_EQ(OnWorker([&] { return view.CallSceneOnDevice(m_frame.get(), 1, 3); }), 0);
    EXPECT_TRUE(Logs().contains(QStringLiteral("调取场景ID=2,失败")));
    EXPECT_EQ(view.m_wall.windows[1].size(), 1u);
    EXPECT_EQ(commands.matrixScenes.size(), 1u);

    // A request outside the ranges calls nothing.
    ASSERT_TRUE(m_sim.ResetCalls());
    for (const auto& [panel, scene] : std::initializer_list<std::pair<int, int>>{{7, 3}, {1, 0}, {1, 321}})
        EXPECT_EQ(OnWorker([&, p = panel, id = scene] { return view.CallSceneOnDevice(m_frame.get(), p, id); }), 0);
    // The count is what proves that the processor was not asked, because a call it refuses answers
    // 0 as well.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")), 0);
    EXPECT_EQ(view.m_wall.windows[1].size(), 1u);
}

TEST_F(remote, FourWorkersOpenAndCallScenesWhileTheWallRepaints)
{
    StoreScene3();
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();
    view.OnInitialUpdate();
    // The four workers do not share a target: two open cameras on screens 0 to 3 and 4 to 7 of
    // panel 0, one opens alarm windows in panel 2, and one calls the scene of panel 1. The
    // expected counts depend on this split.
    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(
        4, {Record(kDecoderInput, {}, {}, 0, 1), Record(3, {0, 960, 0, 540}, {0, 1080, 1919, 2159}, 2, 1)});
    constexpr int kRounds = 4;
    std::atomic<int> running{4};
    // Each worker appends only to its own vector and the test reads them after the joins, so no
    // lock is needed.
    std::vector<int> codes[4];
    CMainFrame* frame = m_frame.get();
    const auto worker = [&](int k, std::function<int(int)> operation) {
        // The number and the operation are copied, since they are parameters of the outer lambda
        // and gone once it returns. The counter and the codes are captured by reference and live
        // until the threads are joined.
        return std::thread([&, k, operation] {
            for (int round = 0; round < kRounds; ++round)
                codes[k].push_back(operation(round));
            --running;
        });
    };
    std::thread threads[] = {
        worker(0, [&](int r) { return view.OpenCameraOnScreen(0, r, kDecoderInput, 1, frame, QStringLiteral("C77")); }),
        worker(1, [&](int r) { return view.OpenCameraOnScreen(0, 4 + r, kDecoderInput, 2, frame, QStringLiteral("C77")); }),
        worker(2, [&](int) { return view.OpenAlarmLinkedWindows(3, frame); }),
        worker(3, [&](int) { return view.CallSceneOnDevice(frame, 1, 3); }),
    };
    // This loop has to run until the last worker is done, as their operations wait for this thread
    // to handle its events. Joining first would leave both sides waiting for each other.
    while (running > 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.PaintWall(QRegion(0, 0, 1000, 700));
    }
    // No check that could leave the test stands between starting the threads and this point,
    // because destroying a thread that is not joined ends the program.
    for (std::thread& t : threads)
        t.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(codes[0], std::vector<int>(kRounds, 0));
    EXPECT_EQ(codes[1], std::vector<int>(kRounds, 0));
    EXPECT_EQ(codes[2], std::vector<int>(kRounds, 1));
    EXPECT_EQ(codes[3], std::vector<int>(kRounds, 1));
    // Two workers with four rounds each give eight distinct numbers, so no number was given out
    // twice while both were opening windows.
    EXPECT_EQ(ViewRects(0).size(), 2u * kRounds);
    EXPECT_EQ(ViewRects(2).size(), 1u * kRounds);
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_EQ(ViewRects(panel), SimRects(panel)) << "panel " << panel;
    // The rectangles alone could match by luck of timing; the missing log line shows that no
    // worker thread was reported changing the wall.
    EXPECT_FALSE(Logs().contains(QStringLiteral("off the user-interface thread")));
}

TEST_F(remote, AWorkerWaitingForAStoppingFrameEndsWithTheFailureCode)
{
    CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {Record(kDecoderInput, {}, {}, 0, 1)});
    std::atomic<bool> calling{false};
    // Starts at a value the operation is not expected to return, so the 4 checked below must have
    // come from the worker.
    std::atomic<int> code{-1};
    // The frame's alarm thread, as the service would start it; this thread runs no event loop
    // meanwhile, so the operation waits for the frame until the frame stops.
    // The worker gets the frame as the service hands it over, not through the test's pointer,
    // which this thread resets while the worker runs.
    CMainFrame* frame = m_frame.get();
    m_frame->g_hAlarmThreads[0] = CWorkerThread::Start("alarm", [&, frame](std::stop_token) {
        calling = true;
        code = view.OpenCameraOnScreen(0, 0, kDecoderInput, 1, frame, QStringLiteral("C77"));
    });
    // Makes sure the worker is running before the frame goes. It may still be just short of the
    // call or already waiting in it, and both cases have to end with code 4.
    while (!calling)
        std::this_thread::yield();
    // The check of the code that follows relies on this returning only after the frame's alarm
    // thread has ended.
    m_frame.reset();

    EXPECT_EQ(code, 4);
    // Handles whatever the worker may have left queued for this thread, so that a late open would
    // show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.m_wall.windows[0].empty());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_OpenWindow")), 0);

    // Called off the user-interface thread, a routine that changes the wall refuses.
    tagWallWindow item;
    item.nSource = 1;
    int result = -1;
    // This thread is blocked in the join and handles no events, so the routine has to refuse at
    // once: waiting for the user-interface thread would never end.
    std::thread([&] { result = view.OpenWindowFromRemote(item, 1, nullptr); }).join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(view.m_wall.windows[0].empty());
}

}  // namespace walltest
