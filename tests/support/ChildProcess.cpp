#include "support/ChildProcess.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

ChildProcess::~ChildProcess()
{
    Kill();
    CloseOutput();
}

bool ChildProcess::Start(const QString& program, const QStringList& args, const QStringList& environment)
{
    Kill();
    CloseOutput();
    m_pending.clear();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;

    std::vector<std::string> words;
    words.push_back(program.toStdString());
    for (const QString& arg : args)
        words.push_back(arg.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string setting(*entry);
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const QString& own : environment)
            replaced = replaced || own.toStdString().rfind(name, 0) == 0;
        if (!replaced)
            settings.push_back(setting);
    }
    for (const QString& own : environment)
        settings.push_back(own.toStdString());
    std::vector<char*> envp;
    for (std::string& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    // The child's exec failure comes back through this pipe (closed unread when the exec works),
    // so that a program that cannot start fails the start, not a later read.
    int execFds[2];
    if (::pipe2(execFds, O_CLOEXEC) != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only what is safe between fork and exec. The child ends with the test program however
        // that ends (a ctest time-out kills it outright): nothing it started stays behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);  // the test ended before the line above took hold
        // dup2 clears close-on-exec on the copy: the child keeps the write end as its output.
        if (::dup2(pipeFds[1], STDOUT_FILENO) >= 0)
            ::execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        (void)!::write(execFds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::close(execFds[1]);
    int execError = 0;
    ssize_t got = 0;
    if (pid > 0) {
        do
            got = ::read(execFds[0], &execError, sizeof execError);
        while (got < 0 && errno == EINTR);
    }
    ::close(execFds[0]);
    if (pid < 0 || got > 0) {
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        ::close(pipeFds[0]);
        return false;
    }
    m_pid = pid;
    m_out = pipeFds[0];
    return true;
}

bool ChildProcess::ReadLine(QByteArray* line, QDeadlineTimer deadline)
{
    for (;;) {
        const qsizetype end = m_pending.indexOf('\n');
        if (end >= 0) {
            *line = m_pending.left(end);
            if (line->endsWith('\r'))
                line->chop(1);
            m_pending.remove(0, end + 1);
            return true;
        }
        if (m_out < 0 || deadline.hasExpired())
            return false;
        pollfd ready{m_out, POLLIN, 0};
        const int waited = ::poll(&ready, 1, static_cast<int>(qMin<qint64>(deadline.remainingTime(), 100)));
        if (waited < 0 && errno != EINTR)
            return false;
        if (waited <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(m_out, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            CloseOutput();
            continue;
        }
        m_pending.append(buffer, got);
    }
}

bool ChildProcess::WaitFinished(int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        if (m_pid < 0)
            return true;
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno != EINTR)) {
            m_exitCode = done == m_pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            m_pid = -1;
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

void ChildProcess::Kill()
{
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGKILL);
    // A killed child ends at once; the wait only reaps it.
    WaitFinished(10000);
}

void ChildProcess::Terminate(int ms)
{
    if (m_pid < 0)
        return;
    ::kill(m_pid, SIGTERM);
    if (!WaitFinished(ms))
        Kill();
}

bool ChildProcess::IsRunning()
{
    if (m_pid < 0)
        return false;
    return !WaitFinished(0);
}

void ChildProcess::CloseOutput()
{
    if (m_out >= 0)
        ::close(m_out);
    m_out = -1;
}

}  // namespace testsupport
