// The calls the platform answers. A handler reads its request's fields and writes the answer's;
// its result is the call's (0, 403 or a negative code).
#include "platformserver/PlatformRole.h"

#include "OutputMap.h"

#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

using namespace ClientSDK;
namespace sdkwire = clientsdk::wire;

// In PlatformRole.cpp: the same JSON the state shows.
QJsonObject PlatformWindowJson(const PlatformRole::Window& w);
QJsonArray PlatformWindowsJson(const PlatformRole::Wall& wall);
QJsonObject PlatformCardJson(const PlatformRole::Card& c);
QJsonObject PlatformBackgroundJson(const PlatformRole::Wall& wall);
QJsonObject PlatformTreeJson(const PlatformRole::World& world);

namespace {

constexpr int kMaxPictures = 16;

// The pointer is into wall.windows and holds only until that list changes; null when no window has
// the id. FindCard works the same way on the cards.
PlatformRole::Window* FindWindow(PlatformRole::Wall& wall, int id)
{
    for (PlatformRole::Window& w : wall.windows)
        if (w.id == id)
            return &w;
    return nullptr;
}

// Searches the group's own cameras, then its child groups by calling itself, so the root group
// covers the whole tree.
bool HasCamera(const PlatformRole::CameraGroup& group, const QString& id)
{
    for (const PlatformRole::Camera& c : group.cameras)
        if (c.id == id)
            return true;
    for (const PlatformRole::CameraGroup& child : group.groups)
        if (HasCamera(child, id))
            return true;
    return false;
}

PlatformRole::Card* FindCard(PlatformRole::Device& device, int id)
{
    for (PlatformRole::Card& c : device.cards)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The request's "window", "card" and "cut" for a window that exists, on a card that exists.
int ReadSourceChange(PlatformRole::Device& d, PlatformRole::Wall& wall, const QJsonObject& in,
                     PlatformRole::Window** window, int* card, int* cut)
{
    // The fields are read before the lookups, so a missing "cut" is a bad message even when the
    // window does not exist either. Nothing on the wall changes here; the values go to the
    // caller's variables and count only on CLIENT_SUCCESS.
    int id = 0;
    if (!sdkwire::ReadInt(in, "window", &id) || !sdkwire::ReadInt(in, "card", card) || !sdkwire::ReadInts(in, "cut", cut, 4))
        return CLIENT_BAD_MESSAGE;
    *window = FindWindow(wall, id);
    // With a known window and an unknown card *window is set although the result is an error, so
    // callers go by the result, not by the pointer.
    return *window && FindCard(d, *card) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT;
}

// "a.b.c.d" with four numbers 0..255.
bool IsDotted(const QString& text)
{
    // split keeps empty parts: "1..2.3" gives four parts, and the empty one fails in toInt. The
    // length test turns away padded numbers such as "0010".
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || p.size() > 3 || v < 0 || v > 255)
            return false;
    }
    return true;
}

// Six pairs of hexadecimal digits joined by ':' or '-'.
bool IsMac(const QString& text)
{
    // The two joiners may be mixed. The length test is needed beside toInt, which would take "0"
    // or "123" as well: "0:11:22:33:44:55" has six parts and fails on the first.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[:-]")));
    if (parts.size() != 6)
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        p.toInt(&ok, 16);
        if (!ok || p.size() != 2)
            return false;
    }
    return true;
}

// A tour's "name", "loop" and "schemes" of a save or an update.
bool ReadTourFields(const QJsonObject& in, PlatformRole::Tour* tour)
{
    // Scheme numbers are appended, so the tour has to come in fresh; on false it may be half
    // filled, and the callers drop it. An empty list is accepted, and the numbers are not compared
    // with the kept schemes.
    if (!sdkwire::ReadText(in, "name", &tour->name) || !sdkwire::ReadInt(in, "loop", &tour->loop))
        return false;
    const QJsonValue schemes = in.value(QStringLiteral("schemes"));
    if (!schemes.isArray())
        return false;
    for (const QJsonValue& v : schemes.toArray()) {
        int scheme = 0;
        if (!sdkwire::ToInt(v, &scheme))
            return false;
        tour->schemes << scheme;
    }
    return true;
}

// Cards with an address of their own.
bool HasAddress(const PlatformRole::Card& c)
{
    return c.type == 11 || c.type == 14;
}

}  // namespace

void PlatformRole::On(const char* call, Handler handler)
{
    m_calls[QLatin1String(call)] = std::move(handler);
}

// Wraps the handler in the step that device calls share. The device is searched in m_world at each
// call, so the handler works on the world of that moment. The handler is captured by copy because
// the parameter is gone once OnDevice returns.
void PlatformRole::OnDevice(const char* call, DeviceHandler handler)
{
    On(call, [this, handler](const QJsonObject& in, QJsonObject* out) {
        QString id;
        if (!sdkwire::ReadText(in, "device", &id))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        for (Device& d : m_world.devices)
            if (d.id == id)
                return handler(d, in, out);
        return static_cast<int>(CLIENT_UNKNOWN_DEVICE);
    });
}

// Adds the wall step inside OnDevice, so an unknown device is reported before a bad wall. A wall
// that is not present is refused like a number out of range: 4 gives CLIENT_BAD_ARGUMENT. The
// range test comes first because it guards the index.
void PlatformRole::OnWall(const char* call, WallHandler handler)
{
    OnDevice(call, [handler](Device& d, const QJsonObject& in, QJsonObject* out) {
        int k = 0;
        if (!sdkwire::ReadInt(in, "wall", &k))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        if (k < 0 || k > 3 || !d.walls[k].present)
            return static_cast<int>(CLIENT_BAD_ARGUMENT);
        return handler(d, d.walls[k], in, out);
    });
}

int PlatformRole::Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply)
{
    // The account may have gone with a new world.
    const Account* account = m_world.accounts.Find(user);
    if (!account)
        return CLIENT_NOT_LOGGED_IN;
    // A fixed answer wins over the rights and the handler: an account without the right gets it
    // too, nothing in the world changes and *reply stays as it was.
    if (m_world.answers.contains(call))
        return m_world.answers.value(call);
    // The right is tested before the name is looked up, so a call without a handler gives
    // CLIENT_NO_RIGHT to an account whose list lacks it and CLIENT_BAD_MESSAGE to one with "*".
    if (!account->rights.contains(QStringLiteral("*")) && !account->rights.contains(call))
        return CLIENT_NO_RIGHT;
    const auto it = m_calls.find(call);
    return it == m_calls.end() ? static_cast<int>(CLIENT_BAD_MESSAGE) : it->second(request, reply);
}

// Fills the table in which Handle looks calls up. The handlers read their fields first
// (CLIENT_BAD_MESSAGE on failure), then compare them with the world (CLIENT_BAD_ARGUMENT). Where
// they write the world themselves, they do so after the last check, so a refused request leaves it
// as it was. The local helpers onTour, onVga and onCard further down take over shared first steps
// as OnDevice and OnWall do.
void PlatformRole::RegisterCalls()
{
    On("client_query_devlist", [this](const QJsonObject&, QJsonObject* out) {
        out->insert(QStringLiteral("tree"), PlatformTreeJson(m_world));
        return CLIENT_SUCCESS;
    });

    On("client_ptz", [this](const QJsonObject& in, QJsonObject*) {
        QString camera;
        int command = 0, speed = 0, stop = 0;
        if (!sdkwire::ReadText(in, "camera", &camera) || !sdkwire::ReadInt(in, "command", &command) ||
            !sdkwire::ReadInt(in, "speed", &speed) || !sdkwire::ReadInt(in, "stop", &stop))
            return CLIENT_BAD_MESSAGE;
        // Tested before the record is made, since ptz[camera] below would add an entry for a name
        // the tree lacks. Command, speed and stop are recorded as sent, without a range.
        if (!HasCamera(m_world.tree, camera))
            return CLIENT_BAD_ARGUMENT;
        m_world.ptz[camera].append(QJsonObject{{QStringLiteral("command"), command},
                                               {QStringLiteral("speed"), speed},
                                               {QStringLiteral("stop"), stop}});
        return CLIENT_SUCCESS;
    });

    OnDevice("client_get_cardlist", [](Device& d, const QJsonObject&, QJsonObject* out) {
        QJsonArray cards;
        for (const Card& c : d.cards)
            cards.append(PlatformCardJson(c));
        out->insert(QStringLiteral("cards"), cards);
        return CLIENT_SUCCESS;
    });

    OnDevice("client_query_poll_status", [](Device& d, const QJsonObject&, QJsonObject* out) {
        QJsonArray tours;
        for (int t : d.polling)
            tours.append(t);
        out->insert(QStringLiteral("tours"), tours);
        return CLIENT_SUCCESS;
    });

    OnDevice("client_get_cardurl", [](Device& d, const QJsonObject& in, QJsonObject* out) {
        int card = 0, picture = 0;
        if (!sdkwire::ReadInt(in, "card", &card) || !sdkwire::ReadInt(in, "picture", &picture))
            return CLIENT_BAD_MESSAGE;
        const Card* c = FindCard(d, card);
        if (!c || picture < 0 || picture >= kMaxPictures)
            return CLIENT_BAD_ARGUMENT;
        // value() gives an empty text past the end of the list, so a picture beyond it is a
        // success with an empty URL, not an error.
        out->insert(QStringLiteral("url"), c->urls.value(picture));
        return CLIENT_SUCCESS;
    });

    OnDevice("client_set_cardurl", [](Device& d, const QJsonObject& in, QJsonObject*) {
        int card = 0, picture = 0;
        QString url;
        if (!sdkwire::ReadInt(in, "card", &card) || !sdkwire::ReadInt(in, "picture", &picture) ||
            !sdkwire::ReadText(in, "url", &url))
            return CLIENT_BAD_MESSAGE;
        Card* c = FindCard(d, card);
        if (!c || picture < 0 || picture >= kMaxPictures)
            return CLIENT_BAD_ARGUMENT;
        // Grows the list up to the picture's place: with one URL kept and picture 3, three empty
        // entries are added and the last is then overwritten, while pictures 1 and 2 stay empty.
        while (c->urls.size() <= picture)
            c->urls << QString();
        c->urls[picture] = url;
        return CLIENT_SUCCESS;
    });

    OnDevice("client_get_cardip", [](Device& d, const QJsonObject& in, QJsonObject* out) {
        int card = 0;
        if (!sdkwire::ReadInt(in, "card", &card))
            return CLIENT_BAD_MESSAGE;
        const Card* c = FindCard(d, card);
        // A card of the right type is refused too as long as it has no IP address.
        if (!c || !HasAddress(*c) || c->ip.isEmpty())
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("address"), QJsonObject{{QStringLiteral("ip"), c->ip},
                                                           {QStringLiteral("netmask"), c->netmask},
                                                           {QStringLiteral("gateway"), c->gateway},
                                                           {QStringLiteral("mac"), c->mac}});
        return CLIENT_SUCCESS;
    });

    OnDevice("client_set_cardip", [](Device& d, const QJsonObject& in, QJsonObject*) {
        int card = 0;
        const QJsonObject a = in.value(QStringLiteral("address")).toObject();
        QString ip, mask, gateway, mac;
        if (!sdkwire::ReadInt(in, "card", &card) || !sdkwire::ReadText(a, "ip", &ip) || !sdkwire::ReadText(a, "netmask", &mask) ||
            !sdkwire::ReadText(a, "gateway", &gateway) || !sdkwire::ReadText(a, "mac", &mac))
            return CLIENT_BAD_MESSAGE;
        Card* c = FindCard(d, card);
        // All four texts are checked before the first is stored, so the card cannot end up with a
        // mix of old and new settings.
        if (!c || !HasAddress(*c) || !IsDotted(ip) || !IsDotted(mask) || !IsDotted(gateway) || !IsMac(mac))
            return CLIENT_BAD_ARGUMENT;
        c->ip = ip;
        c->netmask = mask;
        c->gateway = gateway;
        c->mac = mac;
        return CLIENT_SUCCESS;
    });

    OnDevice("client_set_ip_decoder_mode", [](Device& d, const QJsonObject& in, QJsonObject*) {
        int card = 0, mode = 0;
        if (!sdkwire::ReadInt(in, "card", &card) || !sdkwire::ReadInt(in, "mode", &mode))
            return CLIENT_BAD_MESSAGE;
        Card* c = FindCard(d, card);
        // Nine pictures only on the nine-window card.
        if (!c || !HasAddress(*c) || (mode != 1 && mode != 2 && mode != 4 && !(mode == 9 && c->type == 14)))
            return CLIENT_BAD_ARGUMENT;
        c->decoderMode = mode;
        return CLIENT_SUCCESS;
    });

    OnWall("client_query_all_windows", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        out->insert(QStringLiteral("windows"), PlatformWindowsJson(wall));
        return CLIENT_SUCCESS;
    });

    OnWall("client_get_screen", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        // hasMode tells a wall without a mode from one whose numbers are 0; hasResolution,
        // hasStatus and hasBackground do the same for other calls.
        if (!wall.hasMode)
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("mode"), sdkwire::IntArray(wall.mode, 4));
        return CLIENT_SUCCESS;
    });

    OnWall("client_get_resolution", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        if (!wall.hasResolution)
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("resolution"), QJsonObject{{QStringLiteral("mode"), wall.resolution[0]},
                                                             {QStringLiteral("width"), wall.resolution[1]},
                                                             {QStringLiteral("height"), wall.resolution[2]},
                                                             {QStringLiteral("refresh"), wall.resolution[3]}});
        return CLIENT_SUCCESS;
    });

    OnWall("client_screen_status", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        if (!wall.hasStatus)
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("status"), wall.status);
        return CLIENT_SUCCESS;
    });

    OnWall("client_get_outputmap", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        out->insert(QStringLiteral("maps"), OutputMapJson(wall.outputMap));
        return CLIENT_SUCCESS;
    });

    OnWall("client_set_outputmap", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int screen = 0, channel = 0;
        if (!sdkwire::ReadInt(in, "screen", &screen) || !sdkwire::ReadInt(in, "channel", &channel))
            return CLIENT_BAD_MESSAGE;
        // Screens count from 0 and channels from 1. Mode numbers 3 and 2 give 6 screens, so 0..5
        // pass and 6 is refused; without a mode there is no upper limit, and only a negative
        // screen is turned away.
        const int screens = wall.hasMode ? wall.mode[0] * wall.mode[1] : 0;
        if (screen < 0 || (wall.hasMode && screen >= screens) || channel < 1)
            return CLIENT_BAD_ARGUMENT;
        wall.outputMap[screen] = channel;
        return CLIENT_SUCCESS;
    });

    OnWall("client_test_output", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int v[5] = {};
        // The keys stand in the order of v: v[0] is the mode, v[1] the submode, v[2] to v[4] the
        // colours. The submode has no range test and is recorded as sent.
        const char* keys[5] = {"mode", "submode", "r", "g", "b"};
        for (int i = 0; i < 5; ++i) {
            if (!sdkwire::ReadInt(in, keys[i], &v[i]))
                return CLIENT_BAD_MESSAGE;
        }
        if (v[0] < 0 || v[0] > 2 || v[2] < 0 || v[2] > 255 || v[3] < 0 || v[3] > 255 || v[4] < 0 || v[4] > 255)
            return CLIENT_BAD_ARGUMENT;
        wall.testOutputs.append(QJsonArray{v[0], v[1], v[2], v[3], v[4]});
        return CLIENT_SUCCESS;
    });

    OnWall("client_query_backgroud", [](Device&, Wall& wall, const QJsonObject&, QJsonObject* out) {
        if (!wall.hasBackground)
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("background"), PlatformBackgroundJson(wall));
        return CLIENT_SUCCESS;
    });

    OnWall("client_enable_screen", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int enable = 0;
        if (!sdkwire::ReadInt(in, "enable", &enable))
            return CLIENT_BAD_MESSAGE;
        if (enable != 0 && enable != 1)
            return CLIENT_BAD_ARGUMENT;
        // Value and flag are set together: from here on client_screen_status answers for this
        // wall, even if it was refused before.
        wall.status = enable;
        wall.hasStatus = true;
        return CLIENT_SUCCESS;
    });

    OnWall("client_close_window", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int id = 0;
        if (!sdkwire::ReadInt(in, "window", &id))
            return CLIENT_BAD_MESSAGE;
        // Returns right after the removal, before the loop could go on with an index that no
        // longer fits the list.
        for (qsizetype i = 0; i < wall.windows.size(); ++i) {
            if (wall.windows[i].id == id) {
                wall.windows.removeAt(i);
                return CLIENT_SUCCESS;
            }
        }
        return CLIENT_BAD_ARGUMENT;
    });

    // Level 0 moves the window to the end of the list, which is the top, and level 1 to the front.
    // With windows 5, 7, 9, level 0 for window 5 calls move(0, 2) and gives 7, 9, 5; the others
    // keep their order.
    OnWall("client_win_topdown", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int id = 0, level = 0;
        if (!sdkwire::ReadInt(in, "window", &id) || !sdkwire::ReadInt(in, "level", &level))
            return CLIENT_BAD_MESSAGE;
        for (qsizetype i = 0; i < wall.windows.size(); ++i) {
            if (wall.windows[i].id != id)
                continue;
            if (level != 0 && level != 1)
                return CLIENT_BAD_ARGUMENT;
            // The list runs from the bottom up.
            wall.windows.move(i, level == 0 ? wall.windows.size() - 1 : 0);
            return CLIENT_SUCCESS;
        }
        return CLIENT_BAD_ARGUMENT;
    });

    OnWall("client_close_allwin", [](Device&, Wall& wall, const QJsonObject&, QJsonObject*) {
        // Succeeds on an empty wall too. Scenes and schemes hold copies of the window list, so
        // they survive this.
        wall.windows.clear();
        return CLIENT_SUCCESS;
    });

    OnWall("client_query_window", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject* out) {
        int id = 0;
        if (!sdkwire::ReadInt(in, "window", &id))
            return CLIENT_BAD_MESSAGE;
        const Window* w = FindWindow(wall, id);
        if (!w)
            return CLIENT_BAD_ARGUMENT;
        out->insert(QStringLiteral("window"), PlatformWindowJson(*w));
        return CLIENT_SUCCESS;
    });

    // Changes the card and the cut of a window and leaves its rectangle and its place in the list
    // alone. cut may stay unset when ReadSourceChange fails, so it is used only after the result
    // is checked.
    OnWall("client_modify_source", [](Device& d, Wall& wall, const QJsonObject& in, QJsonObject*) {
        Window* w = nullptr;
        int card = 0, cut[4];
        const int result = ReadSourceChange(d, wall, in, &w, &card, cut);
        if (result != CLIENT_SUCCESS)
            return result;
        w->card = card;
        std::copy(cut, cut + 4, w->cut);
        return static_cast<int>(CLIENT_SUCCESS);
    });

    OnWall("client_modify_window", [](Device& d, Wall& wall, const QJsonObject& in, QJsonObject*) {
        Window* w = nullptr;
        int card = 0, cut[4], rect[4];
        if (!sdkwire::ReadInts(in, "rect", rect, 4))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        const int result = ReadSourceChange(d, wall, in, &w, &card, cut);
        if (result != CLIENT_SUCCESS)
            return result;
        // The rectangle holds two corners, not a size: 10, 0, 10, 20 passes, as equal edges are
        // allowed, and 10, 0, 5, 20 is refused. The window is written only after this test, so it
        // changes as a whole or not at all.
        if (rect[2] < rect[0] || rect[3] < rect[1])
            return static_cast<int>(CLIENT_BAD_ARGUMENT);
        w->card = card;
        std::copy(cut, cut + 4, w->cut);
        std::copy(rect, rect + 4, w->rect);
        return static_cast<int>(CLIENT_SUCCESS);
    });

    // Scenes of a wall: a save keeps the wall's windows under an id, a call puts them back.
    OnWall("client_save_scene", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject* out) {
        int id = 0;
        QString name;
        if (!sdkwire::ReadInt(in, "scene", &id) || !sdkwire::ReadText(in, "name", &name))
            return CLIENT_BAD_MESSAGE;
        // The proposed id when it is free, else the lowest free one: the platform numbers its scenes.
        if (id < 1 || wall.scenes.count(id)) {
            // With scenes 1, 2 and 4 kept, a proposed 2 or 0 becomes 3, while a proposed 7 stays
            // 7. The answer carries the id used, which the client needs for later calls.
            id = 1;
            while (wall.scenes.count(id))
                ++id;
        }
        wall.scenes[id] = Wall::Scene{name, wall.windows};
        out->insert(QStringLiteral("scene"), id);
        return CLIENT_SUCCESS;
    });

    OnWall("client_update_scene", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int id = 0;
        QString name;
        if (!sdkwire::ReadInt(in, "scene", &id) || !sdkwire::ReadText(in, "name", &name))
            return CLIENT_BAD_MESSAGE;
        // A save picks a free id and so does not overwrite a kept scene; this call does, and it
        // replaces both the name and the windows.
        const auto it = wall.scenes.find(id);
        if (it == wall.scenes.end())
            return CLIENT_BAD_ARGUMENT;
        it->second = Wall::Scene{name, wall.windows};
        return CLIENT_SUCCESS;
    });

    OnWall("client_call_scene", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int id = 0;
        if (!sdkwire::ReadInt(in, "scene", &id))
            return CLIENT_BAD_MESSAGE;
        const auto it = wall.scenes.find(id);
        if (it == wall.scenes.end())
            return CLIENT_BAD_ARGUMENT;
        // Replaces the whole list, so windows opened since the save are gone; the scene keeps its
        // copy and can be called again.
        wall.windows = it->second.windows;
        return CLIENT_SUCCESS;
    });

    // Schemes of a scene: a save keeps the wall's windows under (scene, scheme), a call puts them
    // on the wall named.
    OnWall("client_save_scheme", [](Device& d, Wall& wall, const QJsonObject& in, QJsonObject* out) {
        // Schemes are kept with the processor, not the wall, under the pair of scene and scheme,
        // so its walls share the numbers. Whether the scene exists is not looked at.
        int scene = 0, scheme = 0;
        QString name;
        if (!sdkwire::ReadInt(in, "scene", &scene) || !sdkwire::ReadInt(in, "scheme", &scheme) ||
            !sdkwire::ReadText(in, "name", &name))
            return CLIENT_BAD_MESSAGE;
        // The proposed id when it is free, else the lowest free one of the scene.
        if (scheme < 0 || d.schemes.count({scene, scheme})) {
            // Scheme numbers start at 0, those of scenes at 1. If scene 2 has schemes 0 and 1, a
            // proposed 1 becomes 2 there, while a scene 3 without schemes takes it as it is.
            scheme = 0;
            while (d.schemes.count({scene, scheme}))
                ++scheme;
        }
        // OnWall passes a reference to an element of d.walls, so the distance from the first
        // element is the wall's number: for d.walls[2] it is 2. A copy of the wall would break
        // this.
        const int k = static_cast<int>(&wall - d.walls.data());
        d.schemes[{scene, scheme}] = Scheme{k, name, wall.windows};
        out->insert(QStringLiteral("scheme"), scheme);
        return CLIENT_SUCCESS;
    });

    OnDevice("client_update_scheme", [](Device& d, const QJsonObject& in, QJsonObject*) {
        int scene = 0, scheme = 0;
        QString name;
        if (!sdkwire::ReadInt(in, "scene", &scene) || !sdkwire::ReadInt(in, "scheme", &scheme) ||
            !sdkwire::ReadText(in, "name", &name))
            return CLIENT_BAD_MESSAGE;
        const auto it = d.schemes.find({scene, scheme});
        if (it == d.schemes.end())
            return CLIENT_BAD_ARGUMENT;
        it->second.name = name;
        // The request names no wall: the windows come from the wall the scheme was saved on, which
        // is why the save keeps its number.
        it->second.windows = d.walls[it->second.wall].windows;
        return CLIENT_SUCCESS;
    });

    OnWall("client_call_scheme", [](Device& d, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int scene = 0, scheme = 0;
        if (!sdkwire::ReadInt(in, "scene", &scene) || !sdkwire::ReadInt(in, "scheme", &scheme))
            return CLIENT_BAD_MESSAGE;
        const auto it = d.schemes.find({scene, scheme});
        if (it == d.schemes.end())
            return CLIENT_BAD_ARGUMENT;
        // The windows go to the wall named in the request, which need not be the one they were
        // saved on.
        wall.windows = it->second.windows;
        return CLIENT_SUCCESS;
    });

    // Scheme tours of a scene: ids unique in the processor (the running list names them by id
    // alone); switching one on puts it into the running list, deleting it takes it out.
    OnWall("client_save_scheme_poll", [](Device& d, Wall& wall, const QJsonObject& in, QJsonObject* out) {
        int scene = 0;
        Tour tour;
        if (!sdkwire::ReadInt(in, "scene", &scene) || !ReadTourFields(in, &tour))
            return CLIENT_BAD_MESSAGE;
        int id = 1;
        // Only the second part of the key is compared, so ids differ across scenes: with tours (1,
        // 1) and (2, 2) kept, the next one in either scene gets 3.
        while (std::any_of(d.tours.begin(), d.tours.end(), [id](const auto& t) { return t.first.second == id; }))
            ++id;
        tour.wall = static_cast<int>(&wall - d.walls.data());
        d.tours[{scene, id}] = tour;
        out->insert(QStringLiteral("tour"), id);
        return CLIENT_SUCCESS;
    });

    // The other tour calls name a kept tour by "scene" and "tour"; one the processor lacks is refused.
    auto onTour = [this](const char* call, std::function<int(Device&, TourKey, const QJsonObject&)> handler) {
        // The tour handlers get no reply object, so these calls answer with their result alone.
        // The existence test also means that d.tours[key] in a handler finds an entry and does not
        // make one.
        OnDevice(call, [handler](Device& d, const QJsonObject& in, QJsonObject*) {
            int scene = 0, id = 0;
            if (!sdkwire::ReadInt(in, "scene", &scene) || !sdkwire::ReadInt(in, "tour", &id))
                return static_cast<int>(CLIENT_BAD_MESSAGE);
            if (!d.tours.count({scene, id}))
                return static_cast<int>(CLIENT_BAD_ARGUMENT);
            return handler(d, {scene, id}, in);
        });
    };

    onTour("client_update_scheme_poll", [](Device& d, TourKey key, const QJsonObject& in) {
        // A fresh Tour, because ReadTourFields appends the schemes; in the kept one the old
        // numbers would stay in front.
        Tour tour;
        if (!ReadTourFields(in, &tour))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        // The update does not read a wall, so the old one is carried over before the kept tour is
        // overwritten.
        tour.wall = d.tours[key].wall;
        d.tours[key] = tour;
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onTour("client_delete_scheme_poll", [](Device& d, TourKey key, const QJsonObject&) {
        d.tours.erase(key);
        // Without this the running list would still name the id, and a later save that is given
        // the same free number would seem to run at once.
        d.polling.removeAll(key.second);
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onTour("client_enable_scheme_poll", [](Device& d, TourKey key, const QJsonObject& in) {
        bool on = false;
        if (!sdkwire::ReadBool(in, "on", &on))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        // Removing first keeps the id from standing in the list twice. With 1, 2 running,
        // switching 1 on again gives 2, 1; switching off a tour that is not running succeeds
        // without a change.
        d.polling.removeAll(key.second);
        if (on)
            d.polling.append(key.second);
        return static_cast<int>(CLIENT_SUCCESS);
    });

    // The VGA calls name the card by "channel"; a card without VGA sampling refuses them.
    auto onVga = [this](const char* call, std::function<int(VgaChannel&, const QJsonObject&, QJsonObject*)> handler) {
        OnDevice(call, [handler](Device& d, const QJsonObject& in, QJsonObject* out) {
            int channel = 0;
            if (!sdkwire::ReadInt(in, "channel", &channel))
                return static_cast<int>(CLIENT_BAD_MESSAGE);
            // "channel" is compared with the card ids. The handler gets only the card's VGA part,
            // so it cannot change the rest of the card.
            Card* c = FindCard(d, channel);
            if (!c || !c->vga.present)
                return static_cast<int>(CLIENT_BAD_ARGUMENT);
            return handler(c->vga, in, out);
        });
    };

    onVga("client_query_vga_channel", [](VgaChannel& vga, const QJsonObject&, QJsonObject* out) {
        // _channel_param_ carries a value sent as 0 between the phase and the area.
        const int* v = vga.values;
        const int param[9] = {v[VgaChannel::Contrast], v[VgaChannel::Brightness], v[VgaChannel::Frequency],
                              v[VgaChannel::Phase],    0,                         v[VgaChannel::Left],
                              v[VgaChannel::Right],    v[VgaChannel::Top],        v[VgaChannel::Bottom]};
        out->insert(QStringLiteral("param"), sdkwire::IntArray(param, 9));
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onVga("client_set_vga_channel", [](VgaChannel& vga, const QJsonObject& in, QJsonObject*) {
        int p[9];
        if (!sdkwire::ReadInts(in, "param", p, 9))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        // Drops p[4], whatever was sent there, and closes the gap: nine numbers become eight, with
        // p[5] at index 4. These go by position, so they have to stay in step with the field order
        // of VgaChannel, which the query reads by name.
        const int next[VgaChannel::kFields] = {p[0], p[1], p[2], p[3], p[5], p[6], p[7], p[8]};
        return static_cast<int>(vga.Set(next) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT);
    });

    // Every card keeps video parameters; the reset brings back its video parameters and, on a
    // card with VGA sampling, its sampling too.
    auto onCard = [this](const char* call, std::function<int(Card&, const QJsonObject&, QJsonObject*)> handler) {
        OnDevice(call, [handler](Device& d, const QJsonObject& in, QJsonObject* out) {
            int channel = 0;
            if (!sdkwire::ReadInt(in, "channel", &channel))
                return static_cast<int>(CLIENT_BAD_MESSAGE);
            Card* c = FindCard(d, channel);
            if (!c)
                return static_cast<int>(CLIENT_BAD_ARGUMENT);
            return handler(*c, in, out);
        });
    };

    onCard("client_reset_vga_channel", [](Card& c, const QJsonObject&, QJsonObject*) {
        // The test lets the call succeed on a card without VGA sampling too, where only the video
        // parameters are reset.
        if (c.vga.present)
            c.vga.Reset();
        c.nvp.Reset();
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onCard("client_query_nvp_channel", [](Card& c, const QJsonObject&, QJsonObject* out) {
        const int* v = c.nvp.values;
        // The first and last slots are fixed at 0. Width and height in slots 1 and 2 are for
        // reading only, since client_set_nvp_channel does not use them.
        const int param[8] = {0, v[NvpChannel::Width], v[NvpChannel::Height], v[NvpChannel::Contrast],
                              v[NvpChannel::Brightness], v[NvpChannel::Saturation], v[NvpChannel::Grey], 0};
        out->insert(QStringLiteral("param"), sdkwire::IntArray(param, 8));
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onCard("client_set_nvp_channel", [](Card& c, const QJsonObject& in, QJsonObject*) {
        int p[8];
        if (!sdkwire::ReadInts(in, "param", p, 8))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        // Slots 3 to 6 are passed on in the query's order. The array must still hold eight
        // numbers, so a client can send back what it read with these four changed.
        return static_cast<int>(c.nvp.Set(p[3], p[4], p[5], p[6], nullptr) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT);
    });

    onVga("client_get_srcmode", [](VgaChannel& vga, const QJsonObject&, QJsonObject* out) {
        out->insert(QStringLiteral("mode"), vga.mode);
        return static_cast<int>(CLIENT_SUCCESS);
    });

    onVga("client_set_srcmode", [](VgaChannel& vga, const QJsonObject& in, QJsonObject*) {
        int mode = 0;
        if (!sdkwire::ReadInt(in, "mode", &mode))
            return static_cast<int>(CLIENT_BAD_MESSAGE);
        return static_cast<int>(vga.SetMode(mode) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT);
    });

    OnWall("client_screens_power", [](Device&, Wall& wall, const QJsonObject& in, QJsonObject*) {
        int screen = 0;
        bool on = false;
        if (!sdkwire::ReadInt(in, "screen", &screen) || !sdkwire::ReadBool(in, "on", &on))
            return CLIENT_BAD_MESSAGE;
        // Screen 0 means the whole wall and 1 the first entry, so the size itself is still valid:
        // with four entries 0..4 pass, and 3 sets power[2]. With an empty power list only 0
        // passes, and it changes nothing.
        if (screen < 0 || screen > wall.power.size())
            return CLIENT_BAD_ARGUMENT;
        for (qsizetype i = 0; i < wall.power.size(); ++i)
            if (screen == 0 || i == screen - 1)
                wall.power[i] = on ? 1 : 0;
        return CLIENT_SUCCESS;
    });
}
