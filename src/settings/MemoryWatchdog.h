#pragma once
// Watches the resident memory of a process named by its executable file name and, once it has
// reached 100 MiB, minimises and restores a window (which makes the watched program give memory
// back). Checks run once a minute on a worker thread.

#include "app/Threads.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class CMemoryWatchdog {
public:
    struct ProcessEntry {
        int pid = 0;
        QString exeName;  // file name without a folder
    };
    // The running processes in ascending id order; nothing when the list cannot be read.
    using ProcessLister = std::function<std::optional<std::vector<ProcessEntry>>()>;
    // Resident bytes of a process; nothing when it cannot be read.
    using ResidentReader = std::function<std::optional<std::uint64_t>(int pid)>;

    static constexpr std::uint64_t kLimitMiB = 100;
    static constexpr unsigned kPeriodMs = 60000;

    static CMemoryWatchdog& GetInstance();

    // The process to watch and the window the commands go to.
    void SetTarget(const QString& exeName, QWidget* window);
    // Starts the watch thread, whose first check runs at once; returns 1.
    int Start();
    // Stops the watch thread cooperatively; it is also stopped when the watchdog goes.
    void Stop();
    // 1 after a completed search, pid written only on a match (the first in id order, names
    // compared exactly); 0 when the process list could not be read.
    int FindProcess(int& pid) const;
    // One check; always 1.
    int CheckOnce();

    // Replace where process facts come from (tests); the defaults read /proc.
    void SetProcessSource(ProcessLister lister, ResidentReader reader);

    CMemoryWatchdog();
    ~CMemoryWatchdog();
    CMemoryWatchdog(const CMemoryWatchdog&) = delete;
    CMemoryWatchdog& operator=(const CMemoryWatchdog&) = delete;

private:
    mutable std::mutex m_lock;  // the target and the sources: set on one thread, read on the worker
    QString m_strExeName;
    QPointer<QWidget> m_hWnd;
    ProcessLister m_lister;
    ResidentReader m_reader;
    ThreadHandle m_hThread;
};
