#pragma once
// The MingSoft platform library: it logs in to the MingSoft server, fetches the server's resource
// tree (groups of cameras) in the server's 2.9 or 2.8 form, and steers cameras by PTZ.
//
// Conventions:
// - SetZozeDudiZezudeConfig keeps the login record for the later calls; the fetches log in with
//   it at the record's address and port. The password never crosses the wire: the login is the
//   network SDK's exchange (docs/platform-protocol.md).
// - A PTZ call reaches the server it names (the server record of a fetch) as the configured
//   user; the library keeps one logged-in link and opens another when the server changes or
//   the link has failed.
// - Every call ends within the time limits (SetTimeouts): a silent server fails it.
// - Narrow texts are in the ANSI code page. Any thread may call; calls are serialised inside.
// - Results: the fetches 1 when the tree came, 0 otherwise (the record untouched); the PTZ calls
//   0 when the server took the command, else the network SDK's negative code.
//
// The wire protocol is described in docs/mingsoft-protocol.md.

#include "devices/clientsdk/ClientSDK.h"

#include <string>
#include <vector>

// The login record: each text NUL-terminated inside its field.
struct tagMingSoftLoginData {
    char szUser[64];
    char szPassword[64];
    char szIp[64];   // numeric address of the server
    char szMac[64];  // this machine's MAC address, ':' between the bytes
    int nPort;
};

// One camera of an outside platform's resource tree.
struct tagPlatformCamera {
    int nId = 0;
    std::string strText1;  // the platform's own text: copied, never read
    std::string strName;   // camera name: shown, matched, and the PTZ calls' camera code
    std::string strText3;  // the first camera text of a stream descriptor
    bool bOnline = false;
    int nNumber = 0;       // the camera number of a stream descriptor
    bool bPtz = false;
};

// A group of the resource tree: its cameras and its sub-groups, in the server's order.
struct tagMingSoftResGroup {
    std::string strName;
    int nGroupId = 0;
    int nReserved = 0;
    std::vector<tagPlatformCamera> vecCameras;
    std::vector<tagMingSoftResGroup> vecChildren;
};

// What a fetch brings: the form it read (29 or 28), the server the tree came from (where the PTZ
// calls go) and the tree.
struct s_cuclient {
    int nForm = 0;
    int nServerPort = 0;
    std::string strServerAddr;
    tagMingSoftResGroup RootGroup;
};

int SetZozeDudiZezudeConfig(tagMingSoftLoginData& data);
// The 2.9 form of the tree; 1 when it came.
int GetMingSoftRes(s_cuclient& client);
// The 2.8 form of the tree; 1 when it came.
int GetMingSoftRes2_8(s_cuclient& client);
int MingSoftPTZEnable(const char* server, int port, const char* cameraCode, int cameraId, int on, const char* user,
                      const char* mac);
int MingSoftPTZControl(const char* server, int port, const char* cameraCode, int cameraId, const char* command,
                       int speed, const char* user, const char* mac);
int MingSoftPTZStop(const char* server, int port, const char* cameraCode, int cameraId, const char* command,
                    const char* user, const char* mac);

// ---- Settings of our own -----------------------------------------------------------------------
namespace mingsoft {

// Apply to every later call; values below 1 ms are raised to 1.
void SetTimeouts(const clientsdk::Timeouts& timeouts);
clientsdk::Timeouts GetTimeouts();
// Ends the kept link (tests; the program keeps it for its run).
void Disconnect();

}  // namespace mingsoft
