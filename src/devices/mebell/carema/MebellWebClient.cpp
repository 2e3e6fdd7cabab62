/*
 * Fetches a service's list over a short-lived TCP connection. FetchText turns a caller's raw texts
 * into a ServiceUrl and a request and hands both to FetchList, which connects, sends and gathers
 * bytes until CutResponse gives a verdict. The two time limits share one lock and are copied as a
 * fetch starts, so a later SetTimeouts leaves a running fetch alone.
 */
#include "devices/mebell/carema/MebellWebClient.h"

#include "devices/contrl/ContrlTransport.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace mebell {

namespace {

std::mutex g_lock;
Timeouts g_timeouts;

}  // namespace

void SetTimeouts(const Timeouts& timeouts)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_timeouts.nConnectMs = std::max(1, timeouts.nConnectMs);
    g_timeouts.nReplyMs = std::max(1, timeouts.nReplyMs);
}

Timeouts GetTimeouts()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_timeouts;
}

bool FetchList(const ServiceUrl& url, const std::string& request, std::string* body)
{
    const Timeouts timeouts = GetTimeouts();
    const std::unique_ptr<CContrlTransport> link = CContrlTransport::OpenTcp(url.host, url.port, timeouts.nConnectMs);
    if (!link)
        return false;
    // One deadline covers the sending and the receives together, so an answer that trickles in
    // cannot stretch the wait by restarting the limit.
    const auto deadline = CContrlTransport::Clock::now() + std::chrono::milliseconds(timeouts.nReplyMs);
    if (!link->SendAll(request, deadline))
        return false;
    std::string received;
    for (;;) {
        int status = 0;
        std::string_view content;
        // Judged again from the first byte after each receive. The content is a view into
        // received, hence the copy into *body before returning.
        switch (CutResponse(received, &status, &content)) {
        case HttpCut::Ok:
            if (status != 200)
                return false;
            *body = std::string(content);
            return true;
        case HttpCut::Bad:
            return false;
        case HttpCut::Incomplete:
            break;
        }
        // A peer that closes before the whole answer gave none.
        if (link->Receive(received, deadline) != CContrlTransport::Wait::Data)
            return false;
    }
}

bool FetchText(const char* url, std::string_view pathEnd, const char* key, const char* value, std::string* body)
{
    ServiceUrl service;
    return url && value && ParseServiceUrl(url, pathEnd, &service) &&
           FetchList(service, BuildRequest(service, key, platform::FromAnsi(value)), body);
}

}  // namespace mebell
