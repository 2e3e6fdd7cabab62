// The demo's tour (scripts/demo --check): the program started as the operator starts it, on the
// demo's program folder and the simulator the demo runs, the demo operator logged in and
// connected; then one operator action per room through the program's own commands and controls,
// each checked against what the simulator then holds. One line per room; the first that does not
// hold ends the tour with status 1.
//
//   tessaly-tour --home FOLDER --sim-out FILE
//     FOLDER  the demo's program folder, laid out by scripts/demo
//     FILE    what the demo's simulator printed (its addresses, up to READY)
#include "app/DialogResult.h"
#include "app/TessalyApp.h"
#include "cameras/DecoderCardLink.h"
#include "cameras/Input64Image.h"
#include "display/TicketTimerDlg.h"
#include "frame/MainFrame.h"
#include "frame/OutlookBar.h"
#include "frame/WorkspaceBar.h"
#include "matrix/MatrixSwitch.h"
#include "platform/Paths.h"
#include "scenes/ModifyScence.h"
#include "scenes/ScenesBar.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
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
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kTourWaitMs = 20000;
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

class DemoTour {
public:
    DemoTour(CMainFrame& frame, testsupport::SimProcess& sim) : m_frame(frame), m_sim(sim) {}

    QString Connect()
    {
        QSignalSpy connected(&m_frame, &CMainFrame::connectFinished);
        Command(kConnectCommand);
        WaitFor([&] { return !connected.isEmpty(); }, [&] { return QStringLiteral("the connect did not end"); });
        Require(connected.takeFirst().at(0).toInt() == 1,
                QStringLiteral("the connect failed: ") + m_frame.windowTitle());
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

private:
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
    if (home.isEmpty() || simOut.isEmpty()) {
        std::fprintf(stderr, "usage: tessaly-tour --home FOLDER --sim-out FILE\n");
        return 2;
    }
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
    CBCGPTessalyApp::SetStartupLogin(
        [] { return theApp.LoginUser(QStringLiteral("demo"), QStringLiteral("demo-wall")) ? IDOK : IDCANCEL; });
    int status = 0;
    if (!theApp.InitInstance()) {
        Say(QStringLiteral("start"), QStringLiteral("FAILED: the program did not start"));
        delete GetMainWindow();
        status = 1;
    } else {
        CMainFrame* frame = GetMainFrame();
        DemoTour tour(*frame, sim);
        using Step = QString (DemoTour::*)();
        const std::pair<const char*, Step> rooms[] = {
            {"connect", &DemoTour::Connect}, {"wall", &DemoTour::Wall},       {"scenes", &DemoTour::Scenes},
            {"matrix", &DemoTour::Matrix},   {"display", &DemoTour::Display}, {"cameras", &DemoTour::Cameras},
            {"preview", &DemoTour::Preview},
        };
        for (const auto& [room, step] : rooms) {
            prompts.Forget();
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
        delete frame;
    }
    theApp.ExitInstance();
    CBCGPTessalyApp::Destroy();
    return status;
}
