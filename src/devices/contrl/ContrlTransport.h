#pragma once
// The byte stream under one processor link: a TCP connection or a serial line.

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

class CContrlTransport {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to a numeric IPv4 or IPv6 address; a refused or unreachable peer fails at once,
    // a silent one when the time-out ends or the stop is requested.
    static std::unique_ptr<CContrlTransport> OpenTcp(const std::string& host, int port, int timeoutMs,
                                                     std::stop_token stop = {});
    // Opens a serial device raw, 8N1, at the baud rate; anything but a terminal is refused.
    static std::unique_ptr<CContrlTransport> OpenSerial(const std::string& path, int baudRate);

    ~CContrlTransport();
    CContrlTransport(const CContrlTransport&) = delete;
    CContrlTransport& operator=(const CContrlTransport&) = delete;

    bool IsSerial() const { return m_serial; }
    // Bytes per second the line carries; 0 for TCP.
    int BytesPerSecond() const { return m_serial ? m_baudRate / 10 : 0; }

    // Writes every byte before the deadline.
    bool SendAll(std::string_view bytes, Clock::time_point deadline);

    enum class Wait { Data, TimedOut, Failed, Stopped };
    // Waits for bytes and appends what arrived. Failed: the peer closed or the line broke.
    Wait Receive(std::string& into, Clock::time_point deadline, std::stop_token stop = {});
    // Drops whatever has already arrived (stale replies of calls that timed out).
    void DiscardPending();

private:
    CContrlTransport(int fd, bool serial, int baudRate) : m_fd(fd), m_serial(serial), m_baudRate(baudRate) {}

    int m_fd = -1;
    bool m_serial = false;
    int m_baudRate = 0;
};
