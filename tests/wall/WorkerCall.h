#pragma once
// A wall operation run on a worker thread, as the alarm and remote threads run them, while the
// test's thread keeps the event loop going for the steps the operation hands to it.

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <thread>

// The operation's code.
inline int RunOnWorkerThread(const std::function<int()>& operation)
{
    std::atomic<bool> done{false};
    int code = -1;
    std::thread worker([&] {
        code = operation();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
    return code;
}
