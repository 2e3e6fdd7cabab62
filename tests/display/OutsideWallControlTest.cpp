// The driver of the outside display-wall controller against simulated screens listed in a
// MITSUIBISHI.txt: the lines of each exchange, the screens without an address, a silent screen,
// a load under running workers, and the window list kept with the file.
#include "app/Log.h"
#include "app/Threads.h"
#include "display/walls/MitsubishiWallControl.h"
#include "platform/Profile.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

using testsupport::SimProcess;
using testsupport::SimScenario;
using testsupport::WaitUntil;

namespace {

CMitsubishiWallControl& Wall()
{
    return *CMitsubishiWallControl::GetInstance();
}

// The wall's pauses held at the first until released: an exchange that stays in the middle.
class PauseGate {
public:
    PauseGate()
    {
        Wall().SetSleeper([this](std::stop_token, unsigned) {
            std::unique_lock<std::mutex> guard(m_lock);
            m_paused = true;
            m_changed.notify_all();
            return m_changed.wait_for(guard, std::chrono::seconds(20), [this] { return m_released; });
        });
    }
    // Nothing may wait on the gate once it is gone, whatever ended the case.
    ~PauseGate()
    {
        Release();
        Wall().WaitWorkers(20000);
        Wall().SetSleeper({});
    }
    bool WaitPaused()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(10), [this] { return m_paused; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_paused = false;
    bool m_released = false;
};

// The debug output, from whichever thread writes it.
class OutsideWallTraces {
public:
    OutsideWallTraces()
    {
        // The walls' traces are the display room's debug messages, off by default.
        QLoggingCategory::setFilterRules(QStringLiteral("tessaly.display.debug=true"));
        m_previous = qInstallMessageHandler(&Record);
    }
    ~OutsideWallTraces()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        std::lock_guard<std::mutex> guard(Lock());
        Texts().clear();
    }
    static QStringList Taken()
    {
        std::lock_guard<std::mutex> guard(Lock());
        return Texts();
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard<std::mutex> guard(Lock());
        Texts() << text;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }
    QtMessageHandler m_previous = nullptr;
};

// A screen that takes the connection and the lines but never answers: a socket listening
// without ever accepting (the system completes the connection on its own).
class SilentScreen {
public:
    SilentScreen()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 8) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentScreen() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

class outsideWallControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("outside-wall.json"))));
        Wall().SetSleeper([this](std::stop_token, unsigned ms) {
            std::lock_guard<std::mutex> guard(m_pauseLock);
            m_pauses.push_back(ms);
            return true;
        });
        m_path = WriteFile(QStringLiteral("MITSUIBISHI.txt"), FixtureText());
        Wall().Load(m_path);
    }

    void TearDown() override
    {
        EXPECT_TRUE(Wall().WaitWorkers(20000)) << "no worker is left running";
        // The served workers wait for more; the next case starts without them.
        Wall().StopWorkers();
        Wall().SetSleeper({});
        Wall().SetTimeouts(3000, 3000, 3000);
    }

    // The fixture file with the simulated screens' ports in it.
    QByteArray FixtureText()
    {
        QFile file(testsupport::Fixture(QStringLiteral("display/fixtures/outside-wall/MITSUIBISHI.txt")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        for (int screen : {1, 2, 3, 7, 12})
            text.replace("%PORT" + QByteArray::number(screen) + "%",
                         QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/%1").arg(screen))));
        return text;
    }

    QString WriteFile(const QString& name, const QByteArray& text)
    {
        EXPECT_TRUE(m_folder.Write(name, text));
        platform::DropProfileCache();
        return m_folder.File(name);
    }

    QJsonObject Screen(int screen)
    {
        for (const QJsonValue& s : m_sim.RoleState(QStringLiteral("outsideWall")).value(QStringLiteral("screens")).toArray())
            if (s.toObject().value(QStringLiteral("screen")).toInt() == screen)
                return s.toObject();
        return {};
    }
    QStringList Lines(int screen)
    {
        QStringList lines;
        for (const QJsonValue& v : Screen(screen).value(QStringLiteral("lines")).toArray())
            lines << v.toString();
        return lines;
    }
    // Waits until the screen received that many lines in all; its lines then.
    QStringList WaitLines(int screen, qsizetype count)
    {
        WaitUntil([&] { return Lines(screen).size() >= count; }, 10000);
        return Lines(screen);
    }
    std::vector<unsigned> Pauses()
    {
        std::lock_guard<std::mutex> guard(m_pauseLock);
        return m_pauses;
    }
    QString FileValue(const QString& key)
    {
        platform::DropProfileCache();
        return platform::GetPrivateProfileString(QStringLiteral("WINLIST"), key, QStringLiteral("<missing>"), m_path);
    }
    static std::vector<std::vector<int>> Windows()
    {
        std::vector<std::vector<int>> out;
        for (const tagMitsubishiWindow& w : Wall().GetWindowList())
            out.push_back({w.nWinId, w.nFirstCol, w.nFirstRow, w.nLastCol, w.nLastRow, w.nValue});
        return out;
    }

    testsupport::TempFolder m_folder;
    SimProcess m_sim;
    QString m_path;
    std::mutex m_pauseLock;
    std::vector<unsigned> m_pauses;
};

TEST_F(outsideWallControl, EachExchangeSendsItsLinesEndedByACarriageReturn)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        QStringList lines;
        std::vector<unsigned> pauses;
    };
    const Case cases[] = {
        {"call input", [] { Wall().CallInput({12}, 5); }, {"0001Callinp 5", "0002SyncUP"}, {}},
        {"call display memory",
         [] { Wall().CallDisplayMemory(9, {12}); },
         {"0001Pmute 1", "0002Calldisp 9", "0003SyncUP", "0004Pmute 0", "0005SyncUP"},
         {100}},
        {"picture in picture", [] { Wall().PictureInPicture({12}, 2, 3); }, {"0001Pinp 2 3", "0002UP"}, {}},
        {"power off", [] { Wall().SetPower({12}, 0); }, {"0012vP 0"}, {}},
        {"disable window", [] { Wall().DisableWindow(4, {12}); }, {"0001Oenb 4 ", "0001SyncUP "}, {}},
        {"open window",
         [] { Wall().OpenWindow(4, 6, 1, 3, 0, 2, {12}); },
         {"0001Oaspect 4 1", "0002CallinpW 4 6", "0003Ohst 4 1", "0004Ovst 4 0", "0005Ohsize 4 3840",
          "0006Ovsize 4 2160", "0007SyncUP", "0008Oenb 4", "0009SyncUP"},
         {1000}},
    };
    for (const Case& c : cases) {
        const qsizetype before = Lines(12).size();
        {
            std::lock_guard<std::mutex> guard(m_pauseLock);
            m_pauses.clear();
        }
        c.run();
        ASSERT_TRUE(Wall().WaitWorkers(10000)) << c.name;
        EXPECT_EQ(WaitLines(12, before + c.lines.size()).mid(before), c.lines) << c.name;
        EXPECT_EQ(Pauses(), c.pauses) << c.name;
    }
    // Every line was a whole command: no line feed or zero rode along into the next one.
    EXPECT_EQ(Screen(12).value(QStringLiteral("refused")).toArray(), QJsonArray());
    EXPECT_EQ(m_sim.Rejected(), 0);
    // Only the two lines of the Disable window exchange end with a blank.
    QStringList blankEnded;
    for (const QString& line : Lines(12))
        if (line.endsWith(QLatin1Char(' ')))
            blankEnded << line;
    EXPECT_EQ(blankEnded, (QStringList{"0001Oenb 4 ", "0001SyncUP "}));
}

TEST_F(outsideWallControl, SetPowerReachesEachScreenUnderItsOwnNumber)
{
    OutsideWallTraces traces;
    Wall().SetPower({12, 5, 7}, 1);
    ASSERT_TRUE(Wall().WaitWorkers(10000));
    EXPECT_EQ(WaitLines(12, 1), QStringList{"0012vP 1"});
    EXPECT_EQ(WaitLines(7, 1), QStringList{"0007vP 1"});
    EXPECT_EQ(Screen(12).value(QStringLiteral("power")).toInt(), 1);
    EXPECT_EQ(Screen(7).value(QStringLiteral("power")).toInt(), 1);
    // Screen 5 has no address in the file: not even a connection reaches it.
    EXPECT_EQ(Screen(5).value(QStringLiteral("connections")).toArray(), QJsonArray());
    EXPECT_TRUE(traces.Taken().contains(QStringLiteral("\n MITSUIBISHI_WIN_MANAGEMENT = 12 ,IP =127.0.0.1 ,port =%1")
                                            .arg(m_sim.TcpPort(QStringLiteral("outsideWall/12")))))
        << traces.Taken().join(QLatin1Char('|')).toStdString();

    // Another value than on and off sends nothing at all.
    Wall().SetPower({12, 7}, 2);
    EXPECT_EQ(Wall().RunningWorkers(), 0);
    EXPECT_EQ(Screen(12).value(QStringLiteral("connections")).toArray().size(), 1);
}

TEST_F(outsideWallControl, OpenWindowSendsNineLinesEachOnItsOwnConnectionLineByLineOverTheScreens)
{
    // At the pause before the window is enabled, each screen has all seven lines before it and
    // none after it.
    QList<QStringList> atPause;
    Wall().SetSleeper([&](std::stop_token, unsigned ms) {
        EXPECT_EQ(ms, CMitsubishiWallControl::kOpenPauseMs);
        atPause = {WaitLines(1, 7), WaitLines(2, 7)};
        return true;
    });
    // Screens 1 and 2 side by side in the first row; the file gives no [RESOLUTION].
    Wall().OpenWindow(4, 6, 0, 2, 0, 1, {1, 5, 2});
    const QStringList nine{"0001Oaspect 4 1", "0002CallinpW 4 6", "0003Ohst 4 0", "0004Ovst 4 0", "0005Ohsize 4 3840",
                           "0006Ovsize 4 1080", "0007SyncUP", "0008Oenb 4", "0009SyncUP"};
    ASSERT_EQ(atPause.size(), 2);
    EXPECT_EQ(atPause[0], nine.mid(0, 7));
    EXPECT_EQ(atPause[1], nine.mid(0, 7));
    for (int screen : {1, 2}) {
        EXPECT_EQ(WaitLines(screen, 9), nine) << screen;
        QJsonArray connections;
        for (const QString& line : nine)
            connections.append(QJsonArray{line});
        EXPECT_EQ(Screen(screen).value(QStringLiteral("connections")).toArray(), connections) << screen;
        const QJsonObject window = Screen(screen).value(QStringLiteral("windows")).toArray().at(0).toObject();
        EXPECT_EQ(window.value(QStringLiteral("hSize")).toInt(), 3840);
        EXPECT_EQ(window.value(QStringLiteral("vSize")).toInt(), 1080);
        EXPECT_EQ(window.value(QStringLiteral("enabled")).toInt(), 1);
    }
    EXPECT_EQ(Lines(5), QStringList()) << "no address, no line";
}

// The one case on the real pauses.
TEST_F(outsideWallControl, CallDisplayMemoryLeavesEachScreenOnThatMemoryWithMuteOff)
{
    OutsideWallTraces traces;
    Wall().SetSleeper({});
    Wall().CallDisplayMemory(9, {1, 2, 5, 3});
    ASSERT_TRUE(Wall().WaitWorkers(15000));
    for (int screen : {1, 2, 3}) {
        EXPECT_EQ(WaitLines(screen, 5).size(), 5) << screen;
        const QJsonObject state = Screen(screen);
        EXPECT_EQ(state.value(QStringLiteral("memory")).toInt(), 9) << screen;
        EXPECT_EQ(state.value(QStringLiteral("mute")).toInt(), 0) << screen;
        EXPECT_TRUE(traces.Taken().contains(QStringLiteral("\nn_memory_id = 9 , const_index =%1").arg(screen))) << screen;
    }
    EXPECT_EQ(Lines(5), QStringList());
}

TEST_F(outsideWallControl, ASilentScreenDelaysOnlyItsOwnWorker)
{
    SilentScreen silent;
    ASSERT_GT(silent.Port(), 0);
    QByteArray text = FixtureText();
    text.replace("3=127.0.0.1," + QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/3"))),
                 "3=127.0.0.1," + QByteArray::number(silent.Port()));
    Wall().Load(WriteFile(QStringLiteral("silent.txt"), text));
    Wall().SetTimeouts(3000, 1500, 1500);

    Wall().CallInput({3, 12}, 4);
    // Screen 12 is served and its worker ends while screen 3's still waits for an answer.
    EXPECT_TRUE(WaitUntil([&] { return Lines(12).size() == 2 && Wall().BusyScreens() == std::vector<int>{3}; }, 10000));
    EXPECT_EQ(Screen(12).value(QStringLiteral("input")).toInt(), 4);
    EXPECT_TRUE(Wall().WaitWorkers(10000)) << "the silent screen costs its worker the time-outs, no more";
}

TEST_F(outsideWallControl, ALoadDuringRunningWorkersLeavesThemServingTheirCopies)
{
    PauseGate gate;
    Wall().CallDisplayMemory(5, {12});
    ASSERT_TRUE(gate.WaitPaused());
    // The new file sends screen 12's commands to screen 7's port and has no window.
    QByteArray text = FixtureText();
    text.replace("12=127.0.0.1," + QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/12"))),
                 "12=127.0.0.1," + QByteArray::number(m_sim.TcpPort(QStringLiteral("outsideWall/7"))));
    text.replace("[WINLIST]", "[NOWINDOWS]");
    Wall().Load(WriteFile(QStringLiteral("other.txt"), text));
    EXPECT_TRUE(Wall().GetWindowList().empty());
    gate.Release();
    ASSERT_TRUE(Wall().WaitWorkers(10000));
    EXPECT_EQ(WaitLines(12, 5).size(), 5) << "the worker finished on the address it started with";
    EXPECT_EQ(Screen(12).value(QStringLiteral("mute")).toInt(), 0);
    EXPECT_EQ(Lines(7), QStringList());
}

TEST_F(outsideWallControl, StopWorkersEndsThemInTheirPausesAndDropsWhatWaitsBehind)
{
    // A pause as long as a minute, which only a stop cuts short.
    Wall().SetSleeper([](std::stop_token stop, unsigned) { return SleepFor(stop, 60000); });
    Wall().CallDisplayMemory(3, {1, 2});
    ASSERT_TRUE(WaitUntil([&] { return Lines(1).size() == 3 && Lines(2).size() == 3; }, 10000));
    // Screen 1's next exchange waits behind the paused one.
    Wall().CallInput({1}, 8);
    EXPECT_EQ(Wall().RunningWorkers(), 2);
    Wall().StopWorkers();
    EXPECT_EQ(Wall().RunningWorkers(), 0);
    EXPECT_EQ(Wall().StartedWorkers(), 0) << "the idle workers ended too";
    EXPECT_EQ(StragglerThreadCount(), 0) << "none was left to the end of the program";
    // They stopped before the mute was lifted, and the waiting exchange never began.
    EXPECT_EQ(Lines(1).size(), 3);
    EXPECT_EQ(Screen(1).value(QStringLiteral("connections")).toArray().size(), 1);
    EXPECT_EQ(Screen(2).value(QStringLiteral("mute")).toInt(), 1);

    // The next command starts a worker again.
    Wall().SetSleeper({});
    Wall().CallInput({1}, 8);
    ASSERT_TRUE(Wall().WaitWorkers(10000));
    EXPECT_EQ(WaitLines(1, 5).mid(3), (QStringList{"0001Callinp 8", "0002SyncUP"}));
}

TEST_F(outsideWallControl, CommandsOnOneScreenKeepTheirOrderOnItsOneWorker)
{
    // Screen 12's display-memory exchange waits in its pause until released, while commands
    // for it and for screen 7 are handed over.
    PauseGate gate;
    Wall().CallDisplayMemory(6, {12});
    ASSERT_TRUE(gate.WaitPaused());
    Wall().CallInput({12, 7}, 3);
    Wall().SetPower({12}, 1);
    // Screen 7 has a worker of its own: the pause on screen 12 does not hold it up.
    EXPECT_EQ(WaitLines(7, 2), (QStringList{"0001Callinp 3", "0002SyncUP"}));
    EXPECT_EQ(Lines(12).size(), 3) << "nothing overtook the paused exchange";
    EXPECT_EQ(Wall().StartedWorkers(), 2) << "one worker a screen, whatever the number of commands";
    gate.Release();
    ASSERT_TRUE(Wall().WaitWorkers(10000));
    EXPECT_EQ(WaitLines(12, 8), (QStringList{"0001Pmute 1", "0002Calldisp 6", "0003SyncUP", "0004Pmute 0", "0005SyncUP",
                                             "0001Callinp 3", "0002SyncUP", "0012vP 1"}));
    EXPECT_EQ(Screen(12).value(QStringLiteral("connections")).toArray().size(), 3) << "each exchange its connection";
    EXPECT_EQ(Wall().StartedWorkers(), 2) << "served workers wait for the next exchange";
}

TEST_F(outsideWallControl, LoadTakesWindowsOfFiveNumbersAndAddressesThatCanBeReached)
{
    EXPECT_EQ(Windows(), (std::vector<std::vector<int>>{{1, 0, 0, 1, 0, 5}, {2, 3, 0, 4, 1, 7}, {6, 2, 2, 2, 2, 9}}));
    std::vector<int> screens;
    for (const tagMitsubishiAddress& a : Wall().GetAddressList()) {
        screens.push_back(a.nScreenId);
        EXPECT_STREQ(a.szIP, "127.0.0.1");
        EXPECT_EQ(a.nPort, m_sim.TcpPort(QStringLiteral("outsideWall/%1").arg(a.nScreenId)));
    }
    EXPECT_EQ(screens, (std::vector<int>{1, 2, 3, 7, 12}));
    const QString log = testsupport::DailyLogs(m_folder.Path() + "Log");
    EXPECT_TRUE(log.contains(QStringLiteral("[IPLIST] 9=300.0.0.1,4000")));
    EXPECT_TRUE(log.contains(QStringLiteral("[IPLIST] 10=127.0.0.1,70000")));
    EXPECT_EQ(Wall().nHSize, 1920);
    EXPECT_EQ(Wall().nVSize, 1080);

    // Values are read into 260 characters: a fifth number beyond them is cut off.
    const QByteArray blanks(251, ' ');
    Wall().Load(WriteFile(QStringLiteral("long.txt"), "[WINLIST]\n1=0,0,0,0," + blanks + "7\n2=0,0,0,0," +
                                                          blanks.mid(1) + "8\n[RESOLUTION]\nH_SIZE=1280\nV_SIZE=720\n"));
    EXPECT_EQ(Windows(), (std::vector<std::vector<int>>{{2, 0, 0, 0, 0, 8}}));
    EXPECT_TRUE(Wall().GetAddressList().empty());
    EXPECT_EQ(Wall().nHSize, 1280);
    EXPECT_EQ(Wall().nVSize, 720);
}

TEST_F(outsideWallControl, RemoveWindowGivesItsScreensRowByRowAndEmptiesTheKey)
{
    EXPECT_EQ(Wall().RemoveWindow(2, 3, 5), (std::vector<int>{4, 5, 9, 10}));
    EXPECT_EQ(FileValue(QStringLiteral("2")), QString());
    EXPECT_EQ(Wall().RemoveWindow(9, 3, 5), std::vector<int>());
    EXPECT_EQ(FileValue(QStringLiteral("9")), QString()) << "the key is written empty all the same";
    // DisableWindow with no screens sends nothing.
    Wall().DisableWindow(2, {});
    Wall().Load(m_path);
    EXPECT_EQ(Windows(), (std::vector<std::vector<int>>{{1, 0, 0, 1, 0, 5}, {6, 2, 2, 2, 2, 9}}));
    EXPECT_EQ(m_sim.Rejected(), 0);
    for (int screen : {1, 2, 3, 7, 12})
        EXPECT_EQ(Lines(screen), QStringList());
}

TEST_F(outsideWallControl, AddWindowGivesTheMetWindowsTheValueOrANewNumber)
{
    // The file's windows: 1 over columns 0..1 of row 0 (value 5), 2 over columns 3..4 of rows
    // 0..1 (7), 6 over column 2 of row 2 (9).
    struct Case {
        const char* name;
        int rect[4];  // first column, first row, last column, last row
        int result;
        std::vector<int> values;  // of windows 1, 2, 6 and a new one, in list order
        const char* written;      // the result's key afterwards
    } const cases[] = {
        {"first column inside window 1", {1, 0, 2, 0}, 1, {40, 7, 9}, "0,0,1,0,40"},
        {"last column inside window 2", {2, 1, 3, 1}, 2, {5, 40, 9}, "3,0,4,1,40"},
        {"columns inside, rows apart", {0, 1, 1, 1}, 3, {5, 7, 9, 40}, "0,1,1,1,40"},
        {"window 6 wholly between the new ends", {0, 2, 4, 2}, 3, {5, 7, 9, 40}, "0,2,4,2,40"},
        {"both ends in windows: the last met wins", {1, 0, 3, 0}, 2, {40, 40, 9}, "3,0,4,1,40"},
    };
    for (const Case& c : cases) {
        m_path = WriteFile(QStringLiteral("add.txt"), FixtureText());
        Wall().Load(m_path);
        EXPECT_EQ(Wall().AddWindow(c.rect[0], c.rect[1], c.rect[2], c.rect[3], 40), c.result) << c.name;
        std::vector<int> values;
        for (const tagMitsubishiWindow& w : Wall().GetWindowList())
            values.push_back(w.nValue);
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(FileValue(QString::number(c.result)), QLatin1String(c.written)) << c.name;
    }
    // Only the window written carries the value in the file.
    EXPECT_EQ(FileValue(QStringLiteral("1")), QStringLiteral("0,0,1,0,5"));
}

TEST_F(outsideWallControl, AddWindowRefusesASixtyFirstWindow)
{
    QByteArray text = "[WINLIST]\n";
    for (int key = 1; key <= CMitsubishiWallControl::kMaxKey; ++key)
        text += QByteArray::number(key) + "=0," + QByteArray::number(key - 1) + ",0," + QByteArray::number(key - 1) + ",1\n";
    m_path = WriteFile(QStringLiteral("full.txt"), text);
    Wall().Load(m_path);
    ASSERT_EQ(Wall().GetWindowList().size(), 60u);
    // Columns 2..3 meet none of the windows in column 0.
    EXPECT_EQ(Wall().AddWindow(2, 0, 3, 0, 8), 0);
    EXPECT_EQ(Wall().GetWindowList().size(), 60u);
    EXPECT_EQ(m_folder.Read(QStringLiteral("full.txt")), text) << "nothing is written";
    Wall().RemoveWindow(30, 60, 4);
    EXPECT_EQ(Wall().AddWindow(2, 0, 3, 0, 8), 30) << "a freed number is given again";
}

TEST_F(outsideWallControl, ModifyWindowWritesAlwaysAndFindWindowValueReadsTheCoveringWindow)
{
    Wall().ModifyWindow(2, 3, 0, 4, 0, 21);
    EXPECT_EQ(Windows()[1], (std::vector<int>{2, 3, 0, 4, 0, 21}));
    EXPECT_EQ(FileValue(QStringLiteral("2")), QStringLiteral("3,0,4,0,21"));
    Wall().ModifyWindow(8, 0, 3, 1, 3, 22);
    EXPECT_EQ(Windows().size(), 3u) << "no window 8 in the list";
    EXPECT_EQ(FileValue(QStringLiteral("8")), QStringLiteral("0,3,1,3,22"));

    struct Probe {
        int row, col, value;
    } const probes[] = {{0, 0, 5}, {0, 1, 5}, {0, 4, 21}, {2, 2, 9},
                        {1, 4, 0}, {1, 0, 0}, {2, 3, 0}, {-1, -1, 0}, {3, 0, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(Wall().FindWindowValue(p.row, p.col), p.value) << p.row << "," << p.col;
}

}  // namespace
