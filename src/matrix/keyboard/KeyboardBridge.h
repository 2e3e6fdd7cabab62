#pragma once
// The control-keyboard bridge: a video-surveillance control keyboard (over UDP or a serial line)
// steers an outside monitoring matrix (over UDP or a serial line) through this station.
//
// A receive thread decodes the keyboard's frames into command records and queues them, or passes
// a frame of another station's keyboard to that station through the peer link; a send thread
// takes the newest queued record every 10 ms and sends it in the matrix's protocol (1, 2 or 3,
// docs/keyboard-protocols.md). The PTZ pad queues its own records on the same queue.
//
// Configuration: Controllers\Config\Keyboard.ini of the program folder, one per machine; it holds
// the matrix password, so it is kept owner-only, and the password is never written or logged.

#include "app/CommandQueue.h"
#include "app/LogThrottle.h"
#include "app/Threads.h"
#include "link/NetCommucate.h"
#include "matrix/keyboard/KeyboardFrame.h"
#include "matrix/keyboard/KeyboardFrameReassembler.h"
#include "matrix/keyboard/MatrixTranscode.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CKeyboardP2PLink;

// The bridge's configuration, copied whole between the bridge, the settings dialog and the send
// thread. Text fields hold at most 31 characters, as the file's readers always took them.
struct tagKeyboardConfig {
    int bKeyboardEnable = 0;       // [TransEnable] Enable: a keyboard is connected to this PC
    int bKeyboardUdp = 0;          // [TransEnable] UDP: the keyboard speaks UDP, else a serial line
    int nKeyboardRemotePort = 0;   // [UDP] RemotePort (kept, replies go to the sender)
    int nKeyboardLocalPort = 0;    // [UDP] LocalPort: where the bridge listens
    int nKeyboardBaudRate = 0;     // [COM] Boadrate
    QString strKeyboardCom;        // [COM] ID, "COM%d"
    int bTransEnable = 0;          // [TransCode] Enable: the matrix side is in use
    int bMatrixUdp = 0;            // [TransCode] UDP: nonzero UDP, else a serial line
    int nProtocol = 0;             // [TransCode] TransProtocal, 1..3
    int nMatrixRemotePort = 0;     // [TransCode] RemotePort
    int nMatrixLocalPort = 0;      // [TransCode] LocalPort
    QString strMatrixIP;           // [TransCode] MatrixIP
    int nMatrixBaudRate = 0;       // [TransCode] BaudRate
    int nMatrixParity = 0;         // [TransCode] Parity, code handed to the serial line
    int nMatrixDataBits = 0;       // [TransCode] DataBit
    int nMatrixStopBits = 0;       // [TransCode] StopBit, code handed to the serial line
    QString strMatrixCom;          // [TransCode] COM, "COM%d"
    int nUserId = 0;               // [LogIn] userid, protocol 2
    QString strPassword;           // [LogIn] password, protocol 2
    int bLoggedIn = 0;             // not stored: a matrix login was sent and no logout since
    int nFunCodeDelayTime = 0;     // [TransCode] FunCodeDelayTime, ms a protocol-3 function key is held
    int nDisk1 = 0;                // [TransCode] Disk1, station digits of protocol-3 frames
    int nDisk2 = 0;                // [TransCode] Disk2
};

// Address and sub-address of the last keyboard frame that gave a command or a keyboard log-in;
// the bridge's replies carry them.
extern std::atomic<int> g_nKeyboardAddr;
extern std::atomic<int> g_nKeyboardSubAddr;

class CKeyboardBridge {
public:
    // The program's one bridge (tests make their own).
    static CKeyboardBridge& GetInstance();

    CKeyboardBridge();
    // Stops the threads and closes the channels.
    ~CKeyboardBridge();
    CKeyboardBridge(const CKeyboardBridge&) = delete;
    CKeyboardBridge& operator=(const CKeyboardBridge&) = delete;

    // The configuration file of the program folder.
    static QString ConfigPath();

    // Reads the configuration from the file and remembers the path; the matrix counts as logged
    // out. A missing key takes its default; there is no default matrix address nor password.
    void LoadConfig(const QString& path);
    // Takes the record and writes the keys the settings dialog shows to the remembered file (the
    // serial line's details, the login and the protocol-3 settings stay as the file has them).
    // False when no file is remembered or it could not be written: the bridge then keeps the
    // record it held.
    bool SaveConfig(const tagKeyboardConfig& config);
    // The record put back as the bridge's, unwritten: an OK whose write failed gives back the one
    // it replaced.
    void PutBackConfig(const tagKeyboardConfig& config);
    // The file LoadConfig remembered; empty before it.
    QString ConfigFile() const;
    void GetConfig(tagKeyboardConfig* pConfig) const;

    // Opens the keyboard side (when a keyboard is enabled), then the matrix side (when
    // transcoding is enabled). 0 when the keyboard side failed (the matrix side then stays
    // closed); else the result of the last open performed.
    int OpenChannels();
    // Stops running threads first, as Stop does (the keyboard then hears the bridge go and the
    // matrix gets its logout), then closes both channels.
    void CloseChannels();

    // The receive thread, then the send thread when transcoding is enabled.
    void Start();
    void StartSender();
    void StopSender();
    // Ends the receive thread (which tells the keyboard and queues the matrix logout), then the
    // send thread (which sends what is queued on its way out), 200 ms each at most.
    void Stop();
    bool IsReceiving() const;
    bool IsSending() const;

    // Bytes moved, negative on failure. A UDP reply goes to the keyboard of the last datagram
    // taken.
    int ReceiveFromKeyboard(char* pBuffer, int nSize);
    int SendToKeyboard(const char* pData, int nLength);
    int ReceiveFromMatrix(char* pBuffer, int nSize);
    int SendToMatrix(const char* pData, int nLength);

    int IsKeyboardEnabled() const;
    int IsTransEnabled() const;

    // Matrix login bookkeeping for protocols 2 and 3.
    void QueueLogout();
    void ResetLogin();
    // Queues a matrix login when one is due; 1 then (the record at hand is dropped), else 0.
    int LoginIfNeeded();
    // A keyboard logged in (here or at a peer station): its address is kept for the replies, it
    // hears F3 A B 01, and the matrix is to be logged in anew.
    void TakeKeyboardLogin(int nAddr, int nSubAddr);

    // The queue the keyboard, the peer stations and the PTZ pad fill.
    CCommandQueue& GetQueue() { return m_queue; }
    // The peer link whose stations get the frames of their keyboards (the program's one unless
    // set).
    void SetPeerLink(CKeyboardP2PLink* pLink) { m_pPeerLink = pLink; }

private:
    void ReceiveThread(std::stop_token stop);
    void SendThread(std::stop_token stop);
    // One frame of the keyboard (a datagram, or one the serial reassembler gathered).
    void HandleFrame(const std::uint8_t* bytes, int count);
    // A datagram of a sender other than [UDP] KeyboardIP is dropped; the accepted sender becomes
    // the reply address. False when the datagram is dropped.
    bool AcceptSender();
    void SendCommand(const tagKeyboardConfig& copy, const tagPtzCommand& cmd, tagTranscodeState& state,
                     std::stop_token stop);
    int OpenKeyboardSide(const tagKeyboardConfig& config);
    int OpenMatrixSide(const tagKeyboardConfig& config);

    mutable std::mutex m_configLock;  // the record, read by the threads, set by the dialog
    tagKeyboardConfig m_config;
    QString m_strConfigPath;
    QString m_strKeyboardIP;          // [UDP] KeyboardIP: the only keyboard host taken; empty: any

    std::atomic<int> m_bLoggedIn {0};
    CCommandQueue m_queue;
    CKeyboardP2PLink* m_pPeerLink = nullptr;

    CNetCommucate m_keyboard;
    CNetCommucate m_matrix;
    std::atomic<bool> m_bKeyboardUdp {false};  // the transport of the open channels
    std::atomic<bool> m_bMatrixUdp {false};
    std::atomic<bool> m_bKeyboardOpen {false};
    std::atomic<bool> m_bMatrixOpen {false};
    std::mutex m_keyboardSendLock;  // the receive thread and the peer link's thread both answer
    std::mutex m_matrixSendLock;
    std::string m_strReplyIP;       // where UDP replies go (under m_keyboardSendLock)
    int m_nReplyPort = 0;

    ThreadHandle m_hReceiveThread;
    ThreadHandle m_hSendThread;

    // Receive thread's own.
    tagKeyboardDecodeState m_decodeState;
    CKeyboardFrameReassembler m_reassembler;
    CLogThrottle m_inputLog;
};
