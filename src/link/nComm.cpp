#include "link/nComm.h"

#include "link/LineSpeed.h"
#include "platform/DeviceWait.h"
#include "platform/SerialPorts.h"

#include <QFile>

#include <linux/serial.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kNoWaitInterval = 0xFFFFFFFFu;

// Milliseconds left until deadline, rounded up so that a wait never ends just short of it.
int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

speed_t StandardSpeed(int baud)
{
    struct Rate {
        int baud;
        speed_t code;
    };
    static constexpr Rate rates[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const Rate& r : rates)
        if (r.baud == baud)
            return r.code;
    return B0;
}

// The driver's error counters in CE_ flag order (queue overrun, overrun, parity, framing,
// break); false when the device keeps none.
bool ReadErrorCounts(int fd, int counts[5])
{
    serial_icounter_struct c {};
    if (fd < 0 || ::ioctl(fd, TIOCGICOUNT, &c) != 0)
        return false;
    counts[0] = c.buf_overrun;
    counts[1] = c.overrun;
    counts[2] = c.parity;
    counts[3] = c.frame;
    counts[4] = c.brk;
    return true;
}

}  // namespace

CnComm::CnComm(bool, uint32_t dwExtraOpenFlags) : m_dwExtraOpenFlags(dwExtraOpenFlags)
{
    Init();
}

CnComm::~CnComm()
{
    Close();
    UnInit();
}

void CnComm::Init()
{
    m_szDevice.clear();
    m_hComm = -1;
    m_dcb = {};
    m_bHaveCounts = false;
}

void CnComm::UnInit()
{
    // The port holds no system object besides its descriptor, which Close releases.
}

void CnComm::SetPortName(int nPort)
{
    m_nPort = nPort;
    m_szDevice = QFile::encodeName(platform::ComPortDevicePath(nPort)).toStdString();
}

bool CnComm::OpenHandle()
{
    if (IsOpen())
        Close();
    // Non-blocking, so that every wait is a poll bounded by the port's time-outs.
    const int fd = ::open(m_szDevice.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A port belongs to one user at a time. TIOCEXCL keeps other programs out but not a
    // privileged one, nor this program itself when it runs as root; the lock does that.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    m_hComm = fd;
    return true;
}

bool CnComm::SetupPort()
{
    if (!IsOpen())
        return false;
    // The kernel's terminal queues have fixed sizes of their own; there is nothing to size.
    m_timeouts.ReadIntervalTimeout = 100;
    m_timeouts.ReadTotalTimeoutMultiplier = 1;
    m_timeouts.ReadTotalTimeoutConstant = 250;
    m_timeouts.WriteTotalTimeoutMultiplier = 1;
    m_timeouts.WriteTotalTimeoutConstant = 250;
    if (::tcflush(m_hComm, TCIOFLUSH) != 0)
        return false;
    m_bHaveCounts = ReadErrorCounts(m_hComm, m_nErrorCounts);
    return true;
}

bool CnComm::SetLineState(int nBaud, int nDataBits, int nParity, int nStopBits)
{
    if (!IsOpen() || ::tcgetattr(m_hComm, &m_dcb) != 0)
        return false;

    tcflag_t size = 0;
    switch (nDataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
    }
    if (nBaud <= 0)
        return false;

    struct termios& t = m_dcb;
    // A serial device speaks bytes: no line editing, echo, character translation or flow
    // control between the program and the wire.
    t.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_iflag |= INPCK;
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | CRTSCTS | HUPCL);
    t.c_cflag |= size | CREAD | CLOCAL;
    // With a minimum of 0 an empty line would read as end of file; with 1 it reads as "try
    // again" (the descriptor does not block), and end of file means the line hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;

    switch (nParity) {
    case 0: t.c_cflag &= ~(PARENB | PARODD); break;
    case 1: t.c_cflag |= PARENB | PARODD; break;
    case 2: t.c_cflag = (t.c_cflag | PARENB) & ~PARODD; break;
    default: break;  // stored records rely on odd values keeping the line as it is
    }

    // Linux has no setting for one and a half stop bits. The UART sends one and a half when
    // it is told two with 5 data bits; with longer words it sends two, which a receiver
    // expecting one and a half accepts.
    if (nStopBits == 1)
        t.c_cflag &= ~CSTOPB;
    else
        t.c_cflag |= CSTOPB;

    const speed_t code = StandardSpeed(nBaud);
    if (code != B0) {
        ::cfsetispeed(&t, code);
        ::cfsetospeed(&t, code);
    }
    if (::tcsetattr(m_hComm, TCSANOW, &t) != 0)
        return false;
    return code != B0 || serialline::SetFreeSpeed(m_hComm, nBaud);
}

bool CnComm::Open(unsigned nPort, int nBaud)
{
    return OpenEx(nPort, nBaud, 8, 0, 1);
}

bool CnComm::OpenEx(unsigned nPort, int nBaud, int nDataBits, int nParity, int nStopBits)
{
    if (nPort == 0 || nPort > 1024)
        return false;
    SetPortName(static_cast<int>(nPort));
    return OpenHandle() && SetupPort() && SetLineState(nBaud, nDataBits, nParity, nStopBits);
}

bool CnComm::IsOpen() const
{
    return m_hComm >= 0;
}

int CnComm::Write(const void* pBuffer, int nCount)
{
    if (!IsOpen())
        return 0;
    if (takeLineErrors() != 0)
        ::tcflush(m_hComm, TCOFLUSH);
    if (pBuffer == nullptr || nCount <= 0)
        return 0;

    const uint64_t totalMs = uint64_t(m_timeouts.WriteTotalTimeoutMultiplier) * uint64_t(nCount)
        + m_timeouts.WriteTotalTimeoutConstant;
    const bool limited = totalMs != 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? totalMs : 0);
    const char* data = static_cast<const char*>(pBuffer);

    int written = 0;
    while (written < nCount) {
        const ssize_t n = ::write(m_hComm, data + written, size_t(nCount - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return written;
        pollfd p {m_hComm, POLLOUT, 0};
        const int wait = limited ? MillisecondsUntil(deadline) : -1;
        if (limited && wait == 0)
            break;
        const int r = platform::PollDevice(&p, 1, wait, m_szDevice.c_str());
        if (r < 0 && errno != EINTR)
            return written;
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return written;
    }

    // A write counts as done once the bytes left the port, as callers close the port right
    // after a command and closing drops what still waits to go out.
    int queued = 0;
    while (::ioctl(m_hComm, TIOCOUTQ, &queued) == 0 && queued > 0) {
        if (limited && MillisecondsUntil(deadline) == 0) {
            // Out of time: what has not left is dropped, so the count says what was sent.
            ::tcflush(m_hComm, TCOFLUSH);
            return std::max(0, written - queued);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return written;
}

int CnComm::Read(void* pBuffer, int nCount)
{
    if (!IsOpen())
        return 0;
    if (takeLineErrors() != 0) {
        // What came in with the error cannot be trusted; the next read starts clean.
        ::tcflush(m_hComm, TCIFLUSH);
        return 0;
    }
    if (pBuffer == nullptr || nCount <= 0)
        return 0;

    const COMMTIMEOUTS& t = m_timeouts;
    const uint64_t totalMs = uint64_t(t.ReadTotalTimeoutMultiplier) * uint64_t(nCount) + t.ReadTotalTimeoutConstant;
    const bool noWait = t.ReadIntervalTimeout == kNoWaitInterval && totalMs == 0;
    const bool hasTotal = totalMs != 0;
    const bool hasInterval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != kNoWaitInterval;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs);
    Clock::time_point lastByte;
    char* out = static_cast<char*>(pBuffer);

    int got = 0;
    while (got < nCount) {
        const ssize_t n = ::read(m_hComm, out + got, size_t(nCount - got));
        if (n > 0) {
            got += int(n);
            lastByte = Clock::now();
            // The total time ends the read also while bytes keep coming.
            if (hasTotal && lastByte >= deadline)
                break;
            continue;
        }
        if (n == 0)  // the device hung up
            return got > 0 ? got : -1;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return got > 0 ? got : -1;
        if (noWait)
            break;

        int wait = -1;
        if (hasTotal) {
            wait = MillisecondsUntil(deadline);
            if (wait == 0)
                break;
        }
        if (hasInterval && got > 0) {
            const int gap = MillisecondsUntil(lastByte + std::chrono::milliseconds(t.ReadIntervalTimeout));
            if (gap == 0)
                break;
            wait = wait < 0 ? gap : std::min(wait, gap);
        }
        pollfd p {m_hComm, POLLIN, 0};
        const int r = platform::PollDevice(&p, 1, wait, m_szDevice.c_str());
        if (r < 0 && errno != EINTR)
            return got > 0 ? got : -1;
        if (r > 0 && !(p.revents & POLLIN) && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return got > 0 ? got : -1;
    }
    return got;
}

bool CnComm::SetTimeouts(const COMMTIMEOUTS& timeouts)
{
    if (!IsOpen())
        return false;
    m_timeouts = timeouts;
    return true;
}

bool CnComm::Close()
{
    if (!IsOpen())
        return false;
    // Only what still waits to go out is dropped. A pty has nothing waiting once written, and
    // flushing it would take from its other side what that side has not read yet: a command
    // written just before the close would never arrive.
    int queued = 0;
    if (::ioctl(m_hComm, TIOCOUTQ, &queued) != 0 || queued > 0)
        ::tcflush(m_hComm, TCOFLUSH);
    // Exclusive use is a mark on the terminal, which can outlive this descriptor (a pseudo
    // terminal whose other side stays open); lift it so the port can be opened again.
    ::ioctl(m_hComm, TIOCNXCL);
    const int r = ::close(m_hComm);
    m_hComm = -1;
    m_bHaveCounts = false;
    return r == 0;
}

uint32_t CnComm::takeLineErrors()
{
    int counts[5];
    if (!ReadErrorCounts(m_hComm, counts))
        return 0;
    static constexpr uint32_t flags[5] = {CE_RXOVER, CE_OVERRUN, CE_RXPARITY, CE_FRAME, CE_BREAK};
    uint32_t errors = 0;
    for (int i = 0; i < 5; ++i) {
        if (m_bHaveCounts && counts[i] != m_nErrorCounts[i])
            errors |= flags[i];
        m_nErrorCounts[i] = counts[i];
    }
    m_bHaveCounts = true;
    return errors;
}
