#pragma once
// The one channel through which the program talks to devices and peers that no vendor
// library serves: TCP client, TCP listener, UDP endpoint, UDP server or serial port.
//
// Usual use: construct, SetMode, SetTimeouts, open, send, receive, Close. Results are byte
// counts, 1/0 or -1; the channel shows and logs nothing, the caller decides what a failure
// means. One thread uses an object at a time, except that another thread may end a
// receive pending on it with CloseSocket or Close (the receive then returns -1).

#include "link/nComm.h"

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

class CNetCommucate {
public:
    enum { ModeTcp = 0, ModeSerial = 1, ModeUdp = 2 };

    CNetCommucate();
    // Closes what this object opened itself; a socket handed over by Attach stays open.
    virtual ~CNetCommucate();
    CNetCommucate(const CNetCommucate&) = delete;
    CNetCommucate& operator=(const CNetCommucate&) = delete;

    // 0 TCP, 1 serial, 2 UDP: the transport of ReadData, SendData, ReceiveFrom, SendTo and
    // Close. Call it first; nothing is opened or closed. Until then the channel is TCP.
    void SetMode(int nMode);
    // Milliseconds (0: no limit for receive and send). Reaches an open socket and an open
    // serial port at once (the port then ends a read only on its total time: 1 ms a byte
    // plus the receive value); stored for the sockets opened later. Returns 1.
    int SetTimeouts(int nConnectMs, int nReceiveMs, int nSendMs);

    // TCP client; 1 connected, 0 failed (no socket stays open). Refused connections fail at once.
    int Connect(const char* szIP, int nPort);
    // UDP endpoint sending to host:port from local port (0: any); the socket never waits,
    // so ReceiveFrom returns -1 at once when nothing has arrived. 1 open, 0 failed.
    int OpenUdp(const char* szHost, int nRemotePort, int nLocalPort);
    // Serial port COM n, 8 data bits, no parity, one stop bit. Nonzero when opened and set.
    int OpenSerial(int nCom, int nBaud, int nUnused);
    // Note the order: parity before data bits (CnComm::OpenEx takes data bits first).
    int OpenSerialEx(int nCom, int nBaud, int nParity, int nDataBits, int nStopBits);
    // UDP server bound to the local port; its receives wait without limit until SetTimeouts
    // is called after it opened. Its owner ends it with CloseSocket. 1 bound, 0 failed.
    int OpenUdpServer(int nLocalPort, int nUnused1, int nUnused2);
    // TCP listener on the port; 1 listening, 0 failed.
    int Listen(int nPort, int nBacklog);
    // Waits for one client; the accepted socket, or -1. szIP (16 bytes or more, or null)
    // receives the client's address as dotted text. Hand the socket to a new channel with
    // Attach, SetMode(0) and SetBlockFlag(true).
    int Accept(char* szIP);
    // Takes a connected socket as this channel's connection without owning it; the socket,
    // or -1 when it is not usable. Whether it blocks and its time-outs are read as it is taken;
    // change them through this channel afterwards (SetBlockFlag, SetTimeouts).
    int Attach(int hSocket);
    // TCP only (other modes: 1, nothing done): blocking or not, send buffer, TCP_NODELAY.
    int SetBlockFlag(bool bBlock);

    // TCP: bytes sent or -1 (not connected, error, send time-out). Serial: bytes written.
    // UDP: 0, use SendTo.
    int SendData(const char* pData, int nLength, int nUnused);
    // TCP: bytes, 0 when the peer closed, -1 on error or receive time-out. Serial: bytes,
    // 0 after time-outs or a line error, -1 when the port is closed or failed. UDP: -1.
    int ReadData(char* pBuffer, int nSize, int nUnused);
    // UDP only (other modes: 0): to the address of OpenUdp or of the last datagram received.
    int SendTo(const char* pData, int nLength, int nUnused);
    // UDP only (other modes: -1): one datagram, or -1 (nothing queued on an OpenUdp channel,
    // time-out, closed, or a datagram longer than nSize). Its sender becomes the SendTo address.
    int ReceiveFrom(char* pBuffer, int nSize, int nUnused);
    // UDP only: one datagram to that address and port, leaving the SendTo address as it is (a
    // reply that must go to a known peer, whoever sent the last datagram). The count, or -1.
    int SendToAddress(const char* pData, int nLength, const char* szIP, int nPort);
    // The address SendTo sends to (that of the last datagram received, on a server) as dotted
    // text in szIP (16 bytes or more) and its port; 0 when none is known yet.
    int GetRemoteAddr(char* szIP, int* pPort) const;

    // 1 when the socket is open and readable or writable right now.
    static int IsSocketAlive(int hSocket);

    // Ends the connection (socket or port) of the current mode; always 1.
    int Close();
    // Ends the TCP listener.
    void CloseListen();
    // Ends the data socket, in particular that of a UDP server; a pending receive returns -1.
    void CloseSocket();

private:
    // A socket that a second thread may close while the first waits in a call on it. The
    // closer shuts it down, which wakes the waiter, and closes the descriptor only after the
    // waiter left, so that no call ever reaches a number the system gave to a new file.
    struct SocketSlot {
        int fd = -1;
        int busy = 0;
        bool closing = false;
        std::mutex lock;
        std::condition_variable idle;
    };
    static int Enter(SocketSlot& slot);
    static bool Leave(SocketSlot& slot);  // true when the socket was shut down meanwhile
    // call(fd) on the slot's socket, repeated when a signal interrupts it; -1 without a
    // socket. *shutDown: another thread shut the socket down during the call.
    template <typename Call>
    static long OnSocket(SocketSlot& slot, Call call, bool* shutDown = nullptr);
    static void Release(SocketSlot& slot, bool pause);

    void ReleaseData(bool pause);
    // Opening while open ends the old connection first; a socket still held without one
    // (a UDP server's) is released too, so that it does not stay bound.
    void CloseBeforeOpening();
    // What the data socket's waits follow, noted when this class sets it: whether it blocks and
    // its time-outs (ms, 0: no limit). A socket handed over by Attach is asked once.
    void KnowDataSocket(bool blocking, int receiveMs, int sendMs);
    void LearnDataSocket();
    // A blocking receive that takes the device wait's turns waits in the socket itself, a slice
    // at a time (its receive time-out set to the slice), so that a reply already there costs one
    // call, as without the wait's turns; off, the socket has its own time-out back. False when
    // the socket refused the change.
    bool SliceReceives(int fd, bool on);
    void DropDataSocket();

    int m_nMode = ModeTcp;
    CnComm m_Comm;
    sockaddr_in m_RemoteAddr {};  // family 0 until OpenUdp or a datagram sets it
    int m_nReceiveTimeout = 3000;
    int m_nSendTimeout = 3000;
    int m_nConnectTimeout = 3000;
    SocketSlot m_data;
    int m_bConnected = 0;
    int m_bOwned = 0;
    SocketSlot m_listen;
    std::atomic<int> m_bListening {0};
    int m_bListenerOwned = 0;
    bool m_bUdpServer = false;  // the data socket is the one OpenUdpServer made
    char m_szPeer[64] = "";     // address:port of the peer, named by the device wait
    struct {
        bool blocking = false;
        int receiveMs = 0;
        int sendMs = 0;
        bool sliced = false;  // the socket's receive time-out is the wait's slice (SliceReceives)
    } m_dataWaits;
};
