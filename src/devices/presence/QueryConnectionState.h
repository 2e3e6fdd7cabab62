#pragma once
// The presence library: every operator client runs a small UDP server that other clients of the
// LAN ask whether it holds the processor, and a client with which it asks them.
//
// The exchange is a protocol of our own (docs/presence-protocol.md): one datagram asks ("query" or
// "kill"), one datagram answers. The server answers on a thread of its own; a client's question
// waits for its answer a bounded time.
//
// Any thread may call.

// An answer or a request of another client: 1 the other client holds the device, 3 it asks this
// client to let go, 4 it has let go; pszText names the other client.
struct MessageCtrData {
    int nType = 0;
    const char* pszText = nullptr;
};

// Called on the library's own thread with the window given to Remote_MessageCallback and a
// message received. TRUE (nonzero) when the window took it.
typedef int (*REMOTE_MESSAGE_CALLBACK)(void* pWindow, MessageCtrData* pMessage);

// Takes the UDP port on every address of the machine for the server (a server taken before is
// given back first). 0 when the port is taken; otherwise the system's error number (EADDRINUSE
// when another program, often a second client on this machine, holds the port).
int InitializeUDPServer(unsigned short nPort);
void UnInitializeUDPServer();
// The server's port, 0 while it has none.
unsigned short GetUDPServerPort();

// The socket with which this client asks the others: 0, or the system's error number.
int InitializeUDPClient();
void UnInitializeUDPClient();
bool IsUDPClientInitialized();
// Drops answers that came too late for the questions they answered.
void StartClientRecvThread();

// Asks the other client's server ("query" or "kill"); the answer, or null when none came within the
// answer time (anything but an answer of that server is ignored meanwhile). The record and its
// text (the server's address) stay valid on this thread until its next call.
MessageCtrData* SendToSever(const char* pszIp, unsigned short nPort, const char* pszMessage);
// How long SendToSever waits for an answer: 1000 ms unless set (tests make it short).
void SetPresenceAnswerTime(int ms);
void DisconnectFromServer();

// The window that receives what other clients send, the online state the server answers with
// (1 this client holds the device) and the callback that hands messages to the window: a "kill"
// reaches it as type 3 naming the sender's address, on the server's thread; the sender is told
// 4 (let go) only when the callback returned nonzero.
void Remote_MessageCallback(void* pWindow, int bOnline, REMOTE_MESSAGE_CALLBACK pfnCallback);
