// TCP client and listener channels over loopback.
#include "ChannelTestSupport.h"
#include "link/NetCommucate.h"
#include "platform/DeviceWait.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

using namespace channeltest;

// A listener and, once Connect ran, the accepted side of the connection as a channel.
struct Loopback {
    CNetCommucate listener;
    CNetCommucate client;
    // Holds a socket it was given by Attach. Its Close ends the connection, but its destructor
    // leaves such a socket open, so tests that need the peer to see an end call Close themselves.
    CNetCommucate server;
    int port = -1;

    // ListenOnFreePort reports the port it found; a constructor cannot ASSERT, so each test checks
    // that port is above 0 before using it.
    explicit Loopback(int backlog = 5) { port = ListenOnFreePort(listener, backlog); }

    // Connects the client and attaches the accepted socket to server.
    bool Connect(int receiveMs = 1000)
    {
        // One thread is enough for both ends: the kernel completes the handshake in the listener's
        // backlog, so the client's Connect returns before Accept is called.
        client.SetMode(0);
        client.SetTimeouts(2000, receiveMs, 1000);
        if (client.Connect("127.0.0.1", port) != 1)
            return false;
        const int s = listener.Accept(nullptr);
        server.SetMode(0);
        // Attach returns the socket number itself on success and -1 for a bad one. The socket is
        // then made blocking, so that a read waits for data up to its time-out.
        if (s < 0 || server.Attach(s) != s || server.SetBlockFlag(true) != 1)
            return false;
        // This has to follow Attach so that the time-outs reach the attached socket.
        server.SetTimeouts(2000, receiveMs, 1000);
        return true;
    }
};

TEST(channel_tcp, ClientAndAcceptedPeerExchangeBothWays)
{
    CNetCommucate listener;
    const int port = ListenOnFreePort(listener, 5);
    ASSERT_GT(port, 0);

    CNetCommucate client;
    client.SetMode(0);
    client.SetTimeouts(2000, 1000, 1000);
    ASSERT_EQ(1, client.Connect("127.0.0.1", port));

    // Filling the buffer with 'x' makes the comparison pass only if Accept writes the terminating
    // zero too. Sixteen bytes hold the longest dotted address, 15 characters and the zero.
    char ip[16];
    std::memset(ip, 'x', sizeof ip);
    const int s = listener.Accept(ip);
    ASSERT_GE(s, 0);
    EXPECT_STREQ("127.0.0.1", ip);

    CNetCommucate server;
    server.SetMode(0);
    ASSERT_EQ(s, server.Attach(s));
    ASSERT_EQ(1, server.SetBlockFlag(true));
    // Starts at 0, so the check below passes only if the option was really read as on; small
    // commands then leave without waiting to be merged.
    int nodelay = 0;
    socklen_t len = sizeof nodelay;
    ASSERT_EQ(0, ::getsockopt(s, IPPROTO_TCP, TCP_NODELAY, &nodelay, &len));
    EXPECT_NE(0, nodelay);

    EXPECT_EQ(7, client.SendData("request", 7, 3));
    char buf[64] = {};
    // A read returns what has arrived and does not wait to fill the buffer: 64 bytes are asked for
    // and 7 come back.
    EXPECT_EQ(7, server.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(std::string("request"), std::string(buf, 7));

    EXPECT_EQ(5, server.SendData("reply", 5, 3));
    EXPECT_EQ(5, client.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(std::string("reply"), std::string(buf, 5));
    EXPECT_EQ(1, server.Close());
}

TEST(channel_tcp, ConnectToAPortNobodyListensOnIsRefused)
{
    const int port = FreePort(SOCK_STREAM);
    ASSERT_GT(port, 0);
    // Compared again at the end, this count shows that a failed connect closes the socket it had
    // created.
    const int before = OpenDescriptorCount();
    CNetCommucate client;
    client.SetMode(0);
    client.SetTimeouts(5000, 1000, 1000);
    EXPECT_EQ(0, client.Connect("127.0.0.1", port));
    char buf[8];
    EXPECT_EQ(-1, client.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(-1, client.SendData("x", 1, 3));
    EXPECT_EQ(before, OpenDescriptorCount());
}

TEST(channel_tcp, ConnectNobodyAnswersFailsAfterTheConnectTimeout)
{
    // A listener whose backlog is full drops the handshake, like a host that is down.
    Loopback loop(0);
    ASSERT_GT(loop.port, 0);
    ASSERT_EQ(1, loop.client.Connect("127.0.0.1", loop.port));

    // Counted after the first client has connected, so only a socket left behind by the late one
    // could change it.
    const int before = OpenDescriptorCount();
    CNetCommucate late;
    late.SetMode(0);
    late.SetTimeouts(200, 200, 200);
    EXPECT_EQ(0, late.Connect("127.0.0.1", loop.port));
    EXPECT_EQ(before, OpenDescriptorCount());
}

TEST(channel_tcp, ReceiveFromASilentPeerEndsAfterTheReceiveTimeout)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_TRUE(loop.Connect(200));
    char buf[16];
    // A time-out gives -1, which keeps it apart from the 0 that means the peer has closed.
    EXPECT_EQ(-1, loop.client.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(-1, loop.server.ReadData(buf, sizeof buf, 3));  // time-outs set after Attach
    // The connection is still usable afterwards.
    EXPECT_EQ(2, loop.server.SendData("ok", 2, 3));
    EXPECT_EQ(2, loop.client.ReadData(buf, sizeof buf, 3));
}

TEST(channel_tcp, ReceiveNeverWritesPastTheBufferAndEndsWithZeroWhenThePeerCloses)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_TRUE(loop.Connect());
    const std::string sent(100, 'a');
    ASSERT_EQ(100, loop.server.SendData(sent.data(), 100, 3));
    // Closing right after the send must not lose data: the 100 bytes still arrive, in at least 7
    // reads of up to 16, and only then does a read return 0.
    loop.server.Close();

    char buf[32];
    // Reads are given 16 of the 32 bytes; the upper half must keep its '#' marks, or a read went
    // past its limit.
    std::memset(buf, '#', sizeof buf);
    int total = 0;
    int n;
    while ((n = loop.client.ReadData(buf, 16, 3)) > 0) {
        EXPECT_LE(n, 16);
        total += n;
        for (int i = 16; i < int(sizeof buf); ++i)
            ASSERT_EQ('#', buf[i]);
    }
    EXPECT_EQ(0, n);
    EXPECT_EQ(100, total);
    EXPECT_EQ(0, loop.client.ReadData(buf, 16, 3));
}

TEST(channel_tcp, ConnectingAgainClosesTheOldConnection)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_TRUE(loop.Connect());
    // There is no Close before this call and no Accept after it: Connect drops the old socket
    // itself, and the backlog takes the new connection.
    ASSERT_EQ(1, loop.client.Connect("127.0.0.1", loop.port));
    char buf[8];
    EXPECT_EQ(0, loop.server.ReadData(buf, sizeof buf, 3));  // the first connection ended
}

TEST(channel_tcp, AttachedSocketOutlivesTheChannel)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    // Connects directly instead of through loop.Connect, so that the accepted socket stays in the
    // test's hands and is not attached to loop.server.
    ASSERT_EQ(1, loop.client.Connect("127.0.0.1", loop.port));
    const int s = loop.listener.Accept(nullptr);
    ASSERT_GE(s, 0);
    {
        CNetCommucate borrowed;
        borrowed.SetMode(0);
        ASSERT_EQ(s, borrowed.Attach(s));
    }
    EXPECT_EQ(1, CNetCommucate::IsSocketAlive(s));
    EXPECT_EQ(2, ::send(s, "hi", 2, MSG_NOSIGNAL));
    char buf[8];
    EXPECT_EQ(2, loop.client.ReadData(buf, sizeof buf, 3));
    ::close(s);

    CNetCommucate other;
    EXPECT_EQ(-1, other.Attach(s));  // closed now
    EXPECT_EQ(-1, other.Attach(-1));
}

// The device wait's turns, taking none.
class ChannelIdleWaitHook : public platform::IDeviceWaitHook {
public:
    void Waiting(const char*, int) override {}
    void WaitEnded() override {}
};

// A receive that takes the device wait's turns waits in the socket a slice at a time; the socket
// has its own receive time-out back for a receive without them, and an attached one goes back to
// its owner with the time-out it came with.
TEST(channel_tcp, AReceiveInTheWaitsTurnsLeavesTheSocketItsOwnTimeOut)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_EQ(1, loop.client.Connect("127.0.0.1", loop.port));
    const int s = loop.listener.Accept(nullptr);
    ASSERT_GE(s, 0);
    // At 0.7 seconds this differs from the other time-outs in these tests, so reading back 700000
    // microseconds means the owner's own value.
    const timeval own {0, 700000};
    ASSERT_EQ(0, ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &own, sizeof own));
    const auto receiveTimeout = [s] {
        timeval tv {};
        socklen_t len = sizeof tv;
        ::getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, &len);
        return tv.tv_sec * 1000000 + tv.tv_usec;
    };
    // Must outlive its registration, which is why the hook is set back to null before the end of
    // the test.
    ChannelIdleWaitHook hook;
    char buf[8];
    {
        CNetCommucate borrowed;
        borrowed.SetMode(0);
        ASSERT_EQ(s, borrowed.Attach(s));
        // The plain read in the middle checks that the value is back after a read in slices. The
        // last read is in slices again, so the channel's destructor is left to restore the
        // time-out for the check after the block.
        for (const bool turns : {true, false, true}) {
            platform::SetDeviceWaitHook(turns ? &hook : nullptr);
            ASSERT_EQ(2, loop.client.SendData("hi", 2, 0));
            EXPECT_EQ(2, borrowed.ReadData(buf, sizeof buf, 0));
            if (!turns)
                EXPECT_EQ(receiveTimeout(), 700000);
        }
        platform::SetDeviceWaitHook(nullptr);
    }
    EXPECT_EQ(receiveTimeout(), 700000);
    ::close(s);
}

TEST(channel_tcp, OperationsOutsideTheirModeOrConnectionReturnTheirFailureValues)
{
    struct Case {
        int mode;
        int read, send, receiveFrom, sendTo;
    };
    // The failure value depends on the mode: a send gives -1 in TCP mode but 0 in the others, and
    // SendTo gives -1 only in UDP mode.
    const Case cases[] = {
        {0, -1, -1, -1, 0},  // TCP, never connected
        {1, -1, 0, -1, 0},   // serial port closed
        {2, -1, 0, -1, -1},  // UDP without a socket
        {7, -1, 0, -1, 0},   // no such mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CNetCommucate ch;
        ch.SetMode(c.mode);
        char buf[8];
        EXPECT_EQ(c.read, ch.ReadData(buf, sizeof buf, 3));
        EXPECT_EQ(c.send, ch.SendData("x", 1, 3));
        EXPECT_EQ(c.receiveFrom, ch.ReceiveFrom(buf, sizeof buf, 3));
        EXPECT_EQ(c.sendTo, ch.SendTo("x", 1, 3));
        // Close reports 1 even when nothing is open, and a second call changes nothing.
        EXPECT_EQ(1, ch.Close());
        EXPECT_EQ(1, ch.Close());
        EXPECT_EQ(-1, ch.Accept(nullptr));
    }

    // A connected TCP channel still refuses the UDP calls.
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_TRUE(loop.Connect());
    char buf[8];
    EXPECT_EQ(0, loop.client.SendTo("x", 1, 3));
    EXPECT_EQ(-1, loop.client.ReceiveFrom(buf, sizeof buf, 3));
}

// Restores the ignored SIGPIPE of the test program when the test ends.
struct DefaultSigpipe {
    // With the signal ignored, a send that raised it would go unnoticed; under the default action
    // it would end the test program.
    DefaultSigpipe() { std::signal(SIGPIPE, SIG_DFL); }
    ~DefaultSigpipe() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST(channel_tcp, SendingToAPeerThatHasGoneFailsWithoutKillingTheProgram)
{
    Loopback loop;
    ASSERT_GT(loop.port, 0);
    ASSERT_TRUE(loop.Connect());
    loop.server.Close();

    DefaultSigpipe sigpipe;
    int result = 0;
    // The first sends after the peer's close may still succeed, since the kernel accepts the bytes
    // before the peer's reset arrives. The loop allows up to 200 tries 5 ms apart, about one
    // second.
    for (int i = 0; i < 200 && result >= 0; ++i) {
        result = loop.client.SendData("ping", 4, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(-1, result);
}

TEST(channel_tcp, ListeningAgainOnAPortJustUsedSucceeds)
{
    int port;
    {
        Loopback loop;
        port = loop.port;
        ASSERT_GT(port, 0);
        ASSERT_TRUE(loop.Connect());
        // The side that closes first keeps the port in its closing wait.
        loop.server.Close();
        char buf[4];
        // Reading the end of the stream before closing the client ensures that the server's side
        // closed first, which leaves the closing wait on the listening port.
        EXPECT_EQ(0, loop.client.ReadData(buf, sizeof buf, 3));
        loop.client.Close();
        loop.listener.CloseListen();
        EXPECT_EQ(-1, loop.listener.Accept(nullptr));
        EXPECT_EQ(1, loop.listener.Listen(port, 5));

        CNetCommucate second;
        EXPECT_EQ(0, second.Listen(port, 5));  // still only one listener per port
    }
    CNetCommucate again;
    EXPECT_EQ(1, again.Listen(port, 5));  // the destructor released the listener
}

TEST(channel_tcp, CloseListenFromAnotherThreadEndsAPendingAccept)
{
    CNetCommucate listener;
    ASSERT_GT(ListenOnFreePort(listener, 5), 0);
    // The async policy forces a thread of its own; a deferred call would run only inside get(),
    // after CloseListen, and would never be pending.
    auto accepted = std::async(std::launch::async, [&] { return listener.Accept(nullptr); });
    // Gives the thread time to block in Accept, so that CloseListen has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    listener.CloseListen();
    EXPECT_EQ(-1, accepted.get());
}

}  // namespace
