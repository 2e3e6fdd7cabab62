#pragma once
// The main frame's list of outside-platform nodes (groups of the outside platform's cameras) and
// the searches the camera trees make in it: a node by its id, the node of a device, a child by
// its name. Each search looks at the top nodes first and only then at their children, in order.

#include <QString>

#include <list>
#include <string>

struct tagPlatformNode {
    std::string strName;  // narrow, in the ANSI code page
    int nId = 0;
    std::list<tagPlatformNode> listChildren;
    std::list<int> listDeviceIds;
};

using PlatformNodeIter = std::list<tagPlatformNode>::iterator;

// 1 and the first top node of that id, else the first child (top nodes in order, then their
// children in order) of that id; 0 with *out untouched.
int FindPlatformNode(std::list<tagPlatformNode>& nodes, int id, PlatformNodeIter* out);
// The same for the node whose device list holds id.
int FindNodeOfDevice(std::list<tagPlatformNode>& nodes, int id, PlatformNodeIter* out);
// 1 and the first child of node named name (decoded from the ANSI code page); 0 otherwise.
int FindPlatformChildByName(tagPlatformNode& node, const QString& name, PlatformNodeIter* out);

// What the frame keeps of the outside platform it reaches: the login's address and port, the
// account when the platform kind takes one, and the name of its camera list.
struct tagOutsidePlatform {
    QString strIP;
    int nPort = 0;
    QString strUser;
    QString strPassword;  // a secret: never logged or shown
    QString strListName;
};

struct tagPlatformLogin;
// Takes the login's address and port, and for the outside platforms (kinds 2 and 3) its user and
// password, into platform; the MEbell kind (3) names its list "AEBELL". Empties the node list.
void ReloadOutsidePlatform(const tagPlatformLogin& login, tagOutsidePlatform* platform,
                           std::list<tagPlatformNode>* nodes);
