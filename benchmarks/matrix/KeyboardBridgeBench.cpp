// The control-keyboard bridge over loopback UDP: a keyboard log-in until its F3 A B 01 reply is
// back, and a camera frame until its record is on the command queue, beside one bare UDP round
// trip measured in the same run (an echo thread on a plain socket). Target: the round trip plus
// under 1 ms. The matrix frame then leaves on the send thread's next 10 ms cycle, which is the
// pace of the matrix and not measured here.
#include "app/Log.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "support/BenchTiming.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using testsupport::BenchClock;

// A loopback UDP socket of the benchmark.
class Socket {
public:
    Socket() : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in local = Address(0);
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    }
    ~Socket() { ::close(m_fd); }
    int Port() const
    {
        sockaddr_in a {};
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        return ntohs(a.sin_port);
    }
    void SendTo(const char* bytes, int count, int port) const
    {
        const sockaddr_in to = Address(port);
        ::sendto(m_fd, bytes, size_t(count), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    // One datagram within 1 s; its size, or -1.
    int Receive(char* buffer, int size, sockaddr_in* from = nullptr) const
    {
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            return -1;
        socklen_t len = sizeof(sockaddr_in);
        return int(::recvfrom(m_fd, buffer, size_t(size), 0, reinterpret_cast<sockaddr*>(from), from ? &len : nullptr));
    }
    int Fd() const { return m_fd; }

private:
    static sockaddr_in Address(int port)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
    int m_fd;
};

const char kLogin[] = {0x07, 0x01, 0x05, 0x00, 0x00, 0x00, 0x67, 0x00};
const char kMove[] = {0x06, 0x00, 0x05, 12, 30, 0, 1};

// A bridge listening for a keyboard on loopback, transcoding off: records stay on the queue.
struct BridgeWorld {
    testsupport::TempFolder folder;
    QString savedLogDir = *GetLogDir();
    CKeyboardP2PLink peers;
    CKeyboardBridge bridge;
    int port = 0;

    BridgeWorld()
    {
        SetLogDir(folder.File("Log"));
        {
            Socket probe;
            port = probe.Port();
        }
        folder.Write("Keyboard.ini",
                     QStringLiteral("[TransEnable]\nEnable=1\nUDP=1\n[UDP]\nLocalPort=%1\n[TransCode]\nEnable=0\n").arg(port).toUtf8());
        bridge.SetPeerLink(&peers);
        bridge.LoadConfig(folder.File("Keyboard.ini"));
        bridge.OpenChannels();
        bridge.Start();
    }
    ~BridgeWorld()
    {
        bridge.CloseChannels();
        *GetLogDir() = savedLogDir;
    }
};

void BM_BareUdpRoundTrip(benchmark::State& state)
{
    Socket echo;
    Socket client;
    std::atomic<bool> done {false};
    std::thread echoer([&] {
        char buffer[64];
        while (!done) {
            sockaddr_in from {};
            const int n = echo.Receive(buffer, sizeof buffer, &from);
            if (n > 0)
                ::sendto(echo.Fd(), buffer, size_t(n), 0, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
    });
    char reply[64];
    for (auto _ : state) {
        client.SendTo(kLogin, sizeof kLogin, echo.Port());
        if (client.Receive(reply, sizeof reply) != sizeof kLogin)
            state.SkipWithError("no echo");
    }
    done = true;
    client.SendTo(kLogin, sizeof kLogin, echo.Port());
    echoer.join();
}
BENCHMARK(BM_BareUdpRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KeyboardLoginReply(benchmark::State& state)
{
    BridgeWorld world;
    Socket keyboard;
    char reply[16];
    for (auto _ : state) {
        keyboard.SendTo(kLogin, sizeof kLogin, world.port);
        if (keyboard.Receive(reply, sizeof reply) != 4 || reply[3] != 0x01)
            state.SkipWithError("no log-in reply");
    }
}
BENCHMARK(BM_KeyboardLoginReply)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CameraFrameQueued(benchmark::State& state)
{
    BridgeWorld world;
    Socket keyboard;
    tagPtzCommand cmd;
    for (auto _ : state) {
        keyboard.SendTo(kMove, sizeof kMove, world.port);
        const BenchClock::time_point deadline = BenchClock::now() + std::chrono::seconds(1);
        while (!world.bridge.GetQueue().PopLast(&cmd)) {
            if (BenchClock::now() > deadline) {
                state.SkipWithError("the record was not queued");
                break;
            }
        }
    }
}
BENCHMARK(BM_CameraFrameQueued)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
