/*
 * Makes and ends the TCP socket of a preview link, with -1 in the caller's variable marking that
 * it holds none.
 */
#include "cameras/PreviewSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int kBufferBytes = 10 * 1024 * 1024;

}  // namespace

bool CreatePreviewSocket(int* socket, int timeoutMs)
{
    // Closing resets *socket to -1, so a failure below leaves no stale descriptor behind.
    if (*socket >= 0)
        ClosePreviewSocket(socket);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int bytes = kBufferBytes;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    timeval timeout{};
    // Split into whole seconds and microseconds: 2500 ms gives 2 s and 500000 us. A time-out of 0
    // would mean waiting without limit.
    timeout.tv_sec = timeoutMs / 1000;
    timeout.tv_usec = (timeoutMs % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    *socket = fd;
    return true;
}

void ClosePreviewSocket(int* socket)
{
    if (*socket < 0)
        return;
    ShutdownPreviewSocket(*socket);
    ::close(*socket);
    *socket = -1;
}

void ShutdownPreviewSocket(int socket)
{
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}
