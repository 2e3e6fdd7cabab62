// The demo's tour (scripts/demo --check): the program started as the operator starts it, on the
// demo's program folder and the simulator the demo runs, the demo operator logged in and
// connected; then one operator action per room through the program's own commands and controls,
// each checked against what the simulator then holds. One line per room; the first that does not
// hold ends the tour with status 1. Every room has a bound: one that does not end within it (a
// device that never answers may hold a call the tour cannot look past) ends the tour, named.
//
//   tessaly-tour --home FOLDER --sim-out FILE [--upper-platform] [--sim-command LINE]
//     FOLDER      the demo's program folder, laid out by scripts/demo
//     FILE        what the demo's simulator printed (its addresses, up to READY)
//     --upper-platform
//                 the upper-platform pass: the folder is in upper-platform mode (Config/TopPlant.ini,
//                 scripts/demo-platform-login), the program logs in to the simulated platform and
//                 tours the platform room only
//     LINE        a command for the simulator's control interface given before the first room
//                 (a fault switch, to see the tour fail where it should)
#include "app/DialogResult.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/Input64Image.h"
#include "display/TicketTimerDlg.h"
#include "frame/MainFrame.h"
#include "frame/OutlookBar.h"
#include "frame/WorkspaceBar.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "matrix/SelControlPanel.h"
#include "platform/Paths.h"
#include "scenes/AlarmConfig.h"
#include "scenes/ModifyScence.h"
#include "scenes/ScenesBar.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SdiPanelHand.h"
#include "support/SimProcess.h"
#include "ui/RibbonComboBox.h"
#include "ui/SpinButtonCtrl.h"
#include "wall/commands/LocalCameraDrop.h"
#include "wall/view/ExampleView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTourWaitMs = 20000;
// A room's whole bound: its waits end it sooner when what they wait for never comes.
constexpr int kRoomBoundS = 45;
constexpr uint kConnectCommand = 33220;
constexpr uint kCloseAllWindowsCommand = 33230;
constexpr uint kPreviewCommand = 33232;
constexpr uint kScreensOnCommand = 33331;
constexpr uint kScreensOffCommand = 33332;
// The demo's wall (sim/scenarios/demo.json): 3 x 2 screens, screen 6 empty at the start.
constexpr int kEmptyScreen = 6;
constexpr int kLobbyCameraInput = 2;
constexpr int kDecoderCardSlot = 7;
constexpr int kScreenGroup = 1;
constexpr int kScreenProtocol = 7;
constexpr int kStudioMatrix = 1;
// The demo's local platform camera "Corridor" (Controllers/camera_scene/local_camera_list.xml).
constexpr int kTourCamera = 2;
const char* const kTourCameraUrl = "rtsp://127.0.0.22:554/main";
constexpr uint kAlarmConfigCommand = 33402;
// The demo's alarm box: bus address 1 on COM5, its input 1 linked to scene 10, which the demo's
// processor holds (Controllers/1/Config/alarm_config.ini, alarmscenelist.ini).
constexpr int kAlarmBox = 1;
constexpr int kAlarmScene = 10;
const char* const kAlarmPort = "COM5";
// The demo's control keyboard belongs to station 1 (Keyboard.ini, [P2PKeyboard]); the monitoring
// matrix shows camera 1 on monitor 1 at the start.
constexpr int kKeyboardStation = 1;
constexpr int kKeyboardSubAddress = 5;
constexpr int kMatrixMonitor = 1;
constexpr int kKeyboardCamera = 5;
// The controller box and the demo's two controllers: the wall and the SDI matrix (MultiDevice.xml).
constexpr uint kControllerCombo = 33337;
constexpr int kWallController = 1;
constexpr int kSdiController = 2;
// An SDI input and an output it does not feed at the start (sim/scenarios/demo.json).
constexpr int kSdiInput = 5;
constexpr int kSdiOutput = 12;
// The simulated platform's processor (sim/scenarios/demo.json): its inputs 1 and 6 (the IP decoder
// card), wall 0 with window 0 of input 1 and window 1 of the decoder card; its camera "Door".
const char* const kPlatformProcessor = "P-DEMO";
constexpr int kPlatformDecoderCard = 6;
constexpr int kPlatformDecoderWindow = 1;
const char* const kPlatformCamera = "Door";
const char* const kPlatformCameraUrl = "rtsp://127.0.0.62/main";

// A step that did not hold, with what was found instead.
struct TourFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void Require(bool holds, const QString& what)
{
    if (!holds)
        throw TourFailed(what.toStdString());
}

// Waits, the program running on, until the condition holds; else the tour fails with what
// `found` then says.
void WaitFor(const std::function<bool()>& condition, const std::function<QString()>& found)
{
    if (!QTest::qWaitFor(condition, kTourWaitMs))
        throw TourFailed(found().toStdString());
}

// Ends the tour when a room outlasts its bound, naming the room: a room blocked inside a device
// call never comes back to say so itself. Nothing is left to stop then: the process ends, and
// scripts/demo ends what it started.
class RoomWatchdog {
public:
    RoomWatchdog() : m_thread([this] { Watch(); }) {}
    ~RoomWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    RoomWatchdog(const RoomWatchdog&) = delete;
    RoomWatchdog& operator=(const RoomWatchdog&) = delete;

    // The room now running; an empty name, none.
    void Enter(const std::string& room)
    {
        {
            std::lock_guard lock(m_mutex);
            m_room = room;
            m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRoomBoundS);
        }
        m_wake.notify_one();
    }

private:
    void Watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_bStop) {
            if (m_room.empty()) {
                m_wake.wait(lock);
                continue;
            }
            const std::string room = m_room;
            const auto deadline = m_deadline;
            if (m_wake.wait_until(lock, deadline) == std::cv_status::timeout && !m_bStop && m_room == room &&
                m_deadline == deadline) {
                std::printf("tour: %s: FAILED: the room did not end within %d s (a device that does not answer?)\n",
                            room.c_str(), kRoomBoundS);
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_room;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_bStop = false;
    std::thread m_thread;
};

class DemoTour {
public:
    DemoTour(CMainFrame& frame, testsupport::SimProcess& sim) : m_frame(frame), m_sim(sim) {}

    // Upper-platform mode: Connect offers the platform's processors and the demo's is chosen; its
    // inputs and wall are shown, and a platform camera dragged from the camera tree onto the
    // decoder window plays on the processor's decoder card.
    QString Platform()
    {
        {
            testsupport::ModalScript script;
            script.Then<CSelControlPanel>([](CSelControlPanel* picker) {
                picker->ProcessorBox()->setCurrentIndex(0);
                picker->OkButton()->click();
            });
            ConnectOnce();
            Require(script.Done() == 1, QStringLiteral("Connect offered no processor of the platform"));
        }
        Require(theApp.g_strControlIID == kPlatformProcessor,
                QStringLiteral("connected to processor \"%1\", not %2")
                    .arg(QString::fromStdString(theApp.g_strControlIID), QLatin1String(kPlatformProcessor)));
        QStringList inputs;
        for (const tagSourceRecord& s : m_frame.m_vecSources[0])
            inputs << QString::number(s.nSlotId);
        Require(inputs == QStringList({QStringLiteral("1"), QString::number(kPlatformDecoderCard)}),
                QStringLiteral("the client shows inputs [%1], not the platform's 1 and %2")
                    .arg(inputs.join(QLatin1Char(' ')))
                    .arg(kPlatformDecoderCard));
        const std::map<int, int> expected{{0, 1}, {kPlatformDecoderWindow, kPlatformDecoderCard}};
        Require(WallWindows() == expected,
                QStringLiteral("the wall shows windows %1, not the platform's 0 (input 1) and %2 (input %3)")
                    .arg(Text(WallWindows()))
                    .arg(kPlatformDecoderWindow)
                    .arg(kPlatformDecoderCard));

        DragPlatformCamera(QLatin1String(kPlatformCamera), kPlatformDecoderWindow);
        const auto urls = [&] {
            for (const QJsonValue& d : m_sim.Platform().value(QStringLiteral("devices")).toArray()) {
                if (d[QStringLiteral("id")].toString() != QLatin1String(kPlatformProcessor))
                    continue;
                for (const QJsonValue& c : d[QStringLiteral("cards")].toArray()) {
                    if (c[QStringLiteral("id")].toInt() == kPlatformDecoderCard)
                        return c[QStringLiteral("urls")].toVariant().toStringList();
                }
            }
            return QStringList();
        };
        WaitFor([&] { return urls().contains(QLatin1String(kPlatformCameraUrl)); },
                [&] {
                    return QStringLiteral("the platform's decoder card %1 shows [%2], not %3 (notice: \"%4\")")
                        .arg(kPlatformDecoderCard)
                        .arg(urls().join(QLatin1Char(' ')), QLatin1String(kPlatformCameraUrl),
                             m_frame.GetOperatorNotice());
                });
        return QStringLiteral(
                   "logged in to the platform, connected to %1 (inputs %2, windows %3); camera \"%4\" dragged "
                   "onto window %5: the platform's decoder card %6 shows %7")
            .arg(QLatin1String(kPlatformProcessor), inputs.join(QLatin1Char(' ')), Text(expected),
                 QLatin1String(kPlatformCamera))
            .arg(kPlatformDecoderWindow)
            .arg(kPlatformDecoderCard)
            .arg(QLatin1String(kPlatformCameraUrl));
    }

    QString Connect()
    {
        ConnectOnce();
        return QStringLiteral("\"%1\", the simulated processor shows %2 windows")
            .arg(m_frame.windowTitle())
            .arg(m_sim.Windows(0).size());
    }

    // The source tree's input dropped on the empty screen opens a window there; the window's
    // menu closes it again, which leaves the screen free for the camera.
    QString Wall()
    {
        const std::vector<int> before = Cards();
        CSignalSourceTree& tree = m_frame.m_wndNavigationBar.m_wndSourceTree;
        Require(tree.DropInputOnWall(kLobbyCameraInput, 0, ScreenCentre(kEmptyScreen)) == 1,
                QStringLiteral("the source tree did not take input %1 to the wall").arg(kLobbyCameraInput));
        std::vector<int> opened = before;
        opened.push_back(kLobbyCameraInput);
        WaitFor(
            [&] { return Cards() == opened; },
            [&] { return QStringLiteral("the processor shows cards %1, not %2").arg(Text(Cards()), Text(opened)); });
        const QJsonObject window = m_sim.Windows(0).last().toObject();
        View().OnCloseWindow();
        WaitFor([&] { return Cards() == before; },
                [&] {
                    return QStringLiteral("the window was not closed: the processor shows cards %1").arg(Text(Cards()));
                });
        return QStringLiteral("input %1 dropped on screen %2 opened window %3 on the processor, which closed it again")
            .arg(kLobbyCameraInput)
            .arg(kEmptyScreen)
            .arg(window.value(QStringLiteral("id")).toInt());
    }

    // The scenes list saves the wall as the selected row's scene, the wall is cleared, and the
    // row's scene brings the windows back.
    QString Scenes()
    {
        CScenesBar& bar = m_frame.m_wndNavigationBar.m_wndScenesBar;
        Require(bar.RowCount() > 0, QStringLiteral("the scenes list is empty"));
        bar.setCurrentItem(bar.topLevelItem(0));
        const int scene = bar.RowSceneId(0);
        const std::vector<int> wall = Cards();
        {
            testsupport::ModalScript script;
            script.Then<CModifyScence>([](CModifyScence* dialog) {
                dialog->NameEdit()->setText(QStringLiteral("Tour"));
                dialog->accept();
            });
            bar.OnSaveScene();
            Require(script.Done() == 1, QStringLiteral("the scene's name was never asked"));
        }
        // The processor numbers its scenes from 0.
        const QJsonObject saved = m_sim.Scene(scene - 1, 0);
        Require(saved.value(QStringLiteral("present")).toBool() &&
                    saved.value(QStringLiteral("windows")).toArray().size() == static_cast<int>(wall.size()),
                QStringLiteral("the processor holds no scene %1 of %2 windows").arg(scene).arg(wall.size()));
        Command(kCloseAllWindowsCommand);
        WaitFor(
            [&] { return Cards().empty(); },
            [&] { return QStringLiteral("closing every window left cards %1 on the processor").arg(Text(Cards())); });
        bar.setCurrentItem(bar.topLevelItem(0));
        bar.OnOpenScene();
        WaitFor(
            [&] { return Cards() == wall; },
            [&] {
                return QStringLiteral("scene %1 brought cards %2, not %3").arg(scene).arg(Text(Cards()), Text(wall));
            });
        return QStringLiteral(
                   "scene %1 saved, every window closed, the scene called: the processor shows its %2 windows again")
            .arg(scene)
            .arg(wall.size());
    }

    // The matrix page's first group: an input picked by name switched to output 1.
    QString Matrix()
    {
        CMatrixSwitch& page = m_frame.m_wndNavigationBar.m_wndMatrixSwitch;
        Require(page.IsCreated(), QStringLiteral("there is no matrix page"));
        auto* box = page.findChild<QGroupBox*>(QStringLiteral("id1204"));
        auto* inputs = page.findChild<QComboBox*>(QStringLiteral("id1211"));
        auto* output = page.findChild<QLineEdit*>(QStringLiteral("id1213"));
        auto* switchTo = page.findChild<QPushButton*>(QStringLiteral("id1212"));
        Require(box && inputs && output && switchTo && page.GroupMatrixId(1) == kStudioMatrix,
                QStringLiteral("the matrix page shows no matrix %1").arg(kStudioMatrix));
        const QString input = QStringLiteral("Satellite feed");
        const int index = inputs->findText(input);
        Require(index >= 0, QStringLiteral("the matrix page lists no input \"%1\"").arg(input));
        inputs->setCurrentIndex(index);
        const int channel = inputs->currentData().toInt() % 65536;
        output->setText(QStringLiteral("1"));
        switchTo->click();
        WaitFor([&] { return m_sim.Crosspoint(kStudioMatrix, 1) == channel; },
                [&] {
                    return QStringLiteral("the matrix switcher shows input %1 on output 1, not %2")
                        .arg(m_sim.Crosspoint(kStudioMatrix, 1))
                        .arg(channel);
                });
        return QStringLiteral("%1: \"%2\" (input %3) switched to output 1: the simulator's matrix switcher shows it")
            .arg(box->title(), input)
            .arg(channel);
    }

    // The ribbon's screens off: the display wall's screens go off and the power-off lock holds
    // screens on for its countdown, whose ticks the tour hurries; then screens on.
    QString Display()
    {
        SwitchScreens(kScreensOffCommand, 0);
        Require(!m_frame.GetCommandRouter()->SendCommand(kScreensOnCommand),
                QStringLiteral("screens on was taken while the power-off lock holds"));
        auto* countdown = m_frame.findChild<CTicketTimerDlg*>();
        Require(countdown && countdown->IsCounting(), QStringLiteral("the power-off lock shows no countdown"));
        const int seconds = countdown->GetSecondsLeft();
        for (int tick = 0; tick <= seconds && countdown->IsCounting(); ++tick)
            countdown->OnTimer(CTicketTimerDlg::kTimerId);
        Require(!countdown->IsCounting(), QStringLiteral("the power-off lock's countdown did not end"));
        const int screens = SwitchScreens(kScreensOnCommand, 1);
        return QStringLiteral(
                   "screens off, held off by the power-off lock for its %1 s countdown, then on: the "
                   "simulator's screen wall (group %2, %3 screens) followed")
            .arg(seconds)
            .arg(kScreenGroup)
            .arg(screens);
    }

    // A local platform camera dropped on the empty screen opens a decoder window there showing
    // the camera.
    QString Cameras()
    {
        const std::vector<int> before = Cards();
        CLocalCameraDrop(View()).DropCameraAt(kTourCamera, CPointOf(ScreenCentre(kEmptyScreen)));
        std::vector<int> opened = before;
        opened.push_back(kDecoderCardSlot);
        const auto picture = [&] {
            for (int p = 0; p < 9; ++p) {
                if (m_sim.Url(kDecoderCardSlot, p).value(QStringLiteral("url")).toString() ==
                    QLatin1String(kTourCameraUrl))
                    return p;
            }
            return -1;
        };
        WaitFor([&] { return Cards() == opened && picture() >= 0; },
                [&] {
                    return QStringLiteral("the processor shows cards %1 and the decoder card no %2 (notice: \"%3\")")
                        .arg(Text(Cards()), QLatin1String(kTourCameraUrl), m_frame.GetOperatorNotice());
                });
        return QStringLiteral(
                   "camera %1 dropped on screen %2: a window of the decoder card (slot %3) opened, its "
                   "picture %4 shows %5")
            .arg(kTourCamera)
            .arg(kEmptyScreen)
            .arg(kDecoderCardSlot)
            .arg(picture())
            .arg(QLatin1String(kTourCameraUrl));
    }

    // The ribbon's preview button opens the strip, its play button starts it: the strip connects
    // to the preview encoder and its pictures come.
    QString Preview()
    {
        const auto frames = [&] {
            for (const QJsonValue& e : m_sim.Processor().value(QStringLiteral("encoderStreams")).toArray()) {
                if (e[QStringLiteral("id")].toInt() == 1)
                    return std::pair{e[QStringLiteral("connections")].toInt(), e[QStringLiteral("framesSent")].toInt()};
            }
            return std::pair{0, 0};
        };
        const auto [connections, sent] = frames();
        Command(kPreviewCommand);
        CInput64Image& strip = m_frame.m_wndWorkspace.m_wndPreview1;
        WaitFor([&] { return strip.isVisible(); }, [&] { return QStringLiteral("the preview strip did not open"); });
        auto* play = strip.findChild<QPushButton*>(QStringLiteral("btn1847"));
        Require(play && play->isEnabled(), QStringLiteral("the preview strip offers no play button"));
        play->click();
        Require(strip.IsPlaying(),
                QStringLiteral("the preview strip did not start (notice: \"%1\")").arg(m_frame.GetOperatorNotice()));
        WaitFor([&] { return frames().first > connections && frames().second >= sent + 4; },
                [&] {
                    return QStringLiteral("the preview encoder sent no pictures (connections %1, frames %2)")
                        .arg(frames().first)
                        .arg(frames().second);
                });
        return QStringLiteral(
                   "the preview strip opened and started: the simulator's preview encoder streams to it (%1 "
                   "pictures so far)")
            .arg(frames().second - sent);
    }

    // The alarm configuration shows the demo's box, polled, on its port; the operator confirms
    // it, which starts the polling. The wall cleared, the simulated box raises input 1: the
    // polling calls the linked scene, and the processor shows its windows; the program, which
    // holds no such scene, reads them back and shows the same on its own wall. The input drops again
    // before the next room, so that no later scan calls the scene once more.
    QString Alarm()
    {
        const QJsonObject scene = m_sim.Scene(kAlarmScene - 1, 0);
        std::vector<int> sceneCards;
        for (const QJsonValue& w : scene.value(QStringLiteral("windows")).toArray())
            sceneCards.push_back(w[QStringLiteral("card")].toInt());
        Require(scene.value(QStringLiteral("present")).toBool() && !sceneCards.empty(),
                QStringLiteral("the processor holds no scene %1").arg(kAlarmScene));
        QString shown;
        {
            testsupport::ModalScript script;
            script.Then<CAlarmConfig>([&](CAlarmConfig* dialog) {
                shown = QStringLiteral("address %1, %2, %3")
                            .arg(dialog->AddressSpin()->GetPos32())
                            .arg(dialog->PortList()->currentText(),
                                 QLatin1String(dialog->DetectionOnRadio()->isChecked() ? "polled" : "not polled"));
                dialog->OkButton()->click();
            });
            Command(kAlarmConfigCommand);
            Require(script.Done() == 1, QStringLiteral("the alarm configuration did not open"));
        }
        const QString expected =
            QStringLiteral("address %1, %2, polled").arg(kAlarmBox).arg(QLatin1String(kAlarmPort));
        Require(shown == expected,
                QStringLiteral("the alarm configuration shows the box as \"%1\", not \"%2\"").arg(shown, expected));
        Command(kCloseAllWindowsCommand);
        WaitFor(
            [&] { return Cards().empty(); },
            [&] { return QStringLiteral("closing every window left cards %1 on the processor").arg(Text(Cards())); });
        Require(m_sim.Command(QStringLiteral("alarmbox inputs %1 0x0001").arg(kAlarmBox)),
                QStringLiteral("the simulated alarm box took no input"));
        WaitFor([&] { return Cards() == sceneCards; },
                [&] {
                    return QStringLiteral("the processor shows cards %1, not scene %2's %3 (the box was asked %4 "
                                          "times)")
                        .arg(Text(Cards()))
                        .arg(kAlarmScene)
                        .arg(Text(sceneCards))
                        .arg(AlarmRequests());
                });
        // The program holds no scene 10: its wall shows what it read back from the processor.
        WaitFor([&] { return !WallWindows().empty() && WallWindows() == ProcessorWindows(); },
                [&] {
                    return QStringLiteral("after scene %1 the program's wall shows windows %2, the processor %3")
                        .arg(kAlarmScene)
                        .arg(Text(WallWindows()), Text(ProcessorWindows()));
                });
        const std::map<int, int> wallWindows = WallWindows();
        // Once the box has answered twice more with the input down, nothing is held any longer.
        Require(m_sim.Command(QStringLiteral("alarmbox inputs %1 0").arg(kAlarmBox)) &&
                    m_sim.Command(QStringLiteral("alarmbox requests clear")),
                QStringLiteral("the simulated alarm box did not drop its input"));
        WaitFor([&] { return AlarmRequests() >= 2; },
                [&] { return QStringLiteral("the alarm polling stopped asking the box"); });
        return QStringLiteral(
                   "the alarm configuration confirmed (box %1), the wall cleared, the box's input 1 raised: "
                   "scene %2 called, the processor shows its cards %3 and the program's wall the same windows "
                   "(window:input) %4, read back from the processor")
            .arg(shown)
            .arg(kAlarmScene)
            .arg(Text(sceneCards), Text(wallWindows));
    }

    // The simulated control keyboard logs in to the station's keyboard bridge and shows a camera
    // on a monitor: the bridge passes it on, and the monitoring matrix switches.
    QString Keyboard()
    {
        const auto frame = [](std::initializer_list<int> values) {
            QByteArray bytes;
            for (int v : values)
                bytes.append(static_cast<char>(v));
            return bytes;
        };
        // The bridge's answer to a log-in: F3, the keyboard's address and sub-address, 01.
        const QString taken = QStringLiteral("F3%1%2")
                                  .arg(kKeyboardStation, 2, 16, QLatin1Char('0'))
                                  .arg(kKeyboardSubAddress, 2, 16, QLatin1Char('0'))
                                  .toUpper() +
                              QStringLiteral("01");
        const int repliesBefore = static_cast<int>(m_sim.KeyboardReplies().count(taken));
        Require(m_sim.KeyboardSend(frame({0x07, kKeyboardStation, kKeyboardSubAddress, 0x00, 0x00, 0x00, 0x67, 0x00})),
                QStringLiteral("the simulated keyboard sent no log-in"));
        WaitFor([&] { return m_sim.KeyboardReplies().count(taken) > repliesBefore; },
                [&] {
                    return QStringLiteral("the keyboard bridge did not take the keyboard's log-in (replies: %1)")
                        .arg(m_sim.KeyboardReplies().join(QLatin1Char(' ')));
                });
        Require(CameraOnMonitor(kMatrixMonitor) != kKeyboardCamera,
                QStringLiteral("the monitoring matrix shows camera %1 on monitor %2 already")
                    .arg(kKeyboardCamera)
                    .arg(kMatrixMonitor));
        // Function 30: the camera on the monitor (monitor = byte 3 * 200 + byte 4, camera = byte 5
        // * 100 + byte 6).
        Require(m_sim.KeyboardSend(frame({0x07, kKeyboardStation, kKeyboardSubAddress, kMatrixMonitor / 200,
                                          kMatrixMonitor % 200, kKeyboardCamera / 100, kKeyboardCamera % 100, 30})),
                QStringLiteral("the simulated keyboard sent no frame"));
        WaitFor([&] { return CameraOnMonitor(kMatrixMonitor) == kKeyboardCamera; },
                [&] {
                    return QStringLiteral("the monitoring matrix shows camera %1 on monitor %2, not %3")
                        .arg(CameraOnMonitor(kMatrixMonitor))
                        .arg(kMatrixMonitor)
                        .arg(kKeyboardCamera);
                });
        return QStringLiteral(
                   "keyboard %1/%2 logged in; its frame \"camera %3 on monitor %4\" switched the simulator's "
                   "monitoring matrix")
            .arg(kKeyboardStation)
            .arg(kKeyboardSubAddress)
            .arg(kKeyboardCamera)
            .arg(kMatrixMonitor);
    }

    // The controller box's SDI matrix: the program connects to it and shows its view; an input
    // chosen there and an output double-clicked switch the simulated SDI matrix; then the box's
    // wall controller again.
    QString Sdi()
    {
        SwitchController(kSdiController);
        CSDIMatrixFormView* view = m_frame.GetSdiView();
        WaitFor(
            [&] {
                return view && view->isVisible() && view->IsLaidOut() && !view->GetInputPanel()->GetPorts().empty();
            },
            [&] { return QStringLiteral("the SDI matrix view did not show its ports"); });
        Require(!SdiRoutes().contains({kSdiInput, kSdiOutput}),
                QStringLiteral("the SDI matrix feeds output %1 from input %2 already").arg(kSdiOutput).arg(kSdiInput));
        CInputPanel& inputs = *view->GetInputPanel();
        COutputPanel& outputs = *view->GetOutputPanel();
        testsupport::SdiClick(inputs, testsupport::SdiPortCentre(inputs, kSdiInput));
        testsupport::SdiDoubleClick(outputs, testsupport::SdiPortCentre(outputs, kSdiOutput));
        WaitFor([&] { return SdiRoutes().contains({kSdiInput, kSdiOutput}); },
                [&] {
                    return QStringLiteral("the SDI matrix does not feed output %1 from input %2 (notice: \"%3\")")
                        .arg(kSdiOutput)
                        .arg(kSdiInput)
                        .arg(m_frame.GetOperatorNotice());
                });
        SwitchController(kWallController);
        WaitFor([&] { return m_frame.GetWallView() && m_frame.GetWallView()->isVisible(); },
                [&] { return QStringLiteral("the wall did not show again"); });
        return QStringLiteral(
                   "controller %1 (the SDI matrix) connected, input %2 switched to output %3 on its view: the "
                   "simulator's SDI matrix routes it; controller %4 (the wall) connected again")
            .arg(kSdiController)
            .arg(kSdiInput)
            .arg(kSdiOutput)
            .arg(kWallController);
    }

private:
    // The requests the simulated alarm box heard since they were last cleared.
    int AlarmRequests()
    {
        return static_cast<int>(
            m_sim.Control(QStringLiteral("alarmbox requests")).value(QStringLiteral("requests")).toArray().size());
    }
    // The camera the simulated monitoring matrix shows on the monitor; -1 for none.
    int CameraOnMonitor(int monitor)
    {
        const QJsonObject matrix = m_sim.RoleState(QStringLiteral("monitoringMatrix"));
        for (const QJsonValue& m : matrix.value(QStringLiteral("monitors")).toArray())
            if (m[QStringLiteral("monitor")].toInt() == monitor)
                return m[QStringLiteral("camera")].toInt();
        return -1;
    }
    // The simulated SDI matrix's routes as (input, output).
    QList<std::pair<int, int>> SdiRoutes()
    {
        QList<std::pair<int, int>> routes;
        const QJsonObject sdi =
            m_sim.RoleState(QStringLiteral("processor:sdi")).value(QStringLiteral("sdiMatrix")).toObject();
        for (const QJsonValue& r : sdi.value(QStringLiteral("map")).toArray())
            routes.append({r[QStringLiteral("input")].toInt(), r[QStringLiteral("output")].toInt()});
        return routes;
    }
    // The controller of that number chosen in the controller box; the program connects to it.
    void SwitchController(int controller)
    {
        auto* box = qobject_cast<CRibbonComboBox*>(m_frame.m_wndRibbonBar.FindByID(kControllerCombo));
        Require(box != nullptr, QStringLiteral("the ribbon has no controller box"));
        int item = -1;
        for (int i = 0; i < box->GetCount(); ++i)
            if (box->GetItemData(i) == static_cast<quintptr>(controller))
                item = i;
        Require(item >= 0 && box->SelectItem(item),
                QStringLiteral("the controller box does not offer controller %1").arg(controller));
        QSignalSpy connected(&m_frame, &CMainFrame::connectFinished);
        Command(kControllerCombo);
        WaitFor([&] { return !connected.isEmpty(); },
                [&] { return QStringLiteral("the connect to controller %1 did not end").arg(controller); });
        Require(connected.takeFirst().at(0).toInt() == 1,
                QStringLiteral("the connect to controller %1 failed: %2").arg(controller).arg(m_frame.windowTitle()));
    }
    // Connect pressed; the tour fails unless it ends connected.
    void ConnectOnce()
    {
        QSignalSpy connected(&m_frame, &CMainFrame::connectFinished);
        Command(kConnectCommand);
        WaitFor([&] { return !connected.isEmpty(); }, [&] { return QStringLiteral("the connect did not end"); });
        Require(connected.takeFirst().at(0).toInt() == 1,
                QStringLiteral("the connect failed: ") + m_frame.windowTitle());
    }
    // Window number -> input of the wall's first screen group, as the view shows them.
    std::map<int, int> WallWindows()
    {
        std::map<int, int> windows;
        for (const tagWallWindow& w : View().m_wall.windows[0])
            windows[w.nPos] = w.nSource;
        return windows;
    }
    static QString Text(const std::map<int, int>& windows)
    {
        QStringList words;
        for (const auto& [number, input] : windows)
            words << QStringLiteral("%1:%2").arg(number).arg(input);
        return QLatin1Char('[') + words.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    // The platform tree's camera of that name dragged and released over the middle of a wall
    // window, through the tree's and the view's own drag handling.
    void DragPlatformCamera(const QString& camera, int window)
    {
        CExampleView& view = View();
        const tagWallWindow* target = nullptr;
        for (const tagWallWindow& w : view.m_wall.windows[0]) {
            if (w.nPos == window)
                target = &w;
        }
        Require(target != nullptr, QStringLiteral("the wall shows no window %1").arg(window));
        const CRect& rc = target->rcWindow;
        const CPoint scroll = view.GetScrollPosition();
        const QPoint global = view.viewport()->mapToGlobal(
            QPoint((rc.left + rc.right) / 2 - scroll.x, (rc.top + rc.bottom) / 2 - scroll.y));
        CRedaduzuCameraSourceTree& tree = m_frame.m_wndNavigationBar.m_wndUpperTree;
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItem* found : tree.findItems(camera, Qt::MatchExactly | Qt::MatchRecursive)) {
            if (found->childCount() == 0)
                item = found;
        }
        Require(item != nullptr, QStringLiteral("the platform's camera tree shows no camera \"%1\"").arg(camera));
        view.SetCursorSource([global] { return global; });
        const bool dragged = tree.OnBeginDrag(item);
        if (dragged)
            tree.OnLButtonUp(global);
        view.SetCursorSource(nullptr);
        Require(dragged, QStringLiteral("the camera tree did not start a drag of \"%1\"").arg(camera));
    }
    // Screens on or off by the ribbon's command; the screens of the wall's group once all of
    // them have it.
    int SwitchScreens(uint command, int on)
    {
        const QString call = QStringLiteral("POWER %1 %2").arg(kScreenProtocol).arg(QLatin1String(on ? "ON" : "OFF"));
        const auto taken = [&] { return static_cast<int>(m_sim.ScreenCalls(kScreenGroup).filter(call).size()); };
        const int before = taken();
        Command(command);
        int screens = 0;
        WaitFor(
            [&] {
                const QList<int> power = m_sim.ScreenValues(kScreenGroup, QStringLiteral("power"));
                screens = static_cast<int>(power.size());
                return taken() > before && !power.isEmpty() && power.count(on) == power.size();
            },
            [&] {
                return QStringLiteral("the screen wall's group %1 did not switch %2 (notice: \"%3\")")
                    .arg(kScreenGroup)
                    .arg(QLatin1String(on ? "on" : "off"), m_frame.GetOperatorNotice());
            });
        return screens;
    }
    void Command(uint id)
    {
        Require(m_frame.GetCommandRouter()->SendCommand(id), QStringLiteral("command %1 was not taken").arg(id));
        QCoreApplication::processEvents();
    }
    CExampleView& View()
    {
        CExampleView* view = m_frame.GetWallView();
        Require(view != nullptr, QStringLiteral("there is no wall"));
        return *view;
    }
    // The centre of screen s (from 1, row by row) of the current wall, on the screen.
    QPoint ScreenCentre(int s)
    {
        CExampleView& view = View();
        const tagPanelGrid& grid = view.m_wall.geometry[0].gridScreens;
        const int cols = static_cast<int>(grid.vecVert.size()) - 1;
        Require(cols > 0, QStringLiteral("the wall has no screens"));
        const std::size_t c = static_cast<std::size_t>((s - 1) % cols);
        const std::size_t r = static_cast<std::size_t>((s - 1) / cols);
        const CPoint scroll = view.GetScrollPosition();
        return view.viewport()->mapToGlobal(QPoint((grid.vecVert[c].x1 + grid.vecVert[c + 1].x1) / 2 - scroll.x,
                                                   (grid.vecHorz[r].y1 + grid.vecHorz[r + 1].y1) / 2 - scroll.y));
    }
    static CPoint CPointOf(const QPoint& p) { return CPoint{p.x(), p.y()}; }
    // Window number -> card of the processor's group 0.
    std::map<int, int> ProcessorWindows()
    {
        std::map<int, int> windows;
        for (const QJsonValue& w : m_sim.Windows(0))
            windows[w[QStringLiteral("id")].toInt()] = w[QStringLiteral("card")].toInt();
        return windows;
    }
    // The cards of the processor's group 0, window by window, bottom first.
    std::vector<int> Cards()
    {
        std::vector<int> cards;
        for (const QJsonValue& w : m_sim.Windows(0))
            cards.push_back(w[QStringLiteral("card")].toInt());
        return cards;
    }
    static QString Text(const std::vector<int>& cards)
    {
        QStringList words;
        for (int c : cards)
            words << QString::number(c);
        return QLatin1Char('[') + words.join(QLatin1Char(' ')) + QLatin1Char(']');
    }

    CMainFrame& m_frame;
    testsupport::SimProcess& m_sim;
};

void Say(const QString& room, const QString& text)
{
    std::printf("tour: %s: %s\n", room.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stdout);
}

QString Option(const QStringList& arguments, const QString& name)
{
    const int at = arguments.indexOf(name);
    return at >= 0 ? arguments.value(at + 1) : QString();
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString home = Option(arguments, QStringLiteral("--home"));
    const QString simOut = Option(arguments, QStringLiteral("--sim-out"));
    const QString simCommand = Option(arguments, QStringLiteral("--sim-command"));
    const bool platformPass = arguments.contains(QStringLiteral("--upper-platform"));
    if (home.isEmpty() || simOut.isEmpty()) {
        std::fprintf(stderr,
                     "usage: tessaly-tour --home FOLDER --sim-out FILE [--upper-platform] [--sim-command LINE]\n");
        return 2;
    }
    RoomWatchdog watchdog;
    watchdog.Enter("start");
    QFile printed(simOut);
    testsupport::SimProcess sim;
    if (!printed.open(QIODevice::ReadOnly) ||
        !sim.Attach(QString::fromUtf8(printed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))) {
        Say(QStringLiteral("start"), QStringLiteral("FAILED: %1 names no simulator").arg(simOut));
        return 1;
    }
    QString error;
    if (!platform::InitAppDir({arguments.value(0), QStringLiteral("--home"), home}, &error)) {
        Say(QStringLiteral("start"), QStringLiteral("FAILED: ") + error);
        return 1;
    }
    // Cards reach decoder cards on a port of their own; where the simulator could not take the
    // real one, the tour's cards are reached where it put them.
    const int cardPort = sim.TcpPort(QStringLiteral("processor/card/%1").arg(kDecoderCardSlot));
    if (cardPort != 0 && cardPort != 1000)
        CDecoderCardLink::SetTestPort(cardPort);

    CBCGPTessalyApp::Create();
    // The operator answers every question with OK; what the program said is printed on failure.
    testsupport::PromptRecorder prompts(true);
    const int platformPort = sim.TcpPort(QStringLiteral("platform"));
    if (platformPass) {
        // The platform's start-up login, as its dialog runs it: the platform's session, then its
        // processors and cameras.
        CBCGPTessalyApp::SetStartupLogin([platformPort] {
            return theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), platformPort, QStringLiteral("demo"),
                                         QStringLiteral("demo-wall")) >= 0 &&
                           theApp.SyncClientSdkDevice() == 1
                       ? IDOK
                       : IDCANCEL;
        });
    } else {
        CBCGPTessalyApp::SetStartupLogin(
            [] { return theApp.LoginUser(QStringLiteral("demo"), QStringLiteral("demo-wall")) ? IDOK : IDCANCEL; });
    }
    int status = 0;
    if (!theApp.InitInstance()) {
        Say(QStringLiteral("start"), QStringLiteral("FAILED: the program did not start"));
        delete GetMainWindow();
        status = 1;
    } else if (!simCommand.isEmpty() && !sim.Command(simCommand)) {
        Say(QStringLiteral("start"), QStringLiteral("FAILED: the simulator refused \"%1\"").arg(simCommand));
        delete GetMainFrame();
        status = 1;
    } else {
        CMainFrame* frame = GetMainFrame();
        DemoTour tour(*frame, sim);
        using Step = QString (DemoTour::*)();
        using Room = std::pair<const char*, Step>;
        const Room rooms[] = {
            {"connect", &DemoTour::Connect}, {"wall", &DemoTour::Wall},       {"scenes", &DemoTour::Scenes},
            {"matrix", &DemoTour::Matrix},   {"display", &DemoTour::Display}, {"cameras", &DemoTour::Cameras},
            {"preview", &DemoTour::Preview}, {"alarm", &DemoTour::Alarm},     {"keyboard", &DemoTour::Keyboard},
            {"sdi", &DemoTour::Sdi},
        };
        const Room platformRooms[] = {{"platform", &DemoTour::Platform}};
        const std::span<const Room> tourRooms = platformPass ? std::span<const Room>(platformRooms) : rooms;
        for (const auto& [room, step] : tourRooms) {
            prompts.Forget();
            watchdog.Enter(room);
            try {
                Say(QLatin1String(room), (tour.*step)());
            } catch (const TourFailed& failed) {
                Say(QLatin1String(room), QStringLiteral("FAILED: ") + QString::fromStdString(failed.what()));
                if (!prompts.Texts().isEmpty())
                    Say(QLatin1String(room),
                        QStringLiteral("the program said: ") + prompts.Texts().join(QStringLiteral(" | ")));
                status = 1;
                break;
            }
        }
        watchdog.Enter("exit");
        delete frame;
    }
    theApp.ExitInstance();
    CBCGPTessalyApp::Destroy();
    return status;
}
