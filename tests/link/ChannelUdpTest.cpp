// UDP endpoint and UDP server channels over loopback.
#include "ChannelTestSupport.h"
#include "link/NetCommucate.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace channeltest;

// A receive on an endpoint never waits, so poll it until the datagram has come through.
int ReceiveWithin(CNetCommucate& ch, char* buf, int size, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int n;
    // Stops at the first result that is not negative, so an empty datagram (0) counts as received;
    // at the deadline the last negative result is returned.
    while ((n = ch.ReceiveFrom(buf, size, 3)) < 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return n;
}

// A UDP server on a free port and an endpoint sending to it; port -1 when either failed.
struct UdpPair {
    CNetCommucate server;
    CNetCommucate client;
    int port = -1;

    UdpPair()
    {
        server.SetMode(2);
        client.SetMode(2);
        // The server opens first because the client needs its port number as destination.
        port = OpenUdpServerOnFreePort(server);
        if (port > 0 && client.OpenUdp("127.0.0.1", port, 0) != 1)
            port = -1;
    }
};

TEST(channel_udp, ServerAnswersTheSenderOfTheLastDatagram)
{
    UdpPair udp;
    ASSERT_GT(udp.port, 0);
    CNetCommucate& server = udp.server;
    CNetCommucate& client = udp.client;
    EXPECT_EQ(4, client.SendTo("ping", 4, 3));

    char buf[64] = {};
    // The server's receive waits for the datagram, so it can be called directly; only the client
    // side needs ReceiveWithin.
    ASSERT_EQ(4, server.ReceiveFrom(buf, sizeof buf, 3));
    EXPECT_EQ(std::string("ping"), std::string(buf, 4));
    // No address is passed: the reply goes to whoever sent the datagram just received, so this
    // must follow the receive.
    EXPECT_EQ(4, server.SendTo("pong", 4, 3));

    ASSERT_EQ(4, ReceiveWithin(client, buf, sizeof buf, 2000));
    EXPECT_EQ(std::string("pong"), std::string(buf, 4));

    // An empty datagram is a datagram, not a closed socket.
    EXPECT_EQ(0, client.SendTo("", 0, 3));
    // 0 is the length of the datagram, while a failed receive gives -1.
    EXPECT_EQ(0, server.ReceiveFrom(buf, sizeof buf, 3));
    server.CloseSocket();
}

TEST(channel_udp, EndpointReceiveWithNothingQueuedFailsAtOnce)
{
    CNetCommucate client;
    client.SetMode(2);
    client.SetTimeouts(3000, 0, 3000);  // no receive limit: a waiting receive would never end
    ASSERT_EQ(1, client.OpenUdp("127.0.0.1", FreePort(SOCK_DGRAM), 0));
    char buf[16];
    EXPECT_EQ(-1, client.ReceiveFrom(buf, sizeof buf, 3));
}

TEST(channel_udp, EndpointResolvesItsHostAndRefusesOneThatDoesNot)
{
    CNetCommucate client;
    client.SetMode(2);
    // Opening a UDP endpoint exchanges no packets, so nothing needs to listen on the port.
    EXPECT_EQ(1, client.OpenUdp("localhost", 9, 0));
    EXPECT_EQ(0, client.OpenUdp("", 9, 0));
    EXPECT_EQ(0, client.OpenUdp(nullptr, 9, 0));
    char buf[4];
    EXPECT_EQ(-1, client.ReceiveFrom(buf, sizeof buf, 3));
}

TEST(channel_udp, ServerReceiveEndsWhenAnotherThreadCloses)
{
    struct Case {
        const char* name;
        std::function<void(CNetCommucate&)> close;
    };
    const Case cases[] = {
        {"CloseSocket", [](CNetCommucate& ch) { ch.CloseSocket(); }},
        {"Close", [](CNetCommucate& ch) { ch.Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetCommucate server;
        server.SetMode(2);
        const int port = OpenUdpServerOnFreePort(server);
        ASSERT_GT(port, 0);

        // The worker uses server by reference; get() below waits for it to finish before server
        // goes out of scope.
        auto received = std::async(std::launch::async, [&] {
            char buf[64];
            return server.ReceiveFrom(buf, sizeof buf, 3);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it block
        c.close(server);
        EXPECT_EQ(-1, received.get());

        // The socket is gone and its port free again.
        char buf[8];
        // A receive after the close must report failure too, not just the one that was
        // interrupted.
        EXPECT_EQ(-1, server.ReceiveFrom(buf, sizeof buf, 3));
        CNetCommucate next;
        next.SetMode(2);
        // Binding the same number again succeeds only once the closed server has let go of it.
        EXPECT_EQ(1, next.OpenUdpServer(port, 3, 100));
        next.CloseSocket();
    }
}

TEST(channel_udp, ServerReceiveHonoursTimeoutsSetAfterOpening)
{
    CNetCommucate server;
    server.SetMode(2);
    ASSERT_GT(OpenUdpServerOnFreePort(server), 0);
    // The middle value is the receive limit. Nothing is ever sent here, so the receive has to end
    // by itself after about 150 ms.
    server.SetTimeouts(3000, 150, 3000);
    char buf[16];
    EXPECT_EQ(-1, server.ReceiveFrom(buf, sizeof buf, 3));
    server.CloseSocket();
}

TEST(channel_udp, DatagramLongerThanTheBufferIsRefusedWithoutOverrun)
{
    UdpPair udp;
    ASSERT_GT(udp.port, 0);
    CNetCommucate& server = udp.server;
    CNetCommucate& client = udp.client;
    const std::string big(100, 'b');
    ASSERT_EQ(100, client.SendTo(big.data(), 100, 3));
    ASSERT_EQ(3, client.SendTo("end", 3, 3));
    char buf[32];
    // Only the first 16 of the 32 bytes are offered to the receive; the '#' marks in bytes 16 to
    // 31 show whether it wrote past them.
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(-1, server.ReceiveFrom(buf, 16, 3));
    for (int i = 16; i < int(sizeof buf); ++i)
        ASSERT_EQ('#', buf[i]);
    // The rest of the 100-byte datagram is dropped, not queued: this call gets the 3 bytes of
    // "end" and no leftover 'b'.
    EXPECT_EQ(3, server.ReceiveFrom(buf, 16, 3));  // the next datagram is whole
    server.CloseSocket();
}

TEST(channel_udp, ServerPortIsFreeAgainAfterReopeningOrDestruction)
{
    int port;
    {
        CNetCommucate server;
        server.SetMode(2);
        port = OpenUdpServerOnFreePort(server);
        ASSERT_GT(port, 0);
        // The object still holds this port, so it must give up its old socket before binding
        // again.
        EXPECT_EQ(1, server.OpenUdpServer(port, 3, 100));  // the same object opens it again
        EXPECT_EQ(-1, server.SendTo("x", 1, 3));  // no sender known yet
    }
    CNetCommucate next;
    next.SetMode(2);
    // The first server was never closed explicitly; leaving its block destroyed it, and that alone
    // must have freed the port.
    EXPECT_EQ(1, next.OpenUdpServer(port, 3, 100));
    CNetCommucate third;
    EXPECT_EQ(0, third.OpenUdpServer(port, 3, 100));  // one server per port
    next.CloseSocket();
}

}  // namespace
