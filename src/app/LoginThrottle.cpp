/*
 * Turns a count of failed logins into a deadline on the steady or supplied clock, from which the
 * remaining wait is computed on request.
 */
#include "app/LoginThrottle.h"

#include <algorithm>

using namespace std::chrono;

CLoginThrottle::CLoginThrottle(Clock clock) : m_clock(std::move(clock)) {}

void CLoginThrottle::SetClock(Clock clock)
{
    m_clock = std::move(clock);
}

steady_clock::time_point CLoginThrottle::Now() const
{
    return m_clock ? m_clock() : steady_clock::now();
}

void CLoginThrottle::Failed()
{
    ++m_nFailures;
    // Delay reads the count just raised: a third failure waits 1 s << 2, 4 seconds.
    m_tmNextTry = Now() + Delay();
}

void CLoginThrottle::Succeeded()
{
    m_nFailures = 0;
    m_tmNextTry = {};
}

milliseconds CLoginThrottle::Delay() const
{
    if (m_nFailures <= 0)
        return milliseconds(0);
    // Doubling past the longest wait would only overflow the shift.
    const int doublings = std::min(m_nFailures - 1, 5);
    return std::min<milliseconds>(kFirstDelay * (1 << doublings), kLongestDelay);
}

milliseconds CLoginThrottle::Remaining() const
{
    if (m_nFailures <= 0)
        return milliseconds(0);
    // Rounded up, so a remaining fraction of a millisecond still counts as waiting in CanTry.
    const auto left = ceil<milliseconds>(m_tmNextTry - Now());
    return std::max(left, milliseconds(0));
}
