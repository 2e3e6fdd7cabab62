#pragma once
// Timing helpers of the benchmarks that compare their own medians.

#include <algorithm>
#include <chrono>
#include <vector>

namespace testsupport {

using BenchClock = std::chrono::steady_clock;

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double MicrosSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

}  // namespace testsupport
