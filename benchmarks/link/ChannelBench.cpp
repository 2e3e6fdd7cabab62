// Round trip of a 64-byte request and its reply over loopback TCP: through two channels
// (client and accepted peer) and, for comparison, through two bare sockets.
#include "link/NetCommucate.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Both benchmarks use this size, which keeps their medians comparable.
constexpr int kMessage = 64;

// Binds to port 0, so the system picks a free port, and reads the choice back. The port is no
// longer held once the socket is closed, so another program can take it before the caller listens.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Reads exactly n bytes through read(buf, size); false when the stream ended.
template <typename ReadFn>
bool ReadExactly(ReadFn read, char* buf, int n)
{
    for (int got = 0; got < n;) {
        // TCP may deliver a message in pieces: if the first read returns 40 of 64 bytes, the next
        // asks for 24 at offset 40.
        const int r = read(buf + got, n - got);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

void BM_ChannelRoundTrip(benchmark::State& state)
{
    CNetCommucate listener;
    int port = 0;
    // Tries up to 20 ports, since one may be taken between FreePort and Listen. A port still 0
    // afterwards means that none worked.
    for (int i = 0; i < 20 && port == 0; ++i) {
        port = FreePort();
        if (listener.Listen(port, 5) != 1)
            port = 0;
    }
    CNetCommucate client;
    client.SetMode(0);
    if (port == 0 || client.Connect("127.0.0.1", port) != 1) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const int s = listener.Accept(nullptr);
    // The thread gets the accepted socket by value and wraps it in a channel of its own, so the
    // two threads share no channel object.
    std::thread echo([s] {
        CNetCommucate peer;
        peer.SetMode(0);
        peer.Attach(s);
        peer.SetBlockFlag(true);
        char buf[kMessage];
        while (ReadExactly([&](char* b, int n) { return peer.ReadData(b, n, 3); }, buf, kMessage))
            peer.SendData(buf, kMessage, 3);
        peer.Close();
    });

    char request[kMessage] = {1, 2, 3};
    char reply[kMessage];
    for (auto _ : state) {
        client.SendData(request, kMessage, 3);
        if (!ReadExactly([&](char* b, int n) { return client.ReadData(b, n, 3); }, reply, kMessage)) {
            state.SkipWithError("echo ended");
            // Leaves the loop rather than the function: the echo thread must still be joined, as
            // destroying a joinable std::thread ends the program.
            break;
        }
    }
    // The echo loop ends only when a read returns zero or less, so the client closes before the
    // join.
    client.Close();
    echo.join();
}

void BM_BareSocketRoundTrip(benchmark::State& state)
{
    const int lfd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(lfd, reinterpret_cast<sockaddr*>(&a), &len);
    ::listen(lfd, 5);
    const int cfd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(cfd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    // The connection already waits in the listen queue, so one thread can connect and then accept.
    const int s = ::accept(lfd, nullptr, nullptr);
    std::thread echo([s] {
        char buf[kMessage];
        while (ReadExactly([&](char* b, int n) { return int(::recv(s, b, size_t(n), 0)); }, buf, kMessage))
            ::send(s, buf, kMessage, MSG_NOSIGNAL);
        ::close(s);
    });

    char request[kMessage] = {1, 2, 3};
    char reply[kMessage];
    for (auto _ : state) {
        ::send(cfd, request, kMessage, MSG_NOSIGNAL);
        if (!ReadExactly([&](char* b, int n) { return int(::recv(cfd, b, size_t(n), 0)); }, reply, kMessage)) {
            state.SkipWithError("echo ended");
            break;
        }
    }
    ::shutdown(cfd, SHUT_RDWR);
    ::close(cfd);
    // The shutdown makes the blocking recv in the echo thread return 0, which ends its loop;
    // joining before it would wait forever.
    echo.join();
    ::close(lfd);
}

}  // namespace

// Repetitions give the median of each; compare the two medians.
BENCHMARK(BM_BareSocketRoundTrip)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
// Real time is used because half of each round trip runs in the echo thread, which this thread's
// processor time leaves out.
BENCHMARK(BM_ChannelRoundTrip)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

BENCHMARK_MAIN();
