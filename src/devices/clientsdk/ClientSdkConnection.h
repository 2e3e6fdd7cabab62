#pragma once
// The link of one login: a TCP connection to the platform server on which the requests of
// that login handle go one at a time.

#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/ContrlTransport.h"

#include <QJsonObject>

#include <memory>
#include <mutex>
#include <string>

class CClientSdkConnection {
public:
    // Where a link takes its time limits, asked again at each call: the network SDK's, unless a
    // library built on this link (the MingSoft stand-in) brings its own.
    using TimeoutSource = clientsdk::Timeouts (*)();

    // Connects and logs in; the SDK's result, and on 0 the logged-in link in *connection.
    static int Open(const std::string& host, int port, const std::string& user, const std::string& password,
                    std::unique_ptr<CClientSdkConnection>* connection,
                    TimeoutSource timeouts = &clientsdk::GetTimeouts);

    // One request named call with the fields of request (the sequence number is added). Returns
    // the server's result; with 0, *reply holds the answer. Failures of the link give
    // CLIENT_NETWORK_ERROR (and every later call gives it at once), unreadable answers
    // CLIENT_BAD_MESSAGE.
    int Call(const char* call, QJsonObject request, QJsonObject* reply);

private:
    CClientSdkConnection(std::unique_ptr<CContrlTransport> link, TimeoutSource timeouts)
        : m_timeouts(timeouts), m_link(std::move(link))
    {
    }
    // Waits for the answer carrying seq; its result, or an error of the link.
    int Receive(uint32_t seq, CContrlTransport::Clock::time_point deadline, QJsonObject* reply);

    const TimeoutSource m_timeouts;
    std::mutex m_lock;  // one request at a time; guards everything below
    std::unique_ptr<CContrlTransport> m_link;
    bool m_dead = false;
    uint32_t m_seq = 0;
    std::string m_pending;  // bytes received but not yet cut into answers
};
