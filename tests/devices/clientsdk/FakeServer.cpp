/*
 * Runs a loopback TCP server on a thread of its own, which cuts the incoming bytes into messages
 * and sends back what the script returns for them. The constructor settles the port before it
 * starts the thread, so a test can connect as soon as it holds the object. Run serves connections
 * one after another, and both of its waits go through WaitReadable, which is how the destructor's
 * stop request gets it to end. The script is called on the server's thread, so what it captures
 * has to outlive this object.
 */
#include "FakeServer.h"

#include "devices/clientsdk/ClientSdkWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits for fd to become readable, waking up now and then to see whether to stop.
bool WaitReadable(int fd, const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms limit bounds how long a stop request goes unnoticed. A hang-up also makes poll
        // return above 0, and the accept or read that follows then sees it.
        if (::poll(&p, 1, 20) > 0)
            return true;
    }
    return false;
}

}  // namespace

FakeServer::FakeServer(Script script) : m_script(std::move(script))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind picks a free one and getsockname reads back which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listen, 4);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

FakeServer::~FakeServer()
{
    // The thread must have ended before the socket is closed, as it polls that descriptor.
    m_thread.request_stop();
    m_thread.join();
    ::close(m_listen);
}

std::string FakeServer::Received() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

void FakeServer::Run(std::stop_token stop)
{
    while (WaitReadable(m_listen, stop)) {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string pending;
        int n = 0;
        while (WaitReadable(fd, stop)) {
            char buf[4096];
            const ssize_t got = ::read(fd, buf, sizeof(buf));
            if (got <= 0)
                break;
            pending.append(buf, static_cast<size_t>(got));
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_received.append(buf, static_cast<size_t>(got));
            }
            // One read may bring several messages or part of one; a part waits in pending for the
            // next read.
            for (;;) {
                std::string message;
                size_t consumed = 0;
                const clientsdk::wire::Cut cut = clientsdk::wire::CutFrame(pending, &message, &consumed);
                if (cut == clientsdk::wire::Cut::Incomplete)
                    break;
                // Consuming everything keeps the loop from cutting the same unframed bytes again
                // and again.
                if (cut == clientsdk::wire::Cut::Garbage) {
                    message = pending;
                    consumed = pending.size();
                }
                pending.erase(0, consumed);
                const std::string reply = m_script(n++, message);
                if (!reply.empty())
                    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        }
        ::close(fd);
    }
}
