#pragma once
// Holds back a log line that outside input can repeat at will (a flood of bad datagrams must
// not fill the daily log): a burst of lines goes through, then nothing until the window ends.
// One object per source of lines, used by one thread.
//
// Also CSenderLogThrottle, below: the same per sender, with the count of what was held back.

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Holds back the lines a flood of one sender's datagrams would write: each sender may write
// nBurst lines a window of nWindowMs; what it sends beyond them is only counted, and the count
// is reported in one line when the sender's window has ended (with its next line) or when the
// caller flushes. Senders are told apart by a text of the caller's (an address); at most
// kMaxSenders are followed (a further one takes the place of another, whose count is lost). One object per logger, one thread.
class CSenderLogThrottle {
public:
    static constexpr std::size_t kMaxSenders = 256;

    explicit CSenderLogThrottle(int nBurst = 5, int nWindowMs = 1000) : m_nBurst(nBurst), m_window(nWindowMs) {}

    // True when the sender's line may be written. *pnDropped gets how many of its lines were held
    // back in its window that has just ended (0: none), to be reported before it.
    bool Allow(const std::string& sender, int* pnDropped)
    {
        const auto now = std::chrono::steady_clock::now();
        *pnDropped = 0;
        auto it = m_senders.find(sender);
        if (it == m_senders.end()) {
            if (m_senders.size() >= kMaxSenders)
                m_senders.erase(m_senders.begin());
            it = m_senders.emplace(sender, Window{now}).first;
        } else if (now - it->second.start >= m_window) {
            *pnDropped = it->second.nDropped;
            it->second = Window{now};
        }
        if (it->second.nCount >= m_nBurst) {
            ++it->second.nDropped;
            return false;
        }
        ++it->second.nCount;
        return true;
    }

    // Every sender's count not yet reported, and forgets them.
    std::vector<std::pair<std::string, int>> TakeDropped()
    {
        std::vector<std::pair<std::string, int>> dropped;
        for (auto& [sender, window] : m_senders) {
            if (window.nDropped > 0)
                dropped.emplace_back(sender, window.nDropped);
            window.nDropped = 0;
        }
        return dropped;
    }

private:
    struct Window {
        std::chrono::steady_clock::time_point start;
        int nCount = 0;
        int nDropped = 0;
    };
    int m_nBurst;
    std::chrono::milliseconds m_window;
    std::map<std::string, Window> m_senders;
};
