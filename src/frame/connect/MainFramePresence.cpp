// The main frame's side of the presence channel: the other clients it asks, and the messages the
// presence library hands over from its own thread.
#include "frame/MainFrame.h"

#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "devices/presence/QueryConnectionState.h"
#include "frame/SettingReader.h"
#include "link/Presence.h"

#include <algorithm>
#include <cstdio>

QString CMainFrame::ClientsIPListPath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\ClientsIPList.ini");
}

void CMainFrame::LoadClientsIPList()
{
    const QString path = ClientsIPListPath();
    m_vecPeerClients.clear();
    int localPort = 0;
    for (int i = 1; i <= kMaxPeerClients; ++i) {
        const QString key = QString::number(i);
        const QString value = platform::GetPrivateProfileString(QStringLiteral("IPLIST"), key, key, path);
        // Reading stops at the first key that is missing.
        if (value == key)
            break;
        // "a.b.c.d,peer port,local port"
        const QStringList parts = value.split(u',');
        int ip[4] = {};
        int peerPort = 0;
        int ownPort = 0;
        const bool read = parts.size() == 3 && ScanInts(parts[0].trimmed(), "", '.', ip, 4) == 4
                          && ScanInts(parts[1].trimmed(), "", ',', &peerPort, 1) == 1
                          && ScanInts(parts[2].trimmed(), "", ',', &ownPort, 1) == 1;
        bool valid = read && peerPort >= 1 && peerPort <= 65535 && ownPort >= 1 && ownPort <= 65535;
        for (int octet : ip)
            valid = valid && octet >= 0 && octet <= 255;
        // A peer that cannot be reached by what the entry says is left out rather than asked at
        // some other address or port.
        if (!valid) {
            WriteLog(GetLogDir(), 0, "ClientsIPList.ini: entry %d \"%s\" is not \"a.b.c.d,port,port\"; left out", i,
                     WideToUtf8(value).c_str());
            continue;
        }
        tagPeerClient peer;
        std::snprintf(peer.szIP, sizeof(peer.szIP), "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
        peer.nPort = peerPort;
        m_vecPeerClients.push_back(peer);
        localPort = ownPort;
    }
    if (localPort != 0)
        m_nUdpServerPort = localPort;
}

int RemoteMessageCallback(void* pWindow, MessageCtrData* pMessage)
{
    auto* frame = static_cast<CMainFrame*>(pWindow);
    if (!frame || !pMessage)
        return 0;
    tagPresenceMessage message;
    message.nType = pMessage->nType;
    if (pMessage->pszText)
        message.strText = pMessage->pszText;
    return frame->SendMessage(WM_REMOTE_MESSAGE, 0, 0, std::any(message)) == 1 ? 1 : 0;
}

// ---- The connect command and the other clients' requests ------------------------------------

namespace {

QString PresenceText(const char* simplified, const char* traditional, const char* english, const std::string& client)
{
    return LanguageText(simplified, traditional, english).arg(QString::fromStdString(client));
}

}  // namespace

void CMainFrame::OnConnectCommand()
{
    // One round at a time: a second click while the peers are asked does nothing.
    if (m_hPresenceRound && !m_hPresenceRound->IsFinished())
        return;
    StopThread(&m_hPresenceRound, 1000);
    StartClientRecvThread();
    if (m_vecPeerClients.empty()) {
        SendMessage(WM_RECONNECT_MESSAGE);
        return;
    }
    // The peers are asked off the user-interface thread (each may take the whole answer time);
    // the operator's questions and the connect come back to it.
    m_hPresenceRound = CWorkerThread::Start("presence round", [this, peers = m_vecPeerClients](std::stop_token stop) {
        // A peer that does not answer may be switched off: the operator decides (logged).
        const auto connectWithout = [this](const tagPeerClient& peer, const char* question) {
            bool anyway = false;
            if (!RunOnUi([&] {
                    anyway = ShowPrompt(PresenceText("客户端%1没有应答，是否仍然连接设备？",
                                                     "客戶端%1沒有應答，是否仍然連接設備？",
                                                     "Client %1 does not answer, connect to the device anyway ?",
                                                     peer.szIP),
                                        PromptKind::Confirm);
                }))
                return false;
            WriteLog(GetLogDir(), 0, "在线状态: 客户端%s没有应答\"%s\", %s", peer.szIP, question,
                     anyway ? "操作员仍然连接" : "不连接");
            return anyway;
        };
        for (const tagPeerClient& peer : peers) {
            if (stop.stop_requested())
                return;
            const auto port = static_cast<unsigned short>(peer.nPort);
            const MessageCtrData* answer = SendToSever(peer.szIP, port, "query");
            if (!answer) {
                if (!connectWithout(peer, "query"))
                    return;
                continue;
            }
            if (answer->nType != 1)
                continue;
            // The peer holds the processor: it lets go only when the operator says so.
            const std::string holder = answer->pszText ? answer->pszText : peer.szIP;
            bool release = false;
            if (!RunOnUi([&] {
                    release = ShowPrompt(PresenceText("客户端%1已经与Quorlin设备建立连接，是否要强制将其断开？",
                                                      "客戶端%1已經與Quorlin設備建立連接，是否要強制將其斷開？",
                                                      "Client %1 Connected to Quorlin Device ，Do you Close Connection ?",
                                                      holder),
                                         PromptKind::Confirm);
                }) ||
                !release)
                return;
            const MessageCtrData* released = SendToSever(peer.szIP, port, "kill");
            if (!released) {
                if (!connectWithout(peer, "kill"))
                    return;
            } else if (released->nType != 4) {
                return;
            }
            // No further peer is asked once a holder let go.
            break;
        }
        if (!stop.stop_requested())
            PostMessage(WM_RECONNECT_MESSAGE);
    });
}

LRESULT CMainFrame::OnRemoteMessage(const tagPresenceMessage& message)
{
    if (message.nType != 3)
        return 0;
    // Only a client of the list may take the processor away; anyone else on the LAN is ignored.
    const bool listed = std::any_of(m_vecPeerClients.begin(), m_vecPeerClients.end(),
                                    [&message](const tagPeerClient& peer) { return message.strText == peer.szIP; });
    if (!listed) {
        WriteLog(GetLogDir(), 0, "在线状态: 忽略%s的断开请求 (不在ClientsIPList.ini中)", message.strText.c_str());
        return 0;
    }
    Disconnect();
    if (m_wndWorkspace.IsBuilt())
        m_wndWorkspace.StopPreview();
    PostMessage(WM_FORCED_OFF_MESSAGE, 0, 0, std::any(message));
    return 1;
}

LRESULT CMainFrame::OnForcedOffMessage(const tagPresenceMessage& message)
{
    ShowPrompt(PresenceText("客户端%1要连接Quorlin设备，本地连接被强制断开！",
                            "客戶端%1要連接Quorlin設備，本地連接被強制斷開！",
                            "Client [%1] connected to Device, Local connection is close !", message.strText));
    return 0;
}
