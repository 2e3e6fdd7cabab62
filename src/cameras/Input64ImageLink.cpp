// The strip's link to its preview encoder card: start, rebuild, stop, the receive thread and the
// frame files.
#include "cameras/Input64Image.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/PreviewCardTable.h"
#include "app/RunOnThread.h"
#include "cameras/JpegFrameCache.h"
#include "cameras/PreviewFrameCutter.h"
#include "cameras/PreviewFrameQueue.h"
#include "cameras/PreviewSocket.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QFile>
#include <QLoggingCategory>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

Q_LOGGING_CATEGORY(lcPreviewLink, "tessaly.cameras.preview", QtWarningMsg)

namespace {

// Each card slot's receive buffer: a frame must fit whole, and a buffer full of bytes that make no
// frame is emptied.
constexpr size_t kRecvBufferSize = 10 * 1024 * 1024;
uint8_t g_PreviewRecvBuffers[2][kRecvBufferSize];

// The stop is looked at this often while a connect is under way.
constexpr int kConnectSliceMs = 50;
// A thread that does not end within this is left to the exit-time join.
constexpr unsigned kThreadWaitMs = 1000;

std::atomic<int> g_nTestPort{0};
std::atomic<int> g_nTestReceiveTimeout{0};
std::atomic<int> g_nTestRetryPause{0};

int CardPort()
{
    const int port = g_nTestPort;
    return port > 0 ? port : CInput64Image::kCardPort;
}

int ReceiveTimeout()
{
    const int ms = g_nTestReceiveTimeout;
    return ms > 0 ? ms : CInput64Image::kReceiveTimeoutMs;
}

unsigned RetryPause()
{
    const int ms = g_nTestRetryPause;
    return static_cast<unsigned>(ms > 0 ? ms : CInput64Image::kRetryPauseMs);
}

// Connects the blocking socket within the time-out, looking at stopping between slices so that a
// stop never waits for a card that does not answer. The socket is blocking again afterwards.
template <class Stopping>
bool ConnectWatching(int fd, const sockaddr_in& address, Stopping stopping)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!connected && errno == EINPROGRESS) {
        for (int waited = 0; waited < ReceiveTimeout() && !stopping(); waited += kConnectSliceMs) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, kConnectSliceMs);
            if (ready < 0 && errno != EINTR)
                break;
            if (ready > 0) {
                int error = 0;
                socklen_t size = sizeof error;
                connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
                break;
            }
        }
    }
    fcntl(fd, F_SETFL, flags);
    return connected && !stopping();
}

// A fresh socket for the link of the card in the slot, and the card's address; false, and no
// socket, when the card table holds no record for the slot.
bool OpenCardSocket(int slot, int* socket, std::mutex& lock, QString* ip)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        CreatePreviewSocket(socket, ReceiveTimeout());
    }
    tagPreviewCardInfo card;
    if (!CPreviewCardTable::GetInstance().GetCard(slot, &card)) {
        std::lock_guard<std::mutex> hold(lock);
        ClosePreviewSocket(socket);
        return false;
    }
    *ip = FixedText(card.szIP);
    return true;
}

// The link's receive and render threads, stopped in that order; each is waited for as a device
// call waits, the window painting.
void StopPreviewLinkThreads(ThreadHandle* recv, ThreadHandle* render, const QString& cardIp)
{
    const std::string device = WideToAnsi(cardIp);
    StopThreadWhileWaiting(recv, kThreadWaitMs, device.c_str());
    StopThreadWhileWaiting(render, kThreadWaitMs, device.c_str());
}

}  // namespace

void CInput64Image::SetTestLink(int port, int receiveTimeoutMs, int retryPauseMs)
{
    g_nTestPort = port;
    g_nTestReceiveTimeout = receiveTimeoutMs;
    g_nTestRetryPause = retryPauseMs;
}

bool CInput64Image::StartPreview()
{
    bStop = 0;
    if (m_bReceiving)
        return true;
    // A link that dropped left its finished threads behind.
    StopPreviewLinkThreads(&hRecvThread, &hRenderThread, szCardIp);
    if (!OpenCardSocket(nCardSlot - 1, &hSocket, m_socketLock, &szCardIp))
        return false;
    StartThreads(false);
    return true;
}

void CInput64Image::StartThreads(bool pauseFirst)
{
    const uint64_t generation = ++m_nGeneration;
    m_bReceiving = true;
    const std::string ip = WideToAnsi(szCardIp);
    const std::string name = "preview " + std::to_string(nCardSlot);
    hRecvThread = CWorkerThread::Start(name + " receive", [this, ip, generation, pauseFirst](std::stop_token token) {
        ReadFrameThreadProc(token, ip, generation, pauseFirst);
    });
    hRenderThread = CWorkerThread::Start(name + " render", [this](std::stop_token token) { RenderThread(token); });
}

void CInput64Image::OnRebuildMessage(uint64_t generation)
{
    nTimeoutCount = 0;
    // A request of a link that has been stopped or replaced since is no longer this link's.
    if (generation != m_nGeneration || m_bReceiving)
        return;
    if (bRebuild)
        ReBuildConnection2Server();
}

void CInput64Image::ReBuildConnection2Server()
{
    g_JpegFrameCache.ReleaseBank(0);
    g_JpegFrameCache.ReleaseBank(1);
    bStop = 1;
    StopPreviewLinkThreads(&hRecvThread, &hRenderThread, szCardIp);
    bStop = 0;
    if (!OpenCardSocket(nCardSlot - 1, &hSocket, m_socketLock, &szCardIp)) {
        qCInfo(lcPreviewLink, "preview card %d: no card record, the link is not rebuilt", nCardSlot);
        return;
    }
    bRebuild = 1;
    StartThreads(true);
}

void CInput64Image::StopThreads()
{
    g_bPreviewRunning = 0;
    m_bPlaying = false;
    bStop = 1;
    bRebuild = 0;
    {
        // Under the lock the receive thread takes to replace or read its socket: the socket shut
        // down here is the one it reads, or it sees bStop before it makes another.
        std::lock_guard<std::mutex> hold(m_socketLock);
        ShutdownPreviewSocket(hSocket);
    }
    StopPreviewLinkThreads(&hRecvThread, &hRenderThread, szCardIp);
    {
        std::lock_guard<std::mutex> hold(m_socketLock);
        ClosePreviewSocket(&hSocket);
    }
    ++m_nGeneration;
    const int slot = nCardSlot - 1;
    if (slot == 0 || slot == 1) {
        g_PreviewQueues[slot].Clear();
        g_JpegFrameCache.ReleaseBank(slot);
    }
    // The thumbnails show what the cache holds; a second on they repaint without a picture.
    m_blankTimer.start(kBlankDelayMs);
}

void CInput64Image::ReadFrameThreadProc(std::stop_token token, std::string ip, uint64_t generation, bool pauseFirst)
{
    bool dropped = true;
    try {
        dropped = RunLink(token, ip, pauseFirst);
    } catch (const std::bad_alloc&) {
        qCWarning(lcPreviewLink, "preview card %d: no memory for a frame, the link is dropped", nCardSlot);
    } catch (const std::exception& e) {
        qCWarning(lcPreviewLink, "preview card %d: %s, the link is dropped", nCardSlot, e.what());
    }
    {
        std::lock_guard<std::mutex> hold(m_socketLock);
        ClosePreviewSocket(&hSocket);
    }
    m_bReceiving = false;
    // However the link ended, a playing strip rebuilds it; the request waits for the
    // user-interface thread, never this thread for it.
    if (dropped && !Stopping(token))
        PostToThreadOf(this, [this, generation] { OnRebuildMessage(generation); });
}

bool CInput64Image::RunLink(std::stop_token token, const std::string& ip, bool pauseFirst)
{
    const int slot = nCardSlot - 1;
    if (slot != 0 && slot != 1)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(CardPort()));
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1)
        qCInfo(lcPreviewLink, "preview card %d: \"%s\" is no IPv4 address", nCardSlot, ip.c_str());

    // A rebuilt link waits before it connects, so a card that takes connections and closes them
    // at once is not called back in a tight loop.
    if (pauseFirst && !SleepFor(token, RetryPause()))
        return false;
    int fd = -1;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(m_socketLock);
            if (Stopping(token))
                return false;
            if (hSocket < 0)
                CreatePreviewSocket(&hSocket, ReceiveTimeout());
            fd = hSocket;
        }
        ++m_nConnectAttempts;
        if (fd >= 0 && ConnectWatching(fd, address, [&] { return Stopping(token); }))
            break;
        {
            // A failed connect leaves a socket that cannot be used again.
            std::lock_guard<std::mutex> hold(m_socketLock);
            if (Stopping(token))
                return false;
            CreatePreviewSocket(&hSocket, ReceiveTimeout());
        }
        if (!SleepFor(token, RetryPause()) || bStop)
            return false;
    }

    CPreviewFrameCutter cutter(g_PreviewRecvBuffers[slot], kRecvBufferSize);
    cutter.Reset();
    CPreviewFrameQueue& queue = g_PreviewQueues[slot];
    for (;;) {
        size_t room = 0;
        uint8_t* into = cutter.FreeSpace(&room);
        const ssize_t n = ::recv(fd, into, room, 0);
        if (n > 0) {
            cutter.Take(static_cast<size_t>(n), GetMillisecondsOfDay(), [&](tagPreviewFrame& frame) { queue.Push(frame); });
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (Stopping(token))
            return false;
        // The count is not reset by frames that arrive: the third time-out since the last drop
        // ends the link.
        const bool timedOut = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (timedOut && ++nTimeoutCount < kTimeoutsToDrop)
            continue;
        nTimeoutCount = 0;
        // A read of nothing is the card closing the connection.
        qCInfo(lcPreviewLink, "preview card %d: %s, the link is dropped", nCardSlot,
               n == 0 ? "the card closed the connection" : timedOut ? "no data for three time-outs" : "a read failed");
        return true;
    }
}

void CInput64Image::SaveFrameFile(const tagPreviewFrame& frame)
{
    const QString dir = platform::AppDir();
    if (!platform::GetPrivateProfileInt(QStringLiteral("Version"), QStringLiteral("save"), 0,
                                        dir + QStringLiteral("version.txt")))
        return;
    const QString name = QString::asprintf("%d_%x-%x-%x-%x_%d.jpeg", frame.nFrame, static_cast<unsigned>(frame.nChannel[0]),
                                           static_cast<unsigned>(frame.nChannel[1]), static_cast<unsigned>(frame.nChannel[2]),
                                           static_cast<unsigned>(frame.nChannel[3]), frame.nLength);
    QFile file(dir + QStringLiteral("Log/") + name);
    if (!frame.pData || frame.nLength <= 0 || !platform::FileWriteAllowed(file.fileName()) ||
        !file.open(QIODevice::Append))
        return;
    file.write(reinterpret_cast<const char*>(frame.pData.get()), frame.nLength);
}
