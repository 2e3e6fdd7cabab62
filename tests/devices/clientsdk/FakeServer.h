#pragma once
// A platform server that answers from a script, to put answers the simulator never gives in
// front of the SDK. It accepts one connection at a time and keeps every byte it received.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class FakeServer {
public:
    // The bytes to send for the n-th message (from 0) of a connection; "" sends nothing. A
    // message that is not framed is handed over as all that has arrived.
    using Script = std::function<std::string(int n, const std::string& message)>;

    explicit FakeServer(Script script);
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int Port() const { return m_port; }
    std::string Received() const;

private:
    void Run(std::stop_token stop);

    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    mutable std::mutex m_lock;
    std::string m_received;
    std::jthread m_thread;
};
