#pragma once
// Records of the main frame's settings, read from Controllers\Config\setting.ini and from the
// controller's operator-area and projector tables (CMainFrame::LoadSettings).

#include <QString>

// The [CtlSet] block: how this client reaches the controller and forwards to other programs.
struct tagCommSettings {
    int nLocalPort = 0;
    int nRemotePort = 0;
    int nForwardPort = 0;
    int bLocalListenPort = 0;   // listen on the local UDP port
    int nRemoteUdpPort = 0;
    int nLocalUdpPort = 0;
    int nLocalUdpPort2 = 0;     // second copy of nLocalUdpPort
    int nNetSelect = 0;
    int nAlarmLinkProtocol = 0; // 1..4
    QString strComName;         // "COM10"
    int nComNumber = 0;         // its number, 0 when the name is not "COM<n>"
    QString strComBaud;
    int nComBaudRate = 0;
    int bMidway = 0;            // a relay serial port is used
    QString strMidwayComName;
    QString strMidwayBaud;
    int bTransSelect = 0;       // forward to a network target
    int nTransPort = 0;
    QString strTransIP;
    QString strAlarmBindAddress;   // the alarm service's listening address; empty: every address
    QString strAlarmAllowedPeers;  // IPv4 addresses let into the alarm service; empty: any peer
};

// [UDPAlarmApp]: where alarm messages are exchanged.
struct tagAlarmUdpSettings {
    QString strClientIP;
    int nLocalPort = 0;
    int nRemotePort = 0;
};

// [SoftWare] keys of the outside camera platform's web services.
struct tagWebServiceSettings {
    QString strAddrUrl;
    QString strCameraUrl;
    QString strAddressName;
    QString strUserID;
    QString strLogonName;
    QString strLogonPassword;   // a secret: never logged or shown
    QString strLogonServerIP;
    int nLogonServerPort = 0;
    int bMEBellEnable = 0;
};

// One projector of the controller's projector table.
struct tagProjectorTableEntry {
    int nIndex = 1;
    int nPort = 80;
    int nPort2 = 1024;
    QString strIP;
    QString strUserName;
    QString strPassword;        // a secret: never logged or shown
};

// One operator's area of the wall: screen rows and columns, inclusive.
struct tagUserRegion {
    int nRowFrom = 0;
    int nRowTo = 0;
    int nColFrom = 0;
    int nColTo = 0;
    int nColor = 0;
    QString strUserName;

    friend bool operator==(const tagUserRegion&, const tagUserRegion&) = default;
};

// The owner's name and telephone that the ribbon shows in place of the logo.
struct tagOwnerBanner {
    QString strOwnerName;
    QString strTelephone;
    int bShown = 0;
    int nFontHeight = 30;

    friend bool operator==(const tagOwnerBanner&, const tagOwnerBanner&) = default;
};
