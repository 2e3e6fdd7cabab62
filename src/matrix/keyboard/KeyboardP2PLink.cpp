#include "matrix/keyboard/KeyboardP2PLink.h"

#include "app/Helpers.h"
#include "app/Log.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardNetwork.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QRegularExpression>

#include <algorithm>

#include <netinet/in.h>

namespace {

constexpr int kMaxDatagram = 1024;
constexpr int kChannelMs = 2000;
constexpr int kForwardReceiveMs = 1000;
constexpr int kForwardSendMs = 1000;
// Forwards leave from this port, as peers of the keyboard network expect (they do not check it).
constexpr int kForwardLocalPort = 100;
constexpr unsigned kStopWaitMs = 200;
constexpr unsigned kIdleMs = 10;
constexpr int kPeerValueChars = 260;
constexpr int kShortestPeerValue = 10;  // "1.2.3.4:56": a shorter value is no entry

// The frame's bytes as the log shows them, at most kPeerLogHexChars of text ("0A 1B ..."), a cut
// marked " [...]": a peer's datagram of a kilobyte must not make a line of three.
constexpr int kPeerLogHexChars = 512;

std::string PeerLogHex(const unsigned char* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    const int shown = std::min(count, kPeerLogHexChars / 3);
    std::string text;
    text.reserve(size_t(shown) * 3 + 6);
    for (int i = 0; i < shown; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
        text += ' ';
    }
    if (shown < count)
        text += "[...]";
    return text;
}

// "a.b.c.d:port" as the table has always been read (blanks before, anything after the port
// ignored), with every number in its range; false for anything else.
bool ParsePeer(const QString& value, tagPeerStation* peer)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([-+]?\\d+)\\.([-+]?\\d+)\\.([-+]?\\d+)\\.([-+]?\\d+):([-+]?\\d+)"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return false;
    long long n[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        n[i] = m.captured(i + 1).toLongLong(&ok);
        if (!ok)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        if (n[i] < 0 || n[i] > 255)
            return false;
    if (n[4] < 1 || n[4] > 65535)
        return false;
    peer->strIP = std::to_string(n[0]) + '.' + std::to_string(n[1]) + '.' + std::to_string(n[2]) + '.' + std::to_string(n[3]);
    peer->nPort = static_cast<int>(n[4]);
    return true;
}

}  // namespace

CKeyboardP2PLink& CKeyboardP2PLink::GetInstance()
{
    static CKeyboardP2PLink link;
    return link;
}

CKeyboardP2PLink::~CKeyboardP2PLink()
{
    Close();
    Stop();
}

CKeyboardBridge& CKeyboardP2PLink::Bridge() const
{
    return m_pBridge ? *m_pBridge : CKeyboardBridge::GetInstance();
}

int CKeyboardP2PLink::LoadConfig(const QString& path)
{
    // The file is the bridge's too, with the matrix password in it.
    platform::RequireOwnerOnly(path);
    m_strConfigPath = path;
    const platform::ProfileReader file(path);
    const QString section = QStringLiteral("P2PKeyboard");
    m_nLogicalAddress = file.GetInt(section, QStringLiteral("MatrixLogID"), 1);
    m_nLocalPort = file.GetInt(section, QStringLiteral("LocalPort"), 20000);
    m_nRemotePort = file.GetInt(section, QStringLiteral("RemotePort"), 20000);
    m_bAcceptUnlisted = file.GetInt(section, QStringLiteral("AcceptUnlisted"), 0) == 1;

    // Read whole before it is put in place: the bridge forwards while the table is read, and a
    // station listed before and after must not go missing for a moment in between.
    std::map<int, tagPeerStation> peers;
    for (int id = 1; id <= kMaxPeers; ++id) {
        const QString value = file.GetString(QStringLiteral("MATRIX_LIST"), QString::number(id), QString(), kPeerValueChars);
        if (value.size() < kShortestPeerValue)
            continue;
        tagPeerStation peer;
        if (!ParsePeer(value, &peer)) {
            WriteLog(GetLogDir(), 0, "Keyboard peers: [MATRIX_LIST] %d=%s is no IPv4 address and port; skipped", id,
                     WideToUtf8(value).c_str());
            continue;
        }
        peers[id] = peer;
    }
    std::lock_guard<std::mutex> lock(m_peersLock);
    m_peers.swap(peers);
    return 1;
}

bool CKeyboardP2PLink::SetLogicalAddress(int nAddress)
{
    if (m_strConfigPath.isEmpty()) {
        m_nLogicalAddress = nAddress;
        return true;
    }
    if (!platform::WritePrivateProfileString(QStringLiteral("P2PKeyboard"), QStringLiteral("MatrixLogID"),
                                             QString::number(nAddress), m_strConfigPath)) {
        WriteLog(GetLogDir(), 0, "Keyboard peers: the logical address could not be written to %s: %s",
                 WideToUtf8(m_strConfigPath).c_str(), WideToUtf8(platform::LastFileError()).c_str());
        return false;
    }
    m_nLogicalAddress = nAddress;
    return true;
}

int CKeyboardP2PLink::Open()
{
    m_channel.SetMode(CNetCommucate::ModeUdp);
    m_channel.SetTimeouts(kChannelMs, kChannelMs, kChannelMs);
    const int result = m_channel.OpenUdpServer(m_nLocalPort, m_nRemotePort, 0);
    if (!result)
        WriteLog(GetLogDir(), 0, "Keyboard peers: UDP port %d could not be bound", m_nLocalPort);
    return result;
}

void CKeyboardP2PLink::Close()
{
    m_channel.CloseSocket();
    m_channel.Close();
}

std::map<int, tagPeerStation> CKeyboardP2PLink::Peers() const
{
    std::lock_guard<std::mutex> lock(m_peersLock);
    return m_peers;
}

bool CKeyboardP2PLink::IsListed(const char* szIP) const
{
    std::lock_guard<std::mutex> lock(m_peersLock);
    for (const auto& [id, peer] : m_peers)
        if (peer.strIP == szIP)
            return true;
    return false;
}

int CKeyboardP2PLink::Receive(char* pBuffer, int nSize)
{
    const int n = m_channel.ReceiveFrom(pBuffer, nSize, 0);
    if (n <= 0)
        return n;
    char ip[INET_ADDRSTRLEN] = {};
    int port = 0;
    if (!m_channel.GetRemoteAddr(ip, &port))
        return 0;
    // Any host could otherwise switch monitors and steer cameras. The port is not compared: a
    // peer forwards from a port of its own choosing.
    if (!m_bAcceptUnlisted && !IsListed(ip)) {
        int heldBack = 0;
        if (m_droppedLog.Allow(&heldBack))
            WriteLog(GetLogDir(), 0, "Keyboard peers: a datagram from %s:%d, which is no listed station, dropped (%d more dropped before)",
                     ip, port, heldBack);
        return 0;
    }
    // A listed address is easy to forge on a LAN: a flood of its frames gets a few lines a second
    // and a count of the rest, not a line each.
    int dropped = 0;
    const bool logged = m_frameLog.Allow(ip, &dropped);
    if (dropped > 0)
        WriteLog(GetLogDir(), 0, "Keyboard peers: %d frames of %s were not logged in a second", dropped, ip);
    if (logged)
        WriteLog(GetLogDir(), 0, "%s%s", QStringLiteral("接收P2P[%1:%2]键盘消息，数据长度= %3 :").arg(QLatin1String(ip)).arg(port).arg(n).toUtf8().constData(),
                 PeerLogHex(reinterpret_cast<const unsigned char*>(pBuffer), n).c_str());
    // Counted once its line is written or its count is held: whoever reads the count finds the log
    // already saying so.
    ++m_nReceived;
    return n;
}

int CKeyboardP2PLink::Forward(int nPeerId, const unsigned char* pData, int nLength)
{
    if (pData == nullptr || nLength < 0)
        return -1;
    // A copy: the table may be read again while the frame goes out.
    tagPeerStation peer;
    {
        std::lock_guard<std::mutex> lock(m_peersLock);
        const auto it = m_peers.find(nPeerId);
        if (it == m_peers.end())
            return -1;
        peer = it->second;
    }
    // A channel of the forward's own: the link's socket goes on receiving whatever a forward does.
    CNetCommucate channel;
    channel.SetMode(CNetCommucate::ModeUdp);
    channel.SetTimeouts(kChannelMs, kForwardReceiveMs, kForwardSendMs);
    static const int localPort = UsableLocalPort(kForwardLocalPort, "the forwards to peer stations");
    int result = -1;
    if (channel.OpenUdp(peer.strIP.c_str(), peer.nPort, localPort))
        result = channel.SendTo(reinterpret_cast<const char*>(pData), nLength, 0);
    // The frames forwarded are a keyboard's, outside input as well.
    int dropped = 0;
    const bool logged = m_forwardLog.Allow(peer.strIP, &dropped);
    if (dropped > 0)
        WriteLog(GetLogDir(), 0, "Keyboard peers: %d frames forwarded to %s were not logged in a second", dropped,
                 peer.strIP.c_str());
    if (logged)
        WriteLog(GetLogDir(), 0, "%s%s",
                 QStringLiteral("发送P2P[矩阵ID=%1 ,%2 ,%3] 键盘数据长度= %4 :")
                     .arg(nPeerId)
                     .arg(QString::fromStdString(peer.strIP))
                     .arg(peer.nPort)
                     .arg(nLength)
                     .toUtf8()
                     .constData(),
                 PeerLogHex(pData, nLength).c_str());
    channel.Close();
    return result;
}

void CKeyboardP2PLink::Start()
{
    if (IsRunning())
        return;
    m_hThread.reset();
    m_hThread = CWorkerThread::Start("keyboard peers", [this](std::stop_token stop) { ReceiveThread(stop); });
}

void CKeyboardP2PLink::Stop()
{
    if (!m_hThread)
        return;
    // The link's receive waits without a time limit: shutting the socket down wakes it.
    m_hThread->RequestStop();
    m_channel.CloseSocket();
    EndKeyboardThread(&m_hThread, kStopWaitMs);
    FlushFrameLog();
}

void CKeyboardP2PLink::FlushFrameLog()
{
    // The counts of the last window, which no later frame reports.
    for (const auto& [sender, dropped] : m_frameLog.TakeDropped())
        WriteLog(GetLogDir(), 0, "Keyboard peers: %d frames of %s were not logged in a second", dropped, sender.c_str());
}

bool CKeyboardP2PLink::IsRunning() const
{
    return m_hThread && !m_hThread->IsFinished();
}

void CKeyboardP2PLink::ReceiveThread(std::stop_token stop)
{
    char buffer[kMaxDatagram];
    while (!stop.stop_requested()) {
        const int n = Receive(buffer, sizeof buffer);
        if (n < 1) {
            SleepFor(stop, kIdleMs);
            continue;
        }
        HandleFrame(reinterpret_cast<const std::uint8_t*>(buffer), n);
    }
}

void CKeyboardP2PLink::HandleFrame(const std::uint8_t* bytes, int count)
{
    // A short frame of a peer is dropped quietly (its keyboard's own station logged it).
    const bool login = count > 6 && bytes[6] == 103;
    if (!login && (bytes[0] & 0x0F) < 3)
        return;
    CKeyboardBridge& bridge = Bridge();
    const tagKeyboardFrame frame = DecodeKeyboardFrame(bytes, count, m_decodeState);
    switch (frame.kind) {
    case KeyboardFrameKind::Login:
        bridge.TakeKeyboardLogin(frame.nAddr, frame.nSubAddr);
        bridge.LoginIfNeeded();
        return;
    case KeyboardFrameKind::Logout:
        bridge.QueueLogout();
        return;
    case KeyboardFrameKind::Camera:
        g_nKeyboardAddr = frame.nAddr;
        g_nKeyboardSubAddr = frame.nSubAddr;
        bridge.GetQueue().Push(frame.record);
        return;
    case KeyboardFrameKind::Switch:
        g_nKeyboardAddr = frame.nAddr;
        g_nKeyboardSubAddr = frame.nSubAddr;
        if (!bridge.LoginIfNeeded())
            bridge.GetQueue().Push(frame.record);
        return;
    default:
        return;
    }
}
