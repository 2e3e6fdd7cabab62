#pragma once
// Holds back a log line that outside input can repeat at will (a flood of bad datagrams must
// not fill the daily log): a burst of lines goes through, then nothing until the window ends.
// One object per source of lines, used by one thread.

#include <chrono>

class CLogThrottle {
public:
    explicit CLogThrottle(int nBurst = 10, int nWindowMs = 10'000) : m_nBurst(nBurst), m_window(nWindowMs) {}

    // True when the line may be written. *pHeldBack (when given) gets how many lines were held
    // back since the last one let through, so the caller can say so once.
    bool Allow(int* pHeldBack = nullptr)
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_nCount == 0 || now - m_start >= m_window) {
            m_start = now;
            m_nCount = 0;
        }
        if (m_nCount >= m_nBurst) {
            ++m_nHeldBack;
            return false;
        }
        ++m_nCount;
        if (pHeldBack)
            *pHeldBack = m_nHeldBack;
        m_nHeldBack = 0;
        return true;
    }

private:
    int m_nBurst;
    std::chrono::milliseconds m_window;
    std::chrono::steady_clock::time_point m_start {};
    int m_nCount = 0;
    int m_nHeldBack = 0;
};
