#pragma once
// A program a test starts and owns: its standard output read line by line, its standard error
// left on the test's own. Started with a plain fork and exec rather than QProcess: ThreadSanitizer
// loses track of the test's own locks once QProcess has started a child, and then reports races in
// every worker the test runs beside the simulator.
// The child is killed when the thread that started it ends, so with the test program however that
// ends (a ctest time-out kills it outright): start children on the test's own thread, never on a
// worker that ends before them.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace testsupport {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and reaped.
    ~ChildProcess();

    // The child gets the test's environment, with the "NAME=value" entries of `environment` put
    // in place of those of the same name.
    bool Start(const QString& program, const QStringList& args, const QStringList& environment = {});
    // The next line of the child's output without its line end; false when the deadline passed or
    // the child closed its output first.
    bool ReadLine(QByteArray* line, QDeadlineTimer deadline);
    // Reaps the child once it has ended; false while it still runs when the wait is over.
    bool WaitFinished(int ms);
    void Kill();
    // Asks the child to end (SIGTERM), and kills it when it has not ended within `ms`.
    void Terminate(int ms);
    bool IsRunning();
    // The child's process id; -1 when none runs.
    pid_t Pid() const { return m_pid; }
    // The exit code of a child reaped after it exited by itself; -1 before, or when a signal ended it.
    int ExitCode() const { return m_exitCode; }

private:
    void CloseOutput();

    pid_t m_pid = -1;
    int m_exitCode = -1;
    int m_out = -1;
    QByteArray m_pending;
};

}  // namespace testsupport
