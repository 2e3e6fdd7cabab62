/*
 * Serves a tree of camera groups and takes PTZ calls for the cameras in it. Load reads the tree
 * recursively and swaps it in together with the accounts. Sessions use the role itself as their
 * server, and Handle checks the account and its rights before it answers a tree in one of two
 * forms or records a PTZ call. State and Control show those records, and Control also sets how
 * many tree fetches get a malformed answer.
 */
#include "mingsoft/MingSoftRole.h"

#include "ScenarioReader.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/mingsoft/MingSoftWire.h"
#include "platformserver/PlatformSession.h"

#include <QSet>

using namespace ClientSDK;
namespace sdkwire = clientsdk::wire;
namespace mswire = mingsoft::wire;

namespace {

bool ReadCamera(ScenarioReader& in, MingSoftRole::Camera* c)
{
    in.OnlyKeys({"id", "code", "name", "stream", "online", "number", "ptz"});
    // The id alone is required; the other fields keep the defaults of Camera when they are
    // missing.
    in.Int("id", &c->id, true);
    in.Text("code", &c->code);
    in.Text("name", &c->name);
    in.Text("stream", &c->stream);
    in.Int("online", &c->online);
    in.Int("number", &c->number);
    in.Int("ptz", &c->ptz);
    return in.Ok();
}

bool ReadGroup(ScenarioReader& in, MingSoftRole::Group* g, int depth)
{
    // The root has depth 0, so kMaxDepth levels of groups may lie below it. The test comes before
    // anything is read, which also bounds the recursion.
    if (depth > mswire::kMaxDepth)
        return in.Fail(in.Path("groups"), QStringLiteral("more than %1 levels").arg(mswire::kMaxDepth));
    in.OnlyKeys({"id", "name", "groups", "cameras"});
    in.Int("id", &g->id);
    in.Text("name", &g->name);
    QJsonArray groups;
    in.Array("groups", &groups);
    for (qsizetype i = 0; i < groups.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(groups, "groups", i);
        MingSoftRole::Group child;
        if (ReadGroup(item, &child, depth + 1))
            g->groups.append(child);
    }
    // A list that is missing is left as it was: each list has its own.
    QJsonArray cameras;
    in.Array("cameras", &cameras);
    // Made anew for each group, so an id must be unique among the cameras of one group but may
    // appear again in another.
    QSet<int> ids;
    for (qsizetype i = 0; i < cameras.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(cameras, "cameras", i);
        MingSoftRole::Camera camera;
        if (!ReadCamera(item, &camera))
            break;
        if (ids.contains(camera.id))
            return item.Fail(item.Path("id"), QStringLiteral("camera %1 is listed twice").arg(camera.id));
        ids.insert(camera.id);
        g->cameras.append(camera);
    }
    return in.Ok();
}

QJsonObject CameraJson(const MingSoftRole::Camera& c)
{
    return QJsonObject{{QStringLiteral("id"), c.id},         {QStringLiteral("code"), c.code},
                       {QStringLiteral("name"), c.name},     {QStringLiteral("stream"), c.stream},
                       {QStringLiteral("online"), c.online}, {QStringLiteral("number"), c.number},
                       {QStringLiteral("ptz"), c.ptz}};
}

// The 2.9 form: groups nested in their parents.
QJsonObject GroupJson(const MingSoftRole::Group& g)
{
    // Recurses to the leaves; a group without children or cameras still carries both keys, with
    // empty arrays.
    QJsonArray groups, cameras;
    for (const MingSoftRole::Group& child : g.groups)
        groups.append(GroupJson(child));
    for (const MingSoftRole::Camera& c : g.cameras)
        cameras.append(CameraJson(c));
    return QJsonObject{{QStringLiteral("id"), g.id},
                       {QStringLiteral("name"), g.name},
                       {QStringLiteral("groups"), groups},
                       {QStringLiteral("cameras"), cameras}};
}

// The 2.8 form: every group below the root in one list, parents first, named by position.
void Flatten(const MingSoftRole::Group& g, int position, QJsonArray* groups, QJsonArray* cameras)
{
    // The group's own cameras go out before those of its subgroups, each with the position of its
    // group in the flat list.
    for (const MingSoftRole::Camera& c : g.cameras) {
        QJsonObject o = CameraJson(c);
        o.insert(QStringLiteral("group"), position);
        cameras->append(o);
    }
    for (const MingSoftRole::Group& child : g.groups) {
        // The size before the append is the index the child is about to get. With A (holding A1)
        // and B below the root: A lands at 0 with parent -1, A1 at 1 with parent 0, B at 2 with
        // parent -1.
        const int childPosition = static_cast<int>(groups->size());
        groups->append(QJsonObject{{QStringLiteral("id"), child.id},
                                   {QStringLiteral("name"), child.name},
                                   {QStringLiteral("parent"), position}});
        Flatten(child, childPosition, groups, cameras);
    }
}

bool FindCamera(const MingSoftRole::Group& g, int id, const QString& name)
{
    // Id and name must both match the same camera, as an id alone can stand for cameras in
    // different groups.
    for (const MingSoftRole::Camera& c : g.cameras)
        if (c.id == id && c.name == name)
            return true;
    for (const MingSoftRole::Group& child : g.groups)
        if (FindCamera(child, id, name))
            return true;
    return false;
}

}  // namespace

bool MingSoftRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, QStringLiteral("mingsoft"), &problem);
    in.OnlyKeys({"iterations", "accounts", "tree"});
    // Built apart from m_world, so a problem anywhere in the section leaves the current accounts
    // and tree in place.
    World world;
    world.accounts.Read(in, CallNames());
    QJsonObject tree;
    // Without a "tree" key the world keeps its default root group, and the load still succeeds.
    if (in.Object("tree", &tree) && in.Has("tree")) {
        ScenarioReader t = in.Nested("tree", tree);
        // The result is not needed here, since a failure has been written to problem, which is
        // checked next.
        ReadGroup(t, &world.tree, 0);
    }
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // Swaps accounts and tree only; the PTZ record and the garbage count carry over from before
    // the load.
    m_world = world;
    return true;
}

QJsonObject MingSoftRole::State() const
{
    return QJsonObject{{QStringLiteral("iterations"), m_world.accounts.Iterations()},
                       {QStringLiteral("accounts"), m_world.accounts.Json()},
                       {QStringLiteral("tree"), GroupJson(m_world.tree)},
                       {QStringLiteral("ptz"), m_ptzCalls}};
}

Session* MingSoftRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // All sessions share this one server, so a PTZ call from any of them lands in the same record.
    return new PlatformSession(*this, link, faults, parent);
}

QStringList MingSoftRole::CallNames() const
{
    return mswire::CallNames();
}

bool MingSoftRole::HasCamera(int id, const QString& name) const
{
    return FindCamera(m_world.tree, id, name);
}

int MingSoftRole::Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply)
{
    // Looked up at every call, so an account that a load has removed is refused even in a session
    // that logged in earlier.
    const LoginAccount* account = m_world.accounts.Find(user);
    if (!account)
        return CLIENT_NOT_LOGGED_IN;
    if (!account->rights.contains(QStringLiteral("*")) && !account->rights.contains(call))
        return CLIENT_NO_RIGHT;

    if (call == QLatin1String(mswire::kGetRes) || call == QLatin1String(mswire::kGetRes28)) {
        // One count serves both fetch calls, and it comes after the rights check, so a refused
        // fetch does not use it up.
        if (m_garbageFetches > 0) {
            --m_garbageFetches;
            // Both keys are filled whichever call was made: a text where the nested form has an
            // object, and a text where the flat form has a group object.
            reply->insert(QStringLiteral("tree"), QStringLiteral("no tree"));
            reply->insert(QStringLiteral("groups"), QJsonArray{QStringLiteral("no group")});
            return CLIENT_SUCCESS;
        }
        if (call == QLatin1String(mswire::kGetRes)) {
            reply->insert(QStringLiteral("tree"), GroupJson(m_world.tree));
            return CLIENT_SUCCESS;
        }
        QJsonArray groups, cameras;
        // -1 is the root's position, as the root itself is not in the list; it goes out under its
        // own key below.
        Flatten(m_world.tree, -1, &groups, &cameras);
        reply->insert(QStringLiteral("root"), QJsonObject{{QStringLiteral("id"), m_world.tree.id},
                                                          {QStringLiteral("name"), m_world.tree.name}});
        reply->insert(QStringLiteral("groups"), groups);
        reply->insert(QStringLiteral("cameras"), cameras);
        return CLIENT_SUCCESS;
    }

    // A PTZ call: recorded as it came, then checked.
    QString camera, who, mac, command;
    int id = 0, speed = 0, on = 0;
    const bool control = call == QLatin1String(mswire::kPtzControl);
    const bool stop = call == QLatin1String(mswire::kPtzStop);
    // The fields depend on the call: control needs a command and a speed, stop a command, and any
    // other call the "on" value. One missing field ends the call before it is recorded.
    if (!sdkwire::ReadText(request, "camera", &camera) || !sdkwire::ReadInt(request, "id", &id) ||
        !sdkwire::ReadText(request, "user", &who) || !sdkwire::ReadText(request, "mac", &mac) ||
        ((control || stop) && !sdkwire::ReadText(request, "command", &command)) ||
        (control && !sdkwire::ReadInt(request, "speed", &speed)) ||
        (!control && !stop && !sdkwire::ReadInt(request, "on", &on)))
        return CLIENT_BAD_MESSAGE;
    // Holds the fields the call brought and no defaults for the rest, so a stop has no "speed" in
    // its record.
    QJsonObject record{{QStringLiteral("call"), call},
                       {QStringLiteral("camera"), camera},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("user"), who},
                       {QStringLiteral("mac"), mac}};
    if (control || stop)
        record.insert(QStringLiteral("command"), command);
    if (control)
        record.insert(QStringLiteral("speed"), speed);
    if (!control && !stop)
        record.insert(QStringLiteral("on"), on);
    // A call for an unknown camera is kept as well, so State shows what the client sent even when
    // the answer is CLIENT_BAD_ARGUMENT.
    m_ptzCalls.append(record);
    return HasCamera(id, camera) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT;
}

bool MingSoftRole::Control(const QStringList& words, QJsonObject* reply)
{
    // False leaves the command to others; every path below returns true, even with an error reply.
    if (words.value(0) != QLatin1String("mingsoft"))
        return false;
    bool ok = words.size() == 2 || words.size() == 3;
    const QString what = words.value(1);
    if (ok && what == QLatin1String("ptz") && words.size() == 2) {
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("calls"), m_ptzCalls}};
        return true;
    }
    // value(2) is safe to ask for with two words, but that case was already answered above.
    if (ok && what == QLatin1String("ptz") && words.value(2) == QLatin1String("clear")) {
        m_ptzCalls = QJsonArray();
        *reply = QJsonObject{{QStringLiteral("ok"), true}};
        return true;
    }
    if (ok && what == QLatin1String("garbage")) {
        // "mingsoft garbage" sets 1 and "mingsoft garbage 3" sets 3, replacing what was left. A
        // word that is not a number clears ok and falls through to the usage reply, as does a
        // negative count.
        const int count = words.size() == 3 ? words[2].toInt(&ok) : 1;
        if (ok && count >= 0) {
            m_garbageFetches = count;
            *reply = QJsonObject{{QStringLiteral("ok"), true}};
            return true;
        }
    }
    *reply = QJsonObject{{QStringLiteral("ok"), false},
                         {QStringLiteral("error"), QStringLiteral("usage: mingsoft ptz [clear] | mingsoft garbage [COUNT]")}};
    return true;
}
