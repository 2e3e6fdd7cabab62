#pragma once
// The link between operator stations that share control keyboards: a keyboard frame whose
// address names another station goes to that station as one UDP datagram, and frames other
// stations pass on arrive here and act as if the local keyboard had sent them
// (docs/keyboard-protocols.md, "Peer datagram").
//
// Only the stations listed in [MATRIX_LIST] of the configuration are heard ([P2PKeyboard]
// AcceptUnlisted=1 hears anyone, as the link once did).

#include "app/LogThrottle.h"
#include "app/Threads.h"
#include "link/NetCommucate.h"
#include "matrix/keyboard/KeyboardFrame.h"

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

class CKeyboardBridge;

// One peer station: where its link listens.
struct tagPeerStation {
    std::string strIP;  // dotted IPv4 address
    int nPort = 0;
};

class CKeyboardP2PLink {
public:
    static constexpr int kMaxPeers = 256;

    // The program's one link (tests make their own).
    static CKeyboardP2PLink& GetInstance();

    CKeyboardP2PLink() = default;
    ~CKeyboardP2PLink();
    CKeyboardP2PLink(const CKeyboardP2PLink&) = delete;
    CKeyboardP2PLink& operator=(const CKeyboardP2PLink&) = delete;

    // Reads [P2PKeyboard] and the peer table [MATRIX_LIST] "1".."256" ("a.b.c.d:port"; a value
    // shorter than ten characters is no entry, a malformed or out-of-range one is skipped and
    // logged) and remembers the file. Returns 1. It may run while frames are forwarded and
    // received: they find the table before or after, never one half read. The ports are taken by
    // the next Open.
    int LoadConfig(const QString& path);
    // This station's keyboard logical address: frames of keyboards with it are handled here.
    int GetLogicalAddress() const { return m_nLogicalAddress; }
    // Stores it and writes [P2PKeyboard] MatrixLogID to the remembered file. False when the file
    // could not be written: the address it replaced is then kept.
    bool SetLogicalAddress(int nAddress);
    // The address put back, unwritten: an OK whose write failed gives back the one it replaced.
    void PutBackLogicalAddress(int nAddress) { m_nLogicalAddress = nAddress; }

    // Binds the link's UDP socket to [P2PKeyboard] LocalPort; nonzero on success.
    int Open();
    void Close();
    // One datagram of a listed peer (up to nSize bytes), logged with its bytes (at most 512
    // characters of them, and a few lines a second per sender: the rest are counted, and the count
    // logged once a second); 0 when a datagram of another host was dropped, negative when none
    // came or the channel is closed.
    int Receive(char* pBuffer, int nSize);
    // Sends the frame to peer station nPeerId from a channel of its own; -1 when no such station
    // is listed, else the send's result.
    int Forward(int nPeerId, const unsigned char* pData, int nLength);

    void Start();
    // Ends the receive thread within 200 ms: the link's socket is shut down to wake it. The
    // counts of frames not logged are written out.
    void Stop();
    bool IsRunning() const;

    // The datagrams of listed peers received so far, each counted once its line is in the log (or
    // its count held for the log).
    int ReceivedCount() const { return m_nReceived.load(); }
    // Writes the counts of received frames not logged that no later frame has reported yet (call
    // it while the receive thread is not running). A forward's count goes with the next forward.
    void FlushFrameLog();

    // The listed peers (tests, the log).
    std::map<int, tagPeerStation> Peers() const;
    int LocalPort() const { return m_nLocalPort; }
    // The bridge whose keyboard and queue the peers' frames reach (the program's one unless set).
    void SetBridge(CKeyboardBridge* pBridge) { m_pBridge = pBridge; }

private:
    void ReceiveThread(std::stop_token stop);
    void HandleFrame(const std::uint8_t* bytes, int count);
    bool IsListed(const char* szIP) const;
    CKeyboardBridge& Bridge() const;

    // Read on the bridge's thread (forwards) and the receive thread; LoadConfig puts a new table
    // in place of the old under the lock.
    mutable std::mutex m_peersLock;
    std::map<int, tagPeerStation> m_peers;
    std::atomic<bool> m_bAcceptUnlisted {false};
    std::atomic<int> m_nLogicalAddress {0};
    int m_nLocalPort = 0;
    int m_nRemotePort = 0;
    QString m_strConfigPath;
    CKeyboardBridge* m_pBridge = nullptr;

    CNetCommucate m_channel;
    ThreadHandle m_hThread;
    // The receive thread's own.
    tagKeyboardDecodeState m_decodeState;
    CLogThrottle m_droppedLog;
    CSenderLogThrottle m_frameLog;  // the receive thread's
    std::atomic<int> m_nReceived {0};
    CSenderLogThrottle m_forwardLog;  // the keyboard's receive thread's, which forwards
};
