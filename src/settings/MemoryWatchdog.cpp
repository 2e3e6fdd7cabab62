/*
 * Finds a process by its executable name under /proc and, while its resident memory is at or over
 * the limit, has a window minimised and then maximised. Start runs CheckOnce on a worker thread
 * once per period until stopped; CheckOnce goes through FindProcess to the lister, then to the
 * reader, and posts the window calls. The target and both sources are shared between threads, so
 * they are set and copied only under m_lock.
 */
#include "settings/MemoryWatchdog.h"

#include "app/RunOnThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

std::optional<std::vector<CMemoryWatchdog::ProcessEntry>> ListProcesses()
{
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return std::nullopt;
    std::vector<CMemoryWatchdog::ProcessEntry> entries;
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = name.toInt(&number);
        if (!number || pid <= 0)
            continue;
        // The executable's own name where the link can be read (our own processes), else the
        // kernel's name of the process, which is at most 15 characters long.
        QString exe = QFileInfo(QFile::symLinkTarget(proc.filePath(name + "/exe"))).fileName();
        // The link gives no name, so the kernel's short name is used; a process whose comm cannot
        // be opened either, for example because it has just ended, is left out.
        if (exe.isEmpty()) {
            QFile comm(proc.filePath(name + "/comm"));
            if (!comm.open(QIODevice::ReadOnly))
                continue;
            exe = QString::fromUtf8(comm.readAll()).trimmed();
        }
        entries.push_back({pid, exe});
    }
    // Directory names sort as text, which puts "10" before "9"; FindProcess takes the first match
    // and so relies on numeric order.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return entries;
}

std::optional<std::uint64_t> ReadResident(int pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        bool ok = false;
        // "VmRSS:  102400 kB" becomes "102400", then 104857600 bytes, which is exactly 100 MiB.
        const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
        const std::uint64_t value = kb.toULongLong(&ok);
        return ok ? std::optional<std::uint64_t>(value * 1024) : std::nullopt;
    }
    return std::nullopt;  // a kernel thread has no resident set of its own
}

}  // namespace

CMemoryWatchdog& CMemoryWatchdog::GetInstance()
{
    static CMemoryWatchdog instance;
    return instance;
}

CMemoryWatchdog::CMemoryWatchdog() : m_lister(ListProcesses), m_reader(ReadResident) {}

// The worker calls into this object, so it is stopped before the members go.
CMemoryWatchdog::~CMemoryWatchdog() { Stop(); }

void CMemoryWatchdog::SetTarget(const QString& exeName, QWidget* window)
{
    std::lock_guard guard(m_lock);
    m_strExeName = exeName;
    m_hWnd = window;
}

void CMemoryWatchdog::SetProcessSource(ProcessLister lister, ResidentReader reader)
{
    std::lock_guard guard(m_lock);
    m_lister = std::move(lister);
    m_reader = std::move(reader);
}

int CMemoryWatchdog::Start()
{
    // A second Start replaces the running thread instead of adding another.
    Stop();
    m_hThread = CWorkerThread::Start("memory watchdog", [this](std::stop_token token) {
        do
            CheckOnce();
        while (SleepFor(token, kPeriodMs));
    });
    return 1;
}

void CMemoryWatchdog::Stop()
{
    StopThread(&m_hThread, 2000);
}

int CMemoryWatchdog::FindProcess(int& pid) const
{
    QString name;
    ProcessLister lister;
    {
        // Copied under the lock and called outside it, so a slow listing does not hold up
        // SetTarget.
        std::lock_guard guard(m_lock);
        name = m_strExeName;
        lister = m_lister;
    }
    const auto entries = lister ? lister() : std::nullopt;
    if (!entries)
        return 0;
    if (name.isEmpty())
        return 1;
    for (const ProcessEntry& entry : *entries) {
        if (entry.exeName == name) {
            pid = entry.pid;
            break;
        }
    }
    return 1;
}

int CMemoryWatchdog::CheckOnce()
{
    int pid = 0;
    if (!FindProcess(pid) || pid == 0)
        return 1;
    ResidentReader reader;
    QPointer<QWidget> window;
    {
        std::lock_guard guard(m_lock);
        reader = m_reader;
        window = m_hWnd;
    }
    const auto resident = reader ? reader(pid) : std::nullopt;
    // The shift drops the fraction: 99.9 MiB counts as 99 and does nothing, 100 MiB acts.
    if (!resident || (*resident >> 20) < kLimitMiB || !window)
        return 1;
    // The window belongs to the user-interface thread: both steps are queued to it, in order.
    PostToThreadOf(window, [window] { if (window) window->showMinimized(); });
    // The pointer is tested again when the call runs, as the window may have gone while it was
    // queued.
    PostToThreadOf(window, [window] { if (window) window->showMaximized(); });
    return 1;
}
