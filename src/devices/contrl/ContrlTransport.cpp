#include "devices/contrl/ContrlTransport.h"

#include "platform/DeviceWait.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

using Clock = CContrlTransport::Clock;

// A stop request is noticed within this time while waiting (on a worker at once, when the system
// gives it the descriptor that wakes its waits).
constexpr int kStopSliceMs = 50;

// The calling thread's descriptor that a stop request makes readable, so that a worker's wait
// ends the moment its stop comes rather than at the end of a slice; -1 when the system has none
// to give (the waits then look at the stop every slice).
int ThreadStopWakeFd()
{
    struct Holder {
        int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        ~Holder()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };
    thread_local Holder holder;
    return holder.fd;
}

// Empties the wake descriptor of a stop that came, so that the thread's next wait does not end
// on it.
void DrainStopWake(int wake)
{
    uint64_t count = 0;
    if (wake >= 0)
        (void)!::read(wake, &count, sizeof count);
}

struct WakeOnStop {
    int fd;
    void operator()() const
    {
        const uint64_t one = 1;
        (void)!::write(fd, &one, sizeof one);
    }
};

enum WaitResult { kTimedOut = 0, kStopped = -1 };

// Waits for events on fd; the revents, kTimedOut or kStopped.
int WaitFd(int fd, short events, Clock::time_point deadline, std::stop_token stop, const char* device)
{
    if (platform::DeviceWaitTakesTurns()) {
        // One wait for the program's hook, whose signs come after a while of it, with the stop
        // looked at between its slices.
        int result = kTimedOut;
        platform::WaitDevice(-1, device, [&](int sliceMs) {
            if (stop.stop_requested()) {
                result = kStopped;
                return true;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                result = kTimedOut;
                return true;
            }
            pollfd p{fd, events, 0};
            const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, sliceMs)));
            if (n > 0) {
                result = p.revents;
                return true;
            }
            if (n < 0 && errno != EINTR) {
                result = POLLERR;
                return true;
            }
            return false;
        });
        return result;
    }
    const int wake = stop.stop_possible() ? ThreadStopWakeFd() : -1;
    int result = kTimedOut;
    {
        std::optional<std::stop_callback<WakeOnStop>> onStop;
        if (wake >= 0)
            onStop.emplace(stop, WakeOnStop{wake});
        for (;;) {
            if (stop.stop_requested()) {
                result = kStopped;
                break;
            }
            // Rounded up: a wait cut short by a fraction of a millisecond would report a time-out
            // before the deadline, and callers tell a closed link from a silent one by the time
            // taken.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                result = kTimedOut;
                break;
            }
            int slice = static_cast<int>(std::min<long long>(left, 1000000));
            if (stop.stop_possible() && wake < 0)
                slice = std::min(slice, kStopSliceMs);
            pollfd p[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
            const int n = ::poll(p, wake >= 0 ? 2 : 1, slice);
            if (n < 0 && errno != EINTR) {
                result = POLLERR;
                break;
            }
            if (n > 0 && p[0].revents != 0) {
                result = p[0].revents;
                break;
            }
        }
    }
    // The stop's callback is gone: nothing writes to the descriptor any more, and it wrote only if
    // the stop came.
    if (wake >= 0 && stop.stop_requested())
        DrainStopWake(wake);
    return result;
}

speed_t BaudConstant(int baudRate)
{
    switch (baudRate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

}  // namespace

std::unique_ptr<CContrlTransport> CContrlTransport::OpenTcp(const std::string& host, int port, int timeoutMs,
                                                            std::stop_token stop)
{
    if (port <= 0 || port > 65535)
        return nullptr;
    // Only numeric addresses: a name lookup could block far beyond the connect time-out.
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return nullptr;
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::freeaddrinfo(found);
        return nullptr;
    }
    int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    if (rc != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return nullptr;
    }
    if (rc != 0) {
        const std::string device = host + ":" + std::to_string(port);
        const int ev = WaitFd(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(timeoutMs), stop, device.c_str());
        int error = 0;
        socklen_t len = sizeof(error);
        // A refused connect also wakes the wait; only SO_ERROR tells the two apart.
        if (ev <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            ::close(fd);
            return nullptr;
        }
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return std::unique_ptr<CContrlTransport>(new CContrlTransport(fd, false, 0, host + ":" + std::to_string(port)));
}

std::unique_ptr<CContrlTransport> CContrlTransport::OpenSerial(const std::string& path, int baudRate, int dataBits,
                                                               int parity, int stopCode)
{
    const speed_t speed = BaudConstant(baudRate);
    const tcflag_t size = dataBits == 5 ? CS5 : dataBits == 6 ? CS6 : dataBits == 7 ? CS7 : dataBits == 8 ? CS8 : 0;
    if (speed == B0 || path.empty() || size == 0 || parity < 0 || parity > 2)
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios tio{};
    if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return nullptr;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | PARODD | CRTSCTS | CSIZE);
    tio.c_cflag |= size | (parity != 0 ? PARENB : 0) | (parity == 1 ? PARODD : 0) | (stopCode != 1 ? CSTOPB : 0);
    // With VMIN 0 an empty non-blocking read returns 0, which would look like a hang-up.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return nullptr;
    }
    // Whatever the line received before we opened it belongs to nobody. What an earlier opener
    // wrote may still be on its way out (on a pty, unread by the other side): it is left alone.
    ::tcflush(fd, TCIFLUSH);
    return std::unique_ptr<CContrlTransport>(new CContrlTransport(fd, true, baudRate, path));
}

std::unique_ptr<CContrlTransport> CContrlTransport::OpenUdp(const std::string& host, int port, int localPort)
{
    if (port <= 0 || port > 65535 || localPort < 0 || localPort > 65535)
        return nullptr;
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return nullptr;
    const int fd = ::socket(found->ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    bool ok = fd >= 0;
    if (ok && localPort != 0) {
        sockaddr_storage local{};
        std::memcpy(&local, found->ai_addr, found->ai_addrlen);
        // The same family as the peer, any address, the given port.
        if (found->ai_family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&local);
            in->sin_addr.s_addr = htonl(INADDR_ANY);
            in->sin_port = htons(static_cast<uint16_t>(localPort));
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&local);
            in6->sin6_addr = in6addr_any;
            in6->sin6_port = htons(static_cast<uint16_t>(localPort));
        }
        ok = ::bind(fd, reinterpret_cast<sockaddr*>(&local), found->ai_addrlen) == 0;
    }
    ok = ok && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<CContrlTransport>(new CContrlTransport(fd, false, 0, host + ":" + std::to_string(port)));
}

CContrlTransport::~CContrlTransport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CContrlTransport::SendAll(std::string_view bytes, Clock::time_point deadline)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = m_serial ? ::write(m_fd, bytes.data() + sent, bytes.size() - sent)
                                   : ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const int ev = WaitFd(m_fd, POLLOUT, deadline, {}, m_device.c_str());
        if (ev <= 0 || (ev & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

CContrlTransport::Wait CContrlTransport::Receive(std::string& into, Clock::time_point deadline, std::stop_token stop)
{
    for (;;) {
        // Looked at on every pass, not only when the line is quiet: a peer that keeps sending
        // would otherwise keep the caller here for as long as it sends.
        if (Clock::now() >= deadline)
            return Wait::TimedOut;
        char buf[4096];
        const ssize_t n = ::read(m_fd, buf, sizeof(buf));
        if (n > 0) {
            into.append(buf, static_cast<size_t>(n));
            return Wait::Data;
        }
        if (n == 0)
            return Wait::Failed;  // the peer closed
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Wait::Failed;
        const int ev = WaitFd(m_fd, POLLIN, deadline, stop, m_device.c_str());
        if (ev == kStopped)
            return Wait::Stopped;
        if (ev == kTimedOut)
            return Wait::TimedOut;
        if ((ev & (POLLERR | POLLNVAL)) || ((ev & POLLHUP) && !(ev & POLLIN)))
            return Wait::Failed;
    }
}

void CContrlTransport::DiscardPending()
{
    // Only what is there now: a peer that keeps sending would never let a read-until-empty end.
    int pending = 0;
    if (::ioctl(m_fd, FIONREAD, &pending) != 0)
        return;
    char buf[4096];
    while (pending > 0) {
        const ssize_t n = ::read(m_fd, buf, std::min(sizeof(buf), static_cast<size_t>(pending)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending -= static_cast<int>(n);
    }
}
