#pragma once
// One request of a MEbell web-service library: connect, send, read the whole answer, within the
// libraries' time limits.

#include "devices/mebell/carema/MebellHttp.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mebell {

struct Timeouts {
    int nConnectMs = 3000;  // opening the connection
    int nReplyMs = 5000;    // the request and its whole answer
};
// Apply to every later request of both libraries; values below 1 ms are raised to 1.
void SetTimeouts(const Timeouts& timeouts);
Timeouts GetTimeouts();

// Sends request to the service at url and hands back the body of its answer; false when no whole
// answer came in time or the service refused (any status but 200).
bool FetchList(const ServiceUrl& url, const std::string& request, std::string* body);

// Asks the service at url (whose path must end in pathEnd) for its list with key = value (an
// ANSI text); the body of its answer, false when a step fails.
bool FetchText(const char* url, std::string_view pathEnd, const char* key, const char* value, std::string* body);

// The list a library keeps from the last service that accepted: a fetch replaces it only when
// the service answered a whole list.
template <class Record>
class KeptList {
public:
    using Reader = bool (*)(std::string_view, std::vector<Record>*);

    // Asks the service as FetchText does and reads its answer with read; false (the list kept)
    // when a step fails.
    bool Refill(const char* url, std::string_view pathEnd, const char* key, const char* value, Reader read)
    {
        std::string body;
        std::vector<Record> list;
        if (!FetchText(url, pathEnd, key, value, &body) || !read(body, &list))
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        m_list.swap(list);
        return true;
    }
    void CopyTo(std::vector<Record>& out) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        out = m_list;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Record> m_list;
};

}  // namespace mebell
