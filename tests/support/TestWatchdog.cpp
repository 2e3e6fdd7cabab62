#include "support/TestWatchdog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

using std::chrono::seconds;

// gdb is looked at this often while it prints.
constexpr auto kGdbPollInterval = std::chrono::milliseconds(100);

seconds TimeoutFromEnvironment()
{
    const char* text = std::getenv("TESSALY_TEST_TIMEOUT");
    if (!text || !*text)
        return seconds(0);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 ? seconds(value) : seconds(0);
}

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Each thread's name, its kernel state and where in the kernel it sleeps: what can be told
// without a debugger.
void PrintThreadStates()
{
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : tasks) {
        const QString dir = QStringLiteral("/proc/self/task/") + tid + QLatin1Char('/');
        const QByteArray stat = ReadSmallFile(dir + QStringLiteral("stat"));
        const qsizetype nameEnd = stat.lastIndexOf(')');
        const QByteArray state = nameEnd >= 0 ? stat.mid(nameEnd + 2, 1) : QByteArray("?");
        std::fprintf(stderr, "  thread %s \"%s\": state %s, waiting in %s\n", qPrintable(tid),
                     ReadSmallFile(dir + QStringLiteral("comm")).constData(), state.constData(),
                     ReadSmallFile(dir + QStringLiteral("wchan")).constData());
    }
}

// Runs gdb on this process; true once it has printed the stacks.
bool PrintWithGdb(seconds bound)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty()) {
        std::fprintf(stderr, "(no gdb on this machine: scripts/setup installs it)\n");
        return false;
    }
    // Where the kernel lets only a process's ancestors trace it (Yama), this one allows gdb, its
    // child; without Yama the call fails and changes nothing.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string program = QFile::encodeName(gdb).toStdString();
    const std::string pid = std::to_string(getpid());
    // No debuginfod: a test machine fetches nothing from outside to print a stack.
    const char* const argv[] = {"gdb", "-p", pid.c_str(), "-batch", "-nx", "-iex", "set debuginfod enabled off",
                                "-ex", "set pagination off", "-ex", "set print thread-events off",
                                "-ex", "thread apply all bt", nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        std::fprintf(stderr, "(gdb could not be started)\n");
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (done < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "(gdb had not printed the stacks after %lld s and was ended)\n",
                         static_cast<long long>(bound.count()));
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(kGdbPollInterval);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void PrintThreadStacks(seconds bound)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (!PrintWithGdb(bound)) {
        std::fprintf(stderr, "The threads of this test program (no stacks):\n");
        PrintThreadStates();
    }
    std::fflush(stderr);
}

seconds TestWatchdog::Margin(seconds timeout)
{
    return std::clamp(timeout / 6, seconds(10), seconds(30));
}

TestWatchdog::TestWatchdog()
{
    const seconds timeout = TimeoutFromEnvironment();
    // A time-out shorter than the margin leaves no time to print anything useful.
    if (timeout <= Margin(timeout))
        return;
    const auto at = std::chrono::steady_clock::now() + timeout - Margin(timeout);
    m_thread = std::thread([this, at, timeout] { Watch(at, timeout); });
}

TestWatchdog::~TestWatchdog()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_bEnded = true;
    }
    m_ended.notify_all();
    // The watch ends at once, or after a dump, which gdb's own bound ends.
    m_thread.join();
}

void TestWatchdog::Watch(std::chrono::steady_clock::time_point at, seconds timeout)
{
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_ended.wait_until(hold, at, [this] { return m_bEnded; }))
            return;
    }
    const seconds margin = Margin(timeout);
    std::fprintf(stderr,
                 "\n*** This test program is still running %lld s before its time-out of %lld s; "
                 "the stack of each of its threads follows. ***\n",
                 static_cast<long long>(margin.count()), static_cast<long long>(timeout.count()));
    // gdb must be done before ctest ends the program, or nothing of it shows.
    PrintThreadStacks(margin - seconds(2));
    std::fprintf(stderr, "*** End of the threads' stacks. ***\n");
    std::fflush(stderr);
}

}  // namespace testsupport
