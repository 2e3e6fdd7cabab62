#pragma once
// The watch every test program keeps on its own time-out. ctest ends a test that runs over with
// no trace of where it waited; so a program still running a little before its time-out prints the
// stack of each of its threads (gdb attached to it, "thread apply all bt") to its own output,
// which ctest shows with the failure. A program that ends in time prints nothing extra.
//
// The time-out, in seconds, comes in TESSALY_TEST_TIMEOUT (tests/CMakeLists.txt sets it beside
// ctest's TIMEOUT of each test); without it nothing is watched.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

class TestWatchdog {
public:
    // Starts the watch when the environment gives a time-out.
    TestWatchdog();
    // Ends the watch (a dump under way is waited for, within its own bound).
    ~TestWatchdog();
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;

    // How long before the time-out the stacks are printed: gdb needs some seconds to read the
    // program's symbols on a loaded machine. A sixth of the time-out, 10 to 30 seconds.
    static std::chrono::seconds Margin(std::chrono::seconds timeout);

private:
    void Watch(std::chrono::steady_clock::time_point at, std::chrono::seconds timeout);

    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_bEnded = false;  // guarded by m_lock
    std::thread m_thread;
};

// Prints the stack of every thread of this process to its standard error now, through gdb when
// the machine has it (scripts/packages.d/tests.txt), else each thread's name and kernel state;
// gives up on gdb after `bound`.
void PrintThreadStacks(std::chrono::seconds bound);

}  // namespace testsupport
