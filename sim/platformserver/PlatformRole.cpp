/*
 * Models the platform server of a simulation: it parses a scenario section into a World of
 * accounts, camera tree, devices and fixed answers, and writes that World back as JSON. Load hands
 * the section to the Read helpers, which descend from devices to cards, walls and tours and share
 * one error text; the finished World replaces m_world only if that text stayed empty. Sessions
 * made by NewSession hold a reference to this role, and State reports m_world together with the
 * users of the sessions listed through AddSession. Control answers text commands on the same
 * m_world, so a changed answer shows in the next State.
 */
#include "platformserver/PlatformRole.h"

#include "OutputMap.h"
#include "ScenarioReader.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "platformserver/PlatformSession.h"

#include <QJsonArray>
#include <QSet>

using clientsdk::wire::IntArray;

namespace {

// A deeper tree is no camera tree but a mistake; the SDK refuses deeper ones too.
constexpr int kMaxTreeDepth = 32;
// Upper bound for the "urls" list of one card. The card's "pictures" number is read separately and
// is not compared with it.
constexpr int kMaxPictures = 16;

// Reads every item of a list with read, refusing a key listed twice.
template <class Item, class Read, class Key>
void ReadItems(ScenarioReader& in, const char* key, QList<Item>* items, Read read, Key keyOf, const char* keyName)
{
    QJsonArray list;
    in.Array(key, &list);
    QSet<QString> taken;
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        Item value;
        if (!read(item, &value))
            return;
        // The key is taken only after a successful read, since an item that failed may have no
        // usable id. The duplicate is reported on the item's own path, so the message points at
        // the second of the two entries.
        const QString k = keyOf(value);
        if (taken.contains(k)) {
            item.Fail(item.Path(keyName), QStringLiteral("\"%1\" is listed twice").arg(k));
            return;
        }
        taken.insert(k);
        items->append(value);
    }
}

// Appends to out without clearing it, and integers read before a bad element stay there. A caller
// may ignore the result as long as it later checks in.Ok(), as ReadDevice and ReadTour do.
bool ReadIntList(ScenarioReader& in, const char* key, QList<int>* out)
{
    QJsonArray list;
    if (!in.Array(key, &list))
        return false;
    for (const QJsonValue& v : list) {
        int n = 0;
        if (!clientsdk::wire::ToInt(v, &n))
            return in.Fail(in.Path(key), QStringLiteral("expected a list of integers"));
        out->append(n);
    }
    return true;
}

bool ReadPlatformCamera(ScenarioReader& in, PlatformRole::Camera* c)
{
    in.OnlyKeys({"id", "name", "url", "kind"});
    in.Text("id", &c->id, true);
    in.Text("name", &c->name);
    in.Text("url", &c->url);
    in.Int("kind", &c->kind);
    return in.Ok();
}

// Reads one group and, by recursion, the groups below it. Load starts at depth 0 and each level
// adds one. Camera ids must be unique within one group only: each call to ReadItems starts with an
// empty set, so the same id may appear in two groups. Group ids are not compared at all.
bool ReadCameraGroup(ScenarioReader& in, PlatformRole::CameraGroup* g, int depth)
{
    // Checked before anything is read, so an over-deep tree stops here instead of recursing
    // further.
    if (depth > kMaxTreeDepth)
        return in.Fail(in.Path("groups"), QStringLiteral("more than %1 levels").arg(kMaxTreeDepth));
    in.OnlyKeys({"id", "name", "groups", "cameras"});
    in.Text("id", &g->id);
    in.Text("name", &g->name);
    QJsonArray list;
    in.Array("groups", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "groups", i);
        PlatformRole::CameraGroup child;
        // A child that failed is not attached. Its problem has to reach in.Ok() for the loop to
        // stop and for this group to fail as well.
        if (ReadCameraGroup(item, &child, depth + 1))
            g->groups.append(child);
    }
    ReadItems(in, "cameras", &g->cameras, ReadPlatformCamera, [](const PlatformRole::Camera& c) { return c.id; }, "id");
    return in.Ok();
}

// Reads one card; apart from "id" the fields are optional, and an absent one keeps the default of
// Card. The "vga" and "nvp" values are read by their own types, which also write them back in
// State, so their keys must stay in the list given to OnlyKeys.
bool ReadCard(ScenarioReader& in, PlatformRole::Card* c)
{
    in.OnlyKeys({"id", "name", "type", "valid", "mask", "pictures", "urls", "vga", "vgaSampling", "vgaMode", "nvp", "ip",
                 "netmask", "gateway", "mac", "decoderMode"});
    in.Int("id", &c->id, true);
    in.Text("ip", &c->ip);
    in.Text("netmask", &c->netmask);
    in.Text("gateway", &c->gateway);
    in.Text("mac", &c->mac);
    in.Int("decoderMode", &c->decoderMode);
    in.Text("name", &c->name);
    in.Int("type", &c->type);
    in.Int("valid", &c->valid);
    in.Int("mask", &c->mask);
    in.Int("pictures", &c->pictures);
    c->vga.Read(in);
    c->nvp.Read(in);
    QJsonArray urls;
    in.Array("urls", &urls);
    if (in.Ok() && urls.size() > kMaxPictures)
        return in.Fail(in.Path("urls"), QStringLiteral("at most %1 pictures").arg(kMaxPictures));
    // Elements are checked one by one because toString turns a number or an object into an empty
    // text, which would hide the mistake.
    for (const QJsonValue& v : urls) {
        if (!v.isString())
            return in.Fail(in.Path("urls"), QStringLiteral("expected a list of texts"));
        c->urls << v.toString();
    }
    return in.Ok();
}

// Fills wall and hands its position back through index, which the caller uses as a subscript into
// the four walls of a device. The has... flags record which optional parts the scenario gave, so
// that State can leave out the others instead of showing defaults.
bool ReadWall(ScenarioReader& in, PlatformRole::Wall* wall, int* index)
{
    in.OnlyKeys({"wall", "mode", "resolution", "status", "power", "windows", "outputMap", "background"});
    in.Int("wall", index, true);
    // Asking in.Ok() first keeps a missing or malformed "wall" from being reported as a range
    // error. The check must precede any use of index as a subscript.
    if (in.Ok() && (*index < 0 || *index > 3))
        return in.Fail(in.Path("wall"), QStringLiteral("expected 0..3"));
    wall->present = true;
    wall->hasMode = in.Has("mode");
    in.Ints("mode", wall->mode, 4);
    wall->hasResolution = in.Has("resolution");
    QJsonObject resolution;
    // The four slots are mode, width, height and refresh, in that order. State reads them by the
    // same positions, so a change here needs the same change there.
    if (in.Object("resolution", &resolution) && wall->hasResolution) {
        ScenarioReader r = in.Nested("resolution", resolution);
        r.OnlyKeys({"mode", "width", "height", "refresh"});
        r.Int("mode", &wall->resolution[0]);
        r.Int("width", &wall->resolution[1]);
        r.Int("height", &wall->resolution[2]);
        r.Int("refresh", &wall->resolution[3]);
    }
    wall->hasStatus = in.Has("status");
    in.Int("status", &wall->status);
    wall->hasBackground = in.Has("background");
    QJsonObject background;
    if (in.Object("background", &background) && wall->hasBackground) {
        ScenarioReader b = in.Nested("background", background);
        b.OnlyKeys({"enable", "value", "extra", "startCol", "startRow", "width", "height"});
        // Slots 0 and 1 hold enable and value, 2 and 3 the pair "extra", 4 and 5 the start column
        // and row, 6 and 7 width and height. PlatformBackgroundJson relies on this layout.
        int* v = wall->background;
        b.Int("enable", &v[0]);
        b.Int("value", &v[1]);
        b.Ints("extra", &v[2], 2);
        b.Int("startCol", &v[4]);
        b.Int("startRow", &v[5]);
        b.Int("width", &v[6]);
        b.Int("height", &v[7]);
    }
    // The number of screens is the product of the first two mode values: a mode starting 2, 3
    // gives 6 screens. If either is zero or negative the count is 0, so that two negative values
    // cannot multiply to a positive count.
    const int screens = wall->mode[0] > 0 && wall->mode[1] > 0 ? wall->mode[0] * wall->mode[1] : 0;
    if (in.Has("power")) {
        // The length is compared only when a mode was given, since without one there is no screen
        // count to hold it against. With a mode starting 2, 3, a "power" list of 5 values is
        // refused.
        if (ReadIntList(in, "power", &wall->power) && wall->hasMode && wall->power.size() != screens)
            return in.Fail(in.Path("power"), QStringLiteral("expected %1 values, one per screen").arg(screens));
    } else {
        // Without a "power" list every screen gets the value 1, so the list still has one entry
        // per screen.
        for (int i = 0; i < screens; ++i)
            wall->power << 1;
    }
    QJsonArray windows;
    in.Array("windows", &windows);
    // Window ids need to be unique within this wall only; another wall of the same device may use
    // the same id.
    QSet<int> ids;
    for (qsizetype i = 0; i < windows.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(windows, "windows", i);
        PlatformRole::Window w;
        if (!ReadWindowRecord(item, &w))
            break;
        if (ids.contains(w.id))
            return item.Fail(item.Path("id"), QStringLiteral("window %1 is listed twice").arg(w.id));
        ids.insert(w.id);
        wall->windows.append(w);
    }
    // Passes -1 when no mode was given, which keeps an unknown screen count apart from a count of
    // 0.
    if (!ReadOutputMap(in, wall->hasMode ? screens : -1, &wall->outputMap))
        return false;
    return in.Ok();
}

// A scheme tour as the state shows it: {"scene", "tour", "wall", "name", "loop", "schemes"}.
bool ReadTour(ScenarioReader& in, PlatformRole::Device* d)
{
    in.OnlyKeys({"scene", "tour", "wall", "name", "loop", "schemes"});
    int scene = 0, id = 0;
    PlatformRole::Tour tour;
    in.Int("scene", &scene, true);
    in.Int("tour", &id, true);
    in.Int("wall", &tour.wall);
    in.Text("name", &tour.name);
    in.Int("loop", &tour.loop);
    // The result can be dropped here because the checks below and the return value all go through
    // in.Ok().
    ReadIntList(in, "schemes", &tour.schemes);
    if (in.Ok() && (tour.wall < 0 || tour.wall > 3))
        return in.Fail(in.Path("wall"), QStringLiteral("expected 0..3"));
    // Tours are stored under scene and tour number, but the number alone must be unique within the
    // device. If scene 1 has tour 5, a tour 5 in scene 2 is refused.
    for (const auto& [key, other] : d->tours)
        if (in.Ok() && key.second == id)
            return in.Fail(in.Path("tour"), QStringLiteral("tour %1 is listed twice").arg(id));
    // The tour goes straight into the device, and only once every check has passed, so later tours
    // are compared with valid entries.
    if (in.Ok())
        d->tours[{scene, id}] = tour;
    return in.Ok();
}

// Reads one device, with its id required. Cards go through ReadItems, while walls and tours have
// their own loops: a wall is placed by its number rather than appended, and a tour must be
// compared with those already in the device.
bool ReadDevice(ScenarioReader& in, PlatformRole::Device* d)
{
    in.OnlyKeys({"id", "name", "cards", "walls", "polling", "tours"});
    in.Text("id", &d->id, true);
    in.Text("name", &d->name);
    ReadItems(in, "cards", &d->cards, ReadCard, [](const PlatformRole::Card& c) { return QString::number(c.id); }, "id");
    QJsonArray walls;
    in.Array("walls", &walls);
    for (qsizetype i = 0; i < walls.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(walls, "walls", i);
        PlatformRole::Wall wall;
        int index = -1;
        if (!ReadWall(item, &wall, &index))
            break;
        // The present flag doubles as the duplicate check: ReadWall sets it on the local wall, and
        // the copy below carries it into the slot. ReadWall has already limited index to 0..3, so
        // the subscript is in range.
        if (d->walls[index].present)
            return item.Fail(item.Path("wall"), QStringLiteral("wall %1 is listed twice").arg(index));
        d->walls[index] = wall;
    }
    ReadIntList(in, "polling", &d->polling);
    QJsonArray tours;
    in.Array("tours", &tours);
    for (qsizetype i = 0; i < tours.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(tours, "tours", i);
        if (!ReadTour(item, d))
            break;
    }
    return in.Ok();
}

// The calls a fixed answer may replace: every call after the login exchange.
bool IsAnswerable(const QString& call, const QStringList& calls)
{
    return calls.contains(call) && call != QLatin1String(clientsdk::wire::kLogin) &&
           call != QLatin1String(clientsdk::wire::kLoginProof) && call != QLatin1String(clientsdk::wire::kLogout);
}

// Decides which codes may stand as a fixed answer: CLIENT_NO_RIGHT or anything below zero. Zero is
// not among them, so ReadAnswers refuses it, while AnswerCommand handles it apart as the request
// to remove an answer.
bool IsFailureCode(int code)
{
    return code == ClientSDK::CLIENT_NO_RIGHT || code < 0;
}

bool ReadAnswers(ScenarioReader& in, const QStringList& calls, QMap<QString, int>* answers)
{
    QJsonObject object;
    // When Object gives false, in.Ok() decides the outcome, so only a recorded problem counts as a
    // failure.
    if (!in.Object("answers", &object))
        return in.Ok();
    for (auto it = object.begin(); it != object.end(); ++it) {
        int code = 0;
        // Unknown call names are refused too, so a misspelt name fails the load instead of leaving
        // an answer that no call would match.
        if (!IsAnswerable(it.key(), calls))
            return in.Fail(in.Path("answers"), QStringLiteral("\"%1\" is no call after the login").arg(it.key()));
        if (!clientsdk::wire::ToInt(it.value(), &code) || !IsFailureCode(code))
            return in.Fail(in.Path("answers"), QStringLiteral("%1: expected 403 or a negative code").arg(it.key()));
        answers->insert(it.key(), code);
    }
    return true;
}

// Writes the keys that ReadCameraGroup and ReadPlatformCamera accept, including empty "groups" and
// "cameras" lists, so a tree taken from State can serve as a scenario tree.
QJsonObject CameraGroupJson(const PlatformRole::CameraGroup& g)
{
    QJsonArray groups, cameras;
    for (const PlatformRole::CameraGroup& child : g.groups)
        groups.append(CameraGroupJson(child));
    for (const PlatformRole::Camera& c : g.cameras)
        cameras.append(QJsonObject{{QStringLiteral("id"), c.id},
                                   {QStringLiteral("name"), c.name},
                                   {QStringLiteral("url"), c.url},
                                   {QStringLiteral("kind"), c.kind}});
    return QJsonObject{{QStringLiteral("id"), g.id},
                       {QStringLiteral("name"), g.name},
                       {QStringLiteral("groups"), groups},
                       {QStringLiteral("cameras"), cameras}};
}

QJsonArray IntList(const QList<int>& values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

}  // namespace

// ---- Shared with the calls --------------------------------------------------------------------

QJsonObject PlatformWindowJson(const PlatformRole::Window& w)
{
    return QJsonObject{{QStringLiteral("id"), w.id},
                       {QStringLiteral("card"), w.card},
                       {QStringLiteral("channel"), w.channel},
                       {QStringLiteral("cut"), IntArray(w.cut, 4)},
                       {QStringLiteral("rect"), IntArray(w.rect, 4)}};
}

QJsonArray PlatformWindowsJson(const PlatformRole::Wall& wall)
{
    QJsonArray a;
    for (const PlatformRole::Window& w : wall.windows)
        a.append(PlatformWindowJson(w));
    return a;
}

QJsonObject PlatformBackgroundJson(const PlatformRole::Wall& wall)
{
    const int* v = wall.background;
    return QJsonObject{{QStringLiteral("enable"), v[0]},   {QStringLiteral("value"), v[1]},
                       {QStringLiteral("extra"), IntArray(v + 2, 2)},
                       {QStringLiteral("startCol"), v[4]}, {QStringLiteral("startRow"), v[5]},
                       {QStringLiteral("width"), v[6]},    {QStringLiteral("height"), v[7]}};
}

// Holds the short form of a card. State starts from it and adds urls, network values and the rest,
// so a key added here appears there as well.
QJsonObject PlatformCardJson(const PlatformRole::Card& c)
{
    return QJsonObject{{QStringLiteral("id"), c.id},       {QStringLiteral("name"), c.name},
                       {QStringLiteral("type"), c.type},   {QStringLiteral("valid"), c.valid},
                       {QStringLiteral("mask"), c.mask},   {QStringLiteral("pictures"), c.pictures}};
}

// Lists devices by id and name only, placed beside the root group's own keys. The result therefore
// has one key more than the tree in State, which calls CameraGroupJson directly.
QJsonObject PlatformTreeJson(const PlatformRole::World& world)
{
    QJsonObject root = CameraGroupJson(world.tree);
    QJsonArray devices;
    for (const PlatformRole::Device& d : world.devices)
        devices.append(QJsonObject{{QStringLiteral("id"), d.id}, {QStringLiteral("name"), d.name}});
    root.insert(QStringLiteral("devices"), devices);
    return root;
}

// ---- The role -----------------------------------------------------------------------------------

PlatformRole::PlatformRole()
{
    RegisterCalls();
}

// The session keeps working on this role, so the role has to outlive it. Creating a session does
// not list it here; that is left to AddSession.
Session* PlatformRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new PlatformSession(*this, link, faults, parent);
}

QStringList PlatformRole::CallNames() const
{
    return clientsdk::wire::CallNames();
}

// Replaces the whole simulated world or nothing. On failure error receives the problem and m_world
// stays as it was; on success error is not touched. Changes made while running, such as answers
// set by command, are lost with the old world, but the list of sessions is kept.
bool PlatformRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, QStringLiteral("platform"), &problem);
    in.OnlyKeys({"iterations", "accounts", "tree", "devices", "answers"});
    // Everything is read into a local World, which is why the helpers may leave half-filled lists
    // behind on an error.
    World world;
    const QStringList calls = CallNames();
    world.accounts.Read(in, calls);

    QJsonObject tree;
    if (in.Object("tree", &tree) && in.Has("tree")) {
        ScenarioReader t = in.Nested("tree", tree);
        // The results of the readers are ignored from here on, because each problem ends up in the
        // one text tested below.
        ReadCameraGroup(t, &world.tree, 0);
    }
    ReadItems(in, "devices", &world.devices, ReadDevice, [](const Device& d) { return d.id; }, "id");
    ReadAnswers(in, calls, &world.answers);

    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    m_world = world;
    return true;
}

// Builds a full snapshot from m_world at each call. Optional parts appear only if they were given
// or have content. Some keys, such as "scenes", "schemes" and "ptz", show running state that the
// readers above do not list as scenario keys.
QJsonObject PlatformRole::State() const
{
    QJsonArray devices;
    for (const Device& d : m_world.devices) {
        QJsonArray cards;
        for (const Card& c : d.cards) {
            QJsonObject o = PlatformCardJson(c);
            o.insert(QStringLiteral("urls"), QJsonArray::fromStringList(c.urls));
            c.vga.Write(&o);
            c.nvp.Write(&o);
            // The address decides for all four network values: with an empty ip, the netmask,
            // gateway and mac are left out even if they are set.
            if (!c.ip.isEmpty()) {
                o.insert(QStringLiteral("ip"), c.ip);
                o.insert(QStringLiteral("netmask"), c.netmask);
                o.insert(QStringLiteral("gateway"), c.gateway);
                o.insert(QStringLiteral("mac"), c.mac);
            }
            o.insert(QStringLiteral("decoderMode"), c.decoderMode);
            cards.append(o);
        }
        QJsonArray walls;
        // Walls are listed by number, and absent ones are skipped. The "wall" value must therefore
        // be used to tell them apart, not the position: with walls 0 and 2 present, wall 2 is the
        // second entry.
        for (int k = 0; k < 4; ++k) {
            const Wall& w = d.walls[k];
            if (!w.present)
                continue;
            QJsonObject o{{QStringLiteral("wall"), k},
                          {QStringLiteral("power"), IntList(w.power)},
                          {QStringLiteral("windows"), PlatformWindowsJson(w)}};
            if (w.hasMode)
                o.insert(QStringLiteral("mode"), IntArray(w.mode, 4));
            if (w.hasResolution)
                o.insert(QStringLiteral("resolution"), QJsonObject{{QStringLiteral("mode"), w.resolution[0]},
                                                                   {QStringLiteral("width"), w.resolution[1]},
                                                                   {QStringLiteral("height"), w.resolution[2]},
                                                                   {QStringLiteral("refresh"), w.resolution[3]}});
            if (w.hasStatus)
                o.insert(QStringLiteral("status"), w.status);
            if (w.hasBackground)
                o.insert(QStringLiteral("background"), PlatformBackgroundJson(w));
            if (!w.outputMap.empty())
                o.insert(QStringLiteral("outputMap"), OutputMapJson(w.outputMap));
            if (!w.testOutputs.isEmpty())
                o.insert(QStringLiteral("testOutputs"), w.testOutputs);
            if (!w.scenes.empty()) {
                QJsonArray scenes;
                for (const auto& [id, scene] : w.scenes) {
                    QJsonArray windows;
                    for (const Window& win : scene.windows)
                        windows.append(PlatformWindowJson(win));
                    scenes.append(QJsonObject{{QStringLiteral("id"), id},
                                              {QStringLiteral("name"), scene.name},
                                              {QStringLiteral("windows"), windows}});
                }
                o.insert(QStringLiteral("scenes"), scenes);
            }
            walls.append(o);
        }
        QJsonObject device{{QStringLiteral("id"), d.id},
                           {QStringLiteral("name"), d.name},
                           {QStringLiteral("cards"), cards},
                           {QStringLiteral("walls"), walls},
                           {QStringLiteral("polling"), IntList(d.polling)}};
        if (!d.schemes.empty()) {
            QJsonArray schemes;
            // The map key is the pair of scene and scheme number, written out as two separate
            // values because a JSON key could not hold the pair.
            for (const auto& [key, scheme] : d.schemes) {
                QJsonArray windows;
                for (const Window& win : scheme.windows)
                    windows.append(PlatformWindowJson(win));
                schemes.append(QJsonObject{{QStringLiteral("scene"), key.first},
                                           {QStringLiteral("scheme"), key.second},
                                           {QStringLiteral("wall"), scheme.wall},
                                           {QStringLiteral("name"), scheme.name},
                                           {QStringLiteral("windows"), windows}});
            }
            device.insert(QStringLiteral("schemes"), schemes);
        }
        if (!d.tours.empty()) {
            QJsonArray tours;
            for (const auto& [key, tour] : d.tours)
                tours.append(QJsonObject{{QStringLiteral("scene"), key.first},
                                         {QStringLiteral("tour"), key.second},
                                         {QStringLiteral("wall"), tour.wall},
                                         {QStringLiteral("name"), tour.name},
                                         {QStringLiteral("loop"), tour.loop},
                                         {QStringLiteral("schemes"), IntList(tour.schemes)}});
            device.insert(QStringLiteral("tours"), tours);
        }
        devices.append(device);
    }
    QJsonObject answers;
    for (auto it = m_world.answers.begin(); it != m_world.answers.end(); ++it)
        answers.insert(it.key(), it.value());
    QJsonObject ptz;
    for (auto it = m_world.ptz.begin(); it != m_world.ptz.end(); ++it)
        ptz.insert(it.key(), it.value());
    QJsonArray sessions;
    // A pointer may be null here, since entries of destroyed sessions stay until the next
    // AddSession. Sessions without a user are skipped, and a user with two sessions is listed
    // twice.
    for (const QPointer<PlatformSession>& s : m_sessions)
        if (s && !s->User().isEmpty())
            sessions.append(s->User());
    return QJsonObject{{QStringLiteral("iterations"), m_world.accounts.Iterations()},
                       {QStringLiteral("accounts"), m_world.accounts.Json()},
                       {QStringLiteral("tree"), CameraGroupJson(m_world.tree)},
                       {QStringLiteral("devices"), devices},
                       {QStringLiteral("answers"), answers},
                       {QStringLiteral("ptz"), ptz},
                       {QStringLiteral("sessions"), sessions}};
}

// Returns false only when the first word is not "platform", which leaves the command to others.
// Otherwise it returns true, also for a usage error or an unknown device; whether the command
// worked is told by "ok" in the reply.
bool PlatformRole::Control(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != QLatin1String("platform"))
        return false;
    if (words.value(1) == QLatin1String("answer"))
        return AnswerCommand(words, reply);
    bool ok = false;
    // value gives an empty text for a missing word, so short commands can be parsed before their
    // length is known. The conversion then clears ok and the usage reply follows.
    const int k = words.value(3).toInt(&ok);
    // The size is tested first, which makes the direct subscripts here and below valid. For
    // example, "platform windows A 2" passes with k = 2, while a last word of 4 gets the usage
    // reply.
    if (words.size() != 4 || words[1] != QLatin1String("windows") || !ok || k < 0 || k > 3) {
        *reply = QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("error"), QStringLiteral("usage: platform windows DEVICE 0..3")}};
        return true;
    }
    for (const Device& d : m_world.devices) {
        if (d.id != words[2])
            continue;
        *reply = QJsonObject{{QStringLiteral("ok"), true},
                             {QStringLiteral("present"), d.walls[k].present},
                             {QStringLiteral("windows"), PlatformWindowsJson(d.walls[k])}};
        return true;
    }
    *reply = QJsonObject{{QStringLiteral("ok"), false},
                         {QStringLiteral("error"), QStringLiteral("no device \"%1\"").arg(words[2])}};
    return true;
}

// Sets or removes the fixed answer of one call in the running world. With a known call after the
// login, -5 stores -5, replacing any earlier code, 0 removes the entry, and 7 gets the usage
// reply. Removing an answer that was not set also replies with ok.
bool PlatformRole::AnswerCommand(const QStringList& words, QJsonObject* reply)
{
    bool ok = false;
    const int code = words.value(3).toInt(&ok);
    if (words.size() != 4 || !ok || !IsAnswerable(words[2], CallNames()) || (code != 0 && !IsFailureCode(code))) {
        *reply = QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("error"), QStringLiteral("usage: platform answer CALL 403|NEGATIVE|0")}};
        return true;
    }
    if (code == 0)
        m_world.answers.remove(words[2]);
    else
        m_world.answers.insert(words[2], code);
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}

// Keeps guarded pointers without owning the sessions: a QPointer turns null when its object is
// destroyed. Clearing the null entries at each addition stops the list from growing with every
// connection that has come and gone.
void PlatformRole::AddSession(PlatformSession* session)
{
    m_sessions.removeAll(nullptr);
    m_sessions.append(session);
}
