#pragma once
// A message map: entries of (message, handler), optionally limited to a range of wParam values
// (timer ids), tried in the order they were added; the first that matches takes the message.
// A message no entry takes goes to the base map, then to the default handling (nothing, 0).

#include "frame/FrameMessages.h"

#include <functional>
#include <vector>

class CFrameMessageMap {
public:
    using Handler = std::function<LRESULT(const tagFrameMessage& msg)>;

    void Add(uint message, Handler handler);
    // Only messages whose wParam lies in first..last.
    void AddRange(uint message, WPARAM first, WPARAM last, Handler handler);
    void SetBase(const CFrameMessageMap* base) { m_pBase = base; }

    bool Handles(uint message, WPARAM wParam) const;
    // Runs the handler of the first matching entry here or in the bases. False (and *result 0)
    // when none took the message. A handler may add entries while it runs.
    bool Dispatch(const tagFrameMessage& msg, LRESULT* result = nullptr) const;

private:
    struct Entry {
        uint message;
        bool bRange;
        WPARAM first;
        WPARAM last;
        Handler handler;
    };
    const Entry* Find(uint message, WPARAM wParam) const;

    std::vector<Entry> m_entries;
    const CFrameMessageMap* m_pBase = nullptr;
};
