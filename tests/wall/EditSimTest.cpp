// Mouse edits finished on the simulated processor: what the operator draws, moves, resizes and
// closes with the mouse is what the processor holds afterwards.

#include "MouseFixture.h"
#include "app/Globals.h"
#include "cameras/DecoderCardLink.h"
#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlTransport.h"
#include "platform/DeviceWait.h"
#include "matrix/MatrixManager.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/WindowDevice.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace walltest {
namespace {

// A wait hook whose first turn changes the wall's list, as work that came while a device call
// waited might have done by the time the call returns.
class ListChangingWaitHook : public platform::IDeviceWaitHook {
public:
    std::function<void()> change;
    void Waiting(const char*, int) override
    {
        if (change)
            std::exchange(change, nullptr)();
    }
    void WaitEnded() override {}
};

class edit_sim : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), R"({"processor": {"machine": "dual_mode",
            "inputCards": [{"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1},
                {"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1},
                {"slot": 5, "name": "IPC-5", "type": 14, "valid": 1, "mask": 1, "ip": "127.0.0.5"}],
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": []}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        UseDevice(&m_device);
    }
    void TearDown() override
    {
        MouseFixture::TearDown();
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        g_bQuickTop = 0;
        CDecoderCardLink::SetTestPort(0);
        contrl::SetTimeouts(contrl::Timeouts());
    }

    QJsonArray DeviceWindows() { return m_sim.Windows(0); }
    // A further input of the processor in the frame's source list, with cut modes.
    void AddSource(int slot, int type)
    {
        tagSourceRecord r;
        r.nSlotId = slot;
        r.nCardType = type;
        commands.sources[0].push_back(r);
        commands.sourceModes[slot] = {};
    }
    std::vector<int> DeviceRect(int id)
    {
        std::vector<int> rc;
        for (const QJsonValue& v : m_sim.Window(id).value(QStringLiteral("rect")).toArray())
            rc.push_back(v.toInt());
        return rc;
    }

    // Draws the window of input 2 at (200, 200, 400, 350) and checks the processor opened it.
    void DrawWindow()
    {
        Drag({200, 200}, {400, 350}, {{300, 280}});
        ASSERT_EQ(DeviceWindows().size(), 1);
        ASSERT_EQ(Windows().size(), 1u);
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
};

TEST_F(edit_sim, ABandDrawnOnTheWallOpensAWindowOfTheSelectedInputAndTheReverseNone)
{
    Drag({400, 350}, {200, 200}, {{300, 280}});
    EXPECT_EQ(DeviceWindows().size(), 0);

    DrawWindow();
    const QJsonObject w = DeviceWindows()[0].toObject();
    EXPECT_EQ(w.value("card").toInt(), kInput);
    // Screens of 400 x 225 view pixels: x from 160 to 360, y from 25 to 175 of the wall (the
    // placement cells of 112 view pixels round the bottom a little).
    const std::vector<int> rc = DeviceRect(w.value("id").toInt());
    ASSERT_EQ(rc.size(), 4u);
    EXPECT_EQ(rc[0], 768);
    EXPECT_EQ(rc[1], 120);
    EXPECT_EQ(rc[2], 1727);
    EXPECT_NEAR(rc[3], 839, 4);
}

TEST_F(edit_sim, AWindowGrabbedByItsBodyIsMovedAndByItsCornerResized)
{
    DrawWindow();
    const int id = Windows()[0].nPos;
    const std::vector<int> drawn = DeviceRect(id);
    ASSERT_EQ(drawn.size(), 4u);

    // On the way the bottom edge catches the line at y 399 and lets go 3 pixels below it.
    Drag({300, 300}, {500, 380}, {{350, 320}, {420, 350}});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{400, 252, 600, 402}));
    const std::vector<int> moved = DeviceRect(id);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_NE(moved, drawn);
    EXPECT_EQ(moved[0] - drawn[0], 960);  // 200 view pixels across
    EXPECT_EQ(moved[2] - drawn[2], 960);
    EXPECT_EQ(moved[1], 371);  // 77 view pixels below the wall's top
    // A Restore goes back to where the move put the window, not to where it was before.
    EXPECT_EQ(Windows()[0].rcWallSaved, Windows()[0].rcWall);

    // The corner's right edge snaps onto the line between screens 2 and 3; the bottom edge
    // stops short of the wall's last line.
    Drag({600, 402}, {840, 600}, {{700, 500}});
    EXPECT_EQ(Windows()[0].rcWindow, (CRect{400, 252, 840, 600}));
    const std::vector<int> resized = DeviceRect(id);
    ASSERT_EQ(resized.size(), 4u);
    EXPECT_EQ(resized[0], moved[0]);
    EXPECT_EQ(resized[1], moved[1]);
    // The last pixels of the window, as the open of a drawn window sends them.
    EXPECT_EQ(resized[2], 3839);
    EXPECT_EQ(resized[3], 2048);
}

TEST_F(edit_sim, TheCloseButtonClosesTheWindowOnTheProcessor)
{
    DrawWindow();
    commands.windowSources[Windows()[0].nPos] = kInput;
    Click({393, 207});
    EXPECT_EQ(DeviceWindows().size(), 0);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(commands.windowSources.empty());
}

// A click, or a press the hand shakes by less than the drag distance, neither moves the window
// it selects nor sends a move (its wall rectangle worked out again from the view would differ by
// the zoom's rounding); a drag that Escape ends, or whose release the view never sees, puts the
// window back and sends nothing either.
TEST_F(edit_sim, OnlyADragPastTheDragDistanceMovesAWindow)
{
    DrawWindow();
    const int id = Windows()[0].nPos;
    const CRect start = Windows()[0].rcWindow;
    const std::vector<int> onDevice = DeviceRect(id);
    QWidget* vp = view.viewport();
    const int shake = QApplication::startDragDistance() / 2;
    const auto pressAndCarry = [&] {
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, {300, 300});
        QTest::mouseMove(vp, {380, 340});
        EXPECT_NE(Windows()[0].rcWindow, start);
    };
    struct Case {
        const char* name;
        std::function<void()> gesture;
    };
    const Case cases[] = {
        {"a click", [&] { Click({300, 300}); }},
        {"a shaken press", [&] { Drag({300, 300}, {300 + shake, 300 + shake / 2}, {{300 - shake / 2, 300}}); }},
        {"Escape",
         [&] {
             pressAndCarry();
             QTest::keyClick(&view, Qt::Key_Escape);
             QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {380, 340});
         }},
        {"a release the view never sees",
         [&] {
             pressAndCarry();
             QMouseEvent hover(QEvent::MouseMove, QPointF(420, 360), vp->mapToGlobal(QPointF(420, 360)), Qt::NoButton,
                               Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(vp, &hover);
             EXPECT_EQ(view.bMouseDown, 0);
             QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, {420, 360});
         }},
    };
    ASSERT_TRUE(m_sim.ResetCalls());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.gesture();
        EXPECT_EQ(Windows()[0].rcWindow, start);
        EXPECT_EQ(Windows()[0].bSelected, 1);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 0);
        EXPECT_EQ(DeviceRect(id), onDevice);
    }
    // Past the drag distance the window follows from the press, and the move is sent.
    Drag({300, 300}, {340, 300});
    EXPECT_EQ(Windows()[0].rcWindow.left - start.left, 40);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")), 1);
    EXPECT_NE(DeviceRect(id), onDevice);
}

TEST_F(edit_sim, AWindowLeftOffTheWallIsClosedInsteadOfMoved)
{
    DrawWindow();
    // Its left edge on the wall's right edge: it no longer overlaps the wall.
    tagWallWindow& w = Windows()[0];
    w.rcWindow = {kWall.right, 200, kWall.right + 200, 350};
    view.bWindowGrabbed = 1;
    view.bMouseDown = 1;
    view.FinishWindowEdit(0, 1250, 300);
    EXPECT_EQ(DeviceWindows().size(), 0);
    EXPECT_TRUE(Windows().empty());
}

// The move's device call waits while the wall's list changes: the move finishes on the window
// moved, found by its number, never on whatever took its place in the list.
TEST_F(edit_sim, AMoveFinishesOnItsWindowWhateverTheListBecameDuringTheCall)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<tagWallWindow>&)> change;
        bool bMovedLeft;  // the moved window is still in the list afterwards
    };
    const Case cases[] = {
        {"a window put ahead of it",
         [](std::vector<tagWallWindow>& list) {
             tagWallWindow other = list.front();
             other.nPos = 40;
             other.rcWall = {0, 0, 99, 99};
             list.insert(list.begin(), other);
         },
         true},
        {"the moved window taken out", [](std::vector<tagWallWindow>& list) { list.clear(); }, false},
    };
    ListChangingWaitHook hook;
    platform::SetDeviceWaitHook(&hook);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        ASSERT_TRUE(m_sim.Clear());
        DrawWindow();
        const int id = Windows()[0].nPos;
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_MoveWindowEx"), 200));
        hook.change = [&] { c.change(Windows()); };

        Drag({300, 300}, {500, 300}, {{400, 300}});

        EXPECT_FALSE(hook.change) << "the move's call did not wait";
        const tagWallWindow* moved = view.m_wall.FindWindow(id, 0);
        ASSERT_EQ(moved != nullptr, c.bMovedLeft);
        if (moved) {
            EXPECT_EQ(view.rcDragWall, moved->rcWall);
            EXPECT_EQ(DeviceRect(id)[0], moved->rcWall.left);
        } else {
            EXPECT_TRUE(Windows().empty());
        }
    }
    platform::SetDeviceWaitHook(nullptr);
}

// Against a processor that answers nothing each mouse edit waits out one time-out: its first call
// fails at its time-out and drops the link, and a call the edit makes after it (the source change
// a failed open falls back to) fails at once without reaching the processor.
TEST_F(edit_sim, AgainstASilentProcessorAnEditWaitsOutOneTimeOut)
{
    struct Case {
        const char* name;
        bool bDrawnFirst;  // a window drawn while the processor still answers
        std::function<void()> edit;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"a drawn window opened", false, [this] { Drag({200, 200}, {400, 350}, {{300, 280}}); }, {"HT_OpenWindow"}},
        {"a window moved", true, [this] { Drag({300, 300}, {500, 300}, {{400, 300}}); }, {"HT_MoveWindowEx"}},
        {"a window closed by its button", true, [this] { Click({393, 207}); }, {"HT_ShutDownWindow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_sim.Resume());
        ASSERT_TRUE(m_sim.Clear());
        Windows().clear();
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        HT_CloseConnection(g_lDeviceHandle);
        g_lDeviceHandle = handle;
        if (c.bDrawnFirst)
            DrawWindow();
        contrl::ForgetSentCalls();
        ASSERT_TRUE(m_sim.Silence());

        c.edit();

        // The greetings of the link's reconnect worker, on its own thread, hold nothing.
        std::vector<std::string> sent = contrl::SentCalls();
        std::erase(sent, std::string("HT_Connect"));
        EXPECT_EQ(sent, c.sent);
    }
    ASSERT_TRUE(m_sim.Resume());
}

TEST_F(edit_sim, AUsersQuickTopPressSendsNothing)
{
    DrawWindow();
    Drag({450, 300}, {650, 450}, {{550, 380}});  // a second window, on top
    ASSERT_EQ(DeviceWindows().size(), 2);
    const QJsonArray before = DeviceWindows();
    g_bQuickTop = 1;
    LogIn(1);
    Click({250, 250});
    EXPECT_EQ(DeviceWindows(), before);
    EXPECT_EQ(Windows()[0].nPos, before[0].toObject().value("id").toInt());
}

TEST_F(edit_sim, AMatrixInputDrawnFromTheMonitorTreeOpensOnTheProcessorInputItIsSwitchedTo)
{
    testsupport::MatrixDriverFake driver;
    commands.matrices.SetDriver(&driver);
    // Matrix 1 (16 outputs, driven by the plug-in): its output 9 is cabled to processor input 3.
    testsupport::UsePluginMatrix(commands.matrices, 1, 16);
    commands.matrices.mapWiring[CMatrixManager::WiringKey(3, 0)] = {1, 9};
    AddSource(3, 2);
    commands.nNavPageKind = 2;
    commands.nSelectedMatrix = 1;
    commands.nSelectedMatrixInput = 14;

    DrawWindow();
    EXPECT_EQ(DeviceWindows()[0].toObject().value("card").toInt(), 3);
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 14, 9}}));

    // The only wired output now feeds a window: a refusal leaves the processor as it was.
    testsupport::PromptRecorder prompts(false);
    driver.Forget();
    Drag({700, 300}, {900, 450}, {{800, 380}});
    EXPECT_EQ(prompts.Texts().size(), 1);
    EXPECT_EQ(DeviceWindows().size(), 1);
    EXPECT_TRUE(driver.Calls().empty());
}

TEST_F(edit_sim, ACameraDrawnFromTheCameraTreeOpensItsPictureOfTheDecoderCardAndSendsItsStream)
{
    // Card 5 shows four pictures; the camera has a sub-stream, which such a card is sent.
    tagCameraInfo camera;
    camera.nCameraId = 21;
    camera.strUrl = L"rtsp://10.0.0.21/main";
    camera.strSubUrl = L"rtsp://10.0.0.21/sub";
    commands.localPlatform.UpdateCamera(camera.nCameraId, camera, 0);
    tagIpDecoderCard card5;
    std::wcscpy(card5.szCardIp, L"127.0.0.5");
    commands.localPlatform.SetCard(5, card5);
    commands.localPlatform.SetChannelCount(5, 4);
    CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/5")));
    AddSource(5, 14);
    commands.nNavPageKind = 3;
    commands.nSelectedCamera = 21;

    DrawWindow();
    const QJsonObject w = DeviceWindows()[0].toObject();
    EXPECT_EQ(w.value("card").toInt(), 5);
    const QJsonObject url = m_sim.Url(5, 0);
    EXPECT_TRUE(url.value("present").toBool());
    EXPECT_EQ(url.value("url").toString(), QStringLiteral("rtsp://10.0.0.21/sub"));
    // Recorded by its main URL: the next window of the camera finds the same picture.
    int card = 0;
    int picture = -1;
    EXPECT_EQ(commands.localPlatform.FindChannelByUrl(QStringLiteral("rtsp://10.0.0.21/main"), &card, &picture), 1);
    EXPECT_EQ(card, 5);
    EXPECT_EQ(picture, 0);
    tagCameraInfo shown;
    ASSERT_EQ(commands.localPlatform.GetChannelCamera(5, 0, shown), 1);
    EXPECT_EQ(shown.nCameraId, 21);
}

}  // namespace
}  // namespace walltest
