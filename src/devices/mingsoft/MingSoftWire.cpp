/*
 * Builds the JSON requests of the PTZ calls and turns the two forms of the resource tree into the
 * same tagMingSoftResGroup. The nested form is read by recursion, group by group. The flat form is
 * first collected into a list indexed by position, then given its cameras, and only then moved
 * together into a tree. Both readers check types and limits as they go, work on a local root and
 * hand it over at the end, so one bad entry refuses the whole answer.
 */
#include "devices/mingsoft/MingSoftWire.h"

#include "devices/clientsdk/ClientSdkWire.h"
#include "platform/CodePage.h"

#include <QJsonArray>

#include <algorithm>

namespace sdkwire = clientsdk::wire;

namespace mingsoft::wire {

namespace {

// The wire speaks UTF-8, the library's records the ANSI code page.
bool ReadAnsi(const QJsonObject& o, const char* key, std::string* out)
{
    QString text;
    if (!sdkwire::ReadText(o, key, &text))
        return false;
    *out = platform::ToAnsi(text);
    return true;
}

// Flags are read as integers and any non-zero value counts as set, so 2 gives true just as 1 does.
bool ReadFlag(const QJsonObject& o, const char* key, bool* out)
{
    int value = 0;
    if (!sdkwire::ReadInt(o, key, &value))
        return false;
    *out = value != 0;
    return true;
}

// Stops at the first field that fails and can leave *c half filled; both tree readers then discard
// it. "code" lands in strText1 and "stream" in strText3. The flat form's "group" is left to
// ReadTree28.
bool ReadCamera(const QJsonObject& o, tagPlatformCamera* c)
{
    return sdkwire::ReadInt(o, "id", &c->nId) && ReadAnsi(o, "code", &c->strText1) &&
           ReadAnsi(o, "name", &c->strName) && ReadAnsi(o, "stream", &c->strText3) &&
           ReadFlag(o, "online", &c->bOnline) && sdkwire::ReadInt(o, "number", &c->nNumber) &&
           ReadFlag(o, "ptz", &c->bPtz);
}

bool ReadGroupHead(const QJsonObject& o, tagMingSoftResGroup* g)
{
    return sdkwire::ReadInt(o, "id", &g->nGroupId) && ReadAnsi(o, "name", &g->strName);
}

bool ReadArray(const QJsonObject& o, const char* key, QJsonArray* out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return false;
    *out = v.toArray();
    return true;
}

// The root is read at depth 0, so depth 64 still passes and 65 is refused before its contents are
// looked at. Both lists must be present even in a group without children, where they are empty
// arrays. The counter behind nodes is shared by the whole recursion, which makes kMaxNodes a limit
// for the tree and not for one group.
bool ReadGroup29(const QJsonObject& o, tagMingSoftResGroup* g, int depth, int* nodes)
{
    QJsonArray groups, cameras;
    if (depth > kMaxDepth || !ReadGroupHead(o, g) || !ReadArray(o, "groups", &groups) ||
        !ReadArray(o, "cameras", &cameras))
        return false;
    *nodes += static_cast<int>(std::min<qsizetype>(groups.size() + cameras.size(), kMaxNodes + 1));
    // Checked before the records of this group are built. If 40000 entries are counted so far and
    // this group adds 30000, the 70000 exceed 65536 and the tree is refused. Capping the addend at
    // kMaxNodes + 1 keeps the sum well within an int.
    if (*nodes > kMaxNodes)
        return false;
    for (const QJsonValue& v : cameras) {
        tagPlatformCamera camera;
        if (!v.isObject() || !ReadCamera(v.toObject(), &camera))
            return false;
        g->vecCameras.push_back(std::move(camera));
    }
    for (const QJsonValue& v : groups) {
        tagMingSoftResGroup child;
        if (!v.isObject() || !ReadGroup29(v.toObject(), &child, depth + 1, nodes))
            return false;
        g->vecChildren.push_back(std::move(child));
    }
    return true;
}

// The flat form's group: its head, its parent's position and where it lies in the tree.
struct FlatGroup {
    tagMingSoftResGroup group;
    int parent = -1;
    std::vector<int> children;  // positions, in list order
};

// Moves the groups at these positions, with their subtrees, under into. Only the group member is
// moved out of the flat entry, so its children list is still there for the recursive call. The
// recursion goes no deeper than kMaxDepth, which ReadTree28 has checked beforehand.
void Assemble(std::vector<FlatGroup>& flat, const std::vector<int>& positions, tagMingSoftResGroup* into)
{
    for (int p : positions) {
        tagMingSoftResGroup child = std::move(flat[p].group);
        Assemble(flat, flat[p].children, &child);
        into->vecChildren.push_back(std::move(child));
    }
}

}  // namespace

QStringList CallNames()
{
    return {QLatin1String(sdkwire::kLogin), QLatin1String(sdkwire::kLoginProof), QLatin1String(sdkwire::kLogout),
            QLatin1String(kGetRes),          QLatin1String(kGetRes28),           QLatin1String(kPtzEnable),
            QLatin1String(kPtzControl),      QLatin1String(kPtzStop)};
}

QJsonObject PtzEnableRequest(const QString& camera, int id, int on, const QString& user, const QString& mac)
{
    return {{QStringLiteral("camera"), camera}, {QStringLiteral("id"), id},     {QStringLiteral("on"), on},
            {QStringLiteral("user"), user},     {QStringLiteral("mac"), mac}};
}

QJsonObject PtzControlRequest(const QString& camera, int id, const QString& command, int speed, const QString& user,
                              const QString& mac)
{
    // Starts from the stop request and adds the speed, so a field changed in PtzStopRequest
    // changes here too.
    QJsonObject o = PtzStopRequest(camera, id, command, user, mac);
    o.insert(QStringLiteral("speed"), speed);
    return o;
}

QJsonObject PtzStopRequest(const QString& camera, int id, const QString& command, const QString& user,
                           const QString& mac)
{
    return {{QStringLiteral("camera"), camera}, {QStringLiteral("id"), id},   {QStringLiteral("command"), command},
            {QStringLiteral("user"), user},     {QStringLiteral("mac"), mac}};
}

bool ReadTree29(const QJsonObject& answer, tagMingSoftResGroup* root)
{
    const QJsonValue tree = answer.value(QStringLiteral("tree"));
    tagMingSoftResGroup read;
    int nodes = 0;
    if (!tree.isObject() || !ReadGroup29(tree.toObject(), &read, 0, &nodes))
        return false;
    *root = std::move(read);
    return true;
}

bool ReadTree28(const QJsonObject& answer, tagMingSoftResGroup* root)
{
    const QJsonValue rootValue = answer.value(QStringLiteral("root"));
    QJsonArray groups, cameras;
    tagMingSoftResGroup read;
    if (!rootValue.isObject() || !ReadGroupHead(rootValue.toObject(), &read) || !ReadArray(answer, "groups", &groups) ||
        !ReadArray(answer, "cameras", &cameras) || groups.size() + cameras.size() > kMaxNodes)
        return false;

    // Groups refer to each other by position and not by pointer, because a growing vector may move
    // its elements.
    std::vector<FlatGroup> flat;
    std::vector<int> depth;
    std::vector<int> topLevel;
    for (const QJsonValue& v : groups) {
        FlatGroup g;
        if (!v.isObject() || !ReadGroupHead(v.toObject(), &g.group) ||
            !sdkwire::ReadInt(v.toObject(), "parent", &g.parent))
            return false;
        // A parent comes before its children, so the list holds no cycle.
        const int position = static_cast<int>(flat.size());
        // The entry at position 2 may name -1, 0 or 1; naming itself or a later entry refuses the
        // answer. This also guarantees that depth[g.parent] and flat[g.parent] exist below.
        if (g.parent < -1 || g.parent >= position)
            return false;
        // A top-level group has depth 1, as in the nested form, where the root is 0.
        const int d = g.parent < 0 ? 1 : depth[g.parent] + 1;
        if (d > kMaxDepth)
            return false;
        depth.push_back(d);
        (g.parent < 0 ? topLevel : flat[g.parent].children).push_back(position);
        flat.push_back(std::move(g));
    }
    // Runs after all groups are read, so a camera may name any position in the list; -1 puts it
    // directly in the root.
    for (const QJsonValue& v : cameras) {
        tagPlatformCamera camera;
        int group = -1;
        if (!v.isObject() || !ReadCamera(v.toObject(), &camera) || !sdkwire::ReadInt(v.toObject(), "group", &group) ||
            group < -1 || group >= static_cast<int>(flat.size()))
            return false;
        (group < 0 ? read : flat[group].group).vecCameras.push_back(std::move(camera));
    }
    // Has to come last: it moves the groups out of flat, and a camera added there afterwards would
    // not reach the tree.
    Assemble(flat, topLevel, &read);
    *root = std::move(read);
    return true;
}

}  // namespace mingsoft::wire
