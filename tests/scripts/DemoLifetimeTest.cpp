// scripts/demo killed outright, by its own process id, before its trap can run: nothing it started
// may stay behind holding a display, a VNC port or the simulator's ports. The demo runs in a session
// of its own, so whatever it started is found by that session, wherever it was reparented.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace demolifetimetest {

// Generous waits on a busy machine, within the test's own time-out.
constexpr int kDemoStartWaitMs = 90000;
// The parent-death signal arrives asynchronously, and Xvfb tidies its display before it ends.
constexpr int kDemoGoneWaitMs = 20000;
// A launcher becomes the program it launches within moments, even on a loaded machine.
constexpr int kDemoRunningWaitMs = 10000;
constexpr unsigned long kProcessPollMs = 100;
// What the demo runs beside the client's login: each must show as its own process.
constexpr const char* kDemoPrograms[] = {"tessaly-sim", "Xvfb", "x11vnc", "tessaly"};

struct DemoProcess {
    pid_t pid = -1;
    std::string program;  // the file name of its first argument
    std::string command;
};

std::string ReadProcFile(pid_t pid, const char* name)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The session a process belongs to; -1 when it has gone or has ended (a zombie runs nothing).
pid_t SessionOfRunning(pid_t pid)
{
    const std::string stat = ReadProcFile(pid, "stat");
    // "pid (name) state ppid pgrp session ...": the name may hold spaces and brackets.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state = 0;
    long parent = 0;
    long group = 0;
    long session = -1;
    if (!(fields >> state >> parent >> group >> session) || state == 'Z' || state == 'X')
        return -1;
    return static_cast<pid_t>(session);
}

std::vector<DemoProcess> ProcessesOfSession(pid_t session)
{
    std::vector<DemoProcess> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toLong(&number));
        if (!number || SessionOfRunning(pid) != session)
            continue;
        std::string command = ReadProcFile(pid, "cmdline");
        const std::string first = command.substr(0, command.find('\0'));
        for (char& c : command)
            c = c == '\0' ? ' ' : c;
        found.push_back({pid, QFileInfo(QString::fromStdString(first)).fileName().toStdString(), command});
    }
    return found;
}

std::string Listed(const std::vector<DemoProcess>& processes)
{
    std::string text;
    for (const DemoProcess& process : processes)
        text += "\n  " + std::to_string(process.pid) + " " + process.command;
    return text;
}

class demoLifetime : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Whatever a failed run left behind is ended here, not left to the next test.
        if (m_session > 0)
            for (const DemoProcess& process : ProcessesOfSession(m_session))
                ::kill(process.pid, SIGKILL);
    }

    pid_t m_session = -1;
};

TEST_F(demoLifetime, KilledOutrightItLeavesNothingItStartedRunning)
{
    for (const char* program : {"Xvfb", "x11vnc", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            GTEST_SKIP() << "no " << program << " (scripts/setup installs it)";
    }
    const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
    ASSERT_FALSE(setsid.isEmpty()) << "no setsid to run the demo in a session of its own";

    // Without a display the check starts everything the demo runs beside it before the tour: the
    // simulator, Xvfb, x11vnc serving it, and the client, which then waits for the login.
    testsupport::TempFolder work;
    const QStringList environment = {
        QStringLiteral("DISPLAY="),
        QStringLiteral("WAYLAND_DISPLAY="),
        QStringLiteral("TESSALY_DEMO_BUILT=1"),
        QStringLiteral("TESSALY_BUILD_DIR=" TESSALY_BINARY_DIR),
        QStringLiteral("TESSALY_DEMO_HOME=") + work.File(QStringLiteral("home")),
    };
    testsupport::ChildProcess demo;
    // setsid, not a group leader here, makes the session and runs the script in its own place.
    ASSERT_TRUE(demo.Start(setsid, {QStringLiteral(TESSALY_SOURCE_DIR "/scripts/demo"), QStringLiteral("--check")},
                           environment));
    const pid_t session = demo.Pid();
    m_session = session;

    const char* const startedLine = "Log in as ";
    std::string printed;
    QDeadlineTimer startDeadline(kDemoStartWaitMs);
    QByteArray line;
    bool started = false;
    while (!started && demo.ReadLine(&line, startDeadline)) {
        printed += "\n  " + line.toStdString();
        started = line.startsWith(startedLine);
    }
    ASSERT_TRUE(started) << "the demo did not get as far as \"" << startedLine << "\"; it printed:" << printed;
    ASSERT_EQ(SessionOfRunning(session), session) << "the demo does not lead a session of its own";
    // The line is printed as the client is launched: for a moment the client's process is still
    // the launcher (setpriv) or has not read its command line in yet. The test waits until each
    // program runs as itself.
    std::vector<DemoProcess> before;
    const auto missing = [&before] {
        std::set<std::string> running;
        for (const DemoProcess& process : before)
            running.insert(process.program);
        for (const char* program : kDemoPrograms)
            if (!running.count(program))
                return std::string(program);
        return std::string();
    };
    QDeadlineTimer runningDeadline(kDemoRunningWaitMs);
    for (;;) {
        before = ProcessesOfSession(session);
        if (missing().empty() || runningDeadline.hasExpired())
            break;
        QThread::msleep(kProcessPollMs);
    }
    const std::string absent = missing();
    ASSERT_TRUE(absent.empty()) << absent << " is not among the demo's processes:" << Listed(before);

    demo.Kill();
    std::vector<DemoProcess> left = ProcessesOfSession(session);
    QDeadlineTimer goneDeadline(kDemoGoneWaitMs);
    while (!left.empty() && !goneDeadline.hasExpired()) {
        QThread::msleep(kProcessPollMs);
        left = ProcessesOfSession(session);
    }
    EXPECT_TRUE(left.empty()) << "still running after the demo was killed:" << Listed(left)
                              << "\nstarted before the kill:" << Listed(before);
}

}  // namespace demolifetimetest
