#pragma once
// The wait after failed logins: 1 second after the first failure, then twice as long after each
// further one, up to 30 seconds, so that guessing passwords at the login window takes time
// while an operator who mistyped waits no more than a moment. Nothing here sleeps: the caller
// asks how long is left and arms a timer.

#include <chrono>
#include <functional>

class CLoginThrottle {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // An empty clock reads std::chrono::steady_clock (tests pass their own).
    explicit CLoginThrottle(Clock clock = {});
    void SetClock(Clock clock);

    void Failed();
    void Succeeded();

    int Failures() const { return m_nFailures; }
    // The wait the last failure set (0 before any).
    std::chrono::milliseconds Delay() const;
    // What is left of it.
    std::chrono::milliseconds Remaining() const;
    bool CanTry() const { return Remaining() == std::chrono::milliseconds(0); }

    static constexpr std::chrono::seconds kFirstDelay{1};
    static constexpr std::chrono::seconds kLongestDelay{30};

private:
    std::chrono::steady_clock::time_point Now() const;

    Clock m_clock;
    int m_nFailures = 0;
    std::chrono::steady_clock::time_point m_tmNextTry{};
};
