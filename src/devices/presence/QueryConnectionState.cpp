#include "devices/presence/QueryConnectionState.h"

#include "platform/DeviceWait.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Every datagram of the exchange starts with this word; the rest is one of the texts below.
constexpr char kMagic[] = "TESSALY-PRESENCE ";
constexpr size_t kMaxDatagram = 64;
constexpr int kServerPollMs = 100;

struct Library {
    std::mutex lock;
    int nServer = -1;
    unsigned short nServerPort = 0;
    int nClient = -1;
    void* pWindow = nullptr;
    int bOnline = 0;
    REMOTE_MESSAGE_CALLBACK pfnCallback = nullptr;
    std::jthread server;  // answers while the server socket is open
    // Held by a question for its whole wait (one at a time on the client socket), and by whoever
    // closes that socket; never taken while `lock` is held.
    std::mutex question;
    std::atomic<int> nAnswerMs{1000};
};

Library& Lib()
{
    static Library lib;
    return lib;
}

void CloseSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The text of a datagram of the exchange; empty for anything else (too long, another magic).
std::string PayloadOf(const char* data, ssize_t size)
{
    const size_t magic = sizeof(kMagic) - 1;
    if (size <= static_cast<ssize_t>(magic) || static_cast<size_t>(size) > kMaxDatagram ||
        std::memcmp(data, kMagic, magic) != 0)
        return {};
    return std::string(data + magic, static_cast<size_t>(size) - magic);
}

void SendText(int fd, const sockaddr_in& to, const std::string& text)
{
    const std::string datagram = kMagic + text;
    ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

std::string AddressText(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return text;
}

// The server's thread: "query" is answered with the online state, "kill" handed to the window's
// callback and answered with 4 once it took it. The lock is never held across the callback (the
// window may call the library meanwhile).
void ServeRequests(std::stop_token stop, int fd)
{
    Library& lib = Lib();
    char buffer[kMaxDatagram + 1];
    while (!stop.stop_requested()) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, kServerPollMs) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t size =
            ::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        const std::string request = size > 0 ? PayloadOf(buffer, size) : std::string();
        if (request == "query") {
            int online = 0;
            {
                std::lock_guard<std::mutex> guard(lib.lock);
                online = lib.bOnline;
            }
            SendText(fd, from, "answer " + std::to_string(online ? 1 : 0));
        } else if (request == "kill") {
            void* window = nullptr;
            REMOTE_MESSAGE_CALLBACK callback = nullptr;
            {
                std::lock_guard<std::mutex> guard(lib.lock);
                window = lib.pWindow;
                callback = lib.pfnCallback;
            }
            const std::string sender = AddressText(from);
            MessageCtrData message;
            message.nType = 3;
            message.pszText = sender.c_str();
            if (callback && callback(window, &message))
                SendText(fd, from, "answer 4");
        }
    }
}

}  // namespace

namespace {

// Stops the server's thread and closes its socket; the thread is joined without the lock, which
// it takes to answer.
void StopServer(Library& lib)
{
    std::jthread server;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        server = std::move(lib.server);
    }
    if (server.joinable()) {
        server.request_stop();
        server.join();
    }
    std::lock_guard<std::mutex> guard(lib.lock);
    CloseSocket(lib.nServer);
    lib.nServerPort = 0;
}

}  // namespace

int InitializeUDPServer(unsigned short nPort)
{
    Library& lib = Lib();
    StopServer(lib);
    std::lock_guard<std::mutex> guard(lib.lock);

    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    // No SO_REUSEADDR: a second client on this machine must not share the port, or the other
    // clients' questions would reach one of the two at random.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(nPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    lib.nServer = fd;
    lib.nServerPort = nPort;
    lib.server = std::jthread(ServeRequests, fd);
    return 0;
}

void UnInitializeUDPServer()
{
    StopServer(Lib());
}

unsigned short GetUDPServerPort()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.nServerPort;
}

int InitializeUDPClient()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    if (lib.nClient >= 0)
        return 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    lib.nClient = fd;
    return 0;
}

void UnInitializeUDPClient()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> asking(lib.question);
    std::lock_guard<std::mutex> guard(lib.lock);
    CloseSocket(lib.nClient);
}

bool IsUDPClientInitialized()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    return lib.nClient >= 0;
}

void StartClientRecvThread()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> asking(lib.question);
    std::lock_guard<std::mutex> guard(lib.lock);
    if (lib.nClient < 0)
        return;
    char buffer[kMaxDatagram + 1];
    while (::recv(lib.nClient, buffer, sizeof(buffer), MSG_DONTWAIT) >= 0) {
    }
}

void SetPresenceAnswerTime(int ms)
{
    Lib().nAnswerMs = ms > 0 ? ms : 1;
}

MessageCtrData* SendToSever(const char* pszIp, unsigned short nPort, const char* pszMessage)
{
    thread_local MessageCtrData answer;
    thread_local std::string answerText;
    if (!pszIp || !pszMessage)
        return nullptr;
    const std::string message = pszMessage;
    if (message != "query" && message != "kill")
        return nullptr;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(nPort);
    if (::inet_pton(AF_INET, pszIp, &to.sin_addr) != 1)
        return nullptr;
    Library& lib = Lib();
    // Made from a turn of the wait hook, inside a question that waits on this thread: that one
    // holds the question lock below us on the stack.
    if (platform::DeviceCallWaiting())
        return nullptr;
    // One question at a time on the client socket: its answer is the next datagram of that server.
    std::lock_guard<std::mutex> asking(lib.question);
    int fd = -1;
    {
        std::lock_guard<std::mutex> guard(lib.lock);
        fd = lib.nClient;
    }
    if (fd < 0)
        return nullptr;
    SendText(fd, to, message);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lib.nAnswerMs.load());
    char buffer[kMaxDatagram + 1];
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &to.sin_addr, host, sizeof(host));
    const std::string server = std::string(host) + ":" + std::to_string(ntohs(to.sin_port));
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd waiting{fd, POLLIN, 0};
        if (platform::PollDevice(&waiting, 1, static_cast<int>(left), server.c_str()) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        const ssize_t size =
            ::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
        // Only that server's answer counts; a garbled one is no answer.
        if (size <= 0 || from.sin_addr.s_addr != to.sin_addr.s_addr || from.sin_port != to.sin_port)
            continue;
        const std::string text = PayloadOf(buffer, size);
        int type = -1;
        if (text == "answer 0")
            type = 0;
        else if (text == "answer 1")
            type = 1;
        else if (text == "answer 4")
            type = 4;
        if (type < 0)
            continue;
        answerText = AddressText(from);
        answer.nType = type;
        answer.pszText = answerText.c_str();
        return &answer;
    }
}

void DisconnectFromServer()
{
    // Nothing is held open towards the other clients; answers still on their way are dropped.
    StartClientRecvThread();
}

void Remote_MessageCallback(void* pWindow, int bOnline, REMOTE_MESSAGE_CALLBACK pfnCallback)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.pWindow = pWindow;
    lib.bOnline = bOnline;
    lib.pfnCallback = pfnCallback;
}
