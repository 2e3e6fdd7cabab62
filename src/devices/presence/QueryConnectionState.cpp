#include "devices/presence/QueryConnectionState.h"

#include <arpa/inet.h>
#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct Library {
    std::mutex lock;
    int nServer = -1;
    unsigned short nServerPort = 0;
    int nClient = -1;
    void* pWindow = nullptr;
    int bOnline = 0;
    REMOTE_MESSAGE_CALLBACK pfnCallback = nullptr;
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

}  // namespace

int InitializeUDPServer(unsigned short nPort)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    CloseSocket(lib.nServer);
    lib.nServerPort = 0;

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
    return 0;
}

void UnInitializeUDPServer()
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    CloseSocket(lib.nServer);
    lib.nServerPort = 0;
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
}

MessageCtrData* SendToSever(const char*, unsigned short, const char*)
{
    return nullptr;
}

void DisconnectFromServer()
{
}

void Remote_MessageCallback(void* pWindow, int bOnline, REMOTE_MESSAGE_CALLBACK pfnCallback)
{
    Library& lib = Lib();
    std::lock_guard<std::mutex> guard(lib.lock);
    lib.pWindow = pWindow;
    lib.bOnline = bOnline;
    lib.pfnCallback = pfnCallback;
}
