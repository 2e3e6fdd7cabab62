#pragma once
// The presence channel between the operator clients of one LAN: the other clients this one asks
// before it connects (Controllers\Config\ClientsIPList.ini), and what they send.

#include <string>

struct MessageCtrData;

// Another operator client: its IPv4 address ("%d.%d.%d.%d") and the UDP port of its server.
struct tagPeerClient {
    char szIP[64] = {};
    int nPort = 0;
};

// A message of another client as it reaches the frame (WM_REMOTE_MESSAGE, WM_FORCED_OFF_MESSAGE):
// the type (1 holds the device, 3 asks this client to let go, 4 has let go) and the text naming
// the other client, copied off the library's thread.
struct tagPresenceMessage {
    int nType = 0;
    std::string strText;
};

// This client's server port unless ClientsIPList.ini names another.
constexpr int kDefaultUdpServerPort = 2048;
// Keys "1" to "60" of [IPLIST].
constexpr int kMaxPeerClients = 60;

// Given to the presence library with the main frame as the window: runs on the library's thread,
// sends the message to the frame (WM_REMOTE_MESSAGE) and waits for it. Nonzero when the frame
// answered 1; zero without a window or message.
int RemoteMessageCallback(void* pWindow, MessageCtrData* pMessage);
