#include "link/NetCommucate.h"

#include "platform/DeviceWait.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kSocketBuffer = 4096;
// A receive that takes the device wait's turns blocks this long at a time, as the wait's slices do.
constexpr int kReceiveSliceMs = 10;

// Negative time-outs wait without limit, as an unsigned count of milliseconds would.
bool SetTimeoutOption(int fd, int option, int ms)
{
    timeval tv {};
    if (ms > 0) {
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
    }
    return ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

bool ApplySocketTimeouts(int fd, int receiveMs, int sendMs)
{
    const bool sendSet = SetTimeoutOption(fd, SO_SNDTIMEO, sendMs);
    return SetTimeoutOption(fd, SO_RCVTIMEO, receiveMs) && sendSet;
}

void SetIntOption(int fd, int level, int option, int value)
{
    ::setsockopt(fd, level, option, &value, sizeof value);
}

bool SetNoDelay(int fd)
{
    const int one = 1;
    return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
}

bool SetNonBlocking(int fd, bool on)
{
    int value = on ? 1 : 0;
    return ::ioctl(fd, FIONBIO, &value) == 0;
}

// Waits until fd is writable; false on time-out or failure.
bool WaitWritable(int fd, int ms, const char* device)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        pollfd p {fd, POLLOUT, 0};
        const int r = platform::PollDevice(&p, 1, left > 0 ? int(left) : 0, device);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && (p.revents & POLLOUT);
    }
}

// Where a device call's waits take the wait hook's turns, a blocking socket's send or receive
// first waits for the socket in the device wait, as long as the socket's own time-out (ms, 0: no
// limit) would let the call itself wait. The caller knows whether the socket blocks and its
// time-outs, so that a call answered at once asks the system nothing more. 1: go on with the
// call; 0: the time-out passed (errno EAGAIN, as the call would have reported it); -1: the wait
// failed (errno set).
int WaitForSocketTurn(int fd, short events, bool blocking, int ms, const char* device)
{
    if (!blocking || !platform::DeviceWaitTakesTurns())
        return 1;
    pollfd p {fd, events, 0};
    const int r = platform::PollDevice(&p, 1, ms > 0 ? ms : -1, device);
    if (r == 0) {
        errno = EAGAIN;
        return 0;
    }
    return r > 0 ? 1 : -1;
}

// The time-out of a socket set by someone else, in milliseconds rounded up (0: no limit).
int ReadTimeoutOption(int fd, int option)
{
    timeval tv {};
    socklen_t len = sizeof tv;
    if (::getsockopt(fd, SOL_SOCKET, option, &tv, &len) != 0)
        return 0;
    return int(tv.tv_sec * 1000 + (tv.tv_usec + 999) / 1000);
}

void NameSocketPeer(char* out, size_t size, const sockaddr_in& peer)
{
    char ip[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    std::snprintf(out, size, "%s:%d", ip, int(ntohs(peer.sin_port)));
}

sockaddr_in AnyAddress(int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

}  // namespace

template <typename Call>
long CNetCommucate::OnSocket(SocketSlot& slot, Call call, bool* shutDown)
{
    const int fd = Enter(slot);
    if (fd < 0)
        return -1;
    long n;
    do {
        n = long(call(fd));
    } while (n < 0 && errno == EINTR);
    const bool ended = Leave(slot);
    if (shutDown)
        *shutDown = ended;
    return n;
}

CNetCommucate::CNetCommucate() = default;

CNetCommucate::~CNetCommucate()
{
    // A socket handed over by Attach goes back with the receive time-out it came with.
    if (!m_bOwned && m_data.fd >= 0)
        SliceReceives(m_data.fd, false);
    if (m_bOwned)
        Close();
    if (m_bListenerOwned)
        CloseListen();
    // A UDP server socket left open would keep its port bound until the program ends.
    if (m_bUdpServer)
        ReleaseData(false);
}

void CNetCommucate::SetMode(int nMode)
{
    m_nMode = nMode;
}

int CNetCommucate::SetTimeouts(int nConnectMs, int nReceiveMs, int nSendMs)
{
    m_nConnectTimeout = nConnectMs;
    m_nReceiveTimeout = nReceiveMs;
    m_nSendTimeout = nSendMs;
    if (m_data.fd >= 0) {
        if (ApplySocketTimeouts(m_data.fd, nReceiveMs, nSendMs))
            KnowDataSocket(m_dataWaits.blocking, nReceiveMs, nSendMs);
        else
            LearnDataSocket();
    }
    if (m_Comm.IsOpen()) {
        COMMTIMEOUTS t;
        t.ReadIntervalTimeout = 0;
        t.ReadTotalTimeoutMultiplier = 1;
        t.ReadTotalTimeoutConstant = static_cast<uint32_t>(nReceiveMs);
        t.WriteTotalTimeoutMultiplier = 1;
        t.WriteTotalTimeoutConstant = static_cast<uint32_t>(nSendMs);
        m_Comm.SetTimeouts(t);
    }
    return 1;
}

int CNetCommucate::Connect(const char* szIP, int nPort)
{
    CloseBeforeOpening();
    if (szIP == nullptr)
        return 0;

    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = ::inet_addr(szIP);
    peer.sin_port = htons(static_cast<uint16_t>(nPort));

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    auto fail = [&] {
        ::close(fd);
        m_bConnected = 0;
        return 0;
    };

    if (!ApplySocketTimeouts(fd, m_nReceiveTimeout, m_nSendTimeout))
        return fail();
    if (!SetNoDelay(fd))
        return fail();
    SetIntOption(fd, SOL_SOCKET, SO_RCVBUF, kSocketBuffer);
    SetIntOption(fd, SOL_SOCKET, SO_SNDBUF, kSocketBuffer);
    if (!SetNonBlocking(fd, true))
        return fail();

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0 && errno != EINPROGRESS)
        return fail();
    NameSocketPeer(m_szPeer, sizeof m_szPeer, peer);
    if (!WaitWritable(fd, m_nConnectTimeout, m_szPeer))
        return fail();
    // A refused connection also makes the socket writable here; only its error tells.
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
        return fail();

    m_data.fd = fd;
    KnowDataSocket(false, m_nReceiveTimeout, m_nSendTimeout);
    if (m_nMode == ModeTcp && !SetBlockFlag(true)) {
        // The connection could not be made blocking; a send would then fail at random.
        if (m_data.fd >= 0)
            ::close(m_data.fd);
        m_data.fd = -1;
        m_bConnected = 0;
        return 0;
    }
    m_bOwned = 1;
    m_bConnected = 1;
    return 1;
}

int CNetCommucate::OpenUdp(const char* szHost, int nRemotePort, int nLocalPort)
{
    CloseBeforeOpening();
    if (szHost == nullptr)
        return 0;

    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(szHost, nullptr, &hints, &found) != 0 || found == nullptr)
        return 0;
    m_RemoteAddr = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    m_RemoteAddr.sin_port = htons(static_cast<uint16_t>(nRemotePort));
    ::freeaddrinfo(found);

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    auto fail = [&] {
        ::close(fd);
        m_bConnected = 0;
        return 0;
    };
    // A port in use is no failure: the system then picks one with the first datagram.
    const sockaddr_in local = AnyAddress(nLocalPort);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);

    if (!ApplySocketTimeouts(fd, m_nReceiveTimeout, m_nSendTimeout))
        return fail();
    SetIntOption(fd, SOL_SOCKET, SO_RCVBUF, kSocketBuffer);
    SetIntOption(fd, SOL_SOCKET, SO_SNDBUF, kSocketBuffer);
    if (!SetNonBlocking(fd, true))
        return fail();
    NameSocketPeer(m_szPeer, sizeof m_szPeer, m_RemoteAddr);
    if (!WaitWritable(fd, m_nConnectTimeout / 1000 * 1000, m_szPeer))
        return fail();

    m_data.fd = fd;
    KnowDataSocket(false, m_nReceiveTimeout, m_nSendTimeout);
    m_bOwned = 1;
    m_bConnected = 1;
    return 1;
}

int CNetCommucate::OpenSerial(int nCom, int nBaud, int)
{
    if (m_bConnected)
        Close();
    const bool ok = m_Comm.Open(static_cast<unsigned>(nCom), nBaud);
    m_bConnected = m_bOwned = m_Comm.IsOpen() ? 1 : 0;
    return ok ? 1 : 0;
}

int CNetCommucate::OpenSerialEx(int nCom, int nBaud, int nParity, int nDataBits, int nStopBits)
{
    if (m_bConnected)
        Close();
    const bool ok = m_Comm.OpenEx(static_cast<unsigned>(nCom), nBaud, nDataBits, nParity, nStopBits);
    m_bConnected = m_bOwned = m_Comm.IsOpen() ? 1 : 0;
    return ok ? 1 : 0;
}

int CNetCommucate::OpenUdpServer(int nLocalPort, int, int)
{
    if (m_bListening)
        CloseListen();
    // A server opened again on the same object would otherwise keep its old socket, and
    // with it the port, bound.
    DropDataSocket();

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const sockaddr_in local = AnyAddress(nLocalPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd);
        return 0;
    }
    m_data.fd = fd;
    KnowDataSocket(true, 0, 0);
    m_bUdpServer = true;
    m_bListening = 1;
    m_bListenerOwned = 1;
    return 1;
}

int CNetCommucate::Listen(int nPort, int nBacklog)
{
    if (m_bListening)
        CloseListen();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    // Linux refuses a port whose last connections are still in their closing wait, where
    // Windows lets a listener take it again at once. Two listeners on one port still fail.
    SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    const sockaddr_in local = AnyAddress(nPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || ::listen(fd, nBacklog) != 0) {
        ::close(fd);
        return 0;
    }
    m_listen.fd = fd;
    m_bListening = 1;
    m_bListenerOwned = 1;
    return 1;
}

int CNetCommucate::Accept(char* szIP)
{
    if (!m_bListening)
        return -1;
    sockaddr_in peer {};
    const int fd = int(OnSocket(m_listen, [&](int lfd) {
        socklen_t len = sizeof peer;
        return ::accept4(lfd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    }));
    if (fd < 0)
        return -1;
    if (szIP != nullptr) {
        const auto* b = reinterpret_cast<const unsigned char*>(&peer.sin_addr.s_addr);
        std::snprintf(szIP, 16, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    }
    return fd;
}

int CNetCommucate::Attach(int hSocket)
{
    if (!IsSocketAlive(hSocket))
        return -1;
    if (m_bConnected)
        Close();
    if (m_data.fd != hSocket)
        DropDataSocket();
    m_data.fd = hSocket;
    LearnDataSocket();
    sockaddr_in peer {};
    socklen_t peerLen = sizeof peer;
    if (::getpeername(hSocket, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0 && peer.sin_family == AF_INET)
        NameSocketPeer(m_szPeer, sizeof m_szPeer, peer);
    m_bConnected = 1;
    m_bOwned = 0;
    return hSocket;
}

int CNetCommucate::SetBlockFlag(bool bBlock)
{
    if (m_nMode != ModeTcp)
        return 1;
    if (m_data.fd < 0 || !SetNonBlocking(m_data.fd, !bBlock)) {
        ReleaseData(false);
        return 0;
    }
    m_dataWaits.blocking = bBlock;
    SetIntOption(m_data.fd, SOL_SOCKET, SO_SNDBUF, bBlock ? 0 : 1024);
    return SetNoDelay(m_data.fd) ? 1 : 0;
}

int CNetCommucate::SendData(const char* pData, int nLength, int)
{
    switch (m_nMode) {
    case ModeTcp: {
        if (!m_bConnected || pData == nullptr || nLength < 0)
            return -1;
        return int(OnSocket(m_data, [&](int fd) -> ssize_t {
            if (!platform::DeviceWaitTakesTurns())
                return ::send(fd, pData, size_t(nLength), MSG_NOSIGNAL);
            // What the socket takes at once needs no wait; only the rest waits, in turns.
            const ssize_t first = ::send(fd, pData, size_t(nLength), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (first == nLength || (first < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                return first;
            const ssize_t sent = first > 0 ? first : 0;
            if (WaitForSocketTurn(fd, POLLOUT, m_dataWaits.blocking, m_dataWaits.sendMs, m_szPeer) <= 0)
                return sent > 0 ? sent : -1;
            const ssize_t rest = ::send(fd, pData + sent, size_t(nLength - sent), MSG_NOSIGNAL);
            return rest < 0 ? (sent > 0 ? sent : -1) : sent + rest;
        }));
    }
    case ModeSerial:
        return m_Comm.Write(pData, nLength);
    default:
        return 0;
    }
}

int CNetCommucate::ReadData(char* pBuffer, int nSize, int)
{
    switch (m_nMode) {
    case ModeTcp: {
        if (!m_bConnected || pBuffer == nullptr || nSize < 0)
            return -1;
        bool shutDown = false;
        const long n = OnSocket(m_data, [&](int fd) -> ssize_t {
            const bool turns = m_dataWaits.blocking && platform::DeviceWaitTakesTurns();
            if (!SliceReceives(fd, turns) && turns) {
                if (WaitForSocketTurn(fd, POLLIN, true, m_dataWaits.receiveMs, m_szPeer) <= 0)
                    return -1;
                return ::recv(fd, pBuffer, size_t(nSize), 0);
            }
            if (!turns)
                return ::recv(fd, pBuffer, size_t(nSize), 0);
            // The receive itself waits, a slice at a time: what has come is taken at once, as
            // without the hook, and the hook has its turn after each slice that brought nothing.
            ssize_t got = -1;
            int error = 0;
            platform::WaitDevice(m_dataWaits.receiveMs > 0 ? m_dataWaits.receiveMs : -1, m_szPeer, [&](int) {
                got = ::recv(fd, pBuffer, size_t(nSize), 0);
                error = errno;
                return got >= 0 || (error != EAGAIN && error != EWOULDBLOCK && error != EINTR);
            });
            // A signal in the last slice ends the wait as its time-out would.
            errno = got < 0 && error == EINTR ? EAGAIN : error;
            return got;
        }, &shutDown);
        // A connection shut down by Close from another thread reads as ended here; for the
        // caller the receive failed, the peer did not close.
        return shutDown && n == 0 ? -1 : int(n);
    }
    case ModeSerial:
        if (!m_Comm.IsOpen())
            return -1;
        return m_Comm.Read(pBuffer, nSize);
    default:
        return -1;
    }
}

int CNetCommucate::SendTo(const char* pData, int nLength, int)
{
    if (m_nMode != ModeUdp)
        return 0;
    if (pData == nullptr || nLength < 0 || m_RemoteAddr.sin_family != AF_INET)
        return -1;
    return int(OnSocket(m_data, [&](int fd) {
        return ::sendto(fd, pData, size_t(nLength), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&m_RemoteAddr),
                        sizeof m_RemoteAddr);
    }));
}

int CNetCommucate::ReceiveFrom(char* pBuffer, int nSize, int)
{
    if (m_nMode != ModeUdp || pBuffer == nullptr || nSize < 0)
        return -1;
    sockaddr_in from {};
    bool shutDown = false;
    const long n = OnSocket(m_data, [&](int fd) {
        if (WaitForSocketTurn(fd, POLLIN, m_dataWaits.blocking, m_dataWaits.receiveMs, m_szPeer) <= 0)
            return ssize_t(-1);
        socklen_t len = sizeof from;
        // MSG_TRUNC reports the datagram's real length, so a cut one can be refused.
        return ::recvfrom(fd, pBuffer, size_t(nSize), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &len);
    }, &shutDown);
    // A shut-down socket wakes its receiver with 0, which would read as an empty datagram.
    if (shutDown && n == 0)
        return -1;
    if (n < 0 || n > nSize)
        return -1;
    if (from.sin_family == AF_INET)
        m_RemoteAddr = from;
    return int(n);
}

int CNetCommucate::SendToAddress(const char* pData, int nLength, const char* szIP, int nPort)
{
    if (m_nMode != ModeUdp || pData == nullptr || nLength < 0 || szIP == nullptr || nPort <= 0 || nPort > 65535)
        return -1;
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(nPort));
    if (::inet_pton(AF_INET, szIP, &to.sin_addr) != 1)
        return -1;
    return int(OnSocket(m_data, [&](int fd) {
        return ::sendto(fd, pData, size_t(nLength), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }));
}

int CNetCommucate::GetRemoteAddr(char* szIP, int* pPort) const
{
    if (m_RemoteAddr.sin_family != AF_INET)
        return 0;
    if (szIP && ::inet_ntop(AF_INET, &m_RemoteAddr.sin_addr, szIP, INET_ADDRSTRLEN) == nullptr)
        return 0;
    if (pPort)
        *pPort = ntohs(m_RemoteAddr.sin_port);
    return 1;
}

int CNetCommucate::IsSocketAlive(int hSocket)
{
    if (hSocket < 0)
        return 0;
    pollfd p {hSocket, POLLIN | POLLOUT, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLOUT)) ? 1 : 0;
}

int CNetCommucate::Close()
{
    switch (m_nMode) {
    case ModeTcp:
    case ModeUdp:
        ReleaseData(false);
        m_Comm.Close();
        break;
    case ModeSerial:
        m_Comm.Close();
        ReleaseData(false);
        break;
    default:
        break;
    }
    m_bConnected = 0;
    return 1;
}

void CNetCommucate::CloseListen()
{
    if (!m_bListening || m_listen.fd < 0)
        return;
    Release(m_listen, true);
    m_bListening = 0;
}

void CNetCommucate::CloseSocket()
{
    if (m_data.fd < 0)
        return;
    ReleaseData(true);
    m_bListening = 0;
}

int CNetCommucate::Enter(SocketSlot& slot)
{
    std::lock_guard<std::mutex> guard(slot.lock);
    if (slot.fd < 0 || slot.closing)
        return -1;
    ++slot.busy;
    return slot.fd;
}

bool CNetCommucate::Leave(SocketSlot& slot)
{
    std::lock_guard<std::mutex> guard(slot.lock);
    --slot.busy;
    slot.idle.notify_all();
    return slot.closing;
}

void CNetCommucate::Release(SocketSlot& slot, bool pause)
{
    std::unique_lock<std::mutex> guard(slot.lock);
    if (slot.fd < 0)
        return;
    ::shutdown(slot.fd, SHUT_RDWR);
    slot.closing = true;
    if (pause) {
        // Gives the peer and a waiting receiver the moment they had on the original system; several
        // closes in a row on the user-interface thread keep the window painting.
        guard.unlock();
        platform::PauseDevice(50, nullptr);
        guard.lock();
    }
    slot.idle.wait(guard, [&] { return slot.busy == 0; });
    ::close(slot.fd);
    slot.fd = -1;
    slot.closing = false;
}

void CNetCommucate::ReleaseData(bool pause)
{
    Release(m_data, pause);
    m_bUdpServer = false;
}

void CNetCommucate::KnowDataSocket(bool blocking, int receiveMs, int sendMs)
{
    m_dataWaits.blocking = blocking;
    m_dataWaits.receiveMs = receiveMs > 0 ? receiveMs : 0;
    m_dataWaits.sendMs = sendMs > 0 ? sendMs : 0;
    m_dataWaits.sliced = false;
}

bool CNetCommucate::SliceReceives(int fd, bool on)
{
    if (m_dataWaits.sliced == on)
        return true;
    if (!SetTimeoutOption(fd, SO_RCVTIMEO, on ? kReceiveSliceMs : m_dataWaits.receiveMs))
        return false;
    m_dataWaits.sliced = on;
    return true;
}

void CNetCommucate::LearnDataSocket()
{
    const int flags = ::fcntl(m_data.fd, F_GETFL);
    KnowDataSocket(flags >= 0 && !(flags & O_NONBLOCK), ReadTimeoutOption(m_data.fd, SO_RCVTIMEO),
                   ReadTimeoutOption(m_data.fd, SO_SNDTIMEO));
}

void CNetCommucate::CloseBeforeOpening()
{
    if (m_bConnected)
        Close();
    DropDataSocket();
}

void CNetCommucate::DropDataSocket()
{
    if (m_data.fd < 0)
        return;
    ReleaseData(false);
    m_bConnected = 0;
}
