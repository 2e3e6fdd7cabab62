/*
 * Decides whether a configured local port can be used, by a trial bind on a throwaway UDP socket,
 * and ends the keyboard threads.
 */
#include "matrix/keyboard/KeyboardNetwork.h"

#include "app/Log.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

int UsableLocalPort(int nPort, const char* szWhat)
{
    if (nPort <= 0 || nPort >= 1024)
        return nPort;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nPort;
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(nPort));
    // Only EACCES counts as refused: a port merely in use is returned unchanged. errno is read
    // before close, which could overwrite it.
    const bool refused = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 && errno == EACCES;
    ::close(fd);
    if (!refused)
        return nPort;
    WriteLog(GetLogDir(), 0, "Keyboard network: local port %d of %s may not be bound by this program; the system picks one",
             nPort, szWhat);
    return 0;
}

void EndKeyboardThread(ThreadHandle* phThread, unsigned nMs)
{
    EndThreadWhileWaiting(phThread, nMs, nullptr);
}
