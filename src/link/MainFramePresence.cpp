// The main frame's side of the presence channel: the other clients it asks, and the messages the
// presence library hands over from its own thread.
#include "frame/MainFrame.h"

#include "app/Helpers.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/presence/QueryConnectionState.h"
#include "frame/SettingReader.h"
#include "link/Presence.h"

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
