// The memory watchdog: the 100 MiB limit, which process is measured, the window's two commands
// and the watch thread's start and stop.
#include "settings/MemoryWatchdog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <vector>

namespace {

using Entries = std::vector<CMemoryWatchdog::ProcessEntry>;

// Records the window-state changes a widget goes through.
class StateLog : public QObject {
public:
    // Qt sends this event after the state has changed, so windowState() is already the new one.
    // Returning false lets the widget handle the event as usual. The cast requires that the filter
    // is installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            states.push_back(static_cast<QWidget*>(watched)->windowState());
        return false;
    }
    std::vector<Qt::WindowStates> states;
};

// The limit is inclusive: 100 * 1024 * 1024 = 104857600 bytes triggers the commands, one byte less
// does not.
TEST(memoryWatchdog, commandsTheWindowFromOneHundredMiB)
{
    struct Case {
        std::uint64_t resident;
        bool commands;
    };
    // 1ull << 32 would become 0 if the size were cut to 32 bits, and the window would then be left
    // alone.
    const Case cases[] = {{104857599, false}, {104857600, true}, {1ull << 32, true}, {0, false}};
    for (const Case& c : cases) {
        QWidget window;
        window.show();
        StateLog log;
        window.installEventFilter(&log);
        CMemoryWatchdog dog;
        dog.SetProcessSource([] { return Entries{{7, "viewer.exe"}}; },
                             [&](int pid) { return pid == 7 ? std::optional(c.resident) : std::nullopt; });
        dog.SetTarget("viewer.exe", &window);
        // The result is 1 on both sides of the limit, so only the logged states tell whether the
        // window was commanded.
        EXPECT_EQ(dog.CheckOnce(), 1);
        QCoreApplication::processEvents();
        if (c.commands) {
            // Minimised first, then maximised.
            const auto minimised = std::find_if(log.states.begin(), log.states.end(),
                                                [](Qt::WindowStates s) { return s & Qt::WindowMinimized; });
            ASSERT_NE(minimised, log.states.end()) << c.resident;
            EXPECT_TRUE(std::any_of(minimised, log.states.end(),
                                    [](Qt::WindowStates s) { return s & Qt::WindowMaximized; }));
            EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        } else {
            EXPECT_TRUE(log.states.empty()) << c.resident;
        }
    }
}

// The comparison is case-sensitive, so process 3 is passed over and 5 is taken before 9.
TEST(memoryWatchdog, findsTheFirstProcessOfTheExactName)
{
    CMemoryWatchdog dog;
    std::vector<int> measured;
    dog.SetProcessSource([] { return Entries{{3, "Viewer.exe"}, {5, "viewer.exe"}, {9, "viewer.exe"}}; },
                         [&](int pid) { measured.push_back(pid); return std::optional<std::uint64_t>(1); });
    int pid = 0;
    // The return value says that the list could be read, not that something matched. Without a
    // match pid keeps its old value.
    EXPECT_EQ(dog.FindProcess(pid), 1);
    EXPECT_EQ(pid, 0);  // no name: nothing matches

    dog.SetTarget("viewer.exe", nullptr);
    EXPECT_EQ(dog.FindProcess(pid), 1);
    EXPECT_EQ(pid, 5);
    dog.CheckOnce();
    EXPECT_EQ(measured, std::vector<int>{5});

    // A list that cannot be read makes FindProcess return 0, while CheckOnce still returns 1. The
    // measuring function may stay empty, as there is no process to measure.
    dog.SetProcessSource([] { return std::nullopt; }, {});
    pid = 0;
    EXPECT_EQ(dog.FindProcess(pid), 0);
    EXPECT_EQ(dog.CheckOnce(), 1);
}

// No process source is set here, so the watchdog uses its own.
TEST(memoryWatchdog, findsThisProgramInTheRealProcessList)
{
    CMemoryWatchdog dog;
    dog.SetTarget(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), nullptr);
    int pid = 0;
    EXPECT_EQ(dog.FindProcess(pid), 1);
    EXPECT_GT(pid, 0);  // several copies may run at once: the first in id order is taken
    EXPECT_LE(pid, getpid());
}

TEST(memoryWatchdog, checksAtStartAndStopsWithoutWaitingForTheMinute)
{
    CMemoryWatchdog dog;
    // Atomic because the watch thread counts while the test thread reads.
    std::atomic<int> checks{0};
    dog.SetProcessSource([&] { ++checks; return Entries{}; }, {});
    dog.SetTarget("viewer.exe", nullptr);
    EXPECT_EQ(dog.Start(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return checks.load() >= 1; }, 10000));
    // Stop has to come before the end of the test: checks is declared after dog and so is
    // destroyed first, while the source function still refers to it.
    dog.Stop();
    const int after = checks.load();
    EXPECT_EQ(after, 1);
}

}  // namespace
