// Results a worker hands to the user-interface thread: they arrive whole and in order, and a call
// whose receiver is gone is dropped unrun. Run under ThreadSanitizer (scripts/test --tsan) these
// also show that the hand-over orders the worker's writes before the reads in a way it sees: through
// a bare queued call it would report them as races.
#include "app/RunOnThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace handovertest {

constexpr int kServeMs = 10000;

// What a worker fills in and hands over: plain memory, no lock of its own.
struct tagWorkerResult {
    int nIndex = 0;
    std::vector<int> values;
};

TEST(handOver, AWorkersResultsReachTheReceivingThreadWholeAndInOrder)
{
    constexpr int kCalls = 50;
    QObject receiver;
    std::vector<int> taken;  // the receiving thread's only
    bool bOnReceiverThread = true;
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) {
            auto result = std::make_shared<tagWorkerResult>();
            result->nIndex = i;
            result->values.assign(static_cast<std::size_t>(i + 1), i);
            PostToThreadOf(&receiver, [&, result] {
                bOnReceiverThread = bOnReceiverThread && QThread::currentThread() == receiver.thread();
                if (result->values == std::vector<int>(static_cast<std::size_t>(result->nIndex + 1), result->nIndex))
                    taken.push_back(result->nIndex);
            });
        }
    });
    // Taken while the worker may still be posting, with nothing between the two threads but the
    // hand-over itself (a join first would order everything for the sanitizer on its own).
    QDeadlineTimer deadline(kServeMs);
    while (static_cast<int>(taken.size()) < kCalls && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    std::vector<int> expected;
    for (int i = 0; i < kCalls; ++i)
        expected.push_back(i);
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(bOnReceiverThread);
}

TEST(handOver, ACallWhoseReceiverIsGoneIsDroppedUnrunAndLetsGoOfWhatItHolds)
{
    auto receiver = std::make_unique<QObject>();
    auto held = std::make_shared<int>(7);
    bool bRan = false;
    std::thread worker([&, held] { PostToThreadOf(receiver.get(), [&bRan, held] { bRan = *held == 7; }); });
    worker.join();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bRan);
    EXPECT_EQ(held.use_count(), 1);
}

TEST(handOver, AWaitedHandOverSeesTheWorkersValuesAndGivesItsAnswerBack)
{
    QObject receiver;
    std::stop_source giveUp;
    std::atomic<bool> bReturned{false};
    int answer = 0;
    std::thread worker([&] {
        auto asked = std::make_unique<int>(20);
        int given = 0;
        if (RunOnThreadOf(&receiver, giveUp.get_token(), [&] { given = *asked + 1; }))
            answer = given + 1;
        bReturned = true;
    });
    // The worker waits for its hand-over: this thread serves it, and ends the wait should it never come.
    QDeadlineTimer deadline(kServeMs);
    while (!bReturned && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    giveUp.request_stop();
    worker.join();
    EXPECT_EQ(answer, 22);
}

}  // namespace handovertest
