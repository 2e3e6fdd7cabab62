// A simulator a test starts ends with that test's process, however the process ends: a ctest
// time-out kills it outright, and a simulator left behind would hold the port, the pty and ctest's
// output pipe, and run on for good.
#include "support/ChildProcess.h"
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace simlifetimetest {

using testsupport::ChildProcess;
using testsupport::SimProcess;
using testsupport::SimScenario;

// Set in the copy of this test program the test starts: that copy holds the simulator.
constexpr char kHolderVariable[] = "TESSALY_SIM_LIFETIME_HOLDER";
constexpr char kHolderLine[] = "SIMULATOR ";
constexpr int kStartMs = 30000;
constexpr int kEndMs = 10000;

// The holder's part: starts a simulator, says which process it is and waits to be killed.
[[noreturn]] void HoldASimulator()
{
    SimProcess sim;
    if (sim.Start(SimScenario(QStringLiteral("processor-basic.json"))))
        std::printf("%s%d\n", kHolderLine, static_cast<int>(sim.Pid()));
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Reaps that process once it has ended; false while it still runs when the wait is over.
bool Reaped(pid_t pid, int* status, int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid)
            return true;
        if ((done < 0 && errno != EINTR) || deadline.hasExpired())
            return false;
        ::usleep(10000);
    }
}

TEST(simLifetime, ASimulatorEndsWithTheTestProcessThatStartedIt)
{
    if (qEnvironmentVariableIsSet(kHolderVariable))
        HoldASimulator();

    // The holder's orphans come to this process rather than to the system's first one, so the
    // simulator is looked at, reaped and, should it outlive its test, ended here by its own id.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct SubreaperReset {
        ~SubreaperReset() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } reset;

    ChildProcess holder;
    const QString test = QStringLiteral("--gtest_filter=simLifetime.ASimulatorEndsWithTheTestProcessThatStartedIt");
    ASSERT_TRUE(holder.Start(QCoreApplication::applicationFilePath(), {test},
                             {QStringLiteral("%1=1").arg(QLatin1String(kHolderVariable))}));
    pid_t sim = -1;
    const QDeadlineTimer deadline(kStartMs);
    QByteArray line;
    while (sim < 0 && holder.ReadLine(&line, deadline)) {
        if (line.startsWith(kHolderLine))
            sim = line.mid(static_cast<int>(std::strlen(kHolderLine))).toInt();
    }
    ASSERT_GT(sim, 0) << "the holder named no simulator";

    // Killed as ctest kills a test that ran out of time: nothing of the holder's own runs.
    holder.Kill();
    int status = 0;
    const bool ended = Reaped(sim, &status, kEndMs);
    if (!ended) {
        ::kill(sim, SIGKILL);
        Reaped(sim, &status, kEndMs);
    }
    ASSERT_TRUE(ended) << "the simulator outlived the test process that started it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace simlifetimetest
