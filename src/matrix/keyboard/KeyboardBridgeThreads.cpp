// The bridge's two threads: keyboard frames in, matrix commands out.
#include "matrix/keyboard/KeyboardBridge.h"

#include "app/Log.h"
#include "matrix/keyboard/KeyboardP2PLink.h"

#include <netinet/in.h>

#include <vector>

namespace {

// A keyboard read never brings more; a longer datagram is no keyboard's.
constexpr int kMaxKeyboardRead = 1024;
// A UDP read takes any datagram whole, so that an over-long one can be told from silence.
constexpr int kMaxDatagram = 65536;
constexpr unsigned kCycleMs = 10;
constexpr std::uint8_t kReplyHead = 0xF3;
constexpr std::uint8_t kLoginTaken = 0x01;
constexpr std::uint8_t kStopping = 0x51;

}  // namespace

bool CKeyboardBridge::AcceptSender()
{
    char ip[INET_ADDRSTRLEN] = {};
    int port = 0;
    if (!m_keyboard.GetRemoteAddr(ip, &port))
        return false;
    QString only;
    {
        std::lock_guard<std::mutex> lock(m_configLock);
        only = m_strKeyboardIP;
    }
    if (!only.isEmpty() && only != QLatin1String(ip)) {
        int heldBack = 0;
        if (m_inputLog.Allow(&heldBack))
            WriteLog(GetLogDir(), 0, "Keyboard bridge: a datagram from %s:%d dropped, the keyboard is %s (%d more dropped before)",
                     ip, port, only.toLatin1().constData(), heldBack);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_keyboardSendLock);
    m_strReplyIP = ip;
    m_nReplyPort = port;
    return true;
}

void CKeyboardBridge::ReceiveThread(std::stop_token stop)
{
    const bool udp = m_bKeyboardUdp;
    // Serial bytes are read one at a time: a read returns as soon as a byte came, or after the
    // channel's short wait, so that a stop is seen at once either way.
    std::vector<char> buffer(udp ? kMaxDatagram : 1);
    while (!stop.stop_requested()) {
        const int n = ReceiveFromKeyboard(buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0) {
            // A UDP keyboard's silence ends its wait with -1 as well; only a closed channel ends
            // the thread then.
            if (stop.stop_requested())
                break;
            if (!udp || !m_bKeyboardOpen)
                return;
            continue;
        }
        if (n == 0) {
            SleepFor(stop, kCycleMs);
            continue;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
        if (!udp) {
            for (const QByteArray& frame : m_reassembler.Feed(bytes, n))
                HandleFrame(reinterpret_cast<const std::uint8_t*>(frame.constData()), static_cast<int>(frame.size()));
            continue;
        }
        if (!AcceptSender())
            continue;
        if (n > kMaxKeyboardRead) {
            int heldBack = 0;
            if (m_inputLog.Allow(&heldBack))
                WriteLog(GetLogDir(), 0, "Keyboard bridge: a datagram of %d bytes is no keyboard frame; dropped (%d more dropped before)",
                         n, heldBack);
            continue;
        }
        HandleFrame(bytes, n);
    }
    // Stopped: the keyboard hears that the bridge goes, and the matrix is logged out.
    const char goodbye[4] = {static_cast<char>(kReplyHead), static_cast<char>(g_nKeyboardAddr.load()),
                             static_cast<char>(g_nKeyboardSubAddr.load()), static_cast<char>(kStopping)};
    SendToKeyboard(goodbye, sizeof goodbye);
    QueueLogout();
}

void CKeyboardBridge::TakeKeyboardLogin(int nAddr, int nSubAddr)
{
    g_nKeyboardAddr = nAddr;
    g_nKeyboardSubAddr = nSubAddr;
    const char reply[4] = {static_cast<char>(kReplyHead), static_cast<char>(nAddr), static_cast<char>(nSubAddr),
                           static_cast<char>(kLoginTaken)};
    SendToKeyboard(reply, sizeof reply);
    ResetLogin();
}

void CKeyboardBridge::HandleFrame(const std::uint8_t* bytes, int count)
{
    const tagKeyboardFrame frame = DecodeKeyboardFrame(bytes, count, m_decodeState);
    switch (frame.kind) {
    case KeyboardFrameKind::Login:
        TakeKeyboardLogin(frame.nAddr, frame.nSubAddr);
        return;
    case KeyboardFrameKind::Logout:
        QueueLogout();
        return;
    case KeyboardFrameKind::Camera:
    case KeyboardFrameKind::Switch:
        break;
    default:
        return;
    }
    g_nKeyboardAddr = frame.nAddr;
    g_nKeyboardSubAddr = frame.nSubAddr;
    CKeyboardP2PLink& peers = m_pPeerLink ? *m_pPeerLink : CKeyboardP2PLink::GetInstance();
    if (IsTransEnabled() && frame.nAddr != 0 && frame.nAddr != peers.GetLogicalAddress()) {
        // Another station's keyboard: that station acts on the frame, as it came.
        peers.Forward(frame.nAddr, bytes, frame.nLength + 1);
        return;
    }
    if (LoginIfNeeded())
        return;
    m_queue.Push(frame.record);
}

void CKeyboardBridge::SendCommand(const tagKeyboardConfig& copy, const tagPtzCommand& cmd, tagTranscodeState& state,
                                  std::stop_token stop)
{
    tagTranscodeSettings settings;
    settings.nUserId = copy.nUserId;
    settings.strPassword = copy.strPassword;
    {
        // Protocol 3's key timing and station digits follow the configuration as it is now.
        std::lock_guard<std::mutex> lock(m_configLock);
        settings.nFunCodeDelayTime = m_config.nFunCodeDelayTime;
        settings.nDisk1 = m_config.nDisk1;
        settings.nDisk2 = m_config.nDisk2;
    }
    const int before = m_bLoggedIn;
    state.bLoggedIn = before;
    const std::vector<tagMatrixFrame> frames = EncodeMatrixCommand(copy.nProtocol, cmd, settings, state);
    // Known before the frames go: a keyboard frame arriving during protocol 3's login keys must
    // not queue another login.
    if (state.bLoggedIn != before)
        m_bLoggedIn = state.bLoggedIn;
    PlayMatrixFrames(
        frames, [this](const QByteArray& bytes) { SendToMatrix(bytes.constData(), static_cast<int>(bytes.size())); },
        [&stop](int ms) { SleepFor(stop, static_cast<unsigned>(ms)); });
}

void CKeyboardBridge::SendThread(std::stop_token stop)
{
    tagKeyboardConfig copy;
    GetConfig(&copy);
    tagTranscodeState state;
    tagPtzCommand cmd;
    // From here on the requests are the matrix's: the PTZ pad's worker, which may have started
    // before the bridge read its file, leaves them alone.
    m_queue.BridgeSenderStarted();
    while (!stop.stop_requested()) {
        if (m_queue.PopLast(&cmd))
            SendCommand(copy, cmd, state, stop);
        SleepFor(stop, kCycleMs);
    }
    // What the receive thread queued as it stopped (the matrix logout) still goes out.
    if (m_queue.PopLast(&cmd))
        SendCommand(copy, cmd, state, stop);
    m_queue.BridgeSenderEnded();
}
