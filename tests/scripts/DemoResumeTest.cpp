// scripts/demo --resume, as a newcomer comes back to the day's work: the run before ends as the
// operator ends it (the client closed, or the script told to end), and the next run on the
// same folder finds what the client left there and what the simulated processor held, at the new
// run's addresses; a run without --resume starts from a fresh folder again.
#include "support/ChildProcess.h"
#include "support/PrivateXServer.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace demoresumetest {

// Generous waits on a busy machine, within the test's own time-out.
constexpr int kDemoStartWaitMs = 30000;
constexpr int kDemoEndWaitMs = 20000;
constexpr int kControlWaitMs = 5000;
constexpr unsigned long kProcessPollMs = 100;

// The scene and the windows the day leaves on the processor: the lobby camera on screen 6 as
// scene 6 (index 5), and alone on the wall.
const QJsonArray kDayWindows = {QJsonObject{{"id", 4},
                                            {"card", 2},
                                            {"channel", 1},
                                            {"cut", QJsonArray{0, 1920, 0, 1080}},
                                            {"rect", QJsonArray{3840, 1080, 5759, 2159}}}};
constexpr int kDaySceneIndex = 5;

// The process ids of the running programs of that file name in a session.
QList<pid_t> ProgramsOfSession(pid_t session, const QString& program)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp session ...": the name may hold spaces and brackets.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 4 || fields[0] == "Z" || fields[3].toLong() != session)
            continue;
        const QByteArray first = cmdline.readAll().split('\0').value(0);
        if (QFileInfo(QFile::decodeName(first)).fileName() == program)
            found << pid;
    }
    return found;
}

// One run of scripts/demo in a session of its own on the test's X display, started up to the login.
class DemoRun {
public:
    ~DemoRun()
    {
        // Whatever a failed run left behind is ended here, not left to the next run.
        if (m_session > 0)
            for (const QString& program : {"tessaly", "tessaly-sim"})
                for (const pid_t pid : ProgramsOfSession(m_session, program))
                    ::kill(pid, SIGKILL);
    }

    // Starts the script and reads what it prints until it asks for the login; false (with what it
    // printed) when it never gets there.
    bool Start(const QString& home, const QStringList& args, const QByteArray& display = {})
    {
        const QStringList environment = {
            QStringLiteral("DISPLAY=") + QString::fromLatin1(display),
            QStringLiteral("WAYLAND_DISPLAY="),
            QStringLiteral("TESSALY_DEMO_BUILT=1"),
            QStringLiteral("TESSALY_BUILD_DIR=" TESSALY_BINARY_DIR),
            QStringLiteral("TESSALY_DEMO_HOME=") + home,
        };
        QStringList all = {QStringLiteral(TESSALY_SOURCE_DIR "/scripts/demo")};
        all << args;
        if (!m_script.Start(QStandardPaths::findExecutable(QStringLiteral("setsid")), all, environment))
            return false;
        m_session = m_script.Pid();
        QDeadlineTimer deadline(kDemoStartWaitMs);
        QByteArray line;
        while (m_script.ReadLine(&line, deadline)) {
            m_printed += QString::fromUtf8(line) + QLatin1Char('\n');
            if (line.startsWith("Log in as "))
                return true;
        }
        return false;
    }

    // The first number the pattern's group catches in what the script printed; 0 when none.
    int Printed(const char* pattern) const
    {
        return QRegularExpression(QLatin1String(pattern)).match(m_printed).captured(1).toInt();
    }
    const QString& Output() const { return m_printed; }

    // One command to the simulator's control interface, whose port the script printed.
    QJsonObject Control(const QString& command) const
    {
        QTcpSocket link;
        link.connectToHost(QStringLiteral("127.0.0.1"),
                           static_cast<quint16>(Printed("control interface at 127\\.0\\.0\\.1:(\\d+)")));
        if (!link.waitForConnected(kControlWaitMs))
            return {};
        link.write(command.toUtf8() + '\n');
        QDeadlineTimer deadline(kControlWaitMs);
        while (!link.canReadLine() && link.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        return QJsonDocument::fromJson(link.readLine()).object();
    }

    // The client closes, as the operator closes it, and the script ends by itself.
    bool CloseClient()
    {
        QDeadlineTimer deadline(kDemoEndWaitMs);
        QList<pid_t> client = ProgramsOfSession(m_session, QStringLiteral("tessaly"));
        while (client.isEmpty() && !deadline.hasExpired()) {
            QThread::msleep(kProcessPollMs);
            client = ProgramsOfSession(m_session, QStringLiteral("tessaly"));
        }
        if (client.size() != 1)
            return false;
        ::kill(client[0], SIGTERM);
        return m_script.WaitFinished(kDemoEndWaitMs) && m_script.ExitCode() == 0;
    }

    // The script is told to end (TERM; Ctrl+C in its terminal takes the same road, but a test run
    // started in the background inherits SIGINT ignored).
    bool Stop()
    {
        ::kill(m_script.Pid(), SIGTERM);
        return m_script.WaitFinished(kDemoEndWaitMs);
    }

private:
    testsupport::ChildProcess m_script;
    pid_t m_session = -1;
    QString m_printed;
};

class demoResume : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* program : {"Xvfb", "setsid"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                GTEST_SKIP() << "no " << program << " (scripts/setup installs it)";
        }
        // The client of each run shows on the test's own display: no run starts a display of its own.
        ASSERT_TRUE(m_display.Start()) << "Xvfb named no display";
    }

    QString Home() const { return m_work.File(QStringLiteral("home")); }
    QByteArray Read(const QString& file) const { return m_work.Read(QStringLiteral("home/") + file); }

    // The day's work: the client's files changed as the client changes them, the processor's
    // scene and wall changed through the simulator's own scenario loading.
    void WorkOn(DemoRun& run)
    {
        QByteArray list = Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        ASSERT_TRUE(list.contains("name=\"Demo wall\""));
        list.replace("name=\"Demo wall\"", "name=\"Day wall\"");
        ASSERT_TRUE(m_work.Write(QStringLiteral("home/Controllers/Config/MultiDevice.xml"), list));
        // A file the client wrote again has its line ends.
        QByteArray keyboard = Read(QStringLiteral("Controllers/Config/Keyboard.ini"));
        keyboard.replace("\n", "\r\n");
        ASSERT_TRUE(m_work.Write(QStringLiteral("home/Controllers/Config/Keyboard.ini"), keyboard));
        ASSERT_TRUE(m_work.Write(QStringLiteral("home/Controllers/1/Layouts/6.Layouts.scd"),
                                 "[Setting]\r\nno_0=6\r\nvalid_0=1\r\nname_0=Day\r\n"));

        QFile scenario(Home() + QStringLiteral("/demo.json"));
        ASSERT_TRUE(scenario.open(QIODevice::ReadOnly));
        QJsonObject processor = QJsonDocument::fromJson(scenario.readAll()).object()[QStringLiteral("processor")].toObject();
        QJsonArray scenes = processor[QStringLiteral("scenes")].toArray();
        scenes.append(QJsonObject{{"index", kDaySceneIndex}, {"group", 0}, {"windows", kDayWindows}});
        processor[QStringLiteral("scenes")] = scenes;
        QJsonArray groups = processor[QStringLiteral("groups")].toArray();
        QJsonObject group = groups[0].toObject();
        group[QStringLiteral("windows")] = kDayWindows;
        groups[0] = group;
        processor[QStringLiteral("groups")] = groups;
        ASSERT_TRUE(m_work.Write(QStringLiteral("day.json"),
                                 QJsonDocument(QJsonObject{{"processor", processor}}).toJson()));
        ASSERT_TRUE(run.Control(QStringLiteral("load ") + m_work.File(QStringLiteral("day.json")))[QStringLiteral("ok")].toBool());
    }

    // The folder's address-bearing files name this run's simulator.
    void ExpectAddressesOf(const DemoRun& run)
    {
        const QByteArray list = Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        EXPECT_TRUE(list.contains(QStringLiteral("port=\"%1\"").arg(run.Printed("processor at 127\\.0\\.0\\.1:(\\d+)")).toLatin1()))
            << list.toStdString();
        EXPECT_TRUE(list.contains(QStringLiteral("port=\"%1\"").arg(run.Printed("SDI matrix \\(controller 2\\) at 127\\.0\\.0\\.1:(\\d+)")).toLatin1()))
            << list.toStdString();
        const QByteArray keyboard = Read(QStringLiteral("Controllers/Config/Keyboard.ini"));
        for (const auto& [key, pattern] :
             {std::pair{"LocalPort", "UDP port (\\d+)\\)"}, std::pair{"RemotePort", "monitoring matrix at 127\\.0\\.0\\.1:(\\d+)"}})
            EXPECT_TRUE(keyboard.contains(QStringLiteral("\n%1=%2").arg(QLatin1String(key)).arg(run.Printed(pattern)).toLatin1()))
                << key << " in\n" << keyboard.toStdString();
        const QString net = QRegularExpression(QStringLiteral("control keyboard on (127\\.\\d+\\.\\d+)\\.2"))
                                .match(run.Output())
                                .captured(1);
        EXPECT_TRUE(keyboard.contains(("KeyboardIP=" + net + ".2").toLatin1())) << keyboard.toStdString();
        const QByteArray simOut = Read(QStringLiteral("sim.out"));
        const QByteArray outside = Read(QStringLiteral("Controllers/1/Config/MITSUIBISHI.txt"));
        for (int screen = 1; screen <= 6; ++screen) {
            const QString port = QRegularExpression(QStringLiteral("LISTEN outsideWall/%1 127\\.0\\.0\\.1:(\\d+)").arg(screen))
                                     .match(QString::fromUtf8(simOut))
                                     .captured(1);
            EXPECT_TRUE(outside.contains(QStringLiteral("%1=127.0.0.1,%2").arg(screen).arg(port).toLatin1()))
                << "screen " << screen << " in\n" << outside.toStdString();
        }
        EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/Controllers/Config/MultiDevice.xml.in")));
    }

    testsupport::PrivateXServer m_display;
    testsupport::TempFolder m_work;
};

TEST_F(demoResume, TheNextRunWithResumeFindsTheDaysWork)
{
    {
        DemoRun day;
        ASSERT_TRUE(day.Start(Home(), {}, m_display.Display())) << day.Output().toStdString();
        ASSERT_NO_FATAL_FAILURE(WorkOn(day));
        ASSERT_TRUE(day.CloseClient()) << "the demo did not end with its client";
    }
    DemoRun back;
    ASSERT_TRUE(back.Start(Home(), {QStringLiteral("--resume")}, m_display.Display())) << back.Output().toStdString();
    EXPECT_TRUE(Read(QStringLiteral("Controllers/Config/MultiDevice.xml")).contains("name=\"Day wall\""));
    EXPECT_TRUE(Read(QStringLiteral("Controllers/1/Layouts/6.Layouts.scd")).contains("name_0=Day"));
    ExpectAddressesOf(back);
    const QJsonObject scene = back.Control(QStringLiteral("scene %1 0").arg(kDaySceneIndex));
    EXPECT_TRUE(scene[QStringLiteral("present")].toBool()) << "the day's scene on the processor";
    EXPECT_EQ(scene[QStringLiteral("windows")].toArray(), kDayWindows);
    EXPECT_EQ(back.Control(QStringLiteral("windows 0"))[QStringLiteral("windows")].toArray(), kDayWindows)
        << "the wall as the day left it";
    EXPECT_TRUE(back.Control(QStringLiteral("scene 0 0"))[QStringLiteral("present")].toBool()) << "the demo's own scene 1";
    EXPECT_TRUE(back.Stop());
}

// A run without --resume on a folder an earlier run left starts from a fresh folder, and the
// script told to end (as Ctrl+C ends it) keeps what the processor holds then, as closing the
// client does.
TEST_F(demoResume, APlainRunStartsFreshAndKeepsWhatTheProcessorHoldsWhenToldToEnd)
{
    ASSERT_TRUE(m_work.Write(QStringLiteral("home/demo-addresses"), "processor=1\n"));
    ASSERT_TRUE(m_work.Write(QStringLiteral("home/Controllers/1/Layouts/6.Layouts.scd"), "[Setting]\r\nvalid_0=1\r\n"));
    ASSERT_TRUE(m_work.Write(QStringLiteral("home/processor-state.json"),
                             QJsonDocument(QJsonObject{{"processor", QJsonObject{{"scenes", QJsonArray{QJsonObject{
                                                                                     {"index", kDaySceneIndex},
                                                                                     {"group", 0},
                                                                                     {"windows", kDayWindows}}}}}}})
                                 .toJson()));
    DemoRun fresh;
    ASSERT_TRUE(fresh.Start(Home(), {}, m_display.Display())) << fresh.Output().toStdString();
    EXPECT_TRUE(Read(QStringLiteral("Controllers/Config/MultiDevice.xml")).contains("name=\"Demo wall\""));
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/Controllers/1/Layouts/6.Layouts.scd")));
    EXPECT_FALSE(fresh.Control(QStringLiteral("scene %1 0").arg(kDaySceneIndex))[QStringLiteral("present")].toBool());
    EXPECT_TRUE(fresh.Control(QStringLiteral("scene 0 0"))[QStringLiteral("present")].toBool()) << "the demo's own scene 1";

    ASSERT_NO_FATAL_FAILURE(WorkOn(fresh));
    ASSERT_TRUE(fresh.Stop());
    const QJsonObject kept =
        QJsonDocument::fromJson(Read(QStringLiteral("processor-state.json"))).object()[QStringLiteral("processor")].toObject();
    EXPECT_EQ(kept[QStringLiteral("groups")][0][QStringLiteral("windows")].toArray(), kDayWindows);
    bool dayScene = false;
    for (const QJsonValue& held : kept[QStringLiteral("scenes")].toArray())
        dayScene = dayScene || (held[QStringLiteral("index")].toInt() == kDaySceneIndex && held[QStringLiteral("windows")] == kDayWindows);
    EXPECT_TRUE(dayScene) << "the day's scene kept";
}

TEST_F(demoResume, IsRefusedWithoutAFolderToResumeAndWithTheCheck)
{
    for (const QStringList& args : {QStringList{QStringLiteral("--resume")},
                                    QStringList{QStringLiteral("--check"), QStringLiteral("--resume")}}) {
        DemoRun run;
        EXPECT_FALSE(run.Start(Home(), args)) << args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(Home())) << "nothing made for " << args.join(' ').toStdString();
    }
}

}  // namespace demoresumetest
