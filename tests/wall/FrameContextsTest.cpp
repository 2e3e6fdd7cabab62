// The wall's operations through the program's own contexts after a connect to the simulated
// processor: an input's thumbnail dropped on a screen, the input types and names the frame's wall
// context answers (also in upper-platform mode), and the remote camera open and close on a
// worker thread.
#include "link/ConnectFixture.h"
#include "wall/WorkerCall.h"

#include "app/CameraTreeIndex.h"
#include "cameras/WindowRegistry.h"
#include "frame/wall/FrameWallContext.h"
#include "scenes/AlarmDeviceManager.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

namespace {

// Inputs: 2 a plain card, 4 a quad card, 5 an IP decoder card; a 4 x 2 wall of 1920 x 1080.
const QByteArray kFrameContextsScenario =
    R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
        "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 4, "name": "QUAD-4", "type": 9, "valid": 1, "mask": 15},
                       {"slot": 5, "name": "IPC-5", "type": 14, "valid": 1, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 4, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                         "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                         "hPolarity": 1, "vPolarity": 1},
          "windows": []}]}})";

// Controller 1 and platform device 2 name input 2 each their own way.
const QByteArray kFrameContextsNames = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
    <Controller id="1" name="Hall A"><SignalSourceListName><channel id="2"><main>Lobby camera</main></channel></SignalSourceListName></Controller>
    <Controller id="2" name="Hall B"><SignalSourceListName><channel id="2"><main>Platform lobby</main></channel></SignalSourceListName></Controller>
</ROOT>
)";

// Connects the program's own frame and view to a simulated processor and compares the wall model
// with the windows the simulator holds. The fixture loads the names and the scenario, shows the
// view and connects; the suites built on it then drop an input on a screen, ask the wall context
// for types and names in both platform modes, and open and close a remote camera on a worker
// thread. The main window and several singletons are shared program state, so what a test changes
// there is put back.
class FrameContextsFixture : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        SetMainWindow(m_frame.get());
        // The names have to be in the file before the frame loads them for controller 1; that
        // number is what gives input 2 the name Lobby camera.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), kFrameContextsNames));
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        LoadScenario(kFrameContextsScenario);
        UseSimController(4);
        m_view->resize(1280, 800);
        m_view->show();
        QCoreApplication::processEvents();
        m_view->OnInitialUpdate();
        m_frame->InitialUpdateFrame();
        ASSERT_EQ(Connect(), 1);
    }
    void TearDown() override
    {
        // Unset before the base class tears down, in the reverse order of SetUp.
        SetMainWindow(nullptr);
        ConnectViewTest::TearDown();
    }

    // The centre of screen (column, row) of group 0, in view coordinates.
    CPoint ScreenCentre(int column, int row) const
    {
        const CRect wall = m_view->m_wall.geometry[0].rcWall;
        // With 4 columns and 2 rows a screen's centre lies at an odd eighth of the width and an
        // odd quarter of the height: column 1 of a wall 800 wide is at 800 * 3 / 8 = 300.
        // Multiplying before dividing keeps the integer rounding below one pixel.
        return {wall.left + wall.Width() * (2 * column + 1) / 8, wall.top + wall.Height() * (2 * row + 1) / 4};
    }

    QJsonArray SimWindows() { return m_sim.Windows(0); }
};

class frameContextDrops : public FrameContextsFixture {};

}  // namespace

TEST_F(frameContextDrops, AThumbnailOnTheFirstScreenOpensItsInputThereUnderItsFrameName)
{
    ASSERT_EQ(m_view->OnSourceDropMessage(2, ScreenCentre(0, 0)), 1);
    const QJsonArray windows = SimWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].toObject().value(QStringLiteral("card")).toInt(), 2);
    EXPECT_EQ(windows[0].toObject().value(QStringLiteral("rect")).toArray(), (QJsonArray{0, 0, 1919, 1079}));
    ASSERT_EQ(m_view->m_wall.windows[0].size(), 1u);
    EXPECT_EQ(m_view->m_wall.windows[0][0].nSource, 2);

    // The name the drop carries is the frame's.
    const CFrameWallContext context;
    QString name;
    ASSERT_EQ(m_frame->FillSourceName(2, 0, &name, nullptr), 1);
    EXPECT_EQ(name, QStringLiteral("Lobby camera"));
    EXPECT_EQ(context.SourceName(2), name);

    // An input the processor does not list, and a point off the wall: nothing opens.
    EXPECT_EQ(m_view->OnSourceDropMessage(77, ScreenCentre(1, 0)), 1);
    const CRect wall = m_view->m_wall.geometry[0].rcWall;
    // The message answers 1 here as well, so its result does not tell whether a window opened; the
    // counts below do.
    EXPECT_EQ(m_view->OnSourceDropMessage(2, {wall.right + 30, wall.bottom + 30}), 1);
    EXPECT_EQ(SimWindows().size(), 1);
    EXPECT_EQ(m_view->m_wall.windows[0].size(), 1u);
}

TEST_F(frameContextDrops, TheWallContextAnswersTheInputsTypeAndTheDevicesNameInUpperPlatformMode)
{
    const CFrameWallContext context;
    int kind = 0;
    ASSERT_TRUE(context.FindSourceType(4, kind));
    EXPECT_EQ(kind, 9) << "a matrix input shown on input 4 opens as a quad card's window";
    EXPECT_FALSE(context.FindSourceType(77, kind));

    // Upper-platform mode with the platform's second device chosen: its list and its names.
    CCameraTreeIndex& index = *CCameraTreeIndex::GetInstance();
    // Kept as copies, because the index and theApp outlive the test.
    const auto savedDevices = index.m_DevList.devices;
    const tagClientDevice savedCurrent = theApp.m_CurClientDevice;
    tagClientDevice first, second;
    first.strId = "dev-a";
    second.strId = "dev-b";
    index.m_DevList.devices = {first, second};
    // dev-b stands second in the list, which leads to the names under Controller 2: Platform lobby
    // instead of Lobby camera.
    theApp.m_CurClientDevice = second;
    theApp.g_PlatformLogin.nEnable = 1;
    m_frame->m_vecSources[1] = {m_frame->m_vecSources[0][0]};  // the device lists input 2 only

    EXPECT_EQ(context.SourceName(2), QStringLiteral("Platform lobby"));
    EXPECT_TRUE(context.FindSourceType(2, kind));
    EXPECT_FALSE(context.FindSourceType(4, kind)) << "the controller's list is not the device's";

    // The checks since the global state was changed are EXPECT, which carry on after a failure, so
    // these restoring lines are still reached.
    theApp.g_PlatformLogin.nEnable = 0;
    theApp.m_CurClientDevice = savedCurrent;
    index.m_DevList.devices = savedDevices;
    m_frame->m_vecSources[1].clear();
}

namespace {

constexpr int kRemoteFrameDecoderInput = 5;
constexpr int kRemoteFrameCamera = 77;

class remoteFrame : public FrameContextsFixture {
protected:
    // The camera is registered with both number 77 and code C77, since the test opens it by its
    // code and then looks for the number in the window's cell. The alarm window record ties the
    // decoder input to a size of 960 x 540.
    void SetUp() override
    {
        FrameContextsFixture::SetUp();
        tgaViewCamera camera;
        camera.nId = kRemoteFrameCamera;
        std::strcpy(camera.szCode, "C77");
        CWindowRegistry::GetInstance()->vecMebellCameras = {camera};
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(
            4, {tagAlarmWindowRecord{kRemoteFrameDecoderInput, 0, 0, 960, 540, 0, 0, 0, 0, 0, 1, 0}});
    }
    void TearDown() override
    {
        // Both singletons live on after the test; a camera, a window number or an alarm window
        // left in them would reach the next one.
        CAlarmDeviceManager::GetInstance()->SetAlarmWindows(4, {});
        CWindowRegistry& registry = *CWindowRegistry::GetInstance();
        registry.vecMebellCameras.clear();
        registry.ClearWindowNumbers();
        FrameContextsFixture::TearDown();
    }

    static int OnWorker(const std::function<int()>& operation) { return RunOnWorkerThread(operation); }
};

}  // namespace

TEST_F(remoteFrame, ACameraOpensInItsQuarterOnAWorkerAndTheRegisteredWindowsCloseOnce)
{
    CMainFrame* frame = m_frame.get();
    // Success is 0 here, unlike the drop message, which answers 1.
    EXPECT_EQ(OnWorker([&] { return m_view->OpenCameraOnScreen(0, 0, kRemoteFrameDecoderInput, 1, frame, QStringLiteral("C77")); }), 0);
    const QJsonArray windows = SimWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].toObject().value(QStringLiteral("card")).toInt(), kRemoteFrameDecoderInput);
    // 960 x 540 centred on a screen of 1920 x 1080 starts at (1920 - 960) / 2 = 480 and (1080 -
    // 540) / 2 = 270, and its last pixels are 480 + 959 = 1439 and 270 + 539 = 809.
    EXPECT_EQ(windows[0].toObject().value(QStringLiteral("rect")).toArray(), (QJsonArray{480, 270, 1439, 809}))
        << "the centred quarter of the first screen";
    ASSERT_EQ(m_view->m_wall.windows[0].size(), 1u);
    EXPECT_EQ(m_view->m_wall.windows[0][0].nCellCamera[0], kRemoteFrameCamera);

    EXPECT_EQ(OnWorker([&] { return m_view->CloseRegisteredWindows(frame); }), 0);
    EXPECT_TRUE(SimWindows().isEmpty());
    EXPECT_TRUE(m_view->m_wall.windows[0].empty());
    // The first close also uses up the registration, so a second one finds no window and answers
    // 1.
    EXPECT_EQ(OnWorker([&] { return m_view->CloseRegisteredWindows(frame); }), 1) << "nothing left to close";
}
