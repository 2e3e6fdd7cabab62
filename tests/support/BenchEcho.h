#pragma once
// The yardstick of the device benchmarks: the round trip of one byte over a loopback TCP
// connection with Nagle off, measured in the same run as the figure it judges.

#include "support/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// A TCP socket listening on a free loopback port, and that port's address in *addr.
inline int ListenOnLoopback(sockaddr_in* addr)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    *addr = sockaddr_in{};
    addr->sin_family = AF_INET;
    addr->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(*addr);
    ::bind(server, reinterpret_cast<sockaddr*>(addr), sizeof(*addr));
    ::listen(server, 1);
    ::getsockname(server, reinterpret_cast<sockaddr*>(addr), &len);
    return server;
}

// One echo per benchmark iteration; each round trip in microseconds is appended to *micros.
inline void MeasureLoopbackEcho1Byte(benchmark::State& state, std::vector<double>* micros)
{
    sockaddr_in addr{};
    const int server = ListenOnLoopback(&addr);
    std::thread echo([server] {
        const int peer = ::accept(server, nullptr, nullptr);
        const int one = 1;
        ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        char b;
        while (::recv(peer, &b, 1, 0) == 1 && ::send(peer, &b, 1, MSG_NOSIGNAL) == 1) {
        }
        ::close(peer);
    });
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    char b = 'x';
    for (auto _ : state) {
        const BenchClock::time_point start = BenchClock::now();
        if (::send(client, &b, 1, 0) != 1 || ::recv(client, &b, 1, 0) != 1)
            state.SkipWithError("echo failed");
        micros->push_back(MicrosSince(start));
    }
    ::close(client);
    echo.join();
    ::close(server);
}

}  // namespace testsupport
