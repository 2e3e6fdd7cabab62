// The alarm-window lists read from the controller's alarmwindowlist.ini, and an alarm of a peer
// of the alarm service opening its record's window on the simulated processor through the
// program's frame; with the processor not connected, the same alarm sending nothing.
#include "link/ConnectFixture.h"

#include "scenes/AlarmDeviceManager.h"
#include "scenes/AlarmWindowList.h"
#include "ui/CommandRouter.h"
#include "wall/view/ExampleView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

const char kAlarmWindowListFile[] = "Controllers/1/Config/alarmwindowlist.ini";

// Fixture for the alarm-window tests. Load() fills the manager's lists from an ini text,
// ConnectWithService() links the frame to the simulator and starts the alarm service, and Alarm()
// plays the peer. Lists go in before the alarm is sent, because the alarm looks up its record in
// them.
class alarmWindows : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        SetMainWindow(m_frame.get());
        // The link protocol is a global that the tests overwrite with 1, so its value is kept here
        // for TearDown() to put back.
        m_savedProtocol = g_nAlarmLinkProtocol;
    }
    void TearDown() override
    {
        // The service stops first, so that no peer's command is taken while the lists are emptied
        // and the main window is unset.
        m_frame->StopAlarmServer();
        // The manager is reached through GetInstance() and not owned by the fixture, so records
        // left in it could show up in the next test.
        for (const int type : alarmwindows::kListTypes)
            Manager().SetAlarmWindows(type, {});
        g_nAlarmLinkProtocol = m_savedProtocol;
        SetMainWindow(nullptr);
        ConnectViewTest::TearDown();
    }

    static CAlarmDeviceManager& Manager() { return *CAlarmDeviceManager::GetInstance(); }
    // The lists as the frame loads them with controller 1's configuration.
    void Load(const QByteArray& text)
    {
        ASSERT_TRUE(m_folder.Write(QString::fromLatin1(kAlarmWindowListFile), text));
        // The argument is the controller number and matches the "1" in the file's path; a load
        // under another number would not read this file.
        ASSERT_EQ(m_frame->LoadAlarmAndProjectorFiles(1), 1);
    }
    // Takes the first number of each record, in list order, so a comparison checks both which
    // records were kept and how they were sorted.
    static std::vector<int> Keys(const std::vector<tagAlarmWindowRecord>& records)
    {
        std::vector<int> keys;
        for (const tagAlarmWindowRecord& r : records)
            keys.push_back(r[0]);
        return keys;
    }

    // Connected as a processor of that type, with the alarm service of link protocol 1 on a port
    // of its own.
    void ConnectWithService(int type, const char* machine, const char* rect)
    {
        // The rect goes in as raw JSON, so callers pass it with its brackets. It places window 0,
        // which is there before any alarm; a window opened by an alarm is therefore the second
        // one.
        LoadScenario(QStringLiteral(R"({"processor": {"machine": "%1",
            "inputCards": [{"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
            "groups": [{"group": 0, "enabled": 1, "cols": 4, "rows": 2, "gapH": 0, "gapV": 0,
              "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                             "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                             "hPolarity": 1, "vPolarity": 1},
              "windows": [{"id": 0, "card": 3, "rect": %2}]}]}})")
                         .arg(QLatin1String(machine), QLatin1String(rect))
                         .toUtf8());
        UseSimController(type);
        ASSERT_EQ(Connect(), 1);
        g_nAlarmLinkProtocol = 1;
        {
            // Listening on port 0 makes the system pick a free port. The inner scope closes the
            // probe before StartAlarmServer(), which could not listen on a port still held. The
            // service takes its TCP port from nLocalUdpPort despite the name.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            m_frame->m_CommSettings.nLocalUdpPort = probe.serverPort();
        }
        m_frame->StartAlarmServer();
        ASSERT_TRUE(ConnectToService(m_peer, m_frame->m_CommSettings.nLocalUdpPort));
    }
    // A command of the peer and the service's reply, the frame's thread running meanwhile.
    QByteArray Alarm(const QByteArray& command)
    {
        m_peer.write(command);
        // Six bytes are the length of "<OK>\r\n". qWaitFor keeps the event loop running, which the
        // frame needs to handle the command in this same thread. On a timeout whatever came is
        // returned, and the caller's comparison fails.
        QTest::qWaitFor([&] { return m_peer.bytesAvailable() >= 6; }, 10000);
        return m_peer.readAll();
    }
    QJsonArray SimWindows() { return m_sim.Windows(0); }

    QTcpSocket m_peer;
    int m_savedProtocol = 1;
};

}  // namespace

TEST_F(alarmWindows, TheThreeSectionsFillInKeyOrder)
{
    // Section 4 lists its keys as 3, 1, 2 to show that the result follows the key and not the
    // place in the file. Its record 3 also has blanks after the commas, which are accepted.
    Load("[AlarmWindows_2]\r\ncount=2\r\n1=21,0,0,0,0,0,0,1,1,0,1\r\n2=22,0,0,0,0,1,0,1,1,1,2\r\n"
         "[AlarmWindows_4]\r\ncount=3\r\n3=43, 1, 2, 3, 4, 0, 0, 1919, 1079, 3, 9\r\n1=41,0,0,0,0,0,0,9,9,0,1\r\n"
         "2=42,0,0,0,0,0,0,9,9,0,1\r\n"
         "[AlarmWindows_5]\r\ncount=1\r\n1=51,0,0,0,0,0,0,0,0,0,1\r\n");
    EXPECT_EQ(Keys(Manager().AlarmWindows(4)), (std::vector<int>{41, 42, 43}));
    EXPECT_EQ(Keys(Manager().AlarmWindows(2)), (std::vector<int>{21, 22}));
    EXPECT_EQ(Keys(Manager().AlarmWindows(5)), (std::vector<int>{51}));
    // The file gives eleven numbers; the record's twelfth element stays 0.
    EXPECT_EQ(Manager().AlarmWindows(4)[2], (tagAlarmWindowRecord{43, 1, 2, 3, 4, 0, 0, 1919, 1079, 3, 9, 0}));
}

TEST_F(alarmWindows, BrokenRecordsAreSkippedAndLoggedByKey)
{
    // Each of the first seven records breaks one rule only, so each check is exercised by itself.
    // Record 8 is sound and comes last, which shows that a broken record does not end the reading.
    Load("[AlarmWindows_4]\r\ncount=8\r\n"
         "1=1,0,0,0,0,0,0,9,9,0\r\n"          // ten numbers
         "2=2,0,0,0,0,0,0,9,9,0,1,7\r\n"      // twelve
         "3=3,0,0,0,0,0,x,9,9,0,1\r\n"        // a letter
         "4=4,0,0,0,0,0,0,9,9,4,1\r\n"        // panel 4
         "5=5,0,0,0,0,0,0,9,9,0,0\r\n"        // input 0
         "6=6,0,0,0,0,9,0,0,9,0,1\r\n"        // right before left
         "7=7,0,0,0,0,0,9,9,0,0,1\r\n"        // bottom above top
         "8=8,0,0,0,0,0,0,9,9,0,1\r\n");
    EXPECT_EQ(Keys(Manager().AlarmWindows(4)), std::vector<int>{8});
    const QString log = LogText();
    // The log text carries section and key, so a line for key 1 cannot be mistaken for one of
    // another section.
    for (int key = 1; key <= 7; ++key)
        EXPECT_TRUE(log.contains(QStringLiteral("[AlarmWindows_4] %1=").arg(key))) << key;
    EXPECT_FALSE(log.contains(QStringLiteral("[AlarmWindows_4] 8=")));
}

TEST_F(alarmWindows, ACountOfFiveThousandReadsTheFirst1024KeysAndNoFileGivesNoRecords)
{
    // The file holds 1100 keys, more than the 1024 read, so the list ends at the limit and not
    // because the keys ran out.
    QByteArray text = "[AlarmWindows_5]\r\ncount=5000\r\n";
    for (int key = 1; key <= 1100; ++key)
        text += QByteArray::number(key) + "=" + QByteArray::number(key) + ",0,0,0,0,0,0,0,0,0,1\r\n";
    Load(text);
    ASSERT_EQ(Manager().AlarmWindows(5).size(), 1024u);
    EXPECT_EQ(Manager().AlarmWindows(5).back()[0], 1024);

    // Controller 2 has no file: its configuration leaves no records.
    ASSERT_EQ(m_frame->LoadAlarmAndProjectorFiles(2), 1);
    for (const int type : alarmwindows::kListTypes)
        EXPECT_TRUE(Manager().AlarmWindows(type).empty()) << type;
}

TEST_F(alarmWindows, AnAlarmOpensItsRecordsWindowOnTheProcessorAndAChannelWithoutOneNothing)
{
    // After the key 12 come the cut 0,0,960,540, the target 1920,0,3839,1079, panel 0 and input 3.
    // The simulator reports the same cut with its pairs regrouped, as 0,960,0,540.
    Load("[AlarmWindows_4]\r\ncount=1\r\n1=12,0,0,960,540,1920,0,3839,1079,0,3\r\n");
    ConnectWithService(4, "dual_mode", "[5760, 1080, 7679, 2159]");
    ASSERT_EQ(SimWindows().size(), 1);

    EXPECT_EQ(Alarm("12@door"), "<OK>\r\n");
    // The reply does not wait for the window, so the simulator is polled until the second one
    // appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimWindows().size() == 2; }, 10000));
    const QJsonObject opened = SimWindows().last().toObject();
    EXPECT_EQ(opened.value(QStringLiteral("card")).toInt(), 3);
    EXPECT_EQ(opened.value(QStringLiteral("rect")).toArray(), (QJsonArray{1920, 0, 3839, 1079}));
    EXPECT_EQ(opened.value(QStringLiteral("cut")).toArray(), (QJsonArray{0, 960, 0, 540}));

    // Channel 13 has no record, yet the peer gets the same reply; only the log tells the
    // difference.
    EXPECT_EQ(Alarm("13@door\r\n"), "<OK>\r\n");
    EXPECT_EQ(SimWindows().size(), 2) << "no record, no window";
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("报警13没有开窗记录")); }, 5000));
}

TEST_F(alarmWindows, TypeTwoOpensTheRecordsScreens)
{
    // For type 2 the four target numbers are screen columns and rows, both ends included: 1,0,2,1
    // covers two columns by two rows. The window already there sits at column 3, row 1, outside
    // that area.
    Load("[AlarmWindows_2]\r\ncount=1\r\n1=12,0,0,0,0,1,0,2,1,0,3\r\n");
    ConnectWithService(2, "sim_matrix", "[3, 1, 3, 1]");
    EXPECT_EQ(Alarm("12@door"), "<OK>\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimWindows().size() == 2; }, 10000));
    EXPECT_EQ(SimWindows().last().toObject().value(QStringLiteral("rect")).toArray(), (QJsonArray{1, 0, 2, 1}))
        << "columns 1..2, rows 0..1";
}

namespace {

// A peer's open with the processor not connected: the program started, its alarm service
// listening, and Connect not yet pressed (Disconnect stops the service with the link). The alarm
// that opens its record's window once connected sends nothing to the processor and adds no
// window; the operation answers that nothing was opened and the daily log says why. The peer
// gets the protocol's one reply, which carries no outcome.
class notConnectedIsTold : public alarmWindows {
protected:
    // The type must match the section number in records, since the alarm is looked up in the list
    // of the processor's type.
    struct ProcessorCase {
        int type;
        const char* machine;
        const char* rect;
        const char* records;
    };
    void ExpectAPeersOpenSendsNothing(const ProcessorCase& c)
    {
        Load(c.records);
        LoadScenario(QStringLiteral(R"({"processor": {"machine": "%1",
            "inputCards": [{"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
            "groups": [{"group": 0, "enabled": 1, "cols": 4, "rows": 2, "gapH": 0, "gapV": 0,
              "windows": [{"id": 0, "card": 3, "rect": %2}]}]}})")
                         .arg(QLatin1String(c.machine), QLatin1String(c.rect))
                         .toUtf8());
        UseSimController(c.type);
        // Connect() is deliberately not called; the simulator is set up and reachable, so a call
        // sent by mistake would be counted.
        ASSERT_EQ(m_frame->m_bOnline, 0);
        g_nAlarmLinkProtocol = 1;
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            m_frame->m_CommSettings.nLocalUdpPort = probe.serverPort();
        }
        m_frame->StartAlarmServer();
        ASSERT_TRUE(ConnectToService(m_peer, m_frame->m_CommSettings.nLocalUdpPort));
        // The counts are taken after the setup and before the alarm, so only what the alarm causes
        // can change them.
        const qsizetype calls = m_sim.CallOrder().size();
        const QJsonArray windows = SimWindows();
        const std::size_t shown = m_view->m_wall.windows[0].size();
        // The spy must exist before the command goes out, or the answer could be missed.
        QSignalSpy answered(m_view.get(), &CExampleView::remoteOperationDone);

        EXPECT_EQ(Alarm("12@door"), "<OK>\r\n");
        // The peer's reply says nothing about the outcome. This signal marks the end of the
        // operation, and only after it do the unchanged counts below prove that nothing was sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 10000)) << "the open was not answered";
        EXPECT_EQ(answered.first().at(0).toInt(), CExampleView::kRemoteAlarmOpen);
        EXPECT_EQ(answered.first().at(1).toInt(), 0) << "answered as opened";
        EXPECT_TRUE(LogText().contains(QStringLiteral("processor not connected, not added"))) << "not logged";
        EXPECT_EQ(m_sim.CallOrder().size(), calls) << "the processor received a call";
        EXPECT_EQ(SimWindows(), windows);
        EXPECT_EQ(m_view->m_wall.windows[0].size(), shown) << "a window was added";
    }
};

TEST_F(notConnectedIsTold, APeersOpenSendsNothingOnTheSplicingProcessor)
{
    // The same record and processor open a window in the connected test, so the missing link is
    // what makes the difference here.
    ExpectAPeersOpenSendsNothing(
        {4, "dual_mode", "[5760, 1080, 7679, 2159]", "[AlarmWindows_4]\r\ncount=1\r\n1=12,0,0,960,540,1920,0,3839,1079,0,3\r\n"});
}

TEST_F(notConnectedIsTold, APeersOpenSendsNothingOnTheSimulatedMatrix)
{
    ExpectAPeersOpenSendsNothing(
        {2, "sim_matrix", "[3, 1, 3, 1]", "[AlarmWindows_2]\r\ncount=1\r\n1=12,0,0,0,0,1,0,2,1,0,3\r\n"});
}

}  // namespace
