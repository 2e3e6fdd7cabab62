// A stop of the alarm watching that lasts until the operator confirms a dialog again is told in
// the status bar, against the simulated processor and alarm box with the whole frame: the alarm
// configuration (its command, its own dialog) ended otherwise than by OK, and a disconnect, which
// also stops the alarm service until the communication settings' OK. The notice stands until the
// watcher's own OK, after which the box is asked again. And the notices read whole in the status
// bar in every language at the smallest screen.
#include "RibbonFrameSupport.h"
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/DialogResult.h"
#include "app/OperatorNotice.h"
#include "scenes/AlarmConfig.h"
#include "scenes/AlarmWatch.h"
#include "support/InterfaceLanguage.h"
#include "support/ModalScript.h"
#include "ui/RibbonStatusPane.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <atomic>
#include <functional>

namespace alarmstoptoldtest {

constexpr int kWaitMs = 20000;
constexpr uint kAlarmConfiguration = 33402;
constexpr uint kDisconnect = 33221;

QString NoticeText(AlarmWatcher watcher)
{
    return DeviceFailureText({CAlarmWatch::KindOf(watcher).notice, {}}, GetLanguageIndex());
}

class alarmStopTold : public ConnectTest {
protected:
    void TearDown() override
    {
        if (m_view) {
            m_frame->StopAlarmServer();
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        }
        ConnectTest::TearDown();
    }

    // The simulated processor and alarm box 1 on COM3, the whole frame connected to it.
    void StartWorld()
    {
        wallreads::UseAlarmClockAndScenes(m_folder, m_clockSeconds);
        QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld()).object();
        root.insert(QStringLiteral("alarmbox"), QJsonDocument::fromJson(R"({"boxes": [{"id": 1, "inputs": 0}]})").object());
        ASSERT_TRUE(m_folder.Write(QStringLiteral("alarm.json"), QJsonDocument(root).toJson()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("alarm.json")), {.pty = true}));
        ASSERT_TRUE(m_sim.MapComPort(3, QStringLiteral("alarmbox")));
        UseSimController(4);
        // The ports as the program lists them at its start, the box's line among them, and the
        // controller's own alarm files: box 1 on COM3, asked every 3 seconds.
        m_frame->EnumerateComPorts();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/alarm_config.ini"),
                                   "[Devices]\nCount=1\nchecktime=3\n[Device1]\nID=1\nCOM=COM3\nbaudrate=9600\n"
                                   "DevAlarmStatus=1\n"));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/alarmscenelist.ini"),
                                   "[AlarmDev1_Scene]\ncount=1\n1=0,9,1\n"));
        m_frame->LoadAlarmAndProjectorFiles(1);
        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, true));
        ASSERT_EQ(Connect(), 1);
    }

    // The alarm configuration as the operator opens it, its own dialog ended by `end`.
    void AlarmConfiguration(const std::function<void(CAlarmConfig*)>& end)
    {
        testsupport::ModalScript script;
        script.Then<CAlarmConfig>(end);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kAlarmConfiguration));
        ASSERT_EQ(script.Done(), 1) << "the alarm configuration did not open";
    }

    // Confirmed with OK: the box's poll starts again, and the simulated box sees it.
    void ConfirmAndSeeTheBoxAsked()
    {
        ASSERT_NO_FATAL_FAILURE(AlarmConfiguration([](CAlarmConfig* d) { d->OkButton()->click(); }));
        // The OK waited for the polling before it: what the box sees from now on is the new one's.
        m_sim.Control(QStringLiteral("alarmbox requests clear"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return BoxAsked(); }, kWaitMs)) << "the box is not asked after OK";
    }

    bool BoxAsked()
    {
        return !m_sim.Control(QStringLiteral("alarmbox requests")).value(QStringLiteral("requests")).toArray().isEmpty();
    }

    // The notice the status bar shows for the watcher, if any.
    bool Told(AlarmWatcher watcher)
    {
        QCoreApplication::processEvents();
        return m_frame->m_pNoticePane && m_frame->m_pNoticePane->GetText().contains(NoticeText(watcher));
    }

    std::unique_ptr<CExampleView> m_view;
    std::atomic<qint64> m_clockSeconds{0};
};

TEST_F(alarmStopTold, EveryEndingOfTheAlarmConfigurationButOkTellsTheBoxesUnwatchedUntilOk)
{
    ASSERT_NO_FATAL_FAILURE(StartWorld());
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSeeTheBoxAsked());
    ASSERT_FALSE(Told(AlarmWatcher::Boxes));

    struct Ending {
        const char* what;
        std::function<void(CAlarmConfig*)> end;
    };
    const Ending endings[] = {
        {"Cancel", [](CAlarmConfig* d) { d->CancelButton()->click(); }},
        {"Escape", [](CAlarmConfig* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"the window's close", [](CAlarmConfig* d) { d->close(); }},
        {"Apply then Cancel",
         [](CAlarmConfig* d) {
             d->ApplyButton()->click();
             d->CancelButton()->click();
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        ASSERT_NO_FATAL_FAILURE(AlarmConfiguration(ending.end));
        EXPECT_TRUE(Told(AlarmWatcher::Boxes)) << "the status bar says nothing of the boxes unwatched";
        // The notice stands until the OK: a second look, with nothing watched before it, that
        // ends without OK does not take it away.
        ASSERT_NO_FATAL_FAILURE(AlarmConfiguration([](CAlarmConfig* d) { d->CancelButton()->click(); }));
        EXPECT_TRUE(Told(AlarmWatcher::Boxes)) << "the notice went before the OK";

        ASSERT_NO_FATAL_FAILURE(ConfirmAndSeeTheBoxAsked());
        EXPECT_FALSE(Told(AlarmWatcher::Boxes)) << "the notice stands after the OK";
    }
}

TEST_F(alarmStopTold, ADisconnectTellsTheBoxesAndTheServiceStoppedUntilEachOnesOwnOk)
{
    ASSERT_NO_FATAL_FAILURE(StartWorld());
    testsupport::FrameDialogFakes dialogs;
    QTcpSocket peer;
    const int port = StartServiceAndPeer(*m_frame, dialogs, m_folder, peer);
    ASSERT_NE(port, 0);
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSeeTheBoxAsked());

    ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kDisconnect));
    EXPECT_TRUE(Told(AlarmWatcher::Boxes));
    EXPECT_TRUE(Told(AlarmWatcher::Service));
    // A Connect starts neither.
    ASSERT_EQ(Connect(), 1);
    EXPECT_TRUE(Told(AlarmWatcher::Boxes));
    EXPECT_TRUE(Told(AlarmWatcher::Service));

    // Each goes with its own watcher's OK only.
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSeeTheBoxAsked());
    EXPECT_FALSE(Told(AlarmWatcher::Boxes));
    EXPECT_TRUE(Told(AlarmWatcher::Service));
    m_frame->OpenCommunicationSettings();
    EXPECT_FALSE(Told(AlarmWatcher::Service));
    QTcpSocket again;
    EXPECT_TRUE(ConnectToService(again, port)) << "the service does not listen after the OK";
}

// Each notice alone in the status bar, on the smallest screen the program is laid out for and a
// common one, in each language: it reads whole.
TEST(textsFit, TheAlarmWatchNoticesReadWholeInTheStatusBar)
{
    frametest::ScopedLayoutInputs inputs;
    inputs.Set({});
    const auto built = frametest::BuildFrame();
    CMainFrame& frame = *built;
    ASSERT_NE(frame.m_pNoticePane, nullptr);
    for (const QSize size : {QSize(1280, 800), QSize(1600, 900)}) {
        frame.resize(size);
        frame.show();
        QApplication::processEvents();
        for (const int language : {0, 1, 2}) {
            testsupport::ScopedInterfaceLanguage shown(language);
            for (const tagAlarmWatcherKind& kind : kAlarmWatchers) {
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << ", language " << language
                                                << ", " << kind.logText);
                NotifyOperator(kind.notice, {});
                QApplication::processEvents();
                CRibbonStatusPane& pane = *frame.m_pNoticePane;
                const QString whole = DeviceFailureText({kind.notice, {}}, language);
                ASSERT_FALSE(whole.isEmpty());
                EXPECT_EQ(pane.GetText(), whole);
                EXPECT_EQ(pane.ShownText(), whole) << "cut: " << pane.ShownText().toStdString();
                EXPECT_LE(pane.fontMetrics().horizontalAdvance(pane.ShownText()), pane.width());
                NotifyDeviceSucceeded(kind.notice, {});
                QApplication::processEvents();
                EXPECT_EQ(pane.GetText(), QString());
            }
        }
    }
}

}  // namespace alarmstoptoldtest
