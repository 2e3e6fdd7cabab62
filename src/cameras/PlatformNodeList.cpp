/*
 * Searches a two-level node list linearly and refills the record of the outside platform in use.
 * The id and device searches share one template and differ only in the test they pass it, while
 * the name search scans the children of a single node. A found iterator points into the list
 * itself and lasts until its node is erased, so a reload, which empties the list, ends it.
 */
#include "cameras/PlatformNodeList.h"

#include "app/FixedText.h"
#include "app/PlatformLogin.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

// Top nodes first, then the children of each top node in order.
template <class Match>
int FindTopThenChild(std::list<tagPlatformNode>& nodes, Match match, PlatformNodeIter* out)
{
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if (match(*it)) {
            *out = it;
            return 1;
        }
    }
    // Runs only when no top node matched: with top nodes 1 (holding child 5) and 5, a search for 5
    // gives the top node. Children of children are not searched.
    for (tagPlatformNode& node : nodes) {
        for (auto it = node.listChildren.begin(); it != node.listChildren.end(); ++it) {
            if (match(*it)) {
                *out = it;
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int FindPlatformNode(std::list<tagPlatformNode>& nodes, int id, PlatformNodeIter* out)
{
    return FindTopThenChild(nodes, [id](const tagPlatformNode& n) { return n.nId == id; }, out);
}

int FindNodeOfDevice(std::list<tagPlatformNode>& nodes, int id, PlatformNodeIter* out)
{
    return FindTopThenChild(
        nodes,
        [id](const tagPlatformNode& n) {
            return std::find(n.listDeviceIds.begin(), n.listDeviceIds.end(), id) != n.listDeviceIds.end();
        },
        out);
}

int FindPlatformChildByName(tagPlatformNode& node, const QString& name, PlatformNodeIter* out)
{
    for (auto it = node.listChildren.begin(); it != node.listChildren.end(); ++it) {
        // The comparison is exact and case-sensitive.
        if (platform::FromAnsi(it->strName) == name) {
            *out = it;
            return 1;
        }
    }
    return 0;
}

void ReloadOutsidePlatform(const tagPlatformLogin& login, tagOutsidePlatform* platform,
                           std::list<tagPlatformNode>* nodes)
{
    platform->strIP = FixedText(login.szIP);
    platform->nPort = login.nPort;
    nodes->clear();
    // Other kinds leave the user, password and list name in platform as they were.
    const int kind = login.n3PartyPlatformKind;
    if (kind == 2 || kind == 3) {
        platform->strUser = FixedText(login.szUserName);
        platform->strPassword = FixedText(login.szPassword);
    }
    if (kind == 3)
        platform->strListName = QStringLiteral("AEBELL");
}
