#pragma once
// The TCP socket of a preview card's link (POSIX). No socket is -1.

// Closes the socket *socket holds (when it holds one) and makes a new blocking TCP socket with
// 10 MiB receive and send buffers (the kernel caps them at net.core.rmem_max / wmem_max) and
// receive and send time-outs of timeoutMs. False, and *socket -1, when none can be made.
bool CreatePreviewSocket(int* socket, int timeoutMs);
// Shuts the socket down both ways (a read pending on it returns at once), closes it and sets
// *socket to -1.
void ClosePreviewSocket(int* socket);
// Shuts the socket down both ways, leaving it open: a thread reading it returns from the read
// without the descriptor being reused under it.
void ShutdownPreviewSocket(int socket);
