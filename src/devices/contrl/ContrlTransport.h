#pragma once
// The byte stream under one processor link: a TCP connection or a serial line (the device
// plug-in library also sends datagrams through it).

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

class CContrlTransport {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to a numeric IPv4 or IPv6 address; a refused or unreachable peer fails at once,
    // a silent one when the time-out ends or the stop is requested.
    static std::unique_ptr<CContrlTransport> OpenTcp(const std::string& host, int port, int timeoutMs,
                                                     std::stop_token stop = {});
    // Opens a serial device raw, 8N1 unless told (data bits 5..8; parity 0 none, 1 odd, 2 even;
    // stop code 1 one stop bit, any other two, as one and a half cannot be had with more than
    // five data bits), at the baud rate; anything but a terminal is refused.
    static std::unique_ptr<CContrlTransport> OpenSerial(const std::string& path, int baudRate, int dataBits = 8,
                                                        int parity = 0, int stopCode = 1);
    // A UDP socket bound to the local port (0: any) that sends to and hears only the numeric
    // address and port; each Receive appends one datagram.
    static std::unique_ptr<CContrlTransport> OpenUdp(const std::string& host, int port, int localPort);

    ~CContrlTransport();
    CContrlTransport(const CContrlTransport&) = delete;
    CContrlTransport& operator=(const CContrlTransport&) = delete;

    bool IsSerial() const { return m_serial; }
    // Bytes per second the line carries; 0 for TCP.
    int BytesPerSecond() const { return m_serial ? m_baudRate / 10 : 0; }

    // Writes every byte before the deadline.
    bool SendAll(std::string_view bytes, Clock::time_point deadline);

    enum class Wait { Data, TimedOut, Failed, Stopped };
    // Waits for bytes and appends what arrived; TimedOut once the deadline has passed, even
    // while bytes keep coming. Failed: the peer closed or the line broke.
    Wait Receive(std::string& into, Clock::time_point deadline, std::stop_token stop = {});
    // Drops what has already arrived (stale replies of calls that timed out), not what comes
    // while it drops.
    void DiscardPending();

private:
    CContrlTransport(int fd, bool serial, int baudRate, std::string device)
        : m_fd(fd), m_serial(serial), m_baudRate(baudRate), m_device(std::move(device))
    {
    }

    int m_fd = -1;
    bool m_serial = false;
    int m_baudRate = 0;
    std::string m_device;  // its address, for the program's wait hook
};
